// A restore killed between the renames that put the archive's files in
// place: the next start finishes it before anything opens the logbook or
// empties temp, and the logbook and settings are those of the archive.
//
// The killed run is this test program itself, started again as a child
// process for the one test below; it ends through _Exit after the rename
// named.

#include "ui/MainViewModel.h"
#include "ui/Programmstart.h"

#include "core/DateiErsetzung.h"
#include "core/Einstellungen.h"
#include "core/Pfade.h"

#include "tests/ui/MainformFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <cstdlib>

using namespace umlauftest;

namespace {

const char* const KindOrdner = "QUARN_RESTORE_ORDNER";
const char* const KindArchiv = "QUARN_RESTORE_ARCHIV";
const char* const KindSchritt = "QUARN_RESTORE_SCHRITT";

class WiederherstellungNachAbbruchTest : public MainformFixture {
protected:
    void SetUp() override
    {
        MainformFixture::SetUp();
        Clock::SetFixed(DT(2021, 3, 5, 10, 0));
        Einstellungen().Speichern.Datum = D(2021, 3, 5);
    }
    void TearDown() override
    {
        TDateiErsetzung::SetSchrittHook({});
        Clock::Reset();
        MainformFixture::TearDown();
    }
    QStringList Fluege() { return Rows(QStringLiteral("select Tag, Flugnr from flugdat order by Tag, Leg")); }
    // What the user did after the backup: another flight, other settings.
    void NachDerSicherung()
    {
        Speichere(Flight("FRA", "MUC", DT(2021, 3, 2, 6, 0), 60, "LH200"));
        folder.WriteFile(QStringLiteral("Zodavi.ini"), "[User]\r\nName=NACHHER\r\n");
    }
    // The restore in a child process that is killed after the rename; false
    // when the restore was done before it.
    bool StelleHerUndToete(const QString& archiv, int schritt)
    {
        crew.reset();
        priv.reset();
        QProcess kind;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(KindOrdner), folder.Path());
        env.insert(QString::fromLatin1(KindArchiv), archiv);
        env.insert(QString::fromLatin1(KindSchritt), QString::number(schritt));
        kind.setProcessEnvironment(env);
        kind.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=WiederherstellungNachAbbruchKind.StelltHerUndWirdGetoetet")});
        EXPECT_TRUE(kind.waitForFinished(60000));
        EXPECT_TRUE(kind.exitCode() == 9 || kind.exitCode() == 0) << kind.readAllStandardOutput().toStdString();
        return kind.exitCode() == 9;
    }
    void Oeffne()
    {
        priv = std::make_unique<TDataPriv>();
        crew = std::make_unique<TDataCrew>(priv.get());
    }
};

TEST_F(WiederherstellungNachAbbruchTest, TheNextStartFinishesAKilledRestoreWithNothingLost)
{
    Speichere(Flight("FRA", "MUC", DT(2021, 3, 1, 6, 0), 60, "LH100"));
    // The settings in force at the backup go into the archive.
    Einstellungen().User.Name = QStringLiteral("GESICHERT");
    const QString archiv = folder.File(QStringLiteral("Sicherung/backupquarn210305.qv"));
    {
        TMainViewModel vm;
        ASSERT_TRUE(vm.FlugbuchSichern(folder.File(QStringLiteral("Sicherung"))));
    }
    NachDerSicherung();

    int getoetet = 0;
    for (int schritt = 1; schritt <= 10; ++schritt) {
        SCOPED_TRACE(schritt);
        if (!StelleHerUndToete(archiv, schritt))
            break;   // every rename was done before this one
        ++getoetet;
        ASSERT_TRUE(ErsetzungOffen());

        // The next start.
        folder.Dialogs().Clear();
        ASSERT_TRUE(ProgrammVorbereiten(folder.Path()));
        Oeffne();
        ASSERT_TRUE(priv->IsConnected());
        EXPECT_EQ(Fluege(), QStringList{"2021-03-01|LH100"});
        EXPECT_EQ(Einstellungen().User.Name, QStringLiteral("GESICHERT"));
        EXPECT_FALSE(ErsetzungOffen());
        EXPECT_EQ(QDir(Pfade().Temp).entryList(QDir::Files), QStringList());
        EXPECT_EQ(QDir(ErsetzungsOrdner()).entryList(QDir::Files), QStringList());
        ASSERT_EQ(folder.Dialogs().Meldungen().size(), 1);
        EXPECT_TRUE(folder.Dialogs().Meldungen().first().contains(QStringLiteral("Sie ist jetzt abgeschlossen.")));

        NachDerSicherung();
    }
    // The settings and the logbook with its write-ahead log: a kill after
    // each of their renames.
    EXPECT_GE(getoetet, 4);
}

// The child: runs only when started by the test above.
TEST(WiederherstellungNachAbbruchKind, StelltHerUndWirdGetoetet)
{
    const QString ordner = qEnvironmentVariable(KindOrdner);
    if (ordner.isEmpty())
        GTEST_SKIP() << "runs as the child of TheNextStartFinishesAKilledRestoreWithNothingLost";
    const int schritt = qEnvironmentVariableIntValue(KindSchritt);
    TTempProgramFolder dialoge;   // a scripted dialog backend
    ASSERT_TRUE(InitPaths(ordner));
    TDataPriv priv;
    TDataCrew crew(&priv);
    ASSERT_TRUE(priv.IsConnected());
    TDateiErsetzung::SetSchrittHook([schritt](int n) {
        if (n == schritt)
            std::_Exit(9);
    });
    dialoge.Dialogs().PushJaNein(false);
    TMainViewModel vm;
    vm.FlugbuchWiederherstellen(qEnvironmentVariable(KindArchiv));
    std::_Exit(0);
}

}   // namespace
