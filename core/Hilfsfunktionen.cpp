#include "core/Hilfsfunktionen.h"

#include "core/FormatSettings.h"
#include "core/QuarnException.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr qint64 kMSecsPerHour = 3600000;
constexpr qint64 kMSecsPerMinute = 60000;
constexpr double kTwoHours = 2.0 / 24.0;
constexpr QChar kSegmentSeparator(6);

QString Pad2(qint64 value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

qint64 Pow10(int n)
{
    qint64 r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

// Hours and minutes of a millisecond count; the minutes are rounded half to
// even and a full 60 carries into the hours.
void SplitHoursMinutes(qint64 ms, qint64& hours, qint64& minutes)
{
    hours = ms / kMSecsPerHour;
    minutes = RoundHalfEven(static_cast<double>(ms % kMSecsPerHour) / kMSecsPerMinute);
    if (minutes >= 60) {
        hours += 1;
        minutes -= 60;
    }
}

TDateTime LastSunday(int year, int month, int day)
{
    QDate d(year, month, day);
    while (d.dayOfWeek() != Qt::Sunday)
        d = d.addDays(-1);
    return FromQDate(d);
}

void DropSeparators(QString& s)
{
    while (s.startsWith(kSegmentSeparator))
        s.remove(0, 1);
    const qsizetype first = s.indexOf(kSegmentSeparator);
    if (first >= 0 && first == s.size() - 1)
        s.chop(1);
}

}   // namespace

// ---- text -----------------------------------------------------------------

int TimeToSec(TDateTime dt)
{
    int h = 0, m = 0, s = 0, ms = 0;
    DecodeTime(dt, h, m, s, ms);
    const int secs = h * 3600 + m * 60 + s;
    return secs == 0 ? 1 : secs;
}

QString TrimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

QString UpperCaseAscii(const QString& text)
{
    QString r = text;
    for (QChar& c : r)
        if (c.unicode() >= 'a' && c.unicode() <= 'z')
            c = QChar(c.unicode() - 'a' + 'A');
    return r;
}

QString RemoveSpaces(const QString& text)
{
    return TrimBlanks(text).remove(QLatin1Char(' '));
}

QString StrAfter(const QString& part, const QString& text)
{
    const qsizetype p = text.indexOf(part);
    if (part.isEmpty() || p < 0)
        return {};
    return text.mid(p + part.size());
}

QString SplitToken(QString& text, QChar delimiter)
{
    return SplitTokenStr(text, QString(delimiter));
}

QString SplitTokenStr(QString& text, const QString& delimiter)
{
    const qsizetype p = delimiter.isEmpty() ? -1 : text.indexOf(delimiter);
    if (p < 0) {
        QString all = text;
        text.clear();
        return all;
    }
    QString token = text.left(p);
    text.remove(0, p + delimiter.size());
    return token;
}

QString InsertStr(const QString& text, int pos, const QString& insertion)
{
    const qsizetype p = std::clamp<qsizetype>(pos, 0, text.size());
    return text.left(p) + insertion + text.mid(p);
}

QString IntToStrNull(int value, int width)
{
    const qint64 v = value;
    const bool negative = v < 0;
    QString digits = QString::number(negative ? -v : v);
    const qsizetype want = width - (negative ? 1 : 0);
    if (digits.size() < want)
        digits.prepend(QString(want - digits.size(), QLatin1Char('0')));
    return negative ? QLatin1Char('-') + digits : digits;
}

QString PadRight(const QString& text, int width)
{
    return text.size() >= width ? text : text.leftJustified(width, QLatin1Char(' '));
}

bool ReplaceFile(const QString& source, const QString& target)
{
    if (QFile::exists(target) && !QFile::remove(target))
        throw EQuarnException(QStringLiteral("Die Datei \"%1\" kann nicht gelöscht werden.").arg(target));
    if (QFile::exists(source) && !QFile::rename(source, target))
        throw EQuarnException(
            QStringLiteral("Die Datei \"%1\" kann nicht in \"%2\" umbenannt werden.").arg(source, target));
    return true;
}

bool ReplaceLineStartingWith(QStringList& lines, const QString& prefix, const QString& newLine)
{
    for (QString& line : lines) {
        if (line.startsWith(prefix)) {
            line = newLine;
            return true;
        }
    }
    return false;
}

bool IsPDF(const QString& fileName)
{
    return UpperCaseAscii(fileName).contains(QLatin1String(".PDF"));
}

// ---- numbers --------------------------------------------------------------

qint64 RoundHalfEven(double x)
{
    return static_cast<qint64>(std::nearbyint(x));
}

double RoundHalfUp(double x, int decimals)
{
    if (!std::isfinite(x) || x == 0.0 || decimals < 0 || decimals > 15)
        return x;
    // A value that has no more decimals than wanted (an amount already in
    // cents, a sum of such) is the double nearest to k / 10^decimals; its 15
    // significant digits are those of k, so the rounding below gives it back
    // unchanged, and printing it can be spared. Kept to magnitudes whose k
    // has far fewer than 15 digits.
    if (decimals <= 6 && std::fabs(x) < 1e8) {
        const double einheit = static_cast<double>(Pow10(decimals));
        if (static_cast<double>(std::llround(x * einheit)) / einheit == x)
            return x;
        // The 15 digits differ from x by at most 5e-15 of it, and x scaled
        // by a power of ten differs from the exact product by far less: when
        // the scaled value lies clearly away from a half, both round to the
        // same whole number (near a whole number they may fall on either side
        // of it, and both still round to it), and printing can be spared too.
        const double y = std::fabs(x) * einheit;
        const double ganz = std::floor(y);
        if (std::fabs(y - ganz - 0.5) > 1e-14 * y + 1e-300) {
            const double whole = y - ganz > 0.5 ? ganz + 1 : ganz;
            const double r = whole / einheit;
            return x < 0 && whole != 0 ? -r : r;
        }
    }
    // The decimal the user sees: 15 significant digits, as FloatToStr shows it.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(x));
    qint64 mantissa = 0;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            mantissa = mantissa * 10 + (*p - '0');
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    // |x| * 10^decimals == mantissa * 10^shift
    const int shift = exponent - 14 + decimals;
    if (shift >= 0)
        return x;   // no digits beyond the wanted decimals
    const bool negative = x < 0;
    qint64 whole = 0;
    if (-shift <= 15) {
        const qint64 unit = Pow10(-shift);
        whole = mantissa / unit;
        const qint64 twiceRest = 2 * (mantissa % unit);
        // upwards: a positive half grows, a negative half shrinks toward zero
        if (negative ? twiceRest > unit : twiceRest >= unit)
            whole += 1;
    }
    const double r = static_cast<double>(whole) / static_cast<double>(Pow10(decimals));
    return negative && whole != 0 ? -r : r;
}

double TruncDecimals(double x, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const double scaled = x * scale;
    const double allowance = std::max(1e-9, std::fabs(scaled) * 1e-14);
    return std::trunc(scaled + (scaled < 0 ? -allowance : allowance)) / scale;
}

double RoundKaufm(double x)
{
    return RoundHalfUp(x, 2);
}

QString StdToStr(double hours, bool noUnit)
{
    const qint64 ms = std::llround(hours * static_cast<double>(kMSecsPerHour));
    QString r;
    if (ms > 0) {
        qint64 h = 0, m = 0;
        SplitHoursMinutes(ms, h, m);
        r = QLatin1Char('+') + QString::number(h);
        if (m > 0)
            r += QLatin1Char(':') + QString::number(m);
    } else {
        r = QString::number(ms / kMSecsPerHour);
    }
    if (!noUnit)
        r += QLatin1String(" Std.");
    return r;
}

QString GradToDMS(double x)
{
    const double a = std::fabs(x);
    qint64 deg = static_cast<qint64>(std::trunc(a));
    const double minutes = (a - static_cast<double>(deg)) * 60.0;
    qint64 min = static_cast<qint64>(std::trunc(minutes));
    qint64 sec = static_cast<qint64>(std::round((minutes - static_cast<double>(min)) * 60.0));
    if (sec >= 60) {
        sec -= 60;
        min += 1;
    }
    if (min >= 60) {
        min -= 60;
        deg += 1;
    }
    return QStringLiteral("%1 %2 %3").arg(deg).arg(min).arg(sec);
}

QString LatToStr(double x)
{
    return (x >= 0 ? QStringLiteral("N ") : QStringLiteral("S ")) + GradToDMS(x);
}

QString LonToStr(double x)
{
    return (x >= 0 ? QStringLiteral("E ") : QStringLiteral("W ")) + GradToDMS(x);
}

// ---- dates ----------------------------------------------------------------

TDateTime SommerzeitBeginn(int year)
{
    return LastSunday(year, 3, 31) + kTwoHours;
}

TDateTime SommerzeitEnde(int year)
{
    return LastSunday(year, 10, 31) + 3.0 / 24.0;
}

namespace {

// Every conversion between UTC and local time asks for summer time, and a
// rebuild converts more than a million times: the year of a value and the
// bounds of its summer time come from a table made once, for the years
// logbooks hold; values outside it are worked out as before.
class TSommerzeitTabelle {
public:
    static constexpr int kErstes = 1900;
    static constexpr int kLetztes = 2199;

    TSommerzeitTabelle()
    {
        for (int y = kErstes; y <= kLetztes + 1; ++y)
            m_neujahr[size_t(y - kErstes)] = qint64(FromQDate(QDate(y, 1, 1)));
        for (int y = kErstes; y <= kLetztes; ++y) {
            const auto& w = m_werte[size_t(y - kErstes)] = {SommerzeitBeginn(y), SommerzeitEnde(y)};
            m_grenzen[size_t(y - kErstes)] = {DurationToMSecs(w.first), DurationToMSecs(w.second)};
        }
    }

    // False when dt lies outside the table.
    bool Grenzen(TDateTime dt, qint64& beginn, qint64& ende) const
    {
        const int i = Jahr(dt);
        if (i < 0)
            return false;
        beginn = m_grenzen[size_t(i)].first;
        ende = m_grenzen[size_t(i)].second;
        return true;
    }

    // SommerzeitBeginn and SommerzeitEnde of dt's year; false when dt lies outside the table.
    bool Werte(TDateTime dt, TDateTime& beginn, TDateTime& ende) const
    {
        const int i = Jahr(dt);
        if (i < 0)
            return false;
        beginn = m_werte[size_t(i)].first;
        ende = m_werte[size_t(i)].second;
        return true;
    }

private:
    // The place of dt's year in the table, -1 outside it.
    int Jahr(TDateTime dt) const
    {
        if (!(dt >= 0))
            return -1;
        // The day as YearOf reads it: rounded to the millisecond first.
        // (llround of the milliseconds reaches a whole day exactly from half
        // a millisecond below it on.)
        qint64 tag = qint64(dt);
        if ((dt - double(tag)) * DateTimeConst::MSecsPerDay >= DateTimeConst::MSecsPerDay - 0.5)
            ++tag;
        if (tag < m_neujahr.front() || tag >= m_neujahr.back())
            return -1;
        // The year from the mean length of a year, then the table's new years
        // decide: at most a step either way.
        auto i = size_t((tag - m_neujahr.front()) * 400 / 146097);
        i = std::min(i, m_neujahr.size() - 2);
        while (m_neujahr[i] > tag)
            --i;
        while (m_neujahr[i + 1] <= tag)
            ++i;
        return int(i);
    }

    std::array<qint64, kLetztes - kErstes + 2> m_neujahr{};
    std::array<std::pair<qint64, qint64>, kLetztes - kErstes + 1> m_grenzen{};
    std::array<std::pair<TDateTime, TDateTime>, kLetztes - kErstes + 1> m_werte{};
};

const TSommerzeitTabelle& SommerzeitTabelle()
{
    static const TSommerzeitTabelle tabelle;
    return tabelle;
}

}   // namespace

void SommerzeitDesJahres(TDateTime dt, TDateTime& beginn, TDateTime& ende)
{
    if (SommerzeitTabelle().Werte(dt, beginn, ende))
        return;
    const int year = YearOf(dt);
    beginn = SommerzeitBeginn(year);
    ende = SommerzeitEnde(year);
}

bool IsSommerzeit(TDateTime dt)
{
    const qint64 shifted = DurationToMSecs(dt) + 2 * kMSecsPerHour;
    qint64 beginn = 0, ende = 0;
    if (!SommerzeitTabelle().Grenzen(dt, beginn, ende)) {
        const int year = YearOf(dt);
        beginn = DurationToMSecs(SommerzeitBeginn(year));
        ende = DurationToMSecs(SommerzeitEnde(year));
    }
    return beginn < shifted && shifted < ende;
}

TDateTime StrToZeit(const QString& text)
{
    QString s = text;
    if (!s.contains(QLatin1Char(':')))
        s.insert(std::max<qsizetype>(0, s.size() - 2), QLatin1Char(':'));
    TDateTime t = 0;
    return TryStrToTime(s, t) ? t : 0;
}

int MonatToInt(const QString& text)
{
    const QString s = UpperCaseAscii(text);
    if (s.size() <= 2)
        return StrToIntDef(s, 0);
    struct Name {
        const char16_t* text;
        int month;
    };
    // "M\u201ER" is how "MÄR" arrives from files written in an old DOS code page.
    static const Name names[] = {
        {u"JAN", 1}, {u"FEB", 2}, {u"MAR", 3}, {u"M\u00C4R", 3}, {u"M\u00E4R", 3}, {u"M\u201ER", 3},
        {u"MRZ", 3}, {u"APR", 4}, {u"MAY", 5}, {u"MAI", 5}, {u"JUN", 6}, {u"JUL", 7},
        {u"AUG", 8}, {u"SEP", 9}, {u"OCT", 10}, {u"OKT", 10}, {u"NOV", 11}, {u"DEC", 12},
        {u"DEZ", 12},
    };
    for (const Name& n : names)
        if (s == QStringView(n.text))
            return n.month;
    return 0;
}

TDateTime StrToDatumRef(const QString& text, TDateTime referenz)
{
    if (text.isEmpty())
        return 0;
    const QString s = UpperCaseAscii(TrimBlanks(text));
    // Day, separator, month (number or three letters), separator, year; or a
    // day and month alone at the end. Four digits alone are day and month
    // (0503 is 5 March): without the look-ahead they would read as 0.5.03.
    static const QRegularExpression re(QStringLiteral(
        u"^(?!\\d{4}$)(\\d{1,2})(|\\.|\\s|\\/)(\\d{1,2}|\\w{3}|M\u00C4R|M\u00E4R|M\u201ER)(|\\.|\\s|\\/)(\\d{2,4})"
        u"|(\\d{1,2})(\\d{1,2}|\\w{3})$"));
    const QRegularExpressionMatch m = re.match(s);
    if (!m.hasMatch())
        return 0;
    int day = 0, month = 0, year = 0;
    if (!m.captured(1).isEmpty()) {
        day = StrToIntDef(m.captured(1), 0);
        month = MonatToInt(m.captured(3));
        year = StrToIntDef(m.captured(5), 0);
        if (year < 40)
            year += 2000;
        else if (year < 100)
            year += 1900;
    } else {
        day = StrToIntDef(m.captured(6), 0);
        month = MonatToInt(m.captured(7));
        year = YearOf(referenz);
    }
    return EncodeDate(year, month, day);
}

TDateTime StrToDatum(const QString& text)
{
    return StrToDatumRef(text, Clock::Date());
}

QString MinToStr(int minutes)
{
    if (minutes == 0)
        return {};
    const qint64 m = minutes;
    const qint64 a = m < 0 ? -m : m;
    return (m < 0 ? QStringLiteral("-") : QString()) + Pad2(a / 60) + QLatin1Char(':') + Pad2(a % 60);
}

QString ZeitToStr(TDateTime dayFraction)
{
    const qint64 ms = DurationToMSecs(dayFraction);
    qint64 h = 0, m = 0;
    SplitHoursMinutes(ms < 0 ? -ms : ms, h, m);
    return (ms < 0 ? QStringLiteral("-") : QString()) + Pad2(h) + QLatin1Char(':') + Pad2(m);
}

QString DatumToStrLeer(const QString& format, bool forced, TDateTime dt)
{
    if (dt == 0 && !forced)
        return {};
    return FormatDateTime(format, dt);
}

QString DateTimeToStrLeer(const QString& format, bool forced, TDateTime dt)
{
    return DatumToStrLeer(format, forced, dt);
}

// ---- tagged remark segments -----------------------------------------------

QString CutTag(QString& remark, const QString& tag)
{
    const qsizetype p = tag.isEmpty() ? -1 : remark.indexOf(tag);
    if (p < 0)
        return {};
    const QString before = remark.left(p);
    QString rest = remark.mid(p + tag.size());
    const QString value = SplitToken(rest, QLatin1Char(')'));
    remark = before + rest;
    return value;
}

QString ReplaceTag(const QString& remark, const QString& tag, const QString& value)
{
    QString s = remark;
    CutTag(s, tag);
    DropSeparators(s);
    if (!value.isEmpty())
        s = tag + value + QLatin1Char(')') + s;
    DropSeparators(s);
    return s;
}
