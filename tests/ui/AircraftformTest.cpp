// The aircraft and aircraft-type windows over a small common database: the
// shortcut letters, the registrations without a type, adding a type through
// ShowAirTypeForm, and a save the database refuses, which keeps the input.
#include "ui/AirTypeForm.h"
#include "ui/Aircraftform.h"

#include "core/CommonSchema.h"
#include "core/Datacom.h"
#include "core/Messages.h"
#include "model/AircraftTabelle.h"
#include "Framework/RadioGroup.h"
#include "tests/support/SqlFixture.h"
#include "tests/support/TempProgramFolder.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace {

class AircraftFenster : public ::testing::Test {
protected:
    void SetUp() override
    {
        {
            // A connection of its own fills the database before TDatacom opens it. It is closed
            // and then removed only after the block has ended and db is gone, because
            // QSqlDatabase::removeDatabase warns about a connection still held by a QSqlDatabase
            // object.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("aircraft-setup"));
            db.setDatabaseName(folder.File(QStringLiteral("Data/quarncomm.s3db")));
            ASSERT_TRUE(db.open());
            for (const char* t : {"aircraft", "aircrafttypes"}) {
                QString error;
                ASSERT_TRUE(CommonSchema::CreateTable(db, *CommonSchema::Tabelle(QString::fromLatin1(t)), &error));
            }
            QSqlQuery q(db);
            // The type with the empty name is a row of its own, so there are four, but it gives no
            // shortcut letter. The letters come from A320, B737 and A321 alone: "A" and "B".
            Insert(q, QStringLiteral("insert into aircrafttypes (Type, Hersteller) values (?, ?)"),
                   {{"A320", "Airbus"}, {"B737", "Boeing"}, {"A321", "Airbus"}, {"", "leer"}});
            // D-AXXX has an empty type and D-ANUL a NULL one. The tests below show that only the
            // empty one counts as a registration without a type.
            Insert(q, QStringLiteral("insert into aircraft (Tailsign, Type, Status, Von, Bis) values (?, ?, ?, ?, ?)"),
                   {{"D-AIBC", "A320", 0, "2010-01-01", "2030-12-31"},
                    {"D-ABEA", "B737", 0, "2010-01-01", "2030-12-31"},
                    {"D-AXXX", "", 0, QVariant(), QVariant()},
                    {"D-ANUL", QVariant(), 0, QVariant(), QVariant()}});
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("aircraft-setup"));
        datacom = std::make_unique<TDatacom>();
        ASSERT_TRUE(datacom->IsConnected());
    }
    // Both windows are reached through Instance() and so outlive a test. They are hidden and
    // closed here while the connection still exists, and datacom goes last.
    void TearDown() override
    {
        TAircraftform* f = TAircraftform::Instance();
        f->hide();
        f->Deaktivieren();
        TAirTypeForm::Instance()->Schliessen();
        datacom.reset();
    }

    // Gives the first column of every result row as text. A statement that fails fails the test
    // and gives an empty list.
    QStringList Zeilen(const QString& sql)
    {
        QStringList result;
        QSqlQuery q = datacom->GetNewQry();
        EXPECT_TRUE(q.exec(sql));
        while (q.next())
            result << q.value(0).toString();
        return result;
    }

    // Closes the modal window that the next call opens, with OK.
    static void SchliesseMitOk()
    {
        // A zero timer fires only once an event loop runs, which is the modal window's own loop
        // after the next call has opened it. If no modal window is active at that moment, nothing
        // is closed and the call keeps waiting.
        QTimer::singleShot(0, [] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                d->accept();
        });
    }

    TTempProgramFolder folder;
    std::unique_ptr<TDatacom> datacom;
};

TEST_F(AircraftFenster, LettersComeFromTheStoredTypesAndAnEmptyTypeGivesNoTab)
{
    for (const char* tabelle : {"aircraft", "aircrafttypes"}) {
        SCOPED_TRACE(tabelle);
        TAircraftTabelle t(QString::fromLatin1(tabelle));
        // Both tables give the same letters: "Alle" first, then one letter per first character of
        // a non-empty type.
        EXPECT_EQ(t.Buchstaben(), (QStringList{"Alle", "A", "B"}));
    }
}

TEST_F(AircraftFenster, ALetterShowsItsTypesAndAlleShowsEveryRowAgain)
{
    TAircraftTabelle t(QStringLiteral("aircrafttypes"));
    ASSERT_EQ(t.Zeilen(), 4);
    // The letter "A" keeps A320 and A321 in the order they were stored. B737 and the empty type
    // drop out, and "Alle" brings all four back.
    t.SetBuchstabe(QStringLiteral("A"));
    QStringList typen;
    for (int i = 0; i < t.Zeilen(); ++i)
        typen << t.Wert(i, QStringLiteral("type")).toString();
    EXPECT_EQ(typen, (QStringList{"A320", "A321"}));
    t.SetBuchstabe(QStringLiteral("Alle"));
    EXPECT_EQ(t.Zeilen(), 4);
}

TEST_F(AircraftFenster, RegistrationsWithAnEmptyTypeAreListedButNotThoseWithout)
{
    EXPECT_EQ(TAircraftTabelle::TailsignsOhneTyp(), QStringList{"D-AXXX"});
    QSqlQuery q = datacom->GetNewQry();
    // Once D-AXXX has a type, none is listed, although D-ANUL still has a NULL type.
    ASSERT_TRUE(q.exec(QStringLiteral("update aircraft set Type = 'A320' where Tailsign = 'D-AXXX'")));
    EXPECT_TRUE(TAircraftTabelle::TailsignsOhneTyp().isEmpty());
}

TEST_F(AircraftFenster, ShowAirTypeFormStoresTheGivenTypeInCapitals)
{
    SchliesseMitOk();
    // The type is passed in lower case, and the query shows it stored as "A350".
    EXPECT_TRUE(ShowAirTypeForm(QStringLiteral("a350")));
    EXPECT_EQ(Zeilen(QStringLiteral("select Type from aircrafttypes where Type like 'A35%'")), QStringList{"A350"});
    EXPECT_TRUE(datacom->IsMusterVorhanden(QStringLiteral("A350")));

    SchliesseMitOk();
    // The count stays at 5, the four set up plus A350, so this call, given no type and closed with
    // OK, adds no row.
    EXPECT_TRUE(ShowAirTypeForm());
    EXPECT_EQ(Zeilen(QStringLiteral("select count(*) from aircrafttypes")), QStringList{"5"});
}

TEST_F(AircraftFenster, ASaveTheDatabaseRefusesKeepsTheInputAndSaysWhy)
{
    QSqlQuery q = datacom->GetNewQry();
    // The trigger makes every insert into aircraft fail with the text "Register gesperrt". The
    // form has to hand that text on to the scripted dialog backend as its one message.
    ASSERT_TRUE(q.exec(QStringLiteral("create trigger sperre before insert on aircraft "
                                      "begin select raise(abort, 'Register gesperrt'); end")));
    int pruefungen = 0;
    auto& bus = TMyMessageManager::Instance();
    // Counts the Tailsign check messages the form sends. By the end, after Deaktivieren, exactly
    // one is expected, although save was clicked twice.
    const int id = bus.SubscribeToMessage<TCheckMessage>([&pruefungen](const QObject*, TCheckMessage& m) {
        if (m.Typ() == TCheckTyp::Tailsign)
            ++pruefungen;
    });

    TAircraftform* form = TAircraftform::Instance();
    form->Aktivieren();
    form->show();
    // One registration without a type (D-AXXX) and three letter tabs (Alle, A, B), as the setup
    // data give them.
    EXPECT_EQ(form->OhneTyp()->count(), 1);
    EXPECT_EQ(form->Buchstaben()->count(), 3);
    ASSERT_FALSE(form->Knopf(QStringLiteral("Speichern"))->isEnabled());
    QTest::mouseClick(form->Knopf(QStringLiteral("Neu")), Qt::LeftButton);
    ASSERT_TRUE(form->Knopf(QStringLiteral("Speichern"))->isEnabled());
    // The registration is typed in lower case. The field still shows "d-aneu" after the refused
    // save, and the row is stored as "D-ANEU" once the save succeeds.
    QTest::keyClicks(form->Feld(QStringLiteral("Tailsign")), QStringLiteral("d-aneu"));
    QTest::keyClicks(form->Feld(QStringLiteral("Type")), QStringLiteral("A321"));
    QTest::keyClicks(form->Feld(QStringLiteral("Owner")), QStringLiteral("Lufthansa"));
    QTest::mouseClick(form->Knopf(QStringLiteral("Speichern")), Qt::LeftButton);

    ASSERT_EQ(folder.Dialogs().Meldungen().size(), 1);
    EXPECT_TRUE(folder.Dialogs().Meldungen().at(0).contains(QStringLiteral("Register gesperrt")));
    // The refused insert leaves the table in insert state with the input kept, so the same click
    // can be repeated.
    EXPECT_EQ(form->Tabelle()->Zustand(), TAircraftTabelle::TZustand::Einfuegen);
    EXPECT_EQ(form->Feld(QStringLiteral("Tailsign"))->text(), QStringLiteral("d-aneu"));
    EXPECT_EQ(form->Feld(QStringLiteral("Owner"))->text(), QStringLiteral("Lufthansa"));
    EXPECT_TRUE(form->Knopf(QStringLiteral("Speichern"))->isEnabled());
    // Still the four rows of the setup: nothing was written.
    EXPECT_EQ(Zeilen(QStringLiteral("select count(*) from aircraft")), QStringList{"4"});

    // Once the database takes it, the same input is stored.
    ASSERT_TRUE(q.exec(QStringLiteral("drop trigger sperre")));
    QTest::mouseClick(form->Knopf(QStringLiteral("Speichern")), Qt::LeftButton);
    EXPECT_EQ(form->Tabelle()->Zustand(), TAircraftTabelle::TZustand::Blaettern);
    // Only the new row has a non-empty Owner. The setup rows have a NULL Owner, and NULL <> '' is
    // not true, so they are not selected.
    EXPECT_EQ(Zeilen(QStringLiteral("select Tailsign || '|' || Type || '|' || Owner from aircraft where Owner <> ''")),
              QStringList{"D-ANEU|A321|Lufthansa"});

    form->Deaktivieren();
    EXPECT_EQ(pruefungen, 1);
    bus.Unsubscribe<TCheckMessage>(id);
}

TEST_F(AircraftFenster, ChoosingARegistrationWhileEditingAsksToKeepTheChange)
{
    TAircraftform* form = TAircraftform::Instance();
    form->Aktivieren();
    form->show();
    // Index 2 is the "B" tab, which shows only D-ABEA. D-AXXX, with its empty type, is hidden.
    form->Buchstaben()->setCurrentIndex(2);   // "B": D-AXXX is not shown
    QTest::mouseClick(form->Knopf(QStringLiteral("Bearbeiten")), Qt::LeftButton);
    form->Feld(QStringLiteral("Owner"))->setText(QStringLiteral("Condor"));
    // The answer "yes" is queued before the question is asked, so the question does not block.
    folder.Dialogs().PushJaNein(true);
    form->ZeigeTailsign(QStringLiteral("D-AXXX"));
    ASSERT_EQ(folder.Dialogs().Fragen().size(), 1);
    EXPECT_TRUE(folder.Dialogs().Fragen().at(0).contains(QStringLiteral("Aktuelle Veränderung speichern?")));
    // The change went to D-ABEA, the row being edited. The form then shows D-AXXX even though the
    // current letter hides it.
    EXPECT_EQ(Zeilen(QStringLiteral("select Tailsign from aircraft where Owner = 'Condor'")), QStringList{"D-ABEA"});
    EXPECT_EQ(form->Feld(QStringLiteral("Tailsign"))->text(), QStringLiteral("D-AXXX"));
}

// A picture of the window in build/screenshots to look at.
void Bild(QWidget& w, const QString& name)
{
    // The folder is two levels above the test program's folder; it is made when missing.
    const QString ordner = QCoreApplication::applicationDirPath() + QStringLiteral("/../../screenshots");
    QDir().mkpath(ordner);
    EXPECT_TRUE(w.grab().save(QDir(ordner).filePath(name + QStringLiteral(".png")), "PNG"));
}

// The width a line edit has for its text: inside its frame, less the margins
// it keeps either side of the text.
int Textbreite(const QLineEdit* e)
{
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.rect = e->rect();
    // The frame width is set as QLineEdit itself sets it, so the style gives the same contents
    // rectangle as when it paints.
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    opt.state |= QStyle::State_Sunken;
    const QRect innen = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e).marginsRemoved(e->textMargins());
    return innen.width() - 2 * 2;   // QLineEdit's own margin of 2 either side
}

TEST_F(AircraftFenster, TheTypeWindowsFieldsShowTheirWholeText)
{
    QSqlQuery q = datacom->GetNewQry();
    ASSERT_TRUE(q.exec(QStringLiteral("insert into aircrafttypes (Type, Hersteller, Modell, Engines) "
                                      "values ('A124', 'Antonov', 'An-124 Ruslan', '4')")));
    bool gesehen = false;
    // The check runs inside the modal loop of ShowAirTypeForm. If no TAirTypeForm is active, it
    // returns early and gesehen stays false, which fails the test below.
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<TAirTypeForm*>(QApplication::activeModalWidget());
        if (!form)
            return;
        // Selects the A124 row inserted above, so that its values fill the fields.
        for (int z = 0; z < form->Tabelle()->Zeilen(); ++z)
            if (form->Tabelle()->Wert(z, QStringLiteral("Type")).toString() == QLatin1String("A124"))
                form->WaehleZeile(z);
        const char* const felder[][2] = {{"Type", "A124"}, {"Hersteller", "Antonov"}, {"Modell", "An-124 Ruslan"}};
        for (const auto& f : felder) {
            SCOPED_TRACE(f[0]);
            auto* e = form->findChild<QLineEdit*>(QString::fromLatin1(f[0]));
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->text(), QString::fromLatin1(f[1]));
            // For example, "An-124 Ruslan" must fit in the field's width less the frame, the text
            // margins and 2 pixels on each side.
            EXPECT_GE(Textbreite(e), e->fontMetrics().horizontalAdvance(e->text())) << e->width();
        }
        Bild(*form, QStringLiteral("AircraftTypes"));
        gesehen = true;
        // Accepting lets ShowAirTypeForm return true, which the test expects.
        form->accept();
    });
    EXPECT_TRUE(ShowAirTypeForm());
    EXPECT_TRUE(gesehen);
}

TEST_F(AircraftFenster, TheStatusOfAnAircraftStandsInThreeColumns)
{
    TAircraftform* form = TAircraftform::Instance();
    form->Aktivieren();
    form->show();
    TRadioGroup* status = nullptr;
    // If more than one group is titled "Status", the last one found is used.
    for (TRadioGroup* g : form->findChildren<TRadioGroup*>())
        if (g->title() == QLatin1String("Status"))
            status = g;
    ASSERT_NE(status, nullptr);
    auto* raster = qobject_cast<QGridLayout*>(status->layout());
    ASSERT_NE(raster, nullptr);
    EXPECT_EQ(raster->columnCount(), 3);
    // Filled column by column: two items a column.
    const char* const spalten[][2] = {{"Aktiv", "Inaktiv"}, {"Demontiert", "Rente"}, {"Eingelagert", "Zerstört"}};
    for (int s = 0; s < 3; ++s)
        for (int z = 0; z < 2; ++z) {
            // itemAtPosition takes the row first, so z walks down a column and s across.
            // "Inaktiv", for example, must sit in row 1 of column 0.
            QLayoutItem* item = raster->itemAtPosition(z, s);
            ASSERT_NE(item, nullptr);
            auto* b = qobject_cast<QRadioButton*>(item->widget());
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->text(), QString::fromUtf8(spalten[s][z]));
            EXPECT_TRUE(b->isVisible());
        }
    Bild(*form, QStringLiteral("Aircraft"));
}

}   // namespace
