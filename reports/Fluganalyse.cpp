/*
 * Analyses one leg and keeps the airport coordinates its night time needs. CalcTime copies the leg
 * into m_flug, which Endzeiten reads in every later step. It then takes the central angle between
 * the two places set before it, the average ground speed, and the sun events at both ends. If the
 * ends differ, or a probe finds a change on the way, CalcTagNacht and FindWechsel bisect the great
 * circle for the change points. The night stretch divided by the speed gives the night time.
 * CalcNightFlight looks up both codes in the shared coordinate table, which is loaded on first use
 * under a mutex, and runs CalcTime at FL 340.
 */
#include "reports/Fluganalyse.h"

#include "core/EinsatzTyp.h"
#include "core/Ort.h"
#include "model/Flugbuchitem.h"
#include "model/StammdatenService.h"

#include <QHash>
#include <QMutex>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kErdradiusKm = 6371.0;
// One minute as a fraction of a TDateTime day; the bisection uses it as its time tolerance.
constexpr double kMinute = 1.0 / 1440.0;
const QString SonnenMeldung = QStringLiteral("No rises or sets calculable");

// Keeps only the time of day of the library's event and puts it on t's day. For example, with t =
// 45000.9 and e = 45001.2 the result is 45000.2.
TDateTime SonnenEreignis(TDateTime t, double latdg, double londg, double aFL, bool aufgang)
{
    const TOrt ort(latdg, londg);
    const TDateTime e = aufgang ? ort.Sunrise(t, aFL) : ort.SunSet(t, aFL);
    if (e == 0)
        throw ESonnenFehler(SonnenMeldung);
    // The event of t's own UTC day, whatever day the library settled on.
    return std::floor(t) + (e - std::floor(e));
}

}   // namespace

double WinkelNachNm(double angle)
{
    // Radians to degrees, then to arc minutes. One radian is about 3437.75 nm.
    return angle * 180.0 * 60.0 / M_PI;
}

double WinkelNachKm(double angle)
{
    // The arc length on a sphere of radius 6371 km, so one radian is 6371 km.
    return angle * kErdradiusKm;
}

TFlugdaten::TFlugdaten() : m_flug(std::make_unique<TFlugbuchitem>()) { }

TFlugdaten::~TFlugdaten() = default;

void TFlugdaten::SetAbflug(double latdg, double londg)
{
    w.lat1dg = latdg;
    w.lon1dg = londg;
}

void TFlugdaten::SetZiel(double latdg, double londg)
{
    w.lat2dg = latdg;
    w.lon2dg = londg;
}

void TFlugdaten::Clear()
{
    w = TFlugAnalyseWerte{};
    m_fl = 0;
    m_flug = std::make_unique<TFlugbuchitem>();
}

int TFlugdaten::IsTag(TDateTime t, TDateTime R, TDateTime S)
{
    if (R < S)
        return (R < t && t < S) ? 1 : 0;
    if (R > S)
        return (t < S || t > R) ? 1 : 0;
    return 0;
}

TDateTime TFlugdaten::Sonnenaufgang(TDateTime t, double latdg, double londg, double aFL)
{
    return SonnenEreignis(t, latdg, londg, aFL, true);
}

TDateTime TFlugdaten::Sonnenuntergang(TDateTime t, double latdg, double londg, double aFL)
{
    return SonnenEreignis(t, latdg, londg, aFL, false);
}

void TFlugdaten::Endzeiten(TDateTime& start, TDateTime& ende) const
{
    const TBasetimeObject* p = m_flug->Ist()->UTCStartdatum() > 0 ? m_flug->Ist() : m_flug->Plan();
    start = p->UTCStart();
    ende = p->UTCEnde();
}

void TFlugdaten::CalcTime(const TFlugbuchitem& aFlug)
{
    // The copy must come first: Flugzeit and Endzeiten below read m_flug, not aFlug.
    m_flug->Assign(&aFlug);
    // Every leg starts from nothing but its two places: an early end must not
    // show the pattern or change points of the leg analysed before.
    const double la1 = w.lat1dg, lo1 = w.lon1dg, la2 = w.lat2dg, lo2 = w.lon2dg;
    w = TFlugAnalyseWerte{};
    SetAbflug(la1, lo1);
    SetZiel(la2, lo2);

    // Mittelpunktswinkel and CalcPosition work in radians.
    w.lat1 = GradNachRad(w.lat1dg);
    w.lon1 = GradNachRad(w.lon1dg);
    w.lat2 = GradNachRad(w.lat2dg);
    w.lon2 = GradNachRad(w.lon2dg);

    // The same place and opposite places still have a distance here.
    w.dist = TOrt::Mittelpunktswinkel(w.lat1, w.lon1, w.lat2, w.lon2);
    w.distnm = WinkelNachNm(w.dist);
    w.distkm = WinkelNachKm(w.dist);

    w.flugzeit = m_flug->Flugzeit();
    if (w.flugzeit == 0)
        return;

    TDateTime start = 0, ende = 0;
    Endzeiten(start, ende);
    // These four calls sit outside the try, so ESonnenFehler at either end reaches the caller.
    // They also run for a zero distance.
    w.sunrise1 = Sonnenaufgang(start, w.lat1dg, w.lon1dg, 0);
    w.sunset1 = Sonnenuntergang(start, w.lat1dg, w.lon1dg, 0);
    w.sunrise2 = Sonnenaufgang(ende, w.lat2dg, w.lon2dg, 0);
    w.sunset2 = Sonnenuntergang(ende, w.lat2dg, w.lon2dg, 0);

    // CalcPosition divides by sin(dist), so a leg with the same place at both ends stops here.
    if (w.dist == 0)
        return;

    try {
        // Nautical miles per day divided by 24 gives knots. For example, 3340 nm over 8:20
        // (0.34722 day) gives 400.8 kt.
        w.Geschwnm = w.distnm / w.flugzeit / 24.0;
        w.Geschwkm = w.distkm / w.flugzeit / 24.0;
        // CalcTagNacht divides by Geschwnm, so a zero or non-finite speed ends the analysis here.
        if (w.Geschwnm == 0 || !std::isfinite(w.Geschwnm))
            return;
        CalcTagNacht();
    } catch (...) {
        // The route's sun events and the searches may fail in polar light;
        // the values reached stand.
    }
}

void TFlugdaten::CalcTagNacht()
{
    TDateTime start = 0, ende = 0;
    Endzeiten(start, ende);
    w.TA1 = IsTag(start, w.sunrise1, w.sunset1);
    w.TA2 = IsTag(ende, w.sunrise2, w.sunset2);
    w.NachtStart = w.TA1 == 0;
    w.NachtLand = w.TA2 == 0;
    w.dist3 = 0;
    w.dist4 = 0;
    double nacht = 0;

    // The ends differ, so there is exactly one change. A bisection with aTag = TA1 over the whole
    // route leaves it in dist3.
    if (w.TA1 != w.TA2) {
        w.Typ = w.TA1 == 1 ? TagNachtTyp::TN : TagNachtTyp::NT;
        FindWechsel(w.TA1, 0, w.dist);
    } else {
        // HasWechsel accepts the probe only if its sun times differ from the departure's by a
        // minute and it lies at least 1 nm before the destination.
        FindWechsel(w.TA1, 0, w.dist);
        if (HasWechsel()) {
            // The second search overwrites the dist3 fields, so the first change is saved here.
            // The second search runs from the destination back to the first change, and its result
            // becomes the later point, dist4.
            const double d3 = w.dist3, la3 = w.lat3, lo3 = w.lon3;
            const TDateTime t3 = w.Time3;
            FindWechsel(w.TA2, w.dist, d3);
            w.dist4 = w.dist3;
            w.lat4 = w.lat3;
            w.lon4 = w.lon3;
            w.Time4 = w.Time3;
            w.dist3 = d3;
            w.lat3 = la3;
            w.lon3 = lo3;
            w.Time3 = t3;
            w.lat3dg = RadNachGrad(w.lat3);
            w.lon3dg = RadNachGrad(w.lon3);
            w.lat4dg = RadNachGrad(w.lat4);
            w.lon4dg = RadNachGrad(w.lon4);
            w.Typ = w.TA1 == 1 ? TagNachtTyp::TNT : TagNachtTyp::NTN;
        } else
            w.Typ = w.TA1 == 1 ? TagNachtTyp::TT : TagNachtTyp::NN;
    }

    // The night stretch as a central angle. For example, NTN is night before dist3 and again from
    // dist4 to the end.
    switch (w.Typ) {
    case TagNachtTyp::TT: nacht = 0; break;
    case TagNachtTyp::TN: nacht = w.dist - w.dist3; break;
    case TagNachtTyp::NN: nacht = w.dist; break;
    case TagNachtTyp::NT: nacht = w.dist3; break;
    case TagNachtTyp::TNT: nacht = w.dist4 - w.dist3; break;
    case TagNachtTyp::NTN: nacht = w.dist3 + w.dist - w.dist4; break;
    }
    w.dist3nm = WinkelNachNm(w.dist3);
    w.dist3km = WinkelNachKm(w.dist3);
    w.dist4nm = WinkelNachNm(w.dist4);
    w.dist4km = WinkelNachKm(w.dist4);
    // Night nm divided by knots gives hours, and /24 gives a day fraction. For example, 200 nm at
    // 400 kt gives 0.5 h, or 0.02083 day.
    w.NightFlight = WinkelNachNm(nacht) / w.Geschwnm / 24.0;
}

void TFlugdaten::FindWechsel(int aTag, double aFrom, double aTo)
{
    // A loop in place of the recursion: each probe halves the stretch.
    // The probes fly the same period the ends were judged by.
    TDateTime start = 0, ende = 0;
    Endzeiten(start, ende);
    for (;;) {
        // The stretch is below one nautical mile, so the last probe stands as the change.
        if (std::abs(WinkelNachNm(aTo - aFrom)) < 1)
            return;
        w.dist3 = aFrom + (aTo - aFrom) / 2;
        // The probe's time at constant ground speed after take-off.
        w.Time3 = start + WinkelNachNm(w.dist3) / w.Geschwnm / 24.0;
        w.dist3nm = WinkelNachNm(w.dist3);

        // 300 ft per nautical mile up to FL and down again.
        double hoehe = m_fl;
        const double steig = m_fl / 3.0;
        if (steig > w.dist3nm && w.dist3nm > 0)
            hoehe = m_fl / (steig / w.dist3nm);
        else {
            // The same rule for the descent, measured from the destination.
            const double rest = w.distnm - w.dist3nm;
            if (steig > rest)
                hoehe = m_fl / (steig / rest);
        }

        CalcPosition(w.dist3, w.lat3, w.lon3);
        w.lat3dg = RadNachGrad(w.lat3);
        w.lon3dg = RadNachGrad(w.lon3);
        w.sunrise3 = Sonnenaufgang(w.Time3, w.lat3dg, w.lon3dg, hoehe);
        w.sunset3 = Sonnenuntergang(w.Time3, w.lat3dg, w.lon3dg, hoehe);
        w.TA3 = IsTag(w.Time3, w.sunrise3, w.sunset3);
        // A probe within one minute of its own sunrise or sunset is taken as the change point.
        if (std::abs(w.Time3 - w.sunrise3) < kMinute || std::abs(w.Time3 - w.sunset3) < kMinute)
            return;
        // The probe matches aTag, so the change lies further along and the lower bound moves up.
        if (w.TA3 == aTag)
            aFrom = w.dist3;
        else
            aTo = w.dist3;
    }
}

// Spherical interpolation along the great circle at fraction f of the route. f = 0 gives the
// departure and f = 1 the destination, via Cartesian coordinates.
void TFlugdaten::CalcPosition(double x, double& lat, double& lon) const
{
    const double f = x / w.dist;
    const double a = std::sin((1 - f) * w.dist) / std::sin(w.dist);
    const double b = std::sin(f * w.dist) / std::sin(w.dist);
    const double X = a * std::cos(w.lat1) * std::cos(w.lon1) + b * std::cos(w.lat2) * std::cos(w.lon2);
    const double Y = a * std::cos(w.lat1) * std::sin(w.lon1) + b * std::cos(w.lat2) * std::sin(w.lon2);
    const double Z = a * std::sin(w.lat1) + b * std::sin(w.lat2);
    lat = std::atan2(Z, std::sqrt(X * X + Y * Y));
    lon = std::atan2(Y, X);
}

bool TFlugdaten::HasWechsel() const
{
    return std::abs(w.sunrise1 - w.sunrise3) >= kMinute && std::abs(w.sunset1 - w.sunset3) >= kMinute
        && std::abs(WinkelNachNm(w.dist - w.dist3)) >= 1;
}

// ---------------------------------------------------------------- airport coordinates

namespace {

// Guards gCoordGeladen and gCoords, which the GUI and the statistics thread both reach.
QMutex gCoordMutex;
bool gCoordGeladen = false;
QHash<QString, TAPObj> gCoords;   // by upper-cased IATA and ICAO code

void LadeCoords()
{
    gCoords.clear();
    const std::optional<std::vector<TAirportKoordinate>> zeilen = TStammdatenService::AirportKoordinaten();
    // Without the common database nothing is known yet; the next look-up asks again.
    gCoordGeladen = zeilen.has_value();
    if (!zeilen)
        return;
    for (const TAirportKoordinate& z : *zeilen) {
        TAPObj a;
        a.ICAO = z.ICAO;
        a.Iata = z.Iata;
        a.lat = z.Lat;
        a.lon = z.Lon;
        a.Europa = z.Europa;
        // IATA and ICAO codes both key the same entry. A later row with an equal key replaces an
        // earlier one.
        if (!a.Iata.isEmpty())
            gCoords.insert(a.Iata.toUpper(), a);
        if (!a.ICAO.isEmpty())
            gCoords.insert(a.ICAO.toUpper(), a);
    }
}

}   // namespace

void LoadAirportCoords()
{
    QMutexLocker lock(&gCoordMutex);
    LadeCoords();
}

bool FindAirportCoords(const QString& aCode, TAPObj& aAirport)
{
    QMutexLocker lock(&gCoordMutex);
    // While no database has answered, every look-up tries to load again.
    if (!gCoordGeladen)
        LadeCoords();
    const auto it = gCoords.constFind(aCode.toUpper());
    // An empty code never matches, even if an empty key exists.
    if (it == gCoords.cend() || aCode.isEmpty())
        return false;
    aAirport = *it;
    return true;
}

std::unique_ptr<TFlugbuchitem> AnalyseFlug(const QString& aVon, const QString& aNach, TDateTime aDatum,
                                           TDateTime aOffBlock, TDateTime aOnBlock, int aRollzeit)
{
    auto flug = std::make_unique<TFlugbuchitem>();
    flug->Von = aVon;
    flug->Nach = aNach;
    flug->Typ = etEinsatz;
    TBasetimeObject* plan = flug->Plan();
    plan->SetUTCStartdatum(DateOf(aDatum));
    plan->SetUTCEnddatum(DateOf(aDatum));
    plan->SetUTCStartzeit(TimeOf(aOffBlock));
    plan->SetUTCEndzeit(TimeOf(aOnBlock));
    TBasetimeObject* ist = flug->Ist();
    // The actual period starts as a copy of the planned one, before the taxi minutes are added.
    ist->SetUTCStart(plan->UTCStart());
    ist->SetUTCEnde(plan->UTCEnde());
    // The flight time runs from take-off: the taxi minutes come off its start.
    ist->SetUTCStart(ist->UTCStart() + aRollzeit / 24.0 / 60.0);
    flug->KorrigiereDatum(nullptr);
    return flug;
}

double CalcNightFlight(const TFlugbuchitem& aFlug, bool& aNachtLand)
{
    aNachtLand = false;
    TFlugdaten fd;
    fd.SetFL(340);
    TAPObj von, nach;
    if (!FindAirportCoords(aFlug.Von, von) || !FindAirportCoords(aFlug.Nach, nach))
        return 0;
    fd.SetAbflug(von.lat, von.lon);
    fd.SetZiel(nach.lat, nach.lon);
    fd.CalcTime(aFlug);
    aNachtLand = fd.Werte().NachtLand;
    // NightFlight is a day fraction, so ×24 gives hours.
    return fd.Werte().NightFlight * 24.0;
}
