#pragma once
// The checks that raise the notices of HinweisListe (model/Hinweis.h). Each
// replaces the notices of its own category (the birthday check only adds):
//
//   CheckTermine        [Termine] LIC on 10.07.2024, today 15.06.2024:
//                         "Lizenz" " läuft nächsten Monat ab"  (10.06. lies before today)
//                       the day before today: " ist abgelaufen"
//   CheckGeburtstag     yesterday to today + 7: "Gestern", "Heute", "20.06.2024"
//   CheckLandungen      per type group the third-newest landing of the last
//                       121 days + 90 days (45 for CityLine, "E190", "RJ85");
//                       Lufthansa's A330/A340 groups count from the newest
//   CheckTailsigns      "Tailsign": "D-ABCD ist keinem Muster zugeordnet"
//   CheckEinsatz        every duty day of the rotations of today to today + 6,
//                       then CheckRequestTermine
//
// The duty and request notices carry mini-HTML for the panels: <br> ends a
// line and <ind x="p"> moves the text to position p. A flight rotation's
// first duty day begins with its report time:
//
//   Titel   Heute<ind x="20">15.06.24
//   Detail  <ind x="80">Briefing: 09:50 LT<br>
//           <ind x="80">LH400<ind x="125">FRA<ind x="150">10:00 18:40<ind x="230"><b>JFK</b><br>
//
// Texts taken from the logbook (flight numbers, airports, codes) are escaped
// before they go into the mini-HTML. GUI thread only; database errors reach
// the caller, except in CheckEinsatz, whose reading of rotations simply ends
// at the first error.

#include "core/DateTime.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The request deadlines of a roster month as the notice shows them.
struct TRequestTermine {
    TDateTime ReqMonth = 0;   // first day of the month
    QString Streichschlusstext;
    TDateTime Fixpunkt = 0;
    TDateTime Requestschluss = 0;
};

class TChecks {
public:
    TChecks() = delete;

    static void CheckTermine();
    static void CheckGeburtstag();
    static void CheckLandungen();
    static void CheckTailsigns();
    static void CheckEinsatz();
    static void CheckRequestTermine();

    // Where the deadlines of a month (given by its first day) come from;
    // none found: std::nullopt. Without a source there is no request notice.
    using TRequestQuelle = std::function<std::optional<TRequestTermine>(TDateTime ersterTag)>;
    static void SetRequestQuelle(TRequestQuelle quelle);
    // The registrations of the common database's register whose type is
    // empty, in the order stored; replaceable for tests.
    using TTailsignQuelle = std::function<QStringList()>;
    static void SetTailsignQuelle(TTailsignQuelle quelle);
    static QStringList TailsignsOhneTyp();

    // The scale of screen positions in the mini-HTML (1.0 at 96 dpi).
    static double Skalierung;
    static int S(int position);
};
