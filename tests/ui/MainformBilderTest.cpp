// The main window with a generated logbook of a few years, each of its tabs
// saved as a picture into the build folder (build/screenshots/) for a person
// to look at; the pictures of its toolbar and menus.

#include "ui/Mainform.h"

#include "Framework/Bilder.h"
#include "bench/support/PersDbGenerator.h"
#include "core/Profil.h"
#include "model/FlugbuchService.h"

#include "tests/ui/MainformFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest/QTest>

using namespace umlauftest;

namespace {

class MainformBilderTest : public MainformFixture {
protected:
    void SetUp() override
    {
        MainformFixture::SetUp();
        ASSERT_TRUE(folder.BilderAnlegen());
    }

    static QString Ordner()
    {
        const QString ordner = QCoreApplication::applicationDirPath() + QStringLiteral("/../../screenshots");
        QDir().mkpath(ordner);
        return ordner;
    }
};

QImage Bild32(const QIcon& icon)
{
    return icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Pixels of strong colour: the pictures are coloured, captions and the
// button faces are grey.
int FarbigePixel(const QImage& bild)
{
    int n = 0;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            n += bild.pixelColor(x, y).hsvSaturation() > 100 ? 1 : 0;
    return n;
}

TEST_F(MainformBilderTest, EveryTabWithAGeneratedLogbook)
{
    TPersDbOptionen opt;
    opt.ErstesJahr = 2022;
    opt.Jahre = 3;
    const TPersDbErgebnis e = TPersDbGenerator(*priv, *crew, opt).Erzeuge();
    ASSERT_GT(e.Legs, 500);
    TFlugbuchService::Neuaufbau(true);
    Aktuell().SetAktDay(D(2024, 5, 15));

    const QString ordner = Ordner();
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

namespace {

TEST_F(MainformBilderTest, EveryToolbarButtonAndTheMainMenuEntriesShowAPicture)
{
    ProfilStatus().AktFirma = QStringLiteral("GW");
    folder.WriteFile(QStringLiteral("quarn2.ini"), "[Main]\r\nNormPos=0,0,1200,800\r\nShowCmd=1\r\n");
    TMainform form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QWidget* leiste = form.findChild<QWidget*>(QStringLiteral("Mainpanel"));
    ASSERT_TRUE(leiste);

    // Every button of the toolbar and of its month selector, the hidden
    // ones included; a button added later without a picture fails here.
    QStringList knoepfe;
    for (QToolButton* b : leiste->findChildren<QToolButton*>()) {
        SCOPED_TRACE(qPrintable(b->objectName()));
        knoepfe << b->objectName();
        EXPECT_FALSE(b->icon().isNull());
    }
    knoepfe.sort();
    QStringList erwartet{"ButtonCRA",       "ButtonStatistik",  "ButtonExport",          "ButtonWUK",
                         "ButtonSichern",   "ButtonPDFIcal",    "ButtonLayover",         "ButtonGlobus",
                         "ButtonPartner",   "ButtonEnde",       "MonatLinksButton",      "MonatEditRightButton",
                         "MonatRechtsButton", "MonatNow"};
    erwartet.sort();
    EXPECT_EQ(knoepfe, erwartet);
    // The large buttons show their picture above their caption.
    for (const char* name : {"ButtonStatistik", "ButtonSichern", "ButtonGlobus", "ButtonEnde"}) {
        SCOPED_TRACE(name);
        auto* b = leiste->findChild<QToolButton*>(QString::fromLatin1(name));
        EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        EXPECT_EQ(b->iconSize(), QSize(32, 32));
        EXPECT_GT(FarbigePixel(b->grab().toImage()), 50);
    }

    // The export button's picture follows the export type through the
    // import and export list; the import button shows the PDF picture for
    // a company that reads PDF rosters.
    struct Fall {
        int typ;
        int bild;
    };
    for (const Fall& f : {Fall{2, 1}, Fall{1, 4}, Fall{3, 5}, Fall{0, 0}, Fall{6, 2}}) {
        SCOPED_TRACE(f.typ);
        form.SetExportTyp(f.typ);
        EXPECT_EQ(Bild32(form.ExportButton()->icon()), Bild32(TBilder::ImpExp(f.bild)));
    }
    EXPECT_NE(Bild32(TBilder::ImpExp(1)), Bild32(TBilder::ImpExp(4)));
    EXPECT_EQ(Bild32(leiste->findChild<QToolButton*>(QStringLiteral("ButtonPDFIcal"))->icon()),
              Bild32(TBilder::ImpExp(24)));

    // The menu entries: those that do what a button does show its picture,
    // the imports and exports their kind of file.
    const struct {
        const char* eintrag;
        QIcon bild;
    } eintraege[] = {
        {"ShowAddEvent", TBilder::Bild(QStringLiteral("Eintrag"))},
        {"ActSuchen", TBilder::Bild(QStringLiteral("Suchen"))},
        {"ActSichern", TBilder::Bild(QStringLiteral("Sichern"))},
        {"ActRestore", TBilder::Bild(QStringLiteral("Wiederherstellen"))},
        {"ActFlugbuchDruck", TBilder::Bild(QStringLiteral("Drucken"))},
        {"EinlesenICAL", TBilder::ImpExp(11)},
        {"EinlesenNetLine", TBilder::ImpExp(24)},
        {"ImportExcel", TBilder::ImpExp(5)},
        {"ExportOutlook", TBilder::ImpExp(0)},
        {"ExportGoogle", TBilder::ImpExp(1)},
        {"ExportLive", TBilder::ImpExp(2)},
        {"ExportICloud", TBilder::ImpExp(3)},
        {"ExportICal", TBilder::ImpExp(4)},
        {"ExportExcel", TBilder::ImpExp(5)},
        {"Actupdate", TBilder::Bild(QStringLiteral("Update"))},
        {"ActEnde", TBilder::Bild(QStringLiteral("Beenden"))},
        {"ShowNextLayover", TBilder::Bild(QStringLiteral("Layover"))},
        {"ActOnline", TBilder::Bild(QStringLiteral("Online"))},
        {"ActStatistik", TBilder::Bild(QStringLiteral("Statistik"))},
        {"ActGlobus", TBilder::Bild(QStringLiteral("Globus"))},
        {"Waehrungsrechner", TBilder::Bild(QStringLiteral("Wechselkurse"))},
        {"EinstellungProgramm", TBilder::Bild(QStringLiteral("Einstellungen"))},
        {"ActTipOfTheDay", TBilder::Bild(QStringLiteral("Tipps"))},
    };
    for (const auto& e : eintraege) {
        SCOPED_TRACE(e.eintrag);
        QAction* a = form.menuBar()->findChild<QAction*>(QString::fromLatin1(e.eintrag));
        ASSERT_TRUE(a);
        ASSERT_FALSE(a->icon().isNull());
        EXPECT_EQ(Bild32(a->icon()), Bild32(e.bild));
        // A crisp picture of its own for the menu's size.
        EXPECT_TRUE(a->icon().availableSizes().contains(QSize(16, 16)));
    }

    form.SetExportTyp(3);
    const QImage bild = leiste->grab().toImage();
    EXPECT_TRUE(bild.save(QDir(Ordner()).filePath(QStringLiteral("Hauptfenster_Werkzeugleiste.png"))));
    // About a hundred and more strongly coloured pixels a picture; a
    // toolbar of captions alone has none.
    EXPECT_GT(FarbigePixel(bild), 800);
    Einstellungen().Speichern.Datum = Clock::Date();
    form.close();
}

TEST_F(MainformBilderTest, WithoutItsPictureFilesEveryButtonShowsItsCaption)
{
    QDir(folder.File(QStringLiteral("bilder"))).removeRecursively();
    TMainform form;
    for (const char* name : {"ButtonSichern", "ButtonExport", "MonatLinksButton"}) {
        SCOPED_TRACE(name);
        auto* b = form.findChild<QToolButton*>(QString::fromLatin1(name));
        EXPECT_TRUE(b->icon().isNull());
        EXPECT_FALSE(b->text().isEmpty());
        if (b->objectName().startsWith(QLatin1String("Button"))) {
            EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonTextOnly);
        }
    }
    form.SetExportTyp(2);
    EXPECT_EQ(form.ExportButton()->text(), "Export\nGoogle");
    EXPECT_TRUE(form.findChild<QAction*>(QStringLiteral("ActSichern"))->icon().isNull());
}

}   // namespace
