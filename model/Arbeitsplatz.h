#pragma once
// A work place of the planning engine: one chart row, with one or more
// parallel lanes of capacity per day and their occupancy (TBelList). Here
// lives the capacity arithmetic and the gap search the planning
// (model/Planungsmodul.h) and the chart's dragging work with.
//
// A day's capacity is a special capacity stored for that date, else the work
// model's line for the weekday, else StandardKapaz (86400 unless set). With
// 86400 s a day capacity time equals wall time. Examples on one lane of
// 86400 s with one booking from day d 3600 to day d 7200:
//
//   CheckLuecke(d 5000 .. d 6000, lane 1)   0, the gap starts at d 7200
//   CheckLuecke(d 0 .. d 3600, lane 1)      1, the gap is d 0 .. d 3600
//   CalcKapaDiff(d 100, d 50)               0
//   CalcKapaDiff(d 0, open end)             2147483647
//   CalcEndTermin(3600, d 84600)            d+1 1800
//   CalcEndTermin(1800, d 84600)            d 86400 (the day's end, not d+1 0)
//
// Every walk over the days ends: a work place whose days have no capacity
// for kMaxLeereTage days in a row is taken as full from there on (the open
// end or date 0 is reported, and the gap search finds no lane), so a
// zero-capacity model cannot hang the chart. Sums of capacity count whole
// weeks at once and cost the same for any span.
//
// Text form (CommaText): IDPlae, Benennung, Platzgruppe, AuswPlatzVon,
// Ueberzeit, lanes, ArmoModellID, StandardKapaz, the date of DTStamp, the
// number of special capacities and 8 items for each (date key, Kapaz, von1,
// bis1, von2, bis2, von3, bis3); empty texts are written as "0" and "0" reads
// back as empty:
//
//   Flugbuch,0,0,0,0,1,0,86400,15.03.2023,0

#include "core/DateTime.h"
#include "model/BelList.h"
#include "model/StringObjectList.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TFAPItem;

// Days in a row without capacity after which a capacity walk gives up.
constexpr int kMaxLeereTage = 3660;

// The capacity of one kind of day: the seconds of work and up to three
// working periods (seconds of the day, ascending).
class TKapazPos {
public:
    virtual ~TKapazPos() = default;
    int Kapaz = 0;
    int von1 = 0;
    int bis1 = 0;
    int von2 = 0;
    int bis2 = 0;
    int von3 = 0;
    int bis3 = 0;

    // Wall time to capacity time: with 08:00-12:00 and 13:00-17:00,
    // 12:30 gives 4 h and 14:00 gives 5 h.
    int ZeitToKapa(int zeit) const;
    // The inverse: 5 h gives 14:00.
    int KapaToZeit(int aKapa) const;
    void AssignKapaz(const TKapazPos& val);
};

// One line of a work model: the weekdays it applies to (bit 1 Sunday,
// 2 Monday, ... 7 Saturday).
class TArmoModellPos : public TKapazPos {
public:
    int PosNr = 0;
    quint8 WT = 0;
    bool HatWochentag(int dayOfWeek) const { return (WT >> dayOfWeek) & 1; }
};

// "SO", "MO", ... "SA" for the bits 1 to 7 that are set, joined: Monday to
// Friday gives "MODIMIDOFR". Reading ignores letter case.
QString WochentageToText(quint8 wt);
quint8 TextToWochentage(const QString& text);
// Sunday 1 ... Saturday 7.
int PlanWochentag(int datum);

// A weekly capacity pattern. Text form: idArmo, the date of DTStamp, the
// number of lines, 9 items per line (PosNr, weekdays, Kapaz, von1 ... bis3).
class TArmoModell {
public:
    explicit TArmoModell(const QString& AIDArmo = QString());
    QString idArmo;
    QList<std::shared_ptr<TArmoModellPos>> ArmoPosList;
    TDateTime DTStamp = 0;

    void AddArmoPos(TArmoModellPos* AArmoPos);   // takes ownership
    void AddArmoPos(int iPosNr, const QString& Tagesart, int Kapaz, int von1, int bis1, int von2, int bis2,
                    int von3, int bis3);
    // The first line for the weekday of the date; nil when none.
    const TArmoModellPos* PosFuer(int datum) const;
    void Assign(const TArmoModell& val);
    QString CommaText() const;
    void SetCommaText(const QString& value);
};

class TArbeitsplatz {
public:
    explicit TArbeitsplatz(const QString& aidPlae = QString());
    ~TArbeitsplatz();
    TArbeitsplatz(const TArbeitsplatz&) = delete;
    TArbeitsplatz& operator=(const TArbeitsplatz&) = delete;

    QString IDPlae;
    QString Benennung;
    QString Platzgruppe;
    QString AuswPlatzVon;
    QString ArmoModellID;
    int StandardKapaz = 86400;
    // Special capacities under the date as text; the first for a date holds.
    TStringObjectList<TKapazPos> KapaSonderList{true};
    TBelList Belegung{1};
    TDateTime DTStamp = 0;
    int Ueberzeit = 0;
    // "date=value" lines, sorted.
    QStringList GrobBelegungList;
    // The work model of an id in the data module this work place is stored
    // in (nullptr for an unknown id); set by the module when the work place
    // is stored in it, so that the work place need not know the module.
    std::function<const TArmoModell*(const QString&)> Arbeitsmodell;

    int AnzMitarbeiter() const { return FAnzMitarbeiter; }
    // 0 or less stores 1; more than 20 lanes is refused (EModelException).
    void SetAnzMitarbeiter(int value);

    void AddKapaz(const QString& AArmoModellID);
    void AddKapaz(int ADatum, TKapazPos* AKP);   // takes ownership; a second one for the date is freed
    void ClearKapasonderlist();
    // Everything but the occupancy.
    void Assign(const TArbeitsplatz& val);

    int GetKapazitaet(int ADatum) const;
    // Wall time to capacity time through the special capacity or the work
    // model's line; 0 with neither.
    int TimeToKapa(int datum, int zeit) const;
    TDateTime TimeToKapa(TDateTime Dt) const;

    void SetGrobBelegung(int ADatum, int Value);
    int GetGrobBelegung(int ADatum) const;

    // Capacity the bookings of all lanes take on the date; the second only
    // those of that order id and position number.
    int GetBelegt(int ADatum);
    int GetBelegtFAP(int ADatum, const TFAPItem* AFAP);

    void KapaBelegen(TFAPItem* AFAPItem);
    void KapaBelegen(TFAPItem* AFAPItem, int aPlatz, int Startdatum, int Startzeit);
    void KapaFreigeben(TFAPItem* FAP);

    // ---- capacity and gaps (points in capacity time) ----
    int CalcKapaDiff(int Startdatum, int Startzeit, int Enddatum, int Endzeit) const;
    void CalcEndTermin(int dlz, int Startdatum, int Startzeit, int& Enddatum, int& Endzeit) const;
    void CalcStartTermin(int dlz, int& Startdatum, int& Startzeit, int Enddatum, int Endzeit) const;
    int CheckLuecke(int& Startdatum, int& Startzeit, int& Enddatum, int& Endzeit, int Platz);
    int CheckLueckeVEnde(int& Startdatum, int& Startzeit, int& Enddatum, int& Endzeit, int Platz);
    int CheckMaxLuecke(int& Startdatum, int& Startzeit, int& Enddatum, int& Endzeit);
    int CheckMaxLueckeVEnde(int& Startdatum, int& Startzeit, int& Enddatum, int& Endzeit, int dlz);
    // Art 'B' forwards from the start, 'E' backwards from the end; the lane, 0 when none.
    int CheckStartEnde(char Art, int dlz, int& Startdatum, int& Startzeit, int& Enddatum, int& Endzeit);
    // Whether the interval lies whole in a gap of the lane: CheckLuecke's
    // answer, asked of that lane; false for a lane the work place does not have.
    bool IsLueckeFrei(int Startdatum, int Startzeit, int Enddatum, int Endzeit, int Platz);

    QString CommaText() const;
    void SetCommaText(const QString& value);

private:
    // The next date at or after datum (before it, for backwards) that has
    // capacity; kOffenesDatum (0) when none comes within kMaxLeereTage days.
    int NaechsterArbeitstag(int datum) const;
    int VorigerArbeitstag(int datum) const;
    // The capacity of the days von to bis, both included.
    qint64 KapazitaetSumme(int von, int bis) const;
    // CalcEndTermin and CalcStartTermin; false when they gave up on days
    // without capacity.
    bool EndTermin(int dlz, int Startdatum, int Startzeit, int& Enddatum, int& Endzeit) const;
    bool StartTermin(int dlz, int& Startdatum, int& Startzeit, int Enddatum, int Endzeit) const;

    int FAnzMitarbeiter = 1;
};
