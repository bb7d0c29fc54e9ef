/*
 * Drives the program start step by step against a temporary program folder. ProgrammVorbereiten
 * reads the ini files and clears temp, ZeigeStartbild may show the start picture,
 * ProgrammModuleErzeugen creates the databases while status texts go out on the message bus, and
 * TMainform shows the window. Settings, profile history and profile status are process-wide, so
 * TearDown resets them, and the loops reset the settings again on every pass. Helpers write a
 * small common database and produce common database bytes damaged in one of three ways.
 */
#include "ui/Programmstart.h"

#include "core/CommonSchema.h"
#include "core/Datacom.h"
#include "core/Einstellungen.h"
#include "core/FormatSettings.h"
#include "core/Messages.h"
#include "core/MyMessageManager.h"
#include "core/Pfade.h"
#include "import/PDFImport.h"
#include "core/Profil.h"
#include "tests/support/TempProgramFolder.h"
#include "ui/Mainform.h"
#include "ui/Splashform.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QSqlQuery>
#include <QTabWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

class ProgrammstartTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // These singletons survive between tests, and every test here fills them through
        // ProgrammVorbereiten.
        Einstellungen() = TEinstellungen{};
        ProfilHistorie().Clear();
        ProfilStatus() = TProfilStatus{};
    }
    void WriteStartbild(const QSize& size)
    {
        // A solid-colour RGB image saved as start.bmp in the program folder. A failing ASSERT here
        // only leaves this helper, not the calling test.
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(200, 30, 30));
        ASSERT_TRUE(image.save(folder.File(QStringLiteral("start.bmp")), "BMP"));
    }
    TTempProgramFolder folder;
};

TEST_F(ProgrammstartTest, PreparesFoldersStateAndSettingsInOrder)
{
    folder.WriteFile(QStringLiteral("temp/alt.txt"), "vom letzten Lauf");
    // ShowCmd=2 is on disk before preparation; the test expects it to be rewritten as ShowCmd=1.
    folder.WriteFile(QStringLiteral("quarn2.ini"), "[Main]\r\nShowCmd=2\r\n");
    folder.WriteFile(QStringLiteral("Zodavi.ini"), "[Pilot]\r\nFirma=GW\r\n[Einstell]\r\nStartbild=0\r\n");
    // The separator is set to '.' first, so the later check proves that preparation sets ',' and
    // did not just find it there.
    FormatSettings().DecimalSeparator = QLatin1Char('.');

    ASSERT_TRUE(ProgrammVorbereiten(folder.Path()));
    // The separator must be ',' after preparation, whatever it was before.
    EXPECT_EQ(FormatSettings().DecimalSeparator, QLatin1Char(','));
    EXPECT_FALSE(QFile::exists(folder.File(QStringLiteral("temp/alt.txt"))));
    EXPECT_EQ(folder.ReadFile(QStringLiteral("quarn2.ini")), QByteArray("[Main]\r\nShowCmd=1\r\n"));
    EXPECT_EQ(AktFirma(), QStringLiteral("GW"));
    EXPECT_FALSE(Einstellungen().Einstell.Startbild);
    EXPECT_EQ(TPDFImport::PDFPath(), folder.Path());
    EXPECT_TRUE(folder.Dialogs().Calls().isEmpty());
}

TEST_F(ProgrammstartTest, MissingDataFolderEndsBeforeAnythingElse)
{
    TTempProgramFolder noData(false);
    noData.WriteFile(QStringLiteral("temp/alt.txt"), "bleibt");
    noData.WriteFile(QStringLiteral("Zodavi.ini"), "[Pilot]\r\nFirma=GW\r\n");
    // The folder is built with false, and preparation must fail on it after showing exactly one
    // dialog.
    EXPECT_FALSE(ProgrammVorbereiten(noData.Path()));
    EXPECT_EQ(noData.Dialogs().Calls().size(), 1);
    // The temp file still exists, so cleaning temp happens only after the check that failed here.
    EXPECT_TRUE(QFile::exists(noData.File(QStringLiteral("temp/alt.txt"))));
    // The firm stays at "LH" although Zodavi.ini says GW, because the ini is never read when
    // preparation stops early.
    EXPECT_EQ(AktFirma(), QStringLiteral("LH"));   // settings never read
}

TEST_F(ProgrammstartTest, StartPictureOnlyWhenAskedForAndLoadable)
{
    ASSERT_TRUE(ProgrammVorbereiten(folder.Path()));
    EXPECT_EQ(ZeigeStartbild(), nullptr);   // no start.bmp on a first start

    // NormPos gives left, top, right, bottom. The picture is expected at (40, 50), the main
    // window's top-left corner.
    folder.WriteFile(QStringLiteral("quarn2.ini"), "[Main]\r\nNormPos=40,50,840,650\r\nShowCmd=1\r\n");
    WriteStartbild(QSize(320, 200));
    // Even with a loadable start.bmp, a false setting means no picture.
    Einstellungen().Einstell.Startbild = false;
    EXPECT_EQ(ZeigeStartbild(), nullptr);

    Einstellungen().Einstell.Startbild = true;
    std::unique_ptr<TSplashform> form(ZeigeStartbild());
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->size(), QSize(320, 200));
    EXPECT_EQ(form->pos(), QPoint(40, 50));   // where the main window will appear

    // Bytes that are not an image make loading fail, so no form is returned.
    folder.WriteFile(QStringLiteral("start.bmp"), "kein Bild");
    EXPECT_EQ(ZeigeStartbild(), nullptr);
}

// A small database standing for the one the build ships.
void WriteCommonDatabase(const QString& file, const QString& marker)
{
    // The parent folder (Vorlagen or Data) may not exist yet in a new program folder.
    QDir().mkpath(QFileInfo(file).absolutePath());
    {
        // A named connection keeps this setup apart from the default one. The inner block destroys
        // the handle before removeDatabase, which needs the connection to be out of use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("setup"));
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(CommonSchema::CreateTable(db, *CommonSchema::Tabelle(QStringLiteral("delaycodes"))));
        ASSERT_TRUE(CommonSchema::CreateTable(db, *CommonSchema::Tabelle(QStringLiteral("airports"))));
        QSqlQuery q(db);
        // The marker bound to delay code 93 is what Finddelay("93") returns later. "ausgeliefert"
        // and "eigene" tell which file the program opened.
        q.prepare(QStringLiteral("insert into delaycodes (code, Bezeichnung) values (93, :pText)"));
        q.bindValue(QStringLiteral(":pText"), marker);
        ASSERT_TRUE(q.exec());
        // airports over several pages, so that a copy cut in the middle loses some
        ASSERT_TRUE(q.exec(QStringLiteral("insert into airports (AIRPKurz, AIRPLang) values ('MUC', 'EDDM')")));
        // 200 rows named X1 to X200, each with 80 hex characters, so the table fills several
        // pages.
        ASSERT_TRUE(q.exec(QStringLiteral("insert into airports (AIRPKurz, Name) with recursive n(i) as "
                                          "(select 1 union all select i + 1 from n where i < 200) "
                                          "select 'X' || i, hex(randomblob(40)) from n")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("setup"));
}

struct TStartStatus {
    QStringList Texte;
    QList<const QObject*> Sender;
};

// Status texts and their senders are recorded only while the modules are created. The subscription
// is dropped before return, so the caller's status object is not referenced afterwards.
TProgrammModule ErzeugeModule(TStartStatus& status)
{
    auto& bus = TMyMessageManager::Instance();
    const auto id = bus.SubscribeToMessage<TInfoMessage>([&status](const QObject* sender, TInfoMessage& m) {
        status.Texte << m.Text();
        status.Sender << sender;
    });
    TProgrammModule module = ProgrammModuleErzeugen(*qApp);
    bus.Unsubscribe<TInfoMessage>(id);
    return module;
}

// The seven texts of a full start, in order. ModulesAreCreatedWithStatusTextsOnTheBus pairs them
// by index with their senders: the first two and the last have no sender, and the middle four come
// from the Datacom.
const QStringList kStartTexte{QStringLiteral("Update..."),          QStringLiteral("Update..."),
                              QStringLiteral("Connect CommonDB..."), QStringLiteral("Connect CommonDB...Speedup"),
                              QStringLiteral("Check Tables..."),     QStringLiteral("Check Tables..Done."),
                              QStringLiteral("Start")};

TEST_F(ProgrammstartTest, ModulesAreCreatedWithStatusTextsOnTheBus)
{
    ASSERT_TRUE(ProgrammVorbereiten(folder.Path()));
    WriteCommonDatabase(folder.File(QStringLiteral("Vorlagen/quarncomm.s3db")), QStringLiteral("ausgeliefert"));
    TStartStatus status;
    TProgrammModule module = ErzeugeModule(status);
    EXPECT_EQ(module.Startbild, nullptr);
    EXPECT_EQ(status.Texte, kStartTexte);
    ASSERT_NE(module.Datacom, nullptr);
    EXPECT_EQ(status.Sender, (QList<const QObject*>{nullptr, nullptr, module.Datacom.get(), module.Datacom.get(),
                                                    module.Datacom.get(), module.Datacom.get(), nullptr}));
    // Creating the modules also sets the application font.
    EXPECT_EQ(QApplication::font().family(), QStringLiteral("Segoe UI"));

    // the first start copies the shipped database into the data folder and completes it
    EXPECT_TRUE(module.Datacom->IsConnected());
    EXPECT_EQ(TDatacom::Instance(), module.Datacom.get());
    // The marker of the Vorlagen file proves that the shipped database was copied into Data.
    EXPECT_EQ(module.Datacom->Finddelay(QStringLiteral("93")), QStringLiteral("ausgeliefert"));
    // The written template has only delaycodes and airports, so layinfo can only exist because the
    // start added it.
    EXPECT_TRUE(module.Datacom->isTableVorhanden(QStringLiteral("layinfo")));
    EXPECT_TRUE(folder.Dialogs().Calls().isEmpty());
    EXPECT_TRUE(QFile::exists(folder.File(QStringLiteral("Vorlagen/quarncomm.s3db"))));

    // the layover folder's files are tracked from the start on
    ASSERT_NE(module.PendingLayover, nullptr);
    // A ly_Check message on the bus must make the module's PendingLayover scan right away.
    TMyMessageManager::Instance().Send<TLayoverMessage>(nullptr, TLayoverState::ly_Check, QString());
    EXPECT_TRUE(module.PendingLayover->ScanDone());
}

TEST_F(ProgrammstartTest, UsersCommonDatabaseIsNeverReplaced)
{
    ASSERT_TRUE(ProgrammVorbereiten(folder.Path()));
    WriteCommonDatabase(folder.File(QStringLiteral("Vorlagen/quarncomm.s3db")), QStringLiteral("ausgeliefert"));
    WriteCommonDatabase(folder.File(QStringLiteral("Data/quarncomm.s3db")), QStringLiteral("eigene"));
    TStartStatus status;
    TProgrammModule module = ErzeugeModule(status);
    // An existing Data file with marker "eigene" is opened as it is, even though a shipped
    // template exists.
    EXPECT_EQ(module.Datacom->Finddelay(QStringLiteral("93")), QStringLiteral("eigene"));
}

TEST_F(ProgrammstartTest, MissingCommonDatabaseIsReportedAndTheStartGoesOn)
{
    ASSERT_TRUE(ProgrammVorbereiten(folder.Path()));
    TStartStatus status;
    {
        TProgrammModule module = ErzeugeModule(status);
        ASSERT_NE(module.Datacom, nullptr);
        EXPECT_FALSE(module.Datacom->IsConnected());
        EXPECT_EQ(status.Texte, kStartTexte);
        // Exactly one message, which says the database was not found, not that it is damaged.
        ASSERT_EQ(folder.Dialogs().Meldungen().size(), 1);
        EXPECT_TRUE(folder.Dialogs().Meldungen().first().startsWith(QStringLiteral("Datenbank nicht gefunden\n")));
        EXPECT_EQ(folder.Dialogs().Calls().first().Titel, QStringLiteral("Common"));

        // The main window must still show and close with an unconnected common database.
        TMainform main;
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        main.close();
    }
    EXPECT_EQ(TDatacom::Instance(), nullptr);   // gone with the program
    // Showing the main window adds no second report about the missing database.
    EXPECT_EQ(folder.Dialogs().Meldungen().size(), 1);
}

// The order here matches the index order of the reason texts in the two damaged-database tests.
const char* const kSchaeden[] = {"zero bytes", "table-less", "cut in the middle"};

// The bytes of a common database damaged in the way named.
QByteArray Beschaedigt(const TTempProgramFolder& ort, const QString& fall)
{
    if (fall == QLatin1String("zero bytes"))
        return {};
    const QString muster = ort.File(QStringLiteral("muster.s3db"));
    if (fall == QLatin1String("table-less")) {
        // Setting user_version makes SQLite write a database header, giving a non-empty SQLite
        // file with no tables. The handle is released before removeDatabase.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("setup"));
        db.setDatabaseName(muster);
        if (db.open())
            QSqlQuery(db).exec(QStringLiteral("PRAGMA user_version = 7"));
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("setup"));
    } else {
        WriteCommonDatabase(muster, QStringLiteral("eigene"));
    }
    const QByteArray bytes = ort.ReadFile(QStringLiteral("muster.s3db"));
    // The template is removed so that only the returned bytes remain; callers write them wherever
    // they need them.
    QFile::remove(muster);
    // Only the "cut in the middle" case keeps half the bytes. The other cases return the whole
    // file.
    return fall == QLatin1String("cut in the middle") ? bytes.left(bytes.size() / 2) : bytes;
}

QStringList CommonFiles(const TTempProgramFolder& ort)
{
    // Sorted by name so the list can be compared with a fixed, ordered expectation.
    return QDir(ort.File(QStringLiteral("Data"))).entryList({QStringLiteral("quarncomm*")}, QDir::Files, QDir::Name);
}

TEST_F(ProgrammstartTest, DamagedCommonDatabaseIsKeptBesideTheShippedOneThatTakesItsPlace)
{
    // Lower-case reasons, indexed like kSchaeden. This message puts the reason after a colon.
    const QString gruende[] = {QStringLiteral("die Datei ist leer"),
                               QStringLiteral("die Datei enthält keine Tabellen des Programms"),
                               QStringLiteral("die Datei ist unvollständig oder keine SQLite-Datenbank")};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(kSchaeden[i]);
        TTempProgramFolder ort;   // the clock stands at 15.06.2024 12:00:00
        ASSERT_TRUE(ProgrammVorbereiten(ort.Path()));
        WriteCommonDatabase(ort.File(QStringLiteral("Vorlagen/quarncomm.s3db")), QStringLiteral("ausgeliefert"));
        const QByteArray damaged = Beschaedigt(ort, QString::fromUtf8(kSchaeden[i]));
        ort.WriteFile(QStringLiteral("Data/quarncomm.s3db"), damaged);
        const QString file = ort.File(QStringLiteral("Data/quarncomm.s3db"));
        // The damaged file is kept under its own name plus a suffix taken from the folder's fixed
        // clock, so the expected name is known in advance.
        const QString kept = file + QStringLiteral(".beschaedigt-20240615-120000");
        TStartStatus status;
        {
            TProgrammModule module = ErzeugeModule(status);
            EXPECT_EQ(status.Texte, kStartTexte);
            ASSERT_TRUE(module.Datacom->IsConnected());
            EXPECT_EQ(module.Datacom->Finddelay(QStringLiteral("93")), QStringLiteral("ausgeliefert"));
            QSqlQuery q = module.Datacom->GetNewQry();
            // The MUC row with EDDM must be there, which shows the full shipped copy is in use and
            // not the half file.
            ASSERT_TRUE(q.exec(QStringLiteral("select AIRPLang from airports where AIRPKurz = 'MUC'")) && q.next());
            EXPECT_EQ(q.value(0).toString(), QStringLiteral("EDDM"));
            // The query is finished before the module and its connection are destroyed.
            q.finish();

            ASSERT_EQ(ort.Dialogs().Calls().size(), 1);
            EXPECT_EQ(ort.Dialogs().Calls().first().Text,
                      QStringLiteral("Gemeinsame Datenbank beschädigt: ") + gruende[i] + QLatin1Char('\n')
                          + QDir::toNativeSeparators(file)
                          + QStringLiteral("\nDie mitgelieferte Datenbank wurde an ihre Stelle gesetzt.\n"
                                           "Die beschädigte Datei wurde aufbewahrt als\n")
                          + QDir::toNativeSeparators(kept));
            EXPECT_EQ(ort.Dialogs().Calls().first().Titel, QStringLiteral("Common"));
        }
        // The kept file holds the damaged bytes unchanged.
        EXPECT_EQ(ort.ReadFile(QStringLiteral("Data/quarncomm.s3db.beschaedigt-20240615-120000")), damaged);
        EXPECT_EQ(CommonFiles(ort), (QStringList{QStringLiteral("quarncomm.s3db"),
                                                 QStringLiteral("quarncomm.s3db.beschaedigt-20240615-120000")}));
        // TearDown runs once after all three passes, so each pass resets the settings itself.
        Einstellungen() = TEinstellungen{};
    }
}

TEST_F(ProgrammstartTest, DamagedCommonDatabaseWithoutAShippedOneIsReportedAndLeftAlone)
{
    // Capitalised reasons, indexed like kSchaeden. This message puts each reason on its own line,
    // followed by a full stop.
    const QString gruende[] = {QStringLiteral("Die Datei ist leer"),
                               QStringLiteral("Die Datei enthält keine Tabellen des Programms"),
                               QStringLiteral("Die Datei ist unvollständig oder keine SQLite-Datenbank")};
    for (int i = 0; i < 3; ++i) {
        const char* schaden = kSchaeden[i];
        SCOPED_TRACE(schaden);
        TTempProgramFolder ort;
        ASSERT_TRUE(ProgrammVorbereiten(ort.Path()));
        const QByteArray damaged = Beschaedigt(ort, QString::fromUtf8(schaden));
        ort.WriteFile(QStringLiteral("Data/quarncomm.s3db"), damaged);
        const QString file = ort.File(QStringLiteral("Data/quarncomm.s3db"));
        TStartStatus status;
        {
            TProgrammModule module = ErzeugeModule(status);
            EXPECT_EQ(status.Texte, kStartTexte);
            // With no shipped template there is nothing to put in place, so the common database
            // stays unconnected.
            EXPECT_FALSE(module.Datacom->IsConnected());
            ASSERT_EQ(ort.Dialogs().Calls().size(), 1);
            // The file is there: damaged, not missing.
            EXPECT_EQ(ort.Dialogs().Calls().first().Text,
                      QStringLiteral("Datenbank beschädigt\nDatabase=") + QDir::toNativeSeparators(file)
                          + QLatin1Char('\n') + gruende[i] + QStringLiteral(". Die Datei bleibt unverändert."));
            EXPECT_EQ(ort.Dialogs().Calls().first().Titel, QStringLiteral("Common"));
        }
        EXPECT_EQ(ort.ReadFile(QStringLiteral("Data/quarncomm.s3db")), damaged);
        // Nothing is renamed or added: the damaged file is the only quarncomm* entry.
        EXPECT_EQ(CommonFiles(ort), QStringList{QStringLiteral("quarncomm.s3db")});
        Einstellungen() = TEinstellungen{};
    }
}

// Only a missing personal database becomes a new logbook: one of 0 bytes or
// an SQLite file without the program's tables is reported and kept as it is.
TEST_F(ProgrammstartTest, AnEmptyOrTableLessPersonalDatabaseIsReportedAndKept)
{
    // A personal database cut in the middle is covered in ProgrammstartDatenbankTest.cpp, so only
    // these two cases run here.
    for (const char* schaden : {"zero bytes", "table-less"}) {
        SCOPED_TRACE(schaden);
        TTempProgramFolder ort;
        ASSERT_TRUE(ProgrammVorbereiten(ort.Path()));
        WriteCommonDatabase(ort.File(QStringLiteral("Vorlagen/quarncomm.s3db")), QStringLiteral("ausgeliefert"));
        // The helper builds common-database bytes, but empty and table-less files are the same
        // whichever database they are written as.
        const QByteArray datei = Beschaedigt(ort, QString::fromUtf8(schaden));
        ort.WriteFile(QStringLiteral("Data/quarnpers.s3db"), datei);
        TStartStatus status;
        {
            TProgrammModule module = ErzeugeModule(status);
            EXPECT_FALSE(module.DataPriv->IsConnected());
            // The shipped common template is present, so the damaged personal database is the only
            // report.
            ASSERT_EQ(ort.Dialogs().Calls().size(), 1);
            EXPECT_EQ(ort.Dialogs().Calls().first().Text,
                      QStringLiteral("Datenbank beschädigt\n")
                          + QDir::toNativeSeparators(ort.File(QStringLiteral("Data/quarnpers.s3db")))
                          + QStringLiteral("\nDie Datei bleibt unverändert. Bitte aus einer Sicherung wiederherstellen."));
            EXPECT_EQ(ort.Dialogs().Calls().first().Titel, QStringLiteral("Privat"));
        }
        EXPECT_EQ(ort.ReadFile(QStringLiteral("Data/quarnpers.s3db")), datei);
        EXPECT_EQ(QDir(ort.File(QStringLiteral("Data"))).entryList({QStringLiteral("quarnpers*")}, QDir::Files),
                  QStringList{QStringLiteral("quarnpers.s3db")});
        Einstellungen() = TEinstellungen{};
    }
}

TEST_F(ProgrammstartTest, MainWindowShowsTitleAndLogbookTab)
{
    ASSERT_TRUE(ProgrammVorbereiten(folder.Path()));
    folder.WriteFile(QStringLiteral("quarn2.ini"), "[Main]\r\nNormPos=10,20,810,620\r\nShowCmd=1\r\n");
    WriteStartbild(QSize(100, 80));
    TSplashform* startbild = ZeigeStartbild();
    ASSERT_NE(startbild, nullptr);
    // The QPointer becomes null once the start picture is deleted, which lets the test wait for it
    // to close.
    QPointer<TSplashform> guard(startbild);
    {
        TMainform main;
        // The main window takes the start picture so that its first timer tick can close it.
        main.SetStartbild(startbild);
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        EXPECT_TRUE(main.windowTitle().startsWith(QStringLiteral("Quarn-Log    Version : 2.4.8"))) << qPrintable(main.windowTitle());
        QStringList sichtbar;
        // The texts of the visible tabs are collected in tab order; hidden tabs are skipped.
        for (int i = 0; i < main.Tabs()->count(); ++i)
            if (main.Tabs()->isTabVisible(i))
                sichtbar << main.Tabs()->tabText(i);
        EXPECT_EQ(sichtbar, (QStringList{"Profil", "Flugbuch", "Airport-Liste", "Spesen", "Hinweis"}));
        EXPECT_NE(main.Einsatzplan(), nullptr);
        // NormPos 10,20,810,620 gives a width of 810 - 10 = 800 and a height of 620 - 20 = 600.
        EXPECT_EQ(main.geometry().size(), QSize(800, 600));
        EXPECT_FALSE(main.isMaximized());

        // the first timer tick closes the start picture
        QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), 5000);

        main.showMinimized();
        // BringToFront must restore a minimized window.
        main.BringToFront();
        EXPECT_FALSE(main.isMinimized());

        main.move(30, 40);
        main.close();
    }
    // closing writes placement and settings
    EXPECT_TRUE(folder.ReadFile(QStringLiteral("quarn2.ini")).contains("ShowCmd=1"));
    // Closing also writes the settings, including gestartet=0 in the [Programm] section.
    EXPECT_TRUE(folder.ReadFile(QStringLiteral("Zodavi.ini")).contains("[Programm]\r\ngestartet=0"));
}

}   // namespace
