// A window of the main window that cannot open says why, in German.

#include "ui/Mainform.h"

#include "tests/ui/MainformFixture.h"

#include <QAction>

using namespace umlauftest;

namespace {

class MainformFensterFehlerTest : public MainformFixture { };

// A window that cannot open says why, in German: the aircraft types without
// their table in the common database.
TEST_F(MainformFensterFehlerTest, AircraftTypesWithoutTheirTableSayWhy)
{
    TMainform form;
    folder.Dialogs().Clear();
    form.findChild<QAction*>(QStringLiteral("ActAirTypes"))->trigger();
    ASSERT_EQ(folder.Dialogs().Meldungen().size(), 1);
    EXPECT_TRUE(folder.Dialogs().Meldungen().first().startsWith(
        QStringLiteral("Die Tabelle \"aircrafttypes\" der gemeinsamen Datenbank kann nicht gelesen werden")))
        << qPrintable(folder.Dialogs().Meldungen().first());
}

}   // namespace
