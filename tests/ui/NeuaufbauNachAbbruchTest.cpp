// A roster import whose program is killed after the rows were stored and
// before the rotations were rebuilt: the next start rebuilds from the day
// the import stored with its rows, and the rotations are those of a run
// that was never interrupted.
//
// The killed run is this test program itself, started again as a child
// process for the one test below that only works when the parent hands it a
// data folder; it ends through abort() where the rebuild would begin.

#include "ui/Mainform.h"

#include "core/Pfade.h"
#include "model/FlugbuchService.h"

#include "tests/ui/AbbruchFixture.h"
#include "tests/support/Golden.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <cstdlib>

using namespace umlauftest;

namespace {

const char* const KindDaten = "QUARN_ABBRUCH_DATA";

void Profil()
{
    auto p = std::make_unique<TProfil>();
    p->Datum = D(2020, 1, 1);
    p->Firma = QStringLiteral("LH");
    p->Position = QStringLiteral("FO");
    p->Muster = QStringLiteral("A320");
    p->Homebase = QStringLiteral("FRA");
    ProfilHistorie().Add(std::move(p));
}

// The import command as the user runs it: the roster chosen in the file
// dialog, read, stored, then the rotations rebuilt.
void ImportiereJuli(TTempProgramFolder& folder)
{
    Pfade().Bdfl = folder.Path() + QStringLiteral("bdfl/");
    QDir().mkpath(Pfade().Bdfl);
    folder.WriteFile(QStringLiteral("bdfl/juli.ics"), LiesGolden(QStringLiteral("import/golden/juli.ics")));
    folder.Dialogs().PushOpenDialog({folder.File(QStringLiteral("bdfl/juli.ics"))});
    TMainform form;
    form.findChild<QAction*>(QStringLiteral("EinlesenICAL"))->trigger();
}

class NeuaufbauNachAbbruchTest : public AbbruchTest {
protected:
    void SetUp() override
    {
        UmlaufTest::SetUp();
        Profil();
        // June is flown and its rotations are built.
        Speichere(Flight("FRA", "MUC", DT(2024, 6, 3, 6, 0), 60, "LH100", 1));
        Speichere(Flight("MUC", "FRA", DT(2024, 6, 3, 9, 0), 60, "LH101", 2));
        Speichere(Flight("FRA", "JFK", DT(2024, 6, 27, 10, 0), 510, "LH400", 1));
        Speichere(Flight("JFK", "FRA", DT(2024, 6, 29, 20, 0), 450, "LH401", 1));
        ASSERT_TRUE(TFlugbuchService::Neuaufbau(true, D(2024, 6, 1)));
        Aktuell().SetLastModified(0);
    }
    // Without the layover rows the rebuild writes.
    QStringList Legs()
    {
        return OhneUmlNr(Rows(QStringLiteral("select * from flugdat where Bez <> 'LAY' order by Tag, Leg")));
    }

};

TEST_F(NeuaufbauNachAbbruchTest, TheNextStartRebuildsWhatTheKilledImportLeftUndone)
{
    const QString ungestoert = KopiereDaten(QStringLiteral("ungestoert"));
    const QString abgebrochen = KopiereDaten(QStringLiteral("abgebrochen"));

    // The run nobody interrupts.
    Oeffne(ungestoert);
    ImportiereJuli(folder);
    EXPECT_DOUBLE_EQ(TFlugbuchService::OffenerNeuaufbau(), 0);
    const QStringList flugbuchUngestoert = Flugbuch();
    const QStringList flugdatUngestoert = Flugdat();
    const QStringList legsUngestoert = Legs();
    ASSERT_GT(flugbuchUngestoert.size(), 6);

    // The run killed between the import's commit and its rebuild.
    Oeffne(abgebrochen);
    const QStringList flugbuchVorher = Flugbuch();
    crew.reset();
    priv.reset();
    QProcess kind;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(KindDaten), abgebrochen);
    kind.setProcessEnvironment(env);
    kind.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_filter=NeuaufbauNachAbbruchKind.ImportiertUndWirdGetoetet")});
    ASSERT_TRUE(kind.waitForFinished(60000));
    EXPECT_EQ(kind.exitStatus(), QProcess::CrashExit) << kind.readAllStandardOutput().toStdString();

    // What the kill left: the legs stored, the rotations as before, and
    // the day to rebuild from stored with the legs.
    Oeffne(abgebrochen);
    EXPECT_EQ(Legs(), legsUngestoert);
    EXPECT_EQ(Flugbuch(), flugbuchVorher);
    EXPECT_ZEIT(TFlugbuchService::OffenerNeuaufbau(), D(2024, 6, 30));

    // The next start: the main window rebuilds before it shows the logbook.
    {
        TMainform form;
    }
    EXPECT_DOUBLE_EQ(TFlugbuchService::OffenerNeuaufbau(), 0);
    EXPECT_EQ(Flugbuch(), flugbuchUngestoert);
    EXPECT_EQ(Flugdat(), flugdatUngestoert);
}

// The child: runs only when started by the test above.
TEST(NeuaufbauNachAbbruchKind, ImportiertUndWirdGetoetet)
{
    const QString data = qEnvironmentVariable(KindDaten);
    if (data.isEmpty())
        GTEST_SKIP() << "runs as the child of TheNextStartRebuildsWhatTheKilledImportLeftUndone";
    TTempProgramFolder folder;
    Pfade().Data = data;
    ProfilHistorie().Clear();
    ProfilStatus() = TProfilStatus{};
    Profil();
    Aktuell().SetAktDay(D(2024, 6, 15));
    TDatacom datacom;
    TDataPriv priv;
    TDataCrew crew(&priv);
    TFlugbuchService::SetVorNeuaufbauHook([] { std::abort(); });
    ImportiereJuli(folder);
    ADD_FAILURE() << "the rebuild was not reached";
}

}   // namespace
