// Property lines of the vCalendar text and the line helpers: parsing and
// writing a line, parameters, quoted-printable, UTF-8 marks, unfolding.
#include "core/QuarnException.h"
#include "import/VProperty.h"

#include <gtest/gtest.h>

namespace {

struct LineCase {
    const char* line;
    bool isSet;
    const char* name;
    QStringList params;
    const char* value;
    const char* textBack;   // Text after parsing
};

class PropertyLine : public ::testing::TestWithParam<LineCase> { };

TEST_P(PropertyLine, ParsesAndWritesBack)
{
    const LineCase& c = GetParam();
    TVProperty p;
    p.SetText(QString::fromUtf8(c.line));
    EXPECT_EQ(p.IsSet(), c.isSet);
    EXPECT_EQ(p.GetPropertyName(), QString::fromUtf8(c.name));
    EXPECT_EQ(p.PropertyParams(), c.params);
    EXPECT_EQ(p.GetPropertyValue(), QString::fromUtf8(c.value));
    EXPECT_EQ(p.GetText(), QString::fromUtf8(c.textBack));

    // what is written reads back as the same line
    TVProperty again;
    again.SetText(p.GetText());
    EXPECT_EQ(again.GetText(), p.GetText());
}

INSTANTIATE_TEST_SUITE_P(Lines, PropertyLine, ::testing::Values(
    // a start with a date parameter
    LineCase{"DTSTART;VALUE=DATE:20240315", true, "DTSTART", {"VALUE=DATE"}, "20240315",
             "DTSTART;VALUE=DATE:20240315"},
    // ";" and ":" inside a value: the value is everything after the first ":"
    LineCase{"DESCRIPTION:Cockpit: CP Muster;Cabin: PU Beispiel", true, "DESCRIPTION", {},
             "Cockpit: CP Muster;Cabin: PU Beispiel", "DESCRIPTION:Cockpit: CP Muster;Cabin: PU Beispiel"},
    // lower-case name and parameters are stored upper-case, the value keeps its case
    LineCase{"summary;encoding=quoted-printable:Hallo Welt", true, "SUMMARY",
             {"ENCODING=QUOTED-PRINTABLE"}, "Hallo Welt", "SUMMARY;ENCODING=QUOTED-PRINTABLE:Hallo Welt"},
    LineCase{"  LOCATION:FRA \t", true, "LOCATION", {}, "FRA", "LOCATION:FRA"},
    LineCase{"X-A;X=1:v:w:z", true, "X-A", {"X=1"}, "v:w:z", "X-A;X=1:v:w:z"},
    // backslash escapes travel untouched
    LineCase{R"(DESCRIPTION:a\nb\, c\;d)", true, "DESCRIPTION", {}, R"(a\nb\, c\;d)", R"(DESCRIPTION:a\nb\, c\;d)"},
    // blanks outside quotes separate items; quoted items keep blanks and ";"
    LineCase{R"(X-P;ROLE=A B;"C D";"E;F";"G""H":v)", true, "X-P", {"ROLE=A", "B", "C D", "E;F", "G\"H"}, "v",
             R"(X-P;ROLE=A;B;"C D";"E;F";"G""H":v)"},
    // an empty value: not set, nothing written
    LineCase{"SUMMARY:", false, "SUMMARY", {}, "", ""},
    // no colon: no name, the whole line is the value
    LineCase{"just text; no colon", true, "", {}, "just text; no colon", ":just text; no colon"},
    LineCase{"   ", false, "", {}, "", ""},
    // a quoted value is one item with its blanks and its case, and stays quoted
    LineCase{R"~(DTSTART;TZID="Eastern Time (US & Canada)":20240610T080000)~", true, "DTSTART",
             {R"~(TZID="Eastern Time (US & Canada)")~"}, "20240610T080000",
             R"~(DTSTART;TZID="Eastern Time (US & Canada)":20240610T080000)~"},
    // a ":" inside quotes does not end the parameters
    LineCase{R"~(DTSTART;TZID="(GMT+01:00) Berlin":20240610T080000)~", true, "DTSTART",
             {R"~(TZID="(GMT+01:00) Berlin")~"}, "20240610T080000",
             R"~(DTSTART;TZID="(GMT+01:00) Berlin":20240610T080000)~"},
    // quoted lists, ";" and "," inside quotes, bare values around them
    LineCase{R"(attendee;role=chair;CN="Muster; Hans, Dr.";member="mailto:a@x","mailto:b@x" rsvp=true:mailto:c@x)",
             true, "ATTENDEE", {"ROLE=CHAIR", R"(CN="Muster; Hans, Dr.")", R"(MEMBER="mailto:a@x","mailto:b@x")",
             "RSVP=TRUE"}, "mailto:c@x",
             R"(ATTENDEE;ROLE=CHAIR;CN="Muster; Hans, Dr.";MEMBER="mailto:a@x","mailto:b@x";RSVP=TRUE:mailto:c@x)"},
    LineCase{R"(X-P;A="":v)", true, "X-P", {R"(A="")"}, "v", R"(X-P;A="":v)"},
    // a quote that never closes is an ordinary character; the line stays readable
    LineCase{R"(DTSTART;TZID="Berlin:20240610T080000)", true, "DTSTART", {R"(TZID="BERLIN)"}, "20240610T080000",
             "DTSTART;TZID=BERLIN:20240610T080000"},
    LineCase{R"(X-P;A="b;C=d:v)", true, "X-P", {R"(A="B)", "C=D"}, "v", "X-P;A=B;C=D:v"},
    LineCase{R"(X-P;A=b"c:v)", true, "X-P", {R"(A=B"C)"}, "v", "X-P;A=BC:v"},
    LineCase{R"(X-P;"A B:v)", true, "X-P", {R"("A)", "B"}, "v", R"(X-P;"""A";B:v)"},
    // every ":" inside quotes: the first one ends the parameters after all
    LineCase{R"(X-P;A="b:c")", true, "X-P", {R"(A="B)"}, R"(c")", R"(X-P;A=B:c")"}));

// Bare values are given in upper case here, as they read back from a file.
TEST(PropertyLine, ParametersSetInCodeAreWrittenSoThatTheyReadBack)
{
    struct {
        QStringList params;
        const char* written;
    } cases[] = {
        {{"VALUE=DATE"}, "X-P;VALUE=DATE:v"},
        {{"TZID=EUROPE/BERLIN"}, "X-P;TZID=EUROPE/BERLIN:v"},
        {{"TZID=Eastern Time (US & Canada)"}, R"~(X-P;TZID="Eastern Time (US & Canada)":v)~"},
        {{"TZID=(GMT+01:00) Berlin"}, R"~(X-P;TZID="(GMT+01:00) Berlin":v)~"},
        {{"CN=Muster, Hans", "X-A=b;c"}, R"(X-P;CN="Muster, Hans";X-A="b;c":v)"},
        {{"X-L=A,B", R"(X-Q="a","b c")"}, R"(X-P;X-L=A,B;X-Q="a","b c":v)"},
        // a value cannot hold '"': it goes
        {{R"(CN=Hans "Hansi" Muster)", R"(X-A=B")"}, R"(X-P;CN="Hans Hansi Muster";X-A=B:v)"},
        // no "NAME=value" pair: the whole item is quoted
        {{"C D", "E:F", "G\"H", "X Y=1"}, R"(X-P;"C D";"E:F";"G""H";"X Y=1":v)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        TVProperty p;
        p.SetText(QStringLiteral("X-P:v"));
        p.SetPropertyParams(c.params);
        EXPECT_EQ(p.GetText(), QString::fromUtf8(c.written));
        TVProperty back;
        back.SetText(p.GetText());
        EXPECT_EQ(back.GetText(), p.GetText());
        EXPECT_EQ(back.GetPropertyValue(), QStringLiteral("v"));
    }
}

TEST(PropertyLine, ParamValueIsTheValueWithoutQuotes)
{
    TVProperty p;
    p.SetText(QStringLiteral(R"~(DTSTART;VALUE=DATE-TIME;TZID="Eastern Time (US & Canada)":20240610T080000)~"));
    EXPECT_EQ(p.ParamValue(QStringLiteral("tzid")), QStringLiteral("Eastern Time (US & Canada)"));
    EXPECT_EQ(p.ParamValue(QStringLiteral("VALUE")), QStringLiteral("DATE-TIME"));
    EXPECT_EQ(p.ParamValue(QStringLiteral("TZ")), QString());
}

TEST(PropertyLine, EmptyLineOnlyUnsets)
{
    TVProperty p;
    p.SetText(QStringLiteral("SUMMARY;X=1:abc"));
    p.SetText(QString());
    EXPECT_FALSE(p.IsSet());
    EXPECT_EQ(p.GetPropertyName(), QStringLiteral("SUMMARY"));
    EXPECT_EQ(p.GetPropertyValue(), QStringLiteral("abc"));
    EXPECT_EQ(p.GetText(), QString());
}

TEST(PropertyLine, ValueWithLineBreakIsWrittenQuotedPrintableAndReadsBack)
{
    TVProperty p;
    p.SetPropertyName(QStringLiteral("DESCRIPTION"));
    p.SetPropertyValue(QStringLiteral("Zeile 1\r\nx=y"));
    EXPECT_EQ(p.GetEncodedText(), QStringLiteral("DESCRIPTION;ENCODING=QUOTED-PRINTABLE:Zeile 1=0D=0Ax=3Dy"));

    TVProperty plain;
    plain.SetPropertyName(QStringLiteral("SUMMARY"));
    plain.SetPropertyValue(QStringLiteral("ohne Umbruch = gleich"));
    EXPECT_EQ(plain.GetEncodedText(), plain.GetText());
}

struct QpCase {
    const char* in;
    const char* out;
};

class QuotedPrintable : public ::testing::TestWithParam<QpCase> { };

TEST_P(QuotedPrintable, Decodes)
{
    EXPECT_EQ(DecodeQuotedPrintable(QString::fromUtf8(GetParam().in)), QString::fromUtf8(GetParam().out));
}

INSTANTIATE_TEST_SUITE_P(Pairs, QuotedPrintable, ::testing::Values(
    QpCase{"Gr=FC=DFe", "Grüße"},
    QpCase{"gr=fc=dfe", "grüße"},             // hexadecimal in lower case
    QpCase{"=80 5", "€ 5"},                   // bytes are Windows-1252 characters
    QpCase{"M=C3=BCnchen", "MÃ¼nchen"},       // UTF-8 bytes stay bytes until a mark says so
    QpCase{"a=3Db", "a=b"},
    QpCase{"  x=20  ", "x "},                  // trimmed before decoding
    QpCase{"abc=", "abc"},                     // "=" without two characters after it goes
    QpCase{"abc=4", "abc4"},
    QpCase{"", ""}));

TEST(QuotedPrintable, PairThatIsNotHexadecimalThrows)
{
    EXPECT_THROW(DecodeQuotedPrintable(QStringLiteral("ab=ZZcd")), EQuarnConvertError);
    EXPECT_THROW(DecodeQuotedPrintable(QStringLiteral("=4G")), EQuarnConvertError);
    EXPECT_THROW(DecodeQuotedPrintable(QStringLiteral("= 1x")), EQuarnConvertError);
}

struct Utf8Case {
    const char* in;
    const char* out;
};

class Utf8Marked : public ::testing::TestWithParam<Utf8Case> { };

TEST_P(Utf8Marked, ReadsBytesAsUtf8)
{
    EXPECT_EQ(DecodeUtf8Marked(QString::fromUtf8(GetParam().in)), QString::fromUtf8(GetParam().out));
}

INSTANTIATE_TEST_SUITE_P(Values, Utf8Marked, ::testing::Values(
    Utf8Case{"MÃ¼nchen", "München"},          // UTF-8 read as Windows-1252
    Utf8Case{"München", "München"},           // already right (a UTF-8 file): unchanged
    Utf8Case{"â‚¬ 12", "€ 12"},
    Utf8Case{"StraÃŸe", "Straße"},            // 0x9F: a byte Windows-1252 shows as "Ÿ"
    Utf8Case{"Å\xC2\x81", "Ł"},                // 0x81: a byte Windows-1252 leaves unassigned
    Utf8Case{"Ã", "Ã"},                       // a lead byte alone stays what it was
    Utf8Case{"Łódź", "Łódź"},                 // characters beyond Windows-1252 stay
    Utf8Case{"plain", "plain"}));

TEST(Utf8Marked, QuotedPrintableUtf8DecodesAllBytes)
{
    EXPECT_EQ(DecodeUtf8Marked(DecodeQuotedPrintable(QStringLiteral("Stra=C3=9Fe =E2=82=AC =C5=81"))),
              QStringLiteral("Straße € Ł"));
}

TEST(CheckUTFs, MarkedValueIsDecodedAndItsItemRemoved)
{
    struct {
        const char* line;
        const char* value;
        QStringList params;
    } cases[] = {
        {"SUMMARY;CHARSET=UTF-8:MÃ¼ller", "Müller", {}},
        {"SUMMARY;LANGUAGE=DE;CHARSET=UTF-7:MÃ¼ller", "Müller", {"LANGUAGE=DE"}},
        // UTF-7 goes first; the UTF-8 item stays
        {"SUMMARY;CHARSET=UTF-8;X=UTF-7:MÃ¼ller", "Müller", {"CHARSET=UTF-8"}},
        {"SUMMARY;CHARSET=ISO-8859-1:MÃ¼ller", "MÃ¼ller", {"CHARSET=ISO-8859-1"}},
    };
    for (const auto& c : cases) {
        TVProperty p;
        p.SetEncodedText(QString::fromUtf8(c.line));
        EXPECT_EQ(p.GetPropertyValue(), QString::fromUtf8(c.value)) << c.line;
        EXPECT_EQ(p.PropertyParams(), c.params) << c.line;
    }
}

TEST(UnfoldLines, TakesBlankLedLinesWholeButNoTabs)
{
    const QString longPart(250, QLatin1Char('x'));
    const QStringList lines{QStringLiteral("DESCRIPTION:a"), QStringLiteral(" ") + longPart,
                            QStringLiteral("  b"), QStringLiteral("\tc"), QStringLiteral(" d")};
    int index = 0;
    EXPECT_EQ(UnfoldLines(lines, index), longPart + QStringLiteral(" b"));
    EXPECT_EQ(index, 2);

    int last = 4;
    EXPECT_EQ(UnfoldLines(lines, last), QString());
    EXPECT_EQ(last, 4);
}

TEST(JoinSoftBreaks, JoinsWhileValueEndsWithEquals)
{
    const QStringList lines{QStringLiteral("X;QUOTED-PRINTABLE:abc="), QStringLiteral(" def="),
                            QStringLiteral("ghi"), QStringLiteral("jkl")};
    int index = 0;
    EXPECT_EQ(JoinSoftBreaks(QStringLiteral("abc="), lines, index), QStringLiteral("abc defghi"));
    EXPECT_EQ(index, 2);

    int last = 3;
    EXPECT_EQ(JoinSoftBreaks(QStringLiteral("jkl="), lines, last), QStringLiteral("jkl="));
    EXPECT_EQ(last, 3);
}

TEST(IndexOfKeyword, FindsUpToLastIndex)
{
    const QStringList& kinds = VTypeKeywords();
    EXPECT_EQ(IndexOfKeyword(QStringLiteral("vevent"), kinds, 4), 4);
    EXPECT_EQ(IndexOfKeyword(QStringLiteral("VEVENT"), kinds, 3), -1);
    EXPECT_EQ(IndexOfKeyword(QStringLiteral("vevent"), kinds, 4, true), -1);
    EXPECT_EQ(IndexOfKeyword(QStringLiteral("VCALENDAR"), kinds, 99), 2);
    EXPECT_EQ(IndexOfKeyword(QStringLiteral("VJOURNAL"), kinds, 4), -1);
}

TEST(EntityType, ValueSelectsKind)
{
    struct {
        const char* value;
        TVType kind;
        bool isSet;
    } cases[] = {
        {"VEVENT", TVType::tenVEvent, true},
        {"vtodo", TVType::tenVTodo, true},
        {"VCard", TVType::tenVCard, true},
        {"VJOURNAL", TVType::tenVUnknown, false},
        {"", TVType::tenVUnknown, false},
    };
    for (const auto& c : cases) {
        TVEntityType t;
        t.SetText(QStringLiteral("BEGIN:") + QString::fromUtf8(c.value));
        EXPECT_EQ(t.EntityType(), c.kind) << c.value;
        EXPECT_EQ(t.IsSet(), c.isSet) << c.value;
    }
}

}   // namespace
