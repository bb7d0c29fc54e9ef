/*
 * View model of the account entry dialog. It works on its own TKontoItem and keeps FWuk, the rate
 * of the chosen currency, which may be absent. It builds the country list, converts between the
 * currency amount and euro, and finally writes the dialog's values into the item. Without a rate,
 * amounts count as euro.
 */
#include "ui/AusgabenViewModel.h"

#include "core/FormatSettings.h"
#include "core/Hilfsfunktionen.h"
#include "model/FlugbuchService.h"

#include <set>

namespace {

// Separates the countries of recent night stops from the list of all currencies.
const QString Trennlinie = QStringLiteral("-------------------");

QString Zahl(double v)
{
    return FloatF(v);
}

}   // namespace

// A fresh item is filled by Assign from aKontoItem. A null pointer leaves it at its defaults.
TAusgabenViewModel::TAusgabenViewModel(bool aAusgabe, const TKontoItem* aKontoItem)
    : FAusgabe(aAusgabe), FKontoItem(std::make_unique<TKontoItem>())
{
    if (aKontoItem)
        FKontoItem->Assign(aKontoItem);
}

// Collects the places of night stops from 60 days back to 30 days ahead, plus FRA. Their current
// rates give the first entries, sorted and without duplicates. After the separator come all
// currencies that have a country, so a country can appear on both sides.
QStringList TAusgabenViewModel::GetLandListe() const
{
    std::set<QString> orte{QStringLiteral("FRA")};
    const TDateTime heute = Clock::Date();
    for (const TNachtstopp& n : TFlugbuchService::Nachtstopps(heute - 60, heute + 30)) {
        if (!n.Ort.isEmpty())
            orte.insert(n.Ort);
    }
    std::set<QString> erste;
    for (const QString& ort : orte) {
        if (const std::optional<TKurs> k = KursQuelle().AktuellerKurs(ort))
            erste.insert(k->Auswahl());
    }
    QStringList liste(erste.begin(), erste.end());
    liste << Trennlinie;
    for (const TKurs& k : KursQuelle().AlleWaehrungen()) {
        if (!k.Land.isEmpty())
            liste << k.Auswahl();
    }
    return liste;
}

// Returns the place of the last night stop, in the returned order, whose day is not after the day
// of aDate. Returns an empty string if there is none in the window.
QString TAusgabenViewModel::WoBinIchJetzt(TDateTime aDate) const
{
    QString ort;
    for (const TNachtstopp& n : TFlugbuchService::Nachtstopps(aDate - 60, aDate + 30)) {
        if (n.Tag <= DateOf(aDate))
            ort = n.Ort;
    }
    return ort;
}

QString TAusgabenViewModel::OrtzuLand(const QString& aOrt) const
{
    const std::optional<TKurs> k = KursQuelle().AktuellerKurs(aOrt);
    return k ? k->Land : QString();
}

double TAusgabenViewModel::ConvertInEuro(double amount) const
{
    return FWuk ? FWuk->InEuro(amount) : amount;
}

// Compares upper-cased country names, ignoring everything from '['. It also tries a second
// spelling with the umlauts written out: "Österreich" also matches "Oesterreich [...". Returns -1
// if nothing matches.
int TAusgabenViewModel::FindeLand(const QStringList& aChoices, const QString& aLand)
{
    QString zweite = aLand;
    const std::pair<const char*, const char*> umlaute[] = {{"ü", "ue"}, {"ö", "oe"}, {"ä", "ae"},
                                                           {"Ü", "Ue"}, {"Ö", "Oe"}, {"Ä", "Ae"}};
    for (const auto& [u, e] : umlaute)
        zweite.replace(QString::fromUtf8(u), QString::fromLatin1(e));
    const QString a = aLand.toUpper();
    const QString b = zweite.toUpper();
    for (int i = 0; i < aChoices.size(); ++i) {
        const QString land = aChoices.at(i).section(QLatin1Char('['), 0, 0).trimmed().toUpper();
        if (land == a || land == b)
            return i;
    }
    return -1;
}

void TAusgabenViewModel::LandGewaehlt(const QString& aChoice)
{
    // The country is the text before the first '['. The currency code is the text after the first
    // ']'. Both are trimmed, and the code selects FWuk.
    FKontoItem->Land = aChoice.section(QLatin1Char('['), 0, 0).trimmed();
    FKontoItem->CoAlpha = aChoice.section(QLatin1Char(']'), 1).trimmed();
    FWuk = KursQuelle().KursVonCoAlpha(FKontoItem->CoAlpha);
}

QString TAusgabenViewModel::KursText() const
{
    // Euro and an unknown currency have no rate text.
    if (!FWuk || FWuk->CoAlpha == QStringLiteral("EUR"))
        return {};
    const TKurs& k = *FWuk;
    QString text = QStringLiteral("1 Euro = ") + Zahl(k.inEuro) + QLatin1Char(' ') + k.Waehrung + QStringLiteral(" (") +
                   k.CoAlpha + QLatin1Char(')');
    // The reverse line is added only for a non-zero inEuro, which avoids a division by zero. For
    // inEuro 4, the reverse value is 0.25.
    if (k.inEuro != 0)
        text += QStringLiteral("\r1 ") + k.Waehrung + QStringLiteral(" (") + k.CoAlpha + QStringLiteral(") = ") +
                Zahl(1 / k.inEuro) + QStringLiteral(" Euro");
    return text;
}

void TAusgabenViewModel::BetragGeaendert(double aBetrag)
{
    FKontoItem->Betrag = aBetrag;
    // Without a rate, the euro value equals the amount.
    FKontoItem->BetragEuro = ConvertInEuro(aBetrag);
}

void TAusgabenViewModel::EuroGeaendert(double aEuro)
{
    // Without a rate, a typed euro value is ignored.
    if (!FWuk)
        return;
    FKontoItem->BetragEuro = aEuro;
    FKontoItem->Betrag = FWuk->InWaehrung(aEuro);
}

// Marks the entry as manual (Auto false) and not reconciled, and builds its detail as "Land -
// Waehrung".
void TAusgabenViewModel::GetData(TDateTime aDatum, const QString& aText, const QString& aLand, double aBetrag, double aEuro)
{
    TKontoItem& k = *FKontoItem;
    k.Datum = aDatum;
    k.Text = aText;
    k.Auto = false;
    if (FWuk) {
        k.Waehrung = FWuk->Waehrung;
        k.CoAlpha = FWuk->CoAlpha;
    } else {
        // No currency known for the choice: the amount is booked as euro.
        k.Waehrung = QStringLiteral("EURO");
        k.CoAlpha = QStringLiteral("EUR");
        aEuro = aBetrag;
    }
    k.Land = aLand;
    k.Betrag = aBetrag;
    // An expense is a debit, income a credit, whatever sign was typed.
    k.BetragEuro = FAusgabe ? -qAbs(aEuro) : qAbs(aEuro);
    k.Abgleich = false;
    k.Detail = k.Land + QStringLiteral(" - ") + k.Waehrung;
}
