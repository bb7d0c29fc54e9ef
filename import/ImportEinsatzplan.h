#pragma once
// The imported roster of one period: the duties and flights an importer has
// read (TImpFlug), and the one step that merges them into the logbook.
//
// Save decides what of the stored period is replaced and what stays:
//
//   stored 10.06. LH400 (automatic)      -> deleted, the roster's LH400 written,
//                                           with the free text and booked
//                                           figures typed into the stored one
//   stored 10.06. LH402 with IstAb 08:12 -> kept with every stored value
//   stored 09.06. LH100 (flown, before today), roster 09.06. LH100 at other
//   planned times                        -> the stored planned times win
//   two roster items on local 12.06.     -> rows (12.06., 1) and (12.06., 2)
//   LH1172 17.03. 19:40-22:35 UTC, OFF 18.03. (local midnight 23:00 UTC),
//   LH1173 17.03. 23:25-02:00            -> (17.03., 1), (18.03., 0), (17.03., 2):
//                                           a whole day is leg 0 and no leg
//                                           before the next one
//   two items on one row (day and leg)   -> nothing stored, the message names the day
//   LH410 05.12. 08:00-09:10 FRA-MUC read twice (a page with its days twice)
//                                        -> one row (05.12., 1)
//
// Deleting and merging are one transaction (the logbook service's take-over):
// a failure on the way leaves the logbook as it was, and the user is told.
// The rotations are rebuilt straight after it, from the day the take-over
// stored with its rows; a rebuild that fails or never runs leaves that day
// stored for the next one.

#include "core/Basetime.h"
#include "import/ImpFlug.h"
#include "import/Importergebnis.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

// What makes two items one duty: duty day, type, flight number, stations
// and planned times. A roster that names a duty twice (a saved page with a
// day twice, a day twice in the crew API's plan, an event twice in a
// calendar) stores it once.
QString DienstSchluessel(const TFlugbuchitem& item);
// What a roster attaches to a duty beside it (check-in, check-out, hotel)
// belongs to the duty, not to the copy it happened to follow: the item kept
// takes each note it lacks from its dropped copy.
//
//   LH101, LH101, C/O 11:35  -> the second LH101 carries CheckOut(11:35);
//                               the first, kept, gets it
void NotizenUebernehmen(TFlugbuchitem& behalten, const TFlugbuchitem& doppelt);
// Drops every item that is the same duty as one before it, handing its
// notes to that one; the order of the others stays. Items: pointers or
// owning pointers.
template<class Zeiger>
void OhneDoppelteDienste(std::vector<Zeiger>& items)
{
    QHash<QString, size_t> gesehen;
    std::vector<Zeiger> einmal;
    einmal.reserve(items.size());
    for (Zeiger& item : items) {
        const QString schluessel = DienstSchluessel(*item);
        const auto erstes = gesehen.constFind(schluessel);
        if (erstes != gesehen.cend()) {
            NotizenUebernehmen(*einmal[*erstes], *item);
            continue;
        }
        gesehen.insert(schluessel, einmal.size());
        einmal.push_back(std::move(item));
    }
    items = std::move(einmal);
}

class TImportEinsatzplan {
public:
    TImportEinsatzplan();
    virtual ~TImportEinsatzplan();
    TImportEinsatzplan(const TImportEinsatzplan&) = delete;
    TImportEinsatzplan& operator=(const TImportEinsatzplan&) = delete;

    using TImpFlights = std::vector<std::unique_ptr<TImpFlug>>;

    // The items; the roster owns them.
    TImpFlights& ImpFlights() { return FImpFlights; }
    const TImpFlights& ImpFlights() const { return FImpFlights; }
    void SetImpFlights(TImpFlights value) { FImpFlights = std::move(value); }
    TImpFlug* Add(std::unique_ptr<TImpFlug> item);

    // The roster owner's personnel number, as an importer read it.
    QString PkNr;

    // Duty day of the first and of the last item, set by Save.
    TBasetime& VonBis() { return FVonBis; }
    void SetVonBis(const TBasetime& value) { FVonBis.Assign(value); }

    // Merges the items into the logbook and rebuilds the rotations from the
    // earliest changed day (with progress). Nothing at all for an empty
    // roster. True when the roster was stored; false after a failure, which
    // has been shown (caption "Import") and undone entirely. Leaves the
    // items sorted by planned start (items with equal starts in the order
    // they were added) and date-corrected, each duty once (an item equal
    // to one before it in day, type, flight number, stations and planned
    // times is dropped, its check-in, check-out and hotel going to that one).
    bool Save();
    // The same with its messages (caption "Import") added to aErgebnis
    // instead of shown.
    bool Speichern(TImportErgebnis& aErgebnis);

protected:
    // One item into its row; the seam where tests let the merge fail.
    virtual bool Abgleichen(const TImpFlug& item);

private:
    void Sortieren();
    void GeflogeneZeitenUebernehmen();
    void DatumKorrigieren();

    TImpFlights FImpFlights;
    TBasetime FVonBis;
};
