// The main view model's commands: which routine an import command hands each
// file to, what follows the files, the commands without importer, the
// rebuild after changes, the logbook check and the version history.

#include "ui/MainViewModel.h"

#include "core/Einstellungen.h"
#include "core/Pfade.h"
#include "core/QuarnException.h"
#include "model/FlugbuchService.h"
#include "online/Update.h"

#include "tests/model/UmlaufFixture.h"
#include "tests/support/BrowserAttrappe.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextDocument>

using namespace umlauftest;

namespace {

class MainViewModelTest : public UmlaufTest {
protected:
    // Every name collected in FErsetzt, whether by Aufzeichnen or directly by a test, is handed an
    // empty routine before the base teardown runs. The lambdas installed by Aufzeichnen capture
    // this fixture, and the fixture no longer exists after the test.
    void TearDown() override
    {
        for (const QString& r : FErsetzt)
            SetImportRoutine(r, {});
        UmlaufTest::TearDown();
    }
    // Every routine of the names records the file it was given.
    void Aufzeichnen(const QStringList& namen)
    {
        for (const QString& n : namen) {
            FErsetzt << n;
            SetImportRoutine(n, [this, n](const QString& f) {
                // Only the file name is logged, not the folder, so the expectations need no
                // temporary path; for example "ImportAPIDutyplan:dutyplan_2020_12.json".
                Aufgerufen << n + QLatin1Char(':') + QFileInfo(f).fileName();
                // A default result, so the command goes on as though the file had been read.
                return TImportErgebnis();
            });
        }
    }
    // Names whose routine a test replaced, to be reset in TearDown; a name may appear twice, which
    // only resets it twice.
    QStringList FErsetzt;
    // Log of the recorded calls, in call order, each as "routine:file".
    QStringList Aufgerufen;
};

TEST_F(MainViewModelTest, TheFileNameChoosesTheImport)
{
    // All four candidate routines record, so a wrong choice shows up as a different name in the
    // log instead of as a real import.
    Aufzeichnen({"ImportAPIDutyplan", "THTMLParserDutyplan", "ImportNetLinePDF", "ImportIcalFile"});
    struct Fall {
        const char* befehl;
        const char* datei;
        const char* routine;
    };
    // The upper-case cases (".JSON", ".PDF") go to the same routines as the lower-case ones, so
    // the choice by extension must ignore case; both calendar commands split ".pdf" from ".ics"
    // the same way.
    const Fall faelle[] = {
        {"EinlesenDutyplaene", "dutyplan_2020_12.JSON", "ImportAPIDutyplan"},
        {"EinlesenDutyplaene", "dutyplan_2020_12.json", "ImportAPIDutyplan"},
        {"EinlesenDutyplaene", "dutyplan_2020_12.html", "THTMLParserDutyplan"},
        {"EinlesenICAL", "roster.pdf", "ImportNetLinePDF"},
        {"EinlesenICAL", "roster.PDF", "ImportNetLinePDF"},
        {"EinlesenICAL", "roster.ics", "ImportIcalFile"},
        {"EinlesenNetLine", "netline.pdf", "ImportNetLinePDF"},
        {"EinlesenNetLine", "netline.ics", "ImportIcalFile"},
    };
    TMainViewModel vm;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.datei);
        // The view model is shared by all cases, so the log is emptied each time and each case
        // expects exactly one entry.
        Aufgerufen.clear();
        folder.Dialogs().PushOpenDialog({folder.File(QString::fromLatin1(f.datei))});
        // ASSERT stops the loop on a command name that Einlesen does not accept, so the log check
        // below never runs for it.
        ASSERT_TRUE(vm.Einlesen(QString::fromLatin1(f.befehl)));
        EXPECT_EQ(Aufgerufen, QStringList{QString::fromLatin1(f.routine) + QLatin1Char(':') + QString::fromLatin1(f.datei)});
    }
}

TEST_F(MainViewModelTest, EveryFileOfTheChoiceIsReadThenTheRowsStepsFollow)
{
    Aufzeichnen({"ImportAPIDutyplan"});
    TMainViewModel vm;
    folder.Dialogs().PushOpenDialog({folder.File("dutyplan_1.json"), folder.File("dutyplan_2.json")});
    vm.Einlesen(QStringLiteral("EinlesenDutyplaene"));
    // Both chosen files reach the routine, in the order the dialog returned them.
    EXPECT_EQ(Aufgerufen, (QStringList{"ImportAPIDutyplan:dutyplan_1.json", "ImportAPIDutyplan:dutyplan_2.json"}));
    // After the files comes a single message under the dutyplan caption, with no error lines.
    EXPECT_EQ(folder.Dialogs().Meldungen(), QStringList{"Dutyplan einlesen"});
    // The recorded dialog's Titel holds the folder the open dialog starts in, here the Bdfl path.
    EXPECT_EQ(folder.Dialogs().Calls().at(0).Titel, Pfade().Bdfl);
    // One description followed by two masks separated by ';'.
    EXPECT_EQ(folder.Dialogs().Calls().at(0).Text, "Dutyplan|dutyplan*.json;dutyplan*.html");
}

// An error stops the command at its file: a roster's command says it in a
// box under its own caption, a summing-up command as the last line of its
// summary; the files after it are not read.
TEST_F(MainViewModelTest, AnErrorStopsTheCommandAndIsSaidAsTheRowSays)
{
    struct Fall {
        const char* befehl;
        const char* routine;
        const char* datei;
        QStringList meldungen;
        const char* titel;
    };
    const Fall faelle[] = {
        {"EinlesenICAL", "ImportIcalFile", "juli.ics", {"juli.ics: kaputt"}, "ICAL Import"},
        {"EinlesenDelay", "THTMLDelayParser", "Delay1.htm", {"0 von 2 Dateien übernommen.\nDelay1.htm: kaputt"},
         "Delay einlesen"},
        {"EinlesenDutyplaene", "THTMLParserDutyplan", "dutyplan_1.html", {"Dutyplan einlesen\ndutyplan_1.html: kaputt"},
         "Import"},
    };
    TMainViewModel vm;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.befehl);
        const QString routine = QString::fromLatin1(f.routine);
        FErsetzt << routine;
        // Both dialog entries are the same file, so a routine that went on after the error would
        // bring this count to 2.
        int gelesen = 0;
        // The routine counts first and then throws, naming the file, e.g. "juli.ics: kaputt".
        SetImportRoutine(routine, [&gelesen](const QString& datei) -> TImportErgebnis {
            ++gelesen;
            throw EQuarnException(QFileInfo(datei).fileName() + QStringLiteral(": kaputt"));
        });
        folder.Dialogs().Clear();
        const QString datei = folder.File(QString::fromLatin1(f.datei));
        folder.Dialogs().PushOpenDialog({datei, datei});
        int neuaufbauten = 0;
        // The hook counts rebuilds while this command runs; it is cleared again right after, so
        // other cases and tests are not counted.
        TFlugbuchService::SetVorNeuaufbauHook([&neuaufbauten] { ++neuaufbauten; });
        vm.Einlesen(QString::fromLatin1(f.befehl));
        TFlugbuchService::SetVorNeuaufbauHook({});
        EXPECT_EQ(gelesen, 1);
        // ICAL shows only the error; Delay shows its summary line "0 von 2 Dateien übernommen."
        // and then the error; Dutyplan shows its caption line and then the error.
        EXPECT_EQ(folder.Dialogs().Meldungen(), f.meldungen);
        // The caption is that of the last dialog call, i.e. the box that reported the error: "ICAL
        // Import", "Delay einlesen" or "Import".
        EXPECT_EQ(folder.Dialogs().Calls().last().Titel, QString::fromLatin1(f.titel));
        // What the files before the failing one stored gets its rotations all the same.
        EXPECT_EQ(neuaufbauten, 1);
        // The routine is reset at once, so the next case starts from the real table; it is also in
        // FErsetzt for TearDown.
        SetImportRoutine(routine, {});
    }
}

// The record files and the iCalendar roster: the folder the dialog opens,
// its filter, the progress caption and whether the rotations follow.
TEST_F(MainViewModelTest, TheRecordFilesAndTheCalendarKeepTheirTexts)
{
    // Programm and Bdfl are set to different folders under the temporary one, so the check on the
    // starting folder below can tell them apart.
    Aufzeichnen({"TImpCSV", "TImpOFFBlock", "ImportIcalFile"});
    Pfade().Programm = folder.Path() + QStringLiteral("programm/");
    Pfade().Bdfl = folder.Path() + QStringLiteral("bdfl/");
    struct Fall {
        const char* befehl;
        const char* datei;
        const char* filter;
        const char* titel;
        int neuaufbauten;
    };
    const Fall faelle[] = {
        {"EinlesenCSV", "flug.csv", "CSV-Datei|*.csv", "CSV Einlesen", 0},
        {"EinlesenOFFBlock", "OFF2024.txt", "OFFBlock Textdatei|OFF*.txt", "OFFBlock Textdatei Einlesen", 1},
        {"EinlesenICAL", "juli.ics", "ICAL Datei|*.ics", "Netline ICAL Einlesen", 1},
    };
    TMainViewModel vm;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.befehl);
        // FindImportBefehl gives null for an unknown name; ASSERT_NE stops this case before the
        // pointer is dereferenced.
        const TImportBefehl* b = FindImportBefehl(QString::fromLatin1(f.befehl));
        ASSERT_NE(b, nullptr);
        // The command's own Titel is the progress caption listed in the case.
        EXPECT_EQ(b->Titel, QString::fromUtf8(f.titel));
        folder.Dialogs().Clear();
        Aufgerufen.clear();
        folder.Dialogs().PushOpenDialog({folder.File(QString::fromLatin1(f.datei))});
        int neuaufbauten = 0;
        TFlugbuchService::SetVorNeuaufbauHook([&neuaufbauten] { ++neuaufbauten; });
        vm.Einlesen(QString::fromLatin1(f.befehl));
        TFlugbuchService::SetVorNeuaufbauHook({});
        // Exactly one dialog call, the open dialog; together with the empty message list below,
        // this means no box follows a good read.
        ASSERT_EQ(folder.Dialogs().Calls().size(), 1);
        EXPECT_EQ(folder.Dialogs().Calls().at(0).Titel, Pfade().Programm);
        EXPECT_EQ(folder.Dialogs().Calls().at(0).Text, QString::fromUtf8(f.filter));
        EXPECT_EQ(Aufgerufen.size(), 1);
        // CSV triggers no rebuild of the rotations; OFFBlock and ICAL each trigger one.
        EXPECT_EQ(neuaufbauten, f.neuaufbauten);
        EXPECT_TRUE(folder.Dialogs().Meldungen().isEmpty());
    }
}

// An empty list from the open dialog stands for a cancelled dialog; every command in ImportBefehle
// is tried this way.
TEST_F(MainViewModelTest, ACancelledDialogReadsNothingAndSaysNothing)
{
    // The credit table and the crew-list PDFs say "Fertig" all the same.
    const QStringList fertigOhneDateien{"EinlesenBLZ68", "EinlesenCrewListenPDF"};
    TMainViewModel vm;
    for (const TImportBefehl& b : ImportBefehle()) {
        SCOPED_TRACE(b.Name);
        folder.Dialogs().Clear();
        folder.Dialogs().PushOpenDialog({});
        vm.Einlesen(QString::fromLatin1(b.Name));
        // Apart from the two commands listed above, which still say "Fertig", a cancel produces no
        // message at all.
        EXPECT_EQ(folder.Dialogs().Meldungen(),
                  fertigOhneDateien.contains(QString::fromLatin1(b.Name)) ? QStringList{"Fertig"} : QStringList{});
    }
}

TEST_F(MainViewModelTest, EveryImportCommandHasItsImporter)
{
    // An importer that says what it read has no "Fertig" of its own.
    EXPECT_TRUE(NichtVerfuegbareRoutinen().isEmpty()) << NichtVerfuegbareRoutinen().join(u',').toStdString();
    TMainViewModel vm;
    folder.Dialogs().PushOpenDialog({folder.File("sen_juni.txt")});
    vm.Einlesen(QStringLiteral("EinlesenSenCAB"));
    // The SenCAB command reaches a real importer, so whatever it reports never contains the "no
    // importer" text.
    EXPECT_FALSE(folder.Dialogs().Meldungen().join(u'\n').contains(QStringLiteral("nicht verfügbar")));
    EXPECT_FALSE(folder.Dialogs().Meldungen().contains(QStringLiteral("Fertig")));
}

TEST_F(MainViewModelTest, EveryFilterIsPairsOfDescriptionAndMasks)
{
    // The count is fixed at 23, so adding or removing a command shows up here first.
    EXPECT_EQ(ImportBefehle().size(), 23u)
        << "every import command that reads files but the logbook text, which has no menu entry";
    for (const TImportBefehl& b : ImportBefehle()) {
        SCOPED_TRACE(b.Name);
        // Filters alternate between description and masks, separated by '|'; for example
        // "CSV-Datei|*.csv" splits into 2 parts, so the part count must be even.
        const QStringList teile = b.Filter.split(QLatin1Char('|'));
        ASSERT_EQ(teile.size() % 2, 0);
        // Odd indexes hold the mask parts; masks are separated by ';', never by ',', and each mask
        // must contain a wildcard.
        for (int i = 1; i < teile.size(); i += 2) {
            EXPECT_FALSE(teile.at(i).contains(QLatin1Char(',')));
            for (const QString& maske : teile.at(i).split(QLatin1Char(';')))
                EXPECT_TRUE(maske.contains(QLatin1Char('*'))) << maske.toStdString();
        }
    }
}

TEST_F(MainViewModelTest, FlugbuchresetRebuildsOnlyWhenADayWaits)
{
    Eintrag(D(2020, 1, 1), "LH");
    priv->SaveFlug(*std::unique_ptr<TFlugbuchitem>(Flight("FRA", "MUC", DT(2024, 6, 3, 6, 0), 60)));
    // A LastModified of 0 means no day is waiting, so the reset below must leave flugbuch empty
    // even though a flight is stored.
    Aktuell().SetLastModified(0);
    TMainViewModel vm;
    vm.Flugbuchreset();
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from flugbuch")), QStringList{"0"}) << "nothing waits";

    // Marking the flight's day as waiting makes the reset build its one logbook row and set the
    // mark back to 0.
    Aktuell().SetLastModified(D(2024, 6, 3));
    vm.Flugbuchreset();
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from flugbuch")), QStringList{"1"});
    EXPECT_DOUBLE_EQ(Aktuell().LastModified(), 0);
    // The Resetting flag is clear again once the reset returns.
    EXPECT_FALSE(vm.Resetting());
}

TEST_F(MainViewModelTest, FlugbuchPruefenAnsweredNoChangesNothingYesStampsTheDatabase)
{
    Eintrag(D(2020, 1, 1), "LH");
    priv->SaveFlug(*std::unique_ptr<TFlugbuchitem>(Flight("FRA", "MUC", DT(2024, 6, 3, 6, 0), 60)));
    // Version 0 means the database has not been checked yet.
    priv->SetVersion(0);
    TMainViewModel vm;
    // Answered No, the check changes neither the version nor the logbook, and says nothing.
    folder.Dialogs().PushJaNein(false);
    vm.FlugbuchPruefen();
    EXPECT_EQ(priv->Version(), 0);
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from flugbuch")), QStringList{"0"});
    EXPECT_TRUE(folder.Dialogs().Meldungen().isEmpty());

    // Answered Yes, the database is stamped with version 1, the flight's row is built and the done
    // message appears.
    folder.Dialogs().PushJaNein(true);
    vm.FlugbuchPruefen();
    EXPECT_EQ(priv->Version(), 1);
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from flugbuch")), QStringList{"1"});
    EXPECT_EQ(folder.Dialogs().Meldungen(), QStringList{"Flugbuch überprüft."});
    // The question is recorded in full, with its text and caption.
    EXPECT_EQ(folder.Dialogs().Fragen().at(0),
              TDialogService::JaNeinMessage("Flugbuch auf Fehler überprüfen und korrigieren?", "Flugbuch prüfen"));
}

}   // namespace

namespace {

// A page that is not what its command reads: the reader itself answers, by
// name of the file, and stores nothing; no command says it has no importer.
TEST_F(MainViewModelTest, SavedPagesOfTheWrongKindAreNamedByTheirReader)
{
    // Each of these three commands reads HTML pages; the same foreign page is written anew for
    // each one.
    for (const char* befehl : {"EinlesenDelay", "EinlesenDutyplaene", "EinlesenLOA"}) {
        SCOPED_TRACE(befehl);
        const QString datei = folder.File(QStringLiteral("fremd.html"));
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html><body><p>nichts</p></body></html>");
        f.close();
        folder.Dialogs().Clear();
        folder.Dialogs().PushOpenDialog({datei});
        // A new view model for each command, so nothing carries over from the previous read.
        TMainViewModel vm;
        vm.Einlesen(QString::fromLatin1(befehl));
        const QString alle = folder.Dialogs().Meldungen().join(QLatin1Char('\n'));
        // The reader's answer has to name the file.
        EXPECT_TRUE(alle.contains(QStringLiteral("fremd.html"))) << alle.toStdString();
        EXPECT_FALSE(alle.contains(QStringLiteral("nicht verfügbar"))) << alle.toStdString();
    }
    // Checked once after all three commands: none of them stored a flight.
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from flugdat")), QStringList{"0"});
}

}   // namespace

namespace {

TEST_F(MainViewModelTest, BackupNameIsTheDayInSixDigits)
{
    // The day is written as two-digit year, month and day: 2021-03-05 gives 210305, and 2000-12-31
    // gives 001231 with its leading zero kept.
    EXPECT_EQ(TMainViewModel::GetBackupName(D(2021, 3, 5)), QStringLiteral("backupquarn210305.qv"));
    EXPECT_EQ(TMainViewModel::GetBackupName(D(2000, 12, 31)), QStringLiteral("backupquarn001231.qv"));
}

// The backup is taken while the database is open and written to; the restore
// brings back exactly the rows of the backup, whatever was stored since.
TEST_F(MainViewModelTest, RestoreBringsBackTheRowsOfTheBackup)
{
    // The fixed clock makes the backup name "backupquarn210305.qv" and gives the date the backup
    // is expected to store.
    Clock::SetFixed(DT(2021, 3, 5, 10, 0));
    priv->SaveFlug(*std::unique_ptr<TFlugbuchitem>(Flight("FRA", "MUC", DT(2021, 3, 1, 6, 0), 60)));
    // Snapshot of the single row, to be compared after the restore.
    const QStringList vorher = Rows(QStringLiteral("select * from flugdat order by 1"));
    ASSERT_EQ(vorher.size(), 1);
    // An older date, so the update of the backup date by a successful backup can be seen.
    Einstellungen().Speichern.Datum = D(2021, 1, 1);

    TMainViewModel vm;
    const QString ordner = folder.File(QStringLiteral("Sicherung"));
    ASSERT_TRUE(vm.FlugbuchSichern(ordner));
    EXPECT_TRUE(QFileInfo::exists(QDir(ordner).filePath(QStringLiteral("backupquarn210305.qv"))));
    // A successful backup records the clock's day as the date of the last backup.
    EXPECT_DOUBLE_EQ(Einstellungen().Speichern.Datum, D(2021, 3, 5));

    // A row stored after the backup; the restore must drop it.
    priv->SaveFlug(*std::unique_ptr<TFlugbuchitem>(Flight("MUC", "FRA", DT(2021, 3, 2, 6, 0), 60)));
    ASSERT_EQ(Rows(QStringLiteral("select * from flugdat order by 1")).size(), 2);

    folder.Dialogs().Clear();
    // Answers the question that follows the restore about checking the logbook, so no check runs.
    folder.Dialogs().PushJaNein(false);   // no logbook check afterwards
    EXPECT_TRUE(vm.FlugbuchWiederherstellen(QDir(ordner).filePath(QStringLiteral("backupquarn210305.qv"))));
    // After the restore the rows match the snapshot exactly; the second flight is gone.
    EXPECT_EQ(Rows(QStringLiteral("select * from flugdat order by 1")), vorher);
    EXPECT_TRUE(folder.Dialogs().Meldungen().contains(QStringLiteral("Flugbuch ist wiederhergestellt")));
    // Reset, so later tests see the real clock.
    Clock::Reset();
}

// A backup or restore that fails says so, keeps the logbook usable, and a
// failed backup leaves the date of the last one, so the reminder still comes.
TEST_F(MainViewModelTest, AFailedBackupOrRestoreSaysSoAndKeepsTheReminder)
{
    Clock::SetFixed(DT(2021, 3, 5, 10, 0));
    Einstellungen().Speichern.Datum = D(2021, 1, 1);
    // An ordinary file named "Sperre", so the backup folder "Sperre/unter" would have to lie below
    // a file, which makes the backup fail.
    QFile sperre(folder.File(QStringLiteral("Sperre")));
    ASSERT_TRUE(sperre.open(QIODevice::WriteOnly));
    sperre.close();
    TMainViewModel vm;
    EXPECT_FALSE(vm.FlugbuchSichern(folder.File(QStringLiteral("Sperre/unter"))));
    // The date of the last backup that worked stays as it was.
    EXPECT_DOUBLE_EQ(Einstellungen().Speichern.Datum, D(2021, 1, 1));
    EXPECT_TRUE(folder.Dialogs().Meldungen().contains(QStringLiteral("Flugbuch NICHT gesichert !!!")));

    // A file with the backup's extension whose content is not an archive.
    const QString kaputt = folder.File(QStringLiteral("backupkaputt.qv"));
    QFile k(kaputt);
    ASSERT_TRUE(k.open(QIODevice::WriteOnly));
    k.write("kein Archiv");
    k.close();
    folder.Dialogs().Clear();
    folder.Dialogs().PushJaNein(false);
    EXPECT_FALSE(vm.FlugbuchWiederherstellen(kaputt));
    EXPECT_TRUE(folder.Dialogs().Meldungen().join(QLatin1Char('\n')).contains(QStringLiteral("Flugbuch NICHT wiederhergestellt")));
    // After the failed restore the database still answers queries, and shows no rows.
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from flugdat")), QStringList{"0"}) << "the database still answers";
    Clock::Reset();
}

// "Version History..." shows the page shipped beside the program, its newest
// version the program's own; without the page an empty one.
TEST_F(MainViewModelTest, TheVersionHistoryShowsTheShippedPageOrAnEmptyOne)
{
    // The browser object records each page that ShowHistory opens.
    TBrowserAttrappe::Eintragen browser;
    // HilfeAnlegen puts the help files beside the program, history.html among them.
    ASSERT_TRUE(folder.HilfeAnlegen().contains(QStringLiteral("history.html")));
    const QString datei = QDir(Pfade().Programm).absoluteFilePath(QStringLiteral("history.html"));
    TMainViewModel vm;
    vm.ShowHistory();
    ASSERT_EQ(browser.Geoeffnet().size(), 1u);
    EXPECT_EQ(browser.Geoeffnet().at(0).Datei, QStringLiteral("history.html"));
    EXPECT_EQ(browser.Geoeffnet().at(0).Titel, QStringLiteral("Version History..."));
    // The target is the shipped file as a local URL.
    EXPECT_EQ(browser.Geoeffnet().at(0).Ziel, QUrl::fromLocalFile(datei));

    QTextDocument seite;
    seite.setHtml(QString::fromUtf8(folder.ReadFile(QStringLiteral("history.html"))));
    EXPECT_EQ(seite.metaInformation(QTextDocument::DocumentTitle), QStringLiteral("Version History..."));
    // The versions stand newest first: the first is the program's own.
    const QString text = seite.toPlainText();
    // Only the first "Version x.y.z" in the text is taken, since the newest version comes first.
    const QRegularExpressionMatch erste = QRegularExpression(QStringLiteral("Version (\\d+\\.\\d+\\.\\d+)")).match(text);
    ASSERT_TRUE(erste.hasMatch()) << qPrintable(text);
    EXPECT_EQ(erste.captured(1), TUpdate::cProgrammVersion);

    // Without the file, the second call opens "about:blank" and shows no message.
    ASSERT_TRUE(QFile::remove(datei));
    vm.ShowHistory();
    ASSERT_EQ(browser.Geoeffnet().size(), 2u);
    EXPECT_EQ(browser.Geoeffnet().at(1).Ziel, QUrl(QStringLiteral("about:blank")));
    EXPECT_TRUE(folder.Dialogs().Meldungen().isEmpty()) << qPrintable(folder.Dialogs().Meldungen().join('\n'));
}

}   // namespace
