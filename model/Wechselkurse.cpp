/*
 * Reads exchange rates from table wuk, one rate per currency and month. A TWUK holds a rate as
 * units of the currency per euro (inEuro), converts amounts both ways with RoundKaufm and builds
 * the display texts. GetActualWuk finds the newest rate for an airport through its country, and
 * GetWukFromCoAlpha the newest rate for a currency code. TWukList fills itself with each distinct
 * country and currency, or with one country's months.
 */
#include "model/Wechselkurse.h"

#include "core/Datacom.h"
#include "core/Hilfsfunktionen.h"
#include "core/SqlQuery.h"

namespace {

// The program's "%f": two decimals with the decimal comma, no thousands separator.
QString ZweiStellen(double value)
{
    // For example, 3.456 gives "3,46" and 1234.5 gives "1234,50".
    return QString::number(value, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

}   // namespace

TWUK::TWUK(QObject* parent)
    : TModelBase(parent)
{
}

bool TWUK::Valid() const
{
    // A rate is valid only when its last update falls after 1 January 2017.
    return FLastUpdate > EncodeDate(2017, 1, 1);
}

void TWUK::BuildTexts()
{
    FWaehrText.clear();
    FEuroWaehrText.clear();
    FWaehrEuroText.clear();
    // The texts stay empty for the euro itself and for an invalid rate.
    if (Coalpha == QLatin1String("EUR") || !Valid())
        return;
    FWaehrText = Waehrung + QStringLiteral(" (") + Coalpha + QLatin1Char(')');
    FEuroWaehrText = QStringLiteral("1 EUR = ") + ZweiStellen(inEuro) + QLatin1Char(' ') + FWaehrText;
    // The euro value of one unit of the currency, with a zero rate taken as 1. Values below 0.1
    // are shown per 100 units: inEuro 130 gives a = 0.0077, so the text reads "100 JPY = 0,77
    // EUR".
    double a = inEuro == 0 ? 1.0 : 1.0 / inEuro;
    int faktor = 1;
    if (a < 0.1) {
        faktor = 100;
        a *= 100;
    }
    FWaehrEuroText = QString::number(faktor) + QLatin1Char(' ') + Coalpha + QStringLiteral(" = ") + ZweiStellen(a)
                     + QStringLiteral(" EUR");
}

double TWUK::ConvertInEuro(double amount) const
{
    // With a zero rate the amount is returned unconverted rather than divided by zero.
    if (inEuro == 0)
        return amount;
    return RoundKaufm(amount / inEuro);
}

double TWUK::ConvertInWaehrung(double euroAmount) const
{
    return RoundKaufm(euroAmount * inEuro);
}

std::unique_ptr<TWUK> TWUK::GetActualWuk(const QString& iata)
{
    auto wuk = std::make_unique<TWUK>();
    if (iata.isEmpty()) {
        // With no airport the rate is stamped with the current time, so Valid holds, and
        // BuildTexts builds its texts from the unset currency fields.
        wuk->SetLastUpdate(Clock::Now());
    } else {
        TSqlQuery q(TDatacom::Instance()->Connection(),
                    {QStringLiteral("SELECT wuk.Monat, wuk.Jahr, wuk.Land, wuk.CoAlpha, wuk.waehrung, wuk.DEZ, wuk.InEuro,"),
                     QStringLiteral("       Airports.country, Airports.AIRPkurz"),
                     QStringLiteral("FROM  countrywukcode"),
                     QStringLiteral("  INNER JOIN Airports ON (countrywukcode.country = Airports.country)"),
                     QStringLiteral("  INNER JOIN wuk ON (countrywukcode.Numcode = wuk.NumCode)"),
                     QStringLiteral("WHERE (Airports.AIRPkurz = :pIATA) and (countrywukcode.landwuk = wuk.land)"),
                     QStringLiteral("ORDER BY wuk.Jahr desc, wuk.Monat desc")});
        q.Bind(QStringLiteral("pIATA"), iata).Exec();
        // Only the first row is used, and the ordering puts the newest year and month first. The
        // landwuk condition keeps the wuk row that belongs to the airport's country.
        if (q.Next()) {
            wuk->inEuro = q.Value(QStringLiteral("InEuro")).toDouble();
            wuk->Coalpha = q.Value(QStringLiteral("CoAlpha")).toString();
            wuk->Waehrung = q.Value(QStringLiteral("waehrung")).toString();
            wuk->Land = q.Value(QStringLiteral("Land")).toString();
            wuk->dez = 2;
            TDateTime monat = 0;
            // If no date can be encoded from the year and month, the last update is left as it
            // was.
            if (TryEncodeDate(q.Value(QStringLiteral("Jahr")).toInt(), q.Value(QStringLiteral("Monat")).toInt(), 1,
                              monat))
                wuk->SetLastUpdate(monat);
        }
    }
    wuk->BuildTexts();
    return wuk;
}

TWUK* TWukList::NewItem()
{
    auto* wuk = new TWUK;
    Add(wuk);
    return wuk;
}

std::unique_ptr<TWUK> TWukList::GetWukFromCoAlpha(const QString& coalpha) const
{
    TSqlQuery q(TDatacom::Instance()->Connection(),
                {QStringLiteral("SELECT * from wuk"), QStringLiteral("WHERE (CoAlpha = :pcoa)"),
                 QStringLiteral("ORDER BY wuk.Jahr desc, wuk.Monat desc")});
    q.Bind(QStringLiteral("pcoa"), coalpha).Exec();
    // If there is no row for the code, the result is nullptr. Otherwise the result carries neither
    // a last update nor texts.
    if (!q.Next())
        return nullptr;
    auto wuk = std::make_unique<TWUK>();
    wuk->inEuro = q.Value(QStringLiteral("InEuro")).toDouble();
    wuk->Coalpha = q.Value(QStringLiteral("CoAlpha")).toString();
    wuk->Waehrung = q.Value(QStringLiteral("Waehrung")).toString();
    wuk->Land = q.Value(QStringLiteral("Land")).toString();
    wuk->dez = 2;
    return wuk;
}

void TWukList::LoadWukListe()
{
    TSqlQuery q(TDatacom::Instance()->Connection(),
                {QStringLiteral("SELECT DISTINCT Land, Waehrung, CoAlpha"), QStringLiteral("FROM wuk"),
                 QStringLiteral("ORDER BY Land, Waehrung")});
    q.Exec();
    // Each distinct pair of country and currency becomes one item that holds only the names and
    // the code, with no rate.
    while (q.Next()) {
        TWUK* wuk = NewItem();
        wuk->Coalpha = q.Value(QStringLiteral("CoAlpha")).toString();
        wuk->Land = q.Value(QStringLiteral("Land")).toString();
        wuk->Waehrung = q.Value(QStringLiteral("Waehrung")).toString();
    }
    Refresh();
}

void TWukList::LoadVerlauf(const QString& land)
{
    TSqlQuery q(TDatacom::Instance()->Connection(),
                {QStringLiteral("SELECT Jahr, Monat, Land, Waehrung, CoAlpha, InEuro"), QStringLiteral("FROM wuk"),
                 QStringLiteral("WHERE (Land = :pLand)"), QStringLiteral("ORDER BY Jahr, Monat")});
    q.Bind(QStringLiteral("pLand"), land).Exec();
    // The items come out oldest first, one for each stored month. Each item's texts are built
    // after its month is set, because BuildTexts checks Valid.
    while (q.Next()) {
        TWUK* wuk = NewItem();
        wuk->inEuro = q.Value(QStringLiteral("InEuro")).toDouble();
        wuk->Coalpha = q.Value(QStringLiteral("CoAlpha")).toString();
        wuk->Waehrung = q.Value(QStringLiteral("Waehrung")).toString();
        wuk->Land = q.Value(QStringLiteral("Land")).toString();
        TDateTime monat = 0;
        if (TryEncodeDate(q.Value(QStringLiteral("Jahr")).toInt(), q.Value(QStringLiteral("Monat")).toInt(), 1, monat))
            wuk->SetLastUpdate(monat);
        wuk->BuildTexts();
    }
    Refresh();
}
