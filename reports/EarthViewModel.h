#pragma once
// The routes of the globe "Erde": every route flown (not as deadhead) as an
// arc over the Earth, its colour telling short from long haul and its width
// how often it was flown, and the airports at the ends of the routes with
// their time difference to Frankfurt. No OpenGL here: the globe window draws
// what this gives and asks it what was clicked.
//
// The Earth is a sphere of radius 0.5 around the origin; the start camera
// looks at it from -z with y up, so longitude 0 faces it and east lies to
// the right, as on a map:
//
//   LatLonToPos(0, 0)            (0, 0, -0.5)
//   LatLonToPos(90, any)         (0, 0.5, 0)
//   LatLonToPos(0, 90)           (-0.5, 0, 0)
//   PosToLatLon of each of them  the latitude and longitude again
//
// Straight distance d between two airports (0 to 1 across the sphere):
// 0.2 is about 2,566 km of great circle. d >= 0.2 is long haul.
//
//   FRA-MUC (d 0.024) flown 3 times      short haul, width 1
//   FRA-JFK (d 0.74) flown 5 times       long haul, width 4
//   LineWidthFor(long, n)    n <= 1: 1, 2: 2, 3-4: 3, more: 4
//   LineWidthFor(short, n)   n <= 3: 1, 4-8: 2, 9-12: 3, more: 4
//
// The arc is given by five nodes: both ends dipped below the surface by the
// factor (1 - d), both airports, and a control point over the middle lifted
// by (1 + 0.2 d), so that longer routes arc higher. The line drawn (Bogen)
// runs along the great circle from airport to airport, never below the
// surface, and is as high as the control point over the middle.
//
// The speed of the Earth: TimeMultiplier(track bar) = 3 ^ position, so 5
// turns it 243 times as fast as 0.

#include "core/DateTime.h"
#include "core/ViewModelBase.h"

#include <QString>
#include <QVector3D>

#include <array>
#include <map>
#include <vector>

// An airport at the end of a route.
struct TAirportflug {
    QString Airport;   // IATA code
    QString Name;
    QString Stadt;
    QString Country;
    double lat = 0;
    double lon = 0;
    double utcdiff = 0;   // hours, today
    QVector3D posAirp;
};

// One arc to draw.
struct TEarthRoute {
    QString Von;
    QString Nach;
    int Anzahl = 0;
    double Distanz = 0;   // straight, in globe units
    bool Lang = false;
    int Breite = 1;
    std::array<QVector3D, 5> Knoten;
};

// A constellation line between two points of the unit sky sphere.
struct TSternLinie {
    QVector3D Von;
    QVector3D Bis;
};

QVector3D LatLonToPos(double lat, double lon, double h = 0);
// For a point on (or near) the surface; the longitude in -180..180.
void PosToLatLon(const QVector3D& p, double& lat, double& lon);
int LineWidthFor(bool aLang, int n);
// The point of the sky sphere of right ascension aRA (hours) and
// declination aDec (degrees).
QVector3D HimmelsPos(double aRA, double aDec);
// The lines of a constellation file: per line "RA1,Dec1,RA2,Dec2"
// (hours, degrees; a field that is no number counts as 0). Nothing when the
// file cannot be read.
std::vector<TSternLinie> LoadConstellations(const QString& aFile);

class TEarthViewModel : public TViewModelBase {
    Q_OBJECT
public:
    static constexpr double LangstreckeAb = 0.2;
    // About 127 km: a click this close to a route airport names it.
    static constexpr double Fangradius = 0.01;

    explicit TEarthViewModel(QObject* parent = nullptr);

    // Reads the routes through the logbook service and their airports from
    // the airport cache; short or long haul arcs only when asked for. A
    // route whose airport is unknown is not drawn. Raises what the logbook
    // service raises.
    void LoadFluege(bool aKurz, bool aLang);
    // Adds the arc of one route (airports looked up by code).
    void AddRoute(const QString& aVon, const QString& aNach, int aAnzahl);
    // The arc between two surface points; its kind and width from the
    // distance and the count.
    static TEarthRoute RouteLinie(const QVector3D& p1, const QVector3D& p2, int aAnzahl);
    // The points of the line the globe draws for a route, airport to airport.
    static std::vector<QVector3D> Bogen(const TEarthRoute& aRoute, int aSchritte = 16);

    const std::map<QString, TAirportflug>& FluegeList() const { return FluegeListe; }
    const std::vector<TEarthRoute>& Routen() const { return FRouten; }
    // The UTC offset of FRA today; every time difference is shown against it.
    double Referenz() const { return FReferenz; }
    static double ReferenzHeute();

    // The route airport nearest to v closer than Fangradius; nullptr when none.
    const TAirportflug* CheckActFluege(const QVector3D& v) const;
    // "FRA Frankfurt/Main +0 Std.\r\nFrankfurt, Deutschland"
    static QString AirportText(const QString& aCode, const QString& aName, double aUtcDiff, double aReferenz,
                               const QString& aStadt, const QString& aCountry);
    QString AirportText(const TAirportflug& a) const;
    // The text of the click label: "lat=50.033 lon=8.571 nearest Airport FRA ...".
    static QString KlickText(double lat, double lon, const QString& aAirport);

    static double TimeMultiplier(int aPosition);
    // The guide to the globe of the program folder ("infoearth.html", "How
    // to use...") in the browser window, modally over aOwner.
    void ShowHowto(QObject* aOwner = nullptr);

private:
    std::map<QString, TAirportflug> FluegeListe;
    std::vector<TEarthRoute> FRouten;
    double FReferenz = 0;
    bool FKurz = true;
    bool FLang = true;
};
