#pragma once
// Allowances (Spesen) for the days of a rotation, in euro:
//
//   - the company allowance of one day (SpesenTag; SpesenUmlauf for a stored
//     rotation), paid by the hour away from the home base at the company's
//     day rate, and
//   - the tax per-diem of one day (SpesenTagCLH; SpesenUmlaufCLH), by the
//     country of the place of the day and the length of the absence; for a
//     CityLine profile it is the company allowance as well.
//
// Company allowance, the hour method (Lufthansa, Condor, Lufthansa Italia):
// each part of the day spent away from the home base is paid at the day rate
// times its whole hours / 12, and no day pays for more than 12 hours.
//
//   LH first officer, 01.05.2012, FRA-LHR 07:00, LHR-FRA back 15:00 (local),
//   all places in Europe:        8 hours  -> 42.00 x 8/12        = 28.00
//   the same trip on 01.03.2011 (before the rate change of 01.04.2011 the
//   factor is rounded to cents): 8/12 = 0.67 -> 36.30 x 0.67     = 24.32
//   FRA-JFK leaving 10:00: 10:00 to 24:00 is 14 hours, 12 paid   = 48.00
//   two parts of 7 and 8 hours: the second is paid for 5 hours only
//
// Germanwings pays the whole minutes away, in days: 9:30 away (570 minutes)
// gives 54.00 x 570/1440 = 21.375, rounded to 21.38.
//
// Tax per-diem: the rates of the place's country (table spesen of the common
// database, replaced by the yearly table of the date's year when there is
// one): under 8 hours nothing (except on the first or last day of a trip of
// several days), 8 to under 14 hours SP814, 14 to under 24 hours SP1424,
// 24 hours SP24. An airport without rates takes those of Luxembourg.
//
// Every time of a leg is read in Central European time (UTCToLT). Money is
// rounded commercially to cents.
//
// The allowances of a rotation follow the profile valid at the rotation's own
// start: a crew member who has since changed company or position still gets
// the rates of then. The caller's current-profile values stay as they were.

#include "core/DateTime.h"
#include "core/EinsatzTyp.h"

#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <memory>
#include <optional>

class TBaseSchicht;
class TBaseUmlObj;
class TFlugbuchitem;
class TSqlQuery;

// The rates of one airport's country.
struct TSpesensatz {
    bool Valid = false;      // a row was found and its 8-to-14-hour rate is not 0
    QString Land;            // German country name
    QString Country;         // English country name
    QString Code;            // country code of the rate tables ("DE" is Germany)
    bool Europa = false;     // the country counts as Europe
    double Spesen8 = 0;      // 8 to under 14 hours (SP814)
    double Spesen14 = 0;     // 14 to under 24 hours (SP1424)
    double Spesen24 = 0;     // 24 hours (SP24)
    double SpesenNacht = 0;  // a night (SPNacht); not used by the calculations
    double Spesen = 0;       // a company day rate kept with the record; not used by the calculations
};

// What the allowance of a rotation reads: its type, its duty days in order,
// its legs in the order they were added, and the date whose profile applies.
struct TSpesenUmlauf {
    int Typ = etEinsatz;                    // duty type of the rotation
    QList<const TBaseSchicht*> Schichten;   // duty days in order of their local start
    QList<const TFlugbuchitem*> Legs;       // all legs in order
    // The profile valid at this date is used (normally the rotation's UTC
    // start date); 0 uses the caller's current profile as it stands.
    TDateTime ProfilDatum = 0;
};

// ---- look-ups in the common database ----------------------------------------
// A database error, or a missing common database, raises an EQuarnException.

// The rates of the airport's row of table spesen; an empty, invalid record
// when there is none.
void SpesenSatzLesen(const QString& iata, TSpesensatz& satz);
// Replaces the four rates of the record by the yearly table's row of the
// record's country; nothing changes when the code is empty or the table has
// no row for it. Only the yearly tables of the common database are read.
void SpesenJahrLesen(const QString& tabelle, TSpesensatz& satz);
// The yearly table that holds the rates of the date's year: 2002 to 2004 in
// "spesen2002", 2010 and 2011 in "spesen2010", 2019 to 2022 in "spesen2019",
// 2023 to 2026 in their own; empty for any other year (the rates of spesen stand).
QString SpesenJahrTabelle(TDateTime datum);
// Outside Europe: an airport without a row counts as outside.
bool IsAussereuropa(const QString& iata);
// Abroad: the country is not "DE"; an airport without a row counts as abroad.
bool IsAusland(const QString& iata);

// While one lives, the look-ups above on this thread read each airport's row
// and each yearly table's row of a country once and then answer from memory:
// a run over thousands of rotations asks the same few places again and
// again. Only for runs in which the common database does not change.
class TSpesensatzPuffer {
public:
    TSpesensatzPuffer();
    ~TSpesensatzPuffer();
    TSpesensatzPuffer(const TSpesensatzPuffer&) = delete;
    TSpesensatzPuffer& operator=(const TSpesensatzPuffer&) = delete;

    // The airport's row of table spesen; nullopt when there is none.
    const std::optional<TSpesensatz>& Satz(const QString& iata);
    // The rates (SP814, SP1424, SP24, SPNacht) of the yearly table's row of
    // the country; nullopt when there is none.
    const std::optional<QList<double>>& JahrSaetze(const QString& tabelle, const QString& code);

    // The one of this thread, nullptr when none lives.
    static TSpesensatzPuffer* Aktiv();

private:
    TSpesensatzPuffer* m_vorher;
    QHash<QString, std::optional<TSpesensatz>> m_saetze;
    // The last two places asked for (a day's legs go out and back): their
    // rows in m_saetze, valid until a place is added there.
    struct TZuletzt {
        QString Iata;
        const std::optional<TSpesensatz>* Satz = nullptr;
    };
    std::array<TZuletzt, 2> m_zuletzt;
    std::unique_ptr<TSqlQuery> m_satzAbfrage;   // the look-up of an airport's row
    QHash<QString, std::optional<QList<double>>> m_jahr;
};

// ---- rates -------------------------------------------------------------------

// The company's day rate (a full day) for the current profile and the date;
// europe: every place of the day lies in Europe. 0 for companies without
// allowance rules.
double Tagessatz(bool europa, bool alternativ, TDateTime datum);
double TagessatzAlternativ(bool europa);
// The per-diem of the airport's country ("FRA" when iata is empty) for an
// absence of laenge (days) on the date; code receives the country code.
double TagesPauschale(const QString& iata, QString& code, bool firstOrLastDay, double laenge, TDateTime datum);

// ---- a day of a rotation -------------------------------------------------------

// The place of the day: the departure of the day's first leg, or the last
// place abroad that a leg reaches or leaves within the day.
QString OrtDesTages(const TBaseSchicht& schicht, TDateTime tag);
// Where a leg begins, ends and lasts within the day (local time); LegBeginnAmTag
// gives -1 for a leg that does not touch the day.
TDateTime LegBeginnAmTag(const TFlugbuchitem& leg, TDateTime tag);
TDateTime LegEndeAmTag(const TFlugbuchitem& leg, TDateTime tag);
TDateTime LegDauerAmTag(const TFlugbuchitem& leg, TDateTime tag);
// The allowance of one part of the day away from the home base, from ps to
// le (local), leaving from von and ending at at; dhFirst and dhLater are
// deadhead time at the part's start and later in it. used: hours already
// paid this day, raised by the hours paid for this part.
double AbschnittSpesen(const QString& von, const QString& at, bool europa, TDateTime tag, TDateTime ps,
                       TDateTime le, TDateTime dhFirst, TDateTime dhLater, double& used, bool alternativ);

// The company allowance of the day of the rotation: rotation types 1 and 3
// only; CityLine by the per-diem; Lufthansa, Condor, Germanwings and
// Lufthansa Italia by the hour method; other companies 0.
double SpesenTag(const TSpesenUmlauf& umlauf, bool alternativ, TDateTime tag);
// The per-diem of the day of the rotation. vorher and nachher (days) widen
// the absence before the first leg and after the last one; laenge receives
// the absence counted for the day, code the country code, ort the place.
double SpesenTagCLH(const TSpesenUmlauf& umlauf, double& laenge, QString& code, QString& ort, double vorher,
                    double nachher, TDateTime tag);

// ---- a stored or rebuilt rotation ------------------------------------------------
// Both read the rotation's legs and duty days (loading them when needed) and
// use the profile valid at the rotation's UTC start date.

// The company allowance of that day of the rotation.
double SpesenUmlauf(const TBaseUmlObj& umlauf, bool alternativ, TDateTime tag);
// The per-diem of that day of the rotation (see SpesenTagCLH).
double SpesenUmlaufCLH(const TBaseUmlObj& umlauf, double& laenge, QString& code, QString& ort, double vorher,
                       double nachher, TDateTime tag);
// The rotation's view for the two functions above.
TSpesenUmlauf SpesenDaten(const TBaseUmlObj& umlauf);
