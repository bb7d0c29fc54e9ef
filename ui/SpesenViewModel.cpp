/*
 * Keeps a TKontoList of expense entries for a grid showing two rows per entry: it loads and
 * recalculates the list, finds an entry from a grid row through GetKontoItemRow, turns typed cell
 * text into entry fields and stores every change. Load and store failures of type EQuarnException
 * are reported through TDialogService instead of being thrown on, and each change ends with Calc
 * so the running balances follow. The static Zelle, Kopf and VerorevFett give the grid its texts
 * without an instance.
 */
#include "ui/SpesenViewModel.h"

#include "core/DialogService.h"
#include "core/FormatSettings.h"
#include "core/Hilfsfunktionen.h"
#include "core/QuarnException.h"
#include "ui/AusgabenViewModel.h"

#include <cmath>

namespace {

QString Euro(double v)
{
    // Zero shows as an empty cell.
    return v == 0 ? QString() : FloatF(v) + QStringLiteral(" €");
}

// A typed amount: "€" and blanks dropped, the program's format; 0 for no number.
double Betrag(const QString& text)
{
    QString t = text;
    t.remove(QStringLiteral("€"));
    return StrToFloatDef(t.trimmed(), 0);
}

}   // namespace

TSpesenViewModel::TSpesenViewModel() : FKontoListe(std::make_unique<TKontoList>())
{
    // Loading starts in the constructor, so a load error message can appear while the object is
    // built.
    LadeSpesen();
}

TSpesenViewModel::~TSpesenViewModel() = default;

int TSpesenViewModel::LadeSpesen()
{
    try {
        FKontoListe->LoadKontoList();
    } catch (const EQuarnException& e) {
        TDialogService::Meldung(e.Message(), QStringLiteral("Spesen"));
    }
    // Even after a failed load, Calc and row numbering run on whatever the list holds.
    FKontoListe->Calc();
    // Rows are numbered after KopfZeilen header rows.
    return FKontoListe->ZeilenVergeben(KopfZeilen);
}

bool TSpesenViewModel::Speichern(TKontoItem* aItem)
{
    try {
        FKontoListe->SpeicherKontoItem(aItem);
        return true;
    } catch (const EQuarnException& e) {
        TDialogService::Meldung(e.Message(), QStringLiteral("Spesen"));
        return false;
    }
}

bool TSpesenViewModel::AddNewKontoItem(bool aAusgabe)
{
    // The entry is dated today and stays owned here until it is stored.
    auto item = std::make_unique<TKontoItem>();
    item->Datum = Clock::Date();
    TAusgabenViewModel evm(aAusgabe, item.get());
    // Without a callback, or when the user cancels, nothing is added. A refused store continues
    // the loop, and the dialog opens again with evm still holding what was typed.
    while (OnEditKontoItem && OnEditKontoItem(evm)) {
        item->Assign(evm.KontoItem());
        item->SetzeSollHaben();
        if (!Speichern(item.get()))
            continue;
        // Ownership passes to the list only after a successful store; otherwise the unique_ptr
        // deletes the entry on return.
        FKontoListe->AddKontoItem(item.release());
        FKontoListe->Calc();
        return true;
    }
    return false;
}

bool TSpesenViewModel::Loeschen(int aRow)
{
    TKontoItem* item = FKontoListe->GetKontoItemRow(aRow);
    if (!item)
        return false;
    // The question names the entry's date and text.
    if (!TDialogService::JaNein(QStringLiteral("Eintrag ") + FormatDateTime(QStringLiteral("dd.mm.yy - "), item->Datum) +
                                    item->Text + QStringLiteral(" wirklich löschen ?"),
                                QStringLiteral("Eintrag löschen")))
        return false;
    try {
        FKontoListe->Delete(item);
    } catch (const EQuarnException& e) {
        TDialogService::Meldung(e.Message(), QStringLiteral("Eintrag löschen"));
        return false;
    }
    FKontoListe->Calc();
    return true;
}

bool TSpesenViewModel::Abgleichen(int aRow)
{
    TKontoItem* item = FKontoListe->GetKontoItemRow(aRow);
    if (!item)
        return false;
    item->Abgleich = !item->Abgleich;
    // Ticked, Verorev takes the entry's euro amount; unticked, it is 0.
    item->AbgleichEuro = item->Abgleich ? item->BetragEuro : 0;
    item->Modified = true;
    // The result of the store is not used: the toggle stays and true is returned either way.
    Speichern(item);
    FKontoListe->Calc();
    return true;
}

bool TSpesenViewModel::IstEditierbar(int aRow, int aCol) const
{
    const TKontoItem* item = FKontoListe->GetKontoItemRow(aRow);
    return item && (aCol == spText || aCol == spBetrag || aCol == spSoll || aCol == spHaben || aCol == spVerorev);
}

QString TSpesenViewModel::EditText(int aRow, int aCol) const
{
    const TKontoItem* item = FKontoListe->GetKontoItemRow(aRow);
    if (!item)
        return {};
    switch (aCol) {
    case spText: return item->Text;
    case spBetrag: return FloatF(item->Betrag);
    case spSoll: return FloatF(item->Soll);
    case spHaben: return FloatF(item->haben);
    case spVerorev: return FloatF(item->AbgleichEuro);
    default: return {};
    }
}

bool TSpesenViewModel::ZelleBearbeitet(int aRow, int aCol, const QString& aText)
{
    if (!IstEditierbar(aRow, aCol))
        return false;
    TKontoItem* k = FKontoListe->GetKontoItemRow(aRow);
    const double wert = Betrag(aText);
    switch (aCol) {
    case spBetrag:
        k->Betrag = wert;
        // With a rate, the side already in use is recomputed: 100 typed at inEuro 2 on an expense
        // gives Soll -50 and BetragEuro -50. Without a rate, only Betrag changes.
        if (k->inEuro != 0) {
            if (k->Soll != 0)
                k->Soll = RoundKaufm(-wert / k->inEuro);
            else
                k->haben = RoundKaufm(wert / k->inEuro);
            // The balance follows the euro amount the row shows.
            k->BetragEuro = k->Soll != 0 ? k->Soll : k->haben;
        }
        break;
    case spSoll:
        // Stored negative whatever sign was typed: "12,50" gives -12.50. Zero leaves Haben and
        // BetragEuro as they were.
        k->Soll = -std::fabs(wert);
        if (k->Soll != 0) {
            k->haben = 0;
            k->BetragEuro = k->Soll;
        }
        break;
    case spHaben:
        // Stored positive; zero likewise leaves Soll and BetragEuro unchanged.
        k->haben = std::fabs(wert);
        if (k->haben != 0) {
            k->Soll = 0;
            k->BetragEuro = k->haben;
        }
        break;
    case spVerorev:
        k->AbgleichEuro = wert;
        break;
    case spText:
        k->Text = aText;
        break;
    default:
        return false;
    }
    k->Modified = true;
    const bool ok = Speichern(k);
    // Recalculated even when the store failed, so the grid shows what was typed.
    FKontoListe->Calc();
    return ok;
}

QString TSpesenViewModel::Kopf(int aCol)
{
    // Indexed by the Spalte enum; out-of-range columns give an empty title.
    static const char* const koepfe[] = {"", "Datum", "Beschreibung", "Betrag", "Soll", "Haben", "Stand", "Ok", "Verorev", "Gesamt"};
    return aCol >= 0 && aCol < AnzahlSpalten ? QString::fromUtf8(koepfe[aCol]) : QString();
}

bool TSpesenViewModel::VerorevFett(const TKontoItem& aItem)
{
    // Compared after commercial rounding, so sub-cent differences don't make the cell bold.
    return RoundKaufm(aItem.AbgleichEuro) != RoundKaufm(aItem.BetragEuro);
}

QString TSpesenViewModel::Zelle(const TKontoItem& k, int aCol, bool aZweiteZeile)
{
    // A second row has text only in the date column: the entry's detail.
    if (aZweiteZeile)
        return aCol == spDatum ? k.Detail : QString();
    switch (aCol) {
    case spDatum: return FormatDateTime(QStringLiteral("dd.mm.yy"), k.Datum);
    case spText: return k.Text;
    // A foreign amount followed by its currency code.
    case spBetrag: return k.Betrag == 0 ? QString() : FloatF(k.Betrag) + QLatin1Char(' ') + k.CoAlpha;
    case spSoll: return Euro(k.Soll);
    case spHaben: return Euro(k.haben);
    case spStand: return Euro(k.GesamtEuro);
    case spVerorev: return Euro(k.AbgleichEuro);
    case spGesamt: return Euro(k.AbgleichGesamtEuro);
    default: return {};
    }
}
