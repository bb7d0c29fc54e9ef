// The logbook check killed between two of its steps: the steps before have
// changed legs (aircraft types, PIC times, corrected types, deleted rows)
// whose rotations were not rebuilt yet. The next start rebuilds them: when
// the user lets the check run again the logbook is that of a check never
// interrupted, and when not, the rotations fit the legs as they were left.
//
// The killed run is this test program itself, started again as a child
// process for the one test below; it ends through _Exit after the step named.

#include "ui/Mainform.h"

#include "core/Pfade.h"
#include "model/FlugbuchService.h"
#include "model/FlugbuchPruefung.h"
#include "model/Rebuild.h"

#include "tests/ui/AbbruchFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <cstdlib>

using namespace umlauftest;

namespace {

const char* const KindDaten = "QUARN_PRUEFUNG_DATA";
const char* const KindSchritt = "QUARN_PRUEFUNG_SCHRITT";

// A captain: the check gives his legs their PIC time.
void Profil()
{
    auto p = std::make_unique<TProfil>();
    p->Datum = D(2020, 1, 1);
    p->Firma = QStringLiteral("LH");
    p->Position = QStringLiteral("CPT");
    p->Muster = QStringLiteral("B744");
    p->Homebase = QStringLiteral("FRA");
    ProfilHistorie().Add(std::move(p));
}

class PruefungNachAbbruchTest : public AbbruchTest {
protected:
    void SetUp() override
    {
        UmlaufTest::SetUp();
        Profil();
        // A logbook the check has something to do in at every step.
        Speichere(Flight("FRA", "JFK", DT(2024, 5, 6, 10, 0), 510, "LH400", 1));
        Speichere(Flight("JFK", "FRA", DT(2024, 5, 8, 20, 0), 450, "LH401", 1));
        Speichere(Flight("FRA", "MUC", DT(2024, 5, 20, 6, 0), 60, "LH100", 1));
        Exec(QStringLiteral("update flugdat set Muster = '744' where Flugnr like 'LH40%'"));
        Exec(QStringLiteral("insert into flugdat (Tag, Leg, Typ, Flugnr, Von, Nach) values "
                            "('2024-05-25', 0, 9, 'off', 'FRA', 'FRA'),"
                            "('2024-05-26', 1, 6, 'OFF', 'FRA', 'FRA'), ('2024-05-26', 2, 6, 'OFF', 'FRA', 'FRA')"));
        ASSERT_TRUE(RebuildEinsaetze(true, 0));
        Aktuell().SetLastModified(0);
    }

    // The check in a child process that is killed after the step.
    void PruefeUndToete(const QString& data, int schritt)
    {
        crew.reset();
        priv.reset();
        QProcess kind;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(KindDaten), data);
        env.insert(QString::fromLatin1(KindSchritt), QString::number(schritt));
        kind.setProcessEnvironment(env);
        kind.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=PruefungNachAbbruchKind.PrueftUndWirdGetoetet")});
        ASSERT_TRUE(kind.waitForFinished(60000));
        EXPECT_EQ(kind.exitCode(), 9) << kind.readAllStandardOutput().toStdString();
        Oeffne(data);
    }
};

TEST_F(PruefungNachAbbruchTest, TheNextStartCompletesWhatTheKilledCheckLeftUndone)
{
    const QString vorlage = KopiereDaten(QStringLiteral("vorlage"));
    const QStringList flugbuchVorher = Flugbuch();

    // The check nobody interrupts.
    Oeffne(KopiereDaten(QStringLiteral("ungestoert")));
    ASSERT_TRUE(FlugbuchPruefungAusfuehren());
    const QStringList flugbuchGeprueft = Flugbuch();
    const QStringList flugdatGeprueft = Flugdat();
    ASSERT_NE(flugbuchGeprueft, flugbuchVorher) << "the check changes rotations";

    // Killed after the aircraft types, the crew functions, the PIC times
    // and the corrections.
    for (int schritt = 1; schritt <= 4; ++schritt) {
        for (const bool nochmal : {true, false}) {
            SCOPED_TRACE(QStringLiteral("step %1, check again: %2").arg(schritt).arg(nochmal).toStdString());
            const QString data = folder.Path() + QStringLiteral("abgebrochen-%1-%2/").arg(schritt).arg(nochmal);
            QDir().mkpath(data);
            for (const QString& f : QDir(vorlage).entryList(QDir::Files))
                ASSERT_TRUE(QFile::copy(vorlage + f, data + f));
            PruefeUndToete(data, schritt);
            // The kill left changed legs and the rebuild of everything noted.
            EXPECT_GT(TFlugbuchService::OffenerNeuaufbau(), 0);
            EXPECT_EQ(Flugbuch(), flugbuchVorher);
            EXPECT_LE(priv->Version(), 0);

            // The next start asks for the check again.
            folder.Dialogs().Clear();
            folder.Dialogs().PushJaNein(nochmal);
            {
                TMainform form;
            }
            ASSERT_FALSE(folder.Dialogs().Fragen().isEmpty());
            EXPECT_TRUE(folder.Dialogs().Fragen().first().contains(QStringLiteral("Flugbuch auf Fehler überprüfen")));
            EXPECT_DOUBLE_EQ(TFlugbuchService::OffenerNeuaufbau(), 0);
            if (nochmal) {
                EXPECT_EQ(Flugbuch(), flugbuchGeprueft);
                EXPECT_EQ(Flugdat(), flugdatGeprueft);
                EXPECT_EQ(priv->Version(), 1);
            } else {
                // The rotations fit the legs as the killed check left them.
                const QStringList nachStart = Flugbuch();
                ASSERT_TRUE(RebuildEinsaetze(true, 0));
                EXPECT_EQ(nachStart, Flugbuch());
            }
        }
    }
}

// The child: runs only when started by the test above.
TEST(PruefungNachAbbruchKind, PrueftUndWirdGetoetet)
{
    const QString data = qEnvironmentVariable(KindDaten);
    if (data.isEmpty())
        GTEST_SKIP() << "runs as the child of TheNextStartCompletesWhatTheKilledCheckLeftUndone";
    const int schritt = qEnvironmentVariableIntValue(KindSchritt);
    TTempProgramFolder folder;
    Pfade().Data = data;
    ProfilHistorie().Clear();
    ProfilStatus() = TProfilStatus{};
    Profil();
    Aktuell().SetAktDay(D(2024, 6, 15));
    TDatacom datacom;
    TDataPriv priv;
    TDataCrew crew(&priv);
    SetPruefungsHook([schritt](int n) {
        if (n == schritt)
            std::_Exit(9);
    });
    FlugbuchPruefungAusfuehren();
    ADD_FAILURE() << "step " << schritt << " was not reached";
}

}   // namespace
