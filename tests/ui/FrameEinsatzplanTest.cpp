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
