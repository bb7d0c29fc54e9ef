#include "ui/WukKursQuelle.h"

#include "core/DateTime.h"
#include "model/Wechselkurse.h"

namespace {

TKurs Kurs(const TWUK& w)
{
    TKurs k;
    k.Land = w.Land;
    k.Waehrung = w.Waehrung;
    k.CoAlpha = w.Coalpha;
    k.inEuro = w.inEuro;
    if (w.LastUpdate() > 0) {
        k.Jahr = YearOf(w.LastUpdate());
        k.Monat = MonthOf(w.LastUpdate());
    }
    return k;
}

}   // namespace

std::optional<TKurs> TWukKursQuelle::AktuellerKurs(const QString& aIata)
{
    if (aIata.isEmpty())
        return std::nullopt;
    const std::unique_ptr<TWUK> w = TWUK::GetActualWuk(aIata);
    // The euro is a rate too (1 per euro): the country lists offer it for the
    // home base and for every night stop in a euro country. An airport
    // without a known currency comes back as that euro ("Europa").
    if (w->Coalpha == QStringLiteral("EUR"))
        return Kurs(*w);
    if (w->inEuro == 0)
        return std::nullopt;
    return Kurs(*w);
}

std::optional<TKurs> TWukKursQuelle::KursVonCoAlpha(const QString& aCoAlpha)
{
    TWukList list;
    const std::unique_ptr<TWUK> w = list.GetWukFromCoAlpha(aCoAlpha);
    if (!w || w->inEuro == 0)
        return std::nullopt;
    return Kurs(*w);
}

std::vector<TKurs> TWukKursQuelle::AlleWaehrungen()
{
    TWukList list;
    list.LoadWukListe();
    std::vector<TKurs> kurse;
    for (const TWUK* w : *list.Items()) {
        TKurs k = Kurs(*w);
        // The list names the currencies only; each comes with its newest rate.
        if (const std::optional<TKurs> neu = KursVonCoAlpha(w->Coalpha))
            k.inEuro = neu->inEuro;
        kurse.push_back(k);
    }
    return kurse;
}

std::vector<TKurs> TWukKursQuelle::Verlauf(const QString& aLand)
{
    TWukList list;
    list.LoadVerlauf(aLand);
    std::vector<TKurs> kurse;
    for (const TWUK* w : *list.Items())
        kurse.push_back(Kurs(*w));
    return kurse;
}
