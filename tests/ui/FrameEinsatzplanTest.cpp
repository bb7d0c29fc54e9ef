// The roster tab: the day columns around the current month, the row header's
// figures, a reload asked for inside a reload, snapping to a month after a
// drag, a click on a day header, the rotation menu and its commands. One
// test fills it from a generated year of logbook and writes a picture of it
// into the build folder (screenshots/Einsatzplan.png) for a person to look at.
#include "ui/FrameEinsatzplan.h"

#include "bench/support/PersDbGenerator.h"
#include "core/Aktuell.h"
#include "core/DetailMessage.h"
#include "core/Einstellungen.h"
#include "core/Messages.h"
#include "core/MyMessageManager.h"
#include "core/Profil.h"
#include "core/ViewFactory.h"
#include "model/BelList.h"
#include "model/DataCrew.h"
#include "model/DataPriv.h"
#include "model/FlugbuchService.h"
#include "model/Flugbuchitem.h"
#include "model/UmlObj.h"
#include "model/Planungsmodul.h"
#include "ui/DrawUml.h"
#include "ui/EinsatzPlanViewModel.h"

#include "tests/support/TempProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QSet>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

TDateTime D(int d, int m, int y) { return EncodeDate(y, m, d); }

class FrameEinsatzplanTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Einstellungen() = TEinstellungen{};
        ProfilHistorie().Clear();
        auto p = std::make_unique<TProfil>();
        p->Datum = D(1, 1, 2000);
        p->Firma = QStringLiteral("LH");
        p->Position = QStringLiteral("FO");
        p->Muster = QStringLiteral("A320");
        p->Homebase = QStringLiteral("FRA");
        ASSERT_TRUE(TProfil::Add(std::move(p)));
        SetProfilDatum(D(1, 1, 2021));
        Aktuell().SetAktDay(D(15, 6, 2021));
    }
    void TearDown() override
    {
        container.reset();
        Aktuell().SetAktDay(Clock::Date());
        Einstellungen() = TEinstellungen{};
        ProfilHistorie().Clear();
        ProfilStatus() = TProfilStatus{};
    }

    // The frame as the main window makes it: by name, in a page it fills.
    TFrameEinsatzplan* Frame(QSize size = QSize(1400, 260))
    {
        container = std::make_unique<QWidget>();
        container->resize(size);
        container->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(container.get()));
        auto* f = dynamic_cast<TFrameEinsatzplan*>(CreateFrameView<TEinsatzPlanViewModel>(
            QStringLiteral("EinsatzPlanFrame"), container.get(), new TEinsatzPlanViewModel, true));
        QCoreApplication::processEvents();
        return f;
    }

    void Generiere()
    {
        TDataCrew crew(&priv);
        TPersDbOptionen opt;
        opt.Seed = 5;
        opt.ErstesJahr = 2019;
        opt.Jahre = 1;
        TPersDbGenerator(priv, crew, opt).Erzeuge();
        ASSERT_TRUE(TFlugbuchService::Neuaufbau(true, D(1, 1, 2019)));
    }

    // A point on lane 1 of the roster row at noon of the day.
    static QPoint Mittag(TFrameEinsatzplan* f, TDateTime tag)
    {
        TGantt* g = f->Monatgrid();
        const TRect cell = g->CellRect(g->GetDateCol(tag), 1);
        return {cell.Left + cell.Width() / 2, cell.Bottom - 10};
    }

    // A leg of the logbook; a layover day ("LAY") spans its whole local day.
    void Leg(const char* nr, const char* von, const char* nach, TDateTime ab, TDateTime an, int leg = 1)
    {
        TFlugbuchitem f;
        f.Typ = etEinsatz;
        f.SetFlugNr(QString::fromLatin1(nr));
        f.Von = QString::fromLatin1(von);
        f.Nach = QString::fromLatin1(nach);
        f.Leg = leg;
        f.SchichtDatum = DateOf(UTCToLT(ab));
        f.Plan()->SetUTCStart(ab);
        f.Plan()->SetUTCEnde(an);
        f.Ist()->SetUTCStart(ab);
        f.Ist()->SetUTCEnde(an);
        ASSERT_TRUE(priv.SaveFlug(f));
    }
    void Layovertag(TDateTime tag, const char* ort)
    {
        TFlugbuchitem f;
        f.Typ = etEinsatz;
        f.SetFlugNr(QStringLiteral("LAY"));
        f.Bez = QStringLiteral("LAY");
        f.Layover = true;
        f.Von = f.Nach = QString::fromLatin1(ort);
        f.Leg = 0;
        f.SchichtDatum = tag;
        f.Plan()->SetLTStart(tag);
        f.Plan()->SetLTEnde(tag + 1439.0 / 1440);
        f.Ist()->SetUTCStart(f.Plan()->UTCStart());
        f.Ist()->SetUTCEnde(f.Plan()->UTCEnde());
        ASSERT_TRUE(priv.SaveFlug(f));
    }

    TTempProgramFolder folder;
    TDataPriv priv{QDir(folder.Path()).filePath(QStringLiteral("Data/quarnpers.s3db"))};
    std::unique_ptr<QWidget> container;
};

TEST_F(FrameEinsatzplanTest, June2021Gives760DayColumnsAndShowsJune)
{
    TFrameEinsatzplan* f = Frame();
    ASSERT_NE(f, nullptr);
    TGantt* g = f->Monatgrid();
    EXPECT_EQ(g->ColCount() - 1, 760);
    EXPECT_EQ(g->ColumnDate(1), D(1, 6, 2020));
    EXPECT_EQ(g->ColumnDate(760), D(30, 6, 2022));
    EXPECT_EQ(g->ColumnDate(g->LeftCol()), D(1, 6, 2021));
    EXPECT_EQ(g->RowCount(), 2);
    EXPECT_EQ(g->RowId(1), QStringLiteral("Flugbuch"));
    // 31 day columns fill the grid beside the fixed column.
    EXPECT_GE(g->VisibleColCount(), 30);
}

TEST_F(FrameEinsatzplanTest, RowHeaderFiguresAndPlaceKeys)
{
    struct Fall {
        int anspruch, et;
        const char* text;
    } faelle[] = {{10, 8, "10/8"}, {10, 12, "10/+2"}, {10, 10, "10/+0"}, {9, 0, "9/0"}};
    for (const Fall& fall : faelle)
        EXPECT_EQ(TEinsatzPlanViewModel::FreieTageText(fall.anspruch, fall.et), QString::fromLatin1(fall.text));
    EXPECT_EQ(TFrameEinsatzplan::PlatzKey(2, 0), QStringLiteral("Flugbuch"));
    EXPECT_EQ(TFrameEinsatzplan::PlatzKey(2, 3), QStringLiteral("Flugbuch3"));
    EXPECT_EQ(TFrameEinsatzplan::PlatzKey(1, 2), QStringLiteral("Request2"));
    EXPECT_EQ(TFrameEinsatzplan::PlatzKey(0, 1), QStringLiteral("Jun1"));
}

TEST_F(FrameEinsatzplanTest, AReloadAskedForWhileReloadingRunsOnce)
{
    TFrameEinsatzplan* f = Frame();
    ASSERT_NE(f, nullptr);
    const int ladungen = f->ViewModel()->Ladungen();
    const int neu = f->Neuaufbauten();
    // Unsaved logbook edits answered "Ja": the save rebuilds, and the rebuild
    // sends its reload message before the chart's reading goes on.
    auto& bus = TMyMessageManager::Instance();
    const int id = bus.SubscribeToMessage<TCheckUpdatesPending>([&](const QObject*, TCheckUpdatesPending&) {
        bus.Send<TReloadMessage>(nullptr, D(1, 6, 2021));
    });
    bus.Send<TReloadMessage>(nullptr, D(1, 6, 2021));
    bus.Unsubscribe<TCheckUpdatesPending>(id);
    EXPECT_EQ(f->ViewModel()->Ladungen(), ladungen + 1);
    EXPECT_EQ(f->Neuaufbauten(), neu + 1);
    EXPECT_TRUE(f->Monatgrid()->CanDraw());
}

TEST_F(FrameEinsatzplanTest, DraggingByHalfAMonthSnapsToTheNextMonthAndMovesTheProgramsMonth)
{
    TFrameEinsatzplan* f = Frame();
    ASSERT_NE(f, nullptr);
    TGantt* g = f->Monatgrid();
    const int breite = g->DefaultColWidth();
    const int y = g->CellRect(1, 1).Top + 5;
    f->GridMouseDown(Qt::LeftButton, 900, y);
    for (int x = 900; x >= 900 - 15 * breite; x -= breite / 2 + 1)
        f->GridMouseMove(x, y);
    EXPECT_GT(g->ColumnDate(g->LeftCol()), D(10, 6, 2021));
    f->GridMouseUp(Qt::LeftButton, 900 - 15 * breite, y);
    EXPECT_EQ(g->ColumnDate(g->LeftCol()), D(1, 7, 2021));
    EXPECT_EQ(MonthOf(Aktuell().AktDay()), 7);
    EXPECT_TRUE(f->PanPos().isNull());

    // Back by a third of a month: the start of the month before.
    f->GridMouseDown(Qt::LeftButton, 300, y);
    for (int x = 300; x <= 300 + 10 * breite; x += breite / 2 + 1)
        f->GridMouseMove(x, y);
    f->GridMouseUp(Qt::LeftButton, 300 + 10 * breite, y);
    EXPECT_EQ(g->ColumnDate(g->LeftCol()), D(1, 6, 2021));
    EXPECT_EQ(MonthOf(Aktuell().AktDay()), 6);
}

TEST_F(FrameEinsatzplanTest, ClickingADayHeaderMakesItTheDayAndShowsItsBirthdays)
{
    TFrameEinsatzplan* f = Frame();
    ASSERT_NE(f, nullptr);
    TGantt* g = f->Monatgrid();
    QObject* control = nullptr;
    int hinweise = 0;
    auto& bus = TMyMessageManager::Instance();
    const int id = bus.SubscribeToMessage<THintMessage>([&](const QObject*, THintMessage& m) {
        control = m.Control();
        ++hinweise;
    });
    const TRect kopf = g->CellRect(g->GetDateCol(D(12, 6, 2021)), 0);
    f->GridMouseDown(Qt::LeftButton, kopf.Left + 3, kopf.Top + 3);
    f->GridMouseUp(Qt::LeftButton, kopf.Left + 3, kopf.Top + 3);
    bus.Unsubscribe<THintMessage>(id);
    EXPECT_DOUBLE_EQ(Aktuell().AktDay(), D(12, 6, 2021));
    EXPECT_EQ(hinweise, 1);
    EXPECT_EQ(control, g);
    EXPECT_EQ(g->ColumnDate(g->LeftCol()), D(1, 6, 2021));
}

// A rotation with two nights out at one station shows the station over each
// night, the second beside the first (they were written into one another:
// "EWREWR"); one night out shows it once. No two texts of the chart overlap.
// A picture of it goes to screenshots/EinsatzplanZweiNaechte.png.
TEST_F(FrameEinsatzplanTest, TheNightStopsOfTwoNightsOutStandApart)
{
    auto T = [](int d, int m, int y, int h, int min) { return D(d, m, y) + (h * 60 + min) / 1440.0; };
    // Out on the 10th, the 11th at EWR, back on the 12th (two nights out).
    Leg("LH404", "FRA", "EWR", T(10, 12, 2023, 14, 0), T(10, 12, 2023, 22, 30));
    Layovertag(D(11, 12, 2023), "EWR");
    Leg("LH405", "EWR", "FRA", T(12, 12, 2023, 3, 0), T(12, 12, 2023, 10, 30));
    // One night out.
    Leg("LH446", "FRA", "DTW", T(18, 12, 2023, 9, 0), T(18, 12, 2023, 18, 0));
    Leg("LH447", "DTW", "FRA", T(19, 12, 2023, 21, 0), T(20, 12, 2023, 5, 30));
    // A day home again in the evening: no night stop.
    Leg("LH100", "FRA", "MUC", T(22, 12, 2023, 6, 0), T(22, 12, 2023, 7, 0));
    Leg("LH101", "MUC", "FRA", T(22, 12, 2023, 8, 0), T(22, 12, 2023, 9, 0), 2);
    ASSERT_TRUE(TFlugbuchService::Neuaufbau(true, D(1, 12, 2023)));
    Aktuell().SetAktDay(D(15, 12, 2023));
    SetProfilDatum(D(15, 12, 2023));
    TFrameEinsatzplan* f = Frame(QSize(1600, 200));
    ASSERT_NE(f, nullptr);
    TGantt* g = f->Monatgrid();
    ASSERT_EQ(g->ColumnDate(g->LeftCol()), int(D(1, 12, 2023)));

    struct Text {
        QString Text;
        QRect Rect;
        QString Umlauf;
    };
    std::vector<Text> texte;
    QMap<QString, QStringList> gelesen;
    for (int i = 0; i < f->Planen()->FAList().Count(); ++i) {
        auto* p = dynamic_cast<TDrawUml*>(f->Planen()->FAList().Objects(i)->Additional);
        ASSERT_NE(p, nullptr);
        const int col = g->GetDateCol(DateOf(p->Anzeige().LTStart()));
        if (col < g->LeftCol() || col >= g->LeftCol() + 31)
            continue;
        const TUmlObj* u = p->UmlObj();
        const QString name = u->GetSchicht(0)->FirstFlug()->FlugNr();
        // The texts are the same whichever day's cell the bar is drawn for.
        const auto b = p->Beschriftungen(g, col, 1);
        EXPECT_EQ(b.size(), p->Beschriftungen(g, col + 1, 1).size()) << name.toStdString();
        for (const TDrawUml::TBeschriftung& t : b) {
            texte.push_back({t.Text, t.Rect, name});
            gelesen[name] << t.Text;
        }
    }
    EXPECT_EQ(gelesen.value(QStringLiteral("LH404")), (QStringList{QStringLiteral("EWR"), QStringLiteral("EWR")}));
    EXPECT_EQ(gelesen.value(QStringLiteral("LH446")), QStringList{QStringLiteral("DTW")});
    EXPECT_TRUE(gelesen.value(QStringLiteral("LH100")).isEmpty());
    for (size_t i = 0; i < texte.size(); ++i)
        for (size_t j = i + 1; j < texte.size(); ++j)
            EXPECT_FALSE(texte[i].Rect.intersects(texte[j].Rect))
                << texte[i].Umlauf.toStdString() << " " << texte[i].Text.toStdString() << " / "
                << texte[j].Umlauf.toStdString() << " " << texte[j].Text.toStdString();

    const QImage bild = f->grab().toImage();
    ASSERT_FALSE(bild.isNull());
    QDir ordner(QCoreApplication::applicationDirPath());
    ordner.mkpath(QStringLiteral("../../screenshots"));
    ASSERT_TRUE(bild.save(ordner.filePath(QStringLiteral("../../screenshots/EinsatzplanZweiNaechte.png")), "PNG"));
}

TEST_F(FrameEinsatzplanTest, PictureOfAGeneratedYearAndTheRotationMenu)
{
    Generiere();
    Aktuell().SetAktDay(D(15, 6, 2019));
    TFrameEinsatzplan* f = Frame(QSize(1600, 200));
    ASSERT_NE(f, nullptr);
    TUmlaufList* liste = f->ViewModel()->UmlaufList();
    ASSERT_GT(liste->Count(), 100);
    EXPECT_EQ(f->Planen()->FAList().Count(), liste->Count());
    // Every order carries the painter of its rotation.
    int konflikte = 0;
    for (int i = 0; i < f->Planen()->FAList().Count(); ++i) {
        auto* p = dynamic_cast<TDrawUml*>(f->Planen()->FAList().Objects(i)->Additional);
        ASSERT_NE(p, nullptr);
        konflikte += p->status == 2;
    }
    EXPECT_LT(konflikte, liste->Count() / 10);

    const QImage bild = f->grab().toImage();
    ASSERT_FALSE(bild.isNull());
    QDir ordner(QCoreApplication::applicationDirPath());
    ordner.mkpath(QStringLiteral("../../screenshots"));
    ASSERT_TRUE(bild.save(ordner.filePath(QStringLiteral("../../screenshots/Einsatzplan.png")), "PNG"));
    QSet<QRgb> farben;
    for (int y = 0; y < bild.height(); y += 3)
        for (int x = 0; x < bild.width(); x += 3)
            farben.insert(bild.pixel(x, y));
    EXPECT_GT(farben.size(), 10);

    // The first rotation of the month shown: its menu, then its detail.
    TUmlObj* erste = nullptr;
    for (int i = 0; i < liste->Count() && !erste; ++i) {
        TUmlObj* u = liste->GetUml(i);
        if (u->Typ == etEinsatz && u->Datum()->LTStart() >= D(2, 6, 2019))
            erste = u;
    }
    ASSERT_NE(erste, nullptr);
    const QPoint p = Mittag(f, DateOf(erste->Datum()->LTStart()) + 1 < erste->Datum()->LTEnde()
                                   ? DateOf(erste->Datum()->LTStart()) + 1
                                   : DateOf(erste->Datum()->LTStart()));
    f->ShowRotationMenu(p.x(), p.y());
    ASSERT_NE(f->ViewModel()->Current(), nullptr);
    EXPECT_TRUE(f->Menu()->isVisible());
    const QList<QAction*> actions = f->Menu()->actions();
    ASSERT_GE(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Löschen"));
    EXPECT_EQ(actions[1]->text(), QStringLiteral("Detail"));
    EXPECT_EQ(actions[2]->text(), QStringLiteral("Drucken"));
    TUmlObj* gezeigt = nullptr;
    auto& bus = TMyMessageManager::Instance();
    const int id = bus.SubscribeToMessage<TDetailMessage>(
        [&](const QObject*, TDetailMessage& m) { gezeigt = m.Zodavi(); });
    actions[1]->trigger();
    bus.Unsubscribe<TDetailMessage>(id);
    f->Menu()->hide();
    EXPECT_EQ(gezeigt, f->ViewModel()->Current());

    // "Löschen" takes the rotation and its legs at once and reads the chart anew.
    const QString key = f->ViewModel()->Current()->Key();
    const int neu = f->Neuaufbauten();
    actions[0]->trigger();
    EXPECT_GT(f->Neuaufbauten(), neu);
    EXPECT_EQ(f->ViewModel()->Current(), nullptr);
    EXPECT_EQ(f->Planen()->GetFA(key), nullptr);
}

}   // namespace
