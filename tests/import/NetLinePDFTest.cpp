// The Netline duty-plan PDF: the reader on the converter's XML (a committed
// fixture and its golden reading), single steps as tables of cases, the
// import into the logbook, and the whole way through the real converter.

#include "import/NetLinePDF.h"

#include "core/Pfade.h"
#include "core/TextCodec.h"
#include "model/FlugbuchService.h"
#include "tests/import/NachtRueckkehrBeispiel.h"
#include "tests/import/NetlineBeispiel.h"
#include "tests/support/Golden.h"

#include "tests/model/UmlaufFixture.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <map>

using namespace umlauftest;

namespace {

// Every time in the reading goes through this one day.month.year hour:minute format, so golden
// files compare times to the minute and nothing finer.
QString Zeit(TDateTime t)
{
    return FormatDateTime(QStringLiteral("dd.mm.yyyy hh:nn"), t);
}

// Everything the reader kept, one line a record.
QString Lesung(TNetLinePDF& r)
{
    // Builds one line per record, in a fixed order: the header, the delete range, each handed-over
    // flight followed by its crew, then the raw crew blocks and the hotels. The text ends with a
    // newline, like the golden files it is compared with.
    QStringList z;
    // The header holds name, first name, PkNr, home base, company, function, and the period
    // reduced to dates.
    z << QStringLiteral("Kopf %1|%2|%3|%4|%5|%6|%7|%8")
             .arg(r.iName, r.iVorname, r.PkNr, r.Homebase, r.company, r.Fkt,
                  FormatDateTime(QStringLiteral("dd.mm.yyyy"), r.Start),
                  FormatDateTime(QStringLiteral("dd.mm.yyyy"), r.Ende));
    // Uebernahme() is what the logbook would receive: a delete range and the entries. Dumping it
    // pins the handover as well as the reading.
    const TDienstplanUebernahme plan = r.Uebernahme();
    z << QStringLiteral("Löschen %1 - %2").arg(Zeit(plan.LoeschenVon), Zeit(plan.LoeschenBis));
    for (const TDienstplanEintrag& e : plan.Eintraege) {
        const TFlugbuchitem& f = *e.Flug;
        // Chained .arg calls fill the lowest open marker each time, so the call order here must
        // follow %1 to %10. Bemerkung can contain QChar(6), which is written as "<6>" to keep the
        // golden file printable.
        z << QStringLiteral("Flug %1|%2|%3|%4|%5|%6|%7|%8|%9|%10")
                 .arg(f.Typ)
                 .arg(f.DH ? 1 : 0)
                 .arg(f.FlugNr(), f.Von, f.Nach, Zeit(f.Plan()->UTCStart()), Zeit(f.Plan()->UTCEnde()))
                 .arg(f.Leg)
                 .arg(FormatDateTime(QStringLiteral("dd.mm.yyyy"), f.SchichtDatum), f.Muster)
             + QStringLiteral("|") + QString(f.Bemerkung).replace(QChar(6), QStringLiteral("<6>"));
        // Crew entries are indented by two blanks under the flight they belong to.
        for (const TCrewEintrag& c : e.Crew)
            z << QStringLiteral("  Crew %1|%2|%3|%4|%5|%6").arg(c.PkNr, c.Fkt, c.Name, c.VorName, c.Von, c.Nach);
    }
    // Crewlist keeps the blocks of the crew table as read, apart from the entries. Only the number
    // of names is dumped, so name parsing is pinned by CrewNameFormats instead.
    for (int i = 0; i < r.Crewlist.Count(); ++i) {
        const TImpCrew* c = r.Crewlist.Object(i);
        z << QStringLiteral("Block %1|%2|%3|%4|%5|%6")
                 .arg(c->FlugNr(), c->Von, c->Nach, Zeit(c->Plan()->UTCStart()))
                 .arg(c->DH ? 1 : 0)
                 .arg(c->CrewName.size());
    }
    // Each hotel from the hotel table is dumped as its ID, address and phone number.
    for (int i = 0; i < r.HotelList.Count(); ++i) {
        const TImpHotel* h = r.HotelList.Object(i);
        z << QStringLiteral("Hotel %1|%2|%3").arg(h->ID, h->Adresse, h->Tel);
    }
    return z.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Fixture that gives every test its own temp folder inside the test's program folder.
class NetLinePDFTest : public UmlaufTest {
protected:
    void SetUp() override
    {
        UmlaufTest::SetUp();
        // Converter output goes to this temp folder. The tests can then check that it is empty
        // after an import or a failure.
        Pfade().Temp = folder.Path() + QStringLiteral("temp/");
        QDir().mkpath(Pfade().Temp);
    }
    void TearDown() override
    {
        // The temp path is cleared so that no later test inherits a path inside this test's
        // removed folder.
        Pfade().Temp.clear();
        UmlaufTest::TearDown();
    }
    QStringList Tabellen()
    {
        // Dumps flugdat, flugcrew and crew with an explicit order. Two dumps then compare equal
        // whatever order the rows were inserted in.
        return Rows(QStringLiteral("select Tag, Leg, Typ, Flugnr, Von, Nach, Ab, An, DH, Muster, Bemerkung "
                                   "from flugdat order by Tag, Leg"))
               + Rows(QStringLiteral("select FlugNr, Start, Datum, Position, PkNr, Fkt, Von, Nach from flugcrew "
                                     "order by Datum, FlugNr, Position"))
               + Rows(QStringLiteral("select PkNr, Vorname, Name, Fkt from crew order by PkNr"));
    }
    QString TabellenText()
    {
        // Gives the same dump as one text with a trailing newline, with QChar(6) made visible, in
        // the form Lesung uses for its golden file.
        return Tabellen().join(QLatin1Char('\n')).replace(QChar(6), QStringLiteral("<6>")) + QLatin1Char('\n');
    }
};

// Pins the committed netline.xml to what the converter writes for the example plan. The reader
// tests that load netline.xml therefore read real converter output.
TEST_F(NetLinePDFTest, TheFixtureIsTheConvertersFormOfTheExamplePlan)
{
    ExpectGolden(QStringLiteral("import/golden/netline.xml"), ConverterXml(netline::Dienstplan()));
}

TEST_F(NetLinePDFTest, ReadingTheDutyPlanGivesLegsCrewsAndHotels)
{
    TNetLinePDF r;
    // The committed XML is loaded without running the converter, so this test checks the reader on
    // its own.
    r.Analysiere(TPDFImport::LadeXml(LiesGolden(QStringLiteral("import/golden/netline.xml"))));
    ExpectGolden(QStringLiteral("import/golden/netline.lesung.txt"), Lesung(r));
}

// Runs the whole import: it writes the example as a PDF into bdfl/, imports it and expects a
// result of 1.
TEST_F(NetLinePDFTest, TheImportStoresThePlanAndSaysWhatItRead)
{
    const QString pdf = folder.File(QStringLiteral("bdfl/plan.pdf"));
    QDir().mkpath(folder.File(QStringLiteral("bdfl")));
    ASSERT_TRUE(SchreibePdf(pdf, netline::Dienstplan()));
    EXPECT_EQ(ImportNetLinePDF(pdf), 1);

    // The message lines are separated by \r. Name, PkNr, base, company and period are the values
    // in the example plan's header lines.
    EXPECT_EQ(folder.Dialogs().Meldungen(),
              QStringList{"Dienstplan von MAX MUSTER (123456)\rHomebase: FRA company: GWI\r"
                          "Periode: 28.06.2024 - 31.07.2024\r eingelesen!"});
    ExpectGolden(QStringLiteral("import/golden/netline.tabellen.txt"), TabellenText());
    // The logbook's last-modified stamp is the plan's first day, 28.06.2024, not the moment of the
    // import.
    EXPECT_ZEIT(Aktuell().LastModified(), D(2024, 6, 28));
    // The import leaves a logbook rebuild pending.
    EXPECT_GT(TFlugbuchService::OffenerNeuaufbau(), 0);
    // The converter wrote nothing beside the PDF and left nothing in temp/.
    EXPECT_EQ(QDir(folder.File(QStringLiteral("bdfl"))).entryList(QDir::Files), QStringList{"plan.pdf"});
    EXPECT_TRUE(QDir(Pfade().Temp).isEmpty());
}

// Runs the real converter through Einlesen. Its reading must equal the golden reading of the
// committed XML, which ties the fixture to the converter.
TEST_F(NetLinePDFTest, ThePlanReadThroughTheConverterIsThePlanOfTheFixture)
{
    const QString pdf = folder.File(QStringLiteral("plan.pdf"));
    ASSERT_TRUE(SchreibePdf(pdf, netline::Dienstplan()));
    TNetLinePDF r;
    ASSERT_TRUE(r.Einlesen(pdf, false, true, false)) << qPrintable(r.Fehler());
    ExpectGolden(QStringLiteral("import/golden/netline.lesung.txt"), Lesung(r));
    // After the reading, Name() reports the PDF's path with the extension .txt.
    EXPECT_EQ(r.Name(), folder.File(QStringLiteral("plan.txt")));
}

// The file name holds blanks, both quote kinds, $(...), backticks and a semicolon, and lies in a
// folder whose name has a blank.
TEST_F(NetLinePDFTest, AFileNameWithBlanksQuotesAndShellSyntaxImportsSafely)
{
    const QString ordner = folder.File(QStringLiteral("bd fl"));
    QDir().mkpath(ordner);
    const QString name = QStringLiteral("Plan 'Juli' \"neu\" $(touch geknackt) `touch auch` ; rm -rf x.pdf");
    const QString pdf = QDir(ordner).filePath(name);
    ASSERT_TRUE(SchreibePdf(pdf, netline::Dienstplan()));
    ImportNetLinePDF(pdf);
    ExpectGolden(QStringLiteral("import/golden/netline.tabellen.txt"), TabellenText());
    // Only the PDF is in its folder afterwards.
    EXPECT_EQ(QDir(ordner).entryList(QDir::Files), QStringList{name});
    // No file named geknackt or auch appears, either in the working directory or beside the PDF.
    // The command substitutions in the name were therefore never run, and the name reached the
    // converter as a single argument.
    EXPECT_FALSE(QFile::exists(QStringLiteral("geknackt")));
    EXPECT_FALSE(QFile::exists(QDir(ordner).filePath(QStringLiteral("geknackt"))));
    EXPECT_FALSE(QFile::exists(QStringLiteral("auch")));
}

// Importing the same plan a second time must replace its rows and add none, so the three tables
// match the first dump exactly.
TEST_F(NetLinePDFTest, TheSamePlanTwiceGivesTheSameLogbook)
{
    const QString pdf = folder.File(QStringLiteral("plan.pdf"));
    ASSERT_TRUE(SchreibePdf(pdf, netline::Dienstplan()));
    ImportNetLinePDF(pdf);
    const QStringList einmal = Tabellen();
    ImportNetLinePDF(pdf);
    EXPECT_EQ(Tabellen(), einmal);
}

TEST_F(NetLinePDFTest, BadFilesChangeNothingAndSayWhy)
{
    // A flight stored first makes "changes nothing" a check against tables that are not empty.
    Speichere(Flight("FRA", "MUC", DT(2024, 7, 1, 6, 0), 60, "LH100"));
    const QStringList vorher = Tabellen();

    // A real PDF whose text lacks "Individual duty plan" and "Period:". With text.pdf (not a PDF),
    // leer.pdf (empty) and fehlt.pdf (never written), it covers the four failure kinds.
    PdfSeitenListe fremd{{{63, 50, QStringLiteral("BCRL Crew List")}, {150, 60, QStringLiteral("LH400")}}};
    ASSERT_TRUE(SchreibePdf(folder.File(QStringLiteral("fremd.pdf")), fremd));
    folder.WriteFile(QStringLiteral("text.pdf"), "Dies ist kein PDF.\n");
    folder.WriteFile(QStringLiteral("leer.pdf"), QByteArray());

    const struct {
        const char* datei;
        const char* meldung;
    } faelle[] = {
        {"fremd.pdf", "Die Datei fremd.pdf ist kein lesbarer Dienstplan (\"Individual duty plan\" mit \"Period:\"). "
                      "Es wurde nichts übernommen."},
        {"text.pdf", "Die Datei text.pdf ist keine lesbare PDF-Datei (leer, beschädigt oder mit Kennwort "
                     "verschlüsselt). Es wurde nichts übernommen."},
        {"leer.pdf", "Die Datei leer.pdf ist keine lesbare PDF-Datei (leer, beschädigt oder mit Kennwort "
                     "verschlüsselt). Es wurde nichts übernommen."},
        {"fehlt.pdf", nullptr},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.datei);
        folder.Dialogs().Clear();
        ImportNetLinePDF(folder.File(QString::fromLatin1(f.datei)));
        const QStringList m = folder.Dialogs().Meldungen();
        // Each bad file gives exactly one message. For the missing file, only the file name in it
        // is checked.
        ASSERT_EQ(m.size(), 1);
        if (f.meldung)
            EXPECT_EQ(m.at(0), QString::fromUtf8(f.meldung));
        else
            EXPECT_TRUE(m.at(0).contains(QLatin1String("fehlt.pdf")));
        // A failed reading never reports a plan as read.
        EXPECT_FALSE(m.at(0).contains(QLatin1String("eingelesen!")));
        // After every failure the three tables are unchanged.
        EXPECT_EQ(Tabellen(), vorher);
    }
}

// The night-return roster as Netline plans, one a month (the rows carry
// only the day of the month): a duty day's legs in rows after its date row.
std::vector<std::pair<QString, PdfSeitenListe>> AlsNetlinePlaene(const nachtrueckkehr::TRoster& r)
{
    using namespace nachtrueckkehr;
    // Rows are keyed by the day in milliseconds, so the std::map walks the days in ascending
    // order. Each row is a list of column and text pairs.
    std::map<qint64, std::vector<std::vector<std::pair<netline::Spalte, QString>>>> zeilen;   // rows of a day
    auto zeit = [](TDateTime t) { return FormatDateTime(QStringLiteral("hh:nn"), t); };
    auto tagNr = [](TDateTime t) { return FormatDateTime(QStringLiteral("dd"), t); };
    for (const TUmlauf& u : r.umlaeufe)
        for (const TLeg& l : u.legs) {
            // The legs of one Umlauf collect under its day, in leg order.
            auto& z = zeilen[Ms(u.tag)];
            z.push_back({{netline::Duty, QString::fromLatin1(l.nr)}, {netline::Dep, QString::fromLatin1(l.von)},
                         {netline::Ab, zeit(l.ab)}, {netline::An, zeit(l.an)},
                         {netline::Arr, QString::fromLatin1(l.nach)}, {netline::AC, QStringLiteral("320")}});
            // Only a day's first row gets the date, put in front. For two legs this gives [Datum
            // dd, Duty, Dep, Ab, An, Arr, AC] and then [Duty, Dep, Ab, An, Arr, AC].
            if (z.size() == 1)
                z.front().insert(z.front().begin(), {netline::Datum, tagNr(u.tag)});
        }
    // A whole day adds a single row with its date and OFF, U or K, chosen by its kind. If legs
    // share that day, the row comes after them.
    for (const TGanzerTag& g : r.tage)
        zeilen[Ms(g.tag)].push_back({{netline::Datum, tagNr(g.tag)},
                                     {netline::Duty, g.art == TArt::Off ? QStringLiteral("OFF")
                                                     : g.art == TArt::Urlaub ? QStringLiteral("U")
                                                                             : QStringLiteral("K")}});
    // The "yyyy-mm" keys are zero-padded, so their string order is also their calendar order.
    std::map<QString, PdfSeite> monate;   // "yyyy-mm" -> page
    for (const auto& [ms, liste] : zeilen) {
        // Dividing the key by the milliseconds per day turns it back into that day's date for the
        // month and period below.
        const TDateTime tag = ms / DateTimeConst::MSecsPerDay;
        PdfSeite& s = monate[FormatDateTime(QStringLiteral("yyyy-mm"), tag)];
        // The first row of a month opens its page with the header, the "Period:" line and the
        // three headings, laid out as in the example plan.
        if (s.empty()) {
            int j = 0, m = 0, t = 0;
            DecodeDate(tag, j, m, t);
            const TDateTime erster = EncodeDate(j, m, 1);
            // The last day is the first of the next month minus one. For 12/2024 that is
            // 01.01.2025 - 1 = 31.12.2024; for 2/2024 it is 01.03.2024 - 1 = 29.02.2024.
            const TDateTime letzter = EncodeDate(m == 12 ? j + 1 : j, m == 12 ? 1 : m + 1, 1) - 1;
            s.push_back({40, 50, QStringLiteral("FRAGWI/A320/123456/ - FO FRA")});
            s.push_back({300, 60, QStringLiteral("Individual duty plan for MUSTER, MAX (123456)"), true});
            s.push_back({600, 75, QStringLiteral("NetLine/Crew")});
            s.push_back({40, 120, QStringLiteral("Period:")});
            s.push_back({130, 120, FormatDateTime(QStringLiteral("dd.mm.yyyy"), erster) + QStringLiteral(" - ")
                                       + FormatDateTime(QStringLiteral("dd.mm.yyyy"), letzter)});
            s.push_back({40, 160, QStringLiteral("date")});
            s.push_back({95, 160, QStringLiteral("duty")});
            s.push_back({186, 160, QStringLiteral("dep")});
        }
        for (const auto& felder : liste) {
            // Items at Duty.left are the "duty" heading plus one per row already placed, since
            // every row has a Duty field. With the heading alone this gives 180 + 15 * 0 = 180;
            // after one row it gives 195.
            const int top = 180 + 15 * int(std::count_if(s.begin(), s.end(), [](const PdfPosten& p) {
                                return p.left == netline::Duty.left;
                            }) - 1);
            // The column offset is added to the row's top, as Zeile does in NetlineBeispiel.h.
            for (const auto& [spalte, text] : felder)
                s.push_back({spalte.left, top + spalte.versatz, text});
        }
    }
    std::vector<std::pair<QString, PdfSeitenListe>> plaene;
    for (auto& [monat, seite] : monate) {
        // The legend goes 100 points below the lowest item on the page. The example plan likewise
        // keeps its legend more than 95 points below the last row.
        int unten = 0;
        for (const PdfPosten& p : seite)
            unten = std::max(unten, p.top);
        seite.push_back({60, unten + 100, QStringLiteral("C/I Check-in, C/O Check-out")});
        // Each month becomes a plan of its own with one page, named by its "yyyy-mm".
        plaene.push_back({monat, {seite}});
    }
    return plaene;
}

// Every leg of the night before a whole day keeps its own row; the whole
// days on the clock-change days and an ordinary day are stored from local
// 00:00 to local 23:59.
TEST_F(NetLinePDFTest, EveryReturnLegBeforeAWholeDayKeepsItsRow)
{
    using namespace nachtrueckkehr;
    // For each case, every month's plan is written and imported, and the stored flugdat rows must
    // equal the case's expected rows.
    for (const TFall& f : Faelle()) {
        SCOPED_TRACE(f.name);
        // flugdat is emptied first, so rows left by the previous case cannot mix in.
        Exec(QStringLiteral("delete from flugdat"));
        for (const auto& [monat, seiten] : AlsNetlinePlaene(f.roster)) {
            const QString pdf = folder.File(QStringLiteral("plan-%1.pdf").arg(monat));
            ASSERT_TRUE(SchreibePdf(pdf, seiten));
            EXPECT_EQ(ImportNetLinePDF(pdf), 1);
        }
        EXPECT_EQ(Zeilen(Rows(FlugdatAbfrage)), Zeilen(f.zeilen));
    }
}

// A plan with a period but no rows is handed over. The flight stored on 01.07.2024 lies inside
// that period and must stay.
TEST_F(NetLinePDFTest, AHeaderWithoutRowsDeletesNothing)
{
    Speichere(Flight("FRA", "MUC", DT(2024, 7, 1, 6, 0), 60, "LH100"));
    const QStringList vorher = Tabellen();
    PdfSeitenListe seiten = netline::Dienstplan();
    // Keeps the first eight items of page 1: the three header lines, the "Period:" label and text,
    // and the three headings. Page 2 with the hotels stays.
    seiten[0].resize(8);   // the header and the table's heading only
    TNetLinePDF r;
    r.Analysiere(TPDFImport::LadeXml(ConverterXml(seiten)));
    ASSERT_TRUE(r.HatPeriode());
    ASSERT_TRUE(r.Fluglist.empty());
    const TUebernahmeErgebnis e = TFlugbuchService::UebernimmDienstplan(r.Uebernahme());
    // The empty handover still reports itself as stored.
    EXPECT_TRUE(e.Gespeichert);
    EXPECT_EQ(Tabellen(), vorher);
}

// IntWandeldatum turns a day text into a date counted on from Akt and moves Akt to the day it
// finds. For example, "02" after 28.06. is smaller, so it goes to the next month, 02.07.
TEST_F(NetLinePDFTest, DayNumbersCountOnFromTheDayReached)
{
    const struct {
        TDateTime akt;
        const char* text;
        TDateTime soll;
        TDateTime aktDanach;
    } faelle[] = {
        {D(2024, 6, 28), "30", D(2024, 6, 30), D(2024, 6, 30)},
        {D(2024, 6, 28), "28", D(2024, 6, 28), D(2024, 6, 28)},
        {D(2024, 6, 28), "02", D(2024, 7, 2), D(2024, 7, 2)},      // smaller: next month
        {D(2024, 12, 30), "01Jan", D(2025, 1, 1), D(2025, 1, 1)},  // and next year
        {D(2024, 6, 28), "Mo 29", D(2024, 6, 29), D(2024, 6, 29)}, // no number first: characters 4-5
        {D(2024, 6, 1), "xx", D(2024, 6, 1), D(2024, 6, 1)},       // no number at all: day 1
        // 31.06. is no day: 0, and the day reached stays for the rows after it.
        {D(2024, 6, 28), "31", 0, D(2024, 6, 28)},
        {D(2024, 1, 31), "30", 0, D(2024, 1, 31)},   // 30.02.
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.text);
        TNetLinePDF r;
        // Akt is the day reached before the text, so each case sets it on a fresh reader.
        r.Akt = f.akt;
        EXPECT_EQ(r.IntWandeldatum(QString::fromLatin1(f.text)), f.soll);
        // Akt after the call: the day found, or unchanged when the date does not exist.
        EXPECT_EQ(r.Akt, f.aktDanach);
    }
}

// FlugOK gives each row a class number. The table pins that number for each duty text,
// check-in/out text, hotel, departure, company and type.
TEST_F(NetLinePDFTest, RowClasses)
{
    const struct {
        const char* flugnr;
        const char* checkinout;
        const char* hotel;
        const char* dep;
        const char* company;
        int typ;
        int klasse;
    } faelle[] = {
        {"LH400", "", "", "FRA", "", etEinsatz, 1},
        {"", "", "", "", "", etKeiner, 0},
        {"CO_DLH", "", "", "", "", etEinsatz, 0},
        {"--", "", "", "", "", etKeiner, 3},
        {"OA", "", "", "", "", etKeiner, 3},
        {"OFF", "", "", "", "", etOff, 1},
        {"OFF", "", "", "", "LHI", etOff, 3},
        {"OFF_M", "", "", "", "LHI", etOff, 1},
        {"X", "", "", "", "", etSonstiges, 4},
        {"PICK UP", "", "", "", "", etSonstiges, 5},
        {"", "C/I", "", "", "", etKeiner, 5},
        {"", "C/O", "", "", "", etKeiner, 6},
        {"", "Briefing", "", "", "", etKeiner, 5},
        {"", "Debriefing", "", "", "", etKeiner, 6},
        {"", "S/U", "", "", "", etKeiner, 5},
        {"", "", "H1", "", "", etKeiner, 2},
        {"", "", "", "NUE", "", etKeiner, 7},
        {"TC12", "", "", "", "", etAusbildung, 8},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::string(f.flugnr) + "/" + f.checkinout + "/" + f.company);
        TNetLinePDF r;
        r.company = QString::fromLatin1(f.company);
        TImpFlug flug;
        // Every row gets a day, so only the texts and the type decide the class.
        flug.Plan()->SetUTCStartdatum(D(2024, 7, 1));
        flug.SetFlugNr(QString::fromLatin1(f.flugnr));
        flug.SDuty = QString::fromLatin1(f.flugnr);
        flug.sCheckinout = QString::fromLatin1(f.checkinout);
        flug.SHotel = QString::fromLatin1(f.hotel);
        flug.sdep = QString::fromLatin1(f.dep);
        flug.Typ = f.typ;
        // The same duty text can change class with the company. For example, "OFF" gives 1 without
        // a company and 3 with LHI, while "OFF_M" with LHI gives 1.
        EXPECT_EQ(r.FlugOK(flug), f.klasse);
    }
    // Without a day a row is never stored, whatever it reads.
    TNetLinePDF r;
    TImpFlug off;
    // This row has a flight number but no start day set.
    off.SetFlugNr(QStringLiteral("OFF"));
    EXPECT_EQ(r.FlugOK(off), 0);
}

// AnalyseAndAddflug sets type, deadhead, flight number and aircraft from the row's texts. It takes
// the day from SDate "02" counted on from Akt 01.07.2024.
TEST_F(NetLinePDFTest, DutyTextsPlacesAndAircraftGiveTypeAndDeadhead)
{
    const struct {
        const char* checkinout;
        const char* duty;
        const char* dep;
        const char* arr;
        const char* ac;
        int typ;
        bool dh;
        const char* flugnr;
        const char* muster;
    } faelle[] = {
        {"", "LH400", "FRA", "MUC", "321", etEinsatz, false, "LH400", "A321"},
        {"", "LH400", "FRA", "MUC", "", etEinsatz, true, "LH400", ""},            // a flight without aircraft
        {"DH/", "LH402", "FRA", "MUC", "320", etEinsatz, true, "LH402", "A320"},  // "DH/" in the check-in column
        {"", "DH/LH403", "FRA", "MUC", "320", etEinsatz, true, "LH403", "A320"},
        {"", "TRAIN", "FRA", "CGN", "", etEinsatz, true, "TRAIN", ""},
        {"", "TAXI", "MUC", "NUE", "", etEinsatz, true, "TAXI", ""},
        {"", "LH9", "FRA", "FRA", "320", etEinsatz, false, "LH9", "A320"},        // a round trip of the airline
        {"", "SB1", "FRA", "FRA", "", etReserve, false, "SB1", ""},              // the code table decides
        {"", "SIM", "FRA", "", "A320", etSimulator, false, "SIM", "A320"},       // no arrival, an aircraft
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::string(f.checkinout) + f.duty);
        TNetLinePDF r;
        r.Akt = D(2024, 7, 1);
        TImpFlug flug;
        flug.SDate = QStringLiteral("02");
        flug.sCheckinout = QString::fromLatin1(f.checkinout);
        flug.SDuty = QString::fromLatin1(f.duty);
        flug.sdep = QString::fromLatin1(f.dep);
        flug.sarr = QString::fromLatin1(f.arr);
        flug.sAC = QString::fromLatin1(f.ac);
        // The same times are used in every case, so the start check below depends only on the day.
        flug.sab = QStringLiteral("08:00");
        flug.san = QStringLiteral("09:00");
        // Flight-number strings are checked in cases: a "DH/" prefix on the duty is dropped from
        // the number, and an aircraft code like "321" becomes "A321".
        r.AnalyseAndAddflug(flug);
        EXPECT_EQ(flug.Typ, f.typ);
        EXPECT_EQ(flug.DH, f.dh);
        EXPECT_EQ(flug.FlugNr(), QString::fromLatin1(f.flugnr));
        EXPECT_EQ(flug.Muster, QString::fromLatin1(f.muster));
        // The row's 08:00 is stored unchanged as the UTC start on 02.07.2024.
        EXPECT_EQ(flug.Plan()->UTCStart(), DT(2024, 7, 2, 8, 0));
    }
}

// The crew texts hold section labels (cockpit:, cabin:, crew on event:), optional function codes
// and names. The expected values show how each entry is built.
TEST_F(NetLinePDFTest, CrewNameFormats)
{
    const struct {
        const char* company;
        const char* namen;
        const char* soll;   // id|Fkt|Name|VorName, entries joined by ";"
    } faelle[] = {
        {"GWI", " cockpit: MEIER, HANS BAUER, EVA", "MEIERHA||MEIER|HANS;BAUEREV||BAUER|EVA"},
        {"GWI", " cockpit: MEIER, HANS PETER BAUER, EVA", "MEIERHA||MEIER|HANS PETER;BAUEREV||BAUER|EVA"},
        {"GWI", " crew on event: SCHMIDTBAUER, ANNA", "SCHMIDAN||SCHMIDTBAUER|ANNA"},
        {"GWI", " cockpit: CP MEIER, HANS, FO BAUER, EVA,", "MEIERHA|CP|MEIER|HANS;BAUEREV|FO|BAUER|EVA"},
        {"GWI", " cockpit: CP MEIER, HANS, cabin: PU KLEIN, ANNA,", "MEIERHA|CP|MEIER|HANS;KLEINAN|PU|KLEIN|ANNA"},
        {"GWI", " cockpit: MEIER, HANS BAUER, EVA cabin: KLEIN, ANNA",
         "MEIERHA||MEIER|HANS;BAUEREV||BAUER|EVA;KLEINAN||KLEIN|ANNA"},
        {"GWI", " cockpit: MEIER, HANS- JOERG continued on next page", "MEIERHA||MEIER|HANSJOERG"},
        {"CLH", " cockpit: MEIER HANS, BAUER EVA", "MEIER ||MEIER HANS|;BAUER ||BAUER EVA|"},
        {"CLH", " cockpit: LONGNAME, cabin: KLEIN A", "LONGNA||LONGNAME|;KLEIN ||KLEIN A|"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.namen);
        TNetLinePDF r;
        r.company = QString::fromLatin1(f.company);
        TImpCrew c;
        c.snames = QString::fromLatin1(f.namen);
        // The test picks the CLH parser by company, the same choice the reader makes from its
        // company.
        if (r.company == QLatin1String("CLH"))
            r.AnalyseCrewNamenCLH(c);
        else
            r.AnalyseCrewNamen(c);
        QStringList ist;
        for (const auto& n : c.CrewName)
            ist << QStringList{n->id, n->Fkt, n->Name, n->VorName}.join(QLatin1Char('|'));
        EXPECT_EQ(ist.join(QLatin1Char(';')), QString::fromLatin1(f.soll));
    }
}

// The profile's company on the profile date decides what the reader starts with: GW gives GWI, CIB
// and CFG stay as they are, and LH gives none.
TEST_F(NetLinePDFTest, TheProfileDecidesTheCompanyTheReaderStartsWith)
{
    const struct {
        const char* firma;
        const char* company;
    } faelle[] = {{"GW", "GWI"}, {"CIB", "CIB"}, {"CFG", "CFG"}, {"LH", ""}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.firma);
        ProfilHistorie().Clear();
        // The profile entry runs from 2020, so it is the one in force on 15.06.2024.
        Eintrag(D(2020, 1, 1), f.firma);
        SetProfilDatum(D(2024, 6, 15));
        folder.Dialogs().Clear();
        // A header without the base line leaves the company the profile gave.
        PdfSeitenListe seiten{{{40, 120, QStringLiteral("Period:")}, {130, 120, QStringLiteral("01.07.2024 - 31.07.2024")}}};
        ASSERT_TRUE(SchreibePdf(folder.File(QStringLiteral("p.pdf")), seiten));
        ImportNetLinePDF(folder.File(QStringLiteral("p.pdf")));
        // The plan is read, since the period is there, and the single message names the company.
        ASSERT_EQ(folder.Dialogs().Meldungen().size(), 1);
        EXPECT_TRUE(folder.Dialogs().Meldungen().at(0).contains(
            QStringLiteral("company: %1\r").arg(QString::fromLatin1(f.company))))
            << qPrintable(folder.Dialogs().Meldungen().at(0));
    }
}

}   // namespace
