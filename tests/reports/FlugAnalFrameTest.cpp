// The flight-analysis window and its airport panels over a small common
// database: a leg loaded from the logbook, the inputs calculated by hand,
// the empty input, and the offsets and sun times an airport panel shows.
#include "reports/Fenster/AirpFrame.h"
#include "reports/Fenster/FlAnalForm.h"
#include "reports/Fenster/FlugAnalFrame.h"

#include "core/Airport.h"
#include "core/Aktuell.h"
#include "core/CommonSchema.h"
#include "core/Datacom.h"
#include "core/EinsatzTyp.h"
#include "model/Flugbuchitem.h"
#include "reports/Fluganalyse.h"
#include "tests/support/SqlFixture.h"
#include "tests/support/TempProgramFolder.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimeEdit>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Returns the day alone, at midnight.
TDateTime D(int y, int m, int d)
{
    return EncodeDate(y, m, d);
}

// Each test gets its own temporary program folder. Its common database holds five airports: three
// with a time zone, one far north for the midnight sun, and XZZ with an empty zone.
class FlugAnalFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clears the airport cache so lookups don't reuse airports cached by an earlier test with
        // another database.
        TAirport::FreeAirportCache();
        // Fixes "today", so the leg without a date can be checked to open on that day.
        Aktuell().SetAktDay(D(2024, 6, 15));
        {
            // A separate named connection builds the file. The block ends before removeDatabase,
            // so no QSqlDatabase copy still uses the connection when it is removed.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("analyse-setup"));
            db.setDatabaseName(folder.File(QStringLiteral("Data/quarncomm.s3db")));
            ASSERT_TRUE(db.open());
            QString error;
            ASSERT_TRUE(CommonSchema::CreateTable(db, *CommonSchema::Tabelle(QStringLiteral("airports")), &error));
            QSqlQuery q(db);
            Insert(q, QStringLiteral("insert into airports (AIRPKurz, AIRPLang, Name, lat, lon, Europa, Timezone) values (?, ?, ?, ?, ?, ?, ?)"),
                   {{"FRA", "EDDF", "Frankfurt/Main", 50.0333, 8.5706, 1, "Europe/Berlin"},
                    {"JFK", "KJFK", "John F. Kennedy Intl", 40.6398, -73.7789, 0, "America/New_York"},
                    {"BOM", "VABB", "Mumbai", 19.0887, 72.8679, 0, "Asia/Kolkata"},
                    {"LYR", "ENSB", "Longyearbyen", 78.2461, 15.4656, 1, "Arctic/Longyearbyen"},
                    {"XZZ", "XXZZ", "Ohne Zone", 10.0, 10.0, 0, ""}});
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("analyse-setup"));
        // TDatacom then opens the same files the program would. Without the connection every
        // lookup below would find nothing.
        datacom = std::make_unique<TDatacom>();
        ASSERT_TRUE(datacom->IsConnected());
    }
    void TearDown() override
    {
        // The form is deleted first, while datacom still exists.
        delete TFlugAnalForm::Instance();
        TAirport::FreeAirportCache();
        datacom.reset();
    }

    TTempProgramFolder folder;
    std::unique_ptr<TDatacom> datacom;
};

TEST_F(FlugAnalFrameTest, ALegFromTheLogbookIsLoadedAndCalculated)
{
    TFlugbuchitem leg;
    leg.Typ = etEinsatz;
    leg.Von = QStringLiteral("FRA");
    leg.Nach = QStringLiteral("JFK");
    // The leg runs from 22:00 to 06:20 the next day, 8 h 20 min in all. It is expected entirely as
    // night time, hence "Nachtflug" and the hidden TN panel.
    leg.Ist()->SetUTCStart(D(2024, 1, 15) + EncodeTime(22, 0, 0, 0));
    leg.Ist()->SetUTCEnde(D(2024, 1, 16) + EncodeTime(6, 20, 0, 0));
    TFlugAnalFrame* frame = TFlugAnalForm::Instance()->FlugAnalFrame();
    frame->SetFlug(leg);

    // The pickers take the UTC date and times of the Ist block.
    EXPECT_EQ(frame->DateTimePicker1()->date(), QDate(2024, 1, 15));
    EXPECT_EQ(frame->DateTimePicker2()->time(), QTime(22, 0));
    EXPECT_EQ(frame->DateTimePicker3()->time(), QTime(6, 20));
    // Distances are shown with a dot between thousands.
    EXPECT_EQ(frame->Label(QStringLiteral("Labeldistnm"))->text(), QStringLiteral("3.340 nm"));
    EXPECT_EQ(frame->Label(QStringLiteral("labeldistkm"))->text(), QStringLiteral("6.189 km"));
    EXPECT_EQ(frame->Label(QStringLiteral("LabelFlugzeit"))->text(), QStringLiteral("08:20"));
    EXPECT_EQ(frame->Label(QStringLiteral("LabelNighttime"))->text(), QStringLiteral("08:20"));
    EXPECT_EQ(frame->Label(QStringLiteral("LabelTTNN"))->text(), QStringLiteral("Nachtflug"));
    EXPECT_TRUE(frame->PanelTN()->isHidden());
    EXPECT_EQ(frame->Airport1()->Label(QStringLiteral("LabelIATA"))->text(), QStringLiteral("FRA"));
    EXPECT_EQ(frame->Airport2()->Label(QStringLiteral("LabelICAO"))->text(), QStringLiteral("KJFK"));
    // The panels show the day of the flight.
    EXPECT_EQ(frame->Airport1()->Dat(), D(2024, 1, 15));

    // A leg without any date opens on today.
    TFlugbuchitem leer;
    frame->SetFlug(leer);
    EXPECT_EQ(frame->DateTimePicker1()->date(), QDate(2024, 6, 15));
}

TEST_F(FlugAnalFrameTest, OffBlockBeforeMidnightAndTheTaxiTimeByHand)
{
    TFlugAnalFrame* frame = TFlugAnalForm::Instance()->FlugAnalFrame();
    // With both codes empty the calculation doesn't run; the recorded dialog shows the message
    // instead.
    frame->BtnStartClick();
    EXPECT_EQ(folder.Dialogs().Meldungen(), QStringList{"Geben Sie bitte Abflug und Ankunft ein."});

    frame->EditDep()->setText(QStringLiteral("FRA"));
    frame->EditDest()->setText(QStringLiteral("JFK"));
    // setText doesn't emit editingFinished, so the signal is emitted by hand, as leaving the field
    // would do.
    Q_EMIT frame->EditDep()->editingFinished();
    Q_EMIT frame->EditDest()->editingFinished();
    frame->DateTimePicker1()->setDate(QDate(2024, 3, 1));
    // Off block is 23:30 and on block 01:10, which is 100 minutes across midnight. Minus the 10
    // minutes of taxi time below, that gives 90 minutes, shown as 01:30.
    frame->DateTimePicker2()->setTime(QTime(23, 30));
    frame->DateTimePicker3()->setTime(QTime(1, 10));
    frame->RollzeitEdit()->setValue(10);
    frame->BtnStartClick();
    EXPECT_EQ(frame->Label(QStringLiteral("LabelFlugzeit"))->text(), QStringLiteral("01:30"));
    // The arrival panel keeps the day of departure, although the landing falls on the next day.
    EXPECT_EQ(frame->Airport2()->Dat(), D(2024, 3, 1));
    // flugzeit is a fraction of a day; 90/1440 days is 90 minutes.
    EXPECT_NEAR(frame->FlugDaten().Werte().flugzeit * 1440, 90, 1e-6);
}

TEST_F(FlugAnalFrameTest, AirportPanelsShowOffsetsAndSunTimesAsTheZoneHasThem)
{
    TAirportFrame panel;
    // Mumbai's zone has no daylight saving, so only the winter offset is shown, in bold.
    panel.SetAirport(QStringLiteral("BOM"));
    EXPECT_FALSE(panel.PanelUTC()->isHidden());
    EXPECT_EQ(panel.Label(QStringLiteral("LabelZeitraum"))->text(), QStringLiteral("keine Umstellung"));
    EXPECT_TRUE(panel.Label(QStringLiteral("LabelSommer"))->isHidden());
    EXPECT_TRUE(panel.Label(QStringLiteral("LabelWinter"))->font().bold());
    EXPECT_EQ(panel.Label(QStringLiteral("LabelWinter"))->text(), QStringLiteral("+5:30 Std."));
    EXPECT_TRUE(panel.Label(QStringLiteral("LabelSunriseLT"))->text().endsWith(QStringLiteral(" LT")));

    panel.SetAirport(QStringLiteral("FRA"));
    // In July Frankfurt is on summer time, so the summer offset becomes the bold one.
    panel.SetDat(D(2024, 7, 1));
    EXPECT_FALSE(panel.Label(QStringLiteral("LabelSommer"))->isHidden());
    EXPECT_TRUE(panel.Label(QStringLiteral("LabelSommer"))->font().bold());
    EXPECT_FALSE(panel.Label(QStringLiteral("LabelWinter"))->font().bold());

    // No zone: neither offsets nor local times, never "-20" as a difference.
    panel.SetAirport(QStringLiteral("XZZ"));
    // Without a zone, neither the offset panel nor local times are shown; sunrise stays in UTC.
    EXPECT_TRUE(panel.PanelUTC()->isHidden());
    EXPECT_TRUE(panel.Label(QStringLiteral("LabelSunriseLT"))->isHidden());
    EXPECT_TRUE(panel.Label(QStringLiteral("LabelSunrise"))->text().endsWith(QStringLiteral(" UTC")));

    // Midnight sun.
    panel.SetAirport(QStringLiteral("LYR"));
    // On this day the sun at Longyearbyen neither rises nor sets, so all four times read "Nie".
    panel.SetDat(D(2024, 6, 21));
    for (const char* l : {"LabelSunrise", "LAbelSunset", "LabelSunriseLT", "LabelSunsetLT"})
        EXPECT_EQ(panel.Label(QString::fromLatin1(l))->text(), QStringLiteral("Nie")) << l;

    // A code not in the table empties the panel.
    panel.SetAirport(QStringLiteral("QQQ"));
    // The panel keeps no airport and clears what the previous airport left.
    EXPECT_EQ(panel.Airport(), nullptr);
    EXPECT_EQ(panel.Label(QStringLiteral("LabelIATA"))->text(), QString());
    EXPECT_EQ(panel.Label(QStringLiteral("LabelSunrise"))->text(), QString());
    EXPECT_TRUE(panel.PanelUTC()->isHidden());
}

TEST_F(FlugAnalFrameTest, AnUnknownCodeIsNamedInsteadOfCalculated)
{
    TFlugAnalFrame* frame = TFlugAnalForm::Instance()->FlugAnalFrame();
    frame->EditDep()->setText(QStringLiteral("FRA"));
    frame->EditDest()->setText(QStringLiteral("QQQ"));
    Q_EMIT frame->EditDep()->editingFinished();
    Q_EMIT frame->EditDest()->editingFinished();
    frame->BtnStartClick();
    EXPECT_EQ(folder.Dialogs().Meldungen(), QStringList{"Der Flughafen \"QQQ\" ist nicht bekannt."});
    // The unknown code leaves the distance at 0 instead of a value computed without an airport.
    EXPECT_EQ(frame->FlugDaten().Werte().distnm, 0);
}

}   // namespace
