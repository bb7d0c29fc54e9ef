#pragma once
// The exchange rates of the common database (table wuk) for the expense
// dialog and the currency converter; the program installs one at start
// (SetKursQuelle). Rates too old to show (before 2017) are still given: the
// windows decide what they show.
//
//   AktuellerKurs("JFK")   USA [US-Dollar] USD, inEuro 1.1234, 5/2020
//   KursVonCoAlpha("XXX")  none
//   AktuellerKurs("FRA")   Europa [EURO] EUR, inEuro 1 (no row: the euro)
//   AktuellerKurs("CDG")   Frankreich [Euro] EUR, inEuro 1

#include "ui/KursQuelle.h"

class TWukKursQuelle : public IKursQuelle {
public:
    std::optional<TKurs> AktuellerKurs(const QString& aIata) override;
    std::optional<TKurs> KursVonCoAlpha(const QString& aCoAlpha) override;
    std::vector<TKurs> AlleWaehrungen() override;
    std::vector<TKurs> Verlauf(const QString& aLand) override;
};
