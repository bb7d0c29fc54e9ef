#pragma once
// The accumulators into which the statistics windows and the landing check
// add up logbook legs, and the aircraft-type families and landing-recency
// rules they group by.
//
//   TFlugStat march;  march.SetDate(01.03.2024)      Monat 3, Jahr 2024
//   leg 31.03. 23:00 - 01.04. 01:00 UTC, duty day 31.03.:
//     march.AddFlugData(leg)   Flugzeit += 60 (half of the block time), AnzFluege += 1
//     april.AddFlugData(leg)   Flugzeit += 60, no flight counted: its duty day is in March
//
//   AddLandingDate with 10.05., 03.05., 20.05., 01.04. (from empty totals)
//     L90_1 20.05., L90_2 10.05., L90_3 03.05.: the three newest landings
//
//   TypeGroupOf("A346") "A340/346", LandingTypeOf("A346") "A346"
//
// Credits and every company-dependent value read the current-profile values
// of the calling thread (core/Profil.h); the statistics worker works inside
// its own TProfilStatusScope. The accumulators hold no pointer to a leg.

#include "core/DateTime.h"

#include <QString>

#include <vector>

class TFlugbuchitem;

// Totals of a month or a year.
class TFlugStat {
public:
    TDateTime Date() const { return FDate; }
    // Also sets Monat and Jahr.
    void SetDate(TDateTime value);

    int Monat = 0;   // 0: AddFlugData takes the month of each leg's duty day
    int Jahr = 0;
    QString Muster;  // aircraft type, when the totals stand for one
    int Landung = 0;
    int AnzFluege = 0;     // flights, not layover or standby rows
    double Flugzeit = 0;   // block minutes, deadhead legs excluded
    double Pic = 0;        // minutes as pilot in command
    double BZW = 0;
    double BZW68 = 0;      // with estimated block times
    double LZW = 0;        // deadhead legs excluded
    double Simtime = 0;    // simulator minutes
    int LVO = 0;           // legs with low-visibility operation and a landing
    int DH = 0;            // deadhead legs
    double Nachtzeit = 0;  // filled by the callers
    int AnzNaechte = 0;    // flights through the night

    bool isSameJahr(TDateTime aDate) const;
    bool isSameDate(TDateTime aDate) const;
    void Clear();
    // Adds the part of the leg that falls into the month (see the header).
    void AddFlugData(const TFlugbuchitem& aFlug);
    // Adds the counters of another accumulator; Nachtzeit is left out.
    void AddValues(const TFlugStat& aFS);
    // Mean block minutes per flight (simulator time left out); 0 without flights.
    double Durchschnitt() const;
    // Whether the leg runs through the night: it starts or ends strictly
    // inside 01:00 to 04:00 local time of its end day, or spans that window.
    static bool DurchdieNacht(const TFlugbuchitem& aFlug);

private:
    TDateTime FDate = 0;
};

// Totals of one aircraft type for the landing check and the type statistics.
class TFlugGes {
public:
    QString Muster;
    QString LDGMuster;   // the type family for landings
    double Flug = 0;     // flight time
    double Sim = 0;      // simulator time
    double Pic = 0;
    double Nacht = 0;
    double M12 = 0;      // time of the last 12 months
    int Ldg = 0;
    int LVO = 0;
    int NLDG = 0;        // night landings
    int LDGM12 = 0;      // landings of the last 12 months
    int LDGT90 = 0;      // landings of the last 90 days
    TDateTime L90_1 = 0; // the three newest landing dates, L90_1 the newest
    TDateTime L90_2 = 0;
    TDateTime L90_3 = 0;
    int NVersaeumt = 0;
    double Meilen = 0;   // distance

    // Everything but LDGMuster and Meilen.
    void Clear();
};

// Flights and landings by destination or registration.
class TFluegeST {
public:
    QString Nach;
    int Anz = 0;
    int Ldg = 0;
};

// Night stops of one place: slot 0 the total, one slot per month of the period.
class TNsSt {
public:
    // AnzM + 1 counters, all 0 (a negative AnzM gives the total slot alone).
    explicit TNsSt(int AnzM);
    int AnzM() const { return static_cast<int>(FOrt.size()) - 1; }
    // Index 0 to AnzM; any other raises EModelException.
    int Ort(int index) const;
    void SetOrt(int index, int value);

private:
    void Pruefe(int index) const;
    std::vector<int> FOrt;
};

// The type family whose landings count together for recency: "A333" "A330",
// "A34D" "A346", "E95" "E190"; other codes unchanged.
QString LandingTypeOf(const QString& code);
// The group under which statistics and notices show a type: "A319" "A320",
// "A346" "A340/346", "B763" "B757/767"; other codes unchanged.
QString TypeGroupOf(const QString& code);
// For a Lufthansa profile the types whose landings count together: "A330",
// "A346", "A340/346".
bool IsA330A340Type(const QString& type);
// Days within which the landings must lie: 45 for a CityLine profile and
// for "E190" and "RJ85", else 90.
int LandingRecencyDays(const QString& type);
// Keeps the three newest landing dates in L90_1 to L90_3.
void AddLandingDate(TFlugGes& totals, TDateTime d);
