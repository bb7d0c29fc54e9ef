#pragma once
// Exchange rates: expenses abroad are paid in the local currency and booked
// in euro. A rate counts units of the currency per euro (table wuk of the
// common database, one row per currency and month); an airport leads to its
// currency through its country (table countrywukcode).
//
//   TWUK usd with inEuro 1.1234, Waehrung "US-Dollar", Coalpha "USD", month 05/2020:
//     WaehrText       "US-Dollar (USD)"
//     EuroWaehrText   "1 EUR = 1,12 US-Dollar (USD)"
//     WaehrEuroText   "1 USD = 0,89 EUR"
//     ConvertInEuro(100.00)    89.02    (89.0155, rounded commercially)
//     ConvertInWaehrung(89.02) 100.01   (100.005068)
//   TWUK jpy with inEuro 120.50: one yen is 0.0083 EUR, too small to read,
//     so the text counts a hundred: WaehrEuroText "100 JPY = 0,83 EUR"
//
// A rate is always the newest one of its currency, whatever the date of the
// expense it is used for. The texts are empty for the euro and for a rate
// whose month lies before 2017 (Valid false): such a rate is not worth
// showing. Database errors are ESqlError.

#include "core/BaseModelList.h"
#include "core/DateTime.h"
#include "core/ModelBase.h"

#include <QString>

#include <memory>

class TWUK : public TModelBase {
    Q_OBJECT
    Q_PROPERTY(double inEuro MEMBER inEuro NOTIFY Changed)
    Q_PROPERTY(QString Coalpha MEMBER Coalpha NOTIFY Changed)
    Q_PROPERTY(QString Waehrung MEMBER Waehrung NOTIFY Changed)
    Q_PROPERTY(QString Land MEMBER Land NOTIFY Changed)
    Q_PROPERTY(bool Valid READ Valid NOTIFY Changed)
    Q_PROPERTY(QString WaehrText READ WaehrText NOTIFY Changed)
    Q_PROPERTY(QString EuroWaehrText READ EuroWaehrText NOTIFY Changed)
    Q_PROPERTY(QString WaehrEuroText READ WaehrEuroText NOTIFY Changed)
public:
    // The euro: inEuro 1, "EUR", "EURO", "Europa", no month, no texts.
    explicit TWUK(QObject* parent = nullptr);

    double inEuro = 1.0;       // units of the currency per euro
    QString Coalpha = QStringLiteral("EUR");
    QString Waehrung = QStringLiteral("EURO");
    QString Land = QStringLiteral("Europa");
    int dez = 2;               // decimals of amounts; always 2

    // The first day of the rate's month; 0 when none was read.
    TDateTime LastUpdate() const { return FLastUpdate; }
    void SetLastUpdate(TDateTime value) { FLastUpdate = value; }
    // The month lies after 01.01.2017.
    bool Valid() const;

    const QString& WaehrText() const { return FWaehrText; }
    const QString& EuroWaehrText() const { return FEuroWaehrText; }
    const QString& WaehrEuroText() const { return FWaehrEuroText; }
    // Builds the three texts from the members (all empty for "EUR" and for a
    // rate that is not Valid).
    void BuildTexts();

    // amount / inEuro, rounded commercially; with inEuro 0 the amount unchanged.
    double ConvertInEuro(double amount) const;
    // euro amount x inEuro, rounded commercially.
    double ConvertInWaehrung(double euroAmount) const;

    // The newest rate of the currency of the airport's country, with its
    // texts; the euro for an empty code (then with the month of now) and for
    // an airport without a known currency (no month, not Valid).
    static std::unique_ptr<TWUK> GetActualWuk(const QString& iata);

private:
    TDateTime FLastUpdate = 0;
    QString FWaehrText;
    QString FEuroWaehrText;
    QString FWaehrEuroText;
};

class IWukList {
public:
    virtual ~IWukList() = default;
};

class TWukList : public TBaseModelList<TWUK>, public IWukList {
    Q_OBJECT
public:
    explicit TWukList(QObject* parent = nullptr) : TBaseModelList<TWUK>(parent) { }

    TWUK* NewItem() override;
    std::unique_ptr<TWUK> GetActualWuk(const QString& iata) const { return TWUK::GetActualWuk(iata); }
    // The newest rate of the currency code, not put into the list (no month,
    // no texts); nullptr when wuk does not know the code.
    std::unique_ptr<TWUK> GetWukFromCoAlpha(const QString& coalpha) const;
    // Appends every known currency (code, country and name only), ordered by
    // country and name; the list is not cleared first.
    void LoadWukListe();
    // Appends every month's rate of the country (name as in wuk), oldest
    // first, each with its month and texts; the list is not cleared first.
    void LoadVerlauf(const QString& land);
};
