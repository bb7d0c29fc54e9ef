// The first start on an empty program folder as a crew member sees it: the
// same skin as every later start, the tip of the day over the main window
// once that is on screen, today readable in the roster chart of the dark
// skin. A picture of the first start's window is left in build/screenshots.

#include "ui/EinstellView.h"
#include "ui/FlugbuchGridModel.h"
#include "ui/Flugbuchframe.h"
#include "ui/EinstellViewModel.h"
#include "ui/FormTipDay.h"
#include "ui/FrameEinsatzplan.h"
#include "ui/Gantt.h"
#include "ui/Mainform.h"

#include "Framework/SkinManager.h"
#include "core/Einstellungsdatei.h"
#include "core/FormatSettings.h"
#include "core/Pfade.h"

#include "tests/support/BildFarben.h"
#include "tests/ui/MainformFixture.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QLocale>
#include <QPointer>
#include <QSplitter>
#include <QTableView>
#include <QTimer>

#include <cmath>

using namespace umlauftest;

namespace {

class ErsterStartTest : public MainformFixture {
protected:
    void SetUp() override
    {
        MainformFixture::SetUp();
        // A fresh machine: C locale, no skin chosen, no backup due.
        m_locale = QLocale();
        QLocale::setDefault(QLocale::c());
        Einstellungen().Einstell.Skin.clear();
        Einstellungen().Speichern.Datum = Clock::Date();
        Einstellungen().TipOfTheDay.OnStart = false;
    }
    void TearDown() override
    {
        QLocale::setDefault(m_locale);
        MainformFixture::TearDown();
    }
    static void Bild(QWidget& w, const QString& name)
    {
        QDir().mkpath(QStringLiteral(QUARN_SCREENSHOTS_DIR));
        EXPECT_TRUE(w.grab().save(QStringLiteral(QUARN_SCREENSHOTS_DIR "/") + name + QStringLiteral(".png"), "PNG"));
    }

private:
    QLocale m_locale;
};

// The first start applies the skin every later start shows, also after the
// settings were taken over with OK (which store the skin their box shows).
TEST_F(ErsterStartTest, TheFirstStartShowsTheSkinOfTheSecond)
{
    ASSERT_FALSE(QFileInfo::exists(folder.File(QStringLiteral("Zodavi.ini"))));
    QString erster;
    {
        TMainform form;
        form.show();
        QCoreApplication::processEvents();
        erster = qApp->styleSheet();
        Bild(form, QStringLiteral("Erster-Start"));
        auto* vm = new TEinstellViewModel;
        TEinstellView einstellungen;
        einstellungen.InitView(vm, true);
        einstellungen.BtnOkClick();
        form.close();   // writes the settings
    }
    ASSERT_TRUE(QFileInfo::exists(folder.File(QStringLiteral("Zodavi.ini"))));

    // The second start, as a new process finds it.
    qApp->setStyleSheet(QString());
    LadeEinstellungen();
    TMainform zweiter;
    zweiter.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(qApp->styleSheet(), erster);
    EXPECT_FALSE(erster.isEmpty()) << "the default skin, not Qt's own look";
    EXPECT_EQ(TSkinManager::Aktuell(), TSkinManager::Standard());
}

// The tip of the day appears only once the main window is on screen, as its
// child, so that it stands over the window and not over an empty desktop.
TEST_F(ErsterStartTest, TheTipOfTheDayIsShownOverTheVisibleMainWindow)
{
    folder.WriteFile(QStringLiteral("Tipps.qv"), "<tip>\r\nErster Tipp\r\n</tip>\r\n");
    Einstellungen().TipOfTheDay.OnStart = true;

    struct TBeobachter : QObject {
        int Gezeigt = 0;
        bool EltrnSichtbar = false;
        QWidget* Eltern = nullptr;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            auto* tipp = qobject_cast<TFormTipDay*>(o);
            if (tipp && e->type() == QEvent::Show) {
                ++Gezeigt;
                Eltern = tipp->parentWidget();
                EltrnSichtbar = Eltern && Eltern->isVisible();
                QMetaObject::invokeMethod(tipp, &QDialog::reject, Qt::QueuedConnection);
            }
            return false;
        }
    } beobachter;
    qApp->installEventFilter(&beobachter);

    TMainform form;
    EXPECT_EQ(beobachter.Gezeigt, 0) << "not while the window is being made";
    form.show();
    QElapsedTimer uhr;
    uhr.start();
    while (beobachter.Gezeigt == 0 && uhr.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    qApp->removeEventFilter(&beobachter);
    EXPECT_EQ(beobachter.Gezeigt, 1);
    EXPECT_EQ(beobachter.Eltern, &form);
    EXPECT_TRUE(beobachter.EltrnSichtbar);
}

// Today's day header in the dark skin: its text against its own background
// reads at a contrast of 4.5 at least (the colours measured on the chart as
// it is drawn), and so do the other days'.
TEST_F(ErsterStartTest, TodayIsReadableInTheDarkSkin)
{
    QDir().mkpath(folder.File(QStringLiteral("skins")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUARN_SKINS_DIR "/Graphit.qss"), folder.File(QStringLiteral("skins/Graphit.qss"))));
    Einstellungen().Einstell.Skin = QStringLiteral("Graphit");
    TMainform form;
    form.resize(1280, 800);
    form.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(TSkinManager::Aktuell(), "Graphit");
    ASSERT_NE(form.Einsatzplan(), nullptr);
    TGantt* g = form.Einsatzplan()->Monatgrid();
    const QImage bild = g->viewport()->grab().toImage();
    Bild(form, QStringLiteral("Einsatzplan-Graphit"));
    const int heute = int(DateOf(UTCToLT(Clock::Now())));
    int gefunden = 0;
    for (int c = g->LeftCol(); c < g->ColCount(); ++c) {
        const TRect r = g->CellRect(c, 0);
        if (r.IsEmpty() || g->ColumnDate(c) <= 0)
            continue;
        const bool istHeute = g->ColumnDate(c) == heute;
        // Inside the cell's lines.
        const QRect innen = r.ToQRect().adjusted(3, 2, -3, -2).intersected(bild.rect());
        if (innen.width() < 4)
            continue;
        const TFlaeche f = FlaechenFarben(bild, innen);
        SCOPED_TRACE(QStringLiteral("Tag %1 Schrift %2 auf %3").arg(FormatDateTime(QStringLiteral("dd.mm."), g->ColumnDate(c)),
                                                                     f.Schrift.name(), f.Hintergrund.name())
                         .toStdString());
        EXPECT_GE(Kontrastverhaeltnis(f.Schrift, f.Hintergrund), 4.5);
        gefunden += istHeute ? 1 : 0;
    }
    EXPECT_EQ(gefunden, 1) << "today is among the days shown";

    // Below the chart's last row the skin goes on, no white band.
    const int letzte = g->RowCount() - 1;
    const int unten = g->CellRect(g->LeftCol(), letzte).ToQRect().bottom() + 2;
    ASSERT_LT(unten, bild.height() - 4) << "the panel is higher than the chart's rows";
    int weiss = 0;
    for (int y = unten; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            weiss += (bild.pixel(x, y) & 0xFFFFFFu) == 0xFFFFFFu ? 1 : 0;
    EXPECT_EQ(weiss, 0);

    // Today's date in the logbook grid is red, and readable there too.
    QTableView* grid = form.Flugbuch()->Grid();
    const int zeile = form.Flugbuch()->Model()->FindDateRow(Clock::Date());
    ASSERT_GT(zeile, 0);
    grid->scrollTo(grid->model()->index(zeile, 0));
    QCoreApplication::processEvents();
    const QImage buch = grid->viewport()->grab().toImage();
    const QRect zelle = grid->visualRect(grid->model()->index(zeile, 0)).adjusted(2, 2, -2, -2);
    ASSERT_TRUE(buch.rect().contains(zelle));
    const TFlaeche datum = FlaechenFarben(buch, zelle);
    SCOPED_TRACE(QStringLiteral("heute im Flugbuch: %1 auf %2").arg(datum.Schrift.name(), datum.Hintergrund.name()).toStdString());
    EXPECT_GT(datum.Schrift.red(), datum.Schrift.green() + 60) << "red";
    EXPECT_GE(Kontrastverhaeltnis(datum.Schrift, datum.Hintergrund), 4.5);
}

}   // namespace
