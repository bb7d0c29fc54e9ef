// Putting a damaged database file aside and back, with its journal files,
// never over a file that is there already.
#include "core/DatenbankDatei.h"

#include "tests/support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QStringList DataFiles(const TTempProgramFolder& folder)
{
    return QDir(folder.File(QStringLiteral("Data"))).entryList(QDir::Files, QDir::Name);
}

TEST(DatenbankDatei, AFilePutAsideComesBackWithItsJournalsUnlessItsNameIsTaken)
{
    TTempProgramFolder folder;
    const QString file = folder.File(QStringLiteral("Data/x.s3db"));
    folder.WriteFile(QStringLiteral("Data/x.s3db"), "db");
    folder.WriteFile(QStringLiteral("Data/x.s3db-wal"), "wal");
    folder.WriteFile(QStringLiteral("Data/x.s3db-journal"), "journal");

    const QString beiseite = DatenbankDatei::Beiseitelegen(file, EncodeDate(2024, 12, 31) + EncodeTime(23, 59, 58, 0));
    EXPECT_EQ(beiseite, file + QStringLiteral(".beschaedigt-20241231-235958"));
    EXPECT_EQ(DataFiles(folder), (QStringList{QStringLiteral("x.s3db.beschaedigt-20241231-235958"),
                                              QStringLiteral("x.s3db.beschaedigt-20241231-235958-journal"),
                                              QStringLiteral("x.s3db.beschaedigt-20241231-235958-wal")}));

    // a new file under the old name: nothing moves back over it
    folder.WriteFile(QStringLiteral("Data/x.s3db"), "new");
    EXPECT_FALSE(DatenbankDatei::Zuruecklegen(beiseite, file));
    EXPECT_EQ(folder.ReadFile(QStringLiteral("Data/x.s3db")), QByteArray("new"));
    // nor when only a journal file of that name is there: it would be read as the file's
    QFile::remove(file);
    folder.WriteFile(QStringLiteral("Data/x.s3db-shm"), "shm");
    EXPECT_FALSE(DatenbankDatei::Zuruecklegen(beiseite, file));
    EXPECT_EQ(DataFiles(folder).size(), 4);

    QFile::remove(file + QStringLiteral("-shm"));
    EXPECT_TRUE(DatenbankDatei::Zuruecklegen(beiseite, file));
    EXPECT_EQ(DataFiles(folder), (QStringList{QStringLiteral("x.s3db"), QStringLiteral("x.s3db-journal"),
                                              QStringLiteral("x.s3db-wal")}));
    EXPECT_EQ(folder.ReadFile(QStringLiteral("Data/x.s3db-wal")), QByteArray("wal"));
}

TEST(DatenbankDatei, NothingIsPutAsideInAFolderThatRefusesWriting)
{
    TTempProgramFolder folder;
    const QString file = folder.File(QStringLiteral("Data/x.s3db"));
    folder.WriteFile(QStringLiteral("Data/x.s3db"), "db");
    EXPECT_FALSE(DatenbankDatei::Schreibgeschuetzt(file));
    EXPECT_FALSE(DatenbankDatei::Schreibgeschuetzt(folder.File(QStringLiteral("nowhere/x.s3db"))));   // "not found" instead
    if (!folder.Schreibschutz(QStringLiteral("Data")))
        GTEST_SKIP() << "no folder here refuses writing";
    EXPECT_TRUE(DatenbankDatei::Schreibgeschuetzt(file));
    EXPECT_EQ(DatenbankDatei::Beiseitelegen(file, Clock::Now()), QString());
    EXPECT_EQ(DataFiles(folder), QStringList{QStringLiteral("x.s3db")});
}

}   // namespace
