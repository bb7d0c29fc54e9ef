// The main window's file imports of the menu "Datei": file dialog, the
// import, and the rotations rebuilt; the text export writes Flugbuch.txt.

#include "ui/Mainform.h"
#include "ui/FormImport.h"
#include "ui/FormXLSImport.h"

#include "core/Pfade.h"

#include "core/DialogScript.h"
#include "tests/ui/MainformFixture.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace umlauftest;

namespace {

// Adds nothing to MainformFixture; it only gives these tests their own suite name.
class MainformDateiImportTest : public MainformFixture { };

TEST_F(MainformDateiImportTest, TextImportThenExportThroughTheMenu)
{
    Pfade().Programm = folder.Path();
    // A header line "Date", then one tab-separated leg: 02.07.2024 FRA to MUC, 0630 to 0800,
    // flight LH400.
    folder.WriteFile(QStringLiteral("flug.txt"), "Date\r\n02.07.2024\tFRA\tMUC\t0630\t0800\tLH400\t\t\t1\t\t\r\n");
    // The answer is queued before the menu entry fires, so the import's file dialog takes this
    // file without waiting for a person.
    folder.Dialogs().PushOpenDialog({folder.File(QStringLiteral("flug.txt"))});

    TMainform form;
    QAction* text = form.findChild<QAction*>(QStringLiteral("EinlesenText"));
    ASSERT_NE(text, nullptr);
    text->trigger();
    // Entry 0 is the open dialog, and its filter text is checked as given.
    EXPECT_EQ(folder.Dialogs().Calls().at(0).Text, "Textdatei|*.txt");
    EXPECT_EQ(Rows(QStringLiteral("select Flugnr from flugdat where Bez <> 'LAY' order by Tag, Leg")), QStringList{"LH400"});
    // One stored leg makes exactly one logbook row once the rotations are rebuilt.
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from flugbuch")), QStringList{"1"});

    // These entries are only checked to exist; none of them is triggered.
    for (const char* name : {"EinlesenBDFL", "EinlesenOFFBlock", "EinlesenCSV", "EinlesenCrewlisten",
                             "ImportExterneDatenbanken", "ImportExterneDatenbankenAlle", "ImportExcel"})
        EXPECT_NE(form.findChild<QAction*>(QString::fromLatin1(name)), nullptr) << name;

    // Clearing the script makes entry 0 of Calls() the export's save dialog rather than the
    // earlier open dialog.
    folder.Dialogs().Clear();
    form.findChild<QAction*>(QStringLiteral("ExportFlugbuchText"))->trigger();
    EXPECT_TRUE(folder.ReadFile(QStringLiteral("Flugbuch.txt")).contains("02.07.2024\t1\t"));
    // Two calls are recorded: the save dialog and the message "Flugbuch exportiert".
    ASSERT_EQ(folder.Dialogs().Calls().size(), 2);
    EXPECT_EQ(folder.Dialogs().Calls().at(0).kind, TDialogScript::Kind::SaveDialog);
    EXPECT_EQ(folder.Dialogs().Calls().at(0).Text, "Flugbuch|flug*.txt|Text-Datei|*.txt");
    // The title's last "|" part is the proposed file name.
    EXPECT_TRUE(folder.Dialogs().Calls().at(0).Titel.endsWith("|Flugbuch.txt"));
    EXPECT_EQ(folder.Dialogs().Meldungen(), QStringList{"Flugbuch exportiert"});

    // A name without an extension gets ".txt"; cancelled, nothing is written.
    folder.Dialogs().PushSaveDialog(folder.File(QStringLiteral("flug2024")));
    form.findChild<QAction*>(QStringLiteral("ExportFlugbuchText"))->trigger();
    EXPECT_TRUE(folder.ReadFile(QStringLiteral("flug2024.txt")).contains("02.07.2024\t1\t"));
    folder.Dialogs().Clear();
    // An empty answer to the save dialog stands for cancelling it.
    folder.Dialogs().PushSaveDialog(QString());
    form.findChild<QAction*>(QStringLiteral("ExportFlugbuchText"))->trigger();
    EXPECT_TRUE(folder.Dialogs().Meldungen().isEmpty());
}

TEST_F(MainformDateiImportTest, SpreadsheetWindowListsTheHeadingsAndTakesTheRowsOver)
{
    folder.WriteFile(QStringLiteral("fb.csv"), "Datum;Flug;;Von\r\n02.07.2024;LH400;FRA;06:30;08:00;MUC;;x;;;\r\n");
    TFormXLSImport form;
    EXPECT_EQ(form.windowTitle(), "Import Exceldatei");
    // The list of logbook fields to map holds 11 entries before any file is read.
    EXPECT_EQ(form.Listeflug->count(), 11);
    form.sFilenameEdit1->setText(folder.File(QStringLiteral("fb.csv")));
    form.sButton1->click();
    // The heading "Datum;Flug;;Von" splits into four fields, but only three reach the list, so
    // "Von" sits at index 2.
    ASSERT_EQ(form.Listxls->count(), 3);
    EXPECT_EQ(form.Listxls->item(2)->text(), "Von");
    form.sButton2->click();
    EXPECT_EQ(folder.Dialogs().Meldungen(), QStringList{"Import beendet: 1 Eintrag übernommen."});
    // "Gelandet" is 1 for the taken-over row.
    EXPECT_EQ(Rows(QStringLiteral("select Flugnr, Gelandet from flugdat where Bez <> 'LAY'")), QStringList{"LH400|1"});
}

TEST_F(MainformDateiImportTest, DatabaseWindowStartsOnlyWithAKnownLayout)
{
    folder.WriteFile(QStringLiteral("alt.DB"), "Paradox");
    TFormImport form;
    EXPECT_EQ(form.windowTitle(), "Import externe Datenbanken");
    form.sFilenameEdit1Change(folder.File(QStringLiteral("alt.DB")));
    // The content "Paradox" is not a known layout, so choosing the file leaves the start button
    // disabled.
    EXPECT_FALSE(form.Button1->isEnabled());
    // Calling the slot directly bypasses the disabled button and still ends with "Import beendet".
    form.Button1Click();
    EXPECT_EQ(folder.Dialogs().Meldungen(), QStringList{"Import beendet"});
}

}   // namespace

namespace {

// The spreadsheet window's file chooser offers the text files it reads, by
// their right names.
TEST_F(MainformDateiImportTest, SpreadsheetWindowAsksForCsvAndTextFiles)
{
    TFormXLSImport form;
    // A single empty answer: if a second "..." button opened a dialog, the call count below would
    // differ from 1.
    folder.Dialogs().PushOpenDialog({});
    for (QPushButton* b : form.findChildren<QPushButton*>()) {
        if (b->text() == QStringLiteral("..."))
            b->click();
    }
    ASSERT_EQ(folder.Dialogs().Calls().size(), 1);
    EXPECT_EQ(folder.Dialogs().Calls().at(0).Text, QStringLiteral("CSV-Datei|*.csv;*.txt"));
}

}   // namespace
