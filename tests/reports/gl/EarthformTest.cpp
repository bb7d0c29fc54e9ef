// The window "Erde" on a real OpenGL context: the routes drawn over the
// Earth, a click on a route airport, a click at Greenwich searched on its
// own thread, the speed of the Earth, the stars and constellation lines
// with the switch "Sterne", touch gestures, and the first frames saved for a
// person to look at (screenshots/Erde.png and Erde-Sterne.png in the build
// folder).
#include "reports/Fenster/Earthform.h"

#include "core/Einstellungen.h"
#include "reports/EarthViewModel.h"
#include "reports/Fenster/EarthView.h"

#include "tests/model/UmlaufFixture.h"
#include "tests/support/BrowserAttrappe.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSlider>
#include <QSqlQuery>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

using namespace umlauftest;

namespace {

class EarthformTest : public UmlaufTest {
protected:
    void SetUp() override
    {
        UmlaufTest::SetUp();
        Eintrag(D(2020, 1, 1), "LH", "FRA", "FO", "A320");
        for (int tag = 1; tag <= 5; ++tag)
            Speichere(Flight("FRA", "JFK", DT(2024, 6, tag, 9, 0), 500, "LH400"));
        Speichere(Flight("FRA", "MUC", DT(2024, 6, 7, 9, 0), 60, "LH100"));
        Speichere(Flight("FRA", "SVO", DT(2024, 6, 8, 9, 0), 180, "LH102"));
        QSqlQuery q = datacom->GetNewQry();
        ASSERT_TRUE(q.exec(QStringLiteral("insert into airports (AIRPKurz, Name, Stadt, Land, lat, lon, status, "
                                          "Timezone) values ('LHR', 'Heathrow', 'London', 'Großbritannien', "
                                          "51.4706, -0.4619, 1, 'Europe/London')")));
    }

    void TearDown() override
    {
        Einstellungen().Erde.Sterne = true;
        UmlaufTest::TearDown();
    }

    // The sky files the build made, in the program folder.
    void MitHimmel()
    {
        for (const char* name : {"Yale_BSC.stars", "Constellations.dat"}) {
            const QString quelle = QDir(QStringLiteral(QUARN_SKY_DIR)).filePath(QLatin1String(name));
            ASSERT_TRUE(QFile::exists(quelle)) << qPrintable(quelle) << " missing: run scripts/bootstrap";
            ASSERT_TRUE(QFile::copy(quelle, folder.File(QLatin1String(name))));
        }
    }

    // Lit pixels of the sky around the Earth and its halo of air, which
    // fill the circle of 0.45 times the height round the middle.
    static int HellePunkte(const QImage& bild)
    {
        const double r = 0.45 * bild.height();
        const QPointF mitte(bild.width() / 2.0, bild.height() / 2.0);
        int n = 0;
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x) {
                const QColor c = bild.pixelColor(x, y);
                const QPointF d = QPointF(x, y) - mitte;
                n += QPointF::dotProduct(d, d) > r * r && c.red() + c.green() + c.blue() > 60 ? 1 : 0;
            }
        return n;
    }

    // The window shown, its first frame drawn, Frankfurt facing the camera
    // and the Earth standing still.
    void Zeige(TEarthform& form)
    {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        TEarthView* v = form.View();
        ASSERT_TRUE(QTest::qWaitFor([v] { return v->Gezeichnet(); }, 10000)) << "no OpenGL frame";
        if (!v->context() || !v->context()->isValid())
            GTEST_SKIP() << "no OpenGL context";
        v->timeMultiplier = 0;
        v->SetErdWinkel(-8.5706);
        // Let the camera settle where the controller stands.
        for (int i = 0; i < 200; ++i)
            v->Schritt(0.05);
    }
};

TEST_F(EarthformTest, TheFirstFrameShowsTheEarthWithItsRoutes)
{
    TEarthform form;
    Zeige(form);
    EXPECT_EQ(form.ViewModel()->Routen().size(), 3u);
    EXPECT_TRUE(QTest::qWaitFor([&form] { return !form.Waitpanel()->isVisible(); }, 5000));
    const QImage bild = form.View()->grabFramebuffer();
    ASSERT_FALSE(bild.isNull());
    QDir().mkpath(QStringLiteral(QUARN_SCREENSHOTS_DIR));
    EXPECT_TRUE(bild.save(QStringLiteral(QUARN_SCREENSHOTS_DIR "/Erde.png"), "PNG"));
    // The sky in the corner is black, the Earth in the middle is not.
    EXPECT_EQ(bild.pixelColor(2, 2), QColor(Qt::black));
    const QColor mitte = bild.pixelColor(bild.width() / 2, bild.height() / 2);
    EXPECT_GT(mitte.red() + mitte.green() + mitte.blue(), 30);
}

TEST_F(EarthformTest, TheSwitchSterneShowsAndHidesTheStarsAndTheConstellationLines)
{
    MitHimmel();
    Einstellungen().Erde.Sterne = true;
    TEarthform form;
    Zeige(form);
    TEarthView* v = form.View();
    EXPECT_TRUE(form.Sterneslider()->isChecked());
    EXPECT_GT(v->SterneAnzahl(), 8000);
    const QImage mitSternen = v->grabFramebuffer();
    QDir().mkpath(QStringLiteral(QUARN_SCREENSHOTS_DIR));
    EXPECT_TRUE(mitSternen.save(QStringLiteral(QUARN_SCREENSHOTS_DIR "/Erde-Sterne.png"), "PNG"));
    EXPECT_GT(HellePunkte(mitSternen), 20) << "neither stars nor lines in the sky round the Earth";
    // The lines faded out, the stars alone.
    v->constellationsAlpha = 0;
    for (int i = 0; i < 20; ++i)
        v->Schritt(0.05);
    const int sterne = HellePunkte(v->grabFramebuffer());
    EXPECT_GT(sterne, 50) << "no stars in the sky round the Earth";

    form.Sterneslider()->setChecked(false);
    EXPECT_FALSE(Einstellungen().Erde.Sterne);
    EXPECT_EQ(v->SterneAnzahl(), 0);
    for (int i = 0; i < 20; ++i)
        v->Schritt(0.05);   // the lines fade out
    EXPECT_EQ(HellePunkte(v->grabFramebuffer()), 0);

    form.Sterneslider()->setChecked(true);
    EXPECT_TRUE(Einstellungen().Erde.Sterne);
    EXPECT_EQ(v->SterneAnzahl(), int(LoadStars(folder.File(QStringLiteral("Yale_BSC.stars"))).size()));
}

TEST_F(EarthformTest, WithoutTheSkyFilesOrWithSterneOffTheSkyIsEmpty)
{
    Einstellungen().Erde.Sterne = true;
    {
        TEarthform form;
        Zeige(form);
        EXPECT_EQ(form.View()->SterneAnzahl(), 0);
        EXPECT_EQ(HellePunkte(form.View()->grabFramebuffer()), 0);
    }
    MitHimmel();
    Einstellungen().Erde.Sterne = false;
    TEarthform form;
    Zeige(form);
    EXPECT_FALSE(form.Sterneslider()->isChecked());
    EXPECT_EQ(form.View()->SterneAnzahl(), 0);
}

TEST_F(EarthformTest, PinchingZoomsAndOneFingerTurnsTheGlobe)
{
    TEarthform form;
    Zeige(form);
    TEarthView* v = form.View();
    QPointingDevice* touch = QTest::createTouchDevice();
    const QPoint mitte = v->rect().center();
    const double d0 = v->KameraDistanz();

    // Fingers spread from 100 to 200 pixels apart: nearer by 1.05 ^ (100 / 30);
    // the first event only takes the distance.
    QTest::touchEvent(v, touch).press(0, mitte - QPoint(50, 0)).press(1, mitte + QPoint(50, 0));
    EXPECT_DOUBLE_EQ(v->KameraDistanz(), d0);
    QTest::touchEvent(v, touch).move(0, mitte - QPoint(100, 0)).move(1, mitte + QPoint(100, 0));
    EXPECT_NEAR(v->KameraDistanz(), d0 / std::pow(1.05, 100.0 / 30), 1e-9);
    // Pinched together again: back where it was.
    QTest::touchEvent(v, touch).move(0, mitte - QPoint(50, 0)).move(1, mitte + QPoint(50, 0));
    EXPECT_NEAR(v->KameraDistanz(), d0, 1e-9);
    QTest::touchEvent(v, touch).release(0, mitte - QPoint(50, 0)).release(1, mitte + QPoint(50, 0));
    EXPECT_EQ(v->Suchen(), 0);

    // One finger put down in the sky beside the Earth (so that it names
    // nothing) and dragged 50 pixels right and 4 down: the camera turns as
    // with the left button, at most 5 degrees a frame, and pitches by 0.3
    // degrees a pixel. The frame timer may take the turn before the explicit
    // step; either way it is taken once.
    const QPoint himmel(5, mitte.y());
    const double turn = v->KameraTurn(), pitch = v->KameraPitch();
    QTest::touchEvent(v, touch).press(0, himmel);
    QTest::touchEvent(v, touch).move(0, himmel + QPoint(50, 4));
    QTest::touchEvent(v, touch).release(0, himmel + QPoint(50, 4));
    v->Schritt(0.01);
    EXPECT_DOUBLE_EQ(v->KameraTurn(), turn - 5);
    EXPECT_NEAR(v->KameraPitch(), pitch - 1.2, 1e-9);
    EXPECT_EQ(v->OffeneDrehung(), QPoint(0, 0));
    EXPECT_EQ(v->Suchen(), 0);
    EXPECT_TRUE(form.Label1()->text().isEmpty());
}

TEST_F(EarthformTest, AFingerOnARouteAirportNamesIt)
{
    TEarthform form;
    Zeige(form);
    TEarthView* v = form.View();
    QPointingDevice* touch = QTest::createTouchDevice();
    const QPoint fra = v->Pixel(LatLonToPos(50.0333, 8.5706));
    QTest::touchEvent(v, touch).press(0, fra);
    EXPECT_TRUE(v->AirportLabel()->isVisible());
    EXPECT_TRUE(form.Label1()->text().contains(QStringLiteral("nearest Airport FRA")));
    QTest::touchEvent(v, touch).release(0, fra);
    EXPECT_FALSE(v->AirportLabel()->isVisible());
}

TEST_F(EarthformTest, AClickOnARouteAirportNamesItWithoutASearch)
{
    TEarthform form;
    Zeige(form);
    TEarthView* v = form.View();
    const QPoint fra = v->Pixel(LatLonToPos(50.0333, 8.5706));
    QVector3D p;
    ASSERT_TRUE(v->Treffer(fra, p));
    double lat = 0, lon = 0;
    PosToLatLon(p, lat, lon);
    EXPECT_NEAR(lat, 50.0333, 0.5);
    EXPECT_NEAR(lon, 8.5706, 0.5);

    QTest::mousePress(v, Qt::LeftButton, {}, fra);
    EXPECT_TRUE(v->AirportLabel()->isVisible());
    EXPECT_TRUE(v->AirportLabel()->text().startsWith(QStringLiteral("FRA Frankfurt/Main")));
    EXPECT_TRUE(form.Label1()->text().startsWith(QStringLiteral("lat=50.033 lon=8.571 nearest Airport FRA")));
    EXPECT_TRUE(v->MarkerSichtbar());
    EXPECT_EQ(v->Suchen(), 0);
    QTest::mouseRelease(v, Qt::LeftButton, {}, fra);
    EXPECT_FALSE(v->AirportLabel()->isVisible());
}

TEST_F(EarthformTest, AClickAtGreenwichFindsTheNearestAirportOnItsOwnThread)
{
    TEarthform form;
    Zeige(form);
    TEarthView* v = form.View();
    v->SetErdWinkel(0);
    const QPoint greenwich = v->Pixel(LatLonToPos(51.4, 0));
    v->Klick(greenwich);
    EXPECT_EQ(v->Suchen(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&form] { return form.Label1()->text().contains(QStringLiteral("LHR")); }, 10000));
    EXPECT_TRUE(v->AirportLabel()->text().startsWith(QStringLiteral("LHR Heathrow -1 Std.\r\nLondon")));
}

TEST_F(EarthformTest, AClickBesideTheEarthDoesNothing)
{
    TEarthform form;
    Zeige(form);
    TEarthView* v = form.View();
    v->Klick(QPoint(2, 2));
    EXPECT_EQ(v->Suchen(), 0);
    EXPECT_TRUE(form.Label1()->text().isEmpty());
}

TEST_F(EarthformTest, TheTrackBarSetsTheSpeedOfTheEarth)
{
    TEarthform form;
    Zeige(form);
    TEarthView* v = form.View();
    const auto gedreht = [&](int pos) {
        form.ErdeRot()->setValue(pos);
        v->SetErdWinkel(0);
        v->Schritt(0.01);
        return v->ErdWinkel();
    };
    EXPECT_NEAR(gedreht(5) / gedreht(0), 243, 1e-9);
}

TEST_F(EarthformTest, ItDrawsOnlyWhileItIsShownAndSomethingMoves)
{
    TEarthform form;
    Zeige(form);
    TEarthView* v = form.View();
    auto* takt = v->findChild<QTimer*>(QStringLiteral("Bildtakt"));
    ASSERT_NE(takt, nullptr);
    // The Earth stands still and the camera has settled: no more frames.
    EXPECT_TRUE(QTest::qWaitFor([takt] { return !takt->isActive(); }, 2000));

    // The track bar turns the Earth again, frame after frame at a steady rate.
    form.ErdeRot()->setValue(0);
    EXPECT_TRUE(takt->isActive());
    EXPECT_GE(takt->interval(), 16);
    const double winkel = v->ErdWinkel();
    QTest::qWait(300);
    EXPECT_NE(v->ErdWinkel(), winkel);

    // Hidden, nothing is drawn; shown again, it goes on.
    form.hide();
    QTest::qWait(100);
    EXPECT_FALSE(takt->isActive());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(QTest::qWaitFor([takt] { return takt->isActive(); }, 1000));

    // The Earth stopped, a drag of the camera draws until the camera has settled.
    v->timeMultiplier = 0;
    EXPECT_TRUE(QTest::qWaitFor([takt] { return !takt->isActive(); }, 3000));
    QMouseEvent druck(QEvent::MouseButtonPress, QPointF(2, 2), v->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(v, &druck);
    QMouseEvent zug(QEvent::MouseMove, QPointF(40, 2), v->mapToGlobal(QPointF(40, 2)), Qt::NoButton, Qt::LeftButton,
                    Qt::NoModifier);
    QCoreApplication::sendEvent(v, &zug);
    EXPECT_TRUE(takt->isActive());
    EXPECT_TRUE(QTest::qWaitFor([takt] { return !takt->isActive(); }, 5000));
}

// "How to use" opens the page shipped with the program over the globe,
// and the page names every caption of the window.
TEST_F(EarthformTest, HowToUseOpensTheShippedPageThatNamesEveryControl)
{
    TBrowserAttrappe::Eintragen browser;
    ASSERT_TRUE(folder.HilfeAnlegen().contains(QStringLiteral("infoearth.html")));
    TEarthform form;
    QPushButton* howTo = nullptr;
    for (QPushButton* b : form.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("How to use"))
            howTo = b;
    ASSERT_NE(howTo, nullptr);
    howTo->click();
    ASSERT_EQ(browser.Geoeffnet().size(), 1u);
    const TBrowserAttrappe::Seite& s = browser.Geoeffnet().at(0);
    EXPECT_EQ(s.Datei, QStringLiteral("infoearth.html"));
    EXPECT_EQ(s.Titel, QStringLiteral("How to use..."));
    EXPECT_EQ(s.Ziel, QUrl::fromLocalFile(folder.File(QStringLiteral("infoearth.html"))));
    EXPECT_EQ(s.Owner, &form);
    EXPECT_TRUE(folder.Dialogs().Meldungen().isEmpty()) << qPrintable(folder.Dialogs().Meldungen().join('\n'));

    const QString seite =
        QTextDocumentFragment::fromHtml(QString::fromUtf8(folder.ReadFile(QStringLiteral("infoearth.html"))))
            .toPlainText()
            .simplified();
    QStringList namen{form.windowTitle()};
    for (QAbstractButton* b : form.findChildren<QAbstractButton*>())
        namen << b->text();
    for (QGroupBox* g : form.findChildren<QGroupBox*>())
        namen << g->title();
    for (QLabel* l : form.findChildren<QLabel*>())
        if (!l->isHidden() && l != form.Waitpanel())
            namen << l->text();
    namen.removeAll(QString());
    namen.removeDuplicates();
    EXPECT_GE(namen.size(), 10);
    for (const QString& name : std::as_const(namen))
        EXPECT_TRUE(seite.contains(name)) << qPrintable(name);
}

}   // namespace
