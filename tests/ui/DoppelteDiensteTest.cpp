// A roster that names a duty twice: a saved duty-plan page with its days
// twice, a crew-API duty plan with a day twice, an iCalendar file with an
// event twice. Each duty is stored once, through the commands that read
// them; a duty that differs (another day) keeps its own row.

#include "ui/MainViewModel.h"
#include "ui/Importregister.h"

#include "model/FlugbuchService.h"

#include "tests/ui/MainformFixture.h"

using namespace umlauftest;

namespace {

// The page of December 2023: the 5th with LH410 and LH411, the 6th with
// LH410; the 5th's table stands on the page twice.
QByteArray Seite()
{
    auto flug = [](const char* nr, const char* von, const char* ab, const char* nach, const char* an) {
        return QStringLiteral("<tr><td><div class=\"dutyplan-event flight\"><span class=\"dutyplan-event-title\">%1</span>"
                              "<span class=\"location\">%2</span><span class=\"time\">%3</span>"
                              "<span class=\"location\">%4</span><span class=\"time\">%5</span>"
                              "<span class=\"location\">A320</span></div></td></tr>\n")
            .arg(QLatin1String(nr), QLatin1String(von), QLatin1String(ab), QLatin1String(nach), QLatin1String(an));
    };
    const QString fuenfter = QStringLiteral("<table><tr><td class=\"dutyplan-day-title\">05DEC Tue</td></tr>\n")
                             + flug("LH410", "FRA", "08:00", "MUC", "09:10") + flug("LH411", "MUC", "10:00", "FRA", "11:05")
                             + QStringLiteral("</table>\n");
    const QString sechster = QStringLiteral("<table><tr><td class=\"dutyplan-day-title\">06DEC Wed</td></tr>\n")
                             + flug("LH410", "FRA", "08:00", "MUC", "09:10") + QStringLiteral("</table>\n");
    return (QStringLiteral("<html><body>\n<div class=\"dutyplan-header-title\"><h4>01DEC23 - 31DEC23</h4></div>\n")
            + fuenfter + fuenfter + sechster + QStringLiteral("</body></html>\n"))
        .toUtf8();
}

QByteArray Json()
{
    auto flug = [](const char* nr, const char* von, const char* ab, const char* nach, const char* an) {
        return QStringLiteral("{\"eventCategory\":\"flight\",\"eventDetails\":\"%1\",\"startLocation\":\"%2\","
                              "\"endLocation\":\"%4\",\"startTime\":\"%3\",\"endTime\":\"%5\",\"wholeDay\":false}")
            .arg(QLatin1String(nr), QLatin1String(von), QLatin1String(ab), QLatin1String(nach), QLatin1String(an));
    };
    const QString fuenfter = QStringLiteral("{\"day\":\"2023-12-05\",\"events\":[")
                             + flug("LH410", "FRA", "2023-12-05T08:00:00Z", "MUC", "2023-12-05T09:10:00Z")
                             + QLatin1Char(',')
                             + flug("LH411", "MUC", "2023-12-05T10:00:00Z", "FRA", "2023-12-05T11:05:00Z")
                             + QStringLiteral("]}");
    const QString sechster = QStringLiteral("{\"day\":\"2023-12-06\",\"events\":[")
                             + flug("LH410", "FRA", "2023-12-06T08:00:00Z", "MUC", "2023-12-06T09:10:00Z")
                             + QStringLiteral("]}");
    return (QStringLiteral("{\"pkNumber\":\"0815\",\"fromDate\":\"2023-12-01\",\"toDate\":\"2023-12-31\",\"rosterDays\":[")
            + fuenfter + QLatin1Char(',') + fuenfter + QLatin1Char(',') + sechster + QStringLiteral("]}"))
        .toUtf8();
}

QByteArray Ical()
{
    auto flug = [](const char* nr, const char* strecke, const char* ab, const char* an) {
        return QStringLiteral("BEGIN:VEVENT\r\nDTSTART:%3\r\nDTEND:%4\r\nSUMMARY:%1: %2\r\nCATEGORIES:DP-FLT\r\n"
                              "DESCRIPTION:Cockpit:\\nCP: MEIER\\, HANS (12345)\r\nEND:VEVENT\r\n")
            .arg(QLatin1String(nr), QLatin1String(strecke), QLatin1String(ab), QLatin1String(an));
    };
    const QString lh410 = flug("LH410", "FRA-MUC", "20231205T080000Z", "20231205T091000Z");
    return (QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n") + lh410
            + flug("LH411", "MUC-FRA", "20231205T100000Z", "20231205T110500Z") + lh410
            + flug("LH410", "FRA-MUC", "20231206T080000Z", "20231206T091000Z") + QStringLiteral("END:VCALENDAR\r\n"))
        .toUtf8();
}

class DoppelteDiensteTest : public MainformFixture {
protected:
    void SetUp() override
    {
        MainformFixture::SetUp();
        Eintrag(D(2000, 1, 1), "LH", "FRA", "FO", "A320");
    }
    QStringList Flugdat()
    {
        return Rows(QStringLiteral("select Tag, Leg, Typ, Flugnr, Von, Nach, Ab, An from flugdat "
                                   "where Bez <> 'LAY' order by Tag, Leg"));
    }
};

TEST_F(DoppelteDiensteTest, ADutyNamedTwiceIsStoredOnce)
{
    struct Fall {
        const char* befehl;
        const char* datei;
        QByteArray inhalt;
    };
    const Fall faelle[] = {
        {"EinlesenDutyplaene", "dutyplan_2023_12.html", Seite()},
        {"EinlesenDutyplaene", "dutyplan_2023_12.json", Json()},
        {"EinlesenICAL", "dezember.ics", Ical()},
    };
    const QStringList erwartet{
        "2023-12-05|1|1|LH410|FRA|MUC|08:00:00|09:10:00",
        "2023-12-05|2|1|LH411|MUC|FRA|10:00:00|11:05:00",
        "2023-12-06|1|1|LH410|FRA|MUC|08:00:00|09:10:00",
    };
    TMainViewModel vm;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.datei);
        Exec(QStringLiteral("delete from flugdat"));
        Exec(QStringLiteral("delete from flugcrew"));
        folder.Dialogs().Clear();
        folder.WriteFile(QString::fromLatin1(f.datei), f.inhalt);
        folder.Dialogs().PushOpenDialog({folder.File(QString::fromLatin1(f.datei))});
        ASSERT_TRUE(vm.Einlesen(QString::fromLatin1(f.befehl)));
        EXPECT_EQ(Flugdat(), erwartet);
        // and a second time the same
        folder.Dialogs().PushOpenDialog({folder.File(QString::fromLatin1(f.datei))});
        ASSERT_TRUE(vm.Einlesen(QString::fromLatin1(f.befehl)));
        EXPECT_EQ(Flugdat(), erwartet);
        EXPECT_EQ(TFlugbuchService::OffenerNeuaufbau(), 0);
    }
    // The calendar's crew once per flight.
    EXPECT_EQ(Rows(QStringLiteral("select FlugNr, Datum, Position, PkNr from flugcrew where Position > 0 "
                                  "order by Datum, FlugNr")),
              (QStringList{"LH410|2023-12-05|1|12345", "LH411|2023-12-05|1|12345", "LH410|2023-12-06|1|12345"}));
}

}   // namespace
