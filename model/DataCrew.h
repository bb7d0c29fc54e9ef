#pragma once
// The crew tables of the personal database: crew members (table crew) and
// who flew on which flight (table flugcrew). The module has no connection of
// its own; it works on the personal database's connection of the calling
// thread.
//
// A flight is (FlugNr, Start, Datum): flight number, departure and UTC date.
// Its row at Position 0 describes the flight itself (Nach: the equipment
// code, PkNr may be empty); rows from Position 1 on are the crew, with the
// flight numbers of each member's previous and next flight in Von and Nach:
//
//   LH400 FRA 10.05.2021  0  Nach "744"
//   LH400 FRA 10.05.2021  1  CP MEIER   Von ""       Nach "LH401"
//   LH400 FRA 10.05.2021  2  FO BAUER   Von "LH399"  Nach "LH401"
//
//   With the user's previous leg LH399 and next leg LH401, MEIER joins here
//   (Kommt) and BAUER does not; neither leaves (geht).
//
// Crew lists come sorted captain, senior first officer, first officer,
// flight engineer, additional crew, purser, others; then by Position.
//
// Month views preload a date range once (PreloadCrewlisten) and take each
// leg's crew and equipment from it. The preload is read again when the range
// changes or anything was written to the database since.

#include "core/DateTime.h"
#include "core/PrivDatabase.h"
#include "model/CrewList.h"
#include "model/DataPriv.h"
#include "model/Flugbuchitem.h"

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QVector>

#include <memory>

class TSqlQuery;

// 0 captain, 1 senior first officer, 2 first officer, 3 flight engineer,
// 4 additional crew, 5 purser, 6 any other (the tests of TCrew in that order).
int CrewRang(const TCrew* crew);
// By CrewRang, then by Position.
int CompareCrew(const TCrew* a, const TCrew* b);
// The aircraft type of an equipment code ("32J" -> "A320"); a code not in
// the table stays as it is.
QString MusterVonAusruestung(const QString& code);

// One flight as the crew tables key it.
struct TCrewFlug {
    QString FlugNr;
    QString Start;
    TDateTime Datum = 0;   // UTC date
};

// One row of flugcrew as a query gave it, with the columns of crew when the
// query joined them.
struct TCrewZeile {
    QString FlugNr;
    QString Start;
    TDateTime Datum = 0;
    int Position = 0;
    QString PkNr;
    QString Fkt;
    QString SFkt;             // a second function column some queries give
    QString Von;
    QString Nach;
    QString Platz;
    bool MitCrew = false;     // the query has the column "Name"
    QString Vorname;
    QString Name;
    TDateTime Geburtstag = 0;
    TDateTime SenDatum1 = 0;
    TDateTime SenDatum2 = 0;
    QString Kurs;

    // The current row of a query, by column name (any letter case).
    static TCrewZeile Aus(const TSqlQuery& DS);
};

class TDataCrew : public QObject {
    Q_OBJECT
public:
    // priv: the personal database module (the running one when none is given).
    explicit TDataCrew(TDataPriv* priv = nullptr, QObject* parent = nullptr);
    ~TDataCrew() override;
    TDataCrew(const TDataCrew&) = delete;
    TDataCrew& operator=(const TDataCrew&) = delete;

    // The module of the run; nullptr while there is none.
    static TDataCrew* Instance();

    // Inserts or updates the member (nothing for an empty PkNr). PkNr and
    // names are stored in upper case; Fkt and Flotte only when given, the
    // dates and SenRang only when not 0. ESqlError when the database refuses.
    void InsertCrew(const QString& PkNr, const QString& Vorname, const QString& Nachname, const QString& Fkt,
                    const QString& Flotte, TDateTime Geburtstag, TDateTime Sendat1, TDateTime Sendat2, int SenRang);
    // Inserts or updates the row (FlugNr, start, Datum, Posi). Nothing for a
    // crew position (1 and up) without PkNr; Fkt is cut to 6 characters.
    // Notes Datum as changed (TAktuell) unless aNotieren is false (the
    // logbook service hands the day to its caller instead). ESqlError when
    // the database refuses.
    void InsertFlugCrew(const QString& FlugNr, const QString& start, TDateTime Datum, const QString& Fkt,
                        const QString& PkNr, const QString& Von, const QString& Nach, int Posi, const QString& Platz,
                        bool aNotieren = true);
    // Deletes every row of the flight and notes Datum as changed (unless aNotieren is false).
    void DeleteFlugcrew(const QString& FlugNr, const QString& start, TDateTime Datum, bool aNotieren = true);
    // Upper-cases the names and completes them (and an empty Fkt) from crew.
    void FillUpCrewname(const QString& PkNr, QString& Vorname, QString& Nachname, QString& Fkt);
    // The latest day before Datum on which the user flew with the member; 0 when never.
    TDateTime LetztGeflogenAm(const QString& PkNr, TDateTime Datum);

    // ---- for a logbook leg: the flight is (FlugNr, Von, planned UTC start
    // date); VorFlug and NachFlug are the user's legs before and after it
    // (nullptr: none), which decide whether a member joins or leaves here.

    // A new crew member from the current row of a query.
    static TCrew* GetCrew(const TFlugbuchitem* VorFlug, const TFlugbuchitem* NachFlug, const TSqlQuery& DS);
    std::unique_ptr<TCrewList> GetCrewlist(const TFlugbuchitem* VorFlug, const TFlugbuchitem& Flug,
                                           const TFlugbuchitem* NachFlug);
    std::unique_ptr<TCrewList> GetMonthCrewlist(const TFlugbuchitem* VorFlug, const TFlugbuchitem& Flug,
                                                const TFlugbuchitem* NachFlug);
    // True when the preloaded flight rows hold the leg: its AC becomes the
    // aircraft type of the row, and so does Muster when the leg has another
    // type, no registration, is no simulator duty and the type is an Airbus
    // or Boeing ("A..." or "B...").
    bool CheckCrewVorhanden(TFlugbuchitem& Flug) const;
    // Looks for a stored leg with that flight number and route from the day
    // before SD to the day after (dates corrected leg by leg); SD becomes its
    // planned UTC start date. A leg on SD itself wins; otherwise the last one
    // found. False and SD unchanged when there is none.
    bool RichtigerFlug(TDateTime& SD, const QString& aFlugNr, const QString& aVon, const QString& aNach);
    // The flight of a leg as the crew tables key it.
    static TCrewFlug FlugVon(const TFlugbuchitem& Flug);

    // ---- by flight key
    // A new crew member from a row; vorFlugNr and nachFlugNr are the flight
    // numbers of the user's legs before and after (nullptr: none).
    static TCrew* GetCrew(const QString* vorFlugNr, const QString* nachFlugNr, const TCrewZeile& row);
    // The crew of a flight straight from the tables, each member with the
    // day the user last flew with him; sorted.
    std::unique_ptr<TCrewList> GetCrewlist(const QString* vorFlugNr, const TCrewFlug& flug, const QString* nachFlugNr);
    // The crew of a flight from the preloaded rows (positions 1 and up with a
    // PkNr); sorted; empty when the flight is not preloaded.
    std::unique_ptr<TCrewList> GetMonthCrewlist(const QString* vorFlugNr, const TCrewFlug& flug,
                                                const QString* nachFlugNr);
    // True when the preloaded flight rows hold the flight; ac: its aircraft
    // type (MusterVonAusruestung of the row's Nach).
    bool PreloadAusruestung(const TCrewFlug& flug, QString& ac) const;

    // Loads the crew rows of the days aSD <= Datum < aED, unless that range is
    // loaded and unchanged (doit: load in any case).
    void PreloadCrewlisten(TDateTime aSD, TDateTime aED, bool doit = false);
    // The range loaded now (0, 0 before the first preload).
    void GetPreloadRange(TDateTime& aSD, TDateTime& aED) const;

private:
    TDataPriv* Priv() const;
    static QString Schluessel(const TCrewFlug& flug);

    TDataPriv* m_priv;

    mutable QMutex m_mutex;
    bool m_geladen = false;
    TDateTime m_von = 0;
    TDateTime m_bis = 0;
    TPrivDatabase::TStand m_stand;
    QVector<TCrewZeile> m_monat;                    // in the order of the month query
    QHash<QString, QVector<int>> m_monatIndex;      // flight -> rows of m_monat
    QHash<QString, QString> m_ausruestung;          // flight -> Nach of its Position-0 row
};

// The module of the run (TDataCrew::Instance()).
TDataCrew* DataCrew();
