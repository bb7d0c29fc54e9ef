/*
 * Tests the helper functions of Hilfsfunktionen. The first group covers text: trimming, splitting
 * at a delimiter, padding and tagged remark segments, which are separated by the character Sep.
 * Further groups cover file replacement, commercial rounding and the hours and coordinate texts.
 * RoundHalfUp is checked against a reference that rounds the printed 15-digit decimal, and
 * IsSommerzeit and SommerzeitDesJahres are checked against bounds computed from SommerzeitBeginn
 * and SommerzeitEnde for every year from 1899 to 2200. The date readers take a reference date or
 * the fixed Clock for texts without a year.
 */
#include "core/Hilfsfunktionen.h"

#include "core/FormatSettings.h"
#include "core/QuarnException.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iomanip>
#include <random>
#include <vector>

namespace {

// Builds a whole day number plus a time-of-day fraction, with no milliseconds.
TDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return EncodeDate(y, mo, d) + EncodeTime(h, mi, s, 0);
}

// Compares values as text to the millisecond, so a failure prints readably and differences below
// one millisecond count as equal.
std::string Show(TDateTime v)
{
    return FormatDateTime(QStringLiteral("dd.mm.yyyy hh:nn:ss.zzz"), v).toStdString();
}

// The character with code 6, used below as the separator between remark segments.
const QChar Sep(6);

}   // namespace

// ---- text -------------------------------------------------------------------

TEST(Hilfsfunktionen, TimeToSecCountsWholeSecondsAndNeverGivesZero)
{
    // Each row gives a day fraction and its whole seconds; anything under one second, such as 400
    // ms, still gives 1.
    struct Row {
        TDateTime value;
        int expected;
    } rows[] = {
        {0.0, 1},                                   // midnight is 1, 0 means "no time"
        {At(2020, 3, 5), 1},                        // the date part does not count
        {EncodeTime(1, 2, 3, 600), 3723},           // milliseconds dropped
        {EncodeTime(23, 59, 59, 0), 86399},
        {At(2020, 3, 5, 9, 50) - At(2020, 3, 5, 8, 10), 6000},   // block time 100 minutes
        {EncodeTime(0, 0, 0, 400), 1},
    };
    for (const Row& r : rows)
        EXPECT_EQ(TimeToSec(r.value), r.expected) << Show(r.value);
}

TEST(Hilfsfunktionen, TextPieces)
{
    // Tabs count as spaces to RemoveSpaces, while UpperCaseAscii leaves ä and ü unchanged.
    EXPECT_EQ(RemoveSpaces(QStringLiteral("  L H 4 0 0\t ")), QStringLiteral("LH400"));
    EXPECT_EQ(TrimBlanks(QStringLiteral("\t x y \r\n")), QStringLiteral("x y"));
    EXPECT_EQ(UpperCaseAscii(QStringLiteral("5mär20 zürich")), QStringLiteral("5MäR20 ZüRICH"));

    EXPECT_EQ(StrAfter(QStringLiteral("="), QStringLiteral("Key=Val=x")), QStringLiteral("Val=x"));
    EXPECT_EQ(StrAfter(QStringLiteral("#"), QStringLiteral("Key=Val")), QString());
    // StrAfter gives an empty string when the delimiter is missing and when nothing follows it.
    EXPECT_EQ(StrAfter(QStringLiteral("Val"), QStringLiteral("Key=Val")), QString());

    EXPECT_EQ(InsertStr(QStringLiteral("ABCD"), 2, QStringLiteral("x")), QStringLiteral("ABxCD"));
    EXPECT_EQ(InsertStr(QStringLiteral("ABCD"), 0, QStringLiteral("x")), QStringLiteral("xABCD"));
    EXPECT_EQ(InsertStr(QStringLiteral("ABCD"), 4, QStringLiteral("x")), QStringLiteral("ABCDx"));

    EXPECT_EQ(IntToStrNull(5, 3), QStringLiteral("005"));
    EXPECT_EQ(IntToStrNull(1234, 2), QStringLiteral("1234"));
    EXPECT_EQ(IntToStrNull(0, 2), QStringLiteral("00"));
    // The width includes the minus sign, and a longer number is never cut.
    EXPECT_EQ(IntToStrNull(-5, 3), QStringLiteral("-05"));

    EXPECT_EQ(PadRight(QStringLiteral("FRA"), 5), QStringLiteral("FRA  "));
    EXPECT_EQ(PadRight(QStringLiteral("FRANKFURT"), 5), QStringLiteral("FRANKFURT"));
}

TEST(Hilfsfunktionen, SplitTokenCutsUpToTheDelimiter)
{
    struct Row {
        QString text, delimiter, token, rest;
    } rows[] = {
        {QStringLiteral("A;B;C"), QStringLiteral(";"), QStringLiteral("A"), QStringLiteral("B;C")},
        {QStringLiteral("ABC"), QStringLiteral(";"), QStringLiteral("ABC"), QString()},
        {QStringLiteral(";B"), QStringLiteral(";"), QString(), QStringLiteral("B")},
        {QStringLiteral("A;"), QStringLiteral(";"), QStringLiteral("A"), QString()},
        {QString(), QStringLiteral(";"), QString(), QString()},
        {QStringLiteral("A::B::C"), QStringLiteral("::"), QStringLiteral("A"), QStringLiteral("B::C")},
        {QStringLiteral("A:B"), QStringLiteral("::"), QStringLiteral("A:B"), QString()},
    };
    for (const Row& r : rows) {
        QString v = r.text;
        // A single-character delimiter goes to SplitToken and a longer one to SplitTokenStr. Both
        // return the text before the first delimiter and leave v holding only the text after it.
        // Without a delimiter, the whole text is the token and the rest is empty.
        const QString token = r.delimiter.size() == 1 ? SplitToken(v, r.delimiter.at(0)) : SplitTokenStr(v, r.delimiter);
        EXPECT_EQ(token, r.token) << r.text.toStdString();
        EXPECT_EQ(v, r.rest) << r.text.toStdString();
    }
}

TEST(Hilfsfunktionen, ReplaceLineStartingWithTakesTheFirstMatchOnly)
{
    QStringList lines{QStringLiteral("[Einstell]"), QStringLiteral("Pfad=a"), QStringLiteral("Pfad=b")};
    // Only the first line with the prefix is replaced; a second "Pfad=" line stays as it was.
    EXPECT_TRUE(ReplaceLineStartingWith(lines, QStringLiteral("Pfad="), QStringLiteral("Pfad=neu")));
    EXPECT_EQ(lines, (QStringList{QStringLiteral("[Einstell]"), QStringLiteral("Pfad=neu"), QStringLiteral("Pfad=b")}));
    // A missing prefix returns false and appends no line.
    EXPECT_FALSE(ReplaceLineStartingWith(lines, QStringLiteral("Typ="), QStringLiteral("Typ=1")));
    EXPECT_EQ(lines.size(), 3);
}

TEST(Hilfsfunktionen, IsPDFLooksForTheExtensionAnywhere)
{
    EXPECT_TRUE(IsPDF(QStringLiteral("plan.pdf")));
    EXPECT_TRUE(IsPDF(QStringLiteral("PLAN.PDF.bak")));
    EXPECT_TRUE(IsPDF(QStringLiteral("C:/roster/Plan.Pdf")));
    EXPECT_FALSE(IsPDF(QStringLiteral("plan.pdx")));
    // The match ignores case and may sit anywhere, but it needs the dot before "pdf".
    EXPECT_FALSE(IsPDF(QStringLiteral("pdf")));
}

TEST(Hilfsfunktionen, ReplaceFileMovesTheSourceOverTheTarget)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString source = dir.filePath(QStringLiteral("neu.ini"));
    const QString target = dir.filePath(QStringLiteral("Zodavi.ini"));
    auto write = [](const QString& name, const QByteArray& content) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    };
    write(source, "new");
    write(target, "old");

    // The source is moved over an existing target, so afterwards the source is gone and the target
    // holds its content.
    EXPECT_TRUE(ReplaceFile(source, target));
    EXPECT_FALSE(QFile::exists(source));
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("new"));
    f.close();

    // Without a source the target is only deleted.
    EXPECT_TRUE(ReplaceFile(source, target));
    EXPECT_FALSE(QFile::exists(target));

    // A target that cannot be deleted (a folder with content) is an error.
    const QString blocked = dir.filePath(QStringLiteral("blocked"));
    // A folder with content cannot be removed as a file, so ReplaceFile raises EQuarnException and
    // leaves the source in place.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("blocked/inner")));
    write(source, "new");
    EXPECT_THROW(ReplaceFile(source, blocked), EQuarnException);
    EXPECT_TRUE(QFile::exists(source));
}

// ---- numbers ----------------------------------------------------------------

TEST(Hilfsfunktionen, RoundKaufmRoundsTheShownDecimalHalfUp)
{
    // RoundKaufm rounds the decimal as shown rather than the binary value, so 2.345, stored just
    // below the half, still gives 2.35. For negatives, a half rounds toward zero (-2.345 gives
    // -2.34) while anything beyond the half rounds away from zero (-2.346 gives -2.35).
    struct Row {
        double value, expected;
    } rows[] = {
        {2.345, 2.35},   // binary 2.34499999...
        {2.344, 2.34},
        {0.125, 0.13},
        {1.005, 1.01},   // binary 1.00499999...
        {2.675, 2.68},
        {0.285, 0.29},
        {1.15 * 3, 3.45},
        {123456.785, 123456.79},
        {2.3449, 2.34},
        {2.34499, 2.34},
        {2.3, 2.3},
        {0.0, 0.0},
        {0.004, 0.0},
        {0.005, 0.01},
        {1e-9, 0.0},
        {99.995, 100.0},
        // Negative halves go up as well, toward zero.
        {-2.345, -2.34},
        {-0.125, -0.12},
        {-2.355, -2.35},
        {-2.346, -2.35},
        {-2.344, -2.34},
        {-0.004, 0.0},
    };
    for (const Row& r : rows)
        EXPECT_DOUBLE_EQ(RoundKaufm(r.value), r.expected) << r.value;
}

// A value with no more decimals than wanted comes back bit for bit, and one
// a step of the last binary digit away from it is still rounded to it.
TEST(Hilfsfunktionen, RoundHalfUpKeepsAValueThatHasTheDecimalsAlready)
{
    struct Row {
        double value;
        int decimals;
    } rows[] = {
        {2.35, 2},        {-2.35, 2},   {0.01, 2},    {-0.01, 2},  {123456.79, 2}, {99999999.99, 2},
        {2.3, 1},         {0.3, 1},     {4711.0, 0},  {-1.5, 1},   {1.234567, 6},  {-99999.999999, 6},
    };
    for (const Row& r : rows) {
        // Exact ==, not DOUBLE_EQ: one binary step above or below the value must also round back
        // to that very value.
        EXPECT_EQ(RoundHalfUp(r.value, r.decimals), r.value) << r.value;
        EXPECT_EQ(RoundHalfUp(std::nextafter(r.value, 1e300), r.decimals), r.value) << r.value;
        EXPECT_EQ(RoundHalfUp(std::nextafter(r.value, -1e300), r.decimals), r.value) << r.value;
    }
    // Sums of cents as the allowances add them.
    double summe = 0;
    for (int i = 0; i < 1000; ++i) {
        // Each cent amount is rounded before it is added and the sum is rounded again, so the sum
        // must stay unchanged under RoundKaufm. The total is 0.07 × (0 + 1 + … + 999) = 0.07 ×
        // 499500 = 34965.
        summe = RoundKaufm(summe + RoundKaufm(0.07 * i));
        EXPECT_EQ(RoundKaufm(summe), summe);
    }
    EXPECT_DOUBLE_EQ(summe, 34965.0);
}

// Rounding the decimal of 15 significant digits, written out the long way:
// print, cut, round the digits half up.
double RundenUeberDenText(double x, int decimals)
{
    // %.14e prints one digit before the point and 14 after, so mantisse collects 15 significant
    // digits, at most 999999999999999. shift is the place of the last kept decimal relative to the
    // last printed digit. For example, x = 2.345 with 2 decimals gives mantisse 234500000000000,
    // exponent 0 and shift -12. Then einheit is 10^12 and ganz is 234, and the remainder doubled
    // equals einheit, so ganz becomes 235 and the result is 2.35.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(x));
    long long mantisse = 0;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            mantisse = mantisse * 10 + (*p - '0');
    const int exponent = std::atoi(p + 1);
    const int shift = exponent - 14 + decimals;
    // The 15 digits already fit within the wanted decimals, so x is returned as it is.
    if (shift >= 0)
        return x;
    long long ganz = 0;
    // Beyond 15 places, mantisse is smaller than a tenth of einheit, so ganz stays 0; the guard
    // also keeps einheit inside long long.
    if (-shift <= 15) {
        long long einheit = 1;
        for (int i = 0; i < -shift; ++i)
            einheit *= 10;
        ganz = mantisse / einheit;
        const long long rest2 = 2 * (mantisse % einheit);
        // A positive exact half rounds up; a negative one needs more than half, so ties go toward
        // zero, matching RoundKaufm.
        if (x < 0 ? rest2 > einheit : rest2 >= einheit)
            ++ganz;
    }
    const double r = static_cast<double>(ganz) / std::pow(10.0, decimals);
    // Only a nonzero result gets the minus sign, so a negative value rounded to zero comes out as
    // +0.0, which the byte comparison below requires.
    return x < 0 && ganz != 0 ? -r : r;
}

// Every value is rounded as its decimal of 15 digits is, also right at the
// halves and a binary step beside them, at every magnitude money and times
// take, and the sign of a result rounded to zero is plain.
TEST(Hilfsfunktionen, RoundHalfUpRoundsTheDecimalThatIsShown)
{
    // A fixed seed makes the 200000 random cases the same on every run.
    std::mt19937_64 zufall(20261214);
    std::uniform_real_distribution<double> anteil(0.0, 1.0);
    std::uniform_int_distribution<int> stellen(0, 6), groesse(-9, 8);
    std::vector<std::pair<double, int>> faelle;
    for (int i = 0; i < 200000; ++i) {
        const int d = stellen(zufall);
        // A fraction in (-0.5, 0.5) times 10^k for k from -9 to 8 covers magnitudes from tiny
        // values up to 5e7.
        const double x = (anteil(zufall) - 0.5) * std::pow(10.0, groesse(zufall));
        faelle.emplace_back(x, d);
        // The half beside it at its decimals, and the binary steps around that half.
        const double einheit = std::pow(10.0, d);
        // This is the half between the two neighbours at d decimals around x. For x = 2.3456 with
        // d = 2, floor(234.56) = 234, so halb is 234.5 / 100 = 2.345.
        const double halb = (std::floor(x * einheit) + 0.5) / einheit;
        faelle.emplace_back(halb, d);
        faelle.emplace_back(std::nextafter(halb, 1e300), d);
        faelle.emplace_back(std::nextafter(halb, -1e300), d);
    }
    for (const double x : {2.345, -2.345, 1.005, -1.005, 0.125, 1e-20, -1e-20, 0.0049999999999999, -0.004, 99999999.995,
                           12345678.125, 2.675, 1.0000000000000002, 0.29999999999999999})
        for (int d = 0; d <= 6; ++d)
            faelle.emplace_back(x, d);
    int falsch = 0;
    for (const auto& [x, d] : faelle) {
        const double soll = RundenUeberDenText(x, d);
        const double ist = RoundHalfUp(x, d);
        // memcmp compares the bytes, so +0.0 against -0.0 and a single binary step both count. All
        // mismatches are counted, but only the first nine are reported.
        if (std::memcmp(&soll, &ist, sizeof soll) != 0 && ++falsch < 10)
            ADD_FAILURE() << std::setprecision(17) << x << " to " << d << " decimals: " << ist << " instead of " << soll;
    }
    EXPECT_EQ(falsch, 0);
}

TEST(Hilfsfunktionen, PlainRoundingAndTruncation)
{
    // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2; anything off the
    // tie rounds normally.
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    EXPECT_EQ(RoundHalfEven(2.51), 3);

    EXPECT_DOUBLE_EQ(RoundHalfUp(1.2345, 3), 1.235);
    EXPECT_DOUBLE_EQ(RoundHalfUp(1.25, 1), 1.3);
    EXPECT_DOUBLE_EQ(RoundHalfUp(2.5, 0), 3.0);

    // The products here can sit a binary step off the decimal; for example, 4.35 * 100 is stored
    // just below 435. They must still truncate to that decimal.
    EXPECT_DOUBLE_EQ(TruncDecimals(2 * 1.15, 1), 2.3);
    EXPECT_DOUBLE_EQ(TruncDecimals(2.399, 2), 2.39);
    EXPECT_DOUBLE_EQ(TruncDecimals(-2.399, 2), -2.39);
    EXPECT_DOUBLE_EQ(TruncDecimals(0.1 * 3, 1), 0.3);
    EXPECT_DOUBLE_EQ(TruncDecimals(4.35 * 100, 0), 435.0);
}

TEST(Hilfsfunktionen, StdToStrShowsHoursAndUnpaddedMinutes)
{
    // Both differences come out a little under 100 minutes and 2 hours, which tests the carry in
    // StdToStr.
    const TDateTime block = At(2020, 3, 5, 9, 50) - At(2020, 3, 5, 8, 10);
    const TDateTime twoHours = At(2020, 3, 5, 9, 50) - At(2020, 3, 5, 7, 50);
    struct Row {
        double hours;
        bool noUnit;
        const char* expected;
    } rows[] = {
        {1.5, false, "+1:30 Std."},
        {0.0, false, "0 Std."},
        {1.5, true, "+1:30"},
        {1.05, false, "+1:3 Std."},
        {2.0, false, "+2 Std."},
        {-1.5, false, "-1 Std."},
        {-0.5, false, "0 Std."},
        {0.25, true, "+0:15"},
        {block * 24, true, "+1:40"},          // 99.99999 minutes as a double
        {twoHours * 24, true, "+2"},          // 1.9999999 hours, not "+1:60"
    };
    for (const Row& r : rows)
        EXPECT_EQ(StdToStr(r.hours, r.noUnit), QString::fromUtf8(r.expected)) << r.hours;
}

TEST(Hilfsfunktionen, CoordinatesInDegreesMinutesSeconds)
{
    // This is 50° 1' 59.99". The seconds round to 60 and carry into the minutes, giving "50 2 0".
    const double lat = 50 + 1.0 / 60 + 59.99 / 3600;
    EXPECT_EQ(GradToDMS(lat), QStringLiteral("50 2 0"));
    EXPECT_EQ(LatToStr(lat), QStringLiteral("N 50 2 0"));
    // The hemisphere letter comes from the sign, and zero counts as north.
    EXPECT_EQ(LatToStr(-33.5), QStringLiteral("S 33 30 0"));
    EXPECT_EQ(LatToStr(0.0), QStringLiteral("N 0 0 0"));
    EXPECT_EQ(GradToDMS(8.45), QStringLiteral("8 27 0"));          // 26' 59.99999" in binary
    EXPECT_EQ(GradToDMS(59.9999999), QStringLiteral("60 0 0"));    // seconds carry up to the degrees
    EXPECT_EQ(GradToDMS(50.5 + 0.6 / 3600), QStringLiteral("50 30 1"));
    EXPECT_EQ(LonToStr(8.5705), QStringLiteral("E 8 34 14"));      // Frankfurt, east-positive
    EXPECT_EQ(LonToStr(-73.7781), QStringLiteral("W 73 46 41"));   // New York JFK
}

// ---- dates ------------------------------------------------------------------

TEST(Hilfsfunktionen, SummerTimeSwitchesOnTheLastSundays)
{
    // SommerzeitBeginn gives the last Sunday of March at 2:00, and SommerzeitEnde gives the last
    // Sunday of October at 3:00.
    struct Row {
        int year;
        TDateTime begin, end;
    } rows[] = {
        {2019, At(2019, 3, 31, 2), At(2019, 10, 27, 3)},   // 31 March itself a Sunday
        {2020, At(2020, 3, 29, 2), At(2020, 10, 25, 3)},
        {2021, At(2021, 3, 28, 2), At(2021, 10, 31, 3)},   // 31 October itself a Sunday
        {2024, At(2024, 3, 31, 2), At(2024, 10, 27, 3)},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Show(SommerzeitBeginn(r.year)), Show(r.begin));
        EXPECT_EQ(Show(SommerzeitEnde(r.year)), Show(r.end));
    }
}

// IsSommerzeit adds two hours and excludes both bounds, so a shifted time equal to the start or
// the end counts as false.
TEST(Hilfsfunktionen, IsSommerzeitComparesStrictlyTwoHoursAhead)
{
    struct Row {
        TDateTime value;
        bool expected;
    } rows[] = {
        {At(2020, 3, 28, 23, 59), false},
        {At(2020, 3, 29, 0, 0), false},   // plus 2 hours is the start exactly
        {At(2020, 3, 29, 0, 1), true},
        {At(2020, 7, 1, 12, 0), true},
        {At(2020, 10, 25, 0, 59), true},
        {At(2020, 10, 25, 1, 0), false},  // plus 2 hours is the end exactly
        {At(2020, 10, 25, 1, 1), false},
        {At(2020, 1, 15, 12, 0), false},
        {At(2020, 12, 31, 23, 0), false},
        {At(2021, 3, 28, 0, 0) + 1.0 / 86400000, true},   // one millisecond after the switch
    };
    for (const Row& r : rows)
        EXPECT_EQ(IsSommerzeit(r.value), r.expected) << Show(r.value);
}

TEST(Hilfsfunktionen, IsSommerzeitFromItsTableAsWorkedOutEachTime)
{
    // Every 37 minutes of 1899 to 2201, and a millisecond around every
    // switch and every new year, against the bounds worked out for the year.
    const auto gerechnet = [](TDateTime dt) {
        // The reference compares whole milliseconds via DurationToMSecs. The year comes from dt
        // before the shift, so near new year the year YearOf reads decides which switches apply.
        const int year = YearOf(dt);
        const qint64 shifted = DurationToMSecs(dt) + 2 * 3600000;
        return DurationToMSecs(SommerzeitBeginn(year)) < shifted && shifted < DurationToMSecs(SommerzeitEnde(year));
    };
    int abweichend = 0;
    // The run starts 400 days before the zero day, and the 37-minute step lands at changing times
    // of day.
    for (TDateTime dt = At(1899, 12, 30, 0, 0) - 400; dt < At(2201, 1, 1, 0, 0); dt += 37.0 / 1440)
        abweichend += IsSommerzeit(dt) != gerechnet(dt);
    const double ms = 1.0 / 86400000;
    for (int y = 1899; y <= 2201; ++y) {
        // Each grenze is the moment whose two-hour shift meets a switch, or else a new year.
        // Offsets of half and a third of a millisecond probe values between whole milliseconds.
        for (TDateTime grenze : {SommerzeitBeginn(y) - 2.0 / 24, SommerzeitEnde(y) - 2.0 / 24, At(y, 1, 1, 0, 0)}) {
            for (TDateTime dt : {grenze - ms, grenze - ms / 2, grenze, grenze + ms / 3, grenze + ms}) {
                if (IsSommerzeit(dt) != gerechnet(dt)) {
                    ++abweichend;
                    ADD_FAILURE() << Show(dt);
                }
            }
        }
    }
    EXPECT_EQ(abweichend, 0);
}

TEST(Hilfsfunktionen, SommerzeitDesJahresGivesTheSwitchesOfTheYearYearOfReads)
{
    // Every 37 minutes of 1899 to 2201, and a millisecond around every new
    // year (where the year read decides), compared as the very same values.
    int abweichend = 0;
    const auto pruefe = [&abweichend](TDateTime dt) {
        TDateTime beginn = 0, ende = 0;
        // SommerzeitDesJahres must return exactly the bounds of the year YearOf reads, compared
        // with exact !=.
        SommerzeitDesJahres(dt, beginn, ende);
        const int year = YearOf(dt);
        if (beginn != SommerzeitBeginn(year) || ende != SommerzeitEnde(year)) {
            ++abweichend;
            ADD_FAILURE() << Show(dt);
        }
    };
    for (TDateTime dt = At(1899, 12, 30, 0, 0) - 400; dt < At(2201, 1, 1, 0, 0); dt += 37.0 / 1440)
        pruefe(dt);
    const double ms = 1.0 / 86400000;
    for (int y = 1899; y <= 2201; ++y) {
        const TDateTime neujahr = At(y, 1, 1, 0, 0);
        for (TDateTime dt : {neujahr - ms, neujahr - ms / 2, neujahr, neujahr + ms / 3, neujahr + ms})
            pruefe(dt);
    }
    EXPECT_EQ(abweichend, 0);
}

TEST(Hilfsfunktionen, StrToZeitInsertsTheColon)
{
    // A text without a colon gets one inserted before its last two digits, so "930" gives 9:30.
    // Invalid hours, letters, a single digit and empty text give 0, the same value as "0000".
    struct Row {
        const char* text;
        TDateTime expected;
    } rows[] = {
        {"0930", EncodeTime(9, 30, 0, 0)},
        {"930", EncodeTime(9, 30, 0, 0)},
        {"09:30", EncodeTime(9, 30, 0, 0)},
        {"2359", EncodeTime(23, 59, 0, 0)},
        {"0000", 0.0},
        {"12:30:15", EncodeTime(12, 30, 15, 0)},
        {"2500", 0.0},
        {"abc", 0.0},
        {"5", 0.0},
        {"", 0.0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Show(StrToZeit(QString::fromUtf8(r.text))), Show(r.expected)) << r.text;
}

// Months are read as numbers or three-letter abbreviations, case-insensitively, with both the
// English and the German spellings. A full name such as "MARCH" gives 0.
TEST(Hilfsfunktionen, MonatToIntKnowsNumbersAndNames)
{
    struct Row {
        QString text;
        int expected;
    } rows[] = {
        {QStringLiteral("3"), 3},
        {QStringLiteral("03"), 3},
        {QStringLiteral("12"), 12},
        {QStringLiteral("x"), 0},
        {QStringLiteral("Jan"), 1},
        {QStringLiteral("feb"), 2},
        {QStringLiteral("MAR"), 3},
        {QStringLiteral("MÄR"), 3},
        {QStringLiteral("Mär"), 3},
        {QStringLiteral("mär"), 3},
        {QStringLiteral("M\u201ER"), 3},
        {QStringLiteral("MRZ"), 3},
        {QStringLiteral("APR"), 4},
        {QStringLiteral("MAY"), 5},
        {QStringLiteral("Mai"), 5},
        {QStringLiteral("JUN"), 6},
        {QStringLiteral("JUL"), 7},
        {QStringLiteral("AUG"), 8},
        {QStringLiteral("SEP"), 9},
        {QStringLiteral("OCT"), 10},
        {QStringLiteral("Okt"), 10},
        {QStringLiteral("NOV"), 11},
        {QStringLiteral("DEC"), 12},
        {QStringLiteral("dez"), 12},
        {QStringLiteral("MARCH"), 0},
        {QStringLiteral("XYZ"), 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(MonatToInt(r.text), r.expected) << r.text.toStdString();
}

TEST(Hilfsfunktionen, StrToDatumRefReadsTheNotationsOfAirlineFiles)
{
    // ref supplies the year for forms without one, such as "05MAR" and "0503". A four-digit block
    // reads day first, so "1203" is 12 March.
    const TDateTime ref = At(2023, 6, 15);
    const TDateTime march2020 = At(2020, 3, 5);
    const TDateTime marchRef = At(2023, 3, 5);
    struct Row {
        QString text;
        TDateTime expected;
    } rows[] = {
        {QStringLiteral("05.03.2020"), march2020},
        {QStringLiteral("5/3/20"), march2020},
        {QStringLiteral("05 MAR 2020"), march2020},
        {QStringLiteral("5MÄR20"), march2020},
        {QStringLiteral("050320"), march2020},
        {QStringLiteral("05MAR"), marchRef},
        {QStringLiteral("0503"), marchRef},
        {QStringLiteral("05.03.39"), At(2039, 3, 5)},
        {QStringLiteral("05.03.40"), At(1940, 3, 5)},
        {QStringLiteral("05.03.99"), At(1999, 3, 5)},
        {QStringLiteral("05.03.00"), At(2000, 3, 5)},
        {QStringLiteral("5mär20"), march2020},
        {QStringLiteral("05mar2020"), march2020},
        {QStringLiteral("05M\u201ER20"), march2020},
        {QStringLiteral("05032020"), march2020},
        {QStringLiteral("5.3.2020"), march2020},
        {QStringLiteral("  05.03.2020 \t"), march2020},
        {QStringLiteral("05.03.2020 14:30"), march2020},   // only the front is a date
        {QStringLiteral("31DEC"), At(2023, 12, 31)},
        {QStringLiteral("5MAR"), marchRef},
        {QStringLiteral("1203"), At(2023, 3, 12)},
        {QStringLiteral("Dienst am 05MAR"), marchRef},     // the short form is found at the end
        {QString(), 0.0},
        {QStringLiteral("   "), 0.0},
        {QStringLiteral("HELLO"), 0.0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Show(StrToDatumRef(r.text, ref)), Show(r.expected)) << r.text.toStdString();
}

TEST(Hilfsfunktionen, StrToDatumRefRaisesForMatchedTextsThatAreNoDate)
{
    const TDateTime ref = At(2023, 6, 15);
    // These texts fit a date pattern but name no real day, so they raise EQuarnConvertError
    // instead of giving 0; "3102" reads as 31 February.
    for (const char* text : {"31.02.2020", "05XYZ20", "00.03.2020", "05.13.2020", "3102"})
        EXPECT_THROW(StrToDatumRef(QString::fromUtf8(text), ref), EQuarnConvertError) << text;
}

TEST(Hilfsfunktionen, StrToDatumTakesTheYearFromTheClock)
{
    // Without a year, StrToDatum takes the year of the clock; Reset afterwards restores the real
    // clock.
    Clock::SetFixed(At(2031, 11, 2, 10, 0));
    EXPECT_EQ(Show(StrToDatum(QStringLiteral("05MAR"))), Show(At(2031, 3, 5)));
    EXPECT_EQ(Show(StrToDatum(QStringLiteral("05.03.20"))), Show(At(2020, 3, 5)));
    Clock::Reset();
}

TEST(Hilfsfunktionen, MinutesAndDayFractionsAsHoursAndMinutes)
{
    // Zero gives an empty text. Hours are padded to two digits and may exceed 24, and a negative
    // value gets a leading minus.
    EXPECT_EQ(MinToStr(0), QString());
    EXPECT_EQ(MinToStr(65), QStringLiteral("01:05"));
    EXPECT_EQ(MinToStr(6000), QStringLiteral("100:00"));
    EXPECT_EQ(MinToStr(5), QStringLiteral("00:05"));
    EXPECT_EQ(MinToStr(-65), QStringLiteral("-01:05"));

    // ZeitToStr rounds to whole minutes with ties going to even (30 s gives 00:00, 90 s gives
    // 00:02). Each day counts as 24 hours, so 1.5 gives 36:00.
    struct Row {
        TDateTime value;
        const char* expected;
    } rows[] = {
        {1.5, "36:00"},
        {EncodeTime(9, 5, 0, 0), "09:05"},
        {0.0, "00:00"},
        {At(2020, 3, 5, 9, 50) - At(2020, 3, 5, 8, 10), "01:40"},   // not 01:39
        {EncodeTime(0, 0, 30, 0), "00:00"},                         // half a minute: to even
        {EncodeTime(0, 1, 30, 0), "00:02"},
        {EncodeTime(23, 59, 30, 0), "24:00"},                       // 60 minutes carry
        {EncodeTime(23, 59, 29, 0), "23:59"},
        {At(2020, 3, 5, 8, 10) - At(2020, 3, 5, 9, 50), "-01:40"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ZeitToStr(r.value), QString::fromUtf8(r.expected)) << r.value;
}

TEST(Hilfsfunktionen, DatumToStrLeerLeavesZeroEmptyUnlessForced)
{
    const QString f = QStringLiteral("dd.mm.yyyy");
    EXPECT_EQ(DatumToStrLeer(f, false, 0), QString());
    // Forcing a zero shows the zero day, 30.12.1899.
    EXPECT_EQ(DatumToStrLeer(f, true, 0), QStringLiteral("30.12.1899"));
    EXPECT_EQ(DatumToStrLeer(f, false, At(2020, 3, 5, 14, 30)), QStringLiteral("05.03.2020"));
    EXPECT_EQ(DateTimeToStrLeer(QStringLiteral("dd.mm. hh:nn"), false, At(2020, 3, 5, 14, 30)),
              QStringLiteral("05.03. 14:30"));
    EXPECT_EQ(DateTimeToStrLeer(QStringLiteral("hh:nn"), false, 0), QString());
    EXPECT_EQ(DateTimeToStrLeer(QStringLiteral("hh:nn"), true, 0), QStringLiteral("00:00"));
}

// ---- tagged remark segments ---------------------------------------------------

TEST(Hilfsfunktionen, CutTagTakesTheFirstSegmentOut)
{
    // The tag is matched case-sensitively. The value runs to ")" or to the end of the text. Only
    // the first segment is cut, and the text around it, Sep included, stays as it was.
    struct Row {
        QString remark, tag, value, rest;
    } rows[] = {
        {QStringLiteral("Nice trip"), QStringLiteral("Hotel("), QString(), QStringLiteral("Nice trip")},
        {QStringLiteral("Hotel(Inn)") + Sep + QStringLiteral("Nice trip"), QStringLiteral("Hotel("),
         QStringLiteral("Inn"), Sep + QStringLiteral("Nice trip")},
        {QStringLiteral("A Hotel(Inn)B Hotel(Ritz)C"), QStringLiteral("Hotel("), QStringLiteral("Inn"),
         QStringLiteral("A B Hotel(Ritz)C")},
        {QStringLiteral("X CheckIn(0730"), QStringLiteral("CheckIn("), QStringLiteral("0730"), QStringLiteral("X ")},
        {QStringLiteral("BS()"), QStringLiteral("BS("), QString(), QString()},
        {QStringLiteral("hotel(Inn)"), QStringLiteral("Hotel("), QString(), QStringLiteral("hotel(Inn)")},
    };
    for (const Row& r : rows) {
        QString remark = r.remark;
        EXPECT_EQ(CutTag(remark, r.tag), r.value) << r.remark.toStdString();
        EXPECT_EQ(remark, r.rest) << r.remark.toStdString();
    }
}

TEST(Hilfsfunktionen, ReplaceTagPutsTheNewSegmentInFront)
{
    // This segment holds a Sep inside its parentheses, so segments must end at ")" and not at Sep.
    const QString delay = QStringLiteral("Delay(93/15") + Sep + QStringLiteral("41/5)");
    struct Row {
        QString remark, tag, value, expected;
    } rows[] = {
        // an empty value removes the segment and leaves the rest
        {QStringLiteral("Hotel(Inn)") + Sep + QStringLiteral("Nice trip"), QStringLiteral("Hotel("), QString(),
         QStringLiteral("Nice trip")},
        {QStringLiteral("Nice trip") + Sep + QStringLiteral("Hotel(Inn)"), QStringLiteral("Hotel("), QString(),
         QStringLiteral("Nice trip")},
        {delay + Sep + QStringLiteral("Hotel(Inn)") + Sep + QStringLiteral("Nice trip"), QStringLiteral("Hotel("),
         QString(), delay + Sep + Sep + QStringLiteral("Nice trip")},
        {QStringLiteral("Nice trip"), QStringLiteral("Hotel("), QString(), QStringLiteral("Nice trip")},
        // a value replaces the old segment and goes in front
        {QStringLiteral("Nice trip"), QStringLiteral("Hotel("), QStringLiteral("Ritz"),
         QStringLiteral("Hotel(Ritz)Nice trip")},
        {QStringLiteral("Hotel(Inn)") + Sep + QStringLiteral("Nice trip"), QStringLiteral("Hotel("),
         QStringLiteral("Ritz"), QStringLiteral("Hotel(Ritz)Nice trip")},
        {QString(), QStringLiteral("BS("), QStringLiteral("Neu;1"), QStringLiteral("BS(Neu;1)")},
        {QString(Sep) + Sep + QStringLiteral("Text") + Sep, QStringLiteral("BS("), QString(), QStringLiteral("Text")},
    };
    // ReplaceTag removes the old segment and trims Sep from both ends of the result but keeps
    // inner ones. A new value goes in front without a Sep, as in "Hotel(Ritz)Nice trip".
    for (const Row& r : rows)
        EXPECT_EQ(ReplaceTag(r.remark, r.tag, r.value), r.expected) << r.remark.toStdString();
}
