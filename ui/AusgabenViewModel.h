#pragma once
// One expense or income entered by hand: a working copy of the entry, the
// country where the crew member stays and the rate of its currency.
//
//   at a night stop in JFK:   WoBinIchJetzt(now) "JFK", text "Hotel JFK",
//                             the country of JFK's currency chosen
//   at home:                  the country of "FRA"
//   rate 3.6725 AED per euro: KursText "1 Euro = 3,67 Dirham (AED)\r1 Dirham (AED) = 0,27 Euro",
//                             100,00 AED -> 27,23 EUR

#include "core/DateTime.h"
#include "model/KontoItem.h"
#include "ui/KursQuelle.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class TAusgabenViewModel {
public:
    TAusgabenViewModel(bool aAusgabe, const TKontoItem* aKontoItem);

    TKontoItem* KontoItem() const { return FKontoItem.get(); }
    const std::optional<TKurs>& Wuk() const { return FWuk; }
    void SetWuk(std::optional<TKurs> aWuk) { FWuk = std::move(aWuk); }
    bool isAusgabe() const { return FAusgabe; }
    QString TitleText() const { return FAusgabe ? QStringLiteral("Ausgabe") : QStringLiteral("Einnahme"); }

    // The countries of the night stops from 60 days back to 30 days ahead
    // ("FRA" always among them), a separator line, then every currency.
    QStringList GetLandListe() const;
    // The night stop of the latest duty day begun on or before aDate's day;
    // empty at home.
    QString WoBinIchJetzt(TDateTime aDate) const;
    QString OrtzuLand(const QString& aOrt) const;
    double ConvertInEuro(double amount) const;

    // The choice of the list that names aLand (umlauts also written "ue",
    // "oe", "ae"; letter case ignored); -1 for none.
    static int FindeLand(const QStringList& aChoices, const QString& aLand);
    // A choice "Land [Waehrung] CoAlpha" taken: country, currency and rate.
    void LandGewaehlt(const QString& aChoice);
    // The rate line(s) of the current currency; empty for the euro and without rate.
    QString KursText() const;
    // The amount in the currency typed: its euro value follows.
    void BetragGeaendert(double aBetrag);
    // The euro amount typed (with a rate): the amount in the currency follows.
    void EuroGeaendert(double aEuro);
    // Takes the dialog's values into the working copy. Without a rate the
    // amount is booked in euro.
    void GetData(TDateTime aDatum, const QString& aText, const QString& aLand, double aBetrag, double aEuro);

private:
    bool FAusgabe;
    std::unique_ptr<TKontoItem> FKontoItem;
    std::optional<TKurs> FWuk;
};
