// The notice list: order by category key and newest first, removal by
// category where three categories share one key, and which notices run
// their alert window.
#include "model/Hinweis.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <memory>

namespace {

using C = THinweiscategorie;

// Stands in for the alert window and counts how often Execute is called, in an int the caller
// owns. That int must still exist whenever the notice runs its window.
class TZaehlendesFenster : public TMyAlertWindow {
public:
    explicit TZaehlendesFenster(int& zaehler) : m_zaehler(zaehler) { }
    void Execute() override { ++m_zaehler; }

private:
    int& m_zaehler;
};

// Builds a notice of the given category and gives it a counting window when a counter is passed.
// The window is attached before SetTitel so the title can reach it. The notice is then handed to
// AddToHinweisList, and the test uses the pointer that call returns.
THinweis* Neu(C cat, const char* titel, int* alarme = nullptr)
{
    auto h = std::make_unique<THinweis>();
    h->Categorie = cat;
    if (alarme)
        h->AlertWindow = std::make_unique<TZaehlendesFenster>(*alarme);
    h->SetTitel(QString::fromUtf8(titel));
    return THinweis::AddToHinweisList(std::move(h));
}

// Renders the shared list in stored order as key, space and title, joined by " | ", for example
// "Alarm C | Einsatz H".
QString Inhalt()
{
    QStringList teile;
    for (int i = 0; i < HinweisListe().Count(); ++i)
        teile << HinweisListe().Keys(i) + QLatin1Char(' ') + HinweisListe().Items(i)->Titel();
    return teile.join(QStringLiteral(" | "));
}

class Hinweis : public ::testing::Test {
protected:
    // HinweisListe() hands out one list that outlives each test, so it is emptied before and after
    // every test to keep notices from leaking between tests.
    void SetUp() override { HinweisListe().Clear(); }
    void TearDown() override { HinweisListe().Clear(); }
};

TEST_F(Hinweis, NewNoticeIsAnEmptyAlarm)
{
    THinweis h;
    EXPECT_EQ(h.Categorie, C::cat_Alarm);
    EXPECT_TRUE(h.Titel().isEmpty());
    EXPECT_TRUE(h.Detail().isEmpty());
    EXPECT_FALSE(h.Link);
    EXPECT_EQ(h.AlertWindow, nullptr);
    EXPECT_EQ(h.ID(), QStringLiteral("Alarm"));
}

// Tailsign, Meldung and Request all map to the key "Sonstiges". UID is the ID, title and detail
// joined with no separator.
TEST_F(Hinweis, KeysAndUID)
{
    const struct {
        C cat;
        const char* id;
    } rows[] = {
        {C::cat_Alarm, "Alarm"},         {C::cat_Einsatz, "Einsatz"},    {C::cat_Geburtstag, "Geburtstag"},
        {C::cat_Termine, "Termine"},     {C::cat_Landung, "Landungen"},  {C::cat_Tailsign, "Sonstiges"},
        {C::cat_Meldung, "Sonstiges"},   {C::cat_Request, "Sonstiges"},
    };
    for (const auto& row : rows) {
        THinweis h;
        h.Categorie = row.cat;
        EXPECT_EQ(h.ID(), QLatin1String(row.id));
    }
    THinweis h;
    h.Categorie = C::cat_Alarm;
    h.SetTitel(QStringLiteral("Doppelter Eintrag"));
    h.SetDetail(QStringLiteral(" Datum :01.05.2012 1 1"));
    EXPECT_EQ(h.UID(), QStringLiteral("AlarmDoppelter Eintrag Datum :01.05.2012 1 1"));
}

// Keys sort alphabetically, and within a key the latest added comes first. Geburtstag is added as
// A, D, I, so it reads back as I, D, A.
TEST_F(Hinweis, SortedByKeyNewestFirstWithinAKey)
{
    Neu(C::cat_Geburtstag, "A");
    Neu(C::cat_Termine, "B");
    Neu(C::cat_Alarm, "C");
    Neu(C::cat_Geburtstag, "D");
    Neu(C::cat_Meldung, "E");
    Neu(C::cat_Landung, "F");
    Neu(C::cat_Request, "G");
    Neu(C::cat_Einsatz, "H");
    Neu(C::cat_Geburtstag, "I");
    EXPECT_EQ(Inhalt(), QStringLiteral("Alarm C | Einsatz H | Geburtstag I | Geburtstag D | Geburtstag A | "
                                       "Landungen F | Sonstiges G | Sonstiges E | Termine B"));
}

TEST_F(Hinweis, KeysCompareWithoutLetterCase)
{
    // a key written otherwise still lands among the notices of its own key
    THinweisListe liste;
    liste.Add(QStringLiteral("Einsatz"), std::make_unique<THinweis>())->SetTitel(QStringLiteral("1"));
    liste.Add(QStringLiteral("Sonstiges"), std::make_unique<THinweis>())->SetTitel(QStringLiteral("2"));
    liste.Add(QStringLiteral("EINSATZ"), std::make_unique<THinweis>())->SetTitel(QStringLiteral("3"));
    liste.Add(QStringLiteral("alarm"), std::make_unique<THinweis>())->SetTitel(QStringLiteral("4"));
    ASSERT_EQ(liste.Count(), 4);
    EXPECT_EQ(liste.Items(0)->Titel(), QStringLiteral("4"));
    EXPECT_EQ(liste.Items(1)->Titel(), QStringLiteral("3"));
    EXPECT_EQ(liste.Items(2)->Titel(), QStringLiteral("1"));
    EXPECT_EQ(liste.Items(3)->Titel(), QStringLiteral("2"));
    // Find gives the position of the newest entry of a key: "einsatz" matches "EINSATZ" at 1. On a
    // miss it gives the position where that key would go, so "Geburtstag" gives 3, between Einsatz
    // at 2 and Sonstiges at 3.
    int index = -1;
    EXPECT_TRUE(liste.Find(QStringLiteral("einsatz"), index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(liste.Find(QStringLiteral("Geburtstag"), index));
    EXPECT_EQ(index, 3);
    liste.Delete(7);   // outside: nothing
    EXPECT_EQ(liste.Count(), 4);
}

// Three categories share the key "Sonstiges", so this checks that removal goes by category and not
// by key.
TEST_F(Hinweis, DeletingACategoryLeavesTheOthersOfItsKey)
{
    Neu(C::cat_Tailsign, "T1");
    Neu(C::cat_Meldung, "M1");
    Neu(C::cat_Request, "R1");
    Neu(C::cat_Meldung, "M2");
    Neu(C::cat_Alarm, "A1");
    Neu(C::cat_Tailsign, "T2");
    // Only M1 and M2 go; T1, T2 and R1 under the same key stay in place.
    DeleteHinweisCategorie(C::cat_Meldung);
    EXPECT_EQ(Inhalt(), QStringLiteral("Alarm A1 | Sonstiges T2 | Sonstiges R1 | Sonstiges T1"));
    DeleteHinweisCategorie(C::cat_Alarm);
    DeleteHinweisCategorie(C::cat_Geburtstag);   // none there
    EXPECT_EQ(Inhalt(), QStringLiteral("Sonstiges T2 | Sonstiges R1 | Sonstiges T1"));
}

// Each row says whether adding a notice of that category runs its window, which shows as exactly
// one Execute call, or none.
TEST_F(Hinweis, AlertWindowRunsOnlyForPopUpCategories)
{
    const struct {
        C cat;
        bool laeuft;
    } rows[] = {
        {C::cat_Alarm, true},   {C::cat_Einsatz, false}, {C::cat_Geburtstag, true}, {C::cat_Termine, true},
        {C::cat_Landung, false}, {C::cat_Tailsign, true}, {C::cat_Meldung, true},    {C::cat_Request, false},
    };
    for (const auto& row : rows) {
        int alarme = 0;
        Neu(row.cat, "x", &alarme);
        // On failure the message names the key and the category's number, because several
        // categories share one key.
        EXPECT_EQ(alarme, row.laeuft ? 1 : 0) << THinweis::IDOf(row.cat).toStdString() << int(row.cat);
    }
    // without an alert window adding works all the same
    EXPECT_NE(Neu(C::cat_Alarm, "ohne"), nullptr);
    // 8 notices come from the table and 1 is added without a window. Every notice stays listed
    // whether or not its window ran.
    EXPECT_EQ(HinweisListe().Count(), 9);
}

// The window is attached after the first title, so only the later SetTitel and SetDetail calls can
// be checked against HeaderText and MessageText.
TEST_F(Hinweis, TitleAndDetailReachTheAlertWindow)
{
    THinweis h;
    h.SetTitel(QStringLiteral("vorher"));
    h.AlertWindow = std::make_unique<TMyAlertWindow>();
    h.SetTitel(QStringLiteral("Geburtstag"));
    h.SetDetail(QStringLiteral("Max Muster wird 50"));
    EXPECT_EQ(h.AlertWindow->HeaderText, QStringLiteral("Geburtstag"));
    EXPECT_EQ(h.AlertWindow->MessageText, QStringLiteral("Max Muster wird 50"));
}

}   // namespace
