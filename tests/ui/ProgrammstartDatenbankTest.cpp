// The start creates the personal database first of all modules and its crew
// tables just before the common database; all go in reverse order. A damaged
// personal database is reported and left exactly as it was.
#include "ui/Programmstart.h"

#include "core/Einstellungen.h"
#include "core/Messages.h"
#include "core/MyMessageManager.h"
#include "core/Profil.h"
#include "core/SqlQuery.h"
#include "tests/support/TempProgramFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

struct TGesehen {
    QString Text;
    bool Priv = false;
    bool Crew = false;
    bool Common = false;
};

TEST(ProgrammstartDatenbank, ThePersonalDatabaseComesFirstAndTheCrewTablesBeforeTheCommonDatabase)
{
    TTempProgramFolder folder;
    ASSERT_TRUE(ProgrammVorbereiten(folder.Path()));
    QList<TGesehen> gesehen;
    auto& bus = TMyMessageManager::Instance();
    const auto id = bus.SubscribeToMessage<TInfoMessage>([&gesehen](const QObject*, TInfoMessage& m) {
        // Each TInfoMessage sent on the bus adds a snapshot. The three flags are read from the
        // Instance() accessors inside the handler, so they show which of the three databases
        // existed when the handler ran for that text.
        gesehen << TGesehen{m.Text(), TDataPriv::Instance() != nullptr, TDataCrew::Instance() != nullptr,
                            TDatacom::Instance() != nullptr};
    });
    {
        TProgrammModule module = ProgrammModuleErzeugen(*qApp);
        // Unsubscribe before any ASSERT below. A failing ASSERT returns from the test, and the
        // handler would otherwise stay registered with a reference to the destroyed local list.
        bus.Unsubscribe<TInfoMessage>(id);
        // At least three texts are needed because indexes 0 and 2 are read below.
        ASSERT_GE(gesehen.size(), 3);
        // First status text: only the personal database is there.
        EXPECT_TRUE(gesehen.at(0).Priv);
        EXPECT_FALSE(gesehen.at(0).Crew);
        // The common database's first text: the crew tables are there already.
        EXPECT_EQ(gesehen.at(2).Text, QStringLiteral("Connect CommonDB..."));
        EXPECT_TRUE(gesehen.at(2).Crew);

        // ProgrammModuleErzeugen creates the personal database object even here, and the global
        // DataPriv() and DataCrew() accessors are expected to hand out the objects the module
        // owns.
        ASSERT_NE(module.DataPriv, nullptr);
        EXPECT_TRUE(module.DataPriv->IsConnected());
        EXPECT_EQ(DataPriv(), module.DataPriv.get());
        EXPECT_EQ(DataCrew(), module.DataCrew.get());
        EXPECT_TRUE(QFile::exists(folder.File(QStringLiteral("Data/quarnpers.s3db"))));
        // All four named tables must exist in the new file, so the count must be exactly 4. A
        // missing one gives a smaller count.
        TSqlQuery q(DataPriv()->Connection(), QStringLiteral("select count(*) from sqlite_master where type = 'table' "
                                                             "and name in ('flugdat', 'flugcrew', 'crew', 'uparam')"));
        q.Exec();
        ASSERT_TRUE(q.Next());
        EXPECT_EQ(q.Value(0).toInt(), 4);
    }
    // Once the module leaves its scope the global accessors are empty again: destroying the
    // module's objects also clears the accessors.
    EXPECT_EQ(DataPriv(), nullptr);
    EXPECT_EQ(DataCrew(), nullptr);
    // The settings, profile history and profile status are process-wide and the start fills them,
    // so they are reset for the tests that follow.
    Einstellungen() = TEinstellungen{};
    ProfilHistorie().Clear();
    ProfilStatus() = TProfilStatus{};
}

TEST(ProgrammstartDatenbank, APersonalDatabaseCutInTheMiddleIsReportedAndKeptAsItIs)
{
    TTempProgramFolder folder;
    ASSERT_TRUE(ProgrammVorbereiten(folder.Path()));
    const QString muster = folder.File(QStringLiteral("muster.s3db"));
    {
        // The inner block closes the database before its bytes are read from disk.
        TPrivDatabase whole(muster);
        // The recursive select counts i from 0 to 299, giving 300 legs, each with an 80-character
        // hex note from 40 random bytes. The file then spans many pages, so keeping only the first
        // half really removes data.
        TSqlQuery q(whole.Connection(), QStringLiteral("insert into flugdat (Tag, Leg, Flugnr, Bemerkung) "
                                                       "with recursive n(i) as (select 0 union all select i + 1 from n where i < 299) "
                                                       "select date('2021-01-01', '+' || i || ' days'), 1, 'LH400', "
                                                       "hex(randomblob(40)) from n"));
        q.Exec();
    }
    const QByteArray bytes = folder.ReadFile(QStringLiteral("muster.s3db"));
    const QByteArray damaged = bytes.left(bytes.size() / 2);
    folder.WriteFile(QStringLiteral("Data/quarnpers.s3db"), damaged);
    {
        TProgrammModule module = ProgrammModuleErzeugen(*qApp);
        ASSERT_NE(module.DataPriv, nullptr);
        EXPECT_FALSE(module.DataPriv->IsConnected());
        const auto& calls = folder.Dialogs().Calls();
        // Two dialogs: one for the damaged personal database and one for the missing common
        // database. The crew tables live in the personal database and add no third report.
        ASSERT_EQ(calls.size(), 2);   // told once, not again by the crew tables
        EXPECT_EQ(calls.first().Text, QStringLiteral("Datenbank beschädigt\n")
                                          + QDir::toNativeSeparators(folder.File(QStringLiteral("Data/quarnpers.s3db")))
                                          + QStringLiteral("\nDie Datei bleibt unverändert. Bitte aus einer Sicherung "
                                                           "wiederherstellen."));
        EXPECT_EQ(calls.first().Titel, QStringLiteral("Privat"));
        // the start goes on: the common database (none here) is looked for all the same
        EXPECT_EQ(calls.last().Titel, QStringLiteral("Common"));
    }
    // The damaged bytes must be exactly as written. The file is not repaired, truncated further or
    // replaced.
    EXPECT_EQ(folder.ReadFile(QStringLiteral("Data/quarnpers.s3db")), damaged);
    // The only quarnpers* entry is the file itself: no renamed or backup copy is left beside it.
    EXPECT_EQ(QDir(folder.File(QStringLiteral("Data"))).entryList({QStringLiteral("quarnpers*")}, QDir::Files),
              QStringList{QStringLiteral("quarnpers.s3db")});
    Einstellungen() = TEinstellungen{};
    ProfilHistorie().Clear();
    ProfilStatus() = TProfilStatus{};
}

}   // namespace
