// The main window with a generated logbook of a few years, each of its tabs
// saved as a picture into the build folder (build/screenshots/) for a person
// to look at.

#include "ui/Mainform.h"

#include "bench/support/PersDbGenerator.h"
#include "model/FlugbuchService.h"

#include "tests/ui/MainformFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QTabWidget>
#include <QtTest/QTest>

using namespace umlauftest;

namespace {

class MainformBilderTest : public MainformFixture { };

TEST_F(MainformBilderTest, EveryTabWithAGeneratedLogbook)
{
    TPersDbOptionen opt;
    opt.ErstesJahr = 2022;
    opt.Jahre = 3;
    const TPersDbErgebnis e = TPersDbGenerator(*priv, *crew, opt).Erzeuge();
    ASSERT_GT(e.Legs, 500);
    TFlugbuchService::Neuaufbau(true);
    Aktuell().SetAktDay(D(2024, 5, 15));

    const QString ordner = QCoreApplication::applicationDirPath() + QStringLiteral("/../../screenshots");
    ASSERT_TRUE(QDir().mkpath(ordner));
    folder.WriteFile(QStringLiteral("quarn2.ini"),
                     "[Main]\r\nNormPos=0,0,1500,950\r\nShowCmd=1\r\n[Main\\props]\r\nPanel1_Height=300\r\n");
    TMainform form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    int bilder = 0;
    for (int i = 0; i < form.Tabs()->count(); ++i) {
        if (!form.Tabs()->isTabVisible(i))
            continue;
        const QString name = form.Tabs()->tabText(i);
        SCOPED_TRACE(qPrintable(name));
        form.Tabs()->setCurrentIndex(i);
        QTest::qWait(50);
        const QImage bild = form.grab().toImage();
        ASSERT_FALSE(bild.isNull());
        const QString datei = QDir(ordner).filePath(QStringLiteral("Hauptfenster_%1.png").arg(name));
        EXPECT_TRUE(bild.save(datei));
        ++bilder;
    }
    EXPECT_EQ(bilder, 5);
    Einstellungen().Speichern.Datum = Clock::Date();
    form.close();
}

}   // namespace
