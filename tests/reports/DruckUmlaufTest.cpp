// The rotation sheet's layout (frames down the columns, across, onto the
// next page; the font fitted to the frame; painting a page repeats the whole
// layout) and the print dialog's view model: the rotations of the recent
// weeks, choosing one, the crew-list mode kept in the settings.
#include "UmlaufDruckFixture.h"

#include "core/EinsatzTyp.h"
#include "reports/DruckUml.h"
#include "reports/DruckUmlaufModel.h"
#include "reports/DruckUmlaufViewModel.h"

#include <QSqlQuery>

using namespace druckumlauftest;

namespace {

using DruckUmlauf = UmlaufDruckTest;

// Eleven duty days of four short legs each, one a day from 03.06.2024.
// Four legs make every day too long to share a frame with the next one.
std::unique_ptr<TUmlObj> ElfTage()
{
    auto uml = std::make_unique<TUmlObj>();
    uml->Typ = etEinsatz;
    for (int tag = 0; tag < 11; ++tag) {
        const TDateTime t = D(2024, 6, 3) + tag;
        for (int leg = 0; leg < 4; ++leg) {
            const bool hin = leg % 2 == 0;
            TFlugbuchitem* f = Flight(hin ? "FRA" : "MUC", hin ? "MUC" : "FRA",
                                      t + EncodeTime(6 + 2 * leg, 0, 0, 0), 60, hin ? "LH100" : "LH101", leg + 1);
            EXPECT_TRUE(uml->AddFlug(f));
        }
    }
    Abschliessen(*uml);
    return uml;
}

TEST_F(DruckUmlauf, FramesRunDownTwoColumnsOfFiveRowsThenOntoTheNextPage)
{
    Einstellungen().Druck.MitCrew = false;
    const auto uml = ElfTage();
    ASSERT_EQ(uml->SchichtList()->Count(), 11);

    TFlaeche flaeche;   // 20000 x 28500
    TDruckUmlaufModel model;
    model.Setpagewidth(20000);
    EXPECT_EQ(model.MaxSpalten(), 2);
    model.SetAktUmlauf(uml.get());
    model.SetprCanvas(&flaeche.c);
    const QImage seite1 = flaeche.Seite(1, [&](TMyPreviewCanvas&) { model.Druck(1); });

    const QList<TUmlaufRahmen>& rahmen = model.Rahmenliste();
    ASSERT_EQ(rahmen.size(), 11);
    for (int i = 0; i < rahmen.size(); ++i) {
        SCOPED_TRACE(i);
        const int seite = i / 10 + 1;
        const int spalte = i % 10 / 5 + 1;
        const int zeile = i % 5 + 1;
        EXPECT_EQ(rahmen.at(i).Seite, seite);
        EXPECT_EQ(rahmen.at(i).Spalte, spalte);
        EXPECT_EQ(rahmen.at(i).Zeile, zeile);
        EXPECT_EQ(rahmen.at(i).Rahmen.Left, 1000 + (spalte - 1) * 8500);
        EXPECT_EQ(rahmen.at(i).Rahmen.Top, 1000 + (zeile - 1) * 5200);
        EXPECT_EQ(rahmen.at(i).Rahmen.Right - rahmen.at(i).Rahmen.Left, 8500);
        EXPECT_EQ(rahmen.at(i).Rahmen.Bottom - rahmen.at(i).Rahmen.Top, 5200);
    }
    EXPECT_EQ(rahmen.at(10).Rahmen.Left, 1000) << "page 2 starts again at the first frame";
    EXPECT_EQ(model.NeededPage(), 2);

    // Each page draws only its own frames, and the layout does not depend on
    // which pages were painted before.
    const QImage seite2 = flaeche.Seite(2, [&](TMyPreviewCanvas&) { model.Druck(2); });
    const QImage nochmal1 = flaeche.Seite(1, [&](TMyPreviewCanvas&) { model.Druck(1); });
    EXPECT_EQ(nochmal1, seite1);
    EXPECT_NE(seite2, seite1);
    auto dunkel = [](const QImage& bild, int x, int y) { return qGray(bild.pixel(x, y)) < 128; };
    // The left border of the first frame (100 left of the text edge at 1 cm)
    // is on page 1 and page 2; the second column's only on page 1.
    const int mitte = qRound(3600 * flaeche.c.twipY);
    const int links = qRound(900 * flaeche.c.twipX);
    const int zweite = qRound((900 + 2 * 8500) * flaeche.c.twipX);   // its right border
    EXPECT_TRUE(dunkel(seite1, links, mitte));
    EXPECT_TRUE(dunkel(seite2, links, mitte));
    EXPECT_TRUE(dunkel(seite1, zweite, mitte));
    EXPECT_FALSE(dunkel(seite2, zweite, mitte));

    // A preview resets the count; the layout raises it again.
    model.SetNeededPage(0);
    flaeche.Seite(1, [&](TMyPreviewCanvas&) { model.Druck(1); });
    EXPECT_EQ(model.NeededPage(), 2);
}

TEST_F(DruckUmlauf, NothingIsLaidOutWithoutARotationOrASurface)
{
    const auto uml = ElfTage();
    TFlaeche flaeche;
    TDruckUmlaufModel model;
    model.Setpagewidth(20000);
    model.SetprCanvas(&flaeche.c);
    const QImage leer = flaeche.Seite(1, [&](TMyPreviewCanvas&) { model.Druck(1); });
    EXPECT_TRUE(model.Rahmenliste().isEmpty());
    EXPECT_EQ(model.NeededPage(), 0);
    EXPECT_EQ(leer.pixel(leer.width() / 2, leer.height() / 2), qRgb(255, 255, 255));
    model.SetAktUmlauf(uml.get());
    model.SetprCanvas(nullptr);
    model.Druck(1);
    EXPECT_TRUE(model.Rahmenliste().isEmpty());
}

TEST_F(DruckUmlauf, TheFontIsTheLargestUpTo12WhoseSampleLeaves29mmOfTheFrame)
{
    Einstellungen().Druck.MitCrew = false;
    const auto uml = ElfTage();
    struct Fall {
        int breite;
        bool passt;   // some size fits at all
    } faelle[] = {{8500, true}, {20000, true}, {2000, false}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.breite);
        Einstellungen().Druck.Umlaufbreite = f.breite;
        TFlaeche flaeche(40000, 28500);
        TDruckUmlaufModel model;
        model.Setpagewidth(40000);
        model.SetAktUmlauf(uml.get());
        model.SetprCanvas(&flaeche.c);
        flaeche.Seite(1, [&](TMyPreviewCanvas&) { model.Druck(1); });
        const int s = model.Schriftgroesse();
        auto probe = [&](int groesse) {
            flaeche.c.Font().setPointSize(groesse);
            flaeche.c.Font().setBold(true);   // as the leg lines are set
            return flaeche.c.TextWidth(TDruckUmlaufModel::SchriftProbe) + TDruckUmlaufModel::SchriftProbeRand;
        };
        if (!f.passt) {
            EXPECT_EQ(s, 1) << "never below size 1";
            continue;
        }
        EXPECT_LE(s, 12);
        EXPECT_LE(probe(s), f.breite);
        if (s < 12) {
            EXPECT_GT(probe(s + 1), f.breite);
        }
        flaeche.c.Font().setPointSize(s);
        flaeche.c.Font().setBold(false);
        EXPECT_EQ(model.Zeilenhoehe(), flaeche.c.TextHeight(QStringLiteral("X")));
    }
}

TEST(DruckUmlaufModel, YearsOfServiceAndOfAge)
{
    const TDateTime jetzt = EncodeDate(2024, 6, 15) + 0.5;
    struct Fall {
        TDateTime einstellung, geburtstag;
        const char* text;
    } faelle[] = {
        {EncodeDate(2012, 4, 1), 0, "-/-"},
        {EncodeDate(2012, 4, 1), EncodeDate(1979, 6, 20), "12/44"},   // 45 in five days
        {EncodeDate(2012, 4, 1), EncodeDate(1979, 6, 10), "12/45"},
        {jetzt, EncodeDate(2000, 1, 1), "0/24"},                       // joined today
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(TDruckUmlaufModel::Jahrestext(f.einstellung, f.geburtstag, jetzt), QString::fromLatin1(f.text));
}

// ---------------------------------------------------------------- view model

class DruckUmlaufViewModel : public UmlaufDruckTest {
protected:
    // A flugbuch row without legs: start and end UTC, type.
    void Zeile(const char* start, const char* startzeit, const char* ende, const char* endzeit, int typ = 1)
    {
        QSqlQuery q(Db());
        ASSERT_TRUE(q.prepare(QStringLiteral("insert into flugbuch (Startdatum, Startzeit, UmlNr, EndDatum, EndZeit, "
                                             "Typ) values (?, ?, '', ?, ?, ?)")));
        for (const QVariant& v : {QVariant(start), QVariant(startzeit), QVariant(ende), QVariant(endzeit), QVariant(typ)})
            q.addBindValue(v);
        ASSERT_TRUE(q.exec());
    }
    static QStringList Eintraege(TDruckUmlList* liste)
    {
        QStringList r;
        for (const TDruckUml* u : *liste->Items())
            r << u->Display();
        return r;
    }
};

TEST_F(DruckUmlaufViewModel, ListsTheFlightDutiesFrom56DaysAgoForTwoMonths)
{
    // Today is 15.06.2024: the range is 20.04.2024 up to 20.06.2024.
    Zeile("2024-04-18", "06:00:00", "2024-04-19", "10:00:00");      // over before the range
    Zeile("2024-04-19", "06:00:00", "2024-04-21", "10:00:00");      // ends inside
    Zeile("2024-05-02", "07:00:00", "2024-05-02", "15:00:00", 3);   // simulator
    Zeile("2024-05-03", "00:00:00", "2024-05-03", "23:59:00", 2);   // leave: no flight duty
    Zeile("2024-06-19", "22:00:00", "2024-06-21", "04:00:00");      // starts on the last day
    Zeile("2024-06-20", "06:00:00", "2024-06-20", "12:00:00");      // after the range
    SpeichereUmlauf({NewYork::Hin, NewYork::Lay, NewYork::Rueck});

    TDruckUmlaufViewModel vm;
    TDruckUmlList* liste = vm.UmlaufList();
    EXPECT_EQ(Eintraege(liste), (QStringList{"19.04.2024 06:00:00 -  - 21.04.2024 10:00:00",
                                             "02.05.2024 07:00:00 -  - 02.05.2024 15:00:00",
                                             QString::fromLatin1(NewYork::Display),
                                             "19.06.2024 22:00:00 -  - 21.06.2024 04:00:00"}));
    EXPECT_EQ(vm.UmlaufList(), liste) << "read once";
    // The entries are copies with their legs.
    const TDruckUml* ny = liste->GetUml(2);
    EXPECT_EQ(ny->FlugList()->Count(), 3);
    EXPECT_EQ(ny->FlugList()->FirstFlug()->FlugNr(), QStringLiteral("LH400"));
    EXPECT_EQ(TDruckUmlaufViewModel::CreateListEintrag(*ny), ny->Display());
    // Without a view the adapter's first entry is the chosen one.
    liste->EnumerableAdapter()->SetActive(true);
    EXPECT_EQ(vm.AktUmlauf(), liste->GetUml(0));
}

TEST_F(DruckUmlaufViewModel, ARotationGivenIsChosenOnceAndAppendedWhenNotListed)
{
    SpeichereUmlauf({NewYork::Hin, NewYork::Lay, NewYork::Rueck});
    Zeile("2024-05-02", "07:00:00", "2024-05-02", "15:00:00");
    TDruckUmlaufViewModel vm;
    ASSERT_EQ(vm.UmlaufList()->Count(), 2);

    // The same rotation read again is the same entry.
    const TUmlObj gelesen(D(2024, 6, 10), EncodeTime(10, 0, 0, 0), 2);
    TDruckUml probe;
    probe.Assign(&gelesen);
    EXPECT_TRUE(vm.UmlaufList()->Contains(&probe));
    EXPECT_EQ(vm.UmlaufWaehlen(gelesen), 1);
    EXPECT_EQ(vm.UmlaufList()->Count(), 2);
    EXPECT_EQ(vm.AktUmlauf(), vm.UmlaufList()->GetUml(1));

    // One from last year is added at the end and chosen.
    TUmlObj alt;
    alt.Typ = etEinsatz;
    ASSERT_TRUE(alt.AddFlug(Flight("FRA", "MUC", DT(2023, 3, 1, 6, 0), 60)));
    ASSERT_TRUE(alt.AddFlug(Flight("MUC", "FRA", DT(2023, 3, 1, 8, 0), 60, "LH101", 2)));
    Abschliessen(alt);
    EXPECT_EQ(vm.UmlaufWaehlen(alt), 2);
    ASSERT_EQ(vm.UmlaufList()->Count(), 3);
    EXPECT_EQ(vm.AktUmlauf()->Display(), QStringLiteral("01.03.2023 06:00:00 - FRA-FRA - 01.03.2023 09:00:00"));
    EXPECT_EQ(vm.UmlaufWaehlen(alt), 2) << "and only once";
    EXPECT_EQ(vm.UmlaufList()->Count(), 3);
}

TEST_F(DruckUmlaufViewModel, TheComparerGoesByTheDisplayText)
{
    auto uml = [](const char* nach, int stunde) {
        auto u = std::make_unique<TDruckUml>();
        u->Typ = etEinsatz;
        EXPECT_TRUE(u->AddFlug(Flight("FRA", nach, DT(2024, 6, 1, stunde, 0), 60)));
        Abschliessen(*u);
        return u;
    };
    const auto a = uml("MUC", 6);
    const auto b = uml("MUC", 6);
    const auto c = uml("JFK", 6);
    const auto d = uml("MUC", 7);
    EXPECT_EQ(TDruckUmlComparer::Compare(a.get(), b.get()), 0);
    EXPECT_GT(TDruckUmlComparer::Compare(a.get(), c.get()), 0);   // "FRA-MUC" after "FRA-JFK"
    EXPECT_LT(TDruckUmlComparer::Compare(a.get(), d.get()), 0);   // 06:00 before 07:00

    TDruckUmlList liste;
    liste.Add(uml("MUC", 6).release());
    liste.Add(uml("JFK", 6).release());
    EXPECT_TRUE(liste.Contains(b.get()));
    EXPECT_FALSE(liste.Contains(d.get()));
    EXPECT_TRUE(liste.Remove(b.get())) << "removes the equal entry, not the probe";
    ASSERT_EQ(liste.Count(), 1);
    EXPECT_EQ(liste.GetUml(0)->Display(), c->Display());
}

TEST_F(DruckUmlaufViewModel, TheCrewListModeLivesInTheSettings)
{
    TDruckUmlaufViewModel vm;
    auto& d = Einstellungen().Druck;
    struct Fall {
        int wahl;
        bool mitCrew, kompakt;
    } faelle[] = {{2, true, false}, {1, true, true}, {0, false, false}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.wahl);
        vm.SetPrintCrewSelection(f.wahl);
        EXPECT_EQ(d.MitCrew, f.mitCrew);
        EXPECT_EQ(d.CrewCompact, f.kompakt);
        EXPECT_EQ(vm.PrintCrewSelection(), f.wahl);
    }
    // Without crew lists the compact flag does not matter.
    d.MitCrew = false;
    d.CrewCompact = true;
    EXPECT_EQ(vm.PrintCrewSelection(), 0);
}

TEST_F(DruckUmlaufViewModel, APreviewStartsWithThreePagesAndLearnsTheNeededOnes)
{
    Einstellungen().Druck.MitCrew = false;
    TDruckUmlaufViewModel vm;
    const auto uml = ElfTage();
    TDruckUml kopie;
    kopie.Assign(uml.get());
    vm.UmlaufWaehlen(kopie);
    vm.DruckUmlaufModel()->SetNeededPage(7);
    EXPECT_EQ(vm.CalcPages(20000, 28500), 3);
    EXPECT_EQ(vm.DruckUmlaufModel()->NeededPage(), 0);
    EXPECT_EQ(vm.DruckUmlaufModel()->MaxSpalten(), 2);
    TFlaeche flaeche;
    flaeche.Seite(1, [&](TMyPreviewCanvas& c) { vm.DruckUmlauf(&c); });
    EXPECT_EQ(vm.NeededPages(), 2);
    EXPECT_EQ(vm.DruckUmlaufModel()->AktUmlauf(), vm.AktUmlauf());
}

}   // namespace
