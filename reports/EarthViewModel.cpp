/*
 * Turns the logbook's routes into geometry for the globe window. Airports become points on a
 * sphere of radius 0.5, and each route becomes five arc nodes plus a width from its count. Bogen
 * turns those nodes into the polyline that is drawn. LoadFluege rebuilds the airport map and the
 * routes, and CheckActFluege searches that map for clicks.
 */
#include "reports/EarthViewModel.h"

#include "core/Airport.h"
#include "core/BrowserViewmodel.h"
#include "core/Hilfsfunktionen.h"
#include "model/FlugbuchService.h"

#include <QFile>
#include <QMatrix4x4>
#include <QTextStream>

#include <algorithm>
#include <cmath>

namespace {

constexpr double Radius = 0.5;
constexpr double GradZuRad = M_PI / 180.0;

double Zahl(const QStringList& felder, int i)
{
    // A missing field counts as 0, as does a field that does not parse.
    if (i >= felder.size())
        return 0;
    bool ok = false;
    const double v = felder.at(i).trimmed().toDouble(&ok);
    return ok ? v : 0;
}

}   // namespace

QVector3D LatLonToPos(double lat, double lon, double h)
{
    // h lifts the point above the surface; with h 0 it lies on the sphere.
    const double r = h + Radius;
    const double la = lat * GradZuRad;
    const double lo = lon * GradZuRad;
    return QVector3D(float(-r * std::cos(la) * std::sin(lo)), float(r * std::sin(la)),
                     float(-r * std::cos(la) * std::cos(lo)));
}

void PosToLatLon(const QVector3D& p, double& lat, double& lon)
{
    const double r = p.length();
    if (r <= 0) {
        lat = lon = 0;
        return;
    }
    // The clamp keeps rounding from pushing the ratio past ±1, where asin fails. Taking atan2 of
    // the negated x and z undoes the signs of LatLonToPos, so (0.5, 0, 0) gives longitude -90.
    lat = std::asin(std::clamp(double(p.y()) / r, -1.0, 1.0)) / GradZuRad;
    lon = std::atan2(-double(p.x()), -double(p.z())) / GradZuRad;
}

int LineWidthFor(bool aLang, int n)
{
    if (aLang) {
        if (n <= 1)
            return 1;
        if (n == 2)
            return 2;
        return n <= 4 ? 3 : 4;
    }
    if (n <= 3)
        return 1;
    if (n <= 8)
        return 2;
    return n <= 12 ? 3 : 4;
}

QVector3D HimmelsPos(double aRA, double aDec)
{
    // Hours times 15 gives degrees, so HimmelsPos(6, 0) is (1, 0, 0). Unlike LatLonToPos, x and z
    // are not negated and the radius is 1.
    const double a = aRA * 15 * GradZuRad;
    const double d = aDec * GradZuRad;
    return QVector3D(float(std::cos(d) * std::sin(a)), float(std::sin(d)), float(std::cos(d) * std::cos(a)));
}

std::vector<TSternLinie> LoadConstellations(const QString& aFile)
{
    std::vector<TSternLinie> linien;
    QFile f(aFile);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return linien;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString zeile = in.readLine();
        if (zeile.trimmed().isEmpty())
            continue;
        const QStringList felder = zeile.split(QLatin1Char(','));
        linien.push_back({HimmelsPos(Zahl(felder, 0), Zahl(felder, 1)), HimmelsPos(Zahl(felder, 2), Zahl(felder, 3))});
    }
    return linien;
}

// ---------------------------------------------------------------- TEarthViewModel

TEarthViewModel::TEarthViewModel(QObject* parent) : TViewModelBase(parent) { }

double TEarthViewModel::ReferenzHeute()
{
    const TAirport* fra = TAirport::GetAirport(QStringLiteral("FRA"));
    // If FRA is unknown (empty IATA code), the reference is 0, so offsets are then shown against
    // UTC.
    return fra->IATA.isEmpty() ? 0 : fra->GetAirpUTCDiff(Clock::Now());
}

void TEarthViewModel::LoadFluege(bool aKurz, bool aLang)
{
    FKurz = aKurz;
    FLang = aLang;
    FReferenz = ReferenzHeute();
    // Both containers are cleared, so a second call rebuilds everything with the new short/long
    // choice.
    FluegeListe.clear();
    FRouten.clear();
    for (const TRoute& r : TFlugbuchService::Routen())
        AddRoute(r.Von, r.Nach, r.Anzahl);
}

void TEarthViewModel::AddRoute(const QString& aVon, const QString& aNach, int aAnzahl)
{
    // Each airport is built once and cached by code. Pointers into the std::map stay valid across
    // later emplaces. An unknown code is not cached and yields nullptr.
    const auto finde = [this](const QString& code) -> const TAirportflug* {
        if (const auto it = FluegeListe.find(code); it != FluegeListe.end())
            return &it->second;
        const TAirport* a = TAirport::GetAirport(code);
        if (a == TAirport::UnknownAirport())
            return nullptr;
        TAirportflug f;
        f.Airport = code;
        f.Name = a->Name;
        f.Stadt = a->Stadt;
        f.Country = a->Land;
        f.lat = a->Lat();
        f.lon = a->Lon();
        f.utcdiff = a->GetAirpUTCDiff(Clock::Now());
        f.posAirp = LatLonToPos(f.lat, f.lon);
        return &FluegeListe.emplace(code, f).first->second;
    };
    const TAirportflug* von = finde(aVon);
    const TAirportflug* nach = finde(aNach);
    if (!von || !nach || von == nach)
        return;
    // Airports are cached before the short/long filter, so an airport of a filtered-out route
    // still answers clicks.
    TEarthRoute r = RouteLinie(von->posAirp, nach->posAirp, aAnzahl);
    if (r.Lang ? !FLang : !FKurz)
        return;
    r.Von = aVon;
    r.Nach = aNach;
    FRouten.push_back(r);
}

TEarthRoute TEarthViewModel::RouteLinie(const QVector3D& p1, const QVector3D& p2, int aAnzahl)
{
    TEarthRoute r;
    const double d = (p2 - p1).length();
    r.Anzahl = aAnzahl;
    r.Distanz = d;
    // Example FRA-JFK, d 0.74: this is long haul. The control point lies at length 0.5 × 1.148 =
    // 0.574, and the outer nodes are scaled by 0.26.
    r.Lang = d >= LangstreckeAb;
    r.Breite = LineWidthFor(r.Lang, aAnzahl);
    QVector3D mitte = (p1 + p2) / 2;
    // Antipodes have no middle to lift: any point of the great circle will do.
    if (mitte.length() < 1e-6f)
        mitte = QVector3D::crossProduct(p1, QVector3D(0, 1, 0)).length() > 1e-6f
                    ? QVector3D::crossProduct(p1, QVector3D(0, 1, 0))
                    : QVector3D(1, 0, 0);
    const QVector3D kontroll = mitte.normalized() * float(Radius * (1 + 0.2 * d));
    // At d 1 tief is 0, and both outer nodes fall on the centre.
    const float tief = float(1 - d);
    r.Knoten = {p1 * tief, p1, kontroll, p2, p2 * tief};
    return r;
}

namespace {

// The point a share s (0 to 1) of the way from direction u to direction v
// along their great circle; u and v at most a quarter circle apart.
QVector3D Slerp(const QVector3D& u, const QVector3D& v, double s)
{
    const double omega = std::acos(std::clamp(double(QVector3D::dotProduct(u, v)), -1.0, 1.0));
    if (omega < 1e-9)
        return u;
    const double sinOmega = std::sin(omega);
    return (u * float(std::sin((1 - s) * omega) / sinOmega) + v * float(std::sin(s * omega) / sinOmega)).normalized();
}

}   // namespace

std::vector<QVector3D> TEarthViewModel::Bogen(const TEarthRoute& aRoute, int aSchritte)
{
    // A spline through the nodes dipped below the ground sank under the
    // surface on long routes and left the airports almost upright: at the
    // edge of the globe the arcs were cut off and seemed to hover. The line
    // follows the great circle from airport to airport over the control
    // point instead, rising smoothly to the control point's height.
    const QVector3D von = aRoute.Knoten[1];
    const QVector3D nach = aRoute.Knoten[3];
    const QVector3D kontroll = aRoute.Knoten[2];
    const QVector3D ua = von.normalized(), ub = nach.normalized(), um = kontroll.normalized();
    // Only nodes 1 to 3 are used. The height is the control point's excess over the radius, or 0
    // if it lies inside the sphere.
    const double hoehe = std::max(0.0, double(kontroll.length()) - Radius);
    // Short enough pieces that none cuts into the sphere visibly.
    const int n = std::max(2, 4 * aSchritte);
    std::vector<QVector3D> out;
    out.reserve(size_t(n) + 1);
    out.push_back(von);
    for (int i = 1; i < n; ++i) {
        const double t = double(i) / n;
        const QVector3D richtung = t <= 0.5 ? Slerp(ua, um, 2 * t) : Slerp(um, ub, 2 * t - 1);
        // sin(πt) is 0 at both ends and 1 at t 0.5, where the direction is the control point's
        // own, so the middle point is the control point. For FRA-JFK at t 0.25 the radius is about
        // 0.552.
        out.push_back(richtung * float(Radius + hoehe * std::sin(M_PI * t)));
    }
    out.push_back(nach);
    return out;
}

const TAirportflug* TEarthViewModel::CheckActFluege(const QVector3D& v) const
{
    const TAirportflug* best = nullptr;
    double bestD = Fangradius;
    for (const auto& [code, a] : FluegeListe) {
        const double d = (a.posAirp - v).length();
        // The strict comparison keeps the first of equal distances in code order. Nothing at or
        // beyond Fangradius is found.
        if (d < bestD) {
            bestD = d;
            best = &a;
        }
    }
    return best;
}

QString TEarthViewModel::AirportText(const QString& aCode, const QString& aName, double aUtcDiff, double aReferenz,
                                     const QString& aStadt, const QString& aCountry)
{
    // The shown offset is the airport's minus the reference: an airport at 2 against a reference
    // of 1 passes 1.
    return aCode + QLatin1Char(' ') + aName + QLatin1Char(' ') + StdToStr(aUtcDiff - aReferenz) +
           QStringLiteral("\r\n") + aStadt + QStringLiteral(", ") + aCountry;
}

QString TEarthViewModel::AirportText(const TAirportflug& a) const
{
    return AirportText(a.Airport, a.Name, a.utcdiff, FReferenz, a.Stadt, a.Country);
}

QString TEarthViewModel::KlickText(double lat, double lon, const QString& aAirport)
{
    return QStringLiteral("lat=%1 lon=%2 nearest Airport %3")
        .arg(lat, 0, 'f', 3)
        .arg(lon, 0, 'f', 3)
        .arg(aAirport);
}

double TEarthViewModel::TimeMultiplier(int aPosition)
{
    // Negative positions slow it down: -1 gives 1/3.
    return std::pow(3.0, aPosition);
}

void TEarthViewModel::ShowHowto(QObject* aOwner)
{
    TBrowserViewmodel::Zeige(QStringLiteral("infoearth.html"), QStringLiteral("How to use..."), aOwner);
}
