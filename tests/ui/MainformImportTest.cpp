// The main window's file imports of the menu "Datei": file dialog, the
// import, and the rotations rebuilt; the text export writes Flugbuch.txt.

#include "ui/Mainform.h"

#include "core/Pfade.h"

#include "tests/model/UmlaufFixture.h"

#include <QAction>

using namespace umlauftest;

namespace {

class MainformImportTest : public UmlaufTest { };

TEST_F(MainformImportTest, TextImportThenExportThroughTheMenu)
{
    Pfade().Programm = folder.Path();
    folder.WriteFile(QStringLiteral("flug.txt"), "Date\r\n02.07.2024\tFRA\tMUC\t0630\t0800\tLH400\t\t\t1\t\t\r\n");
    folder.Dialogs().PushOpenDialog({folder.File(QStringLiteral("flug.txt"))});

    TMainform form;
    QAction* text = form.findChild<QAction*>(QStringLiteral("EinlesenText"));
    ASSERT_NE(text, nullptr);
    text->trigger();
    EXPECT_EQ(folder.Dialogs().Calls().at(0).Text, "Textdatei|*.txt");
    EXPECT_EQ(Rows(QStringLiteral("select Flugnr from flugdat where Bez <> 'LAY' order by Tag, Leg")), QStringList{"LH400"});
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from flugbuch")), QStringList{"1"});

    for (const char* name : {"EinlesenBDFL", "EinlesenOFFBlock", "EinlesenCSV", "EinlesenCrewlisten",
                             "ImportExterneDatenbanken", "ImportExcel"})
        EXPECT_NE(form.findChild<QAction*>(QString::fromLatin1(name)), nullptr) << name;

    form.findChild<QAction*>(QStringLiteral("ExportFlugbuchText"))->trigger();
    EXPECT_TRUE(folder.ReadFile(QStringLiteral("Flugbuch.txt")).contains("02.07.2024\t1\t"));
}

}   // namespace
