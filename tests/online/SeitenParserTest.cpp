// The page parsers on small pages written for these tests: what each reads
// (compared whole with golden files) and what it stores, through the
// logbook service, the settings or the user parameters; broken pages store
// nothing.
#include "online/CrewlistenLeser.h"
#include "online/HTMLCrewParser.h"
#include "online/HTMLDelayParser.h"
#include "online/HTMLLOAParser.h"
#include "online/HTMLMPGParser.h"
#include "online/HTMLParserDatenblatt.h"
#include "online/HTMLParserDutyplan.h"
#include "online/HTMLParserMyDocuments.h"
#include "online/HTMLSimCrewParser.h"
#include "online/OnlineWeb.h"
#include "online/ScanToDo.h"
#include "online/SeitenImport.h"

#include "core/Einstellungen.h"
#include "core/Pfade.h"
#include "core/TextCodec.h"
#include "core/PrivDatabase.h"
#include "model/FlugbuchService.h"
#include "tests/import/NachtRueckkehrBeispiel.h"
#include "tests/model/UmlaufFixture.h"
#include "tests/online/TestWeb.h"
#include "tests/support/Golden.h"
#include "tests/support/SqlZeilen.h"

#include <QFile>

#include <map>

using namespace umlauftest;

namespace {

// Folder of committed pages and golden files; Seite and ExpectGolden both build on it.
const QString Seiten = QStringLiteral("online/golden/seiten/");

class SeitenTest : public UmlaufTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first so that the crew-list readers and settings set here are not
        // overwritten by it.
        UmlaufTest::SetUp();
        // The page parsers' tests put their own stand-ins for the crew-list readers.
        TCrewlistenLeser::Crewliste() = nullptr;
        // Both readers start empty; tests that need one assign their own.
        TCrewlistenLeser::SimCrewliste() = nullptr;
        Eintrag(D(2000, 1, 1), "LH", "FRA", "FO", "A320");
        // Each test starts from default settings.
        Einstellungen() = TEinstellungen{};
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order: settings back to defaults, TCrewlistenLeser::Standard(),
        // and then the base teardown.
        Einstellungen() = TEinstellungen{};
        TCrewlistenLeser::Standard();
        UmlaufTest::TearDown();
    }
    // A committed page copied into the program folder (its name matters).
    QString Seite(const QString& name, const QString& ziel = QString())
    {
        // The copy may take another name, because parsers read the day and flight from the file
        // name; the renamed delay pages below fail for that reason.
        const QString n = ziel.isEmpty() ? name : ziel;
        folder.WriteFile(n, LiesGolden(Seiten + name));
        return folder.File(n);
    }
    QString Text(const QString& datei) { return QString::fromUtf8(folder.ReadFile(datei)); }
    QStringList Flugdat()
    {
        // Ordered by day and leg, so comparisons do not depend on the order of insertion.
        return Rows(QStringLiteral("select Tag, Leg, Typ, Flugnr, Von, Nach, Ab, An, Bemerkung from flugdat order by Tag, Leg"));
    }
};

// ---- delays

class DelayZeilen : public THTMLDelayParser {
public:
    // Feeds lines straight into fSL and runs Analyse, so no file is read.
    bool Mit(const QStringList& zeilen)
    {
        fSL = zeilen;
        return Analyse();
    }
};

TEST(DelayParser, AnalyseCases)
{
    // Lines are a key, a tab and a text. The base case has DEPT, three headings, a Row line and
    // DEL; the cases add the values that follow.
    const QString dept[] = {"0\tDEPT", "1\tARR", "2\tSTD", "3\tATD", "Row\tx", "0\tDEL"};
    QStringList grund(std::begin(dept), std::end(dept));
    struct Fall {
        const char* name;
        QStringList zeilen;
        bool ok;
        const char* d1;
        const char* d2;
        const char* d3;
    };
    // DEL right after DEPT leaves too few lines and fails. "delay 1" is found in any case, with
    // its value four lines on. For "DELAY 2", a Row line three on means the value is taken two on;
    // otherwise three on. No keyword leaves all three empty but is still a success.
    const Fall faelle[] = {
        {"DEPT ... DEL, then 12, 93 and an empty cell", grund + QStringList{"1\t12", "2\t93", "3\t"}, true, "12", "93", ""},
        {"DEL too far away reads past the end", {"0\tDEPT", "1\tDEL"}, false, "", "", ""},
        {"delay 1 in any case, four lines on", {"0\tdelay 1", "1\ta", "2\tb", "Row\tc", "0\t41/5"}, true, "41/5", "", ""},
        {"DELAY 2 with a row line three on takes the line two on",
         {"0\tx DELAY 2", "1\ty", "2\t15/3", "Row\tz"}, true, "", "15/3", ""},
        {"DELAY 2 three on", {"0\tDelay 2", "1\ty", "2\tz", "3\t15/3"}, true, "", "15/3", ""},
        {"nothing found", {"0\ta", "Row\tb"}, true, "", "", ""},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        DelayZeilen p;
        EXPECT_EQ(p.Mit(f.zeilen), f.ok);
        EXPECT_EQ(p.Del1(), QString::fromLatin1(f.d1));
        EXPECT_EQ(p.Del2(), QString::fromLatin1(f.d2));
        EXPECT_EQ(p.Del3(), QString::fromLatin1(f.d3));
    }
    DelayZeilen p;
    p.Mit(faelle[0].zeilen);
    // DelayText joins the first and second delay with the character of code 6 and adds no
    // separator for the empty third.
    EXPECT_EQ(p.DelayText(), QStringLiteral("12") + QChar(6) + QStringLiteral("93"));
}

TEST_F(SeitenTest, ADelayPageGoesIntoItsLegThroughTheService)
{
    // A stored leg FRA–MUC LH400 on the day and with the flight named in the page's file name.
    Speichere(Flight("FRA", "MUC", DT(2024, 7, 2, 6, 30), 90, "LH400", 1));
    THTMLDelayParser p(nullptr);
    ASSERT_TRUE(p.Parse(Seite(QStringLiteral("Delay240702_LH400_FRA.htm"))));
    // The parsed lines are compared whole with the golden file, one per line, with a final
    // newline.
    ExpectGolden(Seiten + QStringLiteral("Delay240702_LH400_FRA.zeilen.txt"), p.Zeilen().join(QLatin1Char('\n')) + '\n');
    const QString delay = QStringLiteral("12/15") + QChar(6) + QStringLiteral("93/5");
    // The leg's remark becomes "Delay(...)" holding both delays joined by the code-6 character.
    EXPECT_EQ(Flugdat(), QStringList{"2024-07-02|1|1|LH400|FRA|MUC|06:30:00|08:00:00|Delay(" + delay + ")"});
    // Storing through the service marks the leg's day for the logbook rebuild.
    EXPECT_ZEIT(TFlugbuchService::OffenerNeuaufbau(), D(2024, 7, 2));
}

TEST_F(SeitenTest, DelayPagesThatStoreNothing)
{
    Speichere(Flight("FRA", "MUC", DT(2024, 7, 2, 6, 30), 90, "LH400", 1));
    const QStringList vorher = Flugdat();
    THTMLDelayParser p(nullptr);
    // A broken page, a name not starting with "Delay", a day with no stored leg and month 13 all
    // fail; the table and the rebuild marker stay as they were.
    EXPECT_FALSE(p.Parse(Seite(QStringLiteral("Delay240702_LH400_FRA_kaputt.htm"))));
    EXPECT_FALSE(p.Parse(Seite(QStringLiteral("Delay240702_LH400_FRA.htm"), QStringLiteral("Leg240702_LH400_FRA.htm"))));
    EXPECT_FALSE(p.Parse(Seite(QStringLiteral("Delay240702_LH400_FRA.htm"), QStringLiteral("Delay240703_LH400_FRA.htm"))));
    EXPECT_FALSE(p.Parse(Seite(QStringLiteral("Delay240702_LH400_FRA.htm"), QStringLiteral("Delay241302_LH400_FRA.htm"))));
    EXPECT_EQ(Flugdat(), vorher);
    EXPECT_EQ(TFlugbuchService::OffenerNeuaufbau(), 0);

    TDateTime tag = 0;
    QString nr;
    // LegAusName reads day and flight number from the name alone, after any folder part.
    ASSERT_TRUE(THTMLDelayParser::LegAusName(QStringLiteral("x/Delay240702_LH400_FRA.htm"), tag, nr));
    EXPECT_ZEIT(tag, D(2024, 7, 2));
    EXPECT_EQ(nr, QStringLiteral("LH400"));
}

// ---- airport operating information

QString Dump(const TLOASeite& l)
{
    // Indexed by s.Art, so each step's Art must lie in 0..8 for the dump to work.
    static const char* arten[] = {"AirType", "Qualification", "Performance", "Handling", "RWY",
                                  "Approach", "CMin", "DMin", "Alternate"};
    QString out = QStringLiteral("Name=[%1] Lang=[%2] Kurz=[%3] EmField=%4 Variation=[%5] Fuel=[%6] Status=%7\n")
                      .arg(l.fName, l.Lang, l.Kurz)
                      .arg(l.EmField)
                      .arg(l.Variation, l.Fuel)
                      .arg(l.Status);
    for (const TLOASchritt& s : l.Schritte)
        out += QStringLiteral("%1(%2, [%3])\n").arg(QLatin1String(arten[s.Art])).arg(s.Index).arg(s.Text);
    // The five lists are printed in a fixed order, so the golden text stays stable.
    for (const auto& [name, liste] : {std::pair{"OPS", &l.OPS}, std::pair{"ATC", &l.ATC}, std::pair{"RST", &l.RST},
                                      std::pair{"CFR", &l.cfr}, std::pair{"RMK", &l.RMK}})
        for (const QString& z : *liste)
            out += QLatin1String(name) + QStringLiteral(": [") + z + QStringLiteral("]\n");
    return out;
}

TEST_F(SeitenTest, AnAirportPageIntoItsRecordsSteps)
{
    THTMLLOAParser p(nullptr);
    p.Parse(Seite(QStringLiteral("loaEDDF.htm")));
    // The parsed page is dumped whole and compared with the golden file.
    ExpectGolden(Seiten + QStringLiteral("loaEDDF.txt"), Dump(p.Seite()));
}

TEST_F(SeitenTest, AnAirportPageWithoutItsHeadingStoresNothingAndSaysSo)
{
    THTMLLOAParser p(nullptr);
    // The file has no airport heading; Parse fails and the error names the file.
    EXPECT_FALSE(p.Parse(Seite(QStringLiteral("loaXXXX.htm"))));
    EXPECT_TRUE(p.Fehler().contains(QStringLiteral("loaXXXX.htm nennt keinen Flughafen"))) << qPrintable(p.Fehler());
}

TEST(LOAParser, Headings)
{
    struct Fall {
        const char* h2;
        const char* soll;
    };
    // Spaces inside the name collapse to one. A non-numeric elevation gives 0. An empty heading
    // leaves every part empty and the elevation 0.
    const Fall faelle[] = {
        {"Frankfurt   EDDF/FRA Elev: 364 ft Var: 3E", "Frankfurt|EDDF|FRA|364|3E"},
        {"Frankfurt   Rhein Main EDDF/FRA Elev: 364 ft Var: 3E", "Frankfurt Rhein Main|EDDF|FRA|364|3E"},
        {"EDDF/FRA Elev: hoch Var: 3E", "|EDDF|FRA|0|3E"},
        {"", "|||0|"},
    };
    for (const Fall& f : faelle) {
        TLOASeite l;
        THTMLLOAParser::Kopf(QString::fromUtf8(f.h2), l);
        EXPECT_EQ(QStringLiteral("%1|%2|%3|%4|%5").arg(l.fName, l.Lang, l.Kurz).arg(l.EmField).arg(l.Variation),
                  QString::fromUtf8(f.soll))
            << f.h2;
    }
}

TEST_F(SeitenTest, AnAirportPageIsStoredInTheCommonDatabase)
{
    // The common database module adds loalh, airprwy and airpalter itself.
    THTMLLOAParser p(nullptr);
    ASSERT_TRUE(p.Parse(Seite(QStringLiteral("loaEDDF.htm"))));
    // Runs a query on the common database and returns its rows as text.
    const auto zeilen = [&](const char* sql) { return SqlZeilen(datacom->Connection(), QString::fromLatin1(sql)); };
    // The four tables are read in fixed order and sorted where there are several rows, so the
    // golden file stays stable.
    ExpectGolden(Seiten + QStringLiteral("loaEDDF.gespeichert.txt"),
                 (zeilen("select AIRPLang, AIRPKurz, EMFieldNo, Variation, Airtype, Qualifikation, Performance, "
                         "Handling, OPS, ATC, RMK from loalh")
                  + zeilen("select AIRPLang, RWY, Apch, Length, \"C-IAL-Min\", \"D-IAL-Min\" from airprwy order by RWY, Apch")
                  + zeilen("select Dest, Alternate, Dist, TT from airpalter order by Alternate")
                  + zeilen("select AirpLang, AirpKurz, Status from airports where AirpLang = 'EDDF'"))
                         .join(QLatin1Char('\n'))
                     + QLatin1Char('\n'));
}

TEST_F(SeitenTest, AnAirportThatFailsFailsTheAirportJobAndIsNamed)
{
    // The portal address of an airport page for a code, the same one the job asks for.
    const auto adresse = [](const char* code) {
        return OnlineWeb::PortalSeite(QStringLiteral("/cportal-library/limasdoc/lhomc/loa") + QLatin1String(code)
                                      + QStringLiteral(".htm"));
    };
    TTestWeb web;
    // FRA does not download; JFK does and is stored
    web.seiten.insert(adresse("JFK"), "<html><body><h2>New York&nbsp;&nbsp;&nbsp;Kennedy KJFK/JFK Elev: 13 ft Var: 13W</h2>"
                                      "<pre>OPS Larm</pre></body></html>");
    TLOALoadAll job;
    // FRA is listed first and has no page, JFK second.
    job.SetLOAs({QStringLiteral("FRA"), QStringLiteral("JFK")});
    EXPECT_FALSE(job.Execute(&web));
    EXPECT_EQ(job.Status(), 2);
    // Both airports are tried in list order, although the first fails.
    EXPECT_EQ(web.geladen, (QStringList{adresse("FRA"), adresse("JFK")}));
    // The error names the failing airport and not the stored one.
    EXPECT_TRUE(job.Fehler().contains(QStringLiteral("FRA"))) << qPrintable(job.Fehler());
    EXPECT_FALSE(job.Fehler().contains(QStringLiteral("JFK"))) << qPrintable(job.Fehler());
    TSqlQuery q(datacom->Connection(), QStringLiteral("select AIRPKurz from loalh"));
    q.Exec();
    QStringList gespeichert;
    while (q.Next())
        gespeichert << q.Value(0).toString();
    // Only JFK's record reached the common database.
    EXPECT_EQ(gespeichert, QStringList{QStringLiteral("JFK")});

    // a page without its airport is named with the reason, the others still count
    web.seiten.insert(adresse("FRA"), "<html><body><p>Wartung</p></body></html>");
    TLOALoadAll zwei;
    zwei.SetLOAs({QStringLiteral("FRA"), QStringLiteral("JFK")});
    EXPECT_FALSE(zwei.Execute(&web));
    EXPECT_EQ(zwei.Status(), 2);
    // The error names FRA together with the parser's reason.
    EXPECT_TRUE(zwei.Fehler().contains(QStringLiteral("FRA (Die Seite loaFRA.htm nennt keinen Flughafen"))) << qPrintable(zwei.Fehler());

    TLOALoadAll jfk;
    jfk.SetLOAs({QStringLiteral("JFK")});
    // With only JFK the job succeeds, with status 1 and no error.
    EXPECT_TRUE(jfk.Execute(&web));
    EXPECT_EQ(jfk.Status(), 1);
    EXPECT_TRUE(jfk.Fehler().isEmpty());
}

// Without the common database the page is read, nothing is stored and the
// import says why (before, saving used a module that was not there).
TEST_F(SeitenTest, AnAirportPageWithoutTheCommonDatabaseStoresNothingAndSaysSo)
{
    const QString seite = Seite(QStringLiteral("loaEDDF.htm"));
    // Closes the common database before importing.
    datacom.reset();
    const TImportErgebnis e = ImportLOASeite(seite);
    const QString meldung = e.Texte().join('\n');
    // Nothing is taken over, and the message names the file, the reason, and the title "LOA
    // Einlesen".
    EXPECT_EQ(e.Uebernommen, 0);
    EXPECT_TRUE(meldung.contains(QStringLiteral("loaEDDF.htm"))) << qPrintable(meldung);
    EXPECT_TRUE(meldung.contains(QStringLiteral("gemeinsame Datenbank ist nicht geöffnet"))) << qPrintable(meldung);
    EXPECT_EQ(e.Meldungen.value(0).Titel, QStringLiteral("LOA Einlesen"));
}

// ---- request deadlines

TEST_F(SeitenTest, TheRequestPageStoresTheDeadlinesOfItsMonth)
{
    THTMLMPGParser p(nullptr);
    ASSERT_TRUE(p.Parse(Seite(QStringLiteral("MPG202011.htm"))));
    QString wert;
    // The deadlines are kept as a user parameter under "Requesttermine" and the key the test asks
    // for.
    ASSERT_TRUE(priv->GetParamValue(QStringLiteral("Requesttermine"), QStringLiteral("44166"), wert));
    // The stored value is the deadline's key, a tab, the date and a tab.
    EXPECT_EQ(wert, QStringLiteral("STREICHSCHLUSS\t15.11.2020\t"));

    TDateTime monat = 0;
    // Without a line naming the request month, monat stays 0 and nothing is stored.
    THTMLMPGParser::Auswerten({QStringLiteral("1\tKey: \tStreichschluss:"), QStringLiteral("1\tContent: \t15.11.2020")},
                              monat, wert);
    EXPECT_EQ(monat, 0);   // without the request month nothing is stored
}

// ---- crew lists

TEST_F(SeitenTest, AFlightsCrewPageBecomesTheCrewListTextForTheReader)
{
    QStringList gelesen;
    // This reader records the file name it was given and whether crew was asked for, and reports
    // success.
    TCrewlistenLeser::Crewliste() = [&](const QString& f, bool mitCrew) {
        gelesen << QFileInfo(f).fileName() + (mitCrew ? QStringLiteral(" mit Crew") : QString());
        return true;
    };
    THTMLCrewParser p(nullptr);
    EXPECT_TRUE(p.Parse(Seite(QStringLiteral("Crew240702_LH400_FRA.htm"))));
    // The parser writes a ".txt" next to the page with the same base name and calls the reader
    // once, with crew.
    EXPECT_EQ(gelesen, QStringList{"Crew240702_LH400_FRA.txt mit Crew"});
    // info() is the page's file name without the "Crew" prefix.
    EXPECT_EQ(p.info(), QStringLiteral("240702_LH400_FRA.htm"));
    ExpectGolden(Seiten + QStringLiteral("Crew240702_LH400_FRA.txt"), folder.ReadFile(QStringLiteral("Crew240702_LH400_FRA.txt")));

    // Without a reader the text file is still written; reading it gives false.
    TCrewlistenLeser::Crewliste() = nullptr;
    // The text file is still written, but with no reader Parse returns false.
    EXPECT_FALSE(p.Parse(Seite(QStringLiteral("Crew240702_LH400_FRA.htm"))));
}

TEST(CrewParser, RowsIntoLines)
{
    // A line with key 0 starts a row of five tab-joined fields, and missing fields stay empty.
    // Lines before the first row and keys beyond 4 are dropped.
    EXPECT_EQ(THTMLCrewParser::Ausgabe({"0\tCP", "1\t1", "2\tA", "3\tB", "4\tFRA", "0\tFO", "1\t2"}),
              (QStringList{"CP\t1\tA\tB\tFRA", "FO\t2\t\t\t"}));
    EXPECT_EQ(THTMLCrewParser::Ausgabe({"1\tohne Anfang", "0\tCP", "1\t1", "2\tA", "3\tB", "4\tFRA", "5\tzu viel"}),
              (QStringList{"CP\t1\tA\tB\tFRA"}));
}

TEST_F(SeitenTest, ASimulatorCrewPageGivesOneLinePerMember)
{
    QStringList gelesen;
    TCrewlistenLeser::SimCrewliste() = [&](const QString& f) {
        gelesen << QFileInfo(f).fileName();
        // The reader reports failure, and Parse passes that result on.
        return false;
    };
    THTMLSimCrewParser_New p(nullptr);
    EXPECT_FALSE(p.Parse(Seite(QStringLiteral("SimCrewSIM240703_FRA.htm"))));   // the reader's result
    EXPECT_EQ(gelesen, QStringList{"SimCrewSIM240703_FRA.txt"});
    ExpectGolden(Seiten + QStringLiteral("SimCrewSIM240703_FRA.txt"), folder.ReadFile(QStringLiteral("SimCrewSIM240703_FRA.txt")));
}

// ---- duty plans

QString Dump(const TImportEinsatzplan& plan)
{
    // One line per imported flight: type, DH mark, flight number, stations, shift day, planned UTC
    // start and end, and aircraft type.
    QString out;
    for (const auto& f : plan.ImpFlights())
        out += QStringLiteral("%1|%2|%3|%4-%5|%6|%7 - %8|%9\n")
                   .arg(f->Typ)
                   .arg(f->DH ? QStringLiteral("DH") : QString())
                   .arg(f->FlugNr(), f->Von, f->Nach, FormatDateTime(QStringLiteral("dd.mm.yyyy"), f->SchichtDatum),
                        FormatDateTime(QStringLiteral("dd.mm.yyyy hh:nn"), f->Plan()->UTCStart()),
                        FormatDateTime(QStringLiteral("dd.mm.yyyy hh:nn"), f->Plan()->UTCEnde()), f->sMuster);
    return out;
}

TEST_F(SeitenTest, DutyPlanPagesReadIntoRosters)
{
    for (const char* name : {"dutyplan_2020_12", "dutyplan_jahreswechsel"}) {
        SCOPED_TRACE(name);
        THTMLParserDutyplan p(nullptr);
        // Parses without storing, so only the read roster is compared.
        p.SetSpeichern(false);
        const QString n = QString::fromLatin1(name);
        ASSERT_TRUE(p.Parse(Seite(n + QStringLiteral(".html"))));
        // The golden text is the plan's period followed by the dumped flights.
        ExpectGolden(Seiten + n + QStringLiteral(".txt"),
                     FormatDateTime(QStringLiteral("dd.mm.yyyy"), p.Von()) + QStringLiteral(" - ")
                         + FormatDateTime(QStringLiteral("dd.mm.yyyy"), p.Bis()) + '\n' + Dump(*p.ImpEinsatzplan()));
    }
}

TEST_F(SeitenTest, ADutyPlanPageIsMergedIntoTheLogbookAndRebuilt)
{
    Speichere(Flight("FRA", "MUC", DT(2020, 12, 5, 6, 0), 60, "LH100", 1));   // automatic: replaced
    THTMLParserDutyplan p(nullptr);
    ASSERT_TRUE(p.Parse(Seite(QStringLiteral("dutyplan_2020_12.html"))));
    // The stored flights after the merge are compared whole with the golden file.
    ExpectGolden(Seiten + QStringLiteral("dutyplan_2020_12.flugdat.txt"), Flugdat().join(QLatin1Char('\n')) + '\n');
    // After the merge no rebuild is left pending.
    EXPECT_EQ(TFlugbuchService::OffenerNeuaufbau(), 0);
}

// The night-return roster as duty-plan pages, one a year (the day titles
// carry none): one table per day, the times UTC of the day.
std::map<int, QByteArray> AlsDutyplanSeiten(const nachtrueckkehr::TRoster& r)
{
    using namespace nachtrueckkehr;
    // Month abbreviations for the day titles, e.g. "05JAN" for the 5th of January.
    static const char* const monate[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    auto tagTitel = [](TDateTime tag) {
        int j = 0, m = 0, t = 0;
        DecodeDate(tag, j, m, t);
        return QStringLiteral("%1%2").arg(t, 2, 10, QLatin1Char('0')).arg(QLatin1String(monate[m - 1]));
    };
    auto zeit = [](TDateTime t) { return FormatDateTime(QStringLiteral("hh:nn"), t); };
    // Keyed by year and then by day in milliseconds, so days come out in date order within each
    // year's page.
    std::map<int, std::map<qint64, QString>> jahre;   // per year and day the day's events
    for (const TUmlauf& u : r.umlaeufe)
        for (const TLeg& l : u.legs)
            jahre[YearOf(u.tag)][Ms(u.tag)] +=
                QStringLiteral("<tr><td><div class=\"dutyplan-event flight\"><span class=\"dutyplan-event-title\">%1</span>"
                               "<span class=\"location\">%2</span><span class=\"time\">%3</span>"
                               "<span class=\"location\">%4</span><span class=\"time\">%5</span></div></td></tr>\n")
                    .arg(QLatin1String(l.nr), QLatin1String(l.von), zeit(l.ab), QLatin1String(l.nach), zeit(l.an));
    for (const TGanzerTag& g : r.tage) {
        // Each whole-day kind maps to its CSS class and title: off, vacation, or absence shown as
        // SICK.
        const char* klasse = g.art == TArt::Off ? "off" : g.art == TArt::Urlaub ? "vac" : "abs";
        const char* titel = g.art == TArt::Off ? "OFF" : g.art == TArt::Urlaub ? "U" : "SICK";
        jahre[YearOf(g.tag)][Ms(g.tag)] +=
            QStringLiteral("<tr><td><div class=\"dutyplan-event %1\"><span class=\"dutyplan-event-title\">%2</span>"
                           "</div></td></tr>\n")
                .arg(QLatin1String(klasse), QLatin1String(titel));
    }
    std::map<int, QByteArray> seiten;
    for (const auto& [jahr, tage] : jahre) {
        // Each year's page has a header period running over the whole year, written with a
        // two-digit year.
        QString html = QStringLiteral("<html><body>\n<div class=\"dutyplan-header-title\"><h1>Dienstplan</h1>"
                                      "<h4>01JAN%1 - 31DEC%1</h4></div>\n")
                           .arg(jahr % 100, 2, 10, QLatin1Char('0'));
        for (const auto& [ms, events] : tage)
            html += QStringLiteral("<table>\n<tr><td class=\"dutyplan-day-title\">%1</td></tr>\n%2</table>\n")
                        .arg(tagTitel(ms / DateTimeConst::MSecsPerDay), events);
        seiten[jahr] = (html + QStringLiteral("</body></html>\n")).toUtf8();
    }
    return seiten;
}

// Every leg of the night before a whole day keeps its own row; the whole
// days on the clock-change days and an ordinary day are stored from local
// 00:00 to local 23:59.
TEST_F(SeitenTest, ADutyPlanPageKeepsEveryReturnLegBeforeAWholeDay)
{
    using namespace nachtrueckkehr;
    // Each case starts from an empty flugdat table; the roster's pages are parsed one per year in
    // ascending order.
    for (const TFall& f : Faelle()) {
        SCOPED_TRACE(f.name);
        Exec(QStringLiteral("delete from flugdat"));
        for (const auto& [jahr, html] : AlsDutyplanSeiten(f.roster)) {
            const QString datei = QStringLiteral("dutyplan_%1.html").arg(jahr);
            folder.WriteFile(datei, html);
            THTMLParserDutyplan p(nullptr);
            // On failure the parser's error text is printed with the assertion.
            ASSERT_TRUE(p.Parse(folder.File(datei))) << qPrintable(p.Fehler());
        }
        // The stored rows must equal the case's expected rows exactly.
        EXPECT_EQ(Zeilen(Rows(FlugdatAbfrage)), Zeilen(f.zeilen));
    }
}

TEST_F(SeitenTest, ADutyPlanPageWithoutItsPeriodStoresNothingAndSaysSo)
{
    Speichere(Flight("FRA", "MUC", DT(2020, 12, 5, 6, 0), 60, "LH100", 1));
    const QStringList vorher = Flugdat();
    THTMLParserDutyplan p(nullptr);
    // A page without a period fails, and its file name appears in the error.
    EXPECT_FALSE(p.Parse(Seite(QStringLiteral("dutyplan_ohne_zeitraum.html"))));
    EXPECT_TRUE(p.Fehler().contains(QStringLiteral("dutyplan_ohne_zeitraum.html"))) << qPrintable(p.Fehler());
    // Nothing is read into the plan, and the logbook and the rebuild marker stay unchanged.
    EXPECT_TRUE(p.ImpEinsatzplan()->ImpFlights().empty());
    EXPECT_EQ(Flugdat(), vorher);
    EXPECT_EQ(TFlugbuchService::OffenerNeuaufbau(), 0);
}

// ---- the data sheet

TEST_F(SeitenTest, TheDataSheetMovesNamesAndLaterDatesIntoTheSettings)
{
    // With A330 as the current type, the sheet's type dates are read under the key A340 (see
    // TheTypeKey).
    ProfilStatus().AktMuster = QStringLiteral("A330");
    auto& t = Einstellungen().Termine;
    // Dates set beforehand show the rule: a later date on the sheet replaces the stored one, an
    // earlier one does not, and a missing one leaves it.
    t.Medical = D(2025, 6, 1);
    t.EHilfe = D(2024, 1, 1);
    t.LPR = D(2027, 1, 1);
    t.ZUP = D(2030, 1, 1);
    THTMLParserDatenblatt p(nullptr);
    ASSERT_TRUE(p.Parse(Seite(QStringLiteral("BCDM_2025_03.html"))));
    const auto& u = Einstellungen().User;
    EXPECT_EQ(u.Name + ',' + u.Vorname + ',' + u.PKNr, QStringLiteral("MEIER,HANS,0123456"));
    const auto datum = [](TDateTime d) { return FormatDateTime(QStringLiteral("dd.mm.yyyy"), d); };
    EXPECT_EQ(datum(t.Medical), QStringLiteral("01.02.2026"));   // later wins
    EXPECT_EQ(datum(t.EHilfe), QStringLiteral("01.01.2024"));    // earlier does not
    EXPECT_EQ(datum(t.LPR), QStringLiteral("01.01.2027"));       // no date
    EXPECT_EQ(datum(t.ZUP), QStringLiteral("30.06.2026"));       // taken as it is
    EXPECT_EQ(datum(t.EM1), QStringLiteral("31.10.2025"));
    EXPECT_EQ(datum(t.SIM), QStringLiteral("15.03.2026"));       // FCL_A340, not FCL_A330
    EXPECT_EQ(datum(t.LIC), QStringLiteral("31.12.2025"));
    // The text the parser leaves in the temp folder is compared with the golden file; "missing"
    // makes a missing file show up as a readable mismatch.
    ExpectGolden(Seiten + QStringLiteral("BCDM_2025_03.dblatt.txt"),
                 QFile::exists(Pfade().Temp + QStringLiteral("dblatt.txt"))
                     ? [] {
                           QFile f(Pfade().Temp + QStringLiteral("dblatt.txt"));
                           f.open(QIODevice::ReadOnly);
                           return f.readAll();
                       }()
                     : QByteArray("missing"));
}

TEST(DatenblattParser, TheTypeKey)
{
    // A330 reads under A340; A320 and A340 keep their own keys.
    for (const auto& [muster, schluessel] : {std::pair{"A330", "A340"}, std::pair{"A320", "A320"}, std::pair{"A340", "A340"}}) {
        ProfilStatus().AktMuster = QString::fromLatin1(muster);
        EXPECT_EQ(THTMLParserDatenblatt::TypSchluessel(), QString::fromLatin1(schluessel));
    }
    // Resets the shared profile status so the type does not leak into other tests.
    ProfilStatus() = TProfilStatus{};
}

// ---- personal documents

TEST_F(SeitenTest, PersonalDocumentsInPageOrderWithDatesFoldersAndDownloadLinks)
{
    // The same page saved as UTF-8 and as Windows-1252: umlauts survive both.
    for (const char* name : {"MyDocs_2020_12.html", "MyDocs_2020_12_cp1252.html"}) {
        SCOPED_TRACE(name);
        THTMLParserMyDocuments p(nullptr);
        p.Parse(Seite(QString::fromLatin1(name)));
        QString out;
        for (const auto& d : p.MyDocList())
            out += d->Name() + '|' + d->Folder + '|' + d->link + '|'
                   + FormatDateTime(QStringLiteral("dd.mm.yyyy"), d->DocDate) + '\n';
        ExpectGolden(Seiten + QStringLiteral("MyDocs_2020_12.txt"), out);
    }
}

TEST(MyDocuments, NameRuleRepairAndIsNew)
{
    struct Fall {
        const char* titel;
        const char* name;
    };
    // Names end in lower-case ".pdf". A month/year pair after "_" turns into year then month. No
    // title part is dropped. Characters a file name cannot hold, and backslashes, become "_".
    const Fall faelle[] = {
        {"word_12/2020.pdf", "word_2020_12.pdf"},
        {"word 12/2020.pdf", "word 12_2020.pdf"},
        {"word_2020_12.pdf", "word_2020_12.pdf"},
        // every part is kept: dropping "d_e" made names of different titles meet
        {"a_b_c_d_e", "a_b_c_d_e.pdf"},
        {"kurz.pdf", "kurz.pdf"},
        // dots part a title as "_" does; a name of three parts keeps them
        {"a.b.c.pdf", "a_b_c.pdf"},
        {"Handbuch v1.2.pdf", "Handbuch v1.2.pdf"},
        {"Crew_Info_03/2021.pdf", "Crew_Info_03_2021.pdf"},
        {"Crew_Info_03/2022.pdf", "Crew_Info_03_2022.pdf"},
        {"Plan_3/2021_Rev_2.pdf", "Plan_2021_3_Rev_2.pdf"},
        {"Dienstplan_2020_12.PDF", "Dienstplan_2020_12.pdf"},
        // no character a file name cannot hold, no folder separator
        {"Info\\03:2021 <a|b>?*\".pdf", "Info_03_2021 _a_b____.pdf"},
        {"A\\B.pdf", "A_B.pdf"},
    };
    for (const Fall& f : faelle) {
        TDocLink d;
        d.SetName(QString::fromUtf8(f.titel));
        EXPECT_EQ(d.Name(), QString::fromUtf8(f.name)) << f.titel;
    }
    const QString richtig = QStringLiteral("Übersicht Größe");
    // UTF-8 bytes read as Windows-1252 give garbled text that differs from the original.
    const QString falsch = TextCodec::FromWindows1252(richtig.toUtf8());
    EXPECT_NE(falsch, richtig);
    // RepariereUtf8 turns such text back, leaves correct text as it is, and leaves "Ã" alone as it
    // is no UTF-8 sequence.
    EXPECT_EQ(RepariereUtf8(falsch), richtig);
    EXPECT_EQ(RepariereUtf8(richtig), richtig);
    EXPECT_EQ(RepariereUtf8(QStringLiteral("Ã")), QStringLiteral("Ã"));   // no UTF-8: stays

    // Gives the settings written below a program folder of their own.
    TTempProgramFolder folder;
    // The last check lies at 18:00 on a day (0.75 of it); a document dated that day at midnight is
    // not new, one dated the next day is.
    Einstellungen().MyDocument.LastCheck = EncodeDate(2020, 12, 3) + 0.75;
    TDocLink d;
    d.DocDate = EncodeDate(2020, 12, 3);
    EXPECT_FALSE(d.IsNew());
    d.DocDate = EncodeDate(2020, 12, 4);
    EXPECT_TRUE(d.IsNew());
    // Resets LastCheck so the shared settings do not carry this value into other tests.
    Einstellungen().MyDocument.LastCheck = 0;
}

}   // namespace
