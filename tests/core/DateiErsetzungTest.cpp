// A restore's files replaced as one: a program killed after any rename of
// the replacement leaves a journal, and the next start finishes the
// replacement (or, when a new file is gone, puts every old file back);
// nothing is lost either way, and no new logbook is made while the
// replacement stays unfinished.
#include "core/DateiErsetzung.h"
#include "core/Pfade.h"
#include "core/PrivDatabase.h"

#include "tests/support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class DateiErsetzungTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitPaths(folder.Path()));
        folder.WriteFile(QStringLiteral("Zodavi.ini"), "alte Einstellungen");
        folder.WriteFile(QStringLiteral("Data/quarnpers.s3db"), "altes Flugbuch");
        // What a restore unpacked into temp: the settings, the logbook and a
        // file the data folder has none of yet.
        folder.WriteFile(QStringLiteral("temp/Zodavi.ini"), "neue Einstellungen");
        folder.WriteFile(QStringLiteral("temp/quarnpers.s3db"), "neues Flugbuch");
        folder.WriteFile(QStringLiteral("temp/quarnpers.s3db-wal"), "neues Log");
    }
    void TearDown() override { TDateiErsetzung::SetSchrittHook({}); }

    QStringList Stand() const
    {
        QStringList s;
        for (const char* name : {"Zodavi.ini", "Data/quarnpers.s3db", "Data/quarnpers.s3db-wal"}) {
            const QString n = QString::fromLatin1(name);
            s << n + QLatin1Char('=')
                     + (QFileInfo::exists(folder.File(n)) ? QString::fromUtf8(folder.ReadFile(n)) : QStringLiteral("-"));
        }
        return s;
    }
    QStringList Neu() const
    {
        return {QStringLiteral("Zodavi.ini=neue Einstellungen"), QStringLiteral("Data/quarnpers.s3db=neues Flugbuch"),
                QStringLiteral("Data/quarnpers.s3db-wal=neues Log")};
    }
    QStringList Alt() const
    {
        return {QStringLiteral("Zodavi.ini=alte Einstellungen"), QStringLiteral("Data/quarnpers.s3db=altes Flugbuch"),
                QStringLiteral("Data/quarnpers.s3db-wal=-")};
    }
    // The start as the program makes it: the replacement first, then temp emptied.
    void NaechsterStart()
    {
        ASSERT_TRUE(InitPaths(folder.Path()));
        ErsetzungNachholen();
        ClearTempDir();
    }
    QStringList TempReste() const
    {
        QStringList reste;
        for (const QString& f : QDir(Pfade().Temp).entryList(QDir::Files))
            reste << f;
        for (const QString& f : QDir(ErsetzungsOrdner()).entryList(QDir::Files))
            reste << QStringLiteral("ersetzung/") + f;
        return reste;
    }

    TTempProgramFolder folder;
};

TEST_F(DateiErsetzungTest, ARestoreReplacesEveryFileAndLeavesNothingBehind)
{
    EXPECT_TRUE(RestoreFromTemp());
    EXPECT_EQ(Stand(), Neu());
    EXPECT_EQ(TempReste(), QStringList());
    EXPECT_FALSE(ErsetzungOffen());
}

// Put in place but not yet confirmed, the old files wait beside the new
// ones: confirmed, they go; taken back, every old file is at its place again
// and the new ones are back in temp; either way no journal stays.
TEST_F(DateiErsetzungTest, TheOldFilesWaitUntilTheReplacementIsConfirmedOrTakenBack)
{
    for (const bool bestaetigt : {true, false}) {
        SCOPED_TRACE(bestaetigt ? "bestaetigt" : "zurueckgenommen");
        QFile::remove(folder.File(QStringLiteral("Data/quarnpers.s3db-wal")));
        SetUp();   // the folders as before the restore
        TDateiErsetzung ersetzung(ErsetzungsOrdner());
        ASSERT_TRUE(RestoreFromTemp(ersetzung));
        EXPECT_EQ(Stand(), Neu());
        EXPECT_TRUE(ErsetzungOffen()) << "the journal stays until the end";
        EXPECT_EQ(QDir(ErsetzungsOrdner()).entryList({QStringLiteral("alt-*")}, QDir::Files).size(), 2)
            << "the old settings and logbook";
        if (bestaetigt) {
            ersetzung.Bestaetigen();
            EXPECT_EQ(Stand(), Neu());
            EXPECT_EQ(TempReste(), QStringList());
        } else {
            EXPECT_TRUE(ersetzung.Zuruecknehmen());
            EXPECT_EQ(Stand(), Alt());
            EXPECT_EQ(TempReste(), (QStringList{"quarnpers.s3db", "quarnpers.s3db-wal", "Zodavi.ini"}));
        }
        EXPECT_FALSE(ErsetzungOffen());
    }
}

using DateiErsetzungDeathTest = DateiErsetzungTest;

// Three files, the two old ones moved aside first: five renames. Killed
// after each of them, the next start completes the restore.
TEST_F(DateiErsetzungDeathTest, ARestoreKilledAfterAnyRenameIsFinishedByTheNextStart)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    for (int schritt = 1; schritt <= 5; ++schritt) {
        SCOPED_TRACE(schritt);
        SetUp();
        EXPECT_EXIT(
            {
                TDateiErsetzung::SetSchrittHook([schritt](int n) {
                    if (n == schritt)
                        std::_Exit(9);
                });
                RestoreFromTemp();
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(9), "");
        EXPECT_TRUE(ErsetzungOffen());
        // The start empties temp only after the replacement is done with:
        // the new files waiting there survive an early ClearTempDir.
        ClearTempDir();
        folder.Dialogs().Clear();
        NaechsterStart();
        EXPECT_EQ(Stand(), Neu());
        EXPECT_EQ(TempReste(), QStringList());
        EXPECT_FALSE(ErsetzungOffen());
        ASSERT_EQ(folder.Dialogs().Meldungen().size(), 1);
        EXPECT_EQ(folder.Dialogs().Meldungen().first(),
                  QStringLiteral("Die Wiederherstellung wurde beim letzten Mal unterbrochen.\nSie ist jetzt abgeschlossen."));
        // The next restore starts afresh.
        folder.WriteFile(QStringLiteral("Zodavi.ini"), "alte Einstellungen");
        folder.WriteFile(QStringLiteral("Data/quarnpers.s3db"), "altes Flugbuch");
        QFile::remove(folder.File(QStringLiteral("Data/quarnpers.s3db-wal")));
    }
}

// A new file gone missing after the kill cannot be put in place: every old
// file comes back instead, and the other new files stay in temp until the
// start empties it.
TEST_F(DateiErsetzungDeathTest, AKilledRestoreThatCannotBeFinishedIsUndone)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            TDateiErsetzung::SetSchrittHook([](int n) {
                if (n == 3)
                    std::_Exit(9);   // the settings replaced, the old logbook aside
            });
            RestoreFromTemp();
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(9), "");
    ASSERT_FALSE(QFileInfo::exists(folder.File(QStringLiteral("Data/quarnpers.s3db"))));
    ASSERT_TRUE(QFile::remove(folder.File(QStringLiteral("temp/quarnpers.s3db-wal"))));
    NaechsterStart();
    EXPECT_EQ(Stand(), Alt());
    EXPECT_FALSE(ErsetzungOffen());
    ASSERT_EQ(folder.Dialogs().Meldungen().size(), 1);
    EXPECT_TRUE(folder.Dialogs().Meldungen().first().contains(QStringLiteral("wie vor der Wiederherstellung")));
}

// Killed with the old logbook aside and the restored one not yet in its
// place: until the replacement is done with, the personal database module
// makes no new, empty logbook there. A file that took the logbook's name
// meanwhile (as an earlier version of the program made one) is not taken
// for the restored one: the replacement can then be neither finished nor
// undone, and every file stays where it is for the user.
TEST_F(DateiErsetzungDeathTest, NoNewLogbookIsMadeWhileARestoreIsUnfinished)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            TDateiErsetzung::SetSchrittHook([](int n) {
                if (n == 3)
                    std::_Exit(9);
            });
            RestoreFromTemp();
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(9), "");
    ASSERT_FALSE(QFileInfo::exists(folder.File(QStringLiteral("Data/quarnpers.s3db"))));
    {
        TPrivDatabase db;
        EXPECT_FALSE(db.IsConnected());
    }
    EXPECT_FALSE(QFileInfo::exists(folder.File(QStringLiteral("Data/quarnpers.s3db"))));
    ASSERT_EQ(folder.Dialogs().Meldungen().size(), 1);
    EXPECT_TRUE(folder.Dialogs().Meldungen().first().startsWith(QStringLiteral("Datenbank nicht verfügbar\n")));

    folder.Dialogs().Clear();
    folder.WriteFile(QStringLiteral("Data/quarnpers.s3db"), "leer");
    NaechsterStart();
    EXPECT_TRUE(ErsetzungOffen());
    ASSERT_EQ(folder.Dialogs().Meldungen().size(), 1);
    EXPECT_TRUE(folder.Dialogs().Meldungen().first().contains(QStringLiteral("weder abgeschlossen noch zurückgenommen")));
    EXPECT_EQ(folder.ReadFile(QStringLiteral("temp/ersetzung/alt-2")), "altes Flugbuch");
    EXPECT_EQ(folder.ReadFile(QStringLiteral("temp/quarnpers.s3db")), "neues Flugbuch");
    EXPECT_EQ(folder.ReadFile(QStringLiteral("temp/quarnpers.s3db-wal")), "neues Log");
    EXPECT_EQ(folder.ReadFile(QStringLiteral("Data/quarnpers.s3db")), "leer");
}

}   // namespace
