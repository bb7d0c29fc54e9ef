#pragma once
// The one way into the logbook (tables flugdat, flugcrew, crew) for the rest
// of the program: views, view models and importers read and write legs only
// here. It shows nothing and notes nothing in a global; what happened comes
// back as data, and the caller tells the user.
//
//   auto monat = TFlugbuchService::LadeMonat(15.03.2024);
//       legs of 29.02. to 31.03., each with the key (Tag, Leg) of its row
//       exactly as stored; a leg read is corrected against the one before
//       it, so its own day or number may differ from the row it came from
//   ... edit monat.Fluege ...
//   auto e = TFlugbuchService::SpeichereMonat(*monat.Fluege, monat.Schluessel(), 01.02.2024);
//       the rows read are deleted and every leg written, in one transaction
//
//   TDienstplanUebernahme plan;  plan.LoeschenVon = 01.06.;  plan.LoeschenBis = 30.06.;
//   plan.Eintraege.push_back({leg, crew});  ...
//   auto u = TFlugbuchService::UebernimmDienstplan(plan);
//       automatic rows of June deleted, rows edited by hand kept, every leg
//       merged (AbgleichFlug), crews written; u.ErsterTag the earliest
//       changed day, u.NichtGespeichert the legs no row could take
//       stored 10.06. LH400 FRA 08:00, remark "Hotel(Inn)<6>Zimmer 12" (typed)
//       roster 10.06. LH400 FRA 08:30, remark "CheckIn(07:30)<6>"
//         -> 10.06. LH400 FRA 08:30, remark "CheckIn(07:30)<6>Zimmer 12"
//
// Rebuilding the rotations after a write. Every write that changes legs
// notes, in its own transaction, the day from which the rotations must be
// rebuilt (table uparam, "Flugbuch"/"NeuaufbauAb"; an earlier day wins). The
// rebuild runs straight after the commit, called by the writer's caller
// through Neuaufbau(), never inside the write's transaction: a roster's
// merge and the rebuild it causes are then two transactions, and the day
// stored with the merge is what ties them together. The rebuild clears the
// day in its own transaction; a rebuild that did not happen (the program
// was ended, the rebuild failed or was already running) leaves it stored,
// and the next start rebuilds from it before the logbook is shown.
//
// GUI thread only; every operation uses the connection of the personal
// database module (TDataPriv). Database errors are ESqlError unless an
// operation says otherwise.

#include "core/DateTime.h"
#include "model/Einsatzplan.h"
#include "model/FlugList.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class TCrewList;
class TFlugbuchitem;
class TLLEG;

// A leg read for editing with the key of the row it came from.
struct TGelesenerFlug {
    TFlugbuchitem* Flug = nullptr;   // owned by the month's list
    TZeilenSchluessel Schluessel;
};

// The legs of a month as read for editing.
struct TFlugbuchMonat {
    TDateTime Monat = 0;                  // its first day
    std::unique_ptr<TFlugList> Fluege;    // day and leg order; never nullptr
    std::vector<TGelesenerFlug> Zeilen;   // one per leg read, in list order

    // The keys of every row read (what a save replaces).
    QList<TZeilenSchluessel> Schluessel() const;
};

// What a write did.
struct TSchreibErgebnis {
    bool Gespeichert = false;   // false: nothing of it was stored
    TDateTime ErsterTag = 0;    // the earliest changed day; 0 when none
    QString Fehler;             // why it was not stored
};

// A crew member of an imported flight, as the crew tables take it.
struct TCrewEintrag {
    QString PkNr;
    QString VorName;
    QString Name;
    QString Fkt;
    QString Von;
    QString Nach;
    QString Platz{};   // seat
};

// One imported leg with its crew.
struct TDienstplanEintrag {
    TFlugbuchitem* Flug = nullptr;   // not owned; merged as it stands
    bool MitCrew = false;            // the flight's crew rows are replaced by Crew
    std::vector<TCrewEintrag> Crew;
    // Names and function of each member completed from table crew by the
    // personnel number first (a roster that gives a short key and a surname
    // only keeps what the crew table knows of that member).
    bool CrewErgaenzen = false;
};

// The crew list of one flight that is in the logbook already (or will be).
// The flight is (FlugNr, Von, UTC start date); the stored leg decides the day:
// a leg from Von to Nach on the day after the list's date moves the list there.
struct TCrewlisteEintrag {
    QString FlugNr;
    QString Von;
    QString Nach;
    TDateTime Datum = 0;   // UTC date of the list
    QString AC;            // the aircraft text written with position 0
    std::vector<TCrewEintrag> Crew;
};

struct TCrewlistenErgebnis : TSchreibErgebnis {
    std::vector<TDateTime> Tage;   // per list, the day it was stored under
};

// An imported roster as the logbook takes it over.
struct TDienstplanUebernahme {
    // The days whose automatically created rows the roster replaces.
    TDateTime LoeschenVon = 0;
    TDateTime LoeschenBis = 0;
    // In merge order, already date-corrected and numbered by the importer.
    std::vector<TDienstplanEintrag> Eintraege;
    // Merges one leg; AbgleichFlug of the personal database when empty.
    // The seam where tests let the merge fail.
    std::function<bool(const TFlugbuchitem&)> Abgleich;
};

struct TUebernahmeErgebnis : TSchreibErgebnis {
    // The legs no row could take (no number or no day); the rest is stored.
    std::vector<const TFlugbuchitem*> NichtGespeichert;
};

// What storing a leg log or booking figures did.
struct TLegDatenErgebnis : TSchreibErgebnis {
    // The logbook holds the leg; with Gespeichert false and Fehler empty
    // there was nothing to store.
    bool Gefunden = false;
};

// A stored row read whole, with the day it is stored under.
struct TFlugbuchZeile {
    std::unique_ptr<TFlugbuchitem> Flug;
    TDateTime Tag = 0;
};

// The crew of one flight as a crew list gives it. The flight is (FlugNr,
// Start, Datum) as the crew tables key it; its row at position 0 carries
// Strecke in Von and AC in Nach, the members follow from position 1.
struct TCrewlisteFlug {
    QString FlugNr;
    QString Start;
    TDateTime Datum = 0;
    QString Strecke;
    QString AC;
    std::vector<TCrewEintrag> Crew;
    bool NurLoeschen = false;   // the flight's rows are deleted and nothing written
};

// One member of a seniority or master-data list: only the columns given
// change in the crew row of PkNr (a new row when there is none). Columns
// are those of table crew; dates as TDateTime, 0 leaving the column unset.
struct TSenEintrag {
    QString PkNr;
    QList<QPair<QString, QVariant>> Spalten;
};

// Which old ranks a list replaces: cockpit (SenRang > 0), cabin
// (SenRang < 0) or none (master data).
enum class TSenLoeschen { Nichts, Cockpit, Kabine };

// The criteria of the flight search; empty texts and false marks are not used.
struct TFlugSuche {
    QString FlugNr;
    QString Von;
    QString Nach;
    QString KZ;
    QString Muster;
    QString Bemerkung;
    QString CrewName;
    bool DH = false;
    bool LeereMuster = false;
    QString AirlineCode;   // put in front of a flight number typed as digits
};

// The statement of a search: its lines and the values of its placeholders.
struct TSuchAbfrage {
    QStringList Zeilen;
    QList<QPair<QString, QVariant>> Parameter;
    QString Sql() const { return Zeilen.join(QLatin1Char('\n')); }
};

// A stored event leg with the key of its row.
struct TEreignisZeile {
    std::unique_ptr<TFlugbuchitem> Flug;
    TZeilenSchluessel Schluessel;
};

// A row of table geburtstag: Tag "MMDD", Jahr the year of birth (1000: none).
struct TGeburtstagEintrag {
    QString Tag;
    int Jahr = 1000;
    QString Name;
};

// The night stop of a duty day of a flight rotation; empty when the day
// ends at the home base.
struct TNachtstopp {
    TDateTime Tag = 0;   // the duty day's Central European start date
    QString Ort;
};

// A leg of a rotation as the crew member knows it: the flight number and the
// departure on the day of its planned UTC start.
struct TBeinKennung {
    TDateTime Tag = 0;   // UTC date of the planned start
    QString FlugNr;
    QString Von;
    bool operator==(const TBeinKennung&) const = default;
};

// What finds a rotation again once the rotations were rebuilt or another
// logbook was put in place: the key of its row (its start) and its type;
// for when its start moved, its period, its first duty day and its legs
// (a rebuild may number it anew, so its number does not find it).
struct TEinsatzKennung {
    TDateTime Schluessel = 0;   // the start date of its row (TUmlObj::SchluesselDatum)
    TDateTime Startzeit = 0;    // UTC time of day of its start
    int Typ = 0;
    TDateTime Start = 0;        // UTC
    TDateTime Ende = 0;         // UTC
    TDateTime ErsterTag = 0;    // local date of its start
    std::vector<TBeinKennung> Beine;   // without layover rows
};

// A route flown, for the globe: departure, destination and how often.
struct TRoute {
    QString Von;
    QString Nach;
    int Anzahl = 0;
};

// A leg found, with the crew member through whom it was found.
struct TSuchTreffer {
    std::unique_ptr<TFlugbuchitem> Flug;
    QString CRName;   // first name, a blank, last name; empty without crew name
};

class TFlugbuchService {
public:
    TFlugbuchService() = delete;

    // ---- reading

    // The legs of the month of aDate and of the day before it, with their
    // crews and the keys of their rows; the current profile stays as it was.
    static TFlugbuchMonat LadeMonat(TDateTime aDate);
    // The legs of aStart to aEnde (and the day before aStart), as TEinsatzplan
    // reads them.
    static std::unique_ptr<TFlugList> FluegeVonBis(TDateTime aStart, TDateTime aEnde, bool aWithCrew);
    // Departure, arrival and planned UTC times of day of the latest stored
    // flight with that number; false when there is none.
    static bool LetzterFlug(const QString& aFlugNr, QString& aVon, QString& aNach, TDateTime& aAb, TDateTime& aAn);
    // The crew of a leg as the crew tables hold it now (TDataCrew::GetCrewlist
    // with the legs around it); an empty list without crew module.
    static std::unique_ptr<TCrewList> CrewListe(const TFlugbuchitem* aVorFlug, const TFlugbuchitem& aFlug,
                                                const TFlugbuchitem* aNachFlug);

    // ---- the month's save

    // Deletes the rows of aGelesen, writes the numbered legs of aFluege,
    // then numbers and writes the new ones (Leg < 0), and notes aNeuaufbauAb
    // for the rebuild, all in one transaction. When anything fails nothing
    // is stored and the numbers given to new legs are taken back. Never
    // raises.
    static TSchreibErgebnis SpeichereMonat(TFlugList& aFluege, const QList<TZeilenSchluessel>& aGelesen,
                                           TDateTime aNeuaufbauAb);

    // Deletes the rows of aGelesen in one transaction; the first day
    // deleted, 0 when none was there.
    static TDateTime LoescheZeilen(const QList<TZeilenSchluessel>& aGelesen);

    // ---- an imported roster

    // Deletes the automatic rows of the period (rows edited by hand stay),
    // merges every leg, writes the crews and notes the earliest changed day
    // for the rebuild, in one transaction. A leg the roster still holds (a
    // deleted row of the same row day, flight number and departure) keeps
    // what was typed into its remark, its free text and booked figures
    // (TDataPriv::UebernimmGetipptes); everything else of it is the
    // roster's. A leg no row can take is listed
    // and passed over; any other failure undoes everything (Gespeichert
    // false, Fehler set). Two legs of the plan on one row (day and leg) are
    // refused before anything is touched, Fehler naming the day. Never
    // raises. An empty roster does nothing.
    static TUebernahmeErgebnis UebernimmDienstplan(const TDienstplanUebernahme& aPlan);

    // Replaces the crews of the flights by the lists (table flugcrew; the
    // members go into crew), each list under the day of its stored leg, and
    // notes the earliest day for the rebuild, all in one transaction. Never
    // raises; on a failure nothing is stored.
    static TCrewlistenErgebnis UebernimmCrewlisten(const std::vector<TCrewlisteEintrag>& aListen);

    // Merges one imported leg into its row (TDataPriv::AbgleichFlug) without
    // noting anything; false when no row can take it. For the take-over's
    // Abgleich and the importers' seams.
    static bool AbgleichFlug(const TFlugbuchitem& aFlug);

    // ---- figures of one flown leg

    // Stores a leg log in its leg (TLLEG::PrepareFlug over
    // TDataPriv::TryLoadFlug) and notes the leg's day for the rebuild, in one
    // transaction. A record without off-block time (FlOUT -1) or incomplete
    // (not isOK) changes nothing: a report without times must not wipe the
    // registration and landings of a flown leg. 00:00 is a time like any
    // other. Never raises.
    static TLegDatenErgebnis UebernimmLLEG(TLLEG& aLLEG);
    // Writes booking figures (TBuchung raw text) into the booking segment of
    // the leg of that flight number and departure whose duty day is aDatum
    // (TDataPriv::LoadFlug: rows of that day and the day before) and notes
    // its day for the rebuild, in one transaction. Gefunden false when there
    // is no such leg. Never raises.
    static TLegDatenErgebnis SpeichereBuchung(const QString& aFlugNr, const QString& aVon, TDateTime aDatum,
                                              const QString& aRawData);
    // Writes the delay entries (joined by character 6, TFlugbuchitem::SetDelay)
    // into the leg of that flight number whose duty day is aDatum (any
    // departure) and notes its day for the rebuild, in one transaction.
    // Gefunden false when there is no such leg. Never raises.
    static TLegDatenErgebnis SpeichereDelay(const QString& aFlugNr, TDateTime aDatum, const QString& aDelay);

    // ---- the crew of one leg

    // Replaces the stored crew of the leg's flight (flight number, departure,
    // planned UTC start date): the row of the aircraft type (position 0,
    // aAC) and the members in order from position 1, each member also kept
    // in the crew table; the leg's duty day is noted for the rebuild. One
    // transaction; nothing is stored when any part fails. Never raises.
    static TSchreibErgebnis SpeichereCrew(const TFlugbuchitem& aFlug, const QString& aAC,
                                          const std::vector<TCrewEintrag>& aCrew);
    // The latest day before aDatum on which the user flew with the member;
    // 0 when never or the database is not open.
    static TDateTime LetztGeflogenAm(const QString& aPkNr, TDateTime aDatum);
    // ---- the roster chart

    // The rotations and duties starting or ending in aStart..aEnde (days,
    // aEnde excluded), as the chart draws them; their legs load on first use.
    static std::unique_ptr<TUmlaufList> LadeEinsaetze(TDateTime aStart, TDateTime aEnde);
    // The identity of a rotation (one shown, about to be read anew).
    static TEinsatzKennung Kennung(const TBaseUmlObj& aUml);
    // The rotation as the logbook holds it now (art 2, as LadeEinsaetze reads
    // it): the row under the same key and of the same type; else, when its
    // start moved, the rotation of that type around its period that holds
    // the most of its legs, or, holding none of them, the first that holds
    // its first duty day. nullptr when the logbook holds none of these or is
    // not open.
    //
    //   shown LH400 06:00-18:30, a leg added at 20:00  -> the row of 06:00, ending later
    //   shown LH400 02.07. 06:00 - LH402 03.07., LH400 cancelled
    //                                                  -> LH401 02.07. 09:00 - LH402 03.07.
    //   the same, LH398 01.07. 18:00 added before it   -> LH398 01.07. 18:00 - LH402 03.07.
    //   shown LH405 02.07. 20:00 - LH402 03.07., both flights renumbered
    //                                                  -> the rotation over 02.07.
    //   shown a duty the logbook no longer holds       -> nullptr
    static std::unique_ptr<TUmlObj> FindeEinsatz(const TEinsatzKennung& aKennung);
    // The legs of the rotations given, read for all of them at once; each
    // rotation takes its own from them (TUmlaufFluege::Lade).
    static std::unique_ptr<TUmlaufFluege> UmlaufFluege(const std::vector<const TUmlObj*>& aUmlaeufe);
    // The days-off entitlement, the days without duty and the credited
    // hours (BZW) of the month of aDate.
    static int Anspruch(TDateTime aDate);
    // Anspruch of aAnzahl months from the month of aVon on, one entry a
    // month, read in one statement for all of them.
    static std::vector<int> Ansprueche(TDateTime aVon, int aAnzahl);
    static int FreieTage(TDateTime aDate);
    static double BZWMonat(TDateTime aDate);
    // Deletes the rotation's row and its legs and notes its UTC start date
    // for the rebuild, in one transaction; the caller runs Neuaufbau. Never
    // raises: Gespeichert false and Fehler when nothing was deleted.
    static TSchreibErgebnis LoescheEinsatz(TUmlObj& aUml);

    // ---- whole legs (text import, take-over of other logbooks)

    // Every row in day and leg order, as the logbook text export writes it.
    // The current profile stays as it was.
    static std::vector<TFlugbuchZeile> AlleZeilen();
    // The rows a logbook printout of a range ending on aBis can show or
    // count, as AlleZeilen reads them: every row stored on or before the day
    // after aBis (a leg starts at most a day before the day of its row) of
    // the types chosen: flights (etEinsatz), simulator duties (etSimulator)
    // and the other types. Rows of other types are left in the database. The
    // current profile stays as it was.
    static std::vector<TFlugbuchZeile> DruckZeilen(TDateTime aBis, bool aFluege, bool aSimulator, bool aAndere);

    // The legs the total statistics count: flight, simulator and training
    // rows (types 1, 3, 14) in day and leg order, each dated against the one
    // before it. aLeg gets the previous leg (none for the first), the leg,
    // the rows read before it and the number of rows; it stops the read by
    // returning false. Runs on any thread through that thread's connection,
    // the profile changed only in a copy; ESqlError when the database is not
    // open or the read fails.
    static void StatistikFluege(
        const std::function<bool(const TFlugbuchitem* aVorher, const TFlugbuchitem& aFlug, int aLauf, int aGes)>& aLeg);

    // The aircraft types of the flights and simulator duties that are not
    // deadheads, sorted, without duplicates; when no row has a type yet the
    // types are first derived from the registrations (PruefeMuster).
    static QStringList StatistikMuster();

    // Inserts or updates the row (day, leg) of every leg with all its
    // columns and, where MitCrew is set, replaces the flight's crew rows;
    // notes the earliest day for the rebuild; all in one transaction. A leg
    // without number or any database failure undoes everything (Gespeichert
    // false, Fehler naming the leg). Never raises.
    static TSchreibErgebnis SpeichereFluege(const std::vector<TDienstplanEintrag>& aFluege);

    // Sets the aircraft types of all rows from their registrations.
    static void PruefeMuster(bool aProgress);

    // ---- crew lists

    // The stored leg of that flight number and route from the day before
    // aDatum to the day after; aDatum becomes its planned UTC start date.
    static bool FindeFlug(TDateTime& aDatum, const QString& aFlugNr, const QString& aVon, const QString& aNach);
    // The departure of the simulator duty aFlugNr of duty day aDatum; the
    // home base when there is none.
    static QString SimOrt(const QString& aFlugNr, TDateTime aDatum);
    // Replaces the crew rows of every flight (members into table crew) in
    // one transaction; the changed days are noted for the rebuild. Never
    // raises.
    static TSchreibErgebnis SchreibeCrewlisten(const std::vector<TCrewlisteFlug>& aFluege);

    // Clears the old ranks of aLoeschen and stores every member of the
    // list, in one transaction: a failure keeps the old ranks. Nothing of
    // the logbook changes, so no rebuild is noted. Never raises.
    static TSchreibErgebnis SpeichereSenListe(const std::vector<TSenEintrag>& aListe, TSenLoeschen aLoeschen);

    // ---- events and birthdays

    // Every leg of that duty type, by day, date-corrected as a leg of its own
    // (no duty before it), with the key of its row.
    static std::vector<TEreignisZeile> LadeTyp(int aTyp);
    // Deletes the rows of aLoeschen, numbers and writes every leg of aNeu
    // and notes the earliest changed day for the rebuild, in one
    // transaction; nothing is stored when anything fails (the numbers given
    // are taken back). Never raises.
    static TSchreibErgebnis SpeichereEreignisse(const std::vector<TFlugbuchitem*>& aNeu,
                                                const QList<TZeilenSchluessel>& aLoeschen);
    static std::vector<TGeburtstagEintrag> LadeGeburtstage();
    // Deletes the rows of aLoeschen (Tag, Jahr and Name alike), then inserts
    // aNeu, in one transaction; a birthday stored already is kept as it is.
    // Nothing of the logbook changes, so no rebuild is noted. Never raises.
    static TSchreibErgebnis SpeichereGeburtstage(const std::vector<TGeburtstagEintrag>& aNeu,
                                                 const std::vector<TGeburtstagEintrag>& aLoeschen);

    // ---- where the crew member stays

    // The duty days of the flight rotations that start after aVon and
    // before aBis, in order, each with its night stop. The current profile
    // stays as it was.
    static std::vector<TNachtstopp> Nachtstopps(TDateTime aVon, TDateTime aBis);

    // ---- the globe

    // The routes flown other than as deadhead, legs with the same departure
    // and destination skipped, the most flown first (ties by code). Runs on
    // any thread through that thread's connection; ESqlError when the read
    // fails or the database is not open.
    //
    //   FRA-JFK three times, JFK-FRA once, FRA-FRA, FRA-MUC as DH
    //     -> {FRA, JFK, 3}, {JFK, FRA, 1}
    static std::vector<TRoute> Routen();

    // True when the logbook holds at least one row; false also without an
    // open database.
    static bool HatZeilen();

    // ---- the rebuild after a write

    // The day from which the rotations still wait to be rebuilt; 0 for none.
    static TDateTime OffenerNeuaufbau();
    // Rebuilds the rotations from the day stored (with progress unless
    // silent), or from aAb when that is earlier; nothing when neither is
    // set. True when rebuilt or nothing was to do. A failure has been shown
    // by the rebuild; an error of the allowances reaches the caller.
    static bool Neuaufbau(bool aSilent, TDateTime aAb = 0);
    // Called by the rebuild inside its storing transaction: a stored day the
    // rebuild from aStart (0: everything) covers is cleared.
    static void NeuaufbauErledigt(TDateTime aStart);
    // Notes, inside the caller's open transaction, the day from which the
    // rotations must be rebuilt (an earlier day stored stays); 0 or less:
    // all of them (stored as the first day there is, 31.12.1899, whose
    // rebuild starts before every leg). One read and one write of uparam.
    static void NeuaufbauVormerken(TDateTime aTag);

    // ---- the flight search

    static TSuchAbfrage SuchAbfrage(const TFlugSuche& aSuche);
    // The legs matching every criterion; letter case is ignored for every
    // letter, also "Ü" against "ü". The current profile stays as it was.
    static std::vector<TSuchTreffer> SucheFluege(const TFlugSuche& aSuche);

    // ---- reading with the current profile kept

    // Whether the personal database is open.
    static bool IstOffen();

    // A typed flight number as stored: digits padded to three, a leading "0"
    // of four characters dropped, aAirlineCode in front.
    static QString NormalisiereFlugNr(const QString& aText, const QString& aAirlineCode);

    // ---- test hook

    // Called by Neuaufbau before it rebuilds, after the write committed: a
    // test ends the process there to show that the rebuild is not lost.
    static void SetVorNeuaufbauHook(std::function<void()> aHook);
};
