// The export button with the stored export type: a type that cannot be
// exported to here shows as the iCalendar file, which the window opens with.

#include "ui/Mainform.h"

#include "core/Einstellungen.h"

#include "tests/ui/MainformFixture.h"

#include <QAction>
#include <QToolButton>
#include <QtTest/QTest>

using namespace umlauftest;

namespace {

class MainformExportTypTest : public MainformFixture { };

TEST_F(MainformExportTypTest, AStoredTypeNotAvailableShowsAsICal)
{
    struct Fall {
        int gespeichert;
        const char* text;
        int bild;
    };
    for (const Fall& f : {Fall{0, "Export\nICAL", 4}, Fall{1, "Export\nICAL", 4}, Fall{2, "Export\nGoogle", 1},
                          Fall{3, "Export\nExcel", 5}, Fall{4, "Export\nICAL", 4}, Fall{5, "Export\nICAL", 4},
                          Fall{6, "Export\nICAL", 4}}) {
        SCOPED_TRACE(f.gespeichert);
        Einstellungen().Export.Typ = f.gespeichert;
        TMainform form;
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        EXPECT_EQ(form.ExportButton()->text(), f.text);
        EXPECT_EQ(form.ExportButton()->property("Bild").toInt(), f.bild);
        EXPECT_EQ(Einstellungen().Export.Typ, f.gespeichert) << "only shown, not stored";
    }
}

}   // namespace
