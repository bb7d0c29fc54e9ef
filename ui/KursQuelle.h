#pragma once
// Where the expense dialog and the currency converter get their exchange
// rates from: monthly rates of table wuk (units of the currency per euro).
// The windows ask only this interface; the program installs the source that
// reads the common database (SetKursQuelle), tests a table of their own.
// Without one installed there are no rates: every amount stays in euro and
// the converter copies amounts unchanged.
//
//   rate 3.6725 AED per euro:  InEuro(100.00) 27.23    InWaehrung(27.23) 100.00

#include "core/DateTime.h"

#include <QString>

#include <optional>
#include <vector>

struct TKurs {
    QString Land;
    QString Waehrung;      // the currency's name, "Dirham"
    QString CoAlpha;       // "AED"
    double inEuro = 0;     // units per euro; 0: no rate
    int Jahr = 0;
    int Monat = 0;

    // The entry of the country lists: "Land [Waehrung] CoAlpha".
    QString Auswahl() const;
    // amount / inEuro, rounded half up to cents; the amount itself without a rate.
    double InEuro(double amount) const;
    // euro amount x inEuro, rounded half up to cents.
    double InWaehrung(double euro) const;
};

class IKursQuelle {
public:
    virtual ~IKursQuelle() = default;
    // The newest rate of the currency of the airport's country.
    virtual std::optional<TKurs> AktuellerKurs(const QString& aIata) = 0;
    // The newest rate of the currency code.
    virtual std::optional<TKurs> KursVonCoAlpha(const QString& aCoAlpha) = 0;
    // Every currency, one entry each (newest rate), ordered by country and name.
    virtual std::vector<TKurs> AlleWaehrungen() = 0;
    // Every month's rate of the country, oldest first.
    virtual std::vector<TKurs> Verlauf(const QString& aLand) = 0;
};

// The source installed; never nullptr (a source without rates when none is).
IKursQuelle& KursQuelle();
// Not owned; nullptr goes back to the source without rates.
void SetKursQuelle(IKursQuelle* aQuelle);
