// The crew REST API's duty plan: what each kind of event becomes, and the
// whole import of a month's file into a real personal database (a second
// import, a hand-edited leg, bad files).

#include "import/ImpAPIDutyplan.h"

#include "core/EinsatzTyp.h"
#include "core/QuarnException.h"
#include "model/APIDutyplan.h"
#include "model/FlugbuchService.h"
#include "tests/model/UmlaufFixture.h"
#include "tests/support/Golden.h"

using namespace umlauftest;
using APIDutyplan::TAPIDutyplan;

namespace {

QString Plan(const QString& events, const char* day = "2024-07-02")
{
    // The events text is put in raw, so several events must already be comma-joined. The day
    // defaults to 02.07.2024.
    return QStringLiteral("{\"rosterDays\":[{\"day\":\"%1\",\"events\":[%2]}]}").arg(QLatin1String(day), events);
}

QString Event(const char* kategorie, const char* details, const char* start = "2024-07-02T06:30:00Z",
              const char* ende = "2024-07-02T08:00:00Z", bool ganzerTag = false)
{
    // Start and end are always FRA and MUC. wholeDay is written as the JSON string "true" or
    // "false", not as a boolean. Whole-day cases pass empty times.
    return QStringLiteral("{\"eventCategory\":\"%1\",\"eventDetails\":\"%2\",\"startLocation\":\"FRA\","
                          "\"endLocation\":\"MUC\",\"startTime\":\"%3\",\"endTime\":\"%4\",\"wholeDay\":%5}")
        .arg(QLatin1String(kategorie), QLatin1String(details), QLatin1String(start), QLatin1String(ende),
             ganzerTag ? QStringLiteral("\"true\"") : QStringLiteral("\"false\""));
}

// "Typ|FlugNr|DH|Von-Nach|UTC start-end" of each item, or "-" for none.
QString Items(const QString& json)
{
    TImpAPIDutyplan imp;
    // The parsed plan is dereferenced directly. Conversion errors propagate to the caller, where
    // the tests catch them.
    imp.Import(*TAPIDutyplan::FromJsonString(json));
    QStringList s;
    for (const auto& f : imp.Einsatzplan().ImpFlights())
        s << QStringLiteral("%1|%2|%3|%4-%5|%6-%7")
                 .arg(f->Typ)
                 .arg(f->FlugNr())
                 .arg(f->DH ? 1 : 0)
                 .arg(f->Von, f->Nach, DateTimeToStr(f->Plan()->UTCStart()), DateTimeToStr(f->Plan()->UTCEnde()));
    // An event that yields no item leaves the list empty, which is shown as "-".
    return s.isEmpty() ? QStringLiteral("-") : s.join(QLatin1Char(';'));
}

TEST(ImpAPIDutyplan, EachKindOfEvent)
{
    struct Fall {
        const char* name;
        QString events;
        const char* day;
        QString erwartet;
    };
    // "+02:00": 08:30 becomes 06:30 UTC. A whole-day off on 01.07. runs from 30.06. 22:00 to
    // 01.07. 21:59 UTC. Hotel, briefing, standby without an SB code and training without details
    // give no item. On 29.03.2026 the local day spans only 23 hours (23:00 to 22:00 UTC), and on
    // 26.10.2025 it spans 25. "SIM A320" keeps seven characters.
    const Fall faelle[] = {
        {"flight", Event("flight", "LH400"), "2024-07-02", "1|LH400|0|FRA-MUC|02.07.2024 06:30:00-02.07.2024 08:00:00"},
        {"deadhead: number after the mark", Event("flight", "DH LH401"), "2024-07-02",
         "1|LH401|1|FRA-MUC|02.07.2024 06:30:00-02.07.2024 08:00:00"},
        {"time with offset read as UTC", Event("flight", "LH400", "2024-07-02T08:30:00+02:00", "2024-07-02T10:00:00+02:00"),
         "2024-07-02", "1|LH400|0|FRA-MUC|02.07.2024 06:30:00-02.07.2024 08:00:00"},
        {"hotel", Event("hotel", "Inn"), "2024-07-02", "-"},
        {"briefing", Event("briefing", "BRF"), "2024-07-02", "-"},
        {"whole-day off without details", Event("off", "", "", "", true), "2024-07-01",
         "6||0|FRA-MUC|30.06.2024 22:00:00-01.07.2024 21:59:00"},
        {"whole-day leave without details", Event("vac", "", "", "", true), "2024-07-01",
         "2||0|FRA-MUC|30.06.2024 22:00:00-01.07.2024 21:59:00"},
        {"standby without details", Event("sb", "", "2024-07-05T04:00:00Z", "2024-07-05T16:00:00Z"), "2024-07-05", "-"},
        {"standby with a standby code", Event("sb", "SB1", "2024-07-05T04:00:00Z", "2024-07-05T16:00:00Z"), "2024-07-05",
         "13|SB1|0|FRA-MUC|05.07.2024 04:00:00-05.07.2024 16:00:00"},
        {"standby with another code", Event("sb", "OFF", "2024-07-05T04:00:00Z", "2024-07-05T16:00:00Z"), "2024-07-05", "-"},
        {"timed training without details", Event("training", ""), "2024-07-02", "-"},
        {"timed training with details", Event("training", "CRM"), "2024-07-02",
         "9|CRM|0|FRA-MUC|02.07.2024 06:30:00-02.07.2024 08:00:00"},
        // A type that is no absence keeps the whole day to the next local
        // midnight as the event gives it.
        {"whole-day duty without details", Event("abs", "", "", "", true), "2024-07-01",
         "5||0|FRA-MUC|30.06.2024 22:00:00-01.07.2024 22:00:00"},
        {"whole-day reserve", Event("res", "RES", "", "", true), "2026-03-14",
         "13|RES|0|FRA-MUC|13.03.2026 23:00:00-14.03.2026 23:00:00"},
        {"whole-day reserve, spring switch", Event("res", "RES", "", "", true), "2026-03-29",
         "13|RES|0|FRA-MUC|28.03.2026 23:00:00-29.03.2026 22:00:00"},
        {"whole-day reserve, autumn switch", Event("res", "RES", "", "", true), "2025-10-26",
         "13|RES|0|FRA-MUC|25.10.2025 22:00:00-26.10.2025 23:00:00"},
        {"whole-day off, autumn switch", Event("off", "", "", "", true), "2025-10-26",
         "6||0|FRA-MUC|25.10.2025 22:00:00-26.10.2025 22:59:00"},
        {"whole-day off, spring switch", Event("off", "", "", "", true), "2026-03-29",
         "6||0|FRA-MUC|28.03.2026 23:00:00-29.03.2026 21:59:00"},
        {"simulator", Event("sim", "SIM A320", "2024-07-04T08:00:00Z", "2024-07-04T12:00:00Z"), "2024-07-04",
         "3|SIM A32|0|FRA-MUC|04.07.2024 08:00:00-04.07.2024 12:00:00"},
    };
    for (const Fall& f : faelle) {
        // The trace names the failing case in gtest's output.
        SCOPED_TRACE(f.name);
        EXPECT_EQ(Items(Plan(f.events, f.day)), f.erwartet);
    }
}

TEST(ImpAPIDutyplan, DocumentsWithoutDaysAndBadDocuments)
{
    // An empty text, null, or an object with no rosterDays gives no items and no error.
    EXPECT_EQ(Items(QString()), "-");
    EXPECT_EQ(Items(QStringLiteral("null")), "-");
    EXPECT_EQ(Items(QStringLiteral("{\"fromDate\":\"2024-07-01\"}")), "-");
    // A non-object, a cut-off document or garbage bytes throw this one conversion message.
    for (const char* kaputt : {"[1,2]", "\"text\"", "42", "{\"rosterDays\":[", "\x01\x02garbage"}) {
        SCOPED_TRACE(kaputt);
        try {
            Items(QString::fromLatin1(kaputt));
            ADD_FAILURE() << "no error";
        } catch (const EQuarnConvertError& e) {
            EXPECT_EQ(e.Message(), "Der Eingabewert ist kein gültiges Objekt");
        }
    }
    // A start time that is not ISO, or a day like "July 2", also throws.
    EXPECT_THROW(Items(Plan(Event("flight", "LH400", "02.07.2024 06:30"))), EQuarnConvertError);
    EXPECT_THROW(Items(Plan(Event("flight", "LH400"), "July 2")), EQuarnConvertError);
}

TEST(ImpAPIDutyplan, DocumentWrittenAndReadBack)
{
    const QString json = QString::fromUtf8(LiesGolden(QStringLiteral("import/golden/api/dienstplan-juli.json")));
    const auto plan = TAPIDutyplan::FromJsonString(json);
    // The golden document has seven roster days. Index 1's second event is LH400.
    ASSERT_EQ(plan->rosterDays.size(), 7u);
    const auto& lh400 = plan->rosterDays.at(1).events.at(1);
    EXPECT_EQ(lh400._links.crewList.href, "/crew/lh400");
    EXPECT_EQ(lh400.eventAttributes.rotationId, "R1");
    EXPECT_EQ(lh400.startTimeZoneOffset, 120);
    EXPECT_TRUE(plan->rosterDays.at(0).events.at(0).wholeDay);
    // Writing the plan again after reading it back must give the identical text.
    const auto wieder = TAPIDutyplan::FromJsonString(plan->ToJsonString());
    EXPECT_EQ(wieder->ToJsonString(), plan->ToJsonString());
}

class ImpAPIDutyplanDbTest : public UmlaufTest {
protected:
    // The golden file is imported from where it lies, not copied into the test folder.
    QString Fixture() { return GoldenPfad(QStringLiteral("import/golden/api/dienstplan-juli.json")); }
    QStringList Flugdat()
    {
        return Rows(QStringLiteral("select Tag, Leg, Typ, Flugnr, Von, Nach, Ab, An, DH, KZ, IstAb, Bemerkung "
                                   "from flugdat order by Tag, Leg"));
    }
    QString Datei(const QString& name, const QByteArray& inhalt)
    {
        folder.WriteFile(name, inhalt);
        return folder.File(name);
    }
};

TEST_F(ImpAPIDutyplanDbTest, AMonthIntoTheLogbookTheSameTwice)
{
    ASSERT_TRUE(ImportAPIDutyplanFile(Fixture()));
    const QStringList einmal = Flugdat();
    ExpectGolden(QStringLiteral("import/golden/api/dienstplan-juli.flugdat.txt"), einmal.join(QLatin1Char('\n')) + '\n');
    // The rebuild ran: rotations exist and nothing waits.
    EXPECT_FALSE(Rows(QStringLiteral("select * from flugbuch")).isEmpty());
    // After this import the rebuild has already run, so nothing waits (compare the iCal import's
    // open day).
    EXPECT_EQ(TFlugbuchService::OffenerNeuaufbau(), 0);

    ASSERT_TRUE(ImportAPIDutyplanFile(Fixture()));
    EXPECT_EQ(Flugdat(), einmal);
    // Neither the first nor the second import shows any box.
    EXPECT_TRUE(folder.Dialogs().Meldungen().isEmpty()) << qPrintable(folder.Dialogs().Meldungen().join('\n'));
}

TEST_F(ImpAPIDutyplanDbTest, AHandEditedLegSurvivesAReimport)
{
    ASSERT_TRUE(ImportAPIDutyplanFile(Fixture()));
    Exec(QStringLiteral("update flugdat set IstAb = '06:41:00', KZ = 'PA', Bemerkung = 'selbst' "
                        "where Flugnr = 'LH400'"));
    const QStringList vorher = Flugdat();
    // The hand-entered off-block, registration and remark survive the reimport.
    ASSERT_TRUE(ImportAPIDutyplanFile(Fixture()));
    EXPECT_EQ(Flugdat(), vorher);
}

TEST_F(ImpAPIDutyplanDbTest, BadFilesChangeNothingAndSaySo)
{
    ASSERT_TRUE(ImportAPIDutyplanFile(Fixture()));
    const QStringList vorher = Flugdat();
    // The flugbuch snapshot shows whether a failed file triggers a rebuild.
    const QStringList flugbuch = Rows(QStringLiteral("select * from flugbuch"));
    struct Fall {
        const char* name;
        QByteArray inhalt;
        const char* meldung;
    };
    // zeit.json is well-formed JSON whose start time "gestern" is not a time.
    const Fall faelle[] = {
        {"liste.json", "[1,2,3]", "Der Eingabewert ist kein gültiges Objekt"},
        {"abgeschnitten.json", "{\"rosterDays\":[{\"day\":\"2024-07-0", "Der Eingabewert ist kein gültiges Objekt"},
        {"binaer.json", QByteArray("\x00\x01\x02\xff\xfe", 5), "Der Eingabewert ist kein gültiges Objekt"},
        {"zeit.json", Plan(Event("flight", "LH999", "gestern")).toUtf8(), "keine gültige Zeitangabe"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        folder.Dialogs().Clear();
        // Each bad file fails with one box naming the file and the reason.
        EXPECT_FALSE(ImportAPIDutyplanFile(Datei(QString::fromLatin1(f.name), f.inhalt)));
        ASSERT_EQ(folder.Dialogs().Meldungen().size(), 1);
        EXPECT_TRUE(folder.Dialogs().Meldungen().at(0).contains(QString::fromLatin1(f.name)));
        EXPECT_TRUE(folder.Dialogs().Meldungen().at(0).contains(QString::fromUtf8(f.meldung)))
            << qPrintable(folder.Dialogs().Meldungen().at(0));
        EXPECT_EQ(Flugdat(), vorher);
    }
    // Without roster days, and empty: nothing to store, nothing touched.
    for (const char* leer : {"{\"fromDate\":\"2024-07-01\",\"pkNumber\":\"1\"}", ""}) {
        // A document without roster days, or an empty file, succeeds but touches neither flugdat
        // nor flugbuch.
        EXPECT_TRUE(ImportAPIDutyplanFile(Datei(QStringLiteral("leer.json"), leer)));
        EXPECT_EQ(Flugdat(), vorher);
        EXPECT_EQ(Rows(QStringLiteral("select * from flugbuch")), flugbuch);
    }
}

}   // namespace
