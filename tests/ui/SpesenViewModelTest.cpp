// The expense account tab: ticking entries off, the grid's edit rules, a
// refused store that keeps the input, and the entry dialog's country,
// rate and conversion.

#include "ui/AusgabenViewModel.h"
#include "ui/KursQuelle.h"
#include "ui/SpesenViewModel.h"

#include "model/Rebuild.h"

#include "tests/model/UmlaufFixture.h"

#include <map>

using namespace umlauftest;

namespace {

// A rate source held in memory and registered through SetKursQuelle. AktuellerKurs looks up a
// place in ProOrt. KursVonCoAlpha returns the first entry of Alle with that code. Verlauf always
// returns an empty list.
class TTabellenKurse : public IKursQuelle {
public:
    std::map<QString, TKurs> ProOrt;   // IATA -> rate
    std::vector<TKurs> Alle;
    std::optional<TKurs> AktuellerKurs(const QString& iata) override
    {
        const auto it = ProOrt.find(iata);
        return it == ProOrt.end() ? std::nullopt : std::optional<TKurs>(it->second);
    }
    std::optional<TKurs> KursVonCoAlpha(const QString& code) override
    {
        for (const TKurs& k : Alle) {
            if (k.CoAlpha == code)
                return k;
        }
        return std::nullopt;
    }
    std::vector<TKurs> AlleWaehrungen() override { return Alle; }
    std::vector<TKurs> Verlauf(const QString&) override { return {}; }
};

// Rates are given per euro: 1 € = 3.6725 AED. So 100 AED are 100 / 3.6725 = 27.229…, shown as
// 27.23.
const TKurs Dirham{"Vereinigte Arabische Emirate", "Dirham", "AED", 3.6725};
const TKurs Dollar{"USA", "US-Dollar", "USD", 1.0850};
const TKurs Euro{"Deutschland", "EURO", "EUR", 1.0};
const TKurs Lira{"Türkei", "Lira", "TRY", 35.0};

class SpesenViewModelTest : public UmlaufTest {
protected:
    void SetUp() override
    {
        UmlaufTest::SetUp();
        // A fixed clock keeps Clock::Date and Clock::Now the same in every run: 10 June 2024,
        // 9:00.
        Clock::SetFixed(DT(2024, 6, 10, 9, 0));
        kurse.ProOrt = {{"FRA", Euro}, {"MUC", Euro}, {"JFK", Dollar}};
        kurse.Alle = {Euro, Lira, Dollar, Dirham};
        SetKursQuelle(&kurse);
    }
    void TearDown() override
    {
        // kurse is a member of the fixture, so the source is unregistered before the fixture goes.
        SetKursQuelle(nullptr);
        Clock::Reset();
        UmlaufTest::TearDown();
    }
    // Stores one entry through its own list. BerechneInEuro and SetzeSollHaben run before the
    // store, so the stored row carries the derived values.
    void Buchen(TDateTime datum, const char* text, double euro, double betrag = 0, const char* waehrung = "EUR")
    {
        TKontoList liste;
        TKontoItem* k = liste.AddNewKontoItem();
        k->Datum = datum;
        k->Text = QString::fromUtf8(text);
        k->BetragEuro = euro;
        k->Betrag = betrag;
        k->CoAlpha = QString::fromLatin1(waehrung);
        k->BerechneInEuro();
        k->SetzeSollHaben();
        liste.SpeicherKontoItem(k);
    }
    // One column of every entry, in grid order.
    static QStringList Spalte(const TSpesenViewModel& vm, int col)
    {
        QStringList s;
        // Zelle formats each entry the way the grid shows it.
        for (const TKontoItem* k : *vm.KontoListe()->Items())
            s << TSpesenViewModel::Zelle(*k, col);
        return s;
    }
    TTabellenKurse kurse;
};

// Grid rows count from 1, and each entry takes two, so row 3 is the first row of "Hotel". Stand
// runs 50 − 35.50 = 14.50, then − 5.25 = 9.25. Gesamt adds up only the ticked amounts.
TEST_F(SpesenViewModelTest, TickingOkTakesTheAmountIntoTheReconciledSums)
{
    Buchen(D(2024, 6, 1), "Reisevorschuss", 50.0);
    Buchen(D(2024, 6, 2), "Hotel", -35.50);
    Buchen(D(2024, 6, 3), "Taxi", -5.25);
    TSpesenViewModel vm;
    ASSERT_TRUE(vm.Abgleichen(3));
    EXPECT_EQ(Spalte(vm, TSpesenViewModel::spVerorev), (QStringList{"", "-35,50 €", ""}));
    EXPECT_EQ(Spalte(vm, TSpesenViewModel::spGesamt), (QStringList{"", "-35,50 €", "-35,50 €"}));
    EXPECT_EQ(Spalte(vm, TSpesenViewModel::spStand), (QStringList{"50,00 €", "14,50 €", "9,25 €"}));
    EXPECT_FALSE(vm.Abgleichen(4)) << "the second row of an entry";

    // A fresh view model reads from the database, so it sees only what was stored.
    TSpesenViewModel wieder;
    EXPECT_EQ(Spalte(wieder, TSpesenViewModel::spVerorev), (QStringList{"", "-35,50 €", ""})) << "stored";
}

TEST_F(SpesenViewModelTest, TheGridsEditRules)
{
    struct Fall {
        const char* name;
        int spalte;
        const char* text;
        const char* soll;
        const char* haben;
        const char* stand;
    };
    // Each case edits row 1 of a lone income of 20 €. The sign of the typed number is dropped:
    // "-7,5" in Haben gives 7,50 €. "abc" is still accepted but changes no sum.
    const Fall faelle[] = {
        {"Soll of an income entry", TSpesenViewModel::spSoll, "12,50", "-12,50 €", "", "-12,50 €"},
        {"Haben of it", TSpesenViewModel::spHaben, "-7,5", "", "7,50 €", "7,50 €"},
        {"Betrag: no rate, the euro amount stays", TSpesenViewModel::spBetrag, "99", "", "20,00 €", "20,00 €"},
        {"no number", TSpesenViewModel::spSoll, "abc", "", "20,00 €", "20,00 €"},
        {"Verorev leaves the balance", TSpesenViewModel::spVerorev, "40 €", "", "20,00 €", "20,00 €"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Exec(QStringLiteral("delete from kontoeuro"));
        Buchen(D(2024, 6, 1), "Einnahme", 20.0);
        TSpesenViewModel vm;
        ASSERT_TRUE(vm.IstEditierbar(1, f.spalte));
        EXPECT_TRUE(vm.ZelleBearbeitet(1, f.spalte, QString::fromUtf8(f.text)));
        TSpesenViewModel wieder;
        EXPECT_EQ(Spalte(wieder, TSpesenViewModel::spSoll), QStringList{QString::fromUtf8(f.soll)});
        EXPECT_EQ(Spalte(wieder, TSpesenViewModel::spHaben), QStringList{QString::fromUtf8(f.haben)});
        EXPECT_EQ(Spalte(wieder, TSpesenViewModel::spStand), QStringList{QString::fromUtf8(f.stand)});
    }
}

// Typing 220 gives −240 €. That is 220 × 120 / 110, the entry's own ratio, not the table's dollar
// rate (220 / 1.085 ≈ 202.76). The sign of the expense stays.
TEST_F(SpesenViewModelTest, AnAmountInItsCurrencyMovesTheBalanceAndVerorevShowsBoldWhenItDiffers)
{
    Buchen(D(2024, 6, 2), "Hotel", -120.0, 110.0, "USD");
    TSpesenViewModel vm;
    EXPECT_EQ(Spalte(vm, TSpesenViewModel::spBetrag), QStringList{"110,00 USD"});
    ASSERT_TRUE(vm.ZelleBearbeitet(1, TSpesenViewModel::spBetrag, QStringLiteral("220")));
    EXPECT_EQ(Spalte(vm, TSpesenViewModel::spSoll), QStringList{"-240,00 €"});
    EXPECT_EQ(Spalte(vm, TSpesenViewModel::spStand), QStringList{"-240,00 €"});

    // Verorev now holds 40, which differs from the −240 € of Soll, so it shows bold.
    EXPECT_TRUE(vm.ZelleBearbeitet(1, TSpesenViewModel::spVerorev, QStringLiteral("40")));
    EXPECT_TRUE(TSpesenViewModel::VerorevFett(*vm.KontoListe()->GetKontoItemRow(1)));
    EXPECT_FALSE(vm.IstEditierbar(2, TSpesenViewModel::spSoll)) << "second row";
    EXPECT_FALSE(vm.IstEditierbar(1, TSpesenViewModel::spStand));
}

TEST_F(SpesenViewModelTest, ARefusedStoreKeepsTheInputAndSaysWhy)
{
    Buchen(D(2024, 6, 2), "Hotel", -35.50);
    TSpesenViewModel vm;
    // The table is dropped after the view model has loaded, so only the store fails. The cell
    // keeps the typed amount, and the dialog stub records the message.
    Exec(QStringLiteral("drop table kontoeuro"));
    EXPECT_FALSE(vm.ZelleBearbeitet(1, TSpesenViewModel::spSoll, QStringLiteral("12,50")));
    EXPECT_EQ(Spalte(vm, TSpesenViewModel::spSoll), QStringList{"-12,50 €"});
    EXPECT_EQ(folder.Dialogs().Meldungen(), QStringList{"Eintrag konnte nicht gespeichert werden"});
}

TEST_F(SpesenViewModelTest, ANewEntryIsStoredWhenTheDialogSaves)
{
    TSpesenViewModel vm;
    // The lambda stands in for the dialog and fills the entry as a user would: country, then
    // amount, then GetData. 100 AED are stored as −27.23 €. A dialog returning false stores
    // nothing.
    vm.OnEditKontoItem = [](TAusgabenViewModel& evm) {
        evm.LandGewaehlt(Dirham.Auswahl());
        evm.BetragGeaendert(100.0);
        evm.GetData(Clock::Date(), QStringLiteral("Hotel"), Dirham.Land, 100.0, evm.KontoItem()->BetragEuro);
        return true;
    };
    ASSERT_TRUE(vm.AddNewKontoItem(true));
    EXPECT_EQ(Rows(QStringLiteral("select Text, Betrag, BetragEuro, CoAlpha from kontoeuro")),
              QStringList{"Hotel|100|-27.23|AED"});
    vm.OnEditKontoItem = [](TAusgabenViewModel&) { return false; };
    EXPECT_FALSE(vm.AddNewKontoItem(false));
}

TEST_F(SpesenViewModelTest, TheRateOfTheChosenCountryConvertsAndIsShownBothWays)
{
    TAusgabenViewModel evm(true, nullptr);
    evm.LandGewaehlt(QStringLiteral("Vereinigte Arabische Emirate [Dirham] AED"));
    EXPECT_EQ(evm.KontoItem()->Land, "Vereinigte Arabische Emirate");
    EXPECT_EQ(evm.KontoItem()->CoAlpha, "AED");
    // 1 / 3.6725 = 0.2723 is shown as 0,27. The two lines are joined by \r.
    EXPECT_EQ(evm.KursText(), "1 Euro = 3,67 Dirham (AED)\r1 Dirham (AED) = 0,27 Euro");
    evm.BetragGeaendert(100.0);
    EXPECT_DOUBLE_EQ(evm.KontoItem()->BetragEuro, 27.23);
    // 27.23 × 3.6725 = 100.0022, so the amount is rounded to come out as exactly 100.0.
    evm.EuroGeaendert(27.23);
    EXPECT_DOUBLE_EQ(evm.KontoItem()->Betrag, 100.0);

    evm.LandGewaehlt(Euro.Auswahl());
    EXPECT_EQ(evm.KursText(), "") << "no rate line for the euro";
    // The separator selects no rate. Without one, ConvertInEuro returns the amount unchanged.
    evm.LandGewaehlt(QStringLiteral("-------------------"));
    EXPECT_FALSE(evm.Wuk().has_value());
    EXPECT_DOUBLE_EQ(evm.ConvertInEuro(12.5), 12.5);
}

TEST_F(SpesenViewModelTest, TheCountryIsFoundWithItsUmlautsWrittenOut)
{
    const QStringList liste{"Deutschland [EURO] EUR", "TUERKEI [Lira] TRY", "USA [US-Dollar] USD"};
    // The match ignores case and reads ü as UE: "Türkei" finds "TUERKEI". A country not in the
    // list gives −1.
    EXPECT_EQ(TAusgabenViewModel::FindeLand(liste, QStringLiteral("Türkei")), 1);
    EXPECT_EQ(TAusgabenViewModel::FindeLand(liste, QStringLiteral("usa")), 2);
    EXPECT_EQ(TAusgabenViewModel::FindeLand(liste, QStringLiteral("Peru")), -1);
}

TEST_F(SpesenViewModelTest, AtANightStopInJFKTheDialogProposesItsHotelAndCountry)
{
    Eintrag(D(2020, 1, 1), "LH");
    std::unique_ptr<TFlugbuchitem> hin(Flight("FRA", "JFK", DT(2024, 6, 9, 10, 0), 500, "LH400"));
    std::unique_ptr<TFlugbuchitem> rueck(Flight("JFK", "FRA", DT(2024, 6, 11, 22, 0), 450, "LH401"));
    ASSERT_TRUE(priv->SaveFlug(*hin));
    ASSERT_TRUE(priv->SaveFlug(*rueck));
    // The duties are rebuilt from the saved flights before the view model asks where the user is.
    // The fixed clock, 10 June, lies between the outbound flight and the return.
    ASSERT_TRUE(RebuildEinsaetze(true, 0));

    TAusgabenViewModel evm(true, nullptr);
    EXPECT_EQ(evm.WoBinIchJetzt(Clock::Now()), "JFK");
    EXPECT_EQ(evm.OrtzuLand(QStringLiteral("JFK")), "USA");
    EXPECT_EQ(evm.WoBinIchJetzt(D(2024, 6, 20)), "") << "back at home";
    // Above the separator, Deutschland and USA appear once each, though ProOrt maps three places.
    // Below it come all currencies, ordered by country and not in the order of Alle.
    EXPECT_EQ(evm.GetLandListe(), (QStringList{"Deutschland [EURO] EUR", "USA [US-Dollar] USD", "-------------------",
                                               "Deutschland [EURO] EUR", "Türkei [Lira] TRY", "USA [US-Dollar] USD",
                                               "Vereinigte Arabische Emirate [Dirham] AED"}));
}

}   // namespace
