/*
 * Formats and parses dates, times, floats and integers by the process-wide TFormatSettings. The
 * names are set on first access, and separators and formats are set by InitFormatSettings.
 * FormatDateTime walks a format token by token and recurses for tokens that stand for other
 * formats. The parsers split on the configured separators and leave range checks to TryEncodeDate
 * and TryEncodeTime. Floats use the decimal separator both ways, so FloatToStr output reads back
 * through TryStrToFloat.
 */
#include "core/FormatSettings.h"

#include "core/QuarnException.h"

#include <cmath>
#include <limits>

// Built once, on the first call; the day lists start with Sunday to match the dow index
// AppendFormatted computes.
TFormatSettings& FormatSettings()
{
    // The German names as the program has always shown them ("Mrz", not "März").
    static TFormatSettings settings = [] {
        TFormatSettings s;
        s.ShortMonthNames = QStringList{QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mrz"),
                                        QStringLiteral("Apr"), QStringLiteral("Mai"), QStringLiteral("Jun"),
                                        QStringLiteral("Jul"), QStringLiteral("Aug"), QStringLiteral("Sep"),
                                        QStringLiteral("Okt"), QStringLiteral("Nov"), QStringLiteral("Dez")};
        s.LongMonthNames = QStringList{QStringLiteral("Januar"), QStringLiteral("Februar"), QStringLiteral("März"),
                                       QStringLiteral("April"), QStringLiteral("Mai"), QStringLiteral("Juni"),
                                       QStringLiteral("Juli"), QStringLiteral("August"), QStringLiteral("September"),
                                       QStringLiteral("Oktober"), QStringLiteral("November"), QStringLiteral("Dezember")};
        s.ShortDayNames = QStringList{QStringLiteral("So"), QStringLiteral("Mo"), QStringLiteral("Di"), QStringLiteral("Mi"),
                                      QStringLiteral("Do"), QStringLiteral("Fr"), QStringLiteral("Sa")};
        s.LongDayNames = QStringList{QStringLiteral("Sonntag"), QStringLiteral("Montag"), QStringLiteral("Dienstag"),
                                     QStringLiteral("Mittwoch"), QStringLiteral("Donnerstag"), QStringLiteral("Freitag"),
                                     QStringLiteral("Samstag")};
        return s;
    }();
    return settings;
}

// Only separators and the short date, long date and long time formats are set here; until this
// runs, formatting and parsing use whatever TFormatSettings holds by default.
void InitFormatSettings()
{
    TFormatSettings& s = FormatSettings();
    s.ThousandSeparator = QLatin1Char('.');
    s.DecimalSeparator = QLatin1Char(',');
    s.DateSeparator = QLatin1Char('.');
    s.ShortDateFormat = QStringLiteral("dd.mm.yyyy");
    s.LongDateFormat = QStringLiteral("dd mmm yyyy");
    s.TimeSeparator = QLatin1Char(':');
    s.LongTimeFormat = QStringLiteral("hh:nn:ss");
}

const QLocale& GermanLocale()
{
    static const QLocale de(QLocale::German, QLocale::Germany);
    return de;
}

namespace {

QString Pad(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// Length of the run of c (given in lower case) from i on, ignoring case: in "DDd.mm" from 0 it is
// 3.
int CountRun(const QString& f, int i, QChar c)
{
    int n = 0;
    while (i + n < f.size() && f.at(i + n).toLower() == c)
        ++n;
    return n;
}

void AppendFormatted(QString& out, const QString& f, TDateTime dt, int depth)
{
    const TFormatSettings& fs = FormatSettings();
    int year = 0, month = 0, day = 0, hour = 0, min = 0, sec = 0, msec = 0;
    DecodeDate(dt, year, month, day);
    DecodeTime(dt, hour, min, sec, msec);
    // Qt numbers Monday 1 to Sunday 7, so % 7 turns Sunday into 0.
    const int dow = ToQDate(dt).dayOfWeek() % 7;   // 0 = Sunday
    // An h token sets this, and the d, m, y, n and s tokens clear it. Literals, quoted text, z and
    // t leave it alone. So the m of "hh:mm" means minutes, while "mm" alone means the month.
    bool lastWasHour = false;
    // The 12-hour clock applies to every h as soon as either marker appears anywhere in the
    // format.
    bool ampm = f.contains(QLatin1String("am/pm"), Qt::CaseInsensitive)
                || f.contains(QLatin1String("a/p"), Qt::CaseInsensitive);
    int i = 0;
    while (i < f.size()) {
        const QChar c = f.at(i);
        const QChar lc = c.toLower();
        // Quoted text is copied without its quotes; a quote with no partner takes the rest of the
        // format.
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            int end = f.indexOf(c, i + 1);
            if (end < 0)
                end = f.size();
            out += f.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (lc == QLatin1Char('d')) {
            int n = CountRun(f, i, lc);
            switch (n) {
            case 1: out += QString::number(day); break;
            case 2: out += Pad(day, 2); break;
            case 3: out += fs.ShortDayNames.value(dow); break;
            case 4: out += fs.LongDayNames.value(dow); break;
            // Five d stand for the short date format and six or more for the long one. Recursion
            // stops two nested levels deep; a token at that depth adds nothing, so a format that
            // names itself ends.
            case 5: if (depth < 2) AppendFormatted(out, fs.ShortDateFormat, dt, depth + 1); break;
            default: if (depth < 2) AppendFormatted(out, fs.LongDateFormat, dt, depth + 1); break;
            }
            i += n;
            lastWasHour = false;
            continue;
        }
        if (lc == QLatin1Char('m')) {
            int n = CountRun(f, i, lc);
            if (lastWasHour && n <= 2) {
                out += n == 1 ? QString::number(min) : Pad(min, 2);
            } else {
                switch (n) {
                case 1: out += QString::number(month); break;
                case 2: out += Pad(month, 2); break;
                case 3: out += fs.ShortMonthNames.value(month - 1); break;
                default: out += fs.LongMonthNames.value(month - 1); break;
                }
            }
            i += n;
            lastWasHour = false;
            continue;
        }
        if (lc == QLatin1Char('y')) {
            int n = CountRun(f, i, lc);
            // One or two y give the last two digits, three or more give four: 2005 gives 05 or
            // 2005.
            out += n <= 2 ? Pad(year % 100, 2) : Pad(year, 4);
            i += n;
            lastWasHour = false;
            continue;
        }
        if (lc == QLatin1Char('h')) {
            int n = CountRun(f, i, lc);
            int h = hour;
            if (ampm) {
                // 13 becomes 1; 0 and 12 both become 12.
                h = hour % 12;
                if (h == 0)
                    h = 12;
            }
            out += n == 1 ? QString::number(h) : Pad(h, 2);
            i += n;
            lastWasHour = true;
            continue;
        }
        if (lc == QLatin1Char('n')) {
            int n = CountRun(f, i, lc);
            out += n == 1 ? QString::number(min) : Pad(min, 2);
            i += n;
            lastWasHour = false;
            continue;
        }
        if (lc == QLatin1Char('s')) {
            int n = CountRun(f, i, lc);
            out += n == 1 ? QString::number(sec) : Pad(sec, 2);
            i += n;
            lastWasHour = false;
            continue;
        }
        if (lc == QLatin1Char('z')) {
            int n = CountRun(f, i, lc);
            // z and zz show milliseconds unpadded, zzz and longer pad to three: 5 ms gives 5 or
            // 005.
            out += n >= 3 ? Pad(msec, 3) : QString::number(msec);
            i += n;
            continue;
        }
        if (lc == QLatin1Char('t')) {
            int n = CountRun(f, i, lc);
            if (depth < 2)
                AppendFormatted(out, n == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, dt, depth + 1);
            i += n;
            continue;
        }
        if (lc == QLatin1Char('c') && depth < 2) {
            AppendFormatted(out, fs.ShortDateFormat, dt, depth + 1);
            // A whole day number shows the date alone; the time is added only for a time part.
            if (TimeOf(dt) != 0) {
                out += QLatin1Char(' ');
                AppendFormatted(out, fs.LongTimeFormat, dt, depth + 1);
            }
            ++i;
            continue;
        }
        // Reached only at a character no token above took, as the a of am/pm is; the five
        // characters become the AM or PM string.
        if (f.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            out += hour < 12 ? fs.TimeAMString : fs.TimePMString;
            i += 5;
            continue;
        }
        // A slash and a colon stand for the configured separators: "dd/mm" for day 5, month 3
        // gives "05.03" once InitFormatSettings has run.
        if (c == QLatin1Char('/')) {
            out += fs.DateSeparator;
            ++i;
            continue;
        }
        if (c == QLatin1Char(':')) {
            out += fs.TimeSeparator;
            ++i;
            continue;
        }
        out += c;
        ++i;
    }
}

// Take a current year of 2024 and a window of 50, giving a threshold of 1974. Then 80 gives 2080,
// which is above 2073, so it becomes 1980, while 10 stays 2010. digits counts the characters
// typed, so "0080" stays year 80.
int ExpandYear(int year, int digits)
{
    if (digits > 2)
        return year;
    // Two-digit years fall into the window around the current year.
    const int current = YearOf(Clock::Date());
    const int window = FormatSettings().TwoDigitYearCenturyWindow;
    int century = current - current % 100;
    int y = century + year;
    if (window > 0) {
        const int threshold = current - window;
        if (y < threshold)
            y += 100;
        else if (y > threshold + 99)
            y -= 100;
    }
    return y;
}

bool ParseUInt(const QString& s, int& value)
{
    // One to nine ASCII digits and no sign: nine digits cannot overflow int. Digits of other
    // scripts that isDigit accepts are refused.
    if (s.isEmpty() || s.size() > 9)
        return false;
    for (QChar c : s)
        if (!c.isDigit() || c.unicode() > 127)
            return false;
    value = s.toInt();
    return true;
}

}   // namespace

QString FormatDateTime(const QString& format, TDateTime dt)
{
    QString out;
    // An empty format means c: the short date, plus the long time when the value has a time part.
    AppendFormatted(out, format.isEmpty() ? QStringLiteral("c") : format, dt, 0);
    return out;
}

QString DateToStr(TDateTime dt) { return FormatDateTime(FormatSettings().ShortDateFormat, dt); }

QString TimeToStr(TDateTime dt) { return FormatDateTime(FormatSettings().LongTimeFormat, dt); }

QString DateTimeToStr(TDateTime dt) { return FormatDateTime(QStringLiteral("c"), dt); }

bool TryStrToDate(const QString& text, TDateTime& result)
{
    // Day, month and year in the order of the short date format (day first
    // here); the year may be left out or given with two digits.
    const QStringList parts = text.trimmed().split(FormatSettings().DateSeparator);
    if (parts.size() < 2 || parts.size() > 3)
        return false;
    int day = 0, month = 0, year = 0;
    if (!ParseUInt(parts.at(0).trimmed(), day) || !ParseUInt(parts.at(1).trimmed(), month))
        return false;
    if (parts.size() == 3) {
        const QString y = parts.at(2).trimmed();
        if (!ParseUInt(y, year))
            return false;
        year = ExpandYear(year, static_cast<int>(y.size()));
    } else {
        year = YearOf(Clock::Date());
    }
    return TryEncodeDate(year, month, day, result);
}

TDateTime StrToDate(const QString& text)
{
    TDateTime r = 0;
    if (!TryStrToDate(text, r))
        throw EQuarnConvertError(QStringLiteral("'%1' ist kein gültiges Datum").arg(text));
    return r;
}

bool TryStrToTime(const QString& text, TDateTime& result)
{
    QString t = text.trimmed();
    bool pm = false, am = false;
    // The AM/PM suffix is stripped in any letter case; the blank before it is trimmed with the
    // rest.
    if (t.endsWith(QLatin1String("PM"), Qt::CaseInsensitive)) {
        pm = true;
        t.chop(2);
    } else if (t.endsWith(QLatin1String("AM"), Qt::CaseInsensitive)) {
        am = true;
        t.chop(2);
    }
    const QStringList parts = t.trimmed().split(FormatSettings().TimeSeparator);
    if (parts.isEmpty() || parts.size() > 3)
        return false;
    int h = 0, m = 0, s = 0, ms = 0;
    if (!ParseUInt(parts.at(0).trimmed(), h))
        return false;
    if (parts.size() > 1 && !ParseUInt(parts.at(1).trimmed(), m))
        return false;
    if (parts.size() > 2) {
        QString sec = parts.at(2).trimmed();
        // Fractional seconds follow the decimal separator. At most three digits count, and fewer
        // are scaled up: ,5 gives 500 ms, ,25 gives 250 and ,1234 gives 123. An empty fraction
        // fails.
        const int dot = sec.indexOf(FormatSettings().DecimalSeparator);
        if (dot >= 0) {
            QString frac = sec.mid(dot + 1).left(3);
            sec = sec.left(dot);
            if (!ParseUInt(frac, ms))
                return false;
            for (qsizetype i = frac.size(); i < 3; ++i)
                ms *= 10;
        }
        if (!ParseUInt(sec, s))
            return false;
    }
    // A bare number is a time only with AM or PM: "3 PM" gives 15:00, while "15" alone fails.
    if (parts.size() == 1 && !am && !pm)
        return false;
    // PM adds 12 only below 12, so 12 PM stays 12, and AM turns 12 into 0. The hour range itself
    // is checked by TryEncodeTime.
    if (pm && h < 12)
        h += 12;
    if (am && h == 12)
        h = 0;
    return TryEncodeTime(h, m, s, ms, result);
}

TDateTime StrToTime(const QString& text)
{
    TDateTime r = 0;
    if (!TryStrToTime(text, r))
        throw EQuarnConvertError(QStringLiteral("'%1' ist keine gültige Uhrzeit").arg(text));
    return r;
}

bool TryStrToDateTime(const QString& text, TDateTime& result)
{
    const QString t = text.trimmed();
    // Without a blank the text is tried as a date, then as a time. With one, the part before the
    // first blank must be a date and the rest a time.
    const int blank = t.indexOf(QLatin1Char(' '));
    if (blank < 0) {
        if (TryStrToDate(t, result))
            return true;
        return TryStrToTime(t, result);
    }
    TDateTime d = 0, tm = 0;
    if (!TryStrToDate(t.left(blank), d) || !TryStrToTime(t.mid(blank + 1), tm))
        return false;
    // A negative day number has the time subtracted: day -2 with a time of 0.25 gives -2.25.
    result = d >= 0 ? d + tm : d - tm;
    return true;
}

QString FloatToStr(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    QString s = QString::number(value, 'g', 15);
    const int e = s.indexOf(QLatin1Char('e'));
    if (e >= 0) {
        // 1e-05 is written 1E-5, as the platform writes it
        QString mant = s.left(e);
        QString exp = s.mid(e + 1);
        QChar sign = exp.at(0);
        exp = exp.mid(1);
        while (exp.size() > 1 && exp.startsWith(QLatin1Char('0')))
            exp.remove(0, 1);
        s = mant + QLatin1Char('E') + (sign == QLatin1Char('-') ? QStringLiteral("-") : QStringLiteral("+")) + exp;
    }
    // The dot is replaced last, so 1.5e+20 ends as 1,5E+20.
    s.replace(QLatin1Char('.'), FormatSettings().DecimalSeparator);
    return s;
}

bool TryStrToFloat(const QString& text, double& result)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    const QChar dec = FormatSettings().DecimalSeparator;
    // With a decimal comma any dot is refused: "1.000,5" fails while "1,5" reads 1.5. Parsing then
    // runs in the C locale, whatever the user's locale is.
    if (dec != QLatin1Char('.')) {
        if (t.contains(QLatin1Char('.')))
            return false;
        t.replace(dec, QLatin1Char('.'));
    }
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok)
        return false;
    result = v;
    return true;
}

QString FloatF(double value)
{
    // Half up on the decimal value: 2.345 is stored a hair below, so nudge it.
    const double gerundet = std::round(value * 100.0 + (value >= 0 ? 1e-7 : -1e-7)) / 100.0;
    // Always two decimals and a comma, whatever DecimalSeparator holds, with no thousands
    // separator: 1234.5 gives 1234,50. A zero result is written as 0.0, so -0.001 does not show as
    // -0,00.
    QString text = QString::number(gerundet == 0 ? 0.0 : gerundet, 'f', 2);
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

double StrToFloatDef(const QString& text, double def)
{
    double v = 0;
    return TryStrToFloat(text, v) ? v : def;
}

bool TryStrToInt(const QString& text, int& result)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool neg = false;
    // One sign is taken off first and applied after parsing, so -$10 gives -16.
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        neg = t.startsWith(QLatin1Char('-'));
        t.remove(0, 1);
    }
    bool ok = false;
    bool hex = false;
    qlonglong v = 0;
    // A $ or 0x prefix reads the rest as hexadecimal; decimal text must be ASCII digits only.
    if (t.startsWith(QLatin1Char('$'))) {
        hex = true;
        v = t.mid(1).toLongLong(&ok, 16);
    } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        hex = true;
        v = t.mid(2).toLongLong(&ok, 16);
    } else {
        for (QChar c : t)
            if (!c.isDigit() || c.unicode() > 127)
                return false;
        v = t.toLongLong(&ok, 10);
    }
    if (!ok)
        return false;
    if (neg)
        v = -v;
    // Out-of-range values fail, except unsigned hexadecimal up to $FFFFFFFF, which keeps its bit
    // pattern. So $FFFFFFFF gives -1 and $80000000 the lowest int, while a negative hex value
    // beyond the range still fails.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        // hexadecimal colour values up to $FFFFFFFF wrap as the platform does
        if (hex && !neg && v <= 0xFFFFFFFFLL) {
            result = static_cast<int>(static_cast<quint32>(v));
            return true;
        }
        return false;
    }
    result = static_cast<int>(v);
    return true;
}

int StrToIntDef(const QString& text, int def)
{
    int v = 0;
    return TryStrToInt(text, v) ? v : def;
}
