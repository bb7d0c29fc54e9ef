// The small reference windows and pages: the tips file, the delay-code
// tree, the browser's target page, the settings' OK, the profile's date
// colours and personnel number, and the converter's country list.

#include "Framework/SkinManager.h"
#include "ui/BLZ68Form.h"
#include "core/BrowserViewmodel.h"
#include "ui/Delayframe.h"
#include "ui/EinstellViewModel.h"
#include "ui/FormTipDay.h"
#include "ui/KursQuelle.h"
#include "ui/ProfilViewModel.h"
#include "ui/WUKForm.h"
#include "ui/WukKursQuelle.h"

#include "core/Einstellungen.h"
#include "core/Messages.h"
#include "core/MyMessageManager.h"
#include "core/Pfade.h"

#include "model/Rebuild.h"

#include "tests/model/UmlaufFixture.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QSqlQuery>

using namespace umlauftest;

namespace {

// A line starts or ends a tip only when it is exactly the tag, in any case; " <tip>" with a blank
// before it starts nothing. So "nicht" stays outside any tip, and the "</tip>" after it closes
// nothing. Lines inside a tip are trimmed and joined without a blank ("  Erster " + "Teil" gives
// "ErsterTeil"). Text before the first tip and between tips is dropped.
TEST(Tipps, StartAndEndLinesInAnyCaseOnlyWithoutBlanksAround)
{
    const QStringList zeilen{"Vorwort", "<TIP>", "  Erster ", "Teil", "</Tip>", "dazwischen", " <tip>", "nicht", "</tip>",
                             "<tip>", "Zweiter", "</TIP>"};
    EXPECT_EQ(TFormTipDay::EinlesenTipliste(zeilen), (QStringList{"ErsterTeil", "Zweiter"}));
}

// The current index lives in the global settings at Einstellungen().TipOfTheDay.NextTipp, not in
// the form. NextTipp wraps from the last index, 2, to 0, and PriorTipp wraps from 0 back to 2.
// With an empty list, the index stays where it is.
TEST(Tipps, NextAndPriorGoRound)
{
    TFormTipDay f;
    f.TipList = QStringList{"a", "b", "c"};
    Einstellungen().TipOfTheDay.NextTipp = 2;
    f.NextTipp();
    EXPECT_EQ(Einstellungen().TipOfTheDay.NextTipp, 0);
    EXPECT_EQ(f.Angezeigt(), "a");
    f.PriorTipp();
    EXPECT_EQ(Einstellungen().TipOfTheDay.NextTipp, 2);
    EXPECT_EQ(f.Angezeigt(), "c");
    f.TipList.clear();
    f.NextTipp();
    EXPECT_EQ(Einstellungen().TipOfTheDay.NextTipp, 2) << "no tips, nothing moves";
}

TEST(Tipps, TheShippedFileHoldsTips)
{
    QFile f(QStringLiteral(QUARN_TESTS_DIR "/../app/Tipps.qv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(f.readAll());
    // Carriage returns are removed so that, with Windows line ends, tag lines still equal their
    // tags exactly and are recognised.
    text.remove(QLatin1Char('\r'));
    EXPECT_GE(TFormTipDay::EinlesenTipliste(text.split(QLatin1Char('\n'))).size(), 5);
}

// The lines of a tip are joined without a blank: a line break inside the
// running text would glue two words ("Datumund"). It may only stand next to
// a tag.
TEST(Tipps, TheShippedTipsBreakLinesOnlyAtTags)
{
    QFile f(QStringLiteral(QUARN_TESTS_DIR "/../app/Tipps.qv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(f.readAll());
    text.remove(QLatin1Char('\r'));
    // drin marks that the loop is inside a tip. vorher holds the previous trimmed line of the same
    // tip, and it is cleared at each start tag so that a tip's first line is never joined to the
    // last tip.
    bool drin = false;
    QString vorher;
    for (const QString& zeile : text.split(QLatin1Char('\n'))) {
        if (zeile.compare(QStringLiteral("<tip>"), Qt::CaseInsensitive) == 0) {
            drin = true;
            vorher.clear();
            continue;
        }
        if (zeile.compare(QStringLiteral("</tip>"), Qt::CaseInsensitive) == 0) {
            drin = false;
            continue;
        }
        if (!drin)
            continue;
        const QString t = zeile.trimmed();
        if (!vorher.isEmpty()) {
            // A join is fine when the earlier line ends a tag or the next line begins one.
            // Anything else would run two words together.
            EXPECT_TRUE(vorher.endsWith(QLatin1Char('>')) || t.startsWith(QLatin1Char('<')))
                << "glued: " << qPrintable(vorher.right(20) + t.left(20));
        }
        vorher = t;
    }
}

// The codes of one category hang under a single root. The root's label is the range from its first
// to its last code, padded to two digits ("01-05"). A category with a single code shows just that
// code ("41").
TEST(Delaycodes, ARootSpansTheCodesOfItsCategory)
{
    TDelayframe tv;
    tv.DelayEinfuegen(1, QStringLiteral("Spät"), QStringLiteral("Passenger"));
    tv.DelayEinfuegen(2, QStringLiteral("Gepäck"), QStringLiteral("Passenger"));
    tv.DelayEinfuegen(5, QStringLiteral("Rollstuhl"), QStringLiteral("Passenger"));
    tv.DelayEinfuegen(41, QStringLiteral("Defekt"), QStringLiteral("Technik"));
    ASSERT_EQ(tv.topLevelItemCount(), 2);
    EXPECT_EQ(tv.topLevelItem(0)->text(0), "01-05 Passenger");
    ASSERT_EQ(tv.topLevelItem(0)->childCount(), 3);
    EXPECT_EQ(tv.topLevelItem(0)->child(2)->text(0), "05 Rollstuhl");
    EXPECT_EQ(tv.topLevelItem(1)->text(0), "41 Technik");
}

// The fixture serves as its own navigator: Navigate only records the last URL in Ziel, so each
// case can check where the view model sent the browser.
class BrowserTest : public ::testing::Test, public IWebNavigator {
protected:
    void Navigate(const QUrl& url) override { Ziel = url; }
    TTempProgramFolder folder;
    QUrl Ziel;
};

TEST_F(BrowserTest, ALocalPageOrABlankOne)
{
    folder.WriteFile(QStringLiteral("history.html"), "<html>1.0</html>");
    TBrowserViewmodel vm;
    vm.SetiWeb(this);
    struct Fall {
        const char* datei;
        bool da;
    };
    // An existing file in the program folder gives its file URL. A missing file, an empty name, or
    // a path that leaves the folder ("../history.html") all give about:blank.
    for (const Fall& f : {Fall{"history.html", true}, Fall{"infoearth.html", false}, Fall{"", false}, Fall{"../history.html", false}}) {
        SCOPED_TRACE(f.datei);
        vm.SetFilename(QString::fromLatin1(f.datei));
        vm.ShowIt();
        if (f.da)
            EXPECT_EQ(Ziel, QUrl::fromLocalFile(QDir(Pfade().Programm).absoluteFilePath(QStringLiteral("history.html"))));
        else
            EXPECT_EQ(Ziel, QUrl(QStringLiteral("about:blank")));
    }
}

// The settings are global, so they are reset before and after each test; otherwise one test's
// values would carry into the next.
class EinstellungenTest : public ::testing::Test {
protected:
    void SetUp() override { Einstellungen() = TEinstellungen{}; }
    void TearDown() override { Einstellungen() = TEinstellungen{}; }
    TTempProgramFolder folder;
};

// A stored Via of 2 is read as 4. Uebernehmen stores that 4, sets LANconnect, and ignores the
// personnel number. It sends exactly one TCheckMessage of type Einsatz and writes Zodavi.ini into
// the test folder.
TEST_F(EinstellungenTest, OkStoresTheConnectionAnyOtherViaBecomes4)
{
    Einstellungen().Online.Via = 2;
    TEinstellWerte w = TEinstellViewModel::Lesen();
    EXPECT_EQ(w.Via, 4);
    int pruefungen = 0;
    // Each received check message of type Einsatz adds 1 to pruefungen; messages of other types
    // add 0.
    const int sub = TMyMessageManager::Instance().SubscribeToMessage<TCheckMessage>([&](const QObject*, TCheckMessage& m) {
        pruefungen += m.Typ() == TCheckTyp::Einsatz;
    });
    w.PKNr = QStringLiteral("9999999");
    ASSERT_TRUE(TEinstellViewModel::Uebernehmen(w));
    EXPECT_EQ(Einstellungen().Online.Via, 4);
    EXPECT_TRUE(Einstellungen().Online.LANconnect);
    EXPECT_EQ(Einstellungen().User.PKNr, "") << "the personnel number is not taken";
    EXPECT_EQ(pruefungen, 1);
    EXPECT_TRUE(QFile::exists(folder.File(QStringLiteral("Zodavi.ini"))));
    TMyMessageManager::Instance().Unsubscribe<TCheckMessage>(sub);
}

// With LayoutSpeichern false, the chosen skin is not stored and "Sand" stays. With it true, the
// skin is stored too. After ResetFarben, SB is 0 and the other two colours have the values checked
// below.
TEST_F(EinstellungenTest, TheSkinIsStoredOnlyWhenAskedAndTheResetColoursIncludeBlackForSB)
{
    Einstellungen().Einstell.Skin = QStringLiteral("Sand");
    TEinstellWerte w = TEinstellViewModel::Lesen();
    w.Skin = QStringLiteral("Graphit");
    w.LayoutSpeichern = false;
    TEinstellViewModel::Uebernehmen(w);
    EXPECT_EQ(Einstellungen().Einstell.Skin, "Sand");

    w.Farben = TEinstellViewModel::ResetFarben();
    w.LayoutSpeichern = true;
    TEinstellViewModel::Uebernehmen(w);
    EXPECT_EQ(Einstellungen().Einstell.Skin, "Graphit");
    EXPECT_EQ(Einstellungen().Farben.SB, 0);
    EXPECT_EQ(Einstellungen().Farben.OFF, 12632256);
    EXPECT_EQ(Einstellungen().Farben.Sonstiges, 32896);
}

// Namen lists each .qss file in the skins folder by its base name, together with the two internal
// skins; notiz.txt is ignored. Anwenden loads a file skin's style sheet. A name with a path part,
// or an unknown name, fails and leaves the current skin unchanged.
TEST_F(EinstellungenTest, TheSkinsAreTheInternalOnesAndTheStyleSheetsOfTheSkinsFolder)
{
    folder.WriteFile(QStringLiteral("skins/Graphit.qss"), "QWidget { color: #e6e6e6; }");
    folder.WriteFile(QStringLiteral("skins/notiz.txt"), "kein Skin");
    EXPECT_EQ(TSkinManager::Namen(), (QStringList{"Graphit", "Snow Leopard (internal)", "Standard (internal)"}));
    EXPECT_TRUE(TSkinManager::Anwenden(QStringLiteral("Graphit")));
    EXPECT_EQ(qApp->styleSheet(), "QWidget { color: #e6e6e6; }");
    EXPECT_FALSE(TSkinManager::Anwenden(QStringLiteral("../skins/Graphit")));
    EXPECT_FALSE(TSkinManager::Anwenden(QStringLiteral("Nebel")));
    EXPECT_EQ(TSkinManager::Aktuell(), "Graphit");
    // Qt's own look: nothing but the selection's and a chosen button's colours.
    EXPECT_TRUE(TSkinManager::Anwenden(QStringLiteral("Standard (internal)")));
    EXPECT_FALSE(qApp->styleSheet().contains(QStringLiteral("QWidget")));
    EXPECT_FALSE(qApp->styleSheet().contains(QStringLiteral("e6e6e6")));
}

// A date of 0 is Leer, and a day before today has expired. From today up to the day before the
// same date next month (10.06. to 09.07.), the colour is Bald. From that date on it is Normal. A
// later time on today's date is still Bald.
TEST(Profil, QualificationDatesAreColouredByHowSoonTheyRunOut)
{
    const TDateTime heute = D(2024, 6, 10);
    struct Fall {
        TDateTime datum;
        TTerminFarbe farbe;
    };
    const Fall faelle[] = {
        {0, TTerminFarbe::Leer},
        {D(2024, 6, 9), TTerminFarbe::Abgelaufen},
        {D(2024, 6, 10), TTerminFarbe::Bald},
        {D(2024, 7, 9), TTerminFarbe::Bald},
        {D(2024, 7, 10), TTerminFarbe::Normal},
        {D(2024, 8, 10), TTerminFarbe::Normal},
        {D(2024, 6, 10) + 0.75, TTerminFarbe::Bald},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(DateTimeToStr(f.datum).toStdString());
        EXPECT_EQ(TProfilViewModel::TerminFarbe(f.datum, heute), f.farbe);
    }
    // A month back is clamped to the month's end: 31.03. is yellow from 29.02. on.
    EXPECT_EQ(TProfilViewModel::TerminFarbe(D(2024, 3, 31), D(2024, 2, 28)), TTerminFarbe::Normal);
    EXPECT_EQ(TProfilViewModel::TerminFarbe(D(2024, 3, 31), D(2024, 3, 1)), TTerminFarbe::Bald);
}

TEST(Profil, PersonnelNumbersArePaddedAndUpperCase)
{
    // Digits are padded with leading zeros to seven characters, and letters are upper-cased.
    EXPECT_EQ(TProfilViewModel::NormalisierePkNr("12345"), "0012345");
    EXPECT_EQ(TProfilViewModel::NormalisierePkNr("abcdefg"), "ABCDEFG");
    EXPECT_EQ(TProfilViewModel::NormalisierePkNr("u123456"), "U123456");
}

class ProfilMitDatenbank : public UmlaufTest { };

// PkNrVerlassen normalises the stored number and looks it up in the crew table, so "12345" finds
// "0012345". The first and last names are taken from that row in upper case. A number with no crew
// row clears both names.
TEST_F(ProfilMitDatenbank, LeavingTheNumberTakesTheNameFromTheCrewTableOrEmptiesIt)
{
    crew->InsertCrew(QStringLiteral("0012345"), QStringLiteral("Anna"), QStringLiteral("Adler"), QStringLiteral("FO"), QString(), 0, 0, 0, 0);
    TProfilViewModel vm;
    Einstellungen().User.PKNr = QStringLiteral("12345");
    vm.PkNrVerlassen();
    EXPECT_EQ(Einstellungen().User.PKNr, "0012345");
    EXPECT_EQ(Einstellungen().User.Vorname, "ANNA");
    EXPECT_EQ(Einstellungen().User.Name, "ADLER");
    Einstellungen().User.PKNr = QStringLiteral("777");
    vm.PkNrVerlassen();
    EXPECT_EQ(Einstellungen().User.Vorname, "");
    EXPECT_EQ(Einstellungen().User.Name, "");
}

TEST_F(ProfilMitDatenbank, TakingOverAPositionRebuildsFromItsDay)
{
    Eintrag(D(2020, 1, 1), "LH");
    priv->SaveFlug(*std::unique_ptr<TFlugbuchitem>(Flight("FRA", "MUC", DT(2024, 6, 3, 6, 0), 60)));
    ProfilStatus().AktPosition = QStringLiteral("SFO");
    TProfilViewModel vm;
    // Taking over a position from 1 May 2024 adds a career row after the entry from 2020, with the
    // date as dd.MM.yyyy and the new position. The flight book still holds its one flight, and
    // Aktuell().LastModified() is 0.
    vm.Uebernehmen(TProfilViewModel::TAenderung::Position, D(2024, 5, 1));
    ASSERT_EQ(TProfilViewModel::Karriere().size(), 2);
    EXPECT_EQ(TProfilViewModel::Karriere().at(1).mid(0, 2), (QStringList{"01.05.2024", "SFO"}));
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from flugbuch")), QStringList{"1"});
    EXPECT_DOUBLE_EQ(Aktuell().LastModified(), 0);

    vm.Loeschen(1);
    EXPECT_EQ(TProfilViewModel::Karriere().size(), 1);
    // Loeschen with an index past the last row changes nothing.
    vm.Loeschen(5);
    EXPECT_EQ(TProfilViewModel::Karriere().size(), 1) << "no such row, nothing happens";
}

TEST_F(ProfilMitDatenbank, BLZ68OfARouteInSummerAndWinterBothWays)
{
    Eintrag(D(2010, 1, 1), "LH");
    SetProfilDatum(D(2018, 11, 2));
    const auto r = TBLZ68Form::Suche(QStringLiteral("FRA"), QStringLiteral("MUC"), 0, 2018);
    // Only the winter schedule of FRA-MUC is in the table; the other three have no credit.
    EXPECT_TRUE(r[2].startsWith("01:30 / ")) << r[2].toStdString();
    EXPECT_EQ(r[0], "00:00 / 0,00");
    EXPECT_EQ(r[3], "00:00 / 0,00");

    // With only one airport entered, Suchen shows "Bitte eine Strecke eingeben" and leaves result
    // 4 empty.
    TBLZ68Form f;
    f.Edit1->setText(QStringLiteral("FRA"));
    f.Suchen();
    EXPECT_EQ(folder.Dialogs().Meldungen(), QStringList{"Bitte eine Strecke eingeben"});
    EXPECT_TRUE(f.Ergebnis(4)->text().isEmpty());
}

// This rate source knows only FRA and MUC, both as Germany at a euro rate of 1. Its currency list
// adds Peru with rate 0, and it has no history and no lookup by code.
class TKeinKurs : public IKursQuelle {
public:
    std::optional<TKurs> AktuellerKurs(const QString& iata) override
    {
        if (iata == QStringLiteral("FRA") || iata == QStringLiteral("MUC"))
            return TKurs{"Deutschland", "EURO", "EUR", 1.0};
        return std::nullopt;
    }
    std::optional<TKurs> KursVonCoAlpha(const QString&) override { return std::nullopt; }
    std::vector<TKurs> AlleWaehrungen() override { return {{"Deutschland", "EURO", "EUR", 1.0}, {"Peru", "Sol", "PEN", 0}}; }
    std::vector<TKurs> Verlauf(const QString&) override { return {}; }
};

// Without rotations, the list holds the home country's currency, then the separator, then every
// currency, and index 0 is chosen. Peru's rate of 0 leaves lastKurs at 1, so converting 12,50
// copies the amount unchanged.
TEST_F(ProfilMitDatenbank, TheConverterWithoutRotationsOffersTheHomeCountryAndCopiesWithoutRates)
{
    TKeinKurs kurse;
    SetKursQuelle(&kurse);
    const TLaenderAuswahl a = TWUKForm::Laender(D(2024, 6, 10));
    EXPECT_EQ(a.Eintraege, (QStringList{"Deutschland [EURO] EUR", "-------------------", "Deutschland [EURO] EUR", "Peru [Sol] PEN"}));
    EXPECT_EQ(a.Gewaehlt, 0);
    TWUKForm f;
    f.SetKurse(QStringLiteral("Peru"));
    EXPECT_DOUBLE_EQ(f.lastKurs, 1);
    f.EditEuro->setText(QStringLiteral("12,50"));
    f.EuroUmrechnen();
    EXPECT_EQ(f.EditCurr->text(), "12,50");
    SetKursQuelle(nullptr);
}

// The converter over the exchange rates of the common database, as the
// program installs them: the euro has no rate of its own.
class KonverterMitKursen : public ProfilMitDatenbank {
protected:
    void SetUp() override
    {
        ProfilMitDatenbank::SetUp();
        // The common database module has made the rate tables; they start empty.
        QSqlQuery q(datacom->Connection());
        // CDG is added as a French airport. The country names of the airports are then mapped to
        // the names the rate table uses, and May 2024 rates are given for the dollar and the
        // French euro.
        Insert(q,
               QStringLiteral("insert into airports (AIRPKurz, AIRPLang, Name, lat, lon, Europa, Timezone, country) "
                              "values (?, ?, ?, ?, ?, ?, ?, ?)"),
               {{"CDG", "LFPG", "Charles de Gaulle", 49.0097, 2.5479, 1, "Europe/Paris", "France"}});
        ASSERT_TRUE(q.exec(QStringLiteral("update airports set country = 'Germany' where AIRPKurz in ('FRA', 'MUC')")));
        ASSERT_TRUE(q.exec(QStringLiteral("update airports set country = 'United States' where AIRPKurz = 'JFK'")));
        Insert(q, QStringLiteral("insert into countrywukcode (country, Numcode, landwuk) values (?, ?, ?)"),
               {{"United States", 840, "USA"}, {"France", 250, "Frankreich"}});
        Insert(q,
               QStringLiteral("insert into wuk (NumCode, Jahr, Monat, Land, Waehrung, CoAlpha, DEZ, InEuro) "
                              "values (?, ?, ?, ?, ?, ?, ?, ?)"),
               {{840, 2024, 5, "USA", "US-Dollar", "USD", 2, 1.0850}, {250, 2024, 5, "Frankreich", "Euro", "EUR", 2, 1.0}});
        // The airport cache is freed after the updates; otherwise airports already cached would
        // keep their old country.
        TAirport::FreeAirportCache();
        Clock::SetFixed(DT(2024, 6, 10, 9, 0));
        SetKursQuelle(&kurse);
    }
    void TearDown() override
    {
        SetKursQuelle(nullptr);
        Clock::Reset();
        ProfilMitDatenbank::TearDown();
    }
    TWukKursQuelle kurse;
};

// Without rotations, the first entry is the euro reached through FRA, and it is chosen at rate 1.
// The list after the separator comes from the rate table.
TEST_F(KonverterMitKursen, WithoutRotationsTheEuroOfFRAComesFirstChosen)
{
    TWUKForm f;
    f.EinlesenLaender();
    QStringList eintraege;
    for (int i = 0; i < f.ComboLand->count(); ++i)
        eintraege << f.ComboLand->itemText(i);
    EXPECT_EQ(eintraege, (QStringList{"Europa [EURO] EUR", "-------------------", "Frankreich [Euro] EUR", "USA [US-Dollar] USD"}));
    EXPECT_EQ(f.ComboLand->currentIndex(), 0);
    EXPECT_DOUBLE_EQ(f.lastKurs, 1);
}

// The stay in Paris runs from 9 to 13 June, and the fixed clock of 10 June falls inside it. So
// France is offered between the home entry and the separator, and index 1 is chosen.
TEST_F(KonverterMitKursen, ANightStopInAEuroCountryIsOfferedAndChosen)
{
    Eintrag(D(2020, 1, 1), "LH");
    std::unique_ptr<TFlugbuchitem> hin(Flight("FRA", "CDG", DT(2024, 6, 9, 10, 0), 80, "LH1028"));
    std::unique_ptr<TFlugbuchitem> rueck(Flight("CDG", "FRA", DT(2024, 6, 13, 8, 0), 75, "LH1029"));
    ASSERT_TRUE(priv->SaveFlug(*hin));
    ASSERT_TRUE(priv->SaveFlug(*rueck));
    ASSERT_TRUE(RebuildEinsaetze(true, 0));
    const TLaenderAuswahl a = TWUKForm::Laender(Clock::Now());
    EXPECT_EQ(a.Eintraege, (QStringList{"Europa [EURO] EUR", "Frankreich [Euro] EUR", "-------------------",
                                        "Frankreich [Euro] EUR", "USA [US-Dollar] USD"}));
    EXPECT_EQ(a.Gewaehlt, 1);
    // the dialog shows the stay in Paris chosen, at the euro's rate
    TWUKForm f;
    f.EinlesenLaender();
    EXPECT_EQ(f.ComboLand->currentText(), QStringLiteral("Frankreich [Euro] EUR"));
    EXPECT_DOUBLE_EQ(f.lastKurs, 1);
}

}   // namespace
