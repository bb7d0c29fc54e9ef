// The BDFL roster, the tab-text, OFF-block and CSV files, the logbook text
// export and the crew-list text files against a real personal database:
// what each file becomes in flugdat, crew and flugcrew, what a second import
// does, and that a bad file leaves the stored logbook as it was.

#include "import/BDFL.h"
#include "import/Einlesen.h"
#include "import/ImpCSV.h"
#include "import/ImpOFFBlock.h"
#include "import/ImpTxt.h"
#include "import/TextDatei.h"

#include "core/Einstellungen.h"
#include "core/Hilfsfunktionen.h"
#include "core/TextCodec.h"
#include "model/FlugbuchService.h"
#include "tests/support/Golden.h"
#include "bench/support/PersDbGenerator.h"

#include "tests/model/UmlaufFixture.h"

#include <QRegularExpression>

#include <algorithm>
#include <memory>

using namespace umlauftest;

namespace {

// Fixture for the text importers and the text export. Its helpers write input files into the test
// folder and read flugdat, flugcrew and crew back as row strings. The expected strings show each
// row as its columns joined by "|", so a whole table can be compared at once.
class TextImportTest : public UmlaufTest {
protected:
    // Writes the bytes under the given name, which may include a subfolder such as
    // "bdfl/juni.txt", and returns the full path that the import functions take.
    QString Datei(const QString& name, const QByteArray& inhalt)
    {
        folder.WriteFile(name, inhalt);
        return folder.File(name);
    }
    // The ORDER BY keeps the row order stable, so two reads of unchanged data compare equal. The
    // column list fixes the field order that the expected strings spell out, from Tag first to
    // Bemerkung last.
    QStringList Flugdat()
    {
        return Rows(QStringLiteral("select Tag, Leg, Typ, UmlNr, Flugnr, Von, Nach, Ab, An, IstAb, IstAn, DH, KZ, "
                                   "Gelandet, LVO, PIC, Bemerkung from flugdat order by Tag, Leg"));
    }
    // Sorting by Position puts each flight's row 0 first. Judging by the expected rows, that row
    // holds the route and aircraft, and the crew rows follow it.
    QStringList Flugcrew()
    {
        return Rows(QStringLiteral("select FlugNr, Start, Datum, Position, PkNr, Fkt, Von, Nach, Platz from flugcrew "
                                   "order by FlugNr, Datum, Position"));
    }
    QStringList Crew() { return Rows(QStringLiteral("select PkNr, Vorname, Name, Fkt from crew order by PkNr")); }
};

// Joins the rows with newlines and shows QChar(6), the remark-part separator, as "<6>". Converting
// to std::string lets gtest print a line diff when two tables differ.
std::string Zeilen(const QStringList& rows)
{
    return rows.join(QLatin1Char('\n')).replace(QChar(6), QStringLiteral("<6>")).toStdString();
}

// ---------------------------------------------------------------- BDFL

TEST_F(TextImportTest, BdflLegsTextOfTwentySevenCharactersGivesTwoLegs)
{
    TBDFL bdfl;
    // The legs text after "10JUN:  :" has 27 characters: "FRA0800 0930MUC" (15) and "1030 1200FRA"
    // (12). The second leg starts from the first leg's arrival code MUC. The information line
    // gives one flight number per leg, in order.
    ASSERT_TRUE(bdfl.Lies({"BDFL: 01.06.2024 - 30.06.2024", "UMLNR: 9", " :  :  LH0400      XX0401",
                           "10JUN:  :FRA0800 0930MUC1030 1200FRA"}));
    ASSERT_EQ(bdfl.ImpFlights().size(), 2u);
    const TImpFlug& a = *bdfl.ImpFlights().at(0);
    const TImpFlug& b = *bdfl.ImpFlights().at(1);
    EXPECT_EQ(a.FlugNr(), "LH0400");
    EXPECT_EQ(a.Von + "-" + a.Nach, "FRA-MUC");
    // The times come out exactly as written, 0800 becoming 08:00 UTC, and the date is taken from
    // the "10JUN" prefix.
    EXPECT_ZEIT(a.Plan()->UTCStart(), DT(2024, 6, 10, 8, 0));
    EXPECT_ZEIT(a.Plan()->UTCEnde(), DT(2024, 6, 10, 9, 30));
    EXPECT_EQ(a.umlnr, "9");
    EXPECT_EQ(b.FlugNr(), "XX0401");
    EXPECT_EQ(b.Von + "-" + b.Nach, "MUC-FRA");
    // The second leg of the line gets Leg 2 and the flight number from the second column of the
    // information line.
    EXPECT_EQ(b.Leg, 2);
    EXPECT_ZEIT(b.Plan()->UTCStart(), DT(2024, 6, 10, 10, 30));
}

TEST_F(TextImportTest, BdflLinesOfEveryKind)
{
    struct Fall {
        const char* name;
        QStringList zeilen;
        QStringList erwartet;   // FlugNr Typ DH start-end (UTC)
    };
    const QString kopf = QStringLiteral("BDFL: 01.06.2024 - 30.06.2024");
    const std::vector<Fall> faelle = {
        {"a missing airline code takes the profile's", {kopf, " :  :    0400", "10JUN:  :FRA0800 0930MUC"},
         {"LH0400 1 0 10.06.2024 08:00-10.06.2024 09:30"}},
        {"deadhead and standby marks", {kopf, " :  :  LH0400 DH SB", "10JUN:  :FRA0800 0930MUC1030 1200FRA"},
         {"LH0400 1 1 10.06.2024 08:00-10.06.2024 09:30", "SB 1 0 10.06.2024 10:30-10.06.2024 12:00"}},
        {"a date line before any information line", {kopf, "10JUN:  :FRA0800 0930MUC"}, {}},
        {"a second date line after one information line",
         {kopf, " :  :  LH0400", "10JUN:  :FRA0800 0930MUC", "11JUN:  :FRA0800 0930MUC"},
         {"LH0400 1 0 10.06.2024 08:00-10.06.2024 09:30"}},
        {"four characters give no leg", {kopf, " :  :  LH0400", "10JUN:  :FRA0"}, {}},
        {"an end before the start ends the next day", {kopf, " :  :  LH0400", "10JUN:  :FRA2300 0130MUC"},
         {"LH0400 1 0 10.06.2024 23:00-11.06.2024 01:30"}},
        // summer: local 00:00-23:59 of 12.06. is 11.06. 22:00 - 12.06. 21:59 UTC
        {"a day-table line with an empty second code", {kopf, "12JUN:x:OFF:x:   :x:FRA:          :x:          :"},
         {"OFF 6 0 11.06.2024 22:00-12.06.2024 21:59"}},
        {"two duty columns with times", {kopf, "13JUN:x:SB1:x:RE2:x:FRA: 0500 1300:MUC: 1400 1800:"},
         {"SB1 13 0 13.06.2024 05:00-13.06.2024 13:00", "RE2 13 0 13.06.2024 14:00-13.06.2024 18:00"}},
        {"\"--\" is a local day", {kopf, "14JUN:x:--:x:   :x:FRA:          :x:          :"},
         {"-- 16 0 13.06.2024 22:00-14.06.2024 21:59"}},
    };
    // A fresh reader per case keeps one case's lines and defaults from reaching the next. The
    // failure message prints the reader's Fehler text.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        TBDFL bdfl;
        ASSERT_TRUE(bdfl.Lies(f.zeilen)) << qPrintable(bdfl.Fehler());
        QStringList ist;
        // Builds "FlugNr Typ DH start-end" in the layout of erwartet. DH is cast to int so that
        // true prints as 1.
        for (const auto& i : bdfl.ImpFlights())
            ist << QStringLiteral("%1 %2 %3 %4-%5")
                       .arg(i->FlugNr())
                       .arg(i->Typ)
                       .arg(int(i->DH))
                       .arg(FormatDateTime(QStringLiteral("dd.mm.yyyy hh:nn"), i->Plan()->UTCStart()),
                            FormatDateTime(QStringLiteral("dd.mm.yyyy hh:nn"), i->Plan()->UTCEnde()));
        // Comparing whole lists also catches extra legs, such as any leg produced for the cases
        // that expect an empty list.
        EXPECT_EQ(ist, f.erwartet);
    }
}

TEST_F(TextImportTest, BdflRosterImportedTwiceGivesTheSameLogbookAndKeepsHandEdits)
{
    // Copies the golden roster into the test folder, so the import reads a real file path.
    const QString file = Datei(QStringLiteral("bdfl/juni.txt"), LiesGolden(QStringLiteral("import/golden/juni.bdfl")));
    EXPECT_EQ(ImportBDFLFile(file), 1);
    // The rotation numbers of duties without one are the rebuild's own.
    auto ohneRebuildNummern = [this] {
        QStringList rows = Flugdat();
        for (QString& z : rows)
            z.replace(QRegularExpression(QStringLiteral("^(2024-06-1[23]\\|\\d\\|\\d+\\|)\\d+[AB]?")), QStringLiteral("\\1"));
        return rows;
    };
    ExpectGolden(QStringLiteral("import/golden/juni.bdfl.tabellen.txt"), ohneRebuildNummern().join('\n') + '\n');

    // Hand edits made straight in SQL: a registration and an actual start on LH0400. The later
    // imports must keep both.
    Exec(QStringLiteral("update flugdat set KZ = 'D-AIBC', IstAb = '08:05:00' where Flugnr = 'LH0400'"));
    EXPECT_EQ(ImportBDFLFile(file), 1);
    // The state after the first re-import is the reference. The second re-import must reproduce it
    // row for row.
    QStringList erwartet = ohneRebuildNummern();
    EXPECT_EQ(ImportBDFLFile(file), 1);
    EXPECT_EQ(Zeilen(ohneRebuildNummern()), Zeilen(erwartet));
    // The first row still carries the hand-set IstAb 08:05:00 and KZ D-AIBC after two imports.
    EXPECT_TRUE(erwartet.first().contains("|08:05:00|00:00:00|0|D-AIBC|"));
}

TEST_F(TextImportTest, BdflDateThatCannotBeReadStopsTheFileAndChangesNothing)
{
    // The stored flight makes "changes nothing" a check against a non-empty table.
    Speichere(Flight("FRA", "MUC", DT(2024, 6, 10, 6, 0), 60, "LH100"));
    const QStringList vorher = Flugdat();
    // CR LF line ends are used here. The third line starts with "XYZ", which is not a day and
    // month.
    const QString file = Datei(QStringLiteral("bdfl/kaputt.txt"),
                               "BDFL: 01.06.2024 - 30.06.2024\r\n :  :  LH0400\r\nXYZ:  :FRA0800 0930MUC\r\n");
    ImportBDFLFile(file);
    EXPECT_EQ(Flugdat(), vorher);
    ASSERT_EQ(folder.Dialogs().Meldungen().size(), 1);
    EXPECT_TRUE(folder.Dialogs().Meldungen().first().contains(QStringLiteral("Zeile 3 \"XYZ:  :FRA0800 0930MUC\"")))
        << qPrintable(folder.Dialogs().Meldungen().first());
}

TEST_F(TextImportTest, BadFilesChangeNothingAndNameTheFile)
{
    // A row is stored first, so a bad file wiping or adding rows would show as a difference.
    Speichere(Flight("FRA", "MUC", DT(2024, 6, 10, 6, 0), 60, "LH100"));
    const QStringList vorher = Flugdat();
    struct Fall {
        const char* name;
        QByteArray inhalt;
        const char* meldung;
    };
    const std::vector<Fall> faelle = {
        {"leer.txt", "", "Die Datei leer.txt ist leer."},
        {"binaer.txt", QByteArray("\x01\x00\x02\x03", 4), "Die Datei binaer.txt ist keine Textdatei."},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Clearing per case makes the expected list hold exactly this file's two messages, one
        // from each importer.
        folder.Dialogs().Clear();
        const QString file = Datei(QString::fromLatin1(f.name), f.inhalt);
        ImportBDFLFile(file);
        TImpTxt::CreateIt()->Import(file);
        EXPECT_EQ(Flugdat(), vorher);
        // The BDFL importer and the tab-text importer each show the same message, so it appears
        // twice.
        EXPECT_EQ(folder.Dialogs().Meldungen(), (QStringList{f.meldung, f.meldung}));
    }
}

// ---------------------------------------------------------------- tab text

TEST_F(TextImportTest, TabTextLines)
{
    struct Fall {
        const char* name;
        QString zeile;
        QString erwartet;   // Typ start-end Gelandet
    };
    // The fields are date, from, to, start, end and flight number, then four more columns. Field 8
    // and field 9 are the two landing columns. "lh40012345" is upper-cased and cut to seven
    // characters: "LH40012".
    const std::vector<Fall> faelle = {
        {"\"sim\" becomes a simulator", "15.06.2024\tFRA\tFRA\t0800\t1200\tsim\t\t\t\t", "3 SIM 15.06.2024 08:00-15.06.2024 12:00 0"},
        {"an end before the start ends the next day", "15.06.2024\tFRA\tJFK\t2200\t0200\tLH400\t\t\t\t",
         "1 LH400 15.06.2024 22:00-16.06.2024 02:00 0"},
        {"\"1\" only in the second landing column", "15.06.2024\tFRA\tMUC\t0800\t0930\tLH400\t\t\t\t1",
         "1 LH400 15.06.2024 08:00-15.06.2024 09:30 1"},
        {"a flight number cut to seven characters", "15.06.2024\tFRA\tMUC\t0800\t0930\tlh40012345\t\t\t1\t",
         "1 LH40012 15.06.2024 08:00-15.06.2024 09:30 1"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        TImpTxt imp;
        // The header line "Date\tDep\tDest" yields no flight, as the size check below shows.
        ASSERT_TRUE(imp.Lies({QStringLiteral("Date\tDep\tDest"), f.zeile}));
        ASSERT_EQ(imp.Fluege.size(), 1u);
        const TImpFlug& i = *imp.Fluege.front();
        // The multi-argument arg fills %2 to %4 in one pass, so a "%" inside the flight number
        // cannot be taken for a later marker.
        EXPECT_EQ(QStringLiteral("%1 %2 %3-%4 %5")
                      .arg(i.Typ)
                      .arg(i.FlugNr(),
                           FormatDateTime(QStringLiteral("dd.mm.yyyy hh:nn"), i.Plan()->UTCStart()),
                           FormatDateTime(QStringLiteral("dd.mm.yyyy hh:nn"), i.Plan()->UTCEnde()))
                      .arg(i.Gelandet),
                  f.erwartet);
        // the actual period is a copy of the planned one
        EXPECT_ZEIT(i.Ist()->UTCEnde(), i.Plan()->UTCEnde());
    }
    TImpTxt imp;
    // A line whose first field is no date, and a line of only three fields, are skipped without
    // failing the read.
    EXPECT_TRUE(imp.Lies({"kein Datum\tFRA\tMUC\t0800\t0930\tLH400\t\t\t\t", "15.06.2024\tFRA\tMUC"}));
    EXPECT_TRUE(imp.Fluege.empty());
    EXPECT_FALSE(imp.Lies({"15.06.2024\tFRA\tMUC\t08.00\t0930\tLH400\t\t\t\t"}));
    EXPECT_EQ(imp.Fehler, "Zeile 1: \"08.00\" ist keine gültige Uhrzeit");
}

TEST_F(TextImportTest, TabTextIsStoredInOneTransactionWithItsRebuildDay)
{
    // Field 6 becomes KZ, field 8 ("1") becomes Gelandet and field 10 becomes Bemerkung, as the
    // first expected row shows. Both legs fall on 15.06., so they get Leg 1 and 2 in file order.
    const QString file = Datei(QStringLiteral("text.txt"),
                               "Date\tDep\r\n15.06.2024\tFRA\tMUC\t0800\t0930\tLH400\tD-AIBC\tA320\t1\t\tgut\r\n"
                               "15.06.2024\tMUC\tFRA\t1030\t1200\tLH401\tD-AIBC\tA320\t\t\t\r\n");
    TImpTxt::CreateIt()->Import(file);
    // Ab and IstAb are equal because the actual period is copied from the planned one.
    EXPECT_EQ(Zeilen(Flugdat()), Zeilen(QStringList{
                                     "2024-06-15|1|1||LH400|FRA|MUC|08:00:00|09:30:00|08:00:00|09:30:00|0|D-AIBC|1|0|0|gut",
                                     "2024-06-15|2|1||LH401|MUC|FRA|10:30:00|12:00:00|10:30:00|12:00:00|0|D-AIBC|0|0|0|",
                                 }));
    // The import leaves 15.06.2024, the day of its legs, as the open rebuild day.
    EXPECT_ZEIT(TFlugbuchService::OffenerNeuaufbau(), D(2024, 6, 15));
    EXPECT_TRUE(folder.Dialogs().Meldungen().isEmpty());
}

// ---------------------------------------------------------------- OFF-block and CSV

TEST_F(TextImportTest, OffBlockAndCsvFilesAreReadButNothingIsStored)
{
    Speichere(Flight("FRA", "MUC", DT(2024, 6, 10, 6, 0), 60, "LH100"));
    const QStringList vorher = Flugdat();
    // A pilcrow (U+00B6) ends an OFF-block or CSV record. A record without it is not taken.
    const QString pilcrow = QString(QChar(0x00B6));
    // The "\n" between 0800 and 0930 splits one record over two lines. The reader joins them, so
    // san reads "0930". The crew field holds "|"-separated "Fkt;Nr;Vorname;Name" entries, and the
    // "x" between them adds no crew member.
    const QString off = QStringLiteral("15.06.2024\tFLT\tLH400\tFRA\tMUC\t0800\n0930\t\tD-AIBC\tA320\tinfo\tmehr\t"
                                       "CP;123;HANS;MEIER|x|FO;456;EVA;BAUER\t")
        + pilcrow + QStringLiteral("\n");
    TImpOFFBlock o;
    o.Lies(off.split(QLatin1Char('\n')));
    ASSERT_EQ(o.Fluege.size(), 1u);
    EXPECT_EQ(o.Fluege.front()->FlugNr(), "LH400");
    EXPECT_EQ(o.Fluege.front()->san, "0930");
    // The two info fields "info" and "mehr" are concatenated with nothing between them.
    EXPECT_EQ(o.Fluege.front()->SInfo, "infomehr");
    ASSERT_EQ(o.Crews.front()->CrewName.size(), 2u);
    EXPECT_EQ(o.Crews.front()->CrewName.at(1)->Name, "BAUER");

    // Reusing the reader shows that Lies drops the flights of the earlier read.
    o.Lies({"15.06.2024\tFLT\tLH400\tFRA\tMUC\t0800\t0930\t\tD-AIBC\tA320\tinfo\tcrew\tx"});
    EXPECT_TRUE(o.Fluege.empty());   // no pilcrow, no record

    TImpCSV c;
    // The quoted field keeps its semicolon, so "D-AI;BC" stays one field.
    c.Lies({QStringLiteral("15.06.2024;LH400;FRA;MUC;A320;\"D-AI;BC\";0800;0930;x;x;info;x;") + pilcrow});
    ASSERT_EQ(c.Fluege.size(), 1u);
    EXPECT_EQ(c.Fluege.front()->sAC, "D-AI;BC");
    EXPECT_EQ(c.Fluege.front()->SInfo, "info");

    TImpOFFBlock::CreateIt()->Import(Datei(QStringLiteral("off.txt"), off.toUtf8()));
    EXPECT_EQ(Flugdat(), vorher);
    // The import shows a single not-taken message for off.txt and leaves flugdat unchanged.
    EXPECT_EQ(folder.Dialogs().Meldungen(), QStringList{NichtUebernommenMeldung(QStringLiteral("off.txt"), 1)});
}

// ---------------------------------------------------------------- the text export

TEST_F(TextImportTest, ExportWritesTheHeadingAndOneLinePerRow)
{
    auto* flug = Flight("FRA", "MUC", DT(2024, 6, 10, 8, 0), 90, "LH400");
    // This remark holds CR LF, a TAB and a non-ASCII letter, which the golden file shows as
    // written by the export.
    flug->Bemerkung = QStringLiteral("zwei\r\nZeilen\tund Tab nach Zürich");
    flug->Gelandet = 1;
    flug->LVO = true;
    flug->PIC = 85;
    flug->umlnr = QStringLiteral("4711");
    Speichere(flug);
    // A whole-day entry is added, so the golden file also covers a row without times or places.
    auto* urlaub = GanzerTag(etUrlaub, D(2024, 6, 12), "U");
    urlaub->PIC = 0;
    urlaub->Bemerkung = QStringLiteral("Sonne");
    Speichere(urlaub);

    const QString file = folder.File(QStringLiteral("Flugbuch.txt"));
    ASSERT_TRUE(ExportFlugdatText(file));
    // Windows-1252 ("Zürich" one byte for "ü"), CR LF, a remark's line break and TAB as blanks
    ExpectGolden(QStringLiteral("import/golden/Flugbuch.txt"), folder.ReadFile(QStringLiteral("Flugbuch.txt")));
}

// The text export keeps Windows-1252 for every character that code page
// has: "€", "–" and typographic quotes leave it as it is (the remark's
// separator is written as "; "). Only a character it lacks switches the file
// to UTF-8, with the mark that tells a reader so.
TEST_F(TextImportTest, ExportKeepsWindows1252UnlessACharacterHasNoPlaceThere)
{
    // ansi true means the file must stay Windows-1252 with no byte order mark. False means UTF-8
    // with the mark.
    const struct {
        const char* bemerkung;
        bool ansi;
    } faelle[] = {
        {"Delay(93/15)\x06frei \xE2\x82\xAC 12,50 \xE2\x80\x93 \xE2\x80\x9EZ\xC3\xBCrich\xE2\x80\x9C", true},
        {"Schulung in \xC5\x81\xC3\xB3\x64\xC5\xBA", false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.bemerkung);
        // Emptying flugdat leaves this case's flight as the only row in the file.
        Exec(QStringLiteral("delete from flugdat"));
        auto* flug = Flight("FRA", "MUC", DT(2024, 6, 10, 8, 0), 90, "LH400");
        flug->umlnr = QStringLiteral("4711");
        flug->Bemerkung = QString::fromUtf8(f.bemerkung);
        Speichere(flug);
        ASSERT_TRUE(ExportFlugdatText(folder.File(QStringLiteral("Flugbuch.txt"))));
        const QByteArray bytes = folder.ReadFile(QStringLiteral("Flugbuch.txt"));
        // EF BB BF is the UTF-8 byte order mark. It is present only when the remark forced UTF-8.
        EXPECT_EQ(bytes.startsWith("\xEF\xBB\xBF"), !f.ansi);
        // Each branch decodes with the encoding the case expects. The UTF-8 branch skips the three
        // mark bytes.
        const QString text = f.ansi ? TextCodec::FromWindows1252(bytes) : QString::fromUtf8(bytes.mid(3));
        const QString geschrieben = QString::fromUtf8(f.bemerkung).replace(QChar(6), QStringLiteral("; "));
        // The remark is the line's last field, between a TAB and the CR LF line end.
        EXPECT_TRUE(text.contains(QLatin1Char('\t') + geschrieben + QStringLiteral("\r\n"))) << qPrintable(text);
        // Decode, given only the bytes, must pick the same encoding the case expected.
        EXPECT_EQ(TextCodec::Decode(bytes), text);
    }
}

// The parts of a remark are written as the workbooks show them, joined by
// "; ": no control character reaches the text file.
TEST_F(TextImportTest, ExportJoinsTheRemarksPartsWithSemicolons)
{
    const struct {
        const char* bemerkung;
        const char* text;
    } faelle[] = {
        {"Delay(93/60)\x06Pax medical", "Delay(93/60); Pax medical"},
        {"Delay(12/15\x06" "93/5)\x06Hotel(Inn)\x06ruhig", "Delay(12/15; 93/5); Hotel(Inn); ruhig"},
        {"Hotel(Inn)\x06", "Hotel(Inn)"},
        {"\x06nur Text", "nur Text"},
        {"ohne Teile", "ohne Teile"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.bemerkung);
        // The item is never stored, so unique_ptr takes the raw pointer from Flight and frees it
        // after each case.
        std::unique_ptr<TFlugbuchitem> flug(Flight("FRA", "MUC", DT(2024, 6, 10, 8, 0), 90, "LH400"));
        flug->Bemerkung = QString::fromUtf8(f.bemerkung);
        // FlugdatTextZeile builds one export line for the given day without writing a file.
        const QString zeile = FlugdatTextZeile(*flug, D(2024, 6, 10));
        EXPECT_TRUE(zeile.endsWith(QLatin1Char('\t') + QString::fromUtf8(f.text))) << qPrintable(zeile);
    }
}

// A generated logbook (delays, hotels and remarks among its legs) leaves no
// character below the blank in the file but TAB, CR and LF.
TEST_F(TextImportTest, ExportOfAGeneratedLogbookHoldsNoControlCharacter)
{
    TPersDbOptionen opt;
    opt.ErstesJahr = 2019;
    // With ErstesJahr 2019 and Jahre 2, the generator fills 2019 and 2020 into the fixture's priv
    // and crew databases.
    opt.Jahre = 2;
    TPersDbGenerator(*priv, *crew, opt).Erzeuge();
    ASSERT_TRUE(ExportFlugdatText(folder.File(QStringLiteral("Flugbuch.txt"))));
    const QString text = TextCodec::Decode(folder.ReadFile(QStringLiteral("Flugbuch.txt")));
    int mitTeilen = 0;
    int mitSteuerzeichen = 0;
    // Splitting on CR LF removes the intended line ends. Any lone CR or LF left inside a line then
    // counts as a control character.
    for (const QString& zeile : text.split(QStringLiteral("\r\n"))) {
        if (std::any_of(zeile.begin(), zeile.end(), [](QChar c) { return c.unicode() < 0x20 && c != QLatin1Char('\t'); })) {
            ++mitSteuerzeichen;
            ADD_FAILURE() << qPrintable(QString(zeile).replace(QChar(6), QStringLiteral("<6>")));
        }
        // ") " followed by a non-blank marks a remark joined from parts, for example
        // "Delay(93/60); Pax medical".
        mitTeilen += zeile.contains(QRegularExpression(QStringLiteral("\\); \\S"))) ? 1 : 0;
    }
    EXPECT_EQ(mitSteuerzeichen, 0);
    // Without this check, an export with no multi-part remarks would pass vacuously.
    EXPECT_GT(mitTeilen, 0) << "the generated logbook holds remarks of several parts";
}

TEST_F(TextImportTest, ExportedLogbookReadBackByTheTabTextImportGivesTheSameLegs)
{
    // 22:30 UTC plus 500 minutes ends at 06:50 on 11.06., so a leg over midnight goes through the
    // export and back.
    Speichere(Flight("FRA", "JFK", DT(2024, 6, 10, 22, 30), 500, "LH400"));
    auto* zweiter = Flight("JFK", "FRA", DT(2024, 6, 12, 20, 0), 480, "LH401");
    // The actual times differ from the planned ones, so the round trip must keep both periods.
    zweiter->Ist()->SetUTCStart(DT(2024, 6, 12, 20, 10));
    zweiter->Ist()->SetUTCEnde(DT(2024, 6, 13, 4, 5));
    zweiter->KZ = QStringLiteral("D-ABYA");
    zweiter->Gelandet = 1;
    zweiter->DH = true;
    zweiter->Bemerkung = QStringLiteral("Delay(93/15)") + QChar(6) + QStringLiteral("frei");
    Speichere(zweiter);
    LegAngaben sim;
    sim.typ = etSimulator;
    sim.start = DT(2024, 6, 14, 23, 0);   // local 15.06.
    sim.minuten = 240;
    sim.flugnr = "SIM1";
    sim.von = "FRA";
    sim.nach = "FRA";
    Speichere(Leg(sim));
    Speichere(GanzerTag(etUrlaub, D(2024, 6, 16), "U"));
    Speichere(GanzerTag(etOff, D(2024, 6, 17), "OFF"));
    Speichere(GanzerTag(etKurzarbeit, D(2024, 6, 18), "KA"));

    const QStringList vorher = Flugdat();
    ASSERT_TRUE(ExportFlugdatText(folder.File(QStringLiteral("Flugbuch.txt"))));
    // Emptying flugdat makes every row afterwards come from the exported file.
    Exec(QStringLiteral("delete from flugdat"));
    TImpTxt::CreateIt()->Import(folder.File(QStringLiteral("Flugbuch.txt")));
    EXPECT_TRUE(folder.Dialogs().Meldungen().isEmpty()) << qPrintable(folder.Dialogs().Meldungen().join('\n'));

    // The whole-day entries' codes and places are not part of the export;
    // the remark's parts come back joined by "; ", as the file shows them.
    QStringList erwartet = vorher;
    for (QString& z : erwartet) {
        // Rows dated 16 to 18 June at Leg 0 with an empty UmlNr lose their code and places. For
        // example, "2024-06-16|0|<Typ>||U|FRA|FRA|" becomes "2024-06-16|0|<Typ>|||||".
        z.replace(QRegularExpression(QStringLiteral("^(2024-06-1[678]\\|0\\|\\d+\\|\\|)[A-Z]+\\|FRA\\|FRA")),
                  QStringLiteral("\\1||"));
        z.replace(QChar(6), QStringLiteral("; "));
    }
    EXPECT_EQ(Zeilen(Flugdat()), Zeilen(erwartet));
    // and the same file a second time changes nothing
    TImpTxt::CreateIt()->Import(folder.File(QStringLiteral("Flugbuch.txt")));
    EXPECT_EQ(Zeilen(Flugdat()), Zeilen(erwartet));
}

// ---------------------------------------------------------------- crew lists

QString Fest(const char* fkt, const char* name, const char* pk, const char* von, const char* nach)
{
    // Builds a fixed-width crew line: function in 7 columns, name in 26, staff number in 11,
    // from-flight in 17, then the to-flight. The fields start at offsets 0, 7, 33, 44 and 61.
    return PadRight(QString::fromLatin1(fkt), 7) + PadRight(QString::fromLatin1(name), 26)
        + PadRight(QString::fromLatin1(pk), 11) + PadRight(QString::fromLatin1(von), 17) + QString::fromLatin1(nach);
}

TEST_F(TextImportTest, BcilHeaderAndCrewLines)
{
    // The header gives LH400, date 10JUN24 and route FRA0800-0930MUC, with Von and Nach taken from
    // its ends. The fixed-width line and the tab line yield the same fields. "BAUER, EVA" splits
    // at the comma and "LH399-x" is cut at the hyphen. The empty line is skipped.
    const auto b = LiesBCIL({"BCIL LH400 X-12/10JUN24 FRA0800-0930MUC A/C: A320", "FKT  NAME",
                             Fest("CP", "MEIER,HANS", "12345678", "LH399", "LH401"),
                             "FO\tBAUER, EVA\t23456\tLH399-x\tLH401-y", "", "BCIL XX-1/11JUN24 MUC1000-1130FRA A/C: A321"},
                            D(2024, 6, 15));
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].FlugNr, "LH400");
    EXPECT_ZEIT(b[0].Datum, D(2024, 6, 10));
    EXPECT_EQ(b[0].Von + b[0].Nach + b[0].Strecke + b[0].AC, "FRAMUCFRA0800-0930MUCA320");
    ASSERT_EQ(b[0].Crew.size(), 2u);
    const TCrewEintrag& cp = b[0].Crew[0];
    EXPECT_EQ(QStringList({cp.Fkt, cp.Name, cp.VorName, cp.PkNr, cp.Von, cp.Nach}).join('|'), "CP|MEIER|HANS|12345678|LH399|LH401");
    const TCrewEintrag& fo = b[0].Crew[1];
    EXPECT_EQ(QStringList({fo.Fkt, fo.Name, fo.VorName, fo.PkNr, fo.Von, fo.Nach}).join('|'), "FO|BAUER|EVA|23456|LH399|LH401");
    EXPECT_EQ(b[1].FlugNr, "X");   // one character before the hyphen dropped
    // With "LH400" written straight before "/10JUN24", no flight number is read.
    EXPECT_TRUE(LiesBCIL({"BCIL LH400/10JUN24 FRA0800-0930MUC A/C: A320"}, D(2024, 6, 15)).front().FlugNr.isEmpty());
}

TEST_F(TextImportTest, BcrlSectionsFieldsAndCabinFunctionNumbers)
{
    // Sections start with "t", rows with "r" and fields with "f <n>". In the cockpit section,
    // fields 0, 1 and 2 are function, name and number. In the cabin section, the name and number
    // are fields 3 and 4, and fields 9 and 10 are the from- and to-flights. The cabin function "3"
    // comes out as "FB".
    const auto b = LiesBCRL({"BCRL", "t FLIGHTDATA", "r 1", "f 1 LH400 extra", "f 2 10JUN24", "f 3 FRA 0800/x",
                             "f 4 MUC 0930/y", "f 5 A/C: A320", "t COCPIT", "r 1", "f 0 CP", "f 1 MEIER, HANS",
                             "f 2 12345", "t CABIN", "r 1", "f 0 3", "f 3 KLEIN, ANNA", "f 4 34567", "f 9 LH399-a",
                             "f 10 LH401-b", "r 2", "f 0 PU", "f 3 ROT, UTE", "f 4 45678"},
                            D(2024, 6, 15));
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].FlugNr + "|" + b[0].Strecke + "|" + b[0].AC, "LH400|FRA0800-0930MUC|A320");
    QStringList crew;
    for (const TCrewEintrag& c : b[0].Crew)
        crew << QStringList({c.Fkt, c.Name, c.VorName, c.PkNr, c.Von, c.Nach}).join('|');
    EXPECT_EQ(crew, (QStringList{"CP|MEIER|HANS|12345||", "FB|KLEIN|ANNA|34567|LH399|LH401", "PU|ROT|UTE|45678||"}));
}

TEST_F(TextImportTest, SimulatorNameGivesDateAndCode)
{
    TDateTime datum = 0;
    QString code;
    // The six digits after "Sim" are read as yymmdd, so 180718 gives 18.07.2018. The code is the
    // text between the first and second underscore.
    SimName(QStringLiteral("Sim180718_CHECK O_FRA.htm"), D(2024, 6, 15), datum, code);
    EXPECT_ZEIT(datum, D(2018, 7, 18));
    EXPECT_EQ(code, "CHECK O");
}

TEST_F(TextImportTest, CrewListsStoreTheCrewsOfTheFlightsFoundUpToTheUsersOwn)
{
    // The user's staff number decides where a crew list stops being taken.
    Einstellungen().User.PKNr = QStringLiteral("23456");
    Speichere(Flight("FRA", "MUC", DT(2024, 6, 10, 8, 0), 90, "LH400"));
    Speichere(Flight("MUC", "FRA", DT(2024, 6, 11, 10, 0), 90, "LH401"));
    // "BCRL " with a trailing blank is no BCRL file: the BCIL reader takes it.
    const QByteArray bcil = LiesGolden(QStringLiteral("import/golden/crew-bcil.txt"));
    EXPECT_EQ(EinlesenCrewliste(Datei(QStringLiteral("Crew/bcil.txt"), bcil), false).Uebernommen, 1);
    // The user is on the first flight: the flights after it are skipped.
    EXPECT_EQ(Zeilen(Flugcrew()), Zeilen(QStringList{
                                      "LH400|FRA|2024-06-10|0|||FRA0800-0930MUC|A320|",
                                      "LH400|FRA|2024-06-10|1|23456|FO|||",
                                  }));
    // The crew table gains only the user's entry from this list.
    EXPECT_EQ(Crew(), (QStringList{"23456|EVA|BAUER|FO"}));

    // Without the user and without the check flag the last flight's crew goes again.
    const QByteArray bcrl = "BCRL\nt FLIGHTDATA\nr 1\nf 1 LH401\nf 2 11JUN24\nf 3 MUC 1000/\nf 4 FRA 1130/\n"
                            "f 5 A/C: A321\nt COCPIT\nr 1\nf 0 CP\nf 1 ROT, UTE\nf 2 99999\n";
    // With the flag false and the user not in the list, nothing is stored and flugcrew keeps its
    // two rows.
    EXPECT_EQ(EinlesenCrewliste(Datei(QStringLiteral("Crew/bcrl.txt"), bcrl), false).Uebernommen, 0);
    EXPECT_EQ(Flugcrew().size(), 2);
    EXPECT_EQ(EinlesenCrewliste(Datei(QStringLiteral("Crew/bcrl.txt"), bcrl), true).Uebernommen, 1);
    EXPECT_TRUE(Flugcrew().contains("LH401|MUC|2024-06-11|1|99999|CP|||"));
    // A flight not in the logbook stores nothing.
    const QStringList vorher = Flugcrew();
    const QString fremd = Datei(QStringLiteral("Crew/x.txt"), QByteArray(bcrl).replace("LH401", "LH999"));
    // The count reads 1 even though flugcrew stays unchanged, so Uebernommen does not count stored
    // rows.
    EXPECT_EQ(EinlesenCrewliste(fremd, true).Uebernommen, 1);
    EXPECT_EQ(Flugcrew(), vorher);
    // A file that cannot be read is named, under the main window's caption.
    const TImportErgebnis fehlt = EinlesenCrewliste(folder.File(QStringLiteral("Crew/fehlt.txt")), true);
    EXPECT_EQ(fehlt.Uebernommen, 0);
    EXPECT_EQ(fehlt.Texte(), QStringList{"Aus fehlt.txt wurde keine Crew übernommen."});
    // The failure is reported with the title "Crewliste".
    EXPECT_EQ(fehlt.Meldungen.value(0).Titel, QStringLiteral("Crewliste"));
}

// Once the user's own number has been read, the rest of that flight's crew
// is stored and every later flight of the file is left as it was stored.
TEST_F(TextImportTest, ACrewListEndsWithTheFlightOfTheUsersOwnNumber)
{
    Einstellungen().User.PKNr = QStringLiteral("23456");
    Speichere(Flight("FRA", "MUC", DT(2024, 6, 10, 8, 0), 90, "LH400"));
    Speichere(Flight("MUC", "FRA", DT(2024, 6, 11, 10, 0), 90, "LH401"));
    struct Fall {
        const char* art;
        QByteArray text;
    };
    const Fall faelle[] = {
        {"BCIL",
         "BCIL LH400 X-12/10JUN24 FRA0800-0930MUC A/C: A320\r\nFKT\r\n"
         "CP\tMEIER, HANS\t12345\t\t\r\nFO\tBAUER, EVA\t23456\t\t\r\nPU\tROT, UTE\t34567\t\t\r\n"
         "BCIL LH401 X-12/11JUN24 MUC1000-1130FRA A/C: A321\r\nFKT\r\n"
         "CP\tMEIER, HANS\t12345\t\t\r\nFO\tBAUER, EVA\t23456\t\t\r\n"},
        {"BCRL",
         "BCRL\nt FLIGHTDATA\nr 1\nf 1 LH400\nf 2 10JUN24\nf 3 FRA 0800/\nf 4 MUC 0930/\nf 5 A/C: A320\n"
         "t COCPIT\nr 1\nf 0 CP\nf 1 MEIER, HANS\nf 2 12345\nr 2\nf 0 FO\nf 1 BAUER, EVA\nf 2 23456\n"
         "t CABIN\nr 1\nf 0 PU\nf 3 ROT, UTE\nf 4 34567\n"
         "t FLIGHTDATA\nr 1\nf 1 LH401\nf 2 11JUN24\nf 3 MUC 1000/\nf 4 FRA 1130/\nf 5 A/C: A321\n"
         "t COCPIT\nr 1\nf 0 CP\nf 1 MEIER, HANS\nf 2 12345\nr 2\nf 0 FO\nf 1 BAUER, EVA\nf 2 23456\n"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.art);
        // Both tables are emptied so that each file format starts from the same state.
        Exec(QStringLiteral("delete from flugcrew"));
        Exec(QStringLiteral("delete from crew"));
        // LH401's crew as an earlier list gave it.
        ASSERT_EQ(EinlesenCrewliste(Datei(QStringLiteral("Crew/vorher.txt"),
                                          "BCIL LH401 X-12/11JUN24 MUC1000-1130FRA A/C: A321\r\nFKT\r\n"
                                          "CP\tKLEIN, KARL\t99999\t\t\r\n"),
                                    true)
                      .Uebernommen,
                  1);
        EXPECT_EQ(EinlesenCrewliste(Datei(QStringLiteral("Crew/liste.txt"), f.text), false).Uebernommen, 1);
        // LH400's crew is stored in full, including PU after the user's FO. LH401 keeps its
        // earlier single CP 99999.
        EXPECT_EQ(Zeilen(Flugcrew()), Zeilen(QStringList{
                                          "LH400|FRA|2024-06-10|0|||FRA0800-0930MUC|A320|",
                                          "LH400|FRA|2024-06-10|1|12345|CP|||",
                                          "LH400|FRA|2024-06-10|2|23456|FO|||",
                                          "LH400|FRA|2024-06-10|3|34567|PU|||",
                                          "LH401|MUC|2024-06-11|0|||MUC1000-1130FRA|A321|",
                                          "LH401|MUC|2024-06-11|1|99999|CP|||",
                                      }));
        EXPECT_EQ(Crew(), (QStringList{"12345|HANS|MEIER|CP", "23456|EVA|BAUER|FO", "34567|UTE|ROT|PU",
                                       "99999|KARL|KLEIN|CP"}));
    }
}

TEST_F(TextImportTest, SimulatorCrewListIsStoredUnderTheSimulatorsPlace)
{
    LegAngaben sim;
    sim.typ = etSimulator;
    sim.start = DT(2018, 7, 18, 8, 0);
    sim.minuten = 240;
    sim.flugnr = "CHECK O";
    sim.von = "MUC";
    sim.nach = "MUC";
    Speichere(Leg(sim));
    const QByteArray text = LiesGolden(QStringLiteral("import/golden/crew-sim.txt"));
    EXPECT_EQ(EinlesenSimCrewliste(Datei(QStringLiteral("Crew/sim.txt"), text)).Uebernommen, 1);
    // The leg's row 0 carries "SIM" and the code. The crew rows carry the seat letter L or R in
    // Platz.
    EXPECT_EQ(Zeilen(Flugcrew()), Zeilen(QStringList{
                                      "CHECK O|MUC|2018-07-18|0|||SIM|CHECK O|",
                                      "CHECK O|MUC|2018-07-18|1|12345|CP|||L",
                                      "CHECK O|MUC|2018-07-18|2|23456|FO|||R",
                                  }));
    // A file with no crew in it takes nothing and names the file in its message.
    const TImportErgebnis leer = EinlesenSimCrewliste(Datei(QStringLiteral("Crew/leer.txt"), "nichts\r\n"));
    EXPECT_EQ(leer.Uebernommen, 0);
    EXPECT_EQ(leer.Texte(), QStringList{"Aus leer.txt wurde keine Crew übernommen."});
}

}   // namespace
