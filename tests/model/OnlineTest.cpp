// Reading the crew API's saved JSON answers: the quoting of Boolean member
// values, the object check and ISO 8601 times.

#include "model/Online.h"

#include "core/QuarnException.h"
#include "tests/support/TempProgramFolder.h"

#include <gtest/gtest.h>

namespace {

// QuoteJsonBooleans quotes bare true and false member values only. Text inside strings, values
// that merely start with true, array elements and values already quoted stay as they are. Blanks
// after the colon go, blanks before it and after the value stay.
TEST(Online, BooleanMemberValuesAreQuotedTextIsNot)
{
    const std::pair<const char*, const char*> faelle[] = {
        {R"({"a": true})", R"({"a":"true"})"},
        {R"({"a":false})", R"({"a":"false"})"},
        {R"({"a" :  true , "b":false})", R"({"a" :"true" , "b":"false"})"},
        {R"({"a":"x:true"})", R"({"a":"x:true"})"},
        {R"({"a":"say \":true\"", "b":true})", R"({"a":"say \":true\"", "b":"true"})"},
        {R"({"a":trueish})", R"({"a":trueish})"},
        {R"([true, false])", R"([true, false])"},
        {R"({"a":"true"})", R"({"a":"true"})"},
    };
    for (const auto& [ein, aus] : faelle)
        EXPECT_EQ(QuoteJsonBooleans(QString::fromUtf8(ein)), QString::fromUtf8(aus)) << ein;
}

TEST(Online, LoadJsonTextEndsEveryLineWithCrLf)
{
    TTempProgramFolder folder;
    folder.WriteFile(QStringLiteral("a.json"), "\xEF\xBB\xBF{\"a\": true,\n\"b\": \"M\xC3\xBCller\"}");
    // LoadJsonText drops the byte order mark, quotes the Boolean, decodes UTF-8 and ends every
    // line with CRLF, the last line included.
    EXPECT_EQ(LoadJsonText(folder.File(QStringLiteral("a.json"))), QStringLiteral("{\"a\":\"true\",\r\n\"b\": \"Müller\"}\r\n"));
    EXPECT_THROW(LoadJsonText(folder.File(QStringLiteral("fehlt.json"))), EQuarnException);
}

TEST(Online, OnlyAnObjectIsAnObject)
{
    bool leer = false;
    // Blank, null and empty input give an empty object and set the flag. Parsed non-objects and
    // broken JSON throw EQuarnConvertError with one fixed message.
    EXPECT_TRUE(JsonObjekt(QStringLiteral(" null "), &leer).isEmpty());
    EXPECT_TRUE(leer);
    EXPECT_TRUE(JsonObjekt(QString(), &leer).isEmpty());
    EXPECT_TRUE(leer);
    EXPECT_EQ(JsonObjekt(QStringLiteral("{\"a\":1}"), &leer).value(QStringLiteral("a")).toInt(), 1);
    EXPECT_FALSE(leer);
    for (const char* kein : {"[]", "1", "\"x\"", "true", "{\"a\":", "{a:1}"}) {
        try {
            JsonObjekt(QString::fromLatin1(kein));
            ADD_FAILURE() << kein;
        } catch (const EQuarnConvertError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Der Eingabewert ist kein gültiges Objekt")) << kein;
        }
    }
}

TEST(Online, IsoTimesAreReadAsUtc)
{
    // Zone offsets are applied and fractional seconds dropped. A time without a zone is taken as
    // UTC, and a bare date as midnight.
    const std::pair<const char*, const char*> faelle[] = {
        {"2024-07-02T06:30:00Z", "2024-07-02T06:30:00Z"},
        {"2024-07-02T08:30:00+02:00", "2024-07-02T06:30:00Z"},
        {"2024-07-02T01:30:00-05:00", "2024-07-02T06:30:00Z"},
        {"2024-07-02T06:30:00.500Z", "2024-07-02T06:30:00Z"},
        {"2024-07-02T06:30:00", "2024-07-02T06:30:00Z"},
        {"2024-07-02", "2024-07-02T00:00:00Z"},
    };
    for (const auto& [ein, aus] : faelle)
        EXPECT_EQ(IsoText(IsoZeitUTC(QString::fromLatin1(ein))), QString::fromLatin1(aus)) << ein;
    // Empty text, German-style dates, impossible dates such as 30 February, and words all throw.
    for (const char* kein : {"", "02.07.2024", "2024-02-30", "heute"})
        EXPECT_THROW(IsoZeitUTC(QString::fromLatin1(kein)), EQuarnConvertError) << kein;
}

}   // namespace
