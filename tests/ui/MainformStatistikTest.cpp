// The statistics window as the main window's command "gesamt Flugstunden"
// opens it: one window for the whole run, first opened with the range from
// 1 January of last year to today, then with the range and the results last
// chosen; a totals pass still running when the window is closed goes on, and
// ends with the program. A picture of the reopened window goes into the
// build folder (Statistik-wieder-geoeffnet.png) for a person to look at.

#include "ui/Mainform.h"

#include "bench/support/PersDbGenerator.h"
#include "reports/FlugCalcThread.h"
#include "reports/Fenster/FlugGesamtForm.h"
#include "reports/Fenster/Statframe.h"
#include "reports/Fenster/Zeitraumframe.h"

#include "tests/reports/ZeitraumBedienung.h"
#include "tests/ui/MainformFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QtTest/QTest>

#include <functional>

using namespace umlauftest;

namespace {

// Every text of a grid, row by row.
QStringList Texte(const QTableWidget* grid)
{
    QStringList texte;
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c)
            texte << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
    return texte;
}

class MainformStatistikTest : public MainformFixture {
protected:
    void SetUp() override
    {
        MainformFixture::SetUp();
        Clock::SetFixed(DT(2025, 5, 1, 12, 0));
        Eintrag(D(2020, 1, 1), "LH", "FRA", "FO", "A320");
        Speichere(Flight("FRA", "JFK", DT(2025, 3, 30, 10, 0), 500, "LH400", 1));
        Speichere(Flight("JFK", "FRA", DT(2025, 4, 1, 20, 0), 450, "LH401", 1));
        Exec(QStringLiteral("update flugdat set Gelandet = 1, IstAb = Ab, IstAn = An, Muster = 'A346'"));
    }
    void TearDown() override
    {
        Clock::Reset();
        MainformFixture::TearDown();
    }

    // The main window's command "gesamt Flugstunden"; imFenster works the
    // window it opens, which is closed by its button "Schliessen" afterwards.
    static void Statistik(TMainform& form, const std::function<void(TFlugGesamtForm*)>& imFenster)
    {
        bool gesehen = false;
        QTimer::singleShot(0, &form, [&] {
            auto* fenster = qobject_cast<TFlugGesamtForm*>(QApplication::activeModalWidget());
            if (!fenster)
                return;
            gesehen = true;
            imFenster(fenster);
            if (fenster->isVisible())
                QTest::mouseClick(fenster->Zeitraum()->SchliessButton(), Qt::LeftButton);
            if (fenster->isVisible())
                fenster->close();
        });
        QAction* befehl = form.findChild<QAction*>(QStringLiteral("ActStatistik"));
        ASSERT_NE(befehl, nullptr);
        befehl->trigger();
        EXPECT_TRUE(gesehen) << "no statistics window";
    }
};

TEST_F(MainformStatistikTest, ReopenedTheWindowShowsTheRangeAndTheResultsLastChosen)
{
    TMainform form;
    QPointer<TFlugGesamtForm> erstes;
    QStringList monatstabelle, summen;
    Statistik(form, [&](TFlugGesamtForm* w) {
        erstes = w;
        EXPECT_EQ(w->Zeitraum()->Vdate()->text(), "01.01.2024");
        EXPECT_EQ(w->Zeitraum()->bdate()->text(), "01.05.2025");
        w->PageControl1()->setCurrentWidget(w->TabStd());
        ASSERT_TRUE(zeitraumtest::KalenderTag(w->Zeitraum(), true, QDate(2025, 3, 1)));
        ASSERT_TRUE(zeitraumtest::KalenderTag(w->Zeitraum(), false, QDate(2025, 4, 30)));
        QTest::mouseClick(w->Zeitraum()->Startbutton(), Qt::LeftButton);
        ASSERT_TRUE(w->Worker());
        ASSERT_TRUE(w->Worker()->wait(20000));
        QCoreApplication::processEvents();
        monatstabelle = Texte(w->StdGrid());
        summen = Texte(w->StatFrame()->Statgrid());
        EXPECT_EQ(w->StdGrid()->item(0, 2)->text(), "Mrz25");
        EXPECT_EQ(w->StdGrid()->item(1, 1)->text(), "15:50");
        EXPECT_EQ(w->StatFrame()->Text(2, 1), "15:50");
    });
    ASSERT_FALSE(erstes.isNull()) << "the window goes when it is closed";

    Statistik(form, [&](TFlugGesamtForm* w) {
        EXPECT_EQ(w, erstes.data());
        EXPECT_EQ(w->Zeitraum()->Vdate()->text(), "01.03.2025");
        EXPECT_EQ(w->Zeitraum()->bdate()->text(), "30.04.2025");
        EXPECT_EQ(w->PageControl1()->currentWidget(), w->TabStd());
        EXPECT_EQ(Texte(w->StdGrid()), monatstabelle);
        EXPECT_EQ(Texte(w->StatFrame()->Statgrid()), summen);
        QCoreApplication::processEvents();
        QDir().mkpath(QStringLiteral(QUARN_SCREENSHOTS_DIR));
        EXPECT_TRUE(w->grab().save(QStringLiteral(QUARN_SCREENSHOTS_DIR "/Statistik-wieder-geoeffnet.png"), "PNG"));
    });
}

// The night pass over two generated years takes a while: closed meanwhile,
// the window keeps its pass running; the program's end stops and frees it.
TEST_F(MainformStatistikTest, APassStillRunningWhenTheWindowClosesEndsWithTheProgram)
{
    TPersDbOptionen opt;
    opt.Seed = 17;
    opt.ErstesJahr = 2023;
    opt.Jahre = 2;
    TPersDbGenerator(*priv, *crew, opt).Erzeuge();
    auto form = std::make_unique<TMainform>();
    QPointer<TFlugCalcThread> worker;
    Statistik(*form, [&](TFlugGesamtForm* w) {
        w->Checknight()->setChecked(true);
        QTest::mouseClick(w->Zeitraum()->Startbutton(), Qt::LeftButton);
        worker = w->Worker();
    });
    ASSERT_FALSE(worker.isNull()) << "the pass went with the window";
    ASSERT_TRUE(worker->isRunning()) << "the pass ended before the window closed; the test needs a longer one";
    // Reopened meanwhile, the window is the one the pass writes into.
    Statistik(*form, [&](TFlugGesamtForm* w) { EXPECT_EQ(w->Worker(), worker.data()); });

    QElapsedTimer uhr;
    uhr.start();
    form.reset();
    EXPECT_TRUE(worker.isNull()) << "the pass outlives the program's window";
    EXPECT_LT(uhr.elapsed(), 10000) << "the pass was waited for to its end, not stopped";
}

}   // namespace
