#pragma once
// A rotation as stored: one row of table flugbuch of the personal database,
// keyed by its UTC start date and time (a whole free day by its local start
// date). The row gives the period, type, number, credits and stored rest;
// the legs come from table flugdat the first time a list is read, and are
// grouped into duty days (TSchicht) again.
//
//   flugbuch  Startdatum 2019-03-14  Startzeit 06:35:00  EndDatum 2019-03-15  EndZeit 14:10:00
//             UmlNr "4711"  Typ 1  BZWCOC 12.5  BZWCOC2 0  RZ 2
//
//   TUmlObj uml(EncodeDate(2019, 3, 14), EncodeTime(6, 35, 0, 0), 2);
//   uml.Key()          "190314-0735"  (Central European start)
//   uml.UmlRZ          172800         (RZ below 10 counts days)
//   uml.UmlBZW         12.5           (no legs read for it)
//   uml.SchichtList()  reads the legs of 14.03. to 16.03. that lie within the period
//
// Loading takes the rows of the period's days in order (duty days first by
// local date for an absence, by UTC date otherwise, one day more at the end),
// keeps for a flight rotation the rows that may share a flight duty day
// (types 1, 3, 4, 5, 8, 14), for any other only rows of its own type, and
// drops legs starting more than 0.001 day before the period or ending more
// than 0.001 day after it. The legs are read with the profile of the
// rotation's day; the caller's current profile stays as it was.
//
// Database errors pass to the caller as ESqlError.

#include "model/BaseUmlObj.h"
#include "model/DataPriv.h"
#include "model/Schicht.h"

#include <QSqlDatabase>

#include <bitset>
#include <deque>
#include <optional>
#include <span>
#include <vector>

#include <QSqlRecord>

class TSqlQuery;
class TFlugdatVorrat;

// The columns of a flugbuch row a rotation is read from, as the database
// gave them: a run over many rows takes them by their place in its query
// instead of finding every column by name for every row.
struct TUmlZeile {
    QVariant UmlNr;
    std::optional<QVariant> Typ;   // none: the query has no column Typ (a flight rotation)
    QVariant Startdatum;
    QVariant Startzeit;
    QVariant EndDatum;
    QVariant EndZeit;
    QVariant RZ;
    QVariant BZWCOC;
    QVariant BZWCOC2;
};

class TUmlObj : public TBaseUmlObj {
    Q_OBJECT
    Q_PROPERTY(int art MEMBER art NOTIFY Changed)
public:
    // Enters the allowances again from a day on, while the expense account
    // is active. Loeschen needs it; the expense account's unit
    // (model/KontoList.cpp), which builds on the rotations, sets it at
    // program start.
    using TSpesenEintragen = void (*)(TDateTime aDate);
    static void SetSpesenEintragen(TSpesenEintragen aFunktion);

    // An empty rotation, art 0.
    explicit TUmlObj(QObject* parent = nullptr);
    // The flugbuch row with that UTC start date (SD, the day) and time of day
    // (SZ); empty when there is none. art -3 and -5 are refused
    // (EQuarnException "Falscher Konstructor").
    TUmlObj(TDateTime SD, TDateTime SZ, int aart, QObject* parent = nullptr);
    // The current row of a query on flugbuch; the same refusal.
    TUmlObj(const TSqlQuery& DS, int aart, QObject* parent = nullptr);
    TUmlObj(const QSqlRecord& DS, int aart, QObject* parent = nullptr);
    TUmlObj(const TUmlZeile& zeile, int aart, QObject* parent = nullptr);

    // 0 empty, 2 read from flugbuch, 4 drawn by the total statistics.
    int art = 0;

    void Assign(const QObject* Source) override;
    void LoadFlugList() override;
    // The same legs as LoadFlugList, taken from rows read beforehand for
    // many rotations; from the database when the rows do not reach back to
    // the rotation's first day. Without `ruhezeit` the rest is not worked
    // out again for the legs (a run that only needs the legs, such as the
    // allowances, leaves UmlRZ as it was read).
    void LoadFlugListAus(TFlugdatVorrat& vorrat, bool ruhezeit = true);
    // The days whose rows LoadFlugList reads.
    std::pair<TDateTime, TDateTime> LadeTage() const;
    std::unique_ptr<TBaseSchicht> CreateSchicht() const override;

    TSchicht* GetSchicht(int idx) const override;
    TSchicht* FindSchicht(TDateTime dt) const override;
    TSchicht* NextSchicht(const TBaseSchicht* MSchicht) const override;

    // 2 for a Condor profile (the caller's) when more than 4 days are layover days, else 0.
    int AbzugAnspruch() const;

    // Writes the rotation's row (key: the local start date for a whole free
    // day, else the UTC start date; the UTC start time) and its number into
    // the rows of its legs, in one transaction. False, and nothing written,
    // when a row with that key exists. ESqlError when the database refuses.
    bool Speichern();
    // Deletes the rotation's row and its legs (loaded first) and, while the
    // expense account is active, enters the allowances again from the month
    // of its UTC start on, in one transaction. ESqlError when the database
    // refuses, ESpesenException when the allowances cannot be entered; then
    // nothing is deleted.
    bool Loeschen();

    // The key date of the row: the local start date for a whole free day
    // (IsFreierTag), otherwise the UTC start date.
    TDateTime SchluesselDatum() const;

private:
    void ReadUml(const QSqlRecord& DS);
    void ReadUml(const TUmlZeile& zeile);
    void LadeFluege(std::span<const TFlugdatZeile* const> zeilen, bool ruhezeit = true);
    void ReadFluege(std::span<const TFlugdatZeile* const> zeilen);
    static void PruefeArt(int aart);
};

// The rows of flugdat from a day on, read in one query for a run over many
// rotations (the allowances of a whole career), ordered as LoadFlugList reads
// them. Days are compared as stored, the way the database compares them.
// The query is read on only as far as the rotations asked for reach, and
// rows before the first day asked for are let go: a run in order of the
// rotations' first days holds no more than a few weeks of legs at a time.
// Asked for days already let go, it answers false, as for days before `ab`.
// Given a rotation type, it leaves out the rows of a type such a rotation
// never takes (the days off, for the flight rotations) and serves only
// rotations of that type (the others read from the database).
class TFlugdatVorrat {
public:
    TFlugdatVorrat(const QSqlDatabase& db, TDateTime ab, int typ = etKeiner);
    // The same rows chosen from `alle`: every row of flugdat as it is stored
    // now, given by address in order of day and leg, as the query would read
    // them (a run that has just read and written the whole table asks the
    // database no more). The rows are not copied: they must outlive the store.
    TFlugdatVorrat(std::span<const TFlugdatZeile* const> alle, TDateTime ab, int typ = etKeiner);
    // The rotation type the rows were chosen for; etKeiner: all rows.
    int Typ() const { return m_typ; }
    ~TFlugdatVorrat();
    // The rows whose day lies from von to bis, valid up to the next call;
    // false when von lies before the first day read or kept.
    bool Zeilen(TDateTime von, TDateTime bis, std::span<const TFlugdatZeile* const>& zeilen);

private:
    void LiesBis(const QString& letzter);
    // The types of Weg as a set: the numbers from etKeiner on, each at its place.
    using TWegMenge = std::bitset<65>;
    // Keeps the row given when the query would read it; weg: Weg(m_typ).
    void Waehle(const TFlugdatZeile& z, const TWegMenge& weg);
    // The types a rotation of type typ never takes (etKeiner to 63).
    static QList<int> Weg(int typ);

    QString m_ab;   // no day before this one is held
    int m_typ = etKeiner;
    std::unique_ptr<TSqlQuery> m_q;
    std::vector<int> m_plaetze;
    bool m_ende = false;
    size_t m_anfang = 0;             // rows before this one are let go
    std::vector<QString> m_tage;     // the stored day of each row
    std::vector<const TFlugdatZeile*> m_zeilen;
    // The rows read from the query (m_zeilen points into them); a deque,
    // so that rows let go at the front leave the others where they are.
    std::deque<TFlugdatZeile> m_gelesen;
};
