/*
 * Tests SqlStorage's conversions between TDateTime or bool values and stored texts. Writing yields
 * one form: yyyy-MM-dd, HH:mm:ss rounded to whole seconds, and 1 or 0. Reading accepts ISO-like
 * dates and times, day counts, numbers and QDate values, and gives 0 for anything else.
 * AlterLeser, a regular-expression reader, is the measure: edge-case tables and an exhaustive
 * product of date, separator and time pieces must read the same through both readers. Written
 * dates are compared with QDate formatting across more than two centuries and far values, and
 * written times with QString::arg for every second of a day.
 */
#include "core/SqlStorage.h"

#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// How a stored text was read before it was read by hand: one regular
// expression over the trimmed text, else a day count. Kept here as the
// measure of what the reader must take and give.
TDateTime AlterLeser(const QString& stored)
{
    const QString text = stored.trimmed();
    // An empty text gives the same 0 as an unreadable one.
    if (text.isEmpty())
        return 0;
    // An optional date with a four-digit year and one- or two-digit month and day, then an
    // optional space or T, then an optional H:MM with optional seconds and one to nine fraction
    // digits. The day backtracks to one digit when that is the only way to leave a time:
    // "2024-03-0118:00" reads day 01 at 18:00, and "2024-03-11:00" reads day 1 at 1:00.
    static const QRegularExpression form(QStringLiteral(
        R"(^(?:(\d{4})-(\d{1,2})-(\d{1,2}))?(?:^|[ T])?(?:(\d{1,2}):(\d{2})(?::(\d{2})(?:[.,](\d{1,9}))?)?)?$)"));
    const QRegularExpressionMatch m = form.match(text);
    // "T" alone matches with every group empty, so it needs a date or an hour to count. Otherwise
    // it falls through to the number parse, which gives 0.
    if (m.hasMatch() && (m.capturedLength(1) > 0 || m.capturedLength(4) > 0)) {
        TDateTime result = 0;
        // A well-formed but impossible date such as 2024-02-30 returns 0 at once and is never
        // tried as a number.
        if (m.capturedLength(1) > 0
            && !TryEncodeDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), result))
            return 0;
        if (m.capturedLength(4) > 0) {
            // The digits become "0.<digits>" scaled to milliseconds: ".5" gives 500, and ".9996"
            // gives 999.6, which rounds to 1000 and is then capped at 999.
            const int msec = m.capturedLength(7) > 0 ? qRound(QStringLiteral("0.%1").arg(m.captured(7)).toDouble() * 1000) : 0;
            TDateTime time = 0;
            if (!TryEncodeTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), std::min(msec, 999), time))
                return 0;
            result += time;
        }
        return result;
    }
    bool ok = false;
    // Anything else is read as a day count: "45352.75" gives 45352.75, and "kein Datum" fails and
    // gives 0.
    const double days = text.toDouble(&ok);
    return ok ? days : 0;
}

TEST(SqlStorage, WritesOneForm)
{
    // 17:59:59.600 is written as 18:00:00. In the same way, 23:59:59.700 rounds into the next day,
    // so DatumZeit carries the date forward to 2024-01-02.
    const TDateTime t = EncodeDate(2024, 1, 1) + EncodeTime(17, 59, 59, 600);
    EXPECT_EQ(SqlStorage::Datum(t), QVariant(QStringLiteral("2024-01-01")));
    EXPECT_EQ(SqlStorage::Zeit(t), QVariant(QStringLiteral("18:00:00")));   // whole seconds, rounded
    EXPECT_EQ(SqlStorage::DatumZeit(EncodeDate(2024, 1, 1) + EncodeTime(23, 59, 59, 700)),
              QVariant(QStringLiteral("2024-01-02 00:00:00")));
    EXPECT_EQ(SqlStorage::Bool(true), QVariant(1));
    EXPECT_EQ(SqlStorage::Bool(false), QVariant(0));
}

TEST(SqlStorage, ReadsWhatFilesHold)
{
    const TDateTime tag = EncodeDate(2024, 3, 1);
    const struct {
        QVariant stored;
        TDateTime expected;
    } dates[] = {
        {QStringLiteral("2024-03-01"), tag},
        {QStringLiteral("2024-03-01 18:00:00"), tag + 0.75},
        {QStringLiteral("2024-03-01T18:00:00.500"), tag + 0.75 + 0.5 / 86400},
        {QStringLiteral("18:00"), 0.75},
        {QStringLiteral("45352"), 45352},
        {45352.75, 45352.75},
        {QDate(2024, 3, 1), tag},
        {QStringLiteral("2024-02-30"), 0},
        {QStringLiteral("kein Datum"), 0},
        {QString(), 0},
        {QVariant(), 0},
    };
    // Compared in whole milliseconds, so sums such as tag + 0.75 + 0.5 / 86400 need not match to
    // the last bit of a double.
    for (const auto& row : dates)
        EXPECT_EQ(DateTimeToMSecs(SqlStorage::ToDateTime(row.stored)), DateTimeToMSecs(row.expected))
            << qPrintable(row.stored.toString());

    // 1, "1", "Y", "True" and true read as true; a null value and empty text read as false.
    const struct {
        QVariant stored;
        bool expected;
    } bools[] = {
        {1, true}, {0, false}, {QStringLiteral("1"), true}, {QStringLiteral("0"), false},
        {QStringLiteral("Y"), true}, {QStringLiteral("N"), false}, {QStringLiteral("True"), true},
        {QStringLiteral("false"), false}, {true, true}, {QVariant(), false}, {QString(), false},
    };
    for (const auto& row : bools)
        EXPECT_EQ(SqlStorage::ToBool(row.stored), row.expected) << qPrintable(row.stored.toString());
}

// Every form a stored date or time may take, and texts just beside them.
TEST(SqlStorage, ReadsEveryStoredFormOfDateAndTime)
{
    const TDateTime tag = EncodeDate(2024, 3, 1);
    // One second as a fraction of a day.
    const TDateTime s = 1.0 / 86400;
    const struct {
        const char* stored;
        TDateTime expected;
    } rows[] = {
        {"2024-03-01", tag},
        {"2024-3-1", tag},
        {"2024-03-1", tag},
        {"  2024-03-01\t", tag},
        {"2024-03-01T", tag},
        {"2024-03-01 18:00:00", tag + 0.75},
        {"2024-03-01T18:00:00", tag + 0.75},
        {"2024-03-01 18:00", tag + 0.75},
        {"2024-03-0118:00", tag + 0.75},                 // no separator: the day takes two digits
        {"2024-03-11:00", tag + 1.0 / 24},                // ... unless only one leaves a time
        {"2024-03-118:00", EncodeDate(2024, 3, 11) + 8.0 / 24},
        {"2024-03-111:00", EncodeDate(2024, 3, 11) + 1.0 / 24},
        {"2024-03-01 8:05", tag + (8 * 60 + 5) / 1440.0},
        {"2024-03-01 18:00:00.5", tag + 0.75 + 0.5 * s},
        {"2024-03-01 18:00:00,25", tag + 0.75 + 0.25 * s},
        {"2024-03-01 18:00:00.123456789", tag + 0.75 + 0.123 * s},
        {"2024-03-01 18:00:00.9996", tag + 0.75 + 0.999 * s},   // rounds to 1000 ms, kept at 999
        {"18:00:00", 0.75},
        {"18:00", 0.75},
        {"8:00", 8.0 / 24},
        {"T18:00", 0.75},
        {"00:00:00", 0},
        {"23:59:59", 1 - s},
        {"45352", 45352},
        {"45352.75", 45352.75},
        {"-1.5", -1.5},
        // the form, but no such day or time
        {"2024-02-30", 0},
        {"2024-13-01", 0},
        {"2024-00-01", 0},
        {"2024-03-01 24:00", 0},
        {"23:60", 0},
        {"23:59:60", 0},
        {"2024-02-30 18:00", 0},
        // not the form
        {"2024-03-01  18:00", 0},
        {"2024-03-01 18:0", 0},
        {"2024-03-01 18:00:", 0},
        {"2024-03-01 18:00:00.", 0},
        {"2024-03-01 18:00:00.1234567890", 0},
        {"2024-03-011:00", EncodeDate(2024, 3, 1) + 1.0 / 24},
        {"2024-03-01x", 0},
        {"24-03-01", 0},
        {"2024/03/01", 0},
        {"01.03.2024", 0},
        {"T", 0},
        {"18:00 2024-03-01", 0},
        {"123:00", 0},
        {"\xef\xbc\x92\xef\xbc\x90\xef\xbc\x92\xef\xbc\x94-03-01", 0},   // full-width digits are no digits
        {"kein Datum", 0},
    };
    for (const auto& row : rows) {
        const QString text = QString::fromUtf8(row.stored);
        EXPECT_EQ(DateTimeToMSecs(SqlStorage::ToDateTime(text)), DateTimeToMSecs(row.expected)) << row.stored;
        // Every row is checked both against its expected value and against AlterLeser, so the two
        // readers also agree on the rejected forms.
        EXPECT_EQ(DateTimeToMSecs(SqlStorage::ToDateTime(text)), DateTimeToMSecs(AlterLeser(text))) << row.stored;
    }
}

// The reader gives what the regular expression gave for every text built
// from the pieces of the forms, in every combination.
TEST(SqlStorage, ReadsDatesAndTimesAsTheRegularExpressionDid)
{
    // 14 dates, 6 separators, 20 times and two kinds of outer padding make 3360 texts, which mix
    // valid pieces with near misses.
    const QStringList daten = {"", "2024-03-01", "2024-3-1", "2024-12-31", "2024-02-29", "2023-02-29", "2024-1-011",
                               "2024-011-01", "202-03-01", "2024-03-", "2024--01", "2024-03-1a", "0000-01-01", "9999-12-31"};
    const QStringList trenner = {"", " ", "T", "  ", "t", "_"};
    const QStringList zeiten = {"", "18:00", "8:00", "08:5", "18:00:00", "1:2:3", "23:59:59", "24:00:00", "12:60", "1:00:60",
                                "18:00:00.5", "18:00:00,5", "18:00:00.123456789", "18:00:00.0123456789", "18:00:00.",
                                ":00", "118:00", "18:00:00:00", "18", "18:00.5"};
    int n = 0;
    for (const QString& d : daten)
        for (const QString& t : trenner)
            for (const QString& z : zeiten)
                for (const QString& aussen : {QString(), QStringLiteral(" ")}) {
                    const QString text = aussen + d + t + z + aussen;
                    EXPECT_EQ(DateTimeToMSecs(SqlStorage::ToDateTime(text)), DateTimeToMSecs(AlterLeser(text)))
                        << qPrintable(text);
                    ++n;
                }
    // Confirms that every combination ran: 14 × 6 × 20 × 2.
    EXPECT_EQ(n, 14 * 6 * 20 * 2);
}

// Dates and times are written digit by digit; they are what QDate and
// QString::arg wrote, for every day of the years around now, for the far
// ones and for every second of a day.
TEST(SqlStorage, WritesDatesAndTimesAsQtWroteThem)
{
    QList<TDateTime> tage;
    // Midnight, 18:00 and just before midnight for each day from 1890 to 2110. The last of these
    // tests that the date never rounds forward.
    for (TDateTime d = EncodeDate(1890, 1, 1); d <= EncodeDate(2110, 12, 31); d += 1)
        tage << d << d + 0.75 << d + 0.9999999;
    // Far and odd values: years 1 and 9999, days just outside them, negative fractions, ±1e7 and
    // 0. Each is expected as DateOf formatted through QDate.
    for (const TDateTime d : {EncodeDate(1, 1, 1), EncodeDate(999, 12, 31), EncodeDate(1000, 1, 1), EncodeDate(9999, 12, 31),
                              EncodeDate(9999, 12, 31) + 1, EncodeDate(1, 1, 1) - 1, EncodeDate(1, 1, 1) - 400, -0.5, -1.25,
                              1e7, -1e7, 0.0})
        tage << d;
    for (const TDateTime d : std::as_const(tage))
        ASSERT_EQ(SqlStorage::Datum(d), QVariant(ToQDate(DateOf(d)).toString(QStringLiteral("yyyy-MM-dd")))) << d;

    for (int s = 0; s < 86400; ++s)
        for (const int ms : {0, 499, 500, 999}) {
            // Each second with 0, 499, 500 and 999 ms sits just around the half-second where
            // rounding turns.
            const TDateTime t = EncodeDate(2024, 3, 1) + (s * 1000.0 + ms) / 86400000.0;
            // Rounds half up to whole seconds and wraps at a day. For example, 23:59:59.500 gives
            // (86399500 + 500) / 1000 = 86400, which wraps to 0, that is 00:00:00.
            const qint64 sekunden = (DateTimeToMSecs(TimeOf(t)) + 500) / 1000 % 86400;
            const QString erwartet = QStringLiteral("%1:%2:%3")
                                         .arg(sekunden / 3600, 2, 10, QLatin1Char('0'))
                                         .arg(sekunden / 60 % 60, 2, 10, QLatin1Char('0'))
                                         .arg(sekunden % 60, 2, 10, QLatin1Char('0'));
            ASSERT_EQ(SqlStorage::Zeit(t), QVariant(erwartet)) << s << " " << ms;
        }
}

}   // namespace
