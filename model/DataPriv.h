#pragma once
// The personal database module of the run: the connection, tables,
// parameters and birthdays of TPrivDatabase (core/PrivDatabase.h), and the
// logbook legs of table flugdat.
//
// One instance lives from step 9 of the start to the end of the program:
//
//   TDataPriv dataPriv;                  // connects, completes the tables
//   DataPriv()->SaveFlug(leg);
//
// A row of flugdat is keyed by (Tag, Leg). Tag is the duty day for a flight
// (type 1), for every other type the Central European date of the planned
// start; the times are UTC times of day:
//
//   flight LH400 of duty day 10.05.2021, 22:30-01:10 UTC   Tag 2021-05-10  Ab 22:30:00  An 01:10:00
//   simulator 10.05.2021 23:00-03:00 UTC (local 11.05.)    Tag 2021-05-11  Ab 23:00:00  An 03:00:00
//
// Reading gives both back as written: the flight's planned start 10.05.
// 22:30, the simulator's 10.05. 23:00 (its local date is the stored day).
//
// Legs of a duty day are numbered in the order they are flown, also across
// 00:00 UTC: legs at 20:00, 23:30 and 02:00 (next UTC day) are 1, 2, 3, and a
// new leg at 01:00 becomes 3 (the 02:00 leg moves to 4). A new leg at the
// time of a stored one goes after it; no stored row is ever overwritten.
//
// Threads: legs may be read on any thread (the statistics worker does); each
// thread reads through its own connection. Reading may select the profile of
// the leg's day (FindMuster); on threads other than the module's this only
// changes a copy that ends with the read.

#include "core/PrivDatabase.h"
#include "model/Flugbuchitem.h"
#include "model/LLEG.h"

#include <QSqlRecord>
#include <QVariant>

#include <array>
#include <memory>
#include <utility>
#include <vector>

class TSqlQuery;

// The columns of a flugdat row that make a leg, kept without the rest of the
// row (a run over many rotations holds thousands of them): only the values,
// in a fixed order, so that reading a leg from it finds no column by name.
// A column the result did not have stays an invalid QVariant.
struct TFlugdatZeile {
    static constexpr int Spalten = 20;
    std::array<QVariant, Spalten> Werte;
    bool MitTyp = false;   // whether the result had the column Typ
    qint64 RowId = -1;     // SQLite's rowid of the row, when the reader kept it
    // The column's value as SqlStorage::ToDateTime reads it. The day and
    // the four times of a row are worked out once and kept: a row kept for
    // several passes is read as often, and none of them changes those
    // columns (whoever does must build the row anew).
    TDateTime Zeitwert(int platz) const;
    // Works out the day and the four times now: afterwards reading the row
    // changes nothing in it, and several threads may read it side by side.
    void ZeitenVorweg() const;
    QVariant Tag() const;
    QVariant Leg() const;
    QVariant Typ() const;
    // How the filters of the queries on flugdat see a value, so that rows
    // kept beforehand are chosen as the query would choose them: stored as
    // text (SQLite gives NULL as a null QString), or as a number (integer
    // or real; NULL, a text or a blob is none), or as a blob (which sorts
    // after every text).
    static bool IstText(const QVariant& v);
    static bool IstZahl(const QVariant& v);
    static bool IstBlob(const QVariant& v);
    // The text of a value that IstText says is one, where it is (no copy).
    static const QString& Text(const QVariant& v);
    // The place in Werte of a column by its name in flugdat ("Bez", "PIC"; exact case), -1 for none.
    static int Platz(QLatin1String name);

    // The places of the leg's columns in a result (any letter case).
    static std::vector<int> Plaetze(const QSqlRecord& spalten);
    // The current row of an executed query, its columns found by Plaetze.
    static TFlugdatZeile Aus(const TSqlQuery& q, const std::vector<int>& plaetze);
    // The same into a row already in place (a row of a long vector is not
    // built beside it and moved in).
    static void Aus(const TSqlQuery& q, const std::vector<int>& plaetze, TFlugdatZeile& ziel);

private:
    mutable std::array<TDateTime, 5> m_zeiten{};
    mutable unsigned m_zeitenDa = 0;   // one bit for each of m_zeiten
};

class TDataPriv : public TPrivDatabase {
    Q_OBJECT
public:
    explicit TDataPriv(const QString& fileName = QString(), QObject* parent = nullptr);
    ~TDataPriv() override;

    // The module of the run; nullptr while there is none.
    static TDataPriv* Instance();

    // The module sits below the crews and the rotations, which read and
    // write through it; the two steps of its own that need them come from
    // above:
    //   - a leg read without an aircraft type asks the crew module for it
    //     (set by TDataCrew when it is made; it asks TDataCrew::Instance());
    //   - NextLayover reads the days of a rotation row as the rotation
    //     builds them: per duty day its local start date and night stop
    //     (set by the rotations' unit, model/UmlObj.cpp, at program start).
    using TMusterAusCrew = void (*)(TFlugbuchitem& aFlug);
    using TUmlaufNaechte = std::vector<std::pair<TDateTime, QString>> (*)(const QSqlRecord& aUmlauf);
    static void SetMusterAusCrew(TMusterAusCrew aFunktion);
    static void SetUmlaufNaechte(TUmlaufNaechte aFunktion);

    // The day under which the leg's row is stored: the duty day for a flight
    // (type 1), otherwise the local date of the planned start.
    static TDateTime SchluesselTag(const TFlugbuchitem& aFlug);
    // The day of the row AbgleichFlug merges the leg into: SchluesselTag,
    // or the duty day for a leg without a planned date; 0 when it has none.
    static TDateTime AbgleichSchluesselTag(const TFlugbuchitem& aFlug);

    // A new leg from a row of flugdat (all columns, any letter case). For
    // many rows of one result TFlugdatLeser reads the same faster.
    std::unique_ptr<TFlugbuchitem> ReadFlug(const QSqlRecord& ds) const;
    std::unique_ptr<TFlugbuchitem> ReadFlug(const TSqlQuery& ds) const;
    // The same leg from the columns of a row kept beforehand.
    std::unique_ptr<TFlugbuchitem> ReadFlug(const TFlugdatZeile& ds) const;

    // Inserts or updates the row of the leg with every column and notes its
    // day as changed; false for a leg without number (Leg < 0), which is not
    // stored. ESqlError when the database refuses: the caller's transaction
    // is undone then, and nothing of the logbook is lost.
    bool SaveFlug(const TFlugbuchitem& aFlug);
    // Merges an imported leg into its row (Tag: local date of the planned
    // start, the duty day for a flight or without planned date). A row edited
    // by hand (isManuellBearbeitet) keeps every value; otherwise the planned
    // data is taken (PIC only above 0) and what was typed into the stored
    // remark (free text, booked figures) kept beside the imported segments
    // (TFlugbuchitem::UebernimmGetipptes); actual times, registration,
    // landings, LVO and allowance mark are never written. Notes the duty day
    // (or that day) as changed. False for a leg without number or day;
    // ESqlError when the database refuses.
    bool AbgleichFlug(const TFlugbuchitem& aFlug);
    // The two without noting anything: the day the change belongs to (for
    // SaveFlug the row's key day, for AbgleichFlug the duty day or key day),
    // 0 when nothing was written. For the logbook service, which hands the
    // day back to its caller instead.
    TDateTime SchreibeFlug(const TFlugbuchitem& aFlug);
    TDateTime GleicheFlugAb(const TFlugbuchitem& aFlug);
    // After aFlug was merged (GleicheFlugAb): its row takes over what was
    // typed into aGespeicherteBemerkung, the remark of the row of the same
    // leg that the import deleted before it merged
    // (TFlugbuchitem::UebernimmGetipptes). A row edited by hand stays as it
    // is. True when the remark changed; nothing noted. ESqlError when the
    // database refuses.
    bool UebernimmGetipptes(const TFlugbuchitem& aFlug, const QString& aGespeicherteBemerkung);
    // Gives the leg its number within its duty day (0 for a whole-day entry)
    // and moves the later legs of that day one number up, in one transaction.
    int GetSetTagLeg(TFlugbuchitem& Flug);
    // The stored leg of duty day aDatum with that flight number (and
    // departure, unless aVon is empty); nullptr when there is none.
    std::unique_ptr<TFlugbuchitem> LoadFlug(TDateTime aDatum, const QString& aFlugnr, const QString& aVon);
    // LoadFlug on aDatum, the day before, the day after, then the same day a
    // month earlier; the first hit.
    std::unique_ptr<TFlugbuchitem> TryLoadFlug(TDateTime aDatum, const QString& aFlugnr, const QString& aVon);
    // The finder a leg log is prepared with: TryLoadFlug, and the profile of
    // the found leg's day selected, which the captain test of
    // TLLEG::PrepareFlug reads. Callers keep their own profile in a
    // TProfilStatusScope.
    TTryLoadFlugFunc LLEGFinder();

    // Stores a leg log: when the record is complete and its leg is found
    // (TryLoadFlug), the report's figures go into the leg (TLLEG::PrepareFlug)
    // and the leg is saved. False when nothing was stored; ESqlError when the
    // database refuses.
    bool LLEGInsFlugbuch(TLLEG& LLEG);

    // The night stop of the current or next duty day: the flight rotations
    // starting within today - 10 to today + 20 days are walked day by day;
    // a duty day begun (local date) today or earlier sets it, even to
    // nothing, a later one only while none is found. Empty when the
    // database is not connected. The caller's profile stays as it was.
    QString NextLayover();

private:
    friend class TFlugdatLeser;
    template<class Zeile>
    std::unique_ptr<TFlugbuchitem> LeseFlug(const Zeile& ds) const;

    void LegsEinesTages(TDateTime aTag, std::vector<std::unique_ptr<TFlugbuchitem>>& legs);
};

// Reads the legs of an executed query on flugdat row by row, as ReadFlug
// does, with the columns found once for the whole result:
//
//   TSqlQuery q(db, "select * from flugdat order by Tag, Leg");
//   q.Exec();
//   const TFlugdatLeser leser(priv, q);
//   while (q.Next()) { auto leg = leser.Lies(); int i = leser.Spalte("Muster"); q.Value(i) ... }
class TFlugdatLeser {
public:
    // q must have been executed; it must outlive the reader.
    TFlugdatLeser(const TDataPriv& priv, const TSqlQuery& q);
    // The leg of the current row.
    std::unique_ptr<TFlugbuchitem> Lies() const;
    // The index of a column of the result (any letter case), -1 when none.
    int Spalte(const QString& name) const;

private:
    const TDataPriv& m_priv;
    const TSqlQuery& m_q;
    QSqlRecord m_spalten;   // the names of the result's columns
    std::vector<int> m_index;
};

// Writes many legs as SchreibeFlug does, through statements prepared once,
// inside the caller's transaction (a take-over of thousands of legs):
//
//   TSqlTransaction ta(db);  TFlugSchreiber s(db);
//   for (leg : legs) s.Schreibe(*leg);   ta.Commit();
class TFlugSchreiber {
public:
    explicit TFlugSchreiber(const QSqlDatabase& db);
    ~TFlugSchreiber();
    // Inserts or updates the row (day, leg) with every column; the day, 0
    // for a leg without number (nothing written). ESqlError when the
    // database refuses.
    TDateTime Schreibe(const TFlugbuchitem& aFlug);

private:
    std::unique_ptr<TSqlQuery> m_lesen;
    std::unique_ptr<TSqlQuery> m_einfuegen;
    std::unique_ptr<TSqlQuery> m_aendern;
};

// The module of the run (TDataPriv::Instance()).
TDataPriv* DataPriv();
