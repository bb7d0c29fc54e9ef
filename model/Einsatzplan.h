#pragma once
// The roster as the rest of the program asks the personal database for it:
// the logbook legs of a month or a day range, the duties and rotations
// (rows of table flugbuch) that touch a range, the last and the next flight
// rotation, the legs whose leg log is still missing, the deletion of the
// automatically created rows before an import writes a new roster, the days
// off, the days-off entitlement and month sums over the legs.
//
// No state: every operation opens its own statement on the personal
// database module of the run (TDataPriv) and hands back a new result the
// caller owns. Days are whole days: the time of day of a date passed in is
// dropped.
//
//   AlleFluegeVonBis(01.03.2024, 31.03.2024)    legs of 29.02. to 31.03.
//                                                (the day before belongs to
//                                                a duty day begun then); none
//                                                of 01.04., though it is read
//   AlleEinsaetzeImMonat(15.03.2024)            rotations whose flugbuch row
//                                                starts or ends in March:
//                                                28.02.-02.03. is one,
//                                                25.02.-05.04. is not
//   GetBZW(15.03.2024)                          the legs' BZW68 of March; a leg
//                                                31.03. 20:00 - 01.04. 04:00 UTC
//                                                with BZW68 8.0 adds its half, 4.0
//   GetAnspruch, 30 days, 3 of leave, base 10:  R(R(27 / 30 * 10) / 10 * 10) = 9
//                                                (R: halves to the even number)
//
// Automatically created logbook rows are told from hand-made ones by
// IsManuelleZeile: a flight, simulator, ground or training row (types 1, 3,
// 5, 14) with an actual time, a landing or a registration, and every row of
// type 9, was touched by hand and survives a new import.

#include "core/Basetime.h"
#include "core/DateTime.h"
#include "core/EinsatzTyp.h"
#include "model/FlugList.h"
#include "model/FlugbuchZeilen.h"
#include "model/UmlObj.h"
#include "model/UmlaufList.h"

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// One row of table flugbuch: a rotation or a single duty or absence, as
// far as a query needs it to choose rows without building the rotation.
struct TEinsatzZeile {
    QSqlRecord Record;     // every column: TUmlObj(Record, 2) is its rotation
    int Typ = etKeiner;    // duty type (core/EinsatzTyp.h); etEinsatz without the column
    QString UmlNr;
    TBasetime Datum;       // UTC start and end

    // The row of a query, read as a rotation reads it: start date, start
    // time, end date, end time through the writers of the span.
    static TEinsatzZeile Aus(const QSqlRecord& r);
};

struct TFlugdatZeile;

// The legs of many rotations, read for all of them at once, for a caller
// that would otherwise let each rotation read its own on its first
// FlugList(): one statement for a few hundred of them instead of one each.
class TUmlaufFluege {
public:
    // Reads the rows of flugdat of the days each rotation reads its legs from
    // (TUmlObj::LadeTage). ESqlError when the database refuses.
    explicit TUmlaufFluege(const std::vector<const TUmlObj*>& aUmlaeufe);
    ~TUmlaufFluege();
    TUmlaufFluege(const TUmlaufFluege&) = delete;
    TUmlaufFluege& operator=(const TUmlaufFluege&) = delete;

    // Loads the legs of aUml, one of those given whose legs are not loaded
    // yet, as its first FlugList() would (TUmlObj::LoadFlugListAus). Asked
    // in the order given; a rotation asked out of it reads its own.
    void Lade(TUmlObj& aUml);

private:
    std::vector<TFlugdatZeile> m_zeilen;
    std::vector<const TFlugdatZeile*> m_zeiger;
    std::unique_ptr<TFlugdatVorrat> m_vorrat;
};

class TEinsatzplan {
public:
    TEinsatzplan() = delete;

    // ---- logbook legs (table flugdat)

    // The legs of aStart to aEnde (whole days) and of the day before aStart,
    // ordered by day and leg, without rows of type -1. Each leg is read with
    // the profile of its planned UTC start date selected, corrected against
    // the leg before it, given its aircraft type when it has none, and its
    // crew from the crew tables when aWithCrew is set. Reading stops at the
    // first leg whose duty day lies after aEnde. On a thread other than the
    // program's main thread the profile is selected in a copy of its own.
    // aSchluessel, when given, receives the stored key of each leg's row.
    static std::unique_ptr<TFlugList> AlleFluegeVonBis(TDateTime aStart, TDateTime aEnde, bool aWithCrew,
                                                       std::vector<TZeilenSchluessel>* aSchluessel = nullptr);
    // The legs of the month of aDate with their crews.
    static std::unique_ptr<TFlugList> AlleFluegeimMonat(TDateTime aDate);

    // Flights (type 1 with a flight number) from the day after today one
    // month back up to today, already ended (planned end, Central European
    // time, before now), that lack their leg-log data: no registration, or
    // an actual start or end time of 00:00 UTC where the plan has another.
    // Layover and standby-at-airport rows are never among them.
    static std::unique_ptr<TFlugList> FlightWithMissingLLEGs();

    // ---- duties and rotations (table flugbuch)
    //
    // Each row becomes a rotation read from it (TUmlObj, art 2); its legs
    // are loaded when first asked for. The rows alone are there for callers
    // that only choose among them.

    // Rotations and duties starting in [aStart, aEnde) or ending in it
    // (dates), ordered by start date, start time and end date. aEnde of 0
    // reads up to 31.12.2100. A duty that starts before the range and ends
    // after it is not found.
    static std::unique_ptr<TUmlaufList> AlleEinsaetzeVonBis(TDateTime aStart, TDateTime aEnde);
    // The same for flight rotations, simulator and training duties (1, 3, 14).
    static std::unique_ptr<TUmlaufList> AlleFlugEinsaetzeVonBis(TDateTime aStart, TDateTime aEnde);
    // The two for the month of aDate: its first day up to the first day of
    // the next month, that one excluded.
    static std::unique_ptr<TUmlaufList> AlleEinsaetzeImMonat(TDateTime aDate);
    static std::unique_ptr<TUmlaufList> AlleFlugEinsaetzeImMonat(TDateTime aDate);
    // The last flight rotation (type 1) of today - 31 days to today, and the
    // first one from today on; nullptr when the range holds none.
    static std::unique_ptr<TUmlObj> LastUmlauf();
    static std::unique_ptr<TUmlObj> NextUmlauf();


    // Rows starting in [aStart, aEnde) or ending in it (dates), ordered by
    // start date, start time and end date. aEnde of 0 reads up to 31.12.2100.
    // A duty that starts before the range and ends after it is not found.
    static QList<TEinsatzZeile> EinsatzZeilenVonBis(TDateTime aStart, TDateTime aEnde);
    // The same for flight rotations, simulator and training duties (1, 3, 14).
    static QList<TEinsatzZeile> FlugEinsatzZeilenVonBis(TDateTime aStart, TDateTime aEnde);
    // The two for the month of aDate: its first day up to the first day of
    // the next month, that one excluded.
    static QList<TEinsatzZeile> EinsatzZeilenImMonat(TDateTime aDate);
    static QList<TEinsatzZeile> FlugEinsatzZeilenImMonat(TDateTime aDate);
    // The last flight rotation (type 1) of today - 31 days to today, and the
    // first one from today on; none when the range holds none.
    static std::optional<TEinsatzZeile> LastUmlaufZeile();
    static std::optional<TEinsatzZeile> NextUmlaufZeile();

    // ---- deletions

    // Deletes every row of aVon to aBis (days) that is not IsManuelleZeile,
    // all in one transaction, and notes the first deleted day as changed.
    // Never raises: false, and the range as it was, when the database
    // refuses any of it.
    static bool LoescheAutoEinsaetzeVonBis(TDateTime aVon, TDateTime aBis);
    static bool LoescheAutoEinsaetzeimMonat(TDateTime aDate);
    // Deletes every row of the month of aDate, whatever its type or origin,
    // and notes the month's first day as changed. ESqlError when the
    // database refuses.
    static bool LoescheFluegeimMonat(TDateTime aDate);

    // A row of flugdat edited by hand (see above); columns by name in any case.
    static bool IsManuelleZeile(const QSqlRecord& r);

    // ---- month figures

    // Duties of the month (EinsatzZeilenImMonat) of leave, part time,
    // sickness, unpaid or special leave and short-time work (2, 7, 11, 12,
    // 15, 17); each row counts once, whatever its length.
    static int GetUTK(TDateTime aDate);
    // GetUTK of aAnzahl months from the month of aVon on, one entry a month,
    // from one read of the rows of all of them.
    static std::vector<int> GetUTKs(TDateTime aVon, int aAnzahl);
    // The days-off entitlement of the month by the days-off base of the
    // current profile (AktFreieTageBasis).
    static int GetAnspruch(TDateTime aDate);
    // GetAnspruch of aAnzahl months from the month of aVon on, as GetUTKs
    // reads them.
    static std::vector<int> GetAnsprueche(TDateTime aVon, int aAnzahl);
    // The days of the month minus the duty days in the month
    // (GetEinsatztageMonat) of every rotation and duty of the month.
    static int GetFreieTage(TDateTime aDate);
    // The credited hours of the month: the legs' BZW68 (estimated block
    // times) by MonatsSumme, a leg across the month's end with its share.
    // A leg the company credits nothing (a deadhead where deadheads earn no
    // credit, a planned deadhead without a BLZ68 route) adds nothing: the
    // sum stays the credit the legs carry, as the rotations sum it.
    static double GetBZW(TDateTime aDate);

    // The value of a leg that a month sum adds up (hours).
    using TWertFunc = std::function<double(TFlugbuchitem& aFlug)>;
    // Sum over the legs of the month of aDate that start in it (planned
    // start, Central European time or UTC) or run across its first
    // midnight: each
    // with the profile of its duty day selected and its estimated block
    // times switched on (Schaetzen) gives aWert, of which the share lying
    // in the month is added (ZeitOfMonth).
    static double MonatsSumme(TDateTime aDate, const TWertFunc& aWert);
};
