#pragma once
// Realistic personal databases for benchmarks and tests: years of one crew
// member's flying from a home base, written through the program's own
// modules (TDataPriv::SaveFlug, TDataCrew::InsertCrew / InsertFlugCrew), so
// that what the logbook reads back is what an import would have stored.
//
//   TDataPriv priv(dir.filePath("quarnpers.s3db"));
//   TDataCrew crew(&priv);
//   TPersDbGenerator gen(priv, crew, {.Seed = 7, .Jahre = 30});
//   TPersDbErgebnis r = gen.Erzeuge();   // ~20,000 rows of flugdat, ~100,000 of flugcrew
//
// What a day holds:
//   short-haul duty days of 2 to 6 legs out of the home base, with night stops
//   at outstations inside rotations of 1 to 4 days; long-haul rotations with
//   layover days ("LAY" rows, as the rotation rebuild writes them); reserve at
//   home (a whole day) and standby at the airport; leave blocks, sickness,
//   days off, simulator checks, medicals, emergency training, office days and
//   type-rating courses after a change of aircraft type.
//
// What a crew member may fly, so that the logbook is believable:
//   at most 900 block hours a calendar year (paced over the year) and 100 in
//   any 28 consecutive days, deadhead counted too (UTC day of the off-block);
//   every duty day within the longest flight duty period the program's rules
//   give (model/BaseFDZRZ.h: report and post-flight times of the profile,
//   MaxFDZLegs; six sectors held to the limit of five), planned with 30
//   minutes to spare and flown within it; long-haul destinations too far
//   for that are not flown. At least 12 hours of rest after a duty, and as
//   long as the duty; after a long-haul rotation eight hours for every hour
//   of time difference above three. A flight out and its return are numbered
//   in pairs (LH400 FRA-JFK, LH401 JFK-FRA; LH1020 out, LH1021 back); ferry
//   flights have numbers of their own (LH9100 and up). From mid-March 2020
//   into 2021 most days are short-time work ("X1"), as in the pandemic.
//   30 years from 1994: 600 to 870 block hours a year, about 500 in 2020.
//
// Every flown leg has its crew in flugcrew: the flight row (Position 0, the
// equipment code in Nach) and 2 to 18 members, the user among them; members
// keep the flight numbers of their previous and next flight with the user,
// so a crew list tells who joins and who leaves. Deadhead legs carry no crew.
//
// The career (core/Profil.h) is written into ProfilHistorie(): first officer
// on B737 and A320, a long-haul period on B744, captain on A320 (for some
// years based in MUC), long-haul captain on B748 at the end. The short-haul
// fleet flies A319, A320 and A321 alike.
//
// The same seed gives the same database, byte for byte in its content: all
// chance comes from one std::mt19937 read through helpers of this unit (no
// library distribution, whose results differ between implementations).
//
// Everything is written in one transaction per year: 30 years take seconds.

#include "core/DateTime.h"
#include "core/Profil.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TDataCrew;
class TDataPriv;
class TFlugbuchitem;

struct TPersDbOptionen {
    quint32 Seed = 4711;
    int ErstesJahr = 1994;   // generation starts on 1 January of this year
    int Jahre = 30;
    QString EigenePkNr = QStringLiteral("0470815");
    QString EigenerVorname = QStringLiteral("MAX");
    QString EigenerName = QStringLiteral("MUSTERMANN");
    // The crew member's career; empty: the default one (PersDbKarriere).
    std::vector<TProfil> Karriere;
};

// What was written.
struct TPersDbErgebnis {
    int Zeilen = 0;          // rows of flugdat
    int Legs = 0;            // flown legs (type 1, no layover rows), deadhead included
    int Deadhead = 0;
    int Layover = 0;         // "LAY" rows
    int GanzeTage = 0;       // whole-day entries (leave, off, sick, reserve, ...)
    int Dienste = 0;         // timed duties other than flights (simulator, standby, office, ...)
    int FluegeMitCrew = 0;   // flights with rows in flugcrew
    int CrewZeilen = 0;      // rows of flugcrew, flight rows included
    int CrewMitglieder = 0;  // rows of crew, the user included
};

// The default career for a generation starting in that year (entries months
// apart from its 1 January, as long as 30 years are generated).
std::vector<TProfil> PersDbKarriere(int erstesJahr);

class TPersDbGenerator {
public:
    TPersDbGenerator(TDataPriv& priv, TDataCrew& crew, TPersDbOptionen optionen = {});
    ~TPersDbGenerator();
    TPersDbGenerator(const TPersDbGenerator&) = delete;
    TPersDbGenerator& operator=(const TPersDbGenerator&) = delete;

    // Replaces ProfilHistorie() with the career and writes the logbook with
    // its crews. ESqlError when the database refuses (the year is undone).
    TPersDbErgebnis Erzeuge();

private:
    struct TImpl;
    std::unique_ptr<TImpl> d;
};

// One month of the logbook as its view reads it: the rows of the month in
// flown order (dates corrected leg by leg), the crews preloaded once for the
// month and each flown leg's crew list taken from the preload.
struct TPersDbMonat {
    std::vector<std::unique_ptr<TFlugbuchitem>> Legs;
    int LegsMitCrew = 0;
    int CrewMitglieder = 0;
    TPersDbMonat();
    TPersDbMonat(TPersDbMonat&&) noexcept;
    TPersDbMonat& operator=(TPersDbMonat&&) noexcept;
    ~TPersDbMonat();
};
TPersDbMonat LeseMonat(TDataPriv& priv, TDataCrew& crew, int jahr, int monat);
