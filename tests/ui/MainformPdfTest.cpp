// The main window's PDF imports: each menu entry asks for files in its
// folder, imports them and rebuilds the rotations where legs may have changed.

#include "ui/Mainform.h"

#include "core/Pfade.h"
#include "model/FlugbuchService.h"
#include "tests/import/CrewlisteBeispiel.h"
#include "tests/import/NetlineBeispiel.h"

#include "tests/ui/MainformFixture.h"

#include <QAction>
#include <QDir>

using namespace umlauftest;

namespace {

// Moves the program, crew and temp folders into the test folder, so dialogs start there and PDF
// work files land there.
class MainformPdfTest : public MainformFixture {
protected:
    void SetUp() override
    {
        MainformFixture::SetUp();
        Pfade().Programm = folder.Path();
        Pfade().Crew = folder.Path() + QStringLiteral("Crew/");
        Pfade().Temp = folder.Path() + QStringLiteral("temp/");
        QDir().mkpath(Pfade().Crew);
        QDir().mkpath(Pfade().Temp);
    }
    void TearDown() override
    {
        // Temp is cleared before the base TearDown, so no later test starts with this test's temp
        // path.
        Pfade().Temp.clear();
        MainformFixture::TearDown();
    }
    void Ausloesen(TMainform& form, const char* name)
    {
        QAction* action = form.findChild<QAction*>(QString::fromLatin1(name));
        // The streamed name tells which command was missing; the ASSERT only leaves this helper.
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    }
};

TEST_F(MainformPdfTest, TheDutyPlanEntryImportsThePdfAndRebuildsTheRotations)
{
    const QString pdf = folder.File(QStringLiteral("plan.pdf"));
    // The sample duty plan is written as a real PDF file, so the import reads it the way it reads
    // a user's file.
    ASSERT_TRUE(SchreibePdf(pdf, netline::Dienstplan()));
    folder.Dialogs().PushOpenDialog({pdf});
    TMainform form;
    QAction* action = form.findChild<QAction*>(QStringLiteral("EinlesenNetLine"));
    ASSERT_NE(action, nullptr);
    // The command also carries the F5 shortcut.
    EXPECT_EQ(action->shortcut(), QKeySequence(Qt::Key_F5));
    action->trigger();

    const auto& calls = folder.Dialogs().Calls();
    ASSERT_FALSE(calls.isEmpty());
    // One filter string offers both Netline PDFs and ICAL files.
    EXPECT_EQ(calls.at(0).Text, "Netline PDF|*.pdf|ICAL|*.ics");
    EXPECT_EQ(calls.at(0).Titel, Pfade().Programm);
    ASSERT_EQ(folder.Dialogs().Meldungen().size(), 1);
    // Only the end of the message is fixed; the text before " eingelesen!" is not checked.
    EXPECT_TRUE(folder.Dialogs().Meldungen().at(0).endsWith(QLatin1String(" eingelesen!")));
    // Typ = 1 with LAY rows left out keeps only the legs; TAXI stands in its place between LH402
    // and LH404.
    EXPECT_EQ(Rows(QStringLiteral("select Flugnr from flugdat where Bez <> 'LAY' and Typ = 1 order by Tag, Leg")),
              (QStringList{"LH400", "LH401", "LH402", "TAXI", "LH404"}));
    EXPECT_DOUBLE_EQ(TFlugbuchService::OffenerNeuaufbau(), 0);
    EXPECT_DOUBLE_EQ(Aktuell().LastModified(), 0);
}

TEST_F(MainformPdfTest, TheCrewListAndCreditTableEntriesAskInTheirFoldersAndSayFertig)
{
    // The crew list lies in the Crew folder itself, where that command's dialog is expected to
    // start.
    const QString liste = Pfade().Crew + QStringLiteral("bcrl.pdf");
    ASSERT_TRUE(SchreibePdf(liste, crewliste::BCRL()));
    folder.Dialogs().PushOpenDialog({liste});
    // The second command gets an empty file list, and both commands are still expected to end with
    // Fertig.
    folder.Dialogs().PushOpenDialog({});
    TMainform form;
    Ausloesen(form, "EinlesenCrewListenPDF");
    Ausloesen(form, "EinlesenBLZ68");

    const auto& calls = folder.Dialogs().Calls();
    // Calls 0 and 2 are the two open dialogs; the calls between them are not checked.
    ASSERT_GE(calls.size(), 4);
    EXPECT_EQ(calls.at(0).Text, "Crewliste PDF|*.pdf");
    EXPECT_EQ(calls.at(0).Titel, Pfade().Crew);
    EXPECT_EQ(calls.at(2).Text, "BLZ68|BLZ*.pdf");
    EXPECT_EQ(calls.at(2).Titel, Pfade().Programm);
    EXPECT_EQ(folder.Dialogs().Meldungen(), (QStringList{"Fertig", "Fertig"}));
    // Seven crew rows for LH400 come from the sample crew list.
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from flugcrew where FlugNr = 'LH400'")), QStringList{"7"});
}

}   // namespace
