#include "core/ZoneInfo.h"

#include "core/FormatSettings.h"

#include <QDateTime>

#include <algorithm>
#include <vector>

namespace {

// 01.01.1970, the epoch of QDateTime, as a date-time value.
constexpr qint64 kUnixEpochMSecs = 25569LL * 86400000LL;
constexpr qint64 kTwoDaysMSecs = 2LL * 86400000LL;

qint64 ToEpochMSecs(TDateTime dt)
{
    return DateTimeToMSecs(dt) - kUnixEpochMSecs;
}

TDateTime FromEpochMSecs(qint64 msecs)
{
    return MSecsToDateTime(msecs + kUnixEpochMSecs);
}

QDateTime UtcAt(qint64 msecs)
{
    return QDateTime::fromMSecsSinceEpoch(msecs, QTimeZone::utc());
}

}   // namespace

TZoneInfo::TZoneInfo(const QString& ianaName) : m_name(ianaName)
{
    // An empty id would give the machine's own zone.
    if (!ianaName.isEmpty())
        m_zone = QTimeZone(ianaName.toUtf8());
    if (ianaName.isEmpty() || !m_zone.isValid())
        throw ETimezoneException(QStringLiteral("Unbekannte Zeitzone: \"%1\"").arg(ianaName));
}

int TZoneInfo::OffsetAtUTC(TDateTime utc) const
{
    return m_zone.offsetFromUtc(UtcAt(ToEpochMSecs(utc)));
}

TDateTime TZoneInfo::UTCToLocal(TDateTime utc) const
{
    const qint64 u = ToEpochMSecs(utc);
    return FromEpochMSecs(u + qint64(m_zone.offsetFromUtc(UtcAt(u))) * 1000);
}

TDateTime TZoneInfo::LocalToUTC(TDateTime local) const
{
    const qint64 wall = ToEpochMSecs(local);
    // Every offset the zone uses around that wall-clock time is a candidate;
    // one that maps back onto the same wall-clock time is a reading of it.
    std::vector<int> offsets{m_zone.offsetFromUtc(UtcAt(wall - kTwoDaysMSecs)), m_zone.offsetFromUtc(UtcAt(wall))};
    if (m_zone.hasTransitions()) {
        const auto transitions = m_zone.transitions(UtcAt(wall - kTwoDaysMSecs), UtcAt(wall + kTwoDaysMSecs));
        for (const auto& t : transitions)
            offsets.push_back(t.offsetFromUtc);
    }
    std::sort(offsets.begin(), offsets.end());
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    // The smallest offset that fits first: of two readings it is standard time.
    for (int offset : offsets) {
        const qint64 utc = wall - qint64(offset) * 1000;
        if (m_zone.offsetFromUtc(UtcAt(utc)) == offset)
            return FromEpochMSecs(utc);
    }
    throw EInvalidLocalTime(QStringLiteral("Die Ortszeit %1 gibt es in der Zeitzone %2 nicht")
                                .arg(FormatDateTime(QStringLiteral("dd.mm.yyyy hh:nn"), local), m_name));
}

int TZoneInfo::StandardOffset(int year) const
{
    return std::min(OffsetAtUTC(EncodeDate(year, 1, 1)), OffsetAtUTC(EncodeDate(year, 7, 1)));
}

bool TZoneInfo::IsStandardTime(TDateTime local) const
{
    TDateTime utc = 0;
    try {
        utc = LocalToUTC(local);
    } catch (const EInvalidLocalTime&) {
        return false;
    }
    return OffsetAtUTC(utc) <= StandardOffset(YearOf(local));
}
