// A roster that names a duty twice: a saved duty-plan page with its days
// twice, a crew-API duty plan with a day twice, an iCalendar file with an
// event twice. Each duty is stored once, through the commands that read
// them; a duty that differs (another day) keeps its own row.

#include "ui/MainViewModel.h"
#include "ui/Importregister.h"

#include "model/FlugbuchService.h"

#include "tests/ui/MainformFixture.h"

#include <QHash>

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

// Two duty days of a crew member who flies out, stays at a hotel and flies
// back: check-in, flights, check-out and hotel as separate events. With
// copies, each event stands twice in a row (A, A, B, B, ...); the notes of
// the calendar then attach to the copy read last.
QByteArray IcalMitNotizen(bool doppelt)
{
    auto event = [](const char* summary, const char* kategorie, const char* ab, const char* an,
                    const char* beschreibung) {
        return QStringLiteral("BEGIN:VEVENT\r\nDTSTART:%3\r\nDTEND:%4\r\nSUMMARY:%1\r\nCATEGORIES:%2\r\n"
                              "DESCRIPTION:%5\r\nEND:VEVENT\r\n")
            .arg(QLatin1String(summary), QLatin1String(kategorie), QLatin1String(ab), QLatin1String(an),
                 QLatin1String(beschreibung));
    };
    const char* crew = "Cockpit:\\nCP: MEIER\\, HANS (12345)";
    const QString events[] = {
        event("C/I", "DP-C/I", "20231205T070000Z", "20231205T070000Z", ""),
        event("LH410: FRA-MUC", "DP-FLT", "20231205T080000Z", "20231205T091000Z", crew),
        event("LH411: MUC-FRA", "DP-FLT", "20231205T100000Z", "20231205T110500Z", crew),
        event("C/O", "DP-C/O", "20231205T113500Z", "20231205T113500Z", ""),
        event("C/I", "DP-C/I", "20231206T065000Z", "20231206T065000Z", ""),
        event("LH412: FRA-HAM", "DP-FLT", "20231206T080000Z", "20231206T090000Z", crew),
        event("Hotel", "DP-HTL", "20231206T093000Z", "20231207T060000Z", "Hotel:Inn (HAM)\\nTel 123"),
        event("C/I", "DP-C/I", "20231207T060000Z", "20231207T060000Z", ""),
        event("LH413: HAM-FRA", "DP-FLT", "20231207T070000Z", "20231207T080000Z", crew),
        event("C/O", "DP-C/O", "20231207T083000Z", "20231207T083000Z", ""),
    };
    QString text = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n");
    for (const QString& e : events)
        text += doppelt ? e + e : e;
    return (text + QStringLiteral("END:VCALENDAR\r\n")).toUtf8();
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

TEST_F(DoppelteDiensteTest, AnEventFollowedByItsCopyKeepsItsNotes)
{
    // Everything an import stores: legs with their remarks, rotations, crew.
    const QString tabellen[] = {
        QStringLiteral("select * from flugdat order by Tag, Leg"),
        QStringLiteral("select * from flugbuch order by Startdatum, Startzeit"),
        QStringLiteral("select * from flugcrew order by Datum, FlugNr, Position"),
        QStringLiteral("select * from crew order by PkNr"),
    };
    TMainViewModel vm;
    auto einlesen = [&](bool doppelt) {
        for (const char* t : {"flugdat", "flugbuch", "flugcrew", "crew"})
            Exec(QStringLiteral("delete from ") + QLatin1String(t));
        folder.Dialogs().Clear();
        folder.WriteFile(QStringLiteral("dezember.ics"), IcalMitNotizen(doppelt));
        folder.Dialogs().PushOpenDialog({folder.File(QStringLiteral("dezember.ics"))});
        EXPECT_TRUE(vm.Einlesen(QStringLiteral("EinlesenICAL")));
        std::vector<QStringList> stand;
        for (const QString& sql : tabellen)
            stand.push_back(Rows(sql));
        // A rotation's number comes from a counter of the run, so each
        // import numbers anew: the numbers are compared by the rotation they
        // stand for (the third column of flugdat and of flugbuch).
        QHash<QString, QString> nummer;
        for (QStringList* t : {&stand[0], &stand[1]})
            for (QString& zeile : *t) {
                QStringList f = zeile.split(QLatin1Char('|'));
                if (!nummer.contains(f[2]))
                    nummer.insert(f[2], QStringLiteral("Umlauf %1").arg(nummer.size() + 1));
                f[2] = nummer.value(f[2]);
                zeile = f.join(QLatin1Char('|'));
            }
        return stand;
    };
    const std::vector<QStringList> einmal = einlesen(false);
    // The roster itself carries its notes: the check-out of each day's last
    // leg and the hotel of the night.
    ASSERT_EQ(einmal[0].size(), 4);
    EXPECT_TRUE(einmal[0][1].contains(QStringLiteral("CheckOut(11:35)"))) << einmal[0][1].toStdString();
    EXPECT_TRUE(einmal[0][2].contains(QStringLiteral("Hotel(Inn [HAM]"))) << einmal[0][2].toStdString();
    EXPECT_TRUE(einmal[0][3].contains(QStringLiteral("CheckOut(08:30)"))) << einmal[0][3].toStdString();

    const std::vector<QStringList> doppelt = einlesen(true);
    for (size_t i = 0; i < std::size(tabellen); ++i) {
        SCOPED_TRACE(tabellen[i].toStdString());
        EXPECT_EQ(doppelt[i].join(QLatin1Char('\n')).toStdString(), einmal[i].join(QLatin1Char('\n')).toStdString());
    }
}

}   // namespace
