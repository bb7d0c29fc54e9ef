// Backup and restore from the main window: a restore that fails leaves the
// program working with what was in place; a restore closes the connections
// other threads hold (or refuses while one stays open); a 30-year logbook
// backed up while the program holds its database open comes back row for row.

#include "ui/Mainform.h"
#include "ui/MainViewModel.h"

#include "core/BackupFile.h"
#include "core/DialogScript.h"
#include "core/Einstellungen.h"
#include "core/Pfade.h"
#include "core/PrivDatabase.h"
#include "core/Einstellungsdatei.h"
#include "core/IniFile.h"
#include "core/ThreadConnection.h"
#include "model/KontoList.h"
#include "model/FlugbuchService.h"
#include "model/Hinweis.h"
#include "model/UmlaufList.h"
#include "ui/AusgabenViewModel.h"
#include "ui/DetailGridModel.h"
#include "ui/Detailframe.h"
#include "ui/EinsatzPlanViewModel.h"
#include "ui/FlugbuchViewModel.h"
#include "ui/Flugbuchframe.h"
#include "ui/FrameEinsatzplan.h"
#include "ui/HTMLPanel.h"
#include "ui/Hinweisframe.h"
#include "ui/Spesenframe.h"
#include "ui/SpesenViewModel.h"

#include "tests/model/LogbuchGenerator.h"
#include "tests/support/ZellenEingabe.h"
#include "tests/ui/MainformFixture.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QTabWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest/QTest>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <thread>

using namespace umlauftest;

namespace {

class MainformSicherungTest : public MainformFixture {
protected:
    void SetUp() override
    {
        MainformFixture::SetUp();
        Clock::SetFixed(DT(2021, 3, 5, 10, 0));
        Einstellen();
    }
    // The settings of the test; a restore reads those of the archive (those
    // in force at its backup), so a test that goes on after it sets them again.
    void Einstellen()
    {
        Einstellungen().Speichern.Pfad = folder.File(QStringLiteral("Sicherung"));
        Einstellungen().Speichern.Datum = D(2021, 3, 5);
        Einstellungen().User.Name = QStringLiteral("MEIER");
        Einstellungen().User.PKNr = QStringLiteral("0815");
    }
    void TearDown() override
    {
        Clock::Reset();
        MainformFixture::TearDown();
    }
    // The main window shown with its "Spesen" tab open; nullptr when the
    // window was not shown or the tab holds no expense frame.
    static TSpesenFrame* ZeigeSpesen(TMainform& form)
    {
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            return nullptr;
        form.findChild<QAction*>(QStringLiteral("ActSpesen"))->trigger();
        return form.Spesenframe();
    }
    QString Archiv() const { return QDir(folder.File(QStringLiteral("Sicherung"))).filePath("backupquarn210305.qv"); }
    // "Flugbuch wiederherstellen" with the backup of 05.03.2021, the question
    // answered Ja and the logbook check afterwards answered with pruefen;
    // whether the restore said it was done.
    testing::AssertionResult Wiederherstellen(TMainform& form, bool pruefen)
    {
        folder.Dialogs().Clear();
        folder.Dialogs().PushOpenDialog({Archiv()});
        folder.Dialogs().PushJaNein(true);      // replace the logbook
        folder.Dialogs().PushJaNein(pruefen);   // the logbook check afterwards
        form.findChild<QAction*>(QStringLiteral("ActRestore"))->trigger();
        if (folder.Dialogs().Meldungen().contains(QStringLiteral("Flugbuch ist wiederhergestellt")))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << folder.Dialogs().Meldungen().join('\n').toStdString();
    }
    void Flug(TDateTime start, const char* nr) { Speichere(Flight("FRA", "MUC", start, 60, nr)); }
    QStringList Fluege() { return Rows(QStringLiteral("select Tag, Flugnr from flugdat order by Tag, Leg")); }

    // Every table's name, row count and a hash of all its rows in rowid order.
    QStringList Inhalt()
    {
        QStringList tabellen = Rows(QStringLiteral("select name from sqlite_master where type = 'table' order by name"));
        QStringList out;
        for (const QString& t : tabellen) {
            QCryptographicHash h(QCryptographicHash::Sha256);
            const QStringList zeilen = Rows(QStringLiteral("select * from \"%1\" order by rowid").arg(t));
            for (const QString& z : zeilen) {
                h.addData(z.toUtf8());
                h.addData("\n");
            }
            out << QStringLiteral("%1 %2 %3").arg(t).arg(zeilen.size()).arg(QString::fromLatin1(h.result().toHex()));
        }
        return out;
    }
};

// A thread with an event loop that reads the logbook through its own connection.
class Leser {
public:
    explicit Leser(TDataPriv* priv) : m_priv(priv)
    {
        m_ctx.moveToThread(&m_thread);
        m_thread.start();
    }
    ~Leser()
    {
        m_thread.quit();
        m_thread.wait();
    }
    int Fluege()
    {
        int n = -1;
        QMetaObject::invokeMethod(
            &m_ctx,
            [this, &n] {
                TSqlQuery q(m_priv->Connection(), QStringLiteral("select count(*) from flugdat"));
                q.Exec();
                n = q.Next() ? q.Value(0).toInt() : -1;
            },
            Qt::BlockingQueuedConnection);
        return n;
    }

private:
    TDataPriv* m_priv;
    QThread m_thread;
    QObject m_ctx;
};

TEST_F(MainformSicherungTest, ADamagedArchiveLeavesTheLogbookAndSettingsInPlace)
{
    Flug(DT(2021, 3, 1, 6, 0), "LH100");
    folder.WriteFile(QStringLiteral("Zodavi.ini"), "[User]\r\nName=MEIER\r\n");
    folder.WriteFile(QStringLiteral("Sicherung/backupkaputt.qv"), "kein Archiv");
    TMainform form;
    const QString pfad = Einstellungen().Speichern.Pfad;
    folder.Dialogs().Clear();
    folder.Dialogs().PushOpenDialog({folder.File(QStringLiteral("Sicherung/backupkaputt.qv"))});
    folder.Dialogs().PushJaNein(true);    // replace the logbook
    folder.Dialogs().PushJaNein(false);   // the logbook check afterwards
    form.findChild<QAction*>(QStringLiteral("ActRestore"))->trigger();

    ASSERT_FALSE(folder.Dialogs().Calls().isEmpty());
    EXPECT_EQ(folder.Dialogs().Calls().first().Text, "Datenbank-Sicherung|Backup*.qv");
    EXPECT_EQ(folder.Dialogs().Calls().first().Titel, pfad);
    ASSERT_EQ(folder.Dialogs().Fragen().size(), 2);
    EXPECT_TRUE(folder.Dialogs().Fragen().first().contains(QStringLiteral("Flugbuch jetzt wiederherstellen?")));
    EXPECT_TRUE(folder.Dialogs().Fragen().last().contains(QStringLiteral("Flugbuch auf Fehler überprüfen")));
    EXPECT_TRUE(folder.Dialogs().Meldungen().last().startsWith(QStringLiteral("Flugbuch NICHT wiederhergestellt")));
    EXPECT_EQ(Fluege(), QStringList{"2021-03-01|LH100"});
    EXPECT_EQ(folder.ReadFile(QStringLiteral("Zodavi.ini")), "[User]\r\nName=MEIER\r\n");
    EXPECT_EQ(Einstellungen().User.Name, "MEIER") << "the settings were read again";
}

// The program's backups hold the settings file; this archive, packed
// without it, holds the database alone.
TEST_F(MainformSicherungTest, AnArchiveWithoutSettingsRestoresTheDataAndKeepsTheSettingsFile)
{
    Flug(DT(2021, 3, 1, 6, 0), "LH100");
    TMainViewModel vm;
    ASSERT_FALSE(QFileInfo::exists(folder.File(QStringLiteral("Zodavi.ini"))));
    {
        TPrivDatabase* db = TPrivDatabase::Instance();
        ASSERT_TRUE(db->DisconnectEverywhere());
        TBackupFile backup;
        ASSERT_TRUE(QDir().mkpath(Einstellungen().Speichern.Pfad));
        ASSERT_TRUE(backup.Backup({QDir(Pfade().Data).filePath(QStringLiteral("quarnpers*.*"))}, Archiv()));
        ASSERT_TRUE(db->connectdatabase());
    }
    Flug(DT(2021, 3, 2, 6, 0), "LH200");
    folder.WriteFile(QStringLiteral("Zodavi.ini"), "[User]\r\nName=NEU\r\n");
    folder.Dialogs().PushJaNein(false);
    EXPECT_TRUE(vm.FlugbuchWiederherstellen(Archiv()));
    EXPECT_EQ(Fluege(), QStringList{"2021-03-01|LH100"});
    EXPECT_EQ(folder.ReadFile(QStringLiteral("Zodavi.ini")), "[User]\r\nName=NEU\r\n");
}

TEST_F(MainformSicherungTest, ARestoreClosesTheConnectionsOfOtherThreads)
{
    Flug(DT(2021, 3, 1, 6, 0), "LH100");
    TMainViewModel vm;
    ASSERT_TRUE(vm.FlugbuchSichern(Einstellungen().Speichern.Pfad));
    Flug(DT(2021, 3, 2, 6, 0), "LH200");

    Leser leser(priv.get());
    ASSERT_EQ(leser.Fluege(), 2);
    ASSERT_EQ(ConnectionsOfOtherThreads(QStringLiteral("quarnpers-")), 1);
    folder.Dialogs().PushJaNein(false);
    EXPECT_TRUE(vm.FlugbuchWiederherstellen(Archiv()));
    EXPECT_EQ(ConnectionsOfOtherThreads(QStringLiteral("quarnpers-")), 0);
    EXPECT_FALSE(QFileInfo::exists(QDir(Pfade().Data).filePath(QStringLiteral("quarnpers.s3db-shm"))) &&
                 QFileInfo(QDir(Pfade().Data).filePath(QStringLiteral("quarnpers.s3db-wal"))).size() > 0);
    EXPECT_EQ(Fluege(), QStringList{"2021-03-01|LH100"});
    EXPECT_EQ(leser.Fluege(), 1) << "the thread reads the restored file through a new connection";
}

TEST_F(MainformSicherungTest, ARestoreWaitsForAThreadWithoutEventLoopAndRefusesWhileItHoldsOn)
{
    Flug(DT(2021, 3, 1, 6, 0), "LH100");
    TMainViewModel vm;
    ASSERT_TRUE(vm.FlugbuchSichern(Einstellungen().Speichern.Pfad));
    Flug(DT(2021, 3, 2, 6, 0), "LH200");

    std::atomic<bool> offen{false}, loslassen{false};
    TDataPriv* p = priv.get();
    std::thread arbeiter([&] {
        {
            TSqlQuery q(p->Connection(), QStringLiteral("select count(*) from flugdat"));
            q.Exec();
            q.Next();
        }
        offen = true;   // the connection stays open, no statement runs
        while (!loslassen)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    while (!offen)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    folder.Dialogs().Clear();
    folder.Dialogs().PushJaNein(false);
    EXPECT_FALSE(vm.FlugbuchWiederherstellen(Archiv()));
    EXPECT_TRUE(folder.Dialogs().Meldungen().last().contains(QStringLiteral("noch von einer laufenden Auswertung benutzt")));
    EXPECT_EQ(Fluege().size(), 2) << "nothing was replaced";

    // A thread that ends while the restore waits lets it go on.
    std::thread ende([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        loslassen = true;
    });
    folder.Dialogs().PushJaNein(false);
    QElapsedTimer uhr;
    uhr.start();
    EXPECT_TRUE(vm.FlugbuchWiederherstellen(Archiv()));
    EXPECT_LT(uhr.elapsed(), 4000) << "it went on when the thread ended, not when its wait ran out";
    ende.join();
    arbeiter.join();
    EXPECT_EQ(Fluege(), QStringList{"2021-03-01|LH100"});
}

// A career of 30 years, backed up while the program holds the database open
// (its own connection and a reading thread's), comes back exactly.
TEST_F(MainformSicherungTest, ThirtyYearsBackedUpWhileOpenComeBackRowForRow)
{
    logbuchgen::TLogbuchGenerator gen(1994);
    const logbuchgen::TErgebnis e = gen.Schreibe(Db(), D(1991, 1, 1), 30 * 365);
    ASSERT_GT(e.Legs, 8000);
    Exec(QStringLiteral("insert into geburtstag (Tag, Jahr, Name) values ('0305', 1970, 'Anna')"));
    const QStringList vorher = Inhalt();

    Leser leser(priv.get());
    ASSERT_GT(leser.Fluege(), 8000);
    TMainform form;
    folder.Dialogs().Clear();
    folder.Dialogs().PushJaNein(true);
    form.findChild<QAction*>(QStringLiteral("ActSichern"))->trigger();
    ASSERT_TRUE(folder.Dialogs().Meldungen().contains(QStringLiteral("Flugbuch gesichert !")))
        << qPrintable(folder.Dialogs().Meldungen().join('\n'));
    ASSERT_EQ(Inhalt(), vorher);

    // Everything changed after the backup goes again.
    Exec(QStringLiteral("delete from flugdat where Tag < '2001-01-01'"));
    Exec(QStringLiteral("update flugdat set Flugnr = 'XX1' where Tag > '2015-01-01'"));
    Exec(QStringLiteral("delete from geburtstag"));
    ASSERT_EQ(leser.Fluege(), Rows(QStringLiteral("select count(*) from flugdat")).first().toInt());
    ASSERT_NE(Inhalt(), vorher);

    EXPECT_TRUE(Wiederherstellen(form, false));
    EXPECT_EQ(Inhalt(), vorher);
    EXPECT_EQ(leser.Fluege(), Rows(QStringLiteral("select count(*) from flugdat")).first().toInt());
}

// The backup asks for its folder (starting with the stored one): cancelled,
// nothing is written; a folder that does not exist yet is created, holds the
// archive and is remembered.
TEST_F(MainformSicherungTest, TheBackupAsksForItsFolderAndRemembersIt)
{
    Flug(DT(2021, 3, 1, 6, 0), "LH100");
    TMainform form;
    const QString vorher = Einstellungen().Speichern.Pfad;
    folder.Dialogs().Clear();
    folder.Dialogs().PushJaNein(true);
    folder.Dialogs().PushOrdnerDialog(QString());
    form.findChild<QAction*>(QStringLiteral("ActSichern"))->trigger();
    ASSERT_EQ(folder.Dialogs().Calls().size(), 2);
    const TDialogScript::Call& frage = folder.Dialogs().Calls().at(1);
    EXPECT_EQ(frage.kind, TDialogScript::Kind::OrdnerDialog);
    EXPECT_EQ(frage.Titel, "Flugbuch sichern");
    EXPECT_EQ(frage.Text, "Verzeichnis für die Sicherungdatei");
    EXPECT_EQ(frage.Ordner, vorher);
    EXPECT_FALSE(QFileInfo::exists(Archiv()));
    EXPECT_EQ(Einstellungen().Speichern.Pfad, vorher);

    const QString neu = folder.File(QStringLiteral("USB/Flugbuch"));
    folder.Dialogs().Clear();
    folder.Dialogs().PushJaNein(true);
    folder.Dialogs().PushOrdnerDialog(neu);
    form.findChild<QAction*>(QStringLiteral("ActSichern"))->trigger();
    EXPECT_TRUE(folder.Dialogs().Meldungen().contains(QStringLiteral("Flugbuch gesichert !")))
        << qPrintable(folder.Dialogs().Meldungen().join('\n'));
    EXPECT_TRUE(QFileInfo::exists(QDir(neu).filePath(QStringLiteral("backupquarn210305.qv"))));
    EXPECT_EQ(Einstellungen().Speichern.Pfad, neu);
}

// Picking an archive asks first, naming the archive's day: "Nein" leaves
// logbook and settings as they are; "Ja" restores, and the replaced files
// are gone once the restored logbook is open.
TEST_F(MainformSicherungTest, TheRestoreAsksNamingTheArchivesDayAndNoChangesNothing)
{
    Flug(DT(2021, 3, 1, 6, 0), "LH100");
    Einstellungen().User.Name = QStringLiteral("GESICHERT");
    {
        TMainViewModel vm;
        ASSERT_TRUE(vm.FlugbuchSichern(Einstellungen().Speichern.Pfad));
    }
    Clock::SetFixed(DT(2021, 3, 9, 10, 0));
    Flug(DT(2021, 3, 2, 6, 0), "LH200");
    Einstellungen().User.Name = QStringLiteral("NACHHER");
    folder.WriteFile(QStringLiteral("Zodavi.ini"), "[User]\r\nName=NACHHER\r\n");
    TMainform form;
    folder.Dialogs().Clear();
    folder.Dialogs().PushOpenDialog({Archiv()});
    folder.Dialogs().PushJaNein(false);
    form.findChild<QAction*>(QStringLiteral("ActRestore"))->trigger();

    ASSERT_EQ(folder.Dialogs().Fragen().size(), 1);
    const QString frage = folder.Dialogs().Fragen().first();
    EXPECT_TRUE(frage.contains(QStringLiteral("Sicherung vom 05.03.2021 ersetzt"))) << qPrintable(frage);
    EXPECT_TRUE(frage.contains(QStringLiteral("Flugbuch wiederherstellen"))) << "the caption";
    EXPECT_TRUE(folder.Dialogs().Meldungen().isEmpty()) << qPrintable(folder.Dialogs().Meldungen().join('\n'));
    EXPECT_EQ(Fluege(), (QStringList{"2021-03-01|LH100", "2021-03-02|LH200"}));
    EXPECT_EQ(folder.ReadFile(QStringLiteral("Zodavi.ini")), "[User]\r\nName=NACHHER\r\n");
    EXPECT_TRUE(priv->IsConnected());

    EXPECT_TRUE(Wiederherstellen(form, false));
    EXPECT_EQ(Fluege(), QStringList{"2021-03-01|LH100"});
    EXPECT_EQ(Einstellungen().User.Name, "GESICHERT");
    EXPECT_FALSE(ErsetzungOffen());
    EXPECT_EQ(QDir(ErsetzungsOrdner()).entryList(QDir::Files), QStringList()) << "the replaced files went after success";
}

// A restore with the "Spesen" tab open: the tab shows the restored account
// and its balance at once, whether the logbook check runs afterwards or not.
TEST_F(MainformSicherungTest, AnOpenExpenseTabShowsTheRestoredAccountAtOnce)
{
    for (const bool pruefen : {true, false}) {
        SCOPED_TRACE(pruefen ? "logbook check Ja" : "logbook check Nein");
        Exec(QStringLiteral("delete from kontoeuro"));
        Einstellungen().Spesen.Start = D(2021, 1, 1);
        Einstellungen().Spesen.AbgleichAusblenden = false;
        ASSERT_TRUE(SpeicherEinstellungen());
        {
            TKontoList liste;
            TKontoItem* k = liste.AddNewKontoItem();
            k->Datum = D(2021, 3, 1);
            k->Text = QStringLiteral("Reisevorschuss");
            k->BetragEuro = 50.0;
            k->CoAlpha = QStringLiteral("EUR");
            k->BerechneInEuro();
            k->SetzeSollHaben();
            liste.SpeicherKontoItem(k);
        }
        TMainform form;
        TSpesenFrame* spesen = ZeigeSpesen(form);
        ASSERT_NE(spesen, nullptr);
        QTableWidget* grid = spesen->KontoGrid();
        auto texte = [grid](int col) {
            QStringList t;
            for (int r = 0; r < grid->rowCount(); r += 2)
                t << (grid->item(r, col) ? grid->item(r, col)->text() : QString());
            return t;
        };
        ASSERT_EQ(texte(TSpesenViewModel::spText), QStringList{"Reisevorschuss"});

        folder.Dialogs().Clear();
        folder.Dialogs().PushJaNein(true);
        form.findChild<QAction*>(QStringLiteral("ActSichern"))->trigger();
        ASSERT_TRUE(folder.Dialogs().Meldungen().contains(QStringLiteral("Flugbuch gesichert !")))
            << qPrintable(folder.Dialogs().Meldungen().join('\n'));

        // An expense entered on the tab after the backup.
        spesen->ViewModel()->OnEditKontoItem = [](TAusgabenViewModel& vm) {
            vm.KontoItem()->Text = QStringLiteral("Hotel");
            vm.KontoItem()->CoAlpha = QStringLiteral("EUR");
            vm.KontoItem()->Betrag = 89.0;
            vm.KontoItem()->BetragEuro = -89.0;
            return true;
        };
        QTest::mouseClick(spesen->findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
        ASSERT_EQ(texte(TSpesenViewModel::spText), (QStringList{"Reisevorschuss", "Hotel"}));
        ASSERT_EQ(texte(TSpesenViewModel::spStand).last(), QStringLiteral("-39,00 €"));

        ASSERT_TRUE(Wiederherstellen(form, pruefen));
        ASSERT_EQ(form.Spesenframe(), spesen);
        EXPECT_EQ(Rows(QStringLiteral("select Text from kontoeuro")), QStringList{"Reisevorschuss"});
        EXPECT_EQ(texte(TSpesenViewModel::spText), QStringList{"Reisevorschuss"});
        EXPECT_EQ(texte(TSpesenViewModel::spStand), QStringList{"50,00 €"});
        EXPECT_EQ(grid->rowCount(), 2);
    }
}

// A restore with a rotation on the detail tab: the tab shows the rotation as
// the restored logbook holds it, and nothing when that logbook has none there.
TEST_F(MainformSicherungTest, AnOpenDetailTabShowsTheRestoredRotationAtOnce)
{
    Eintrag(D(2020, 1, 1), "LH", "FRA", "FO", "A320");
    Aktuell().SetAktDay(D(2021, 3, 5));
    const struct {
        const char* fall;
        bool imArchiv;   // the rotation of 06.03. is in the backup (LH100, LH101)
        std::string danach;
        std::string kopf;
    } faelle[] = {
        {"legs added after the backup", true, "LH100 LH101", "06.Mrz.21 - 06:00\n06.Mrz.21 - 09:00"},
        {"the rotation came after the backup", false, "", "---"},
    };
    for (const auto& f : faelle) {
        for (const bool pruefen : {true, false}) {
            SCOPED_TRACE(std::string(f.fall) + (pruefen ? ", logbook check Ja" : ", logbook check Nein"));
            Einstellen();
            Exec(QStringLiteral("delete from flugdat"));
            Exec(QStringLiteral("delete from flugbuch"));
            if (f.imArchiv) {
                Speichere(Flight("FRA", "MUC", DT(2021, 3, 6, 6, 0), 60, "LH100", 1));
                Speichere(Flight("MUC", "FRA", DT(2021, 3, 6, 8, 0), 60, "LH101", 2));
            }
            ASSERT_TRUE(TFlugbuchService::Neuaufbau(true, D(2021, 1, 1)));
            {
                TMainViewModel vm;
                ASSERT_TRUE(vm.FlugbuchSichern(Einstellungen().Speichern.Pfad));
            }
            TMainform form;
            // After the backup the day's duty grows by two legs (or is new).
            const int leg = f.imArchiv ? 3 : 1;
            Speichere(Flight("FRA", "MUC", DT(2021, 3, 6, 11, 0), 60, "LH102", leg));
            Speichere(Flight("MUC", "FRA", DT(2021, 3, 6, 13, 0), 60, "LH103", leg + 1));
            ASSERT_TRUE(TFlugbuchService::Neuaufbau(true, D(2021, 1, 1)));

            // "Detail" on the rotation in the roster chart.
            TEinsatzPlanViewModel* plan = form.Einsatzplan()->ViewModel();
            TUmlaufList* liste = plan->UmlaufList();
            for (int i = 0; i < liste->Count(); ++i)
                if (DateOf(liste->GetUml(i)->Datum()->UTCStart()) == D(2021, 3, 6))
                    plan->SetCurrent(liste->GetUml(i));
            ASSERT_NE(plan->Current(), nullptr);
            plan->ShowDetail();
            ASSERT_NE(form.Detail(), nullptr);
            TDetailframe* detail = form.Detail();
            auto fluege = [detail] {
                QStringList nr;
                for (int r = 0; r < detail->Model()->RowCount(); ++r)
                    if (!detail->Model()->IstTagZeile(r))
                        nr << detail->Model()->Text(TDetailGridModel::cFlugNr, r);
                return nr.join(QLatin1Char(' ')).toStdString();
            };
            ASSERT_EQ(fluege(), f.imArchiv ? "LH100 LH101 LH102 LH103" : "LH102 LH103");

            ASSERT_TRUE(Wiederherstellen(form, pruefen));
            ASSERT_EQ(form.Detail(), detail);
            EXPECT_EQ(fluege(), f.danach);
            EXPECT_EQ(detail->Model()->RowCount(), f.imArchiv ? 3 : 0);
            EXPECT_EQ(detail->Kopflabel()->text().toStdString(), f.kopf);
            for (QLabel* l : {detail->UmlNrLabel(), detail->BZWLabel(), detail->Spesenlabel(), detail->BriefLabel()})
                EXPECT_EQ(l->text() == QLatin1String("---"), !f.imArchiv) << qPrintable(l->objectName());
        }
    }
}

// A restore with the notices open: birthdays and duties of the coming week
// are those of the restored logbook at once, and nothing else pops up.
TEST_F(MainformSicherungTest, OpenNoticesShowTheRestoredLogbookAtOnce)
{
    Eintrag(D(2020, 1, 1), "LH", "FRA", "FO", "A320");
    for (const bool pruefen : {true, false}) {
        SCOPED_TRACE(pruefen ? "logbook check Ja" : "logbook check Nein");
        Einstellen();
        Einstellungen().Einstell.Hinweis = true;
        Einstellungen().Einstell.Geburtstag = true;
        Einstellungen().TipOfTheDay.OnStart = false;
        HinweisListe().Clear();
        Exec(QStringLiteral("delete from flugdat"));
        Exec(QStringLiteral("delete from flugbuch"));
        Exec(QStringLiteral("delete from geburtstag"));
        Speichere(Flight("FRA", "MUC", DT(2021, 3, 6, 6, 0), 60, "LH100", 1));
        ASSERT_TRUE(TFlugbuchService::Neuaufbau(true, D(2021, 1, 1)));
        {
            TMainViewModel vm;
            ASSERT_TRUE(vm.FlugbuchSichern(Einstellungen().Speichern.Pfad));
        }
        // After the backup: a birthday today, tomorrow's flight cancelled, one the day after.
        ASSERT_TRUE(TFlugbuchService::SpeichereGeburtstage({{QStringLiteral("0305"), 1980, QStringLiteral("Anna Schmidt")}}, {})
                        .Gespeichert);
        Exec(QStringLiteral("delete from flugdat where Flugnr = 'LH100'"));
        Speichere(Flight("FRA", "MUC", DT(2021, 3, 7, 6, 0), 60, "LH300", 1));
        ASSERT_TRUE(TFlugbuchService::Neuaufbau(true, D(2021, 1, 1)));

        TMainform form;
        // An alarm the logbook check raised about the logbook in place.
        auto alarm = std::make_unique<THinweis>();
        alarm->SetTitel(QStringLiteral("Doppelter Eintrag"));
        alarm->SetDetail(QStringLiteral(" Datum :07.03.2021 1 1"));
        THinweis::AddToHinweisList(std::move(alarm));
        form.findChild<QAction*>(QStringLiteral("ActHinweis"))->trigger();
        THinweisframe* hinweise = form.Hinweisframe();
        ASSERT_EQ(form.Tabs()->currentWidget(), hinweise->parentWidget());
        ASSERT_TRUE(hinweise->MeldungPanel()->Html().contains(QStringLiteral("Doppelter Eintrag")));
        ASSERT_TRUE(hinweise->GeburtstagPanel()->Html().contains(QStringLiteral("Anna Schmidt")));
        ASSERT_TRUE(hinweise->EinsatzPanel()->Html().contains(QStringLiteral("LH300")));
        ASSERT_FALSE(hinweise->EinsatzPanel()->Html().contains(QStringLiteral("LH100")));

        ASSERT_TRUE(Wiederherstellen(form, pruefen));
        EXPECT_EQ(form.Tabs()->currentWidget(), hinweise->parentWidget());
        EXPECT_FALSE(hinweise->GeburtstagPanel()->isVisibleTo(hinweise));
        EXPECT_FALSE(hinweise->GeburtstagPanel()->Html().contains(QStringLiteral("Anna Schmidt")));
        EXPECT_TRUE(hinweise->EinsatzPanel()->Html().contains(QStringLiteral("Morgen")));
        EXPECT_TRUE(hinweise->EinsatzPanel()->Html().contains(QStringLiteral("LH100")));
        EXPECT_FALSE(hinweise->EinsatzPanel()->Html().contains(QStringLiteral("LH300")));
        EXPECT_FALSE(hinweise->MeldungPanel()->Html().contains(QStringLiteral("Doppelter Eintrag")));
    }
    HinweisListe().Clear();
}

TEST_F(MainformSicherungTest, TheArchivesDayComesFromItsNameElseFromTheFile)
{
    folder.WriteFile(QStringLiteral("Sicherung/backupquarn210305.qv"), "x");
    folder.WriteFile(QStringLiteral("Sicherung/BACKUPQUARN191231.QV"), "x");
    folder.WriteFile(QStringLiteral("Sicherung/backupquarn211305.qv"), "x");
    folder.WriteFile(QStringLiteral("Sicherung/Backup vom Urlaub.qv"), "x");
    const TDateTime geschrieben = DateOf(FromQDateTime(QDateTime::currentDateTime()));
    const struct {
        const char* name;
        TDateTime tag;
    } faelle[] = {{"backupquarn210305.qv", D(2021, 3, 5)},
                  {"BACKUPQUARN191231.QV", D(2019, 12, 31)},
                  {"backupquarn211305.qv", geschrieben},   // no month 13: the file's day
                  {"Backup vom Urlaub.qv", geschrieben},
                  {"weg.qv", 0}};                          // not there
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_DOUBLE_EQ(TMainViewModel::SicherungsDatum(folder.File(QStringLiteral("Sicherung/") + QString::fromLatin1(f.name))),
                         f.tag);
    }
}

// An archive whose logbook cannot be opened (here no database at all, with
// settings of its own): the logbook and the settings it replaced are kept
// until the restored logbook is open, so they come back, and nothing of the
// replacement is left over.
TEST_F(MainformSicherungTest, ARestoredLogbookThatCannotBeOpenedGivesTheReplacedOneBack)
{
    folder.WriteFile(QStringLiteral("Fremd/quarnpers.s3db"), "kein Flugbuch, nur Text");
    folder.WriteFile(QStringLiteral("Fremd/Zodavi.ini"), "[User]\r\nName=ARCHIV\r\n");
    {
        TBackupFile backup;
        ASSERT_TRUE(QDir().mkpath(Einstellungen().Speichern.Pfad));
        ASSERT_TRUE(backup.Backup({folder.File(QStringLiteral("Fremd/quarnpers.s3db")),
                                   folder.File(QStringLiteral("Fremd/Zodavi.ini"))},
                                  Archiv()));
    }
    Flug(DT(2021, 3, 1, 6, 0), "LH100");
    folder.WriteFile(QStringLiteral("Zodavi.ini"), "[User]\r\nName=MEIER\r\n");
    TMainViewModel vm;
    folder.Dialogs().Clear();
    folder.Dialogs().PushJaNein(false);
    EXPECT_FALSE(vm.FlugbuchWiederherstellen(Archiv()));

    ASSERT_FALSE(folder.Dialogs().Meldungen().isEmpty());
    const QString meldung = folder.Dialogs().Meldungen().last();
    EXPECT_TRUE(meldung.startsWith(QStringLiteral("Flugbuch NICHT wiederhergestellt"))) << qPrintable(meldung);
    EXPECT_TRUE(meldung.contains(QStringLiteral("Das bisherige Flugbuch ist unverändert."))) << qPrintable(meldung);
    EXPECT_TRUE(priv->IsConnected());
    EXPECT_EQ(Fluege(), QStringList{"2021-03-01|LH100"});
    EXPECT_EQ(folder.ReadFile(QStringLiteral("Zodavi.ini")), "[User]\r\nName=MEIER\r\n");
    EXPECT_EQ(Einstellungen().User.Name, "MEIER");
    EXPECT_FALSE(ErsetzungOffen());
    EXPECT_EQ(QDir(ErsetzungsOrdner()).entryList(QDir::Files), QStringList());
}

// The expense account started on its tab since the program's start: the
// backup holds the settings in force then, so after the restore the account
// is still started, in the program, on the tab and in the settings file.
TEST_F(MainformSicherungTest, ABackupHoldsTheSettingsChangedSinceTheStart)
{
    // The settings file as the program found it at its start: no account yet.
    Einstellungen().Spesen.Start = 0;
    ASSERT_TRUE(SpeicherEinstellungen());
    TMainform form;
    TSpesenFrame* spesen = ZeigeSpesen(form);
    ASSERT_NE(spesen, nullptr);
    auto* startdatum = spesen->findChild<QDateEdit*>(QStringLiteral("KontoDateEdit"));
    auto* aktivieren = spesen->findChild<QPushButton*>(QStringLiteral("AktivButton"));
    ASSERT_NE(startdatum, nullptr);
    ASSERT_NE(aktivieren, nullptr);
    ASSERT_TRUE(aktivieren->isVisibleTo(spesen));
    startdatum->setDate(QDate(2021, 2, 1));
    folder.Dialogs().Clear();
    folder.Dialogs().PushJaNein(true);   // "Spesen älter als 01.02.21 löschen"
    QTest::mouseClick(aktivieren, Qt::LeftButton);
    ASSERT_DOUBLE_EQ(Einstellungen().Spesen.Start, D(2021, 2, 1));
    ASSERT_FALSE(aktivieren->isVisibleTo(spesen));

    folder.Dialogs().Clear();
    folder.Dialogs().PushJaNein(true);
    form.findChild<QAction*>(QStringLiteral("ActSichern"))->trigger();
    ASSERT_TRUE(folder.Dialogs().Meldungen().contains(QStringLiteral("Flugbuch gesichert !")))
        << qPrintable(folder.Dialogs().Meldungen().join('\n'));

    ASSERT_TRUE(Wiederherstellen(form, false));
    EXPECT_DOUBLE_EQ(Einstellungen().Spesen.Start, D(2021, 2, 1));
    EXPECT_DOUBLE_EQ(TIniFile(folder.File(QStringLiteral("Zodavi.ini"))).ReadDate(QStringLiteral("Spesen"),
                                                                                   QStringLiteral("Start"), 0),
                     D(2021, 2, 1));
    EXPECT_FALSE(aktivieren->isVisibleTo(spesen)) << "the tab asks for a start date again";
    EXPECT_TRUE(spesen->KontoGrid()->isVisibleTo(spesen));
}

// Block times typed into a leg and not saved, then a restore agreed to: its
// question said that what was changed since the backup goes, so no other
// question asks to save the edit; the logbook is the archive's, in the
// database and in the grid, whether the logbook check runs afterwards or not.
TEST_F(MainformSicherungTest, ARestoreAgreedToDropsUnsavedLogbookEditsWithoutAsking)
{
    using C = TFlugbuchGridModel;
    Eintrag(D(2020, 1, 1), "LH", "FRA", "FO", "A320");
    Aktuell().SetAktDay(D(2021, 3, 5));
    const QString legs = QStringLiteral("select Tag, Leg, Flugnr, Von, Nach, Ab, An, IstAb, IstAn from flugdat "
                                        "order by Tag, Leg");
    for (const bool pruefen : {true, false}) {
        SCOPED_TRACE(pruefen ? "logbook check Ja" : "logbook check Nein");
        Einstellen();
        Exec(QStringLiteral("delete from flugdat"));
        Exec(QStringLiteral("delete from flugbuch"));
        Speichere(Flight("FRA", "MUC", DT(2021, 3, 1, 6, 0), 60, "LH100", 1));
        ASSERT_TRUE(TFlugbuchService::Neuaufbau(true, D(2021, 1, 1)));
        const QStringList gesichert = Rows(legs);

        TMainform form;
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        folder.Dialogs().Clear();
        folder.Dialogs().PushJaNein(true);
        form.findChild<QAction*>(QStringLiteral("ActSichern"))->trigger();
        ASSERT_TRUE(folder.Dialogs().Meldungen().contains(QStringLiteral("Flugbuch gesichert !")))
            << qPrintable(folder.Dialogs().Meldungen().join('\n'));

        TFlugbuchframe* flugbuch = form.Flugbuch();
        ASSERT_NE(flugbuch, nullptr);
        form.Tabs()->setCurrentWidget(flugbuch->parentWidget());
        QApplication::setActiveWindow(&form);
        QTableView* grid = flugbuch->Grid();
        auto zeile = [flugbuch] {
            for (int r = 1; r < flugbuch->Model()->RowCount(); ++r)
                if (const TFlugbuchitem* f = flugbuch->Model()->FlugDerZeile(r); f && f->FlugNr() == QLatin1String("LH100"))
                    return r;
            return -1;
        };
        auto zeiten = [flugbuch, &zeile] {
            QStringList t;
            for (const int c : {C::cAb, C::cAn, C::cBlock})
                t << flugbuch->Model()->Text(c, zeile());
            return t;
        };
        ASSERT_GT(zeile(), 0);
        const QStringList gezeigt = zeiten();
        KlickeZelle(grid, zeile(), C::cAb);
        TippeInZelle(grid, "0612");
        TippeInZelle(grid, "0715");
        ASSERT_EQ(zeiten().join(' ').toStdString(), "06:12 07:15 01:03");
        ASSERT_TRUE(flugbuch->ViewModel()->Modified());

        EXPECT_TRUE(Wiederherstellen(form, pruefen));
        const QStringList fragen = folder.Dialogs().Fragen();
        EXPECT_EQ(fragen.size(), 2) << qPrintable(fragen.join(QStringLiteral("\n--\n")));
        EXPECT_TRUE(fragen.first().contains(QStringLiteral("Flugbuch jetzt wiederherstellen?")));
        EXPECT_TRUE(fragen.last().contains(QStringLiteral("Flugbuch auf Fehler überprüfen")));
        EXPECT_FALSE(flugbuch->ViewModel()->Modified());
        EXPECT_EQ(Rows(legs).join('\n').toStdString(), gesichert.join('\n').toStdString());
        ASSERT_GT(zeile(), 0);
        EXPECT_EQ(zeiten().join(' ').toStdString(), gezeigt.join(' ').toStdString());
    }
}

}   // namespace
