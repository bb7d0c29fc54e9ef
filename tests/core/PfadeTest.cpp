/*
 * Checks how the program folder is laid out and used, each test working in a fresh temporary
 * folder from the fixture. InitPaths records the folders in Pfade(), and the later helpers work
 * relative to those paths, so every test of them calls InitPaths first and asserts its success.
 * The fixture's Dialogs() records each message with its title and text instead of showing it, so
 * tests can check the exact German wording or that nothing was shown. The ini tests write raw
 * bytes and read them back, which shows line endings and untouched keys byte for byte.
 */
#include "core/Pfade.h"

#include "tests/support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

TEST(Pfade, InitPathsLaysOutEveryFolder)
{
    TTempProgramFolder folder;
    // Asserted because every later expectation reads Pfade(), which only a successful InitPaths
    // fills in.
    ASSERT_TRUE(InitPaths(folder.Path()));
    // The program path is kept as passed, and the data folder is that path with Data/ appended, so
    // the fixture's path ends in a slash.
    EXPECT_EQ(Pfade().Programm, folder.Path());
    EXPECT_EQ(Pfade().Data, folder.Path() + QStringLiteral("Data/"));
    // Each listed subfolder must exist as a directory once InitPaths returns; streaming the name
    // into the failure says which one is missing.
    for (const char* name : {"temp", "Zodavi", "bdfl", "Layover", "LLEG", "Crew", "Delay", "Buchung", "LOA",
                             "Backup", "MyDocuments"})
        EXPECT_TRUE(QFileInfo(folder.File(QString::fromLatin1(name))).isDir()) << name;
    // A successful layout shows no dialog at all.
    EXPECT_TRUE(folder.Dialogs().Calls().isEmpty());
}

TEST(Pfade, MissingDataFolderIsReportedAndNeverCreated)
{
    // Passing false builds the fixture without its Data folder.
    TTempProgramFolder folder(false);
    // InitPaths fails and creates neither Data nor temp, so a wrong program folder is never filled
    // with empty subfolders.
    EXPECT_FALSE(InitPaths(folder.Path()));
    ASSERT_EQ(folder.Dialogs().Calls().size(), 1);
    const auto& call = folder.Dialogs().Calls().first();
    EXPECT_EQ(call.Titel, QStringLiteral("Verzeichnis"));
    // The path in the message goes through QDir::toNativeSeparators, so on Windows it shows
    // backslashes.
    EXPECT_EQ(call.Text, QStringLiteral("Das Datenverzeichnis \n") + QDir::toNativeSeparators(folder.Path() + QStringLiteral("Data/"))
                             + QStringLiteral("\nexistiert nicht."));
    EXPECT_FALSE(QFileInfo::exists(folder.File(QStringLiteral("Data"))));
    EXPECT_FALSE(QFileInfo::exists(folder.File(QStringLiteral("temp"))));
}

TEST(Pfade, ProgramFolderFromEnvironment)
{
    TTempProgramFolder folder;
    // The environment variable overrides the default program folder; after it is unset the
    // fallback must still end in a slash like every other folder path.
    qputenv("QUARNLOG_HOME", folder.Path().toUtf8());
    EXPECT_EQ(DefaultProgrammOrdner(), folder.Path());
    qunsetenv("QUARNLOG_HOME");
    EXPECT_TRUE(DefaultProgrammOrdner().endsWith(QLatin1Char('/')));
}

TEST(Pfade, ClearTempDirRemovesPlainFilesOnly)
{
    TTempProgramFolder folder;
    ASSERT_TRUE(InitPaths(folder.Path()));
    folder.WriteFile(QStringLiteral("temp/a.txt"), "a");
    folder.WriteFile(QStringLiteral("temp/b.pdf"), "b");
    // A file in a subfolder of temp must survive: ClearTempDir removes plain files directly in
    // temp and does not descend.
    folder.WriteFile(QStringLiteral("temp/sub/c.txt"), "c");
    ClearTempDir();
    EXPECT_FALSE(QFile::exists(folder.File(QStringLiteral("temp/a.txt"))));
    EXPECT_FALSE(QFile::exists(folder.File(QStringLiteral("temp/b.pdf"))));
    EXPECT_TRUE(QFile::exists(folder.File(QStringLiteral("temp/sub/c.txt"))));
}

TEST(Pfade, ResetShowCmd)
{
    TTempProgramFolder folder;
    ASSERT_TRUE(InitPaths(folder.Path()));
    // Without an ini file ResetShowCmd leaves it missing instead of creating one.
    ResetShowCmd();   // no file: nothing happens
    EXPECT_FALSE(QFile::exists(folder.File(QStringLiteral("quarn2.ini"))));

    // ShowCmd=2 is rewritten to 1 while NormPos, XShowCmd and the CRLF line endings stay exactly
    // as written.
    folder.WriteFile(QStringLiteral("quarn2.ini"), "[Main]\r\nNormPos=1,2,3,4\r\nShowCmd=2\r\nXShowCmd=2\r\n");
    ResetShowCmd();
    EXPECT_EQ(folder.ReadFile(QStringLiteral("quarn2.ini")),
              QByteArray("[Main]\r\nNormPos=1,2,3,4\r\nShowCmd=1\r\nXShowCmd=2\r\n"));

    // A ShowCmd of 3 is left alone, and so are the bare LF line endings of this file.
    folder.WriteFile(QStringLiteral("quarn2.ini"), "[Main]\nShowCmd=3\n");
    ResetShowCmd();
    EXPECT_EQ(folder.ReadFile(QStringLiteral("quarn2.ini")), QByteArray("[Main]\nShowCmd=3\n"));
}

TEST(Pfade, MainFormPosition)
{
    TTempProgramFolder folder;
    ASSERT_TRUE(InitPaths(folder.Path()));
    // Without an ini file the defaults are no rectangle, ShowCmd 3 and panel height 0.
    TMainFormPos none = LoadMainFormPos();
    EXPECT_FALSE(none.HasRect);
    EXPECT_EQ(none.ShowCmd, 3);
    EXPECT_EQ(none.PanelHeight, 0);

    // NormPos holds left, top, right, bottom: 10,20,810,620 gives width 810-10=800 and height
    // 620-20=600. The panel height comes from Panel1_Height in the [Main\props] section.
    folder.WriteFile(QStringLiteral("quarn2.ini"), "[Main]\r\nNormPos=10,20,810,620\r\nShowCmd=1\r\n[Main\\props]\r\nPanel1_Height=180\r\n");
    TMainFormPos pos = LoadMainFormPos();
    ASSERT_TRUE(pos.HasRect);
    EXPECT_EQ(pos.Rect, QRect(10, 20, 800, 600));
    EXPECT_EQ(pos.ShowCmd, 1);
    EXPECT_EQ(pos.PanelHeight, 180);

    // Three numbers are not a rectangle, so HasRect stays false.
    folder.WriteFile(QStringLiteral("quarn2.ini"), "[Main]\r\nNormPos=10,20,810\r\n");
    EXPECT_FALSE(LoadMainFormPos().HasRect);
    // A field that is not a number reads as 0: top becomes 0, so the height is 620-0=620 while the
    // width stays 800.
    folder.WriteFile(QStringLiteral("quarn2.ini"), "[Main]\r\nNormPos=10,x,810,620\r\n");
    EXPECT_EQ(LoadMainFormPos().Rect, QRect(10, 0, 800, 620));

    // The arguments are rectangle, panel height and show command; NormPos is written back as right
    // and bottom, 5+700=705 and 6+500=506.
    ASSERT_TRUE(SaveMainFormPos(QRect(5, 6, 700, 500), 90, 3));
    pos = LoadMainFormPos();
    EXPECT_EQ(pos.Rect, QRect(5, 6, 700, 500));
    EXPECT_EQ(pos.ShowCmd, 3);
    EXPECT_EQ(pos.PanelHeight, 90);
    EXPECT_TRUE(folder.ReadFile(QStringLiteral("quarn2.ini")).contains("NormPos=5,6,705,506"));
}

TEST(Pfade, SafeReplace)
{
    TTempProgramFolder folder;
    ASSERT_TRUE(InitPaths(folder.Path()));
    folder.WriteFile(QStringLiteral("src.txt"), "neu");
    folder.WriteFile(QStringLiteral("dst.txt"), "alt");
    // The source is moved onto the existing target, the source is gone afterwards, and no
    // temp/x.bak is left behind.
    EXPECT_TRUE(SafeReplace(folder.File(QStringLiteral("src.txt")), folder.File(QStringLiteral("dst.txt"))));
    EXPECT_EQ(folder.ReadFile(QStringLiteral("dst.txt")), QByteArray("neu"));
    EXPECT_FALSE(QFile::exists(folder.File(QStringLiteral("src.txt"))));
    EXPECT_FALSE(QFile::exists(folder.File(QStringLiteral("temp/x.bak"))));

    // the source cannot be moved: the old target stays
    EXPECT_FALSE(SafeReplace(folder.File(QStringLiteral("missing.txt")), folder.File(QStringLiteral("dst.txt"))));
    // When the source cannot be moved, SafeReplace returns false and the target keeps its earlier
    // content.
    EXPECT_EQ(folder.ReadFile(QStringLiteral("dst.txt")), QByteArray("neu"));
    EXPECT_FALSE(QFile::exists(folder.File(QStringLiteral("temp/x.bak"))));

    // no target yet
    folder.WriteFile(QStringLiteral("src2.txt"), "zwei");
    // A target that does not exist yet is simply created from the source.
    EXPECT_TRUE(SafeReplace(folder.File(QStringLiteral("src2.txt")), folder.File(QStringLiteral("new.txt"))));
    EXPECT_EQ(folder.ReadFile(QStringLiteral("new.txt")), QByteArray("zwei"));
}

TEST(Pfade, RestoreFromTemp)
{
    TTempProgramFolder folder;
    ASSERT_TRUE(InitPaths(folder.Path()));
    // With nothing in temp, both restores count as success.
    EXPECT_TRUE(RestoreSettingsFromTemp());   // nothing to restore
    EXPECT_TRUE(RestoreDataFromTemp());

    folder.WriteFile(QStringLiteral("Zodavi.ini"), "[Pilot]\r\nFirma=LH\r\n");
    folder.WriteFile(QStringLiteral("temp/Zodavi.ini"), "[Pilot]\r\nFirma=CFG\r\n");
    // The copy in temp replaces the ini file in the program folder.
    EXPECT_TRUE(RestoreSettingsFromTemp());
    EXPECT_EQ(folder.ReadFile(QStringLiteral("Zodavi.ini")), QByteArray("[Pilot]\r\nFirma=CFG\r\n"));

    folder.WriteFile(QStringLiteral("Data/quarnpers.s3db"), "alt");
    folder.WriteFile(QStringLiteral("temp/quarnpers.s3db"), "neu");
    folder.WriteFile(QStringLiteral("temp/quarncomm.s3db"), "comm");
    // Each database file in temp moves into Data, replacing an old file or becoming a new one, and
    // temp holds no plain files afterwards.
    EXPECT_TRUE(RestoreDataFromTemp());
    EXPECT_EQ(folder.ReadFile(QStringLiteral("Data/quarnpers.s3db")), QByteArray("neu"));
    EXPECT_EQ(folder.ReadFile(QStringLiteral("Data/quarncomm.s3db")), QByteArray("comm"));
    EXPECT_TRUE(QDir(folder.File(QStringLiteral("temp"))).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(folder.Dialogs().Meldungen().isEmpty());
}

TEST(Pfade, RestoreDataStopsAtTheFirstFailure)
{
    TTempProgramFolder folder;
    ASSERT_TRUE(InitPaths(folder.Path()));
    folder.WriteFile(QStringLiteral("temp/quarnpers.s3db"), "neu");
    // the data folder went away: the move fails
    QDir(folder.File(QStringLiteral("Data"))).removeRecursively();
    // The restore reports false with one error dialog naming the file, and the file stays in temp
    // so the data is not lost.
    EXPECT_FALSE(RestoreDataFromTemp());
    ASSERT_EQ(folder.Dialogs().Calls().size(), 1);
    EXPECT_EQ(folder.Dialogs().Calls().first().Text, QStringLiteral("Datei quarnpers.s3db konnte nicht wiederhergestellt werden."));
    EXPECT_EQ(folder.Dialogs().Calls().first().Titel, QStringLiteral("Fehler"));
    EXPECT_TRUE(QFile::exists(folder.File(QStringLiteral("temp/quarnpers.s3db"))));
}

}   // namespace
