#pragma once
// The operating information of one airport as the airline's documents give
// it: which aircraft types may go there with which marks, the runways with
// their approaches and minima, the alternates with distance and time, and
// the remark sections OPS, ATC, RST, CFR and RMK. The page parser fills a
// record step by step and stores it with Speichern; the airport page reads
// records back (tables loalh, airprwy, airpalter and airports of the common
// database, keyed by the ICAO code).
//
// Types are one ";"-separated list; each of the three mark texts holds one
// character per type position (from 1):
//
//   AirType "737;A320;A380", Qualifikation "XX X        "
//     GetAirType(2) "A320", IndexofAirtype("A380") 3, Getqualification(3) "X"
//   Setqualification(3, " -") sets position 3 to "-" (the second character:
//   the parser hands over cell texts with a leading blank); a one-character
//   cell sets a blank.
//
//   AddRWY("07L Length 4000 m"); addApproach("ILS CAT III"); AddCMin("200/550")
//     runway "07L " of 4000 m with one approach; the same runway text again
//     adds the next approach to the same runway.
//
// Writes that fail are left out silently; the others are still stored.

#include "core/DateTime.h"

#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TApproach {
public:
    QString Typ;    // approach type
    QString CMin;   // C-IAL minimum
    QString DMin;   // D-IAL minimum
};

class TRWY {
public:
    QString ID;        // runway designator as given
    int length = 0;    // metres; 0 when not given
    TApproach* AktApproach = nullptr;   // the approach being filled
    std::vector<std::unique_ptr<TApproach>> Approaches;
};

class TAlternate {
public:
    QString Lang;   // ICAO
    QString Kurz;   // IATA
    QString Name;
    int Dist = 0;
    int TT = 0;     // time
    QString quali = QString(12, QLatin1Char(' '));
};

class TLOA {
public:
    TLOA();
    TLOA(const TLOA&) = delete;
    TLOA& operator=(const TLOA&) = delete;

    int Status = 0;        // 1 for an airport with operating information
    QString fName;
    QString Lang;          // ICAO code
    QString Kurz;          // IATA code
    int EmField = 0;
    QString Variation;
    QString Fuel;
    double Lat = 0;
    double Lon = 0;
    TDateTime Datum = 0;
    QStringList OPS, ATC, RST, cfr, RMK;
    std::vector<std::unique_ptr<TRWY>> RWYs;
    std::vector<std::unique_ptr<TAlternate>> Alternates;

    // 0 nothing loaded, 1 the main record, 2 runways and alternates too.
    int LoadStatus() const { return FLoad_Status; }

    const QString& AirTypes() const { return fAirType; }
    void SetAirTypes(const QString& value) { fAirType = value; }
    // The index-th type (from 1); empty beyond the list.
    QString GetAirType(int index) const;
    // Replaces the index-th type and keeps the others; a position beyond the
    // list is appended without filling the gap.
    void SetAirType(int index, const QString& value);
    // Position (from 1) of the first type equal to aType; -1 when none.
    int IndexofAirtype(const QString& aType) const;

    const QString& PresetAirType() const { return FPresetAirType; }
    void SetPresetAirType(const QString& value);
    int PresetIdx() const { return fpresetidx; }

    const QString& Qualifications() const { return fqualification; }
    const QString& Performances() const { return fPerformance; }
    const QString& Handlings() const { return fHandling; }
    // The index-th mark (from 1) as a text of one character; empty outside the text.
    QString Getqualification(int index) const { return Marke(fqualification, index); }
    QString GetPerformance(int index) const { return Marke(fPerformance, index); }
    QString Gethandling(int index) const { return Marke(fHandling, index); }
    // Sets the mark at index (1 <= index < length of the text) to the
    // second character of value; a value of one character sets a blank.
    void Setqualification(int index, const QString& value) { SetzeMarke(fqualification, index, value); }
    void SetPerformance(int index, const QString& value) { SetzeMarke(fPerformance, index, value); }
    void Sethandling(int index, const QString& value) { SetzeMarke(fHandling, index, value); }

    // The parser's steps (see the example above).
    void AddRWY(const QString& aRwy);
    void addApproach(const QString& aApproach);
    void AddCMin(const QString& s);
    void addDMin(const QString& s);
    // Column 1 starts an alternate (ICAO); 2 IATA, 4 distance, 5 time, 6 to
    // 15 its marks; other columns are ignored.
    void AddAlternate(const QString& S, int aI);
    TRWY* FindRWY(const QString& RwyID) const;

    // Reads the main record once; with all also the runways and alternates.
    void LoadLOA(const QString& aICAO, bool all);
    // The same from a row over airports and loalh, with position, status and
    // name; runways and alternates are read as well.
    void LoadLOA(const QSqlRecord& ds);
    // Stores the record (nothing without an ICAO code); remark sections lose
    // their leading section name ("OPS ..." -> "...").
    void Speichern();

    static QString Marke(const QString& marken, int index);
    static void SetzeMarke(QString& marken, int index, const QString& value);

private:
    void LiesHaupt(const QSqlRecord& r);
    void LiesRWYs();
    void LiesAlternates();

    TRWY* FAktRWY = nullptr;
    TAlternate* FAktAlternate = nullptr;
    int FLoad_Status = 0;
    QString FPresetAirType;
    QString fAirType;
    QString fqualification = QString(12, QLatin1Char(' '));
    QString fPerformance = QString(12, QLatin1Char(' '));
    QString fHandling = QString(12, QLatin1Char(' '));
    int fpresetidx = -1;
};
