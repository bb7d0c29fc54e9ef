/*
 * Looks up airports in the reference database's airports table by IATA or ICAO code and converts
 * times with each airport's time zone. GetAirport is the entry point: a cache hit returns the
 * stored pointer; on a miss it loads the airport through LoadAirport outside the lock, returns the
 * shared UnknownAirport when neither code matches, and otherwise stores it. Cached airports live
 * until FreeAirportCache clears the map.
 */
#include "core/Airport.h"

#include "core/SqlStorage.h"

#include "core/Aktuell.h"
#include "core/Basetime.h"
#include "core/Datacom.h"
#include "core/Profil.h"

#include <QLoggingCategory>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <map>
#include <mutex>

Q_LOGGING_CATEGORY(lcAirport, "quarn.airport")

namespace {

struct TAirportCache {
    std::mutex mutex;
    // Keyed by the code exactly as it was asked for, so one airport can be stored twice, once
    // under its IATA and once under its ICAO code.
    std::map<QString, std::unique_ptr<TAirport>> airports;
};

TAirportCache& AirportCache()
{
    static TAirportCache cache;
    return cache;
}

// Reference data has come with 0/1 as well as "Y"/"N" and "True"/"False".
double ReadDouble(const QVariant& value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (ok)
        return number;
    // A string such as " 50,03 " reads as 50.03; text that still fails to parse gives 0.
    return value.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

}   // namespace

void TAirport::SetTimezone(const QString& value)
{
    FTimeZone = value;
    // The winter and summer offsets are taken for the year of the current day, not for the year of
    // any flight date.
    const int jahr = YearOf(Aktuell().AktDay());
    FUTCWinter = TimezoneList().GetUTCWinter(value, jahr);
    FUTCSommer = TimezoneList().GetUTCSommer(value, jahr);
}

void TAirport::Assign(const TOrt& source)
{
    TOrt::Assign(source);
    const auto* airport = dynamic_cast<const TAirport*>(&source);
    if (!airport)
        return;
    SetTimezone(airport->FTimeZone);
    IATA = airport->IATA;
    ICAO = airport->ICAO;
    Name = airport->Name;
    Stadt = airport->Stadt;
    Land = airport->Land;
    EmFieldNo = airport->EmFieldNo;
    Variation = airport->Variation;
    iso = airport->iso;
    Europa = airport->Europa;
}

std::unique_ptr<TAirport> TAirport::LoadAirport(const QString& aCode)
{
    auto airport = std::make_unique<TAirport>();
    TDatacom* datacom = TDatacom::Instance();
    // On every failure path an airport with empty codes is returned, which GetAirport treats as
    // unknown unless the requested code is itself empty.
    if (!datacom)
        return airport;
    QSqlQuery q = datacom->GetNewQry();
    QString sql = QStringLiteral("select * from airports");
    sql += QStringLiteral("\nwhere (AIRPLang=:pAir1) or (AIRPKurz=:pAir2)");
    if (!q.prepare(sql)) {
        qCWarning(lcAirport) << "airports:" << q.lastError().text();
        return airport;
    }
    q.bindValue(QStringLiteral(":pAir1"), aCode);
    q.bindValue(QStringLiteral(":pAir2"), aCode);
    if (!q.exec()) {
        qCWarning(lcAirport) << "airports:" << q.lastError().text();
        return airport;
    }
    // Only the first matching row is used; without a Timezone value the offsets keep their
    // defaults.
    if (q.next()) {
        airport->IATA = q.value(QStringLiteral("AIRPKurz")).toString();
        airport->ICAO = q.value(QStringLiteral("AIRPLang")).toString();
        airport->SetLat(ReadDouble(q.value(QStringLiteral("lat"))));
        airport->SetLon(ReadDouble(q.value(QStringLiteral("lon"))));
        airport->Name = q.value(QStringLiteral("Name")).toString();
        airport->Stadt = q.value(QStringLiteral("Stadt")).toString();
        airport->Land = q.value(QStringLiteral("Land")).toString();
        airport->iso = q.value(QStringLiteral("ISO")).toString();
        airport->Europa = SqlStorage::ToBool(q.value(QStringLiteral("Europa")));
        const QString zone = q.value(QStringLiteral("Timezone")).toString();
        if (!zone.isEmpty())
            airport->SetTimezone(zone);
    }
    return airport;
}

const TAirport* TAirport::GetAirport(const QString& aCode)
{
    TAirportCache& cache = AirportCache();
    {
        const std::lock_guard<std::mutex> lock(cache.mutex);
        const auto it = cache.airports.find(aCode);
        if (it != cache.airports.end())
            return it->second.get();
    }
    // Read without the lock: another thread's look-up need not wait for this
    // query. Should both have read the same code, the first one kept wins.
    std::unique_ptr<TAirport> airport = LoadAirport(aCode);
    // A failed look-up is not cached, so every later call with that code queries the database
    // again.
    if (airport->IATA != aCode && airport->ICAO != aCode)
        return UnknownAirport();
    const std::lock_guard<std::mutex> lock(cache.mutex);
    // try_emplace keeps an entry another thread stored first and discards this one, so callers
    // only ever see one pointer per code.
    const auto [it, inserted] = cache.airports.try_emplace(aCode, std::move(airport));
    return it->second.get();
}

const TAirport* TAirport::UnknownAirport()
{
    static const TAirport unknown;
    return &unknown;
}

void TAirport::FreeAirportCache()
{
    TAirportCache& cache = AirportCache();
    const std::lock_guard<std::mutex> lock(cache.mutex);
    // This destroys every cached airport, so pointers returned earlier by GetAirport must not be
    // used afterwards.
    cache.airports.clear();
}

double TAirport::GetAirpUTCDiff(TDateTime D) const
{
    return TimezoneList().GetUTCDiff(FTimeZone, D);
}

double TAirport::GetTimeDiff2HomeBase(TDateTime D) const
{
    const double a = GetAirpUTCDiff(D);
    // This is set before AktHomebase is read, so the home base is taken for date D.
    SetProfilDatum(D);
    const double c = GetAirport(AktHomebase())->GetAirpUTCDiff(D);
    // For example, an airport at UTC+5 with a home base at UTC+1 gives 4; if either offset is
    // unknown, the airport's own offset is returned.
    if (a != UnknownUTCDiff && c != UnknownUTCDiff)
        return a - c;
    return a;
}

double TAirport::GetTimeDiff2HB(const QString& aCode, TDateTime D)
{
    return GetAirport(aCode)->GetTimeDiff2HomeBase(D);
}

bool TAirport::isEuropa(const QString& aCode)
{
    return GetAirport(aCode)->Europa;
}

TDateTime TAirport::UTCtoLT(TDateTime DT) const
{
    const double o = GetAirpUTCDiff(DT);
    // TDateTime counts days, so an offset of 2 hours adds 2/24 of a day; without a known offset
    // the general UTCToLT conversion is used instead.
    if (o != UnknownUTCDiff)
        return DT + o / DateTimeConst::HoursPerDay;
    return UTCToLT(DT);
}
