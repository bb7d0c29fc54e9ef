#pragma once
// The expense account as the "Spesen" tab shows it: the entries with their
// running balances, two grid rows each below one header row, and the edits
// the grid allows.
//
//   entry -35,50 €, column 7 ("Ok") clicked:  Abgleich, Verorev -35,50 €,
//     "Gesamt" of it and of every later entry 35,50 lower
//   income of 20,00 €, "12,50" typed into "Soll" (column 4):
//     Soll -12,50, Haben empty, BetragEuro -12,50: an expense now
//   "40" typed into "Verorev" (column 8) of a -35,50 € entry: shown bold
//
// Every edit is stored at once; an edit the database refuses keeps what was
// typed in the entry, and the user is told why.

#include "core/DateTime.h"
#include "model/KontoList.h"

#include <QString>

#include <functional>
#include <memory>

class TAusgabenViewModel;

class TSpesenViewModel {
public:
    // The dialog of a new entry: true when the user saved.
    using TOnEditKontoItem = std::function<bool(TAusgabenViewModel&)>;

    enum Spalte { spMarke, spDatum, spText, spBetrag, spSoll, spHaben, spStand, spOk, spVerorev, spGesamt, AnzahlSpalten };
    static constexpr int KopfZeilen = 1;

    TSpesenViewModel();
    ~TSpesenViewModel();

    TKontoList* KontoListe() const { return FKontoListe.get(); }
    TOnEditKontoItem OnEditKontoItem;

    // Reloads the list and gives the entries shown their grid rows; the
    // number of entries shown.
    int LadeSpesen();
    // A new entry of today through the dialog; stored and added when the
    // user saves. A refused store shows why and opens the dialog again with
    // what was entered. True when an entry was added.
    bool AddNewKontoItem(bool aAusgabe);
    // Asks, then deletes the entry of the grid row.
    bool Loeschen(int aRow);
    // Ticks the entry of the row off, or back.
    bool Abgleichen(int aRow);
    // Only the first row of an entry, in the columns Text, Betrag, Soll, Haben
    // and Verorev.
    bool IstEditierbar(int aRow, int aCol) const;
    // What an editor of the cell starts with.
    QString EditText(int aRow, int aCol) const;
    // The text typed into a cell goes into the entry, which is stored;
    // false when the cell takes no edit or nothing was stored.
    bool ZelleBearbeitet(int aRow, int aCol, const QString& aText);

    // The text of a cell of an entry's first (or second) row.
    static QString Zelle(const TKontoItem& aItem, int aCol, bool aZweiteZeile = false);
    static QString Kopf(int aCol);
    // Verorev differs from the entry's amount.
    static bool VerorevFett(const TKontoItem& aItem);

private:
    bool Speichern(TKontoItem* aItem);

    std::unique_ptr<TKontoList> FKontoListe;
};
