// The start creates the personal database first of all modules and its crew
// tables just before the common database; all go in reverse order.
#include "ui/Programmstart.h"

#include "core/Einstellungen.h"
#include "core/Messages.h"
#include "core/MyMessageManager.h"
#include "core/Profil.h"
#include "core/SqlQuery.h"
#include "tests/support/TempProgramFolder.h"

#include <QApplication>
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
        gesehen << TGesehen{m.Text(), TDataPriv::Instance() != nullptr, TDataCrew::Instance() != nullptr,
                            TDatacom::Instance() != nullptr};
    });
    {
        TProgrammModule module = ProgrammModuleErzeugen(*qApp);
        bus.Unsubscribe<TInfoMessage>(id);
        ASSERT_GE(gesehen.size(), 3);
        // First status text: only the personal database is there.
        EXPECT_TRUE(gesehen.at(0).Priv);
        EXPECT_FALSE(gesehen.at(0).Crew);
        // The common database's first text: the crew tables are there already.
        EXPECT_EQ(gesehen.at(2).Text, QStringLiteral("Connect CommonDB..."));
        EXPECT_TRUE(gesehen.at(2).Crew);

        ASSERT_NE(module.DataPriv, nullptr);
        EXPECT_TRUE(module.DataPriv->IsConnected());
        EXPECT_EQ(DataPriv(), module.DataPriv.get());
        EXPECT_EQ(DataCrew(), module.DataCrew.get());
        EXPECT_TRUE(QFile::exists(folder.File(QStringLiteral("Data/quarnpers.s3db"))));
        TSqlQuery q(DataPriv()->Connection(), QStringLiteral("select count(*) from sqlite_master where type = 'table' "
                                                             "and name in ('flugdat', 'flugcrew', 'crew', 'uparam')"));
        q.Exec();
        ASSERT_TRUE(q.Next());
        EXPECT_EQ(q.Value(0).toInt(), 4);
    }
    EXPECT_EQ(DataPriv(), nullptr);
    EXPECT_EQ(DataCrew(), nullptr);
    Einstellungen() = TEinstellungen{};
    ProfilHistorie().Clear();
    ProfilStatus() = TProfilStatus{};
}

}   // namespace
