// The main window's block of the main view model's commands: every import
// command has its menu entry once, a command without importer says so, and
// the expense and profile tabs come when they are asked for.

#include "ui/Mainform.h"

#include "ui/MainViewModel.h"

#include "core/Einstellungen.h"
#include "core/Pfade.h"

#include "tests/ui/MainformFixture.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QTabWidget>

using namespace umlauftest;

namespace {

class MainformBefehleTest : public MainformFixture { };

TEST_F(MainformBefehleTest, EveryImportCommandHasOneMenuEntry)
{
    TMainform form;
    for (const TImportBefehl& b : ImportBefehle()) {
        SCOPED_TRACE(b.Name);
        EXPECT_EQ(form.findChildren<QAction*>(QString::fromLatin1(b.Name)).size(), 1);
    }
    // The cockpit seniority list has its importer: a missing file is named.
    folder.Dialogs().PushOpenDialog({folder.File("sen_cockpit.txt")});
    form.findChild<QAction*>(QStringLiteral("EinlesenSenListe"))->trigger();
    ASSERT_EQ(folder.Dialogs().Meldungen().size(), 1);
    EXPECT_TRUE(folder.Dialogs().Meldungen().first().contains("sen_cockpit.txt"));
    EXPECT_FALSE(folder.Dialogs().Meldungen().first().contains("nicht verfügbar"));
}

TEST_F(MainformBefehleTest, ACommandWithoutImporterSaysSo)
{
    const QStringList fehlend = NichtVerfuegbareRoutinen();
    const TImportBefehl* ohne = nullptr;
    for (const TImportBefehl& b : ImportBefehle()) {
        if (!ohne && fehlend.contains(b.Routine(QStringLiteral("datei.txt"))))
            ohne = &b;
    }
    if (!ohne)
        GTEST_SKIP() << "every import command has its importer";
    TMainform form;
    folder.Dialogs().PushOpenDialog({folder.File("datei.txt")});
    form.findChild<QAction*>(QString::fromLatin1(ohne->Name))->trigger();
    ASSERT_FALSE(folder.Dialogs().Meldungen().isEmpty());
    EXPECT_TRUE(folder.Dialogs().Meldungen().first().endsWith(": nicht verfügbar.")) << qPrintable(folder.Dialogs().Meldungen().first());
}

TEST_F(MainformBefehleTest, TheExpenseAndProfileFramesComeOnFirstUse)
{
    TMainform form;
    EXPECT_EQ(form.Spesenframe(), nullptr);
    EXPECT_EQ(form.ProfilFrame(), nullptr);
    const int tabs = form.Tabs()->count();
    form.findChild<QAction*>(QStringLiteral("ActSpesen"))->trigger();
    ASSERT_NE(form.Spesenframe(), nullptr);
    EXPECT_EQ(form.Tabs()->currentWidget(), form.Seite(QStringLiteral("TabSpesen")));
    form.findChild<QAction*>(QStringLiteral("ActProfil"))->trigger();
    ASSERT_NE(form.ProfilFrame(), nullptr);
    EXPECT_EQ(form.Tabs()->tabText(form.Tabs()->currentIndex()), "Profil");
    TSpesenFrame* spesen = form.Spesenframe();
    form.findChild<QAction*>(QStringLiteral("ActSpesen"))->trigger();
    EXPECT_EQ(form.Spesenframe(), spesen) << "made once";
    EXPECT_EQ(form.Tabs()->count(), tabs) << "the tabs are there from the start";
}

}   // namespace

namespace {

// Closing offers the backup only when the last one that worked is more than
// a week old; answered No, nothing is written and the date stays.
TEST_F(MainformBefehleTest, ClosingOffersTheBackupAfterSevenDays)
{
    Clock::SetFixed(DT(2021, 3, 5, 10, 0));
    struct Fall {
        TDateTime zuletzt;
        int fragen;
    };
    for (const Fall& f : {Fall{D(2021, 2, 26), 0}, Fall{D(2021, 2, 25), 1}}) {
        SCOPED_TRACE(f.fragen);
        Einstellungen().Speichern.Datum = f.zuletzt;
        folder.Dialogs().Clear();
        folder.Dialogs().PushJaNein(false);
        {
            TMainform form;
            form.close();
        }
        EXPECT_EQ(folder.Dialogs().Fragen().size(), f.fragen);
        EXPECT_DOUBLE_EQ(Einstellungen().Speichern.Datum, f.zuletzt);
        EXPECT_FALSE(QFileInfo::exists(QDir(Pfade().Backup).filePath(QStringLiteral("backupquarn210305.qv"))));
    }
    Clock::Reset();
}

// The windows of these commands have tests of their own (the browser and
// the globe need a real display); here they only have to be in the menus.
TEST_F(MainformBefehleTest, TheWindowCommandsAreInTheMenus)
{
    TMainform form;
    for (const char* name : {"ActOnline", "ActGlobus", "ActSichern", "ActRestore", "UmlaufDruck", "ActAirpList",
                             "ShowNextLayover", "ActStatistik", "ActFlugbuchDruck", "ActSteuer"})
        EXPECT_NE(form.findChild<QAction*>(QString::fromLatin1(name)), nullptr) << name;
}

}   // namespace
