// Duties turned into calendar entries, and the iCalendar file of a run:
// the texts of legs and duty days, whole-day entries, the UIDs of entries of
// one minute, and a folder that cannot be written.
#include "tests/model/UmlaufFixture.h"
#include "tests/reports/ExportTexte.h"
#include "tests/support/Golden.h"

#include "core/Einstellungen.h"
#include "core/TextCodec.h"
#include "import/VCalEntity.h"
#include "import/VCalendar.h"
#include "import/VObjStorage.h"
#include "reports/ExportItem.h"
#include "reports/ICALExport.h"
#include "reports/ExportViewModel.h"
#include "model/FlugbuchService.h"
#include "model/UmlaufList.h"

#include "core/QuarnException.h"
#include "core/RepositoryLayover.h"

#include <libical/ical.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>

using namespace umlauftest;

namespace {

using Flags = std::decay_t<decltype(Einstellungen().Export)>;

// Keeps every entry it is given as one line: kind|subject|body|LT start-LT end|whole day.
class TMitschrift : public TCustomExport {
public:
    // Lines collected in the order SaveIt is called; tests clear the list before exporting again,
    // since nothing else empties it.
    QStringList zeilen;
    // Records one entry as it reaches the target. The start and end are the item's local times, so
    // LH400, which leaves at 08:05 UTC, shows as 10.01.21 09:05.
    void SaveIt(TExportItem& item) override
    {
        // The first arg fills %1 with the kind. The four-argument arg then fills %2 to %5, and the
        // last arg fills %6 with 1 for a whole-day entry and 0 otherwise.
        zeilen << QStringLiteral("%1|%2|%3|%4-%5|%6")
                      .arg(item.typ)
                      .arg(item.asubject, item.aBody,
                           FormatDateTime(QStringLiteral("dd.mm.yy hh:nn"), item.LTStart()),
                           FormatDateTime(QStringLiteral("dd.mm.yy hh:nn"), item.LTEnde()))
                      .arg(item.WholeDay() ? 1 : 0);
    }
};

// Every event of a calendar file as libical reads it:
// DTSTART|DTEND|SUMMARY|DESCRIPTION|CATEGORIES|UID; "FEHLER" when libical
// found anything to complain about.
QStringList MitLibicalGelesen(const QByteArray& text)
{
    // If libical cannot parse the text at all, the result is the single entry "FEHLER".
    icalcomponent* kal = icalparser_parse_string(text.constData());
    if (!kal)
        return {QStringLiteral("FEHLER")};
    QStringList r;
    // A parsed file that is no VCALENDAR, or that libical marked with errors, gets "FEHLER" as its
    // first entry. The events are still listed after it, so a failed comparison shows both.
    if (icalcomponent_isa(kal) != ICAL_VCALENDAR_COMPONENT || icalcomponent_count_errors(kal) > 0)
        r << QStringLiteral("FEHLER");
    // libical returns null for a property that is absent; this turns that into an empty field
    // instead of a crash.
    auto text8 = [](const char* s) { return s ? QString::fromUtf8(s) : QString(); };
    // Walks the VEVENTs in file order, using the iterator libical keeps inside the calendar
    // component.
    for (icalcomponent* ev = icalcomponent_get_first_component(kal, ICAL_VEVENT_COMPONENT); ev;
         ev = icalcomponent_get_next_component(kal, ICAL_VEVENT_COMPONENT)) {
        // Events without CATEGORIES get an empty fifth field.
        icalproperty* kat = icalcomponent_get_first_property(ev, ICAL_CATEGORIES_PROPERTY);
        // Timed values print as UTC, e.g. 20210110T080500Z. Date-only values print as 20210120,
        // which is how the whole-day entries are told apart in the expectations.
        r << QStringList{text8(icaltime_as_ical_string(icalcomponent_get_dtstart(ev))),
                         text8(icaltime_as_ical_string(icalcomponent_get_dtend(ev))),
                         text8(icalcomponent_get_summary(ev)),
                         text8(icalcomponent_get_description(ev)),
                         kat ? text8(icalproperty_get_categories(kat)) : QString(),
                         text8(icalcomponent_get_uid(ev))}
                 .join(QLatin1Char('|'));
    }
    // All strings have been copied into QStrings by now, so the whole parsed tree can be freed.
    icalcomponent_free(kal);
    return r;
}

// Fixture for all export tests: fixed "now", default export flags, and helpers that build duties
// and hand them to an exporter.
class ExportTest : public UmlaufTest {
protected:
    // Export flags are reset to their defaults before each test, so each test switches off only
    // what it needs.
    void SetUp() override
    {
        UmlaufTest::SetUp();
        Eintrag(D(2010, 1, 1), "LH");
        Einstellungen().Export = {};
        // A fixed clock keeps any output that depends on today stable.
        Clock::SetFixed(DT(2021, 1, 5, 9, 30));
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order, so the flags and clock set by one test do not reach the
        // next.
        Clock::Reset();
        Einstellungen().Export = {};
        UmlaufTest::TearDown();
    }
    // FRA-JFK on 10.01.2021 08:05-16:40 UTC, back JFK-FRA the next evening.
    std::unique_ptr<TUmlObj> Umlauf()
    {
        // 515 minutes from 08:05 end at 16:40. The return leg takes 470 minutes, so 22:00 plus
        // 7:50 ends at 05:50 on the 12th.
        auto uml = std::make_unique<TUmlObj>();
        TFlugbuchitem* hin = Flight("FRA", "JFK", DT(2021, 1, 10, 8, 5), 515, "LH400");
        // Only the outbound leg has an aircraft type, so its body ends with B744.
        hin->Muster = QStringLiteral("B744");
        TFlugbuchitem* rueck = Flight("JFK", "FRA", DT(2021, 1, 11, 22, 0), 470, "LH401");
        // The return leg has a registration but no type, and is a deadhead. This covers the "DH"
        // prefix and the registration that stands in for the type.
        rueck->AC = QStringLiteral("D-ABYA");
        rueck->DH = true;
        uml->AddFlug(hin);
        uml->AddFlug(rueck);
        Abschliessen(*uml);
        return uml;
    }
    // Builds a duty with one whole-day item of the given kind, lasting the given number of days.
    std::unique_ptr<TUmlObj> Ganztag(int typ, TDateTime tag, int tage = 1)
    {
        auto uml = std::make_unique<TUmlObj>();
        uml->AddFlug(GanzerTag(typ, tag));
        Abschliessen(*uml);
        // The end is the last day at 23:59, i.e. tag + tage - 1 plus 1439 minutes as a fraction of
        // a day. For 20.01.21 and 3 days this gives 22.01.21 23:59.
        uml->Datum()->SetLTEnde(tag + tage - 1 + 1439 / DateTimeConst::MinsPerDay);
        return uml;
    }
    // The item carries only the duty's kind and the duty itself; the exporter derives the subject,
    // body and times from the duty.
    static void Exportiere(TCustomExport& exp, TBaseUmlObj& uml)
    {
        TExportItem item;
        item.typ = uml.Typ;
        item.UmlObj = &uml;
        exp.ExportIt(item);
    }
    // An entry that belongs to no duty. It is of kind etUnbenannt, has only a subject and spans
    // one day from 00:00 to 23:59. In the iCalendar file it becomes an all-day event.
    static void Geburtstag(TCustomExport& exp, TDateTime tag, const QString& wer)
    {
        TExportItem item;
        item.typ = etUnbenannt;
        item.asubject = wer;
        item.SetLTStart(tag);
        item.SetLTEnde(tag + 1439 / DateTimeConst::MinsPerDay);
        exp.ExportIt(item);
    }
};

// Each character is escaped once. A backslash put in by the escape is not looked at again. A CR LF
// pair becomes the two characters \n, and a lone LF is dropped.
TEST(EscapeICalText, EscapesInOnePass)
{
    const struct {
        const char* ein;
        const char* aus;
    } faelle[] = {
        {"", ""},
        {"Buchung: 12/300", "Buchung: 12/300"},
        {"a,b;c", "a\\,b\\;c"},
        {"C:\\temp", "C:\\\\temp"},
        {"Zeile 1\r\nZeile 2\r\n", "Zeile 1\\nZeile 2\\n"},
        {"\\,", "\\\\\\,"},   // the backslash put in front of the comma is not doubled again
        {"nur\nLF", "nurLF"},
    };
    // The input string is printed with any failure, so the failing case can be found.
    for (const auto& f : faelle)
        EXPECT_EQ(EscapeICalText(QString::fromLatin1(f.ein)), QString::fromLatin1(f.aus)) << f.ein;
}

TEST_F(ExportTest, TimeDiffSuffixInHoursAndMinutesToTheHomeBase)
{
    QSqlQuery q = TDatacom::Instance()->GetNewQry();
    // Yangon is added to the airports table because its offset to FRA has half an hour, like
    // Delhi's.
    ASSERT_TRUE(q.exec(QStringLiteral("insert into airports (AIRPKurz, AIRPLang, Name, Timezone) "
                                      "values ('RGN', 'VYYY', 'Yangon', 'Asia/Yangon')")));
    const struct {
        const char* nach;
        const char* suffix;
    } faelle[] = {
        {"JFK", " TimeDiff: -6 Std. (zu FRA)"},
        {"DEL", " TimeDiff: +4:30 Std. (zu FRA)"},
        {"RGN", " TimeDiff: +5:30 Std. (zu FRA)"},
        {"MUC", ""},   // the home base's time: nothing
    };
    // The offsets are those of January, when FRA is on winter time: JFK at -6, DEL at +4:30, RGN
    // at +5:30. MUC shares the home base's time and gets no suffix.
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.nach);
        // The leg belongs to no duty here, so the unique_ptr deletes it at the end of each case.
        std::unique_ptr<TFlugbuchitem> leg(Flight("FRA", f.nach, DT(2021, 1, 10, 8, 5), 300));
        EXPECT_EQ(TCustomExport::TimeDiffText(*leg), QString::fromUtf8(f.suffix));
    }
}

TEST_F(ExportTest, RotationGivesOneEntryPerLegWithUtcTimesAndTimeDiff)
{
    auto uml = Umlauf();
    TMitschrift exp;
    // With Buchung and Pickup off, no extra entries come before the legs; only the two legs
    // remain.
    Einstellungen().Export.Buchung = false;
    Einstellungen().Export.Pickup = false;
    Exportiere(exp, *uml);
    ASSERT_EQ(exp.zeilen.size(), 2);
    // The subject and body hold UTC times, 08:05 and 16:40, while the entry itself runs in local
    // time from 09:05 to 17:40. The body's first line is bold and ends with CR LF.
    EXPECT_EQ(exp.zeilen[0], QStringLiteral("1|LH400 FRA-JFK TimeDiff: -6 Std. (zu FRA)|"
                                            "<b>LH400 FRA 08:05 16:40 JFK UTC B744</b>\r\n|10.01.21 09:05-10.01.21 17:40|0"));
    // Deadhead, no aircraft type: the registration follows " UTC "; home-base time, no suffix.
    EXPECT_EQ(exp.zeilen[1], QStringLiteral("1|DH LH401 JFK-FRA|"
                                            "<b>LH401 JFK 22:00 05:50 FRA UTC D-ABYA</b>\r\n|11.01.21 23:00-12.01.21 06:50|0"));
}

TEST_F(ExportTest, FlugOffGivesOneEntryPerDutyDay)
{
    auto uml = Umlauf();
    TMitschrift exp;
    // With Flug off, the legs are grouped per duty day. Each entry's subject is the route with its
    // UTC times, and its body is a table of the legs.
    Einstellungen().Export.Flug = false;
    Einstellungen().Export.Pickup = false;
    Exportiere(exp, *uml);
    ASSERT_EQ(exp.zeilen.size(), 2);
    // Only the start is compared; the rest of the body is not checked here.
    EXPECT_TRUE(exp.zeilen[0].startsWith(QStringLiteral("1|FRA-JFK 08:05 16:40 UTC|"
                                                        "  LH400  FRA 08:05 16:40 JFK B744 TimeDiff: -6 Std. (zu FRA)\r\n"
                                                        "\r\nAlle Zeiten in UTC.|")))
        << qPrintable(exp.zeilen[0]);
    // A deadhead leg's table line begins with "DH" directly followed by the flight number.
    EXPECT_TRUE(exp.zeilen[1].startsWith(QStringLiteral("1|JFK-FRA 22:00 05:50 UTC|DHLH401  JFK 22:00 05:50 FRA D-ABYA\r\n")))
        << qPrintable(exp.zeilen[1]);
}

TEST_F(ExportTest, CrewLinesMarkJoiningAndLeavingMembers)
{
    auto uml = Umlauf();
    TFlugbuchitem* hin = uml->FlugList()->FirstFlug();
    // The new crew member is handed to the leg's crew list through Add.
    auto* c = new TCrew;
    c->Fkt = QStringLiteral("PURS");
    c->PkNr = QStringLiteral("123456");
    c->Name = QStringLiteral("Meier");
    c->Vorname = QStringLiteral("Eva");
    // Both Kommt and geht are set, so the line gets a '>' mark before and after the function.
    c->Kommt = true;
    c->geht = true;
    hin->CrewListe()->Add(c);
    Einstellungen().Export.Buchung = false;
    Einstellungen().Export.Pickup = false;
    TMitschrift exp;
    Exportiere(exp, *uml);
    ASSERT_FALSE(exp.zeilen.isEmpty());
    // The crew line follows right after the bold leg line and its CR LF.
    EXPECT_TRUE(exp.zeilen[0].contains(QStringLiteral("</b>\r\n>PURS>123456  Meier Eva\r\n"))) << qPrintable(exp.zeilen[0]);
}

// Exchange rate, hotel and entry rules of JFK in the common database; the
// rotation FRA-JFK, JFK-FRA has its night stop there.
TEST_F(ExportTest, ExtrasOfADutyDayComeBeforeItsLegs)
{
    QSqlQuery q = TDatacom::Instance()->GetNewQry();
    // Gives JFK a country, numeric code 840 and a rate of 1.1234 with two decimals. That shows as
    // 1,12, and the reverse rate 1/1.1234 = 0.8902 shows as 0,89.
    for (const char* sql : {
             "update airports set country = 'United States' where AIRPKurz = 'JFK'",
             "insert into countrywukcode (country, Numcode, landwuk) values ('United States', 840, 'USA')",
             "insert into wuk (NumCode, Jahr, Monat, Land, Waehrung, CoAlpha, DEZ, InEuro) "
             "values (840, 2020, 5, 'USA', 'US-Dollar', 'USD', 2, 1.1234)",
         })
        ASSERT_TRUE(q.exec(QString::fromUtf8(sql))) << sql;
    // Three layover sections for JFK. In the expected list, Ankunft appears as the Einreise entry,
    // Abflug as the Ausreise entry before the return leg, and Übernachtung as the hotel entry.
    RepositoryLayover()->AddLaySection(QStringLiteral("JFK"), QStringLiteral("Ankunft"), QStringLiteral("Einreise"),
                                       QStringLiteral("\"ESTA nötig\""), 1);
    RepositoryLayover()->AddLaySection(QStringLiteral("JFK"), QStringLiteral("Abflug"), QStringLiteral("Check-in"),
                                       QStringLiteral("\"3 h vorher\""), 1);
    RepositoryLayover()->AddLaySection(QStringLiteral("JFK"), QStringLiteral("Übernachtung"), QStringLiteral("Hotel"),
                                       QStringLiteral("\"Hilton Midtown\""), 1);
    auto uml = Umlauf();
    // Pickup keeps its default, so the briefing entry is part of the output.
    Einstellungen().Export.Buchung = false;
    TMitschrift exp;
    Exportiere(exp, *uml);
    // section(0, 1) keeps only the kind and subject of each line, so the order of the extras can
    // be checked without their bodies.
    QStringList arten;
    for (const QString& z : exp.zeilen)
        arten << z.section(QLatin1Char('|'), 0, 1);
    EXPECT_EQ(arten, (QStringList{"21|Briefing 07:25 LT", "24|Wechselkurs 1 EUR = 1,12 US-Dollar (USD)",
                                  "20|Hotel JFK", "22|Einreise JFK", "1|LH400 FRA-JFK TimeDiff: -6 Std. (zu FRA)",
                                  "23|Ausreise JFK", "1|DH LH401 JFK-FRA"}));
    // Seven entries: briefing, exchange rate, hotel, entry rules, outbound leg, exit rules and
    // return leg.
    ASSERT_EQ(exp.zeilen.size(), 7);
    // Points of one second; the briefing names the first leg in UTC and in
    // the local times of both ends.
    EXPECT_EQ(exp.zeilen[0], QStringLiteral("21|Briefing 07:25 LT|LH400 FRA 08:05 - 16:40 JFK UTC\r\n"
                                            "LH400 FRA 09:05 - 11:40 JFK LT|10.01.21 07:25-10.01.21 07:25|0"));
    // The exchange-rate entry is also a single point in time, at 18:30 local time on the day of
    // arrival.
    EXPECT_EQ(exp.zeilen[1], QStringLiteral("24|Wechselkurs 1 EUR = 1,12 US-Dollar (USD)|1 EUR = 1,12 US-Dollar (USD)\r\n"
                                            "1 USD = 0,89 EUR|10.01.21 18:30-10.01.21 18:30|0"));
    EXPECT_TRUE(exp.zeilen[2].contains(QStringLiteral("Hilton Midtown"))) << qPrintable(exp.zeilen[2]);
    EXPECT_TRUE(exp.zeilen[3].contains(QStringLiteral("ESTA nötig"))) << qPrintable(exp.zeilen[3]);

    // A check-in time of the first leg replaces the briefing.
    uml->FlugList()->FirstFlug()->SetCheckIn(QStringLiteral("0630"));
    // zeilen keeps growing across exports, so it is emptied before the second run.
    exp.zeilen.clear();
    Exportiere(exp, *uml);
    ASSERT_FALSE(exp.zeilen.isEmpty());
    // The check-in time is read as UTC: 06:30 UTC is 07:30 local time, and the entry starts and
    // ends there.
    EXPECT_TRUE(exp.zeilen[0].startsWith(QStringLiteral("21|Checkin 0630(UTC)|"))) << qPrintable(exp.zeilen[0]);
    EXPECT_TRUE(exp.zeilen[0].endsWith(QStringLiteral("|10.01.21 07:30-10.01.21 07:30|0"))) << qPrintable(exp.zeilen[0]);

    // Every extra switched off: the legs alone.
    for (bool Flags::*f : {&Flags::Pickup, &Flags::Waehr, &Flags::Hotel, &Flags::AnAb})
        Einstellungen().Export.*f = false;
    // Buchung is already off from above; with the four remaining extras off, only the two legs are
    // left.
    exp.zeilen.clear();
    Exportiere(exp, *uml);
    EXPECT_EQ(exp.zeilen.size(), 2);
}

TEST_F(ExportTest, AbsencesAndLayoverDaysAreWholeDayEntries)
{
    auto urlaub = Ganztag(etUrlaub, D(2021, 1, 20), 3);
    TMitschrift exp;
    Exportiere(exp, *urlaub);
    ASSERT_EQ(exp.zeilen.size(), 1);
    // Kind 2, empty body and whole-day flag 1. The span runs from the first day at 00:00 to the
    // third day at 23:59.
    EXPECT_EQ(exp.zeilen[0], QStringLiteral("2|Urlaub||20.01.21 00:00-22.01.21 23:59|1"));

    auto uml = std::make_unique<TUmlObj>();
    uml->AddFlug(Flight("FRA", "JFK", DT(2021, 1, 10, 8, 5), 515, "LH400"));
    // A layover day between the two legs becomes its own whole-day entry, of kind 25, in the
    // middle of the three.
    uml->AddFlug(LayoverTag("JFK", D(2021, 1, 11)));
    uml->AddFlug(Flight("JFK", "FRA", DT(2021, 1, 12, 22, 0), 470, "LH401"));
    Abschliessen(*uml);
    exp.zeilen.clear();
    Einstellungen().Export.Pickup = false;
    Exportiere(exp, *uml);
    ASSERT_EQ(exp.zeilen.size(), 3);
    EXPECT_EQ(exp.zeilen[1], QStringLiteral("25|Layover||11.01.21 00:00-11.01.21 23:59|1"));
}

TEST_F(ExportTest, IcalFileOfAMonthMatchesItsGoldenFileAndReadsBack)
{
    // Builds one January file from a rotation, three days of leave and two birthdays on the same
    // day, and checks it three ways: against the golden file, as libical reads it, and as the
    // program's own reader reads it.
    QTemporaryDir tmp;
    auto uml = Umlauf();
    auto urlaub = Ganztag(etUrlaub, D(2021, 1, 20), 3);
    Einstellungen().Export.Buchung = false;
    TICALExport exp;
    QStringList infos;
    // Every info message of the exporter is collected; the last one names the file that was
    // written.
    exp.SetOnInfo([&](const QString& s) { infos << s; });
    TExportParam p;
    p.von = D(2021, 1, 1);
    p.bis = D(2021, 1, 31);
    p.fname = QStringLiteral("quarn M01.ics");
    exp.SetParameter(p);
    exp.SetOrdner(tmp.filePath(QStringLiteral("neu/ical")));   // made when missing
    // Connect must come before any entry is exported. Save writes the file and Disconnect ends the
    // run.
    ASSERT_TRUE(exp.Connect());
    Exportiere(exp, *uml);
    Exportiere(exp, *urlaub);
    Geburtstag(exp, D(2021, 1, 25), QStringLiteral("Geburtstag Eva Meier"));
    // Two birthdays on the same day share a start time, which is what produces the "-2" UID below.
    Geburtstag(exp, D(2021, 1, 25), QStringLiteral("Geburtstag Jan Kurz"));
    exp.Save();
    exp.Disconnect();
    const QString datei = tmp.filePath(QStringLiteral("neu/ical/quarn M01.ics"));
    // The path in the message is the full path, including the folder the exporter created.
    EXPECT_EQ(infos.last(), QStringLiteral("Datei erzeugt: ") + datei);
    EXPECT_TRUE(infos.contains(QStringLiteral("Einsatz 10.Jan.21 - 08:05 LH400 FRA-JFK TimeDiff: -6 Std. (zu FRA) 16:40 - 10.Jan.21")))
        << qPrintable(infos.join('\n'));
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray inhalt = f.readAll();
    // Compares the bytes with the stored golden file.
    ExpectGolden(QStringLiteral("reports/golden/quarn M01.ics"), inhalt);
    const QString uid = QLatin1Char('@') + TICALExport::UidDomain;
    // Expected values: a point-in-time entry gets a DTEND one second after its start. Descriptions
    // lose the bold marks, and their CR LF becomes LF. Whole days get date-only values with the
    // end on the next day, so leave on the 20th to 22nd ends 20210123. Each UID is the UTC start
    // as yyyyMMddhhmm plus the domain, so leave at 00:00 local time on 20.01 gives 202101192300,
    // and a repeated UID gets "-2".
    EXPECT_EQ(MitLibicalGelesen(inhalt),
              (QStringList{
                  "20210110T062500Z|20210110T062501Z|Briefing 07:25 LT|LH400 FRA 08:05 - 16:40 JFK UTC\n"
                  "LH400 FRA 09:05 - 11:40 JFK LT|???|202101100625" + uid,
                  "20210110T080500Z|20210110T164000Z|LH400 FRA-JFK TimeDiff: -6 Std. (zu FRA)|"
                  "LH400 FRA 08:05 16:40 JFK UTC B744\n|Einsatz|202101100805" + uid,
                  "20210111T220000Z|20210112T055000Z|DH LH401 JFK-FRA|LH401 JFK 22:00 05:50 FRA UTC D-ABYA\n|"
                  "Einsatz|202101112200" + uid,
                  "20210120|20210123|Urlaub||Urlaub|202101192300" + uid,
                  "20210125|20210126|Geburtstag Eva Meier||???|202101242300" + uid,
                  "20210125|20210126|Geburtstag Jan Kurz||???|202101242300-2" + uid,
              }));

    TVObjStorage gelesen;
    ASSERT_EQ(gelesen.LoadFromFile(datei), TVLoadResult::Ok);
    // The file's first item is the calendar, and its events follow in file order.
    auto* kal = dynamic_cast<TVCalendar*>(gelesen.Items(0));
    ASSERT_NE(kal, nullptr);
    ASSERT_EQ(kal->Count(), 6);   // the briefing, two legs, leave, two birthdays
    QStringList uids, summaries;
    for (int i = 0; i < kal->Count(); ++i) {
        auto* ev = kal->GetCalEntityByItemIndex(i);
        ASSERT_NE(ev, nullptr);
        uids << ev->VUID.GetPropertyValue();
        summaries << ev->VSummary.GetPropertyValue();
    }
    // The "-2" suffix of the second birthday survives the program's own reader.
    EXPECT_EQ(uids.last(), QStringLiteral("202101242300-2@") + TICALExport::UidDomain);
    // mid(4) skips the briefing, the two legs and the leave.
    EXPECT_EQ(summaries.mid(4), (QStringList{"Geburtstag Eva Meier", "Geburtstag Jan Kurz"}));
}

// Calendar programs show a description as it stands: the bold marks of a
// leg's first line are left out of the file, a remark's own text is not
// touched.
TEST_F(ExportTest, IcalDescriptionIsPlainText)
{
    const struct {
        const char* fall;
        // Each case builds its own duty, so one case cannot see another's data.
        std::function<std::unique_ptr<TUmlObj>()> dienst;
        QString beschreibung;
    } faelle[] = {
        {"leg with crew", [] { return exporttexte::FlugMitCrew(QStringLiteral("BAUER")); },
         QStringLiteral("LH400 FRA 08:05 16:40 JFK UTC B744\nCP   123456  MÜLLER Jörg\nFO   654321  BAUER Nikolaos\n")},
        {"ground duty", [] { return exporttexte::Seminar(QStringLiteral("Raum <b>3</b> im <Keller>")); },
         QStringLiteral("SEM\nRaum <b>3</b> im <Keller>")},
        {"remark of parts",
         [] {
             // Parts of a remark are joined with "; ", and the separator at the end leaves no
             // trailing "; ".
             return exporttexte::Seminar(QStringLiteral("Raum 3") + BemerkungTrenner + QStringLiteral("Kaffee mitbringen")
                                         + BemerkungTrenner);
         },
         QStringLiteral("SEM\nRaum 3; Kaffee mitbringen")},
    };
    // With Buchung and Pickup off, the first VEVENT in the file is the duty itself rather than a
    // briefing.
    Einstellungen().Export.Buchung = false;
    Einstellungen().Export.Pickup = false;
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        // Each case writes into a fresh temporary folder, and Dateiname() gives the path that was
        // written.
        QTemporaryDir tmp;
        auto dienst = f.dienst();
        TICALExport exp;
        TExportParam p;
        p.fname = QStringLiteral("quarn.ics");
        exp.SetParameter(p);
        exp.SetOrdner(tmp.path());
        ASSERT_TRUE(exp.Connect());
        exporttexte::Exportiere(exp, *dienst);
        exp.Save();
        exp.Disconnect();
        QFile datei(exp.Dateiname());
        ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
        icalcomponent* kal = icalparser_parse_string(datei.readAll().constData());
        ASSERT_NE(kal, nullptr);
        icalcomponent* ev = icalcomponent_get_first_component(kal, ICAL_VEVENT_COMPONENT);
        ASSERT_NE(ev, nullptr);
        // The description as libical returns it: marks removed from the leg's first line, line
        // ends as LF, and the markup-like remark text left unchanged.
        EXPECT_EQ(QString::fromUtf8(icalcomponent_get_description(ev)).toStdString(), f.beschreibung.toStdString());
        // The parsed tree is freed on each pass of the loop.
        icalcomponent_free(kal);
    }
}

// Whole days as the logbook holds them, read back and rebuilt, then exported:
// a day off on the autumn switch day (25 hours), the spring switch day (23
// hours) and an ordinary day, and a whole-day reserve on an autumn switch
// day. Each is one all-day event of its own local day.
TEST_F(ExportTest, WholeDaysOfTheClockChangeDaysAreAllDayEventsOfTheirDay)
{
    // Today such that the rebuild, which reads a year ahead, reaches them all.
    Clock::SetFixed(DT(2025, 6, 1, 12, 0));
    // The logbook holds a reserve day on the autumn switch day of 2023, days off on the autumn
    // switch day of 2025 and on the spring switch day of 2026, and an ordinary day in March 2026.
    Speichere(GanzerTag(etReserve, D(2023, 10, 29), "RES"));
    Speichere(GanzerTag(etOff, D(2025, 10, 26)));
    Speichere(GanzerTag(etOff, D(2026, 3, 14)));
    Speichere(GanzerTag(etOff, D(2026, 3, 29)));
    // The rebuild starts at 01.10.2023, before the earliest of the four days.
    ASSERT_TRUE(TFlugbuchService::Neuaufbau(true, D(2023, 10, 1)));
    const auto einsaetze = TFlugbuchService::LadeEinsaetze(D(2023, 10, 1), D(2026, 4, 1));
    // The rebuild must yield one duty per whole day, four in all.
    ASSERT_EQ(einsaetze->Count(), 4);

    QTemporaryDir tmp;
    TICALExport exp;
    TExportParam p;
    p.fname = QStringLiteral("ganztage.ics");
    exp.SetParameter(p);
    exp.SetOrdner(tmp.path());
    ASSERT_TRUE(exp.Connect());
    for (int i = 0; i < einsaetze->Count(); ++i)
        Exportiere(exp, *einsaetze->GetUml(i));
    exp.Save();
    exp.Disconnect();
    QFile f(tmp.filePath(QStringLiteral("ganztage.ics")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList termine;
    // section(0, 2) keeps DTSTART, DTEND and SUMMARY. Each day, whether it has 23, 24 or 25 hours,
    // must run from its own date to the next date.
    for (const QString& e : MitLibicalGelesen(f.readAll()))
        termine << e.section(QLatin1Char('|'), 0, 2);
    EXPECT_EQ(termine, (QStringList{"20231029|20231030|RES FRA-FRA", "20251026|20251027|OFF", "20260314|20260315|OFF",
                                    "20260329|20260330|OFF"}));
}

// What the calendar programs read: UTF-8 without a byte-order mark whatever
// the texts hold (umlauts alone, or a character beyond Windows-1252), a
// PRODID, lines of at most 75 octets cut only between characters, CR LF,
// and every text as it was given.
TEST_F(ExportTest, IcalFileIsUtf8WithProdIdAndLinesOfAtMost75Octets)
{
    // The umlaut case stays within Windows-1252, while the Łódź case uses Polish and Greek letters
    // beyond it. Both must give the same kind of file.
    const struct {
        const char* fall;
        const char* foName;
        const char* bemerkung;
    } faelle[] = {
        {"Umlaute", "MÜLLER", "Schulung in München, Raum Käfer; Übernachtung im Hotel Fährhaus"},
        {"Łódź", "ΠΑΠΑΔΟΠΟΥΛΟΣ", "Schulung in Łódź, Raum Żubr; Übernachtung im Hotel Fährhaus"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        const QString foName = QString::fromUtf8(f.foName);
        const QString bemerkung = QString::fromUtf8(f.bemerkung);
        QTemporaryDir tmp;
        // The first officer's name goes into a crew line, and the remark into a ground duty.
        auto flug = exporttexte::FlugMitCrew(foName);
        auto seminar = exporttexte::Seminar(bemerkung);
        Einstellungen().Export.Buchung = false;
        Einstellungen().Export.Pickup = false;
        TICALExport exp;
        TExportParam p;
        p.von = D(2021, 1, 1);
        p.bis = D(2021, 1, 31);
        p.fname = QStringLiteral("quarn M01.ics");
        exp.SetParameter(p);
        exp.SetOrdner(tmp.path());
        ASSERT_TRUE(exp.Connect());
        exporttexte::Exportiere(exp, *flug);
        exporttexte::Exportiere(exp, *seminar);
        exp.Save();
        exp.Disconnect();
        QFile datei(exp.Dateiname());
        ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
        const QByteArray inhalt = datei.readAll();

        // A UTF-8 byte-order mark must not appear at the start of the file.
        EXPECT_FALSE(inhalt.startsWith("\xEF\xBB\xBF"));
        EXPECT_TRUE(TextCodec::IsValidUtf8(inhalt));
        // A file that ends in LF splits into a last, empty element; takeLast removes it and checks
        // it is empty.
        QList<QByteArray> zeilen = inhalt.split('\n');
        ASSERT_TRUE(zeilen.takeLast().isEmpty()) << "the last line ends with CR LF too";
        for (QByteArray& z : zeilen) {
            ASSERT_TRUE(z.endsWith('\r')) << z.toStdString();
            z.chop(1);
            // The limit of 75 octets is counted without the CR LF.
            EXPECT_LE(z.size(), 75) << z.toStdString();
            // cut between characters: every physical line is UTF-8 on its own
            EXPECT_TRUE(TextCodec::IsValidUtf8(z)) << z.toHex().toStdString();
        }
        // Lines that start with a space are continuation lines of a folded property.
        EXPECT_TRUE(std::any_of(zeilen.begin(), zeilen.end(), [](const QByteArray& z) { return z.startsWith(' '); }))
            << "the crew lines make a description long enough to be folded";

        icalcomponent* kal = icalparser_parse_string(inhalt.constData());
        ASSERT_NE(kal, nullptr);
        // libical records any complaint about the file as an error property; there must be none.
        EXPECT_EQ(icalcomponent_count_errors(kal), 0);
        icalproperty* prodid = icalcomponent_get_first_property(kal, ICAL_PRODID_PROPERTY);
        EXPECT_NE(prodid, nullptr);
        if (prodid) {
            EXPECT_EQ(QString::fromUtf8(icalproperty_get_prodid(prodid)), TICALExport::ProdId);
        }
        QStringList texte;
        for (icalcomponent* ev = icalcomponent_get_first_component(kal, ICAL_VEVENT_COMPONENT); ev;
             ev = icalcomponent_get_next_component(kal, ICAL_VEVENT_COMPONENT))
            texte << QString::fromUtf8(icalcomponent_get_summary(ev)) + QLatin1Char('|')
                         + QString::fromUtf8(icalcomponent_get_description(ev));
        icalcomponent_free(kal);
        // the texts every target gets, the line ends as the calendar gives them
        auto ical = [](const QString& betreff, QString text) -> QString {
            return betreff + QLatin1Char('|') + exporttexte::OhneMarken(text).remove(QLatin1Char('\r'));
        };
        EXPECT_EQ(texte, (QStringList{ical(exporttexte::FlugBetreff(), exporttexte::FlugText(foName)),
                                      ical(exporttexte::SeminarBetreff(), exporttexte::SeminarText(bemerkung))}));

        // and the program's own reader takes it back as it was written
        TVObjStorage gelesen;
        // Item 1 of the calendar is the seminar, the second duty exported. The program's own
        // reader gives back its description still escaped, exactly as EscapeICalText produced it.
        ASSERT_EQ(gelesen.LoadFromFile(exp.Dateiname()), TVLoadResult::Ok);
        auto* ev = static_cast<TVCalendar*>(gelesen.Items(0))->GetCalEntityByItemIndex(1);
        ASSERT_NE(ev, nullptr);
        EXPECT_EQ(ev->VDescription.GetPropertyValue(), EscapeICalText(exporttexte::SeminarText(bemerkung)));
    }
}

// A folder that is a file, a file name taken by a folder, a read-only
// folder (only when the rights are honoured): a German message, no
// "Datei erzeugt:", nothing there that was not there before.
TEST_F(ExportTest, UnwritableTargetGivesAMessageAndNoFileNamed)
{
    // Three ways a target can fail: the folder path is a file, the file name is taken by a folder,
    // or the folder is read-only.
    enum Fall { OrdnerIstDatei, DateiIstOrdner, NurLesen };
    for (Fall fall : {OrdnerIstDatei, DateiIstOrdner, NurLesen}) {
        SCOPED_TRACE(fall);
        QTemporaryDir tmp;
        QString ordner = tmp.filePath(QStringLiteral("ical"));
        const QString name = QStringLiteral("quarn M01.ics");
        if (fall == OrdnerIstDatei) {
            // Opening for writing creates an empty file where the folder should be; it is closed
            // when f leaves the scope.
            QFile f(ordner);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        } else {
            ASSERT_TRUE(QDir().mkpath(ordner));
        }
        if (fall == DateiIstOrdner) {
            // A folder with the file's exact name blocks the file.
            ASSERT_TRUE(QDir(ordner).mkdir(name));
        }
        if (fall == NurLesen) {
            // The owner keeps only read and execute rights. When the folder still counts as
            // writable, the case is skipped.
            QFile::setPermissions(ordner, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            if (QFileInfo(ordner).isWritable())
                continue;   // rights that ignore folder permissions (root)
        }
        TICALExport exp;
        QStringList infos;
        exp.SetOnInfo([&](const QString& s) { infos << s; });
        TExportParam p;
        p.fname = name;
        exp.SetParameter(p);
        exp.SetOrdner(ordner);
        // Connect still succeeds; the failure shows only when Save writes.
        ASSERT_TRUE(exp.Connect());
        Geburtstag(exp, D(2021, 1, 25), QStringLiteral("Geburtstag Eva Meier"));
        exp.Save();
        exp.Disconnect();
        // The error names either the file or the folder, depending on which one could not be
        // written.
        EXPECT_TRUE(exp.Fehler().startsWith(QStringLiteral("Die Datei")) || exp.Fehler().startsWith(QStringLiteral("Der Ordner")))
            << qPrintable(exp.Fehler());
        EXPECT_FALSE(infos.last().startsWith(QStringLiteral("Datei erzeugt:")));
        // No regular file may be at the target path. In the DateiIstOrdner case a folder is there,
        // and isFile is false for it.
        EXPECT_FALSE(QFileInfo(QDir(ordner).filePath(name)).isFile());
        // Writing rights are given back so that QTemporaryDir can remove the folder.
        QFile::setPermissions(ordner, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

TEST_F(ExportTest, TypeFilterFollowsTheExportFlags)
{
    auto& e = Einstellungen().Export;
    const struct {
        int typ;
        // Types without a flag (0, 18 and etHotel) are checked to be filtered out even with all
        // defaults.
        bool Flags::*flag;   // none: never exported
    } faelle[] = {
        {etSimulator, &Flags::Sim},   {etAusbildung, &Flags::Sim},
        {etEmergency, &Flags::Dienst}, {etDienstlich, &Flags::Dienst},
        {etMedical, &Flags::Dienst},   {etOff, &Flags::OFF},
        {etOrtstag, &Flags::OFF},      {etSonstiges, &Flags::Sonst},
        {etUnbenannt, &Flags::Geb},    {etReserve, &Flags::SBRES},
        {etUrlaub, &Flags::UTK},       {etKrank, &Flags::UTK},
        {etKurzarbeit, &Flags::UTK},   {0, nullptr},
        {18, nullptr},                                     {etHotel, nullptr},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.typ);
        // Flags are reset on each pass, so switching one off affects only its own case; every
        // listed type must be exported at the defaults.
        e = {};
        EXPECT_EQ(TExportViewModel::IsTypeExported(f.typ), f.flag != nullptr);
        if (f.flag) {
            e.*f.flag = false;
            EXPECT_FALSE(TExportViewModel::IsTypeExported(f.typ));
        }
    }
    e = {};
    e.Flug = false;
    // Duties of kind etEinsatz depend on Flug or Schicht. With Flug off and Schicht off by
    // default, they are filtered out.
    EXPECT_FALSE(TExportViewModel::IsTypeExported(etEinsatz));   // Schicht is off by default
    e.Schicht = true;
    EXPECT_TRUE(TExportViewModel::IsTypeExported(etEinsatz));
}

TEST_F(ExportTest, RunSkipsDutiesNotSelected)
{
    TUmlaufList liste;
    liste.Add(Umlauf().release());
    liste.Add(Ganztag(etUrlaub, D(2021, 1, 20)).release());
    // UTK off drops the leave duty, and Geb off keeps birthdays out of the run, so only the
    // rotation's legs remain.
    Einstellungen().Export.UTK = false;
    Einstellungen().Export.Geb = false;
    Einstellungen().Export.Pickup = false;
    TExportViewModel vm;
    vm.SetExporterFactory([](int) { return std::make_unique<TMitschrift>(); });
    vm.SetexpVondate(D(2021, 1, 1));
    vm.SetexpBisdate(D(2021, 1, 31));
    // The exporter of the run, before Connect, as ExportCal makes it.
    auto exp = vm.CreateExporter();
    // The exporter is made once here so its recorded lines can be read through mit after the run.
    auto* mit = static_cast<TMitschrift*>(exp.get());
    ASSERT_NE(mit, nullptr);
    // The second factory hands that same instance to the view model, moving it out of exp.
    vm.SetExporterFactory([&](int) { return std::move(exp); });
    // ExportCal with an empty argument connects the exporter and keeps it as the run's interface.
    ASSERT_TRUE(vm.ExportCal({}));
    ASSERT_NE(vm.ExportInterface(), nullptr);
    // No stored duties in this logbook: the list is fed directly.
    vm.ExportNow(liste);
    EXPECT_EQ(mit->zeilen.size(), 2);   // the two legs, no Urlaub
}

// Connect refused, or an exporter that fails halfway: a German message.
class TVersager : public TMitschrift {
public:
    // Controls what Connect returns; Save always throws.
    bool verbinden = true;
    bool Connect() override { return verbinden; }
    void Save() override { throw EQuarnException(QStringLiteral("Kalender antwortet nicht")); }
};

TEST_F(ExportTest, RunReportsRefusedConnectionAndFailuresInGerman)
{
    // Both cases make ExportCal return false. A refused Connect only reports an info line. A
    // throwing Save sets Fehler to the German prefix followed by the exception's text.
    for (bool verbinden : {false, true}) {
        SCOPED_TRACE(verbinden);
        TExportViewModel vm;
        QStringList infos;
        vm.SetDoOnInfo([&](const QString& s) { infos << s; });
        vm.SetExporterFactory([&](int) {
            auto v = std::make_unique<TVersager>();
            v->verbinden = verbinden;
            return v;
        });
        vm.SetexpVondate(D(2021, 1, 1));
        vm.SetexpBisdate(D(2021, 1, 31));
        EXPECT_FALSE(vm.ExportCal({}));
        if (!verbinden) {
            EXPECT_EQ(infos.last(), QStringLiteral("not Connected!!!"));
        } else {
            EXPECT_TRUE(vm.Fehler().startsWith(QStringLiteral("Der Export ist fehlgeschlagen: ")));
            EXPECT_TRUE(vm.Fehler().contains(QStringLiteral("Kalender antwortet nicht"))) << qPrintable(vm.Fehler());
        }
    }
    // A target without an exporter does nothing.
    TExportViewModel ohne;
    // The view model without a factory is set to the live target. It does nothing: no exporter and
    // no error text.
    Einstellungen().Export.Typ = TExportViewModel::ZielLive;
    EXPECT_FALSE(ohne.ExportCal({}));
    EXPECT_EQ(ohne.ExportInterface(), nullptr);
    EXPECT_TRUE(ohne.Fehler().isEmpty());
}

// A run that fails while writing: the German message, and the crew range
// preloaded before the run is loaded again.
TEST_F(ExportTest, FailedRunPutsTheCrewPreloadRangeBack)
{
    // Records the crew preload range that is in force while an entry is saved, then throws.
    class TWirft : public TCustomExport {
    public:
        TDateTime sd = 0, ed = 0;
        void SaveIt(TExportItem&) override
        {
            DataCrew()->GetPreloadRange(sd, ed);
            throw EQuarnException(QStringLiteral("Kalender voll"));
        }
    };
    // A birthday on 25 January gives the January run an entry, so SaveIt is reached.
    Exec(QStringLiteral("insert into geburtstag values ('0125', 1980, 'Meier')"));
    // A preload range from before the run, which the failed run must restore.
    crew->PreloadCrewlisten(D(2024, 5, 1), D(2024, 5, 31));
    TWirft* wirft = nullptr;
    TExportViewModel vm;
    vm.SetExporterFactory([&](int) {
        auto w = std::make_unique<TWirft>();
        wirft = w.get();
        return w;
    });
    vm.SetexpVondate(D(2021, 1, 1));
    vm.SetexpBisdate(D(2021, 1, 31));
    EXPECT_FALSE(vm.ExportCal({}));
    EXPECT_EQ(vm.Fehler(), QStringLiteral("Der Export ist fehlgeschlagen: Kalender voll"));
    ASSERT_NE(wirft, nullptr);
    // During the run: the months around the range.
    EXPECT_EQ(DateToStr(wirft->sd), QStringLiteral("01.12.2020"));
    EXPECT_EQ(DateToStr(wirft->ed), QStringLiteral("01.03.2021"));
    TDateTime sd = 0, ed = 0;
    // After the exception, the earlier May 2024 range is in force again.
    crew->GetPreloadRange(sd, ed);
    EXPECT_EQ(DateToStr(sd), QStringLiteral("01.05.2024"));
    EXPECT_EQ(DateToStr(ed), QStringLiteral("31.05.2024"));
}

}   // namespace
