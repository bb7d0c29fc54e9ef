// The iCal roster import against a real personal database: what a month of
// the portal's calendar becomes in flugdat, crew and flugcrew, what a second
// import of the same or of a changed roster does, and that a bad file or a
// failing merge leaves the stored logbook exactly as it was.

#include "import/IcalImport.h"
#include "import/VCalendar.h"

#include "core/Einstellungen.h"
#include "core/TextCodec.h"
#include "model/FlugbuchService.h"
#include "tests/support/Golden.h"

#include "tests/model/UmlaufFixture.h"

#include <QFile>

using namespace umlauftest;

namespace {

// Event wraps a property block in VEVENT begin and end lines. The body must already end each of
// its properties with CRLF, since nothing is put between the body and END.
QString Event(const QString& body)
{
    return QStringLiteral("BEGIN:VEVENT\r\n") + body + QStringLiteral("END:VEVENT\r\n");
}

// Calendar puts the events into one VCALENDAR, in the given order, after a version and product
// line. It returns UTF-8 bytes, as a file on disk would hold them.
QByteArray Calendar(const QStringList& events)
{
    QString s = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Crew Portal//DE\r\n");
    for (const QString& e : events)
        s += e;
    s += QStringLiteral("END:VCALENDAR\r\n");
    return s.toUtf8();
}

QString Zeit(const char* start, const char* ende)
{
    // The times are passed on verbatim. A trailing Z marks UTC; without it, as in the "local
    // times" case below, the import reads the time as local.
    return QStringLiteral("DTSTART:%1\r\nDTEND:%2\r\n").arg(QLatin1String(start), QLatin1String(ende));
}

// July 2024 (summer time, UTC+2): a day off, a check-in, a flight with crew,
// a deadhead, a check-out, a simulator, a standby, a flight with a hotel and
// its return, a dropped "--" day and an "FX" flight.
QStringList JuliEvents()
{
    // Tests index into this list (2 is LH400, 7 is LH402, 8 is the hotel, 9 is LH403) to build a
    // changed roster, so the order must stay as it is.
    return {
        Event(QStringLiteral("DTSTART;VALUE=DATE:20240701\r\nDTEND;VALUE=DATE:20240702\r\nSUMMARY:OFF\r\n")),
        Event(Zeit("20240702T053000Z", "20240702T053000Z") + QStringLiteral("SUMMARY:C/I\r\nCATEGORIES:DP-C/I\r\n")),
        Event(Zeit("20240702T063000Z", "20240702T080000Z")
              + QStringLiteral("SUMMARY:* LH400: FRA-MUC\r\nCATEGORIES:DP-FLT\r\n"
                               "DESCRIPTION:Cockpit:\\nCP: MEIER\\, HANS (12345)\\nFO: BAUER\\, EVA (23456)"
                               "\\nCabin:\\nPU: KLEIN\\, ANNA (34567)\r\n")),
        Event(Zeit("20240702T100000Z", "20240702T110000Z")
              + QStringLiteral("SUMMARY:DH LH401: MUC-FRA\r\nCATEGORIES:DP-FLT\r\n")),
        Event(Zeit("20240702T113000Z", "20240702T113000Z") + QStringLiteral("SUMMARY:C/O\r\nCATEGORIES:DP-C/O\r\n")),
        Event(Zeit("20240704T080000Z", "20240704T120000Z")
              + QStringLiteral("SUMMARY:SIM1\r\nLOCATION:FRA\r\nCATEGORIES:DP-SIM\r\n")),
        Event(Zeit("20240705T040000Z", "20240705T160000Z") + QStringLiteral("SUMMARY:SB1\r\nLOCATION:FRA\r\n")),
        Event(Zeit("20240708T100000Z", "20240708T183000Z")
              + QStringLiteral("SUMMARY:LH402: FRA-JFK\r\nCATEGORIES:DP-FLT\r\n")),
        Event(Zeit("20240708T190000Z", "20240710T180000Z")
              + QStringLiteral("SUMMARY:Hotel\r\nCATEGORIES:DP-HTL\r\nDESCRIPTION:Hotel:Hilton (JFK)\\nTel 123\r\n")),
        Event(Zeit("20240710T200000Z", "20240711T033000Z")
              + QStringLiteral("SUMMARY:LH403: JFK-FRA\r\nCATEGORIES:DP-FLT\r\n")),
        Event(QStringLiteral("DTSTART;VALUE=DATE:20240712\r\nDTEND;VALUE=DATE:20240713\r\nSUMMARY:--\r\n")),
        Event(Zeit("20240713T060000Z", "20240713T070000Z")
              + QStringLiteral("SUMMARY:FX: FRA-MUC\r\nCATEGORIES:DP-FLT\r\n")),
        Event(Zeit("20240713T090000Z", "20240713T100000Z")
              + QStringLiteral("SUMMARY:LH404: FRA-MUC\r\nCATEGORIES:DP-FLT\r\n")),
    };
}

// The events read through a calendar, as the import reads a file's.
void Lies(TIcalImport& import, const QStringList& events)
{
    TVCalendar cal;
    // The text is split at CRLF, so the empty line after the last END stays as an empty element.
    // The import is fed straight from memory, with no file and no database involved.
    cal.SetRaw(QString::fromUtf8(Calendar(events)).split(QStringLiteral("\r\n")));
    import.ReadIcalEvents(cal);
}

// Each query renders a row as one string of its columns joined by "|", in the order of its select
// list. The expected strings in the tests follow that order.
class IcalImportTest : public UmlaufTest {
protected:
    QString Datei(const QString& name, const QByteArray& inhalt)
    {
        // The file is written inside the test folder, and its full path is what the import is
        // given.
        folder.WriteFile(name, inhalt);
        return folder.File(name);
    }
    QStringList Flugdat()
    {
        return Rows(QStringLiteral("select Tag, Leg, Typ, Flugnr, Von, Nach, Ab, An, DH, KZ, IstAb, Bemerkung "
                                   "from flugdat order by Tag, Leg"));
    }
    QStringList Flugcrew()
    {
        return Rows(QStringLiteral("select FlugNr, Start, Datum, Position, PkNr, Fkt, Nach from flugcrew "
                                   "order by FlugNr, Datum, Position"));
    }
    // Alles takes every table a re-import could touch, so that comparing two snapshots shows
    // whether anything changed at all.
    QStringList Alles() { return Flugdat() + Flugcrew() + Rows(QStringLiteral("select PkNr, Vorname, Name, Fkt from crew order by PkNr")); }
};

// Character 6 separates the segments of a remark (see the simulator's Bemerkung below).
const QString T6 = QString(QChar(6));

// Rows shown one a line on failure; character 6 as "<6>".
std::string Zeilen(const QStringList& rows)
{
    // Converting to std::string lets gtest print both row lists in full on a mismatch. Showing
    // character 6 as "<6>" makes the segment breaks readable.
    return rows.join(QLatin1Char('\n')).replace(QChar(6), QStringLiteral("<6>")).toStdString();
}

TEST_F(IcalImportTest, AMonthBecomesLegsDutiesRemarksAndCrews)
{
    const QString file = Datei(QStringLiteral("bdfl/juli.ics"), Calendar(JuliEvents()));
    // The import returns 1 for this file, which is read without error.
    EXPECT_EQ(ImportIcalFile(file), 1);

    // The off day on 01.07. is stored as summer local 00:00 and 23:59, which is 22:00 and 21:59
    // UTC. The check-in at 05:30 becomes the remark of the leg after it, and the check-out at
    // 11:30 the remark of the leg before it. LH401 gets DH 1 from its "DH " prefix. In the hotel
    // text the parentheses become brackets, and the line break is stored as "\n\r".
    EXPECT_EQ(Zeilen(Flugdat()), Zeilen(QStringList{
                             // the day off: leg 0, local 00:00-23:59
                             "2024-07-01|0|6|OFF|||22:00:00|21:59:00|0||00:00:00|",
                             "2024-07-02|1|1|LH400|FRA|MUC|06:30:00|08:00:00|0||00:00:00|CheckIn(05:30)",
                             "2024-07-02|2|1|LH401|MUC|FRA|10:00:00|11:00:00|1||00:00:00|CheckOut(11:30)",
                             "2024-07-04|1|3|SIM1|FRA|FRA|08:00:00|12:00:00|0||00:00:00|",
                             "2024-07-05|1|13|SB1|FRA|FRA|04:00:00|16:00:00|0||00:00:00|",
                             "2024-07-08|1|1|LH402|FRA|JFK|10:00:00|18:30:00|0||00:00:00|Hotel(Hilton [JFK]\n\rTel 123)",
                             "2024-07-10|1|1|LH403|JFK|FRA|20:00:00|03:30:00|0||00:00:00|",
                             // "--" is dropped, "FX" is not stored: LH404 is the day's first leg
                             "2024-07-13|1|1|LH404|FRA|MUC|09:00:00|10:00:00|0||00:00:00|",
                         }));
    // Only LH400 has a description, so only it has crew rows. Position 0 is a row without number
    // or function, and the three crew members follow as 1 to 3 in description order.
    EXPECT_EQ(Zeilen(Flugcrew()), Zeilen(QStringList{
                              "LH400|FRA|2024-07-02|0|||",
                              "LH400|FRA|2024-07-02|1|12345|CP|",
                              "LH400|FRA|2024-07-02|2|23456|FO|",
                              "LH400|FRA|2024-07-02|3|34567|PU|",
                          }));
    // A crew line "CP: MEIER, HANS (12345)" is split into number, first name, surname and function
    // code. Each number is stored once.
    EXPECT_EQ(Rows(QStringLiteral("select PkNr, Vorname, Name, Fkt from crew order by PkNr")),
              (QStringList{"12345|HANS|MEIER|CP", "23456|EVA|BAUER|FO", "34567|ANNA|KLEIN|PU"}));
    // A successful import shows exactly one box.
    EXPECT_EQ(folder.Dialogs().Meldungen(), QStringList{"Import beendet"});
    // The rebuild waits from the day of the earliest planned UTC start (the
    // day off: local 01.07. 00:00 is 30.06. 22:00 UTC), stored with the
    // rows; nothing is noted in memory.
    EXPECT_ZEIT(TFlugbuchService::OffenerNeuaufbau(), DT(2024, 6, 30, 0, 0));
    EXPECT_DOUBLE_EQ(Aktuell().LastModified(), 0);

    // The protocol beside the roster lists every accepted event, "FX" too.
    const QStringList protokoll =
        TextCodec::Decode(folder.ReadFile(QStringLiteral("bdfl/juli.txt"))).split(QStringLiteral("\r\n"));
    // Each protocol column is tab separated: type, number, UTC start, from, to, UTC end and
    // remark. This is why the off day shows 30.06. 22:00.
    EXPECT_EQ(protokoll.at(0), "6\tOFF\t30.06.24 22:00\t\t\t01.07.24 21:59\t");
    EXPECT_EQ(protokoll.at(1), "1\tLH400\t02.07.24 06:30\tFRA\tMUC\t02.07.24 08:00\tCheckin: 05:30\t");
    EXPECT_EQ(protokoll.at(2), "CP\t12345\tMEIER\tHANS");
    EXPECT_EQ(protokoll.at(5), "1\tDH LH401\t02.07.24 10:00\tMUC\tFRA\t02.07.24 11:00\tCheckout: 11:30\t");
    // FX does not reach flugdat, yet it is listed here. The "--" day appears in neither.
    EXPECT_TRUE(protokoll.contains("1\tFX\t13.07.24 06:00\tFRA\tMUC\t13.07.24 07:00\t"));
    EXPECT_FALSE(protokoll.join(QString()).contains("--"));
}

TEST_F(IcalImportTest, TheSameFileTwiceGivesTheSameLogbook)
{
    const QString file = Datei(QStringLiteral("bdfl/juli.ics"), Calendar(JuliEvents()));
    // The second import runs over the rows the first one stored.
    ImportIcalFile(file);
    const QStringList einmal = Alles();
    ImportIcalFile(file);
    EXPECT_EQ(Alles(), einmal);
}

TEST_F(IcalImportTest, ASecondRosterReplacesAutomaticRowsButKeepsAHandEditedLeg)
{
    ImportIcalFile(Datei(QStringLiteral("bdfl/juli.ics"), Calendar(JuliEvents())));
    // LH400 was flown: registration and actual off-block entered by hand.
    Exec(QStringLiteral("update flugdat set KZ = 'D-AIBC', IstAb = '06:41:00' where Flugnr = 'LH400'"));

    // Indices refer to JuliEvents: 2 is LH400, 7 is LH402, 8 is the hotel, 9 is LH403.
    QStringList neu = JuliEvents();
    // The new roster moves LH400 and replaces LH402/LH403 by a day trip.
    neu[2] = Event(Zeit("20240702T070000Z", "20240702T083000Z")
                   + QStringLiteral("SUMMARY:LH400: FRA-MUC\r\nCATEGORIES:DP-FLT\r\n"));
    neu[7] = Event(Zeit("20240708T060000Z", "20240708T070000Z")
                   + QStringLiteral("SUMMARY:LH500: FRA-HAM\r\nCATEGORIES:DP-FLT\r\n"));
    // Index 9 is removed first. Removing 8 first would shift LH403 down to 8, and the second
    // removal would then take the wrong event.
    neu.removeAt(9);
    neu.removeAt(8);
    ImportIcalFile(Datei(QStringLiteral("bdfl/juli2.ics"), Calendar(neu)));

    const QStringList rows = Flugdat();
    // LH400 keeps its old 06:30-08:00 together with the hand-entered registration and off-block,
    // although the new roster moves it to 07:00-08:30.
    EXPECT_TRUE(rows.contains("2024-07-02|1|1|LH400|FRA|MUC|06:30:00|08:00:00|0|D-AIBC|06:41:00|CheckIn(05:30)"))
        << qPrintable(rows.join('\n'));
    // The new day trip is stored with its own times, and neither leg of the dropped rotation
    // remains.
    EXPECT_TRUE(rows.contains("2024-07-08|1|1|LH500|FRA|HAM|06:00:00|07:00:00|0||00:00:00|"));
    EXPECT_FALSE(rows.join('\n').contains("LH402"));
    EXPECT_FALSE(rows.join('\n').contains("LH403"));
}

TEST_F(IcalImportTest, FXIsPassedOverAndTheNextItemIsCorrectedAgainstTheOneBefore)
{
    // LH600 on the FX day: without FX it is the day's second leg after LH599.
    ImportIcalFile(Datei(QStringLiteral("bdfl/fx.ics"),
                         Calendar({
                             Event(Zeit("20240713T050000Z", "20240713T055000Z")
                                   + QStringLiteral("SUMMARY:LH599: FRA-MUC\r\nCATEGORIES:DP-FLT\r\n")),
                             Event(Zeit("20240713T060000Z", "20240713T070000Z")
                                   + QStringLiteral("SUMMARY:FX: MUC-FRA\r\nCATEGORIES:DP-FLT\r\n")),
                             Event(Zeit("20240713T090000Z", "20240713T100000Z")
                                   + QStringLiteral("SUMMARY:LH600: MUC-FRA\r\nCATEGORIES:DP-FLT\r\n")),
                             Event(QStringLiteral("DTSTART;VALUE=DATE:20240714\r\nDTEND;VALUE=DATE:20240715\r\n"
                                                  "SUMMARY:--\r\n")),
                         })));
    // LH600 is numbered directly after LH599, with no gap where FX stood. The "--" day on the 14th
    // adds no row.
    EXPECT_EQ(Rows(QStringLiteral("select Tag, Leg, Flugnr from flugdat order by Tag, Leg")),
              (QStringList{"2024-07-13|1|LH599", "2024-07-13|2|LH600"}));
}

TEST_F(IcalImportTest, AnAllDayAbsenceIsLegZeroOverTheLocalDay)
{
    // Winter: local 00:00 is 23:00 UTC of the day before.
    ImportIcalFile(Datei(QStringLiteral("bdfl/u.ics"),
                         Calendar({Event(QStringLiteral("DTSTART;VALUE=DATE:20250115\r\nDTEND;VALUE=DATE:20250116\r\n"
                                                        "SUMMARY:U\r\n"))})));
    // In winter (UTC+1), local 15.01. 00:00 is 14.01. 23:00 UTC, yet Tag keeps the local date. The
    // absence "U" is stored as type 2.
    EXPECT_EQ(Rows(QStringLiteral("select Tag, Leg, Typ, Ab, An from flugdat")),
              QStringList{"2025-01-15|0|2|23:00:00|22:59:00"});
}

TEST_F(IcalImportTest, CrewEntriesWithDutyLinesBecomeRemarkSegments)
{
    // PKNr is set so the import can tell whether the user is a checker. It is cleared before any
    // ASSERT, so that a failing assert cannot return early and leave it set for later tests.
    Einstellungen().User.PKNr = QStringLiteral("23456");
    TIcalImport import;
    Lies(import, {Event(Zeit("20240704T080000Z", "20240704T120000Z")
                        + QStringLiteral("SUMMARY:SIM: FRA\r\nCATEGORIES:DP-SIM\r\n"
                                         "DESCRIPTION:Cockpit:\\nTR: MEIER\\, HANS (12345)\\nSim Checker"
                                         "\\nFO: BAUER\\, EVA (23456)\\nTrainee\\nRoom 4\r\n"))});
    Einstellungen().User.PKNr.clear();
    ASSERT_EQ(import.Items().size(), 1u);
    const TIcalFlug& sim = *import.Items().front();
    // Type 3 is the plain simulator. Compare type 14 in the next test, where the user holds the
    // checker line.
    EXPECT_EQ(sim.Typ, 3);   // the user (23456) is no checker here
    // TR is stored as CC. The line after a crew entry is that member's duty, and each "function
    // SURNAME duty" becomes one remark segment. The trailing "Room 4" follows as a segment of its
    // own.
    EXPECT_EQ(sim.Bemerkung, "CC MEIER Sim Checker" + T6 + "FO BAUER Trainee" + T6 + "Room 4");
    ASSERT_TRUE(sim.crew);
    ASSERT_EQ(sim.crew->CrewName.size(), 2u);
    // The duty is kept on the crew entry as well as in the remark.
    EXPECT_EQ(sim.crew->CrewName[0]->Fkt, "CC");
    EXPECT_EQ(sim.crew->CrewName[0]->Duty, "Sim Checker");
    EXPECT_EQ(sim.crew->CrewName[1]->VorName, "EVA");
    EXPECT_EQ(sim.crew->CrewName[1]->id, "23456");
}

TEST_F(IcalImportTest, TheUserAsCheckerMakesTheSimulatorATrainingAndCIBNumbersLoseTheirC)
{
    // The test runs with this dated CIB entry in place. The number "C777" in the description is
    // then stored as "777", which matches the user's PKNr.
    Eintrag(D(2020, 1, 1), "CIB");
    Einstellungen().User.PKNr = QStringLiteral("777");
    TIcalImport import;
    Lies(import, {Event(Zeit("20240704T080000Z", "20240704T120000Z")
                        + QStringLiteral("SUMMARY:SIM: FRA\r\nCATEGORIES:DP-SIM\r\n"
                                         "DESCRIPTION:Cockpit:\\nTR: MEIER\\, HANS (C777)\\nChecker\r\n"))});
    Einstellungen().User.PKNr.clear();
    ASSERT_EQ(import.Items().size(), 1u);
    // Because the user holds the checker line, the simulator becomes type 14 instead of 3.
    EXPECT_EQ(import.Items().front()->Typ, 14);
    EXPECT_EQ(import.Items().front()->crew->CrewName[0]->id, "777");
}

TEST_F(IcalImportTest, EventsAreReadAsThePortalWritesThem)
{
    // Each case gives one event and the type, deadhead flag, number and route the import must read
    // from it.
    struct Fall {
        const char* name;
        QString event;
        int typ;
        bool dh;
        const char* flugnr;
        const char* von;
        const char* nach;
    };
    // "location as route": with no colon in the summary, the trimmed LOCATION "MUC " is both start
    // and destination. "one place after the colon": one place is both start and destination.
    // "local times": the times carry no Z.
    const Fall faelle[] = {
        {"deadhead by summary", Event(Zeit("20240702T100000Z", "20240702T110000Z") + "SUMMARY:DH LH401: MUC-FRA\r\nCATEGORIES:DP-FLT\r\n"),
         1, true, "LH401", "MUC", "FRA"},
        {"deadhead by category", Event(Zeit("20240702T100000Z", "20240702T110000Z") + "SUMMARY:LH401: MUC-FRA\r\nCATEGORIES:DP-DH\r\n"),
         1, true, "LH401", "MUC", "FRA"},
        {"location as route", Event(Zeit("20240702T100000Z", "20240702T110000Z") + "SUMMARY:LH401\r\nLOCATION:MUC \r\nCATEGORIES:DP-FLT\r\n"),
         1, false, "LH401", "MUC", "MUC"},
        {"one place after the colon", Event(Zeit("20240702T100000Z", "20240702T110000Z") + "SUMMARY:EM: FRA\r\n"),
         4, false, "EM", "FRA", "FRA"},
        {"local times", Event("DTSTART:20240702T120000\r\nDTEND:20240702T130000\r\nSUMMARY:DP: FRA\r\n"),
         5, false, "DP", "FRA", "FRA"},
    };
    for (const Fall& f : faelle) {
        // A fresh import for each case, so that the items of earlier cases do not accumulate.
        TIcalImport import;
        Lies(import, {f.event});
        ASSERT_EQ(import.Items().size(), 1u) << f.name;
        const TIcalFlug& i = *import.Items().front();
        EXPECT_EQ(i.Typ, f.typ) << f.name;
        EXPECT_EQ(i.DH, f.dh) << f.name;
        EXPECT_EQ(i.FlugNr(), f.flugnr) << f.name;
        EXPECT_EQ(i.Von, f.von) << f.name;
        EXPECT_EQ(i.Nach, f.nach) << f.name;
    }
    // Local 12:00 in summer is 10:00 UTC.
    TIcalImport import;
    // The local-times case is read again to check its conversion to UTC.
    Lies(import, {faelle[4].event});
    EXPECT_ZEIT(import.Items().front()->Plan()->UTCStart(), DT(2024, 7, 2, 10, 0));
}

TEST_F(IcalImportTest, AHotelOrCheckOutBeforeAnyEntryIsIgnoredAndACheckInStaysWithItsFile)
{
    // The hotel and the check-out come before any flight, so no row can take them. The final
    // check-in, with category DP-P/U, has nothing after it.
    const QString erste = Datei(QStringLiteral("bdfl/a.ics"),
                                Calendar({
                                    Event(Zeit("20240701T190000Z", "20240702T180000Z") + "SUMMARY:H\r\nCATEGORIES:DP-HTL\r\nDESCRIPTION:Hotel:Inn\r\n"),
                                    Event(Zeit("20240701T200000Z", "20240701T200000Z") + "SUMMARY:C/O\r\nCATEGORIES:DP-C/O\r\n"),
                                    Event(Zeit("20240702T070000Z", "20240702T080000Z") + "SUMMARY:LH1: FRA-MUC\r\nCATEGORIES:DP-FLT\r\n"),
                                    // a check-in with no event after it in this file
                                    Event(Zeit("20240703T050000Z", "20240703T050000Z") + "SUMMARY:C/I\r\nCATEGORIES:DP-P/U\r\n"),
                                }));
    const QString zweite = Datei(QStringLiteral("bdfl/b.ics"),
                                 Calendar({Event(Zeit("20240801T070000Z", "20240801T080000Z")
                                                 + "SUMMARY:LH2: FRA-MUC\r\nCATEGORIES:DP-FLT\r\n")}));
    ImportIcalFile(erste);
    ImportIcalFile(zweite);
    // Both remarks stay empty. The first file's dangling check-in must not attach to LH2 from the
    // second file.
    EXPECT_EQ(Rows(QStringLiteral("select Flugnr, Bemerkung from flugdat order by Tag")),
              (QStringList{"LH1|", "LH2|"}));
}

TEST_F(IcalImportTest, BadFilesShowTheMessageAndChangeNothing)
{
    ImportIcalFile(Datei(QStringLiteral("bdfl/juli.ics"), Calendar(JuliEvents())));
    const QStringList vorher = Alles();
    // The whole calendar is the source of the cut-off and the doubled cases.
    const QByteArray ganz = Calendar(JuliEvents());

    // Several calendars: the message the import has always given; a file
    // that is empty, no calendar or cut off says so. One box each, no
    // "Import beendet" after it.
    const QString leer = QStringLiteral("Die Datei %1 ist leer. Es wurde nichts übernommen.");
    const QString keinKalender = QStringLiteral("Die Datei %1 ist keine iCalendar-Datei. Es wurde nichts übernommen.");
    const QString abgeschnitten = QStringLiteral(
        "Die Datei %1 ist unvollständig: der Kalender bricht vor seinem Ende ab. Es wurde nichts übernommen.");
    struct Fall {
        const char* name;
        QByteArray inhalt;
        QString meldung;   // %1 the file name, %2 the whole path
    };
    // "binaer" is 10 bytes repeated 20 times, 200 bytes with no calendar lines. "abgeschnitten"
    // ends just before "LH402", so the calendar has no END. "zwei" joins two whole calendars, and
    // its message names the full path.
    const Fall faelle[] = {
        {"leer.ics", QByteArray(), leer},
        {"blank.ics", QByteArray("\r\n  \r\n"), leer},
        {"binaer.ics", QByteArray("\x00\x01\x02PK\x03\x04\x00\x00\x14\x00", 10).repeated(20), keinKalender},
        {"karte.ics", QByteArray("BEGIN:VCARD\r\nFN:Meier\r\nEND:VCARD\r\n"), keinKalender},
        {"text.ics", QByteArray("Dienstplan Juli\r\nLH400 FRA MUC\r\n"), keinKalender},
        {"abgeschnitten.ics", ganz.left(ganz.indexOf("LH402")), abgeschnitten},
        {"zwei.ics", ganz + ganz, "Zu viele Elemente in %2"},
    };
    for (const Fall& f : faelle) {
        // The boxes are cleared for each file, so exactly the messages of this file are compared.
        folder.Dialogs().Clear();
        const QString file = Datei(QStringLiteral("bdfl/") + f.name, f.inhalt);
        ImportIcalFile(file);
        // %1 is replaced by the file name and %2 by the full path, as the comment on the field
        // states.
        const QString meldung = QString(f.meldung).replace("%1", QString::fromLatin1(f.name)).replace("%2", file);
        EXPECT_EQ(folder.Dialogs().Meldungen().join(" | ").toStdString(), meldung.toStdString()) << f.name;
        EXPECT_EQ(Alles(), vorher) << f.name;
        // A rejected file leaves no protocol beside it.
        EXPECT_FALSE(QFile::exists(QString(file).replace(".ics", ".txt"))) << f.name;
    }
}

// A merge that fails on its third leg.
class BrechendeIcalImport : public TIcalImport {
protected:
    bool Abgleichen(const TIcalFlug& item) override
    {
        // The counter lives in the object, so the first two merges go through and the third
        // throws. The test then checks that even those first two leave no trace.
        if (++m_n == 3)
            throw ESqlError(QStringLiteral("disk I/O error"));
        return TIcalImport::Abgleichen(item);
    }
    int m_n = 0;
};

TEST_F(IcalImportTest, AFailureDuringTheMergeLeavesTheStoredRowsUnchanged)
{
    ImportIcalFile(Datei(QStringLiteral("bdfl/juli.ics"), Calendar(JuliEvents())));
    // Every remark is set to 'alt', so that any row the failed run rewrote before failing would
    // differ from the snapshot.
    Exec(QStringLiteral("update flugdat set Bemerkung = 'alt'"));
    const QStringList vorher = Alles();
    // LastModified is zeroed so that any mark set by the failed run would show.
    Aktuell().SetLastModified(0);
    folder.Dialogs().Clear();

    BrechendeIcalImport import;
    // A thrown SQL error makes Import return false rather than pass the exception on.
    EXPECT_FALSE(import.Import(Datei(QStringLiteral("bdfl/juli.ics"), Calendar(JuliEvents()))));

    EXPECT_EQ(Alles(), vorher);
    EXPECT_DOUBLE_EQ(Aktuell().LastModified(), 0);
    // One box for the one outcome: nothing stored, and why.
    const QStringList m = folder.Dialogs().Meldungen();
    ASSERT_EQ(m.size(), 1);
    EXPECT_TRUE(m.at(0).startsWith("Der Dienstplan aus juli.ics wurde nicht gespeichert")) << qPrintable(m.at(0));
    // The single box carries the SQL error's text.
    EXPECT_TRUE(m.at(0).contains("disk I/O error"));
}

TEST_F(IcalImportTest, AReadOnlyDatabaseLeavesTheStoredRowsUnchanged)
{
    ImportIcalFile(Datei(QStringLiteral("bdfl/juli.ics"), Calendar(JuliEvents())));
    const QStringList vorher = Alles();
    folder.Dialogs().Clear();
    // query_only makes SQLite refuse every write, so storing fails without any override.
    Exec(QStringLiteral("PRAGMA query_only = 1"));

    TIcalImport import;
    EXPECT_FALSE(import.Import(Datei(QStringLiteral("bdfl/juli.ics"), Calendar(JuliEvents()))));
    Exec(QStringLiteral("PRAGMA query_only = 0"));

    EXPECT_EQ(Alles(), vorher);
    ASSERT_EQ(folder.Dialogs().Meldungen().size(), 1);
    EXPECT_TRUE(folder.Dialogs().Meldungen().at(0).startsWith("Der Dienstplan aus juli.ics wurde nicht gespeichert"));
}

// A merge that finds no row for the flights numbered LH402.
class UnplatzierbareIcalImport : public TIcalImport {
protected:
    bool Abgleichen(const TIcalFlug& item) override
    {
        // For LH402 the short-circuit returns false without calling the base merge, so that leg is
        // reported as not placed.
        return item.FlugNr() != QLatin1String("LH402") && TIcalImport::Abgleichen(item);
    }
};

TEST_F(IcalImportTest, LegsNoRowCouldTakeAreToldInTheOneBoxOfTheEnd)
{
    UnplatzierbareIcalImport import;
    // One unplaced leg does not make the import fail.
    EXPECT_TRUE(import.Import(Datei(QStringLiteral("bdfl/juli.ics"), Calendar(JuliEvents()))));
    EXPECT_EQ(folder.Dialogs().Meldungen(),
              QStringList{"Import beendet\nFlug : LH402 am 08.07.2024 konnte nicht gespeichert werden"});
    // The leg after the unplaced one is still stored.
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from flugdat where Flugnr = 'LH403'")), QStringList{"1"});
}

// Months of the portal's calendar, committed with what they must become:
// the rows of flugdat, flugcrew and crew and the protocol, compared whole.
// The second is a changed roster of the same month imported over the
// first after a leg was flown and entered by hand.
class IcalGoldenTest : public IcalImportTest {
protected:
    void Importiere(const QString& name)
    {
        // The golden .ics is copied into the test folder, so that its protocol .txt is written
        // beside the copy.
        const QString file = Datei(QStringLiteral("bdfl/") + name + QStringLiteral(".ics"),
                                   LiesGolden(QStringLiteral("import/golden/") + name + QStringLiteral(".ics")));
        // Boxes are cleared first, so each import must end with exactly one success message.
        folder.Dialogs().Clear();
        ImportIcalFile(file);
        EXPECT_EQ(folder.Dialogs().Meldungen(), QStringList{"Import beendet"});
    }
    void VergleicheGolden(const QString& name)
    {
        // All three tables go into one text, each under its name. Only flugdat shows character 6
        // as "<6>".
        ExpectGolden(QStringLiteral("import/golden/") + name + QStringLiteral(".tabellen.txt"),
                     QStringLiteral("flugdat\n") + Flugdat().join(QLatin1Char('\n')).replace(QChar(6), QStringLiteral("<6>"))
                         + QStringLiteral("\nflugcrew\n") + Flugcrew().join(QLatin1Char('\n'))
                         + QStringLiteral("\ncrew\n")
                         + Rows(QStringLiteral("select PkNr, Vorname, Name, Fkt from crew order by PkNr")).join(QLatin1Char('\n'))
                         + QLatin1Char('\n'));
        // The protocol is compared byte for byte as it was written.
        ExpectGolden(QStringLiteral("import/golden/") + name + QStringLiteral(".protokoll.txt"),
                     folder.ReadFile(QStringLiteral("bdfl/") + name + QStringLiteral(".txt")));
    }
};

TEST_F(IcalGoldenTest, TheCommittedMonthGivesItsGoldenRowsAndProtocol)
{
    Importiere(QStringLiteral("juli"));
    VergleicheGolden(QStringLiteral("juli"));
}

TEST_F(IcalGoldenTest, AChangedRosterOverAFlownMonthGivesItsGoldenRows)
{
    Importiere(QStringLiteral("juli"));
    // This leg is marked as flown by hand before the changed roster is imported over it.
    Exec(QStringLiteral("update flugdat set IstAb = '06:41:00', IstAn = '08:12:00', KZ = 'D-AIZA', Gelandet = 1 "
                        "where Flugnr = 'LH400'"));
    Importiere(QStringLiteral("juli-neu"));
    VergleicheGolden(QStringLiteral("juli-neu"));
}

}   // namespace
