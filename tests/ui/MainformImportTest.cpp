// The main window's commands for crew-API duty plans, leg logs and booking
// figures: file dialog in the right folder, the import, the rotations
// rebuilt, and the files that gave nothing named at the end.

#include "ui/Mainform.h"

#include "core/Pfade.h"
#include "model/FlugbuchService.h"

#include "tests/ui/MainformFixture.h"

#include <QAction>
#include <QDir>

using namespace umlauftest;

namespace {

// Points the three import folders at one shared folder and gives helpers for writing input files,
// triggering commands and reading legs.
class MainformImportTest : public MainformFixture {
protected:
    void SetUp() override
    {
        MainformFixture::SetUp();
        // Bdfl, LLEG and Buchung all become the same ein/ folder, so every command's files are
        // written and found in one place.
        for (QString* ordner : {&Pfade().Bdfl, &Pfade().LLEG, &Pfade().Buchung}) {
            *ordner = folder.Path() + QStringLiteral("ein/");
            QDir().mkpath(*ordner);
        }
    }
    // Writes the file under ein/ and returns its full path, ready to queue as a dialog answer.
    QString Datei(const QString& name, const QByteArray& inhalt)
    {
        folder.WriteFile(QStringLiteral("ein/") + name, inhalt);
        return folder.File(QStringLiteral("ein/") + name);
    }
    void Befehl(TMainform& form, const char* name)
    {
        QAction* action = form.findChild<QAction*>(QString::fromLatin1(name));
        // The streamed name tells which command was missing; an ASSERT in a void helper only
        // leaves the helper, and the test itself carries on.
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    }
    QStringList Flugdat()
    {
        // Each row comes back as pipe-joined fields, for example LH400|06:31:00| for a leg with
        // IstAb set and an empty KZ.
        return Rows(QStringLiteral("select Flugnr, IstAb, KZ from flugdat where Bez <> 'LAY' order by Tag, Leg"));
    }
};

TEST_F(MainformImportTest, DutyPlanThenLegLogsThenBookingFigures)
{
    TMainform form;
    folder.Dialogs().PushOpenDialog({Datei(QStringLiteral("dutyplan_juli.json"),
                                           R"({"rosterDays":[{"day":"2024-07-02","events":[
        {"eventCategory":"flight","eventDetails":"LH400","startLocation":"FRA","endLocation":"MUC",
         "startTime":"2024-07-02T06:30:00Z","endTime":"2024-07-02T08:00:00Z","wholeDay":false}]}]})")});
    Befehl(form, "EinlesenDutyplaene");
    // The duty plan gives only planned times, so IstAb stays 00:00:00 until the leg log below sets
    // it.
    EXPECT_EQ(Flugdat(), QStringList{"LH400|00:00:00|"});
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from flugbuch")), QStringList{"1"});
    EXPECT_EQ(folder.Dialogs().Meldungen(), QStringList{"Dutyplan einlesen"});
    EXPECT_EQ(folder.Dialogs().Calls().at(0).Text, "Dutyplan|dutyplan*.json;dutyplan*.html");

    folder.Dialogs().Clear();
    // Two leg logs: LH400 out of FRA on 02.07.2024, which is in the logbook, and LH999, which is
    // not; the first is taken and the second named in the message.
    folder.Dialogs().PushOpenDialog({Datei(QStringLiteral("LLEG240702_1_LH400_FRA.txt"), "OUT 0631\r\nIN 0758\r\n"),
                                     Datei(QStringLiteral("LLEG240702_1_LH999_FRA.txt"), "OUT 0631\r\n")});
    Befehl(form, "EinlesenLLEG");
    // OUT 0631 from the first log became IstAb 06:31:00.
    EXPECT_EQ(Flugdat(), QStringList{"LH400|06:31:00|"});
    EXPECT_EQ(folder.Dialogs().Calls().at(0).Titel, Pfade().LLEG);
    EXPECT_EQ(folder.Dialogs().Meldungen(),
              QStringList{"1 von 2 Dateien übernommen.\n"
                          "LLEG240702_1_LH999_FRA.txt: der Flug LH999 ab FRA am 02.07.2024 ist nicht im Flugbuch."});
    // No rebuild is left pending after the leg import.
    EXPECT_EQ(TFlugbuchService::OffenerNeuaufbau(), 0);

    folder.Dialogs().Clear();
    Aktuell().SetAktDay(D(2024, 7, 1));
    // A booking text for LH400 on 02JUL FRA-MUC; the command writes its figures into that leg's
    // Bemerkung as the BS(...) string checked below.
    folder.Dialogs().PushOpenDialog({Datei(QStringLiteral("buch_lh400.txt"), "BO LH400/02JUL/ FRAMUC\r\nx\r\nCAP\r\nT/B 3F\r\n")});
    Befehl(form, "EinlesenBuchung");
    EXPECT_EQ(Rows(QStringLiteral("select Bemerkung from flugdat where Flugnr = 'LH400'")),
              QStringList{"BS(NeuF/3/3//C/0/0//E/0/0//M/0/0//)"});
    EXPECT_EQ(folder.Dialogs().Meldungen(), QStringList{"1 von 1 Dateien übernommen."});
}

}   // namespace
