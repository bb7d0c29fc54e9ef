#include "ui/Programmstart.h"

#include "core/Einstellungen.h"
#include "core/FormatSettings.h"
#include "core/Messages.h"
#include "core/MyMessageManager.h"
#include "core/Pfade.h"
#include "import/PDFImport.h"
#include "core/Profil.h"
#include "tests/support/TempProgramFolder.h"
#include "ui/Mainform.h"
#include "ui/Splashform.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTabWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

class ProgrammstartTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        Einstellungen() = TEinstellungen{};
        ProfilHistorie().Clear();
        ProfilStatus() = TProfilStatus{};
    }
    void WriteStartbild(const QSize& size)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(200, 30, 30));
        ASSERT_TRUE(image.save(folder.File(QStringLiteral("start.bmp")), "BMP"));
    }
    TTempProgramFolder folder;
};

TEST_F(ProgrammstartTest, PreparesFoldersStateAndSettingsInOrder)
{
    folder.WriteFile(QStringLiteral("temp/alt.txt"), "vom letzten Lauf");
    folder.WriteFile(QStringLiteral("quarn2.ini"), "[Main]\r\nShowCmd=2\r\n");
    folder.WriteFile(QStringLiteral("Zodavi.ini"), "[Pilot]\r\nFirma=GW\r\n[Einstell]\r\nStartbild=0\r\n");
    FormatSettings().DecimalSeparator = QLatin1Char('.');

    ASSERT_TRUE(ProgrammVorbereiten(folder.Path()));
    EXPECT_EQ(FormatSettings().DecimalSeparator, QLatin1Char(','));
    EXPECT_FALSE(QFile::exists(folder.File(QStringLiteral("temp/alt.txt"))));
    EXPECT_EQ(folder.ReadFile(QStringLiteral("quarn2.ini")), QByteArray("[Main]\r\nShowCmd=1\r\n"));
    EXPECT_EQ(AktFirma(), QStringLiteral("GW"));
    EXPECT_FALSE(Einstellungen().Einstell.Startbild);
    EXPECT_EQ(TPDFImport::PDFPath(), folder.Path());
    EXPECT_TRUE(folder.Dialogs().Calls().isEmpty());
}

TEST_F(ProgrammstartTest, MissingDataFolderEndsBeforeAnythingElse)
{
    TTempProgramFolder noData(false);
    noData.WriteFile(QStringLiteral("temp/alt.txt"), "bleibt");
    noData.WriteFile(QStringLiteral("Zodavi.ini"), "[Pilot]\r\nFirma=GW\r\n");
    EXPECT_FALSE(ProgrammVorbereiten(noData.Path()));
    EXPECT_EQ(noData.Dialogs().Calls().size(), 1);
    EXPECT_TRUE(QFile::exists(noData.File(QStringLiteral("temp/alt.txt"))));
    EXPECT_EQ(AktFirma(), QStringLiteral("LH"));   // settings never read
}

TEST_F(ProgrammstartTest, StartPictureOnlyWhenAskedForAndLoadable)
{
    ASSERT_TRUE(ProgrammVorbereiten(folder.Path()));
    EXPECT_EQ(ZeigeStartbild(), nullptr);   // no start.bmp on a first start

    folder.WriteFile(QStringLiteral("quarn2.ini"), "[Main]\r\nNormPos=40,50,840,650\r\nShowCmd=1\r\n");
    WriteStartbild(QSize(320, 200));
    Einstellungen().Einstell.Startbild = false;
    EXPECT_EQ(ZeigeStartbild(), nullptr);

    Einstellungen().Einstell.Startbild = true;
    std::unique_ptr<TSplashform> form(ZeigeStartbild());
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->size(), QSize(320, 200));
    EXPECT_EQ(form->pos(), QPoint(40, 50));   // where the main window will appear

    folder.WriteFile(QStringLiteral("start.bmp"), "kein Bild");
    EXPECT_EQ(ZeigeStartbild(), nullptr);
}

TEST_F(ProgrammstartTest, ModulesAreCreatedWithStatusTextsOnTheBus)
{
    ASSERT_TRUE(ProgrammVorbereiten(folder.Path()));
    QStringList texte;
    auto& bus = TMyMessageManager::Instance();
    const auto id = bus.SubscribeToMessage<TInfoMessage>(
        [&texte](const QObject*, TInfoMessage& m) { texte << m.Text(); });
    TSplashform* startbild = ProgrammModuleErzeugen(*qApp);
    bus.Unsubscribe<TInfoMessage>(id);
    EXPECT_EQ(startbild, nullptr);
    EXPECT_EQ(texte, (QStringList{QStringLiteral("Update..."), QStringLiteral("Update..."), QStringLiteral("Start")}));
    EXPECT_EQ(QApplication::font().family(), QStringLiteral("Segoe UI"));
}

TEST_F(ProgrammstartTest, MainWindowShowsTitleAndEmptyTabs)
{
    ASSERT_TRUE(ProgrammVorbereiten(folder.Path()));
    folder.WriteFile(QStringLiteral("quarn2.ini"), "[Main]\r\nNormPos=10,20,810,620\r\nShowCmd=1\r\n");
    WriteStartbild(QSize(100, 80));
    TSplashform* startbild = ZeigeStartbild();
    ASSERT_NE(startbild, nullptr);
    QPointer<TSplashform> guard(startbild);
    {
        TMainform main;
        main.SetStartbild(startbild);
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        EXPECT_EQ(main.windowTitle(), QStringLiteral("Quarnlog"));
        EXPECT_EQ(main.Tabs()->count(), 0);
        EXPECT_EQ(main.geometry().size(), QSize(800, 600));
        EXPECT_FALSE(main.isMaximized());

        // the first timer tick closes the start picture
        QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), 5000);

        main.showMinimized();
        main.BringToFront();
        EXPECT_FALSE(main.isMinimized());

        main.move(30, 40);
        main.close();
    }
    // closing writes placement and settings
    EXPECT_TRUE(folder.ReadFile(QStringLiteral("quarn2.ini")).contains("ShowCmd=1"));
    EXPECT_TRUE(folder.ReadFile(QStringLiteral("Zodavi.ini")).contains("[Programm]\r\ngestartet=0"));
}

}   // namespace
