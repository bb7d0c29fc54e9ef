#include "core/SqlStorage.h"

#include <QDate>

#include <optional>

namespace SqlStorage {

namespace {

// Whole seconds: a stored time must not show 17:59:59 for 18:00.
qint64 RoundedSeconds(TDateTime dt)
{
    const qint64 ms = DateTimeToMSecs(dt);
    return (ms >= 0 ? ms + 500 : ms - 500) / 1000;
}

TDateTime FromSeconds(qint64 secs)
{
    return MSecsToDateTime(secs * 1000);
}

// n (not negative) as `stellen` decimal digits, with leading zeros.
void Ziffern(char16_t* ziel, int n, int stellen)
{
    for (int i = stellen - 1; i >= 0; --i) {
        ziel[i] = static_cast<char16_t>(u'0' + n % 10);
        n /= 10;
    }
}

// The stored forms of a date and a time, read by hand: every date and time
// of a logbook passes here. The text (trimmed, not empty) is
//
//   [YYYY-M[M]-D[D]] [" " | "T"] [H[H]:MM[:SS[(.|,)F...]]]     F: 1 to 9 digits
//
// with a date or a time present; only ASCII digits count. Without a
// separator the day takes two digits when the rest can still be read, else
// one ("2024-01-11:00" is 1 January, 01:00). The parts are read as they
// stand, so "2024-02-30" or "24:00" is a text of that form that gives 0.
class TLeser {
public:
    explicit TLeser(const QString& text) : m_s(text.constData()), m_n(text.size()) { }

    // The value of a text of the form; nothing for any other text.
    std::optional<TDateTime> Lies() const
    {
        if (const std::optional<TDateTime> mitDatum = MitDatum())
            return mitDatum;
        // No date: a time alone, or after a "T".
        TZeit zeit;
        if (Zeit(0, zeit) || (m_n > 1 && m_s[0] == u'T' && Zeit(1, zeit)))
            return Ergebnis(std::nullopt, zeit);
        return std::nullopt;
    }

private:
    struct TDatum {
        int Jahr, Monat, Tag;
    };
    struct TZeit {
        int Stunde = 0, Minute = 0, Sekunde = 0;
        qsizetype Bruch = -1, BruchLaenge = 0;   // the digits after "." or ","
    };

    bool Ziffer(qsizetype i) const { return i < m_n && m_s[i] >= u'0' && m_s[i] <= u'9'; }
    // The number of the digits from i on (all checked before).
    int Zahl(qsizetype i, qsizetype laenge) const
    {
        int z = 0;
        for (qsizetype k = i; k < i + laenge; ++k)
            z = z * 10 + (m_s[k].unicode() - u'0');
        return z;
    }
    // One or two digits followed by c, from i on; their count, or 0.
    qsizetype EinsOderZwei(qsizetype i, char16_t c) const
    {
        if (!Ziffer(i))
            return 0;
        if (Ziffer(i + 1) && i + 2 < m_n && m_s[i + 2] == c)
            return 2;
        return i + 1 < m_n && m_s[i + 1] == c ? 1 : 0;
    }

    // A time that runs from i to the end of the text.
    bool Zeit(qsizetype i, TZeit& zeit) const
    {
        const qsizetype h = EinsOderZwei(i, u':');
        if (h == 0)
            return false;
        zeit.Stunde = Zahl(i, h);
        i += h + 1;
        if (!Ziffer(i) || !Ziffer(i + 1))
            return false;
        zeit.Minute = Zahl(i, 2);
        i += 2;
        if (i == m_n)
            return true;
        if (m_s[i] != u':' || !Ziffer(i + 1) || !Ziffer(i + 2))
            return false;
        zeit.Sekunde = Zahl(i + 1, 2);
        i += 3;
        if (i == m_n)
            return true;
        if (m_s[i] != u'.' && m_s[i] != u',')
            return false;
        const qsizetype laenge = m_n - i - 1;
        if (laenge < 1 || laenge > 9)
            return false;
        for (qsizetype k = i + 1; k < m_n; ++k)
            if (!Ziffer(k))
                return false;
        zeit.Bruch = i + 1;
        zeit.BruchLaenge = laenge;
        return true;
    }

    std::optional<TDateTime> MitDatum() const
    {
        if (!Ziffer(0) || !Ziffer(1) || !Ziffer(2) || !Ziffer(3) || m_n < 8 || m_s[4] != u'-')
            return std::nullopt;
        const qsizetype monat = EinsOderZwei(5, u'-');
        if (monat == 0)
            return std::nullopt;
        const qsizetype tag = 5 + monat + 1;
        for (const qsizetype laenge : {2, 1}) {
            if (!Ziffer(tag) || (laenge == 2 && !Ziffer(tag + 1)))
                continue;
            const TDatum datum{Zahl(0, 4), Zahl(5, monat), Zahl(tag, laenge)};
            qsizetype rest = tag + laenge;
            if (rest == m_n)
                return Ergebnis(datum, std::nullopt);
            if (m_s[rest] == u' ' || m_s[rest] == u'T') {
                // A separator is taken whenever it is there.
                ++rest;
                if (rest == m_n)
                    return Ergebnis(datum, std::nullopt);
            }
            TZeit zeit;
            if (Zeit(rest, zeit))
                return Ergebnis(datum, zeit);
        }
        return std::nullopt;
    }

    TDateTime Ergebnis(const std::optional<TDatum>& datum, const std::optional<TZeit>& zeit) const
    {
        TDateTime result = 0;
        if (datum && !TryEncodeDate(datum->Jahr, datum->Monat, datum->Tag, result))
            return 0;
        if (zeit) {
            int msec = 0;
            if (zeit->Bruch >= 0)
                msec = qRound(QStringLiteral("0.%1").arg(QStringView(m_s + zeit->Bruch, zeit->BruchLaenge)).toDouble() * 1000);
            TDateTime time = 0;
            if (!TryEncodeTime(zeit->Stunde, zeit->Minute, zeit->Sekunde, std::min(msec, 999), time))
                return 0;
            result += time;
        }
        return result;
    }

    const QChar* m_s;
    qsizetype m_n;
};

std::optional<TDateTime> Lies(const QString& text)
{
    return TLeser(text).Lies();
}

}   // namespace

QVariant Datum(TDateTime d)
{
    // Every key of the logbook is written here: the digits are set by hand
    // for the years of four digits, which is what QDate writes for them.
    const QDate datum = ToQDate(DateOf(d));
    int jahr = 0, monat = 0, tag = 0;
    datum.getDate(&jahr, &monat, &tag);
    if (!datum.isValid() || jahr < 1 || jahr > 9999)
        return datum.toString(QStringLiteral("yyyy-MM-dd"));
    char16_t text[10];
    Ziffern(text, jahr, 4);
    text[4] = u'-';
    Ziffern(text + 5, monat, 2);
    text[7] = u'-';
    Ziffern(text + 8, tag, 2);
    return QString(reinterpret_cast<const QChar*>(text), 10);
}

QVariant Zeit(TDateTime t)
{
    const qint64 secs = RoundedSeconds(TimeOf(t)) % 86400;
    char16_t text[8];
    Ziffern(text, static_cast<int>(secs / 3600), 2);
    text[2] = u':';
    Ziffern(text + 3, static_cast<int>(secs / 60 % 60), 2);
    text[5] = u':';
    Ziffern(text + 6, static_cast<int>(secs % 60), 2);
    return QString(reinterpret_cast<const QChar*>(text), 8);
}

QVariant DatumZeit(TDateTime dt)
{
    const TDateTime rounded = FromSeconds(RoundedSeconds(dt));
    return QString(Datum(rounded).toString() + QLatin1Char(' ') + Zeit(rounded).toString());
}

QVariant Bool(bool b)
{
    return b ? 1 : 0;
}

TDateTime ToDateTime(const QVariant& value)
{
    if (value.isNull())
        return 0;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toDouble();
    case QMetaType::QDate:
        return FromQDate(value.toDate());
    case QMetaType::QDateTime:
        return FromQDateTime(value.toDateTime());
    case QMetaType::QTime:
        return FromQTime(value.toTime());
    default:
        break;
    }
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return 0;
    if (const std::optional<TDateTime> gelesen = Lies(text))
        return *gelesen;
    bool ok = false;
    const double days = text.toDouble(&ok);
    return ok ? days : 0;
}

bool ToBool(const QVariant& value)
{
    if (value.isNull())
        return false;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toDouble() != 0;
    default:
        break;
    }
    const QString text = value.toString().trimmed();
    if (text.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0
        || text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const double number = text.toDouble(&ok);
    return ok && number != 0;
}

}   // namespace SqlStorage
