// The portal password box: masked unless the crew member unticks it, and
// the choice is remembered, the password never.
#include "online/Passwortunit.h"

#include "core/Einstellungen.h"
#include "tests/support/TempProgramFolder.h"

#include <gtest/gtest.h>

TEST(Passwortunit, VerdecktBisManEsAbwaehlt)
{
    TTempProgramFolder folder;
    const TEinstellungen alt = Einstellungen();
    Einstellungen() = TEinstellungen{};
    folder.Dialogs().PushPasswort(QStringLiteral("geheim"), false);
    folder.Dialogs().PushPasswort(QString());
    EXPECT_EQ(AskPortalPassword(), QStringLiteral("geheim"));
    EXPECT_EQ(AskPortalPassword(), QString());   // cancelled
    EXPECT_EQ(folder.Dialogs().PasswortVerdeckt(), (QList<bool>{true, false}));
    EXPECT_FALSE(Einstellungen().Passwort.verdeckt);
    Einstellungen() = alt;
}
