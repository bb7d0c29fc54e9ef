// Exchange rates against a small common database: the newest rate of an
// airport's currency with its display texts both ways, the hundredfold text
// of a weak currency, rates too old to show, conversions rounded
// commercially, and the look-ups by currency code.
#include "model/Wechselkurse.h"

#include "core/CommonSchema.h"
#include "core/Datacom.h"
#include "tests/support/SqlFixture.h"
#include "tests/support/TempProgramFolder.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Creates only the three tables the rate look-ups read, under its own connection name. The inner
// scope ends the QSqlDatabase handle before removeDatabase, which Qt needs to drop the connection
// without it still being in use.
void MakeCommonDatabase(const QString& file)
{
    const QString name = QStringLiteral("wuk-setup");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        for (const char* t : {"airports", "wuk", "countrywukcode"}) {
            QString error;
            ASSERT_TRUE(CommonSchema::CreateTable(db, *CommonSchema::Tabelle(QString::fromLatin1(t)), &error))
                << qPrintable(error);
        }
        QSqlQuery q(db);
        // FRA's country has no countrywukcode row, and DXB's code 784 has no wuk rows; both cases
        // fall back to the euro in the first test.
        Insert(q, QStringLiteral("insert into airports (AIRPKurz, AIRPLang, country) values (?, ?, ?)"),
               {{"JFK", "KJFK", "United States"},
                {"NRT", "RJAA", "Japan"},
                {"GRU", "SBGR", "Brazil"},
                {"DXB", "OMDB", "United Arab Emirates"},
                {"FRA", "EDDF", "Germany"}});
        Insert(q, QStringLiteral("insert into countrywukcode (country, Numcode, landwuk) values (?, ?, ?)"),
               {{"United States", 840, "USA"}, {"Japan", 392, "Japan"}, {"Brazil", 986, "Brasilien"},
                {"United Arab Emirates", 784, "VAE"}});
        // Three USA months for 840 make May 2020 the newest, at 1.1234. The Ecuador row shares the
        // code and is newer, but it does not count for JFK, whose country maps to "USA". Yen is
        // the weak currency of the hundredfold text.
        Insert(q,
               QStringLiteral("insert into wuk (NumCode, Jahr, Monat, Land, Waehrung, CoAlpha, DEZ, InEuro) "
                              "values (?, ?, ?, ?, ?, ?, ?, ?)"),
               {
                   {840, 2020, 4, "USA", "US-Dollar", "USD", 2, 1.0876},
                   {840, 2020, 5, "USA", "US-Dollar", "USD", 2, 1.1234},
                   {840, 2019, 12, "USA", "US-Dollar", "USD", 2, 1.11},
                   // the same code for another country's name: not the airport's
                   {840, 2021, 1, "Ecuador", "US-Dollar", "USD", 2, 1.2},
                   {392, 2020, 5, "Japan", "Yen", "JPY", 0, 120.50},
                   {986, 2016, 11, "Brasilien", "Real", "BRL", 2, 3.6},
               });
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// Each test gets a fresh temporary folder. The common database is written before the TDatacom is
// created, and that connection must succeed.
class Wechselkurse : public ::testing::Test {
protected:
    void SetUp() override
    {
        MakeCommonDatabase(folder.File(QStringLiteral("Data/quarncomm.s3db")));
        datacom = std::make_unique<TDatacom>();
        ASSERT_TRUE(datacom->IsConnected());
    }
    // Releases the common connection before the fixture's folder goes away.
    void TearDown() override { datacom.reset(); }

    TTempProgramFolder folder;
    std::unique_ptr<TDatacom> datacom;
};

TEST_F(Wechselkurse, NewestRateOfTheAirportsCurrencyWithItsTexts)
{
    struct Fall {
        const char* iata;
        const char* coalpha;
        double inEuro;
        bool valid;
        const char* waehrText;
        const char* euroWaehr;
        const char* waehrEuro;
    };
    // Texts use a decimal comma. For JFK, 1 / 1.1234 = 0.890 shows as "0,89". For NRT, 100 /
    // 120.50 = 0.830 shows as "0,83" per hundred yen, since one yen would round to 0,01.
    const Fall faelle[] = {
        {"JFK", "USD", 1.1234, true, "US-Dollar (USD)", "1 EUR = 1,12 US-Dollar (USD)", "1 USD = 0,89 EUR"},
        {"NRT", "JPY", 120.50, true, "Yen (JPY)", "1 EUR = 120,50 Yen (JPY)", "100 JPY = 0,83 EUR"},
        {"GRU", "BRL", 3.6, false, "", "", ""},   // its newest month lies in 2016
        {"DXB", "EUR", 1.0, false, "", "", ""},   // a country without rates gives the euro
        {"FRA", "EUR", 1.0, false, "", "", ""},   // no currency known
        {"XXX", "EUR", 1.0, false, "", "", ""},   // no airport
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.iata);
        // Every case, even an unknown airport, returns an object that is dereferenced without a
        // null check: where no rate applies it is the euro at 1.0.
        const std::unique_ptr<TWUK> w = TWUK::GetActualWuk(QString::fromLatin1(f.iata));
        EXPECT_EQ(w->Coalpha.toStdString(), f.coalpha);
        EXPECT_DOUBLE_EQ(w->inEuro, f.inEuro);
        EXPECT_EQ(w->dez, 2);
        EXPECT_EQ(w->Valid(), f.valid);
        EXPECT_EQ(w->WaehrText().toStdString(), f.waehrText);
        EXPECT_EQ(w->EuroWaehrText().toStdString(), f.euroWaehr);
        EXPECT_EQ(w->WaehrEuroText().toStdString(), f.waehrEuro);
    }
    // LastUpdate is the first day of the newest stored month.
    const std::unique_ptr<TWUK> usd = TWukList().GetActualWuk(QStringLiteral("JFK"));
    EXPECT_EQ(usd->LastUpdate(), EncodeDate(2020, 5, 1));
    EXPECT_EQ(usd->Land, QStringLiteral("USA"));
    EXPECT_EQ(usd->Waehrung, QStringLiteral("US-Dollar"));
}

// An empty code gives a valid euro but no display texts at all.
TEST_F(Wechselkurse, AnEmptyCodeIsTheEuroOfNowWithoutTexts)
{
    const std::unique_ptr<TWUK> w = TWUK::GetActualWuk(QString());
    EXPECT_EQ(w->Coalpha, QStringLiteral("EUR"));
    EXPECT_EQ(w->Waehrung, QStringLiteral("EURO"));
    EXPECT_EQ(w->Land, QStringLiteral("Europa"));
    EXPECT_TRUE(w->Valid());
    EXPECT_TRUE(w->WaehrText().isEmpty());
    EXPECT_TRUE(w->EuroWaehrText().isEmpty());
    EXPECT_TRUE(w->WaehrEuroText().isEmpty());
}

TEST_F(Wechselkurse, ConversionsRoundCommercially)
{
    // 100 / 1.1234 = 89.0155 rounds to 89.02, and 89.02 × 1.1234 = 100.005 rounds to 100.01, so
    // the round trip moves a cent.
    TWUK w;
    w.inEuro = 1.1234;
    EXPECT_DOUBLE_EQ(w.ConvertInEuro(100.00), 89.02);
    EXPECT_DOUBLE_EQ(w.ConvertInWaehrung(89.02), 100.01);
    w.inEuro = 0;   // no rate: nothing is converted, nothing rounded
    // With a zero rate, conversion into euro returns the amount unchanged, while conversion into
    // the currency multiplies by the rate and gives 0.
    EXPECT_DOUBLE_EQ(w.ConvertInEuro(12.345), 12.345);
    EXPECT_DOUBLE_EQ(w.ConvertInWaehrung(12.345), 0);
}

TEST_F(Wechselkurse, RateByCurrencyCode)
{
    // By code, the newest row of any country wins, here Ecuador's 2021 month. The result carries
    // no month and no texts, and it is not added to the list.
    TWukList list;
    const std::unique_ptr<TWUK> usd = list.GetWukFromCoAlpha(QStringLiteral("USD"));
    ASSERT_NE(usd, nullptr);
    EXPECT_DOUBLE_EQ(usd->inEuro, 1.2);   // the newest month of any country with that code
    EXPECT_EQ(usd->Land, QStringLiteral("Ecuador"));
    EXPECT_EQ(usd->LastUpdate(), 0);
    EXPECT_TRUE(usd->EuroWaehrText().isEmpty());
    EXPECT_EQ(list.Count(), 0);
    // An unknown code gives null, unlike the euro fallback of the airport look-up.
    EXPECT_EQ(list.GetWukFromCoAlpha(QStringLiteral("CHF")), nullptr);
}

TEST_F(Wechselkurse, ListOfAllCurrenciesAppends)
{
    TWukList list;
    // One entry per country and currency, ordered by country name. The entries hold 1.0 rather
    // than the stored rates, as the Brasilien entry shows against its stored 3.6. A second load
    // appends, so 4 + 4 = 8.
    list.LoadWukListe();
    QStringList zeilen;
    for (const TWUK* w : *list.Items())
        zeilen << w->Land + QLatin1Char('/') + w->Waehrung + QLatin1Char('/') + w->Coalpha;
    EXPECT_EQ(zeilen.join(QLatin1Char(' ')).toStdString(),
              "Brasilien/Real/BRL Ecuador/US-Dollar/USD Japan/Yen/JPY USA/US-Dollar/USD");
    EXPECT_DOUBLE_EQ(list.Items()->First()->inEuro, 1.0);
    list.LoadWukListe();
    EXPECT_EQ(list.Count(), 8);
}

TEST_F(Wechselkurse, HistoryOfACountryOldestFirst)
{
    struct Fall {
        const char* land;
        const char* monate;
    };
    // Months come oldest first across years, so 12/2019 precedes 4/2020. An unknown country gives
    // an empty list.
    for (const Fall& f : {Fall{"USA", "12/2019 1.11, 4/2020 1.0876, 5/2020 1.1234"}, Fall{"Ecuador", "1/2021 1.2"},
                          Fall{"Atlantis", ""}}) {
        SCOPED_TRACE(f.land);
        TWukList list;
        list.LoadVerlauf(QString::fromLatin1(f.land));
        QStringList zeilen;
        for (const TWUK* w : *list.Items())
            zeilen << QStringLiteral("%1/%2 %3").arg(MonthOf(w->LastUpdate())).arg(YearOf(w->LastUpdate())).arg(w->inEuro);
        EXPECT_EQ(zeilen.join(QStringLiteral(", ")).toStdString(), f.monate);
    }
}

}   // namespace
