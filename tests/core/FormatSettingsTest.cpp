/*
 * Checks the conversions of FormatSettings against fixed expected texts. These cover Delphi-style
 * format strings rendered with German day and month names, and parsing of dates, times and
 * date-times into TDateTime. They also cover floats with a decimal comma, integers with a default
 * on failure, and FloatF with two decimals. The parsing test pins the clock with Clock::SetFixed
 * so that a date without a year gets a known year, and it calls Clock::Reset at the end so later
 * tests see the real clock again.
 */
#include "core/FormatSettings.h"

#include "core/QuarnException.h"

#include <gtest/gtest.h>

namespace {

// One row: a format pattern, the value to render and the expected text, kept as UTF-8 literals
// because the expected texts hold umlauts.
struct FormatCase {
    const char* format;
    TDateTime value;
    const char* expected;
};

TEST(FormatSettings, DelphiFormatStrings)
{
    // Hour 8, minute 7 and second 9 are single digits, so padded and unpadded patterns give
    // different texts, and 45 ms shows whether "zzz" pads to three digits.
    const TDateTime dt = EncodeDate(2020, 3, 5) + EncodeTime(8, 7, 9, 45);
    const FormatCase cases[] = {
        {"dd.mm.yyyy", dt, "05.03.2020"},
        {"d.m.yy", dt, "5.3.20"},
        {"hh:nn", dt, "08:07"},
        {"hh:mm", dt, "08:07"},        // "mm" after an hour is the minute
        {"h:n:s", dt, "8:7:9"},
        {"hh:nn:ss.zzz", dt, "08:07:09.045"},
        {"dd mmm yyyy", dt, "05 Mrz 2020"},
        {"dddd, d. mmmm", dt, "Donnerstag, 5. März"},
        {"ddd", dt, "Do"},
        {"yyyymmdd\"T\"hhnnss", dt, "20200305T080709"},
        {"dd/mm/yyyy", dt, "05.03.2020"},   // "/" is the date separator
        {"ddddd", dt, "05.03.2020"},
        {"tt", dt, "08:07:09"},
        {"c", dt, "05.03.2020 08:07:09"},
        {"c", EncodeDate(2020, 3, 5), "05.03.2020"},
        {"dd.mm.yyyy", 0.0, "30.12.1899"},
    };
    // The pattern is streamed into each failure so a broken row names itself.
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTime(QString::fromUtf8(c.format), c.value), QString::fromUtf8(c.expected)) << c.format;
}

TEST(FormatSettings, DatesAndTimesParse)
{
    // Fixing the clock makes "5.3" read as 5 March 2024; EXPECT failures do not abort, so the
    // Reset at the end always runs.
    Clock::SetFixed(EncodeDate(2024, 6, 15));
    TDateTime d = 0;
    EXPECT_TRUE(TryStrToDate(QStringLiteral("05.03.2020"), d));
    EXPECT_DOUBLE_EQ(d, EncodeDate(2020, 3, 5));
    EXPECT_TRUE(TryStrToDate(QStringLiteral("5.3.20"), d));
    EXPECT_DOUBLE_EQ(d, EncodeDate(2020, 3, 5));
    // A two-digit year of 20 reads as 2020 but 80 as 1980, so a pivot lies between them.
    EXPECT_TRUE(TryStrToDate(QStringLiteral("5.3.80"), d));
    EXPECT_DOUBLE_EQ(d, EncodeDate(1980, 3, 5));
    EXPECT_TRUE(TryStrToDate(QStringLiteral("5.3"), d));
    EXPECT_DOUBLE_EQ(d, EncodeDate(2024, 3, 5));
    // Each text must be refused: empty, an impossible day, month 13, a non-digit, the wrong
    // separator, and a trailing time.
    for (const char* bad : {"", "31.02.2020", "1.13.2020", "x.3.2020", "5-3-2020", "05.03.2020 10:00"})
        EXPECT_FALSE(TryStrToDate(QString::fromLatin1(bad), d)) << bad;
    // Where the Try form returns false, the plain form raises EQuarnConvertError.
    EXPECT_THROW(StrToDate(QStringLiteral("31.02.2020")), EQuarnConvertError);

    TDateTime t = 0;
    EXPECT_TRUE(TryStrToTime(QStringLiteral("09:30"), t));
    EXPECT_DOUBLE_EQ(t, EncodeTime(9, 30, 0, 0));
    EXPECT_TRUE(TryStrToTime(QStringLiteral("23:59:59"), t));
    // Unlike StrToZeit, TryStrToTime needs the colon, so "0930" fails, and 24:00 is out of range.
    EXPECT_FALSE(TryStrToTime(QStringLiteral("24:00"), t));
    EXPECT_FALSE(TryStrToTime(QStringLiteral("0930"), t));
    EXPECT_TRUE(TryStrToDateTime(QStringLiteral("05.03.2020 08:15"), t));
    EXPECT_DOUBLE_EQ(t, EncodeDate(2020, 3, 5) + EncodeTime(8, 15, 0, 0));
    Clock::Reset();
}

TEST(FormatSettings, NumbersUseTheDecimalComma)
{
    EXPECT_EQ(FloatToStr(1.1), QStringLiteral("1,1"));
    EXPECT_EQ(FloatToStr(1.15 * 2), QStringLiteral("2,3"));
    EXPECT_EQ(FloatToStr(-0.5), QStringLiteral("-0,5"));
    EXPECT_EQ(FloatToStr(100), QStringLiteral("100"));
    // Very small values switch to exponent form with a capital E and no padded exponent.
    EXPECT_EQ(FloatToStr(1e-5), QStringLiteral("1E-5"));
    double v = 0;
    EXPECT_TRUE(TryStrToFloat(QStringLiteral(" 1,25 "), v));
    EXPECT_DOUBLE_EQ(v, 1.25);
    // Only the comma separates decimals; surrounding spaces are accepted, a dot or a trailing
    // letter is not.
    EXPECT_FALSE(TryStrToFloat(QStringLiteral("1.25"), v));
    EXPECT_FALSE(TryStrToFloat(QStringLiteral("1,2x"), v));
    EXPECT_EQ(StrToIntDef(QStringLiteral("$FF"), 0), 255);
    EXPECT_EQ(StrToIntDef(QStringLiteral("0x10"), 0), 16);
    EXPECT_EQ(StrToIntDef(QStringLiteral("-12"), 0), -12);
    EXPECT_EQ(StrToIntDef(QStringLiteral("12a"), 7), 7);
    // The hex prefixes "$" and "0x" are read. A trailing letter gives the default, and so does a
    // value above the int range (99999999999 > 2147483647).
    EXPECT_EQ(StrToIntDef(QStringLiteral("99999999999"), 7), 7);
}

}   // namespace

// FloatF rounds the magnitude half up as shown in decimal, so the binary 2.345 gives 2,35 and
// -2.345 gives -2,35. A negative that rounds to zero shows no minus sign. 100 / 3.6725 = 27.229...
// becomes 27,23.
TEST(FormatSettings, FloatFHasTwoDecimalsRoundedHalfUpOnTheValueShown)
{
    const std::pair<double, const char*> faelle[] = {
        {-35.5, "-35,50"}, {1234.567, "1234,57"}, {2.345, "2,35"}, {-2.345, "-2,35"}, {0, "0,00"}, {-0.001, "0,00"},
        {100.0 / 3.6725, "27,23"},
    };
    for (const auto& [wert, text] : faelle)
        EXPECT_EQ(FloatF(wert), QString::fromLatin1(text)) << wert;
}
