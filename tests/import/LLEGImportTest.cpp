// Leg logs: the four layouts read from small files written for these tests
// (compared whole with a golden file), the nasty cases of each reader, and
// what the import does to the logbook leg.

#include "import/LLEGImport.h"

#include "core/FormatSettings.h"
#include "core/QuarnException.h"
#include "model/FlugbuchService.h"
#include "tests/model/UmlaufFixture.h"
#include "tests/support/Golden.h"

#include <QDir>

#include <algorithm>

using namespace umlauftest;

namespace {

// Tests the leg-log import on two levels. Dump prints every TLLEG field on one line, so whole
// records can be compared as strings, either with a golden file or with literals; Zeit shows a
// negative (missing) time as "-". The reader tests call TLLEGImport's per-layout readers and its
// file-name parser directly. LLEGImportDbTest stores two flights and checks three things through
// the flugdat rows: what ImportLLEGFile changes, which messages it returns, and which rebuild day
// TFlugbuchService keeps open. The final test resets PIC values and the profile status for each
// case, so every case starts from the same state whatever ran before.
QString Zeit(TDateTime t)
{
    return t < 0 ? QStringLiteral("-") : FormatDateTime(QStringLiteral("hh:nn"), t);
}

// One line per record: every field the readers fill.
QString Dump(const TLLEG& r)
{
    // The index is int(r.Landby), so this order must match the enum's values 0 to 3.
    static const char* landby[] = {"NV", "FO", "SFO", "PIC"};
    // A Datum of 0 means no date and prints as "-", which is why an empty record reads "Datum=-
    // Tag=0".
    return QStringLiteral("FlugNr=%1 Von=%2 Datum=%3 Tag=%4 OUT=%5 IN=%6 KZ=%7 Landby=%8 Gelandet=%9 LVO=%10 neu=%11")
        .arg(r.FlugNr, r.Von, r.Datum == 0 ? QStringLiteral("-") : FormatDateTime(QStringLiteral("dd.mm.yyyy"), r.Datum))
        .arg(r.Tag)
        .arg(Zeit(r.FlOUT), Zeit(r.FlIN), r.KZ, QString::fromLatin1(landby[int(r.Landby)]))
        .arg(r.Gelandet)
        .arg(r.LVO ? 1 : 0)
        .arg(r.neu ? 1 : 0);
}

// Resolves a name under import/golden/lleg through GoldenPfad.
QString Fixture(const char* name)
{
    return GoldenPfad(QStringLiteral("import/golden/lleg/") + QLatin1String(name));
}

// There is one file per layout: two LLEG keyword files, a datalink file and a JSON file. Each
// gives one "name: record" line, and the joined text is compared with records.txt, so adding a
// file means updating that golden file.
TEST(LLEGImport, EachLayoutFromItsFile)
{
    QString text;
    for (const char* name : {"LLEG240702_1_LH400_FRA.txt", "datalink-lh401.txt", "LLEG240709_2_LH402_FRA.txt", "lh403.json"})
        text += QString::fromLatin1(name) + QStringLiteral(": ") + Dump(*TLLEGImport::Lies(Fixture(name))) + '\n';
    ExpectGolden(QStringLiteral("import/golden/lleg/records.txt"), text);
}

// The default name x.txt carries no date or flight, so only what the lines themselves set shows up
// in the record.
QString Schluessel(const QStringList& zeilen, const QString& name = QStringLiteral("x.txt"),
                   QStringList* hinweise = nullptr)
{
    return Dump(*TLLEGImport::LiesSchluesselwoerter(zeilen, name, hinweise));
}

TEST(LLEGImport, KeywordReader)
{
    struct Fall {
        const char* name;
        QStringList zeilen;
        const char* erwartet;
    };
    // This is the record a keyword file with an uninformative name gives; only OUT and IN vary
    // from case to case.
    const QString leer = QStringLiteral("FlugNr= Von= Datum=- Tag=0 OUT=%1 IN=%2 KZ= Landby=NV Gelandet=0 LVO=0 neu=0");
    // erwartet is "OUT|IN", with "-" for no time. For example, "06:33|-" expects OUT=06:33 and
    // IN=-. Between OUT and FLTLOG-OUT, the line that comes later wins.
    const Fall faelle[] = {
        {"OUT with its time on the next line", {"OUT", "0631", "IN", "0802"}, "06:31|08:02"},
        {"FLTLOG-OUT after OUT wins", {"OUT 0631", "FLTLOG-OUT 0633"}, "06:33|-"},
        {"OUT after FLTLOG-OUT wins too (the later line)", {"FLTLOG-OUT 0633", "OUT 0631"}, "06:31|-"},
        {"INFO and OUTSTATION are no times", {"INFO 1234", "OUTSTATION 0800", "INBOUND 0900"}, "-|-"},
        {"a colon after the keyword", {"OUT: 06:31"}, "06:31|-"},
        {"00:00 is a time", {"OUT 0000", "IN 0105"}, "00:00|01:05"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const QStringList z = QString::fromLatin1(f.erwartet).split('|');
        EXPECT_EQ(Schluessel(f.zeilen), leer.arg(z.at(0), z.at(1)));
    }
    // FLTLOG-IN marks the record as flight-log data.
    EXPECT_TRUE(TLLEGImport::LiesSchluesselwoerter({"FLTLOG-IN 0759"}, "x.txt")->neu);
}

TEST(LLEGImport, KeywordReaderKeepsTheRecordWhenOneValueIsBad)
{
    QStringList hinweise;
    const QString r = Schluessel({"FLIGHT DATE 02JUL24", "DEPARTURE AIRPORT FRA", "OUT 25:99", "IN 0802", "LANDING Y"},
                                 QStringLiteral("LLEG240702_1_LH400_FRA.txt"), &hinweise);
    EXPECT_EQ(r, "FlugNr=LH400 Von=FRA Datum=02.07.2024 Tag=2 OUT=- IN=08:02 KZ= Landby=NV Gelandet=1 LVO=0 neu=0");
    EXPECT_EQ(hinweise, QStringList{"Zeile 3: \"25:99\" ist keine Uhrzeit (OUT)"});
}

// Both file names would supply a date and flight, yet FlugNr and Datum stay empty. A rejected
// value resets the whole record, including what the file name gave.
TEST(LLEGImport, FixedLayoutsDropTheRecordOnABadValue)
{
    const QString name = Fixture("LLEG240709_2_LH402_FRA.txt");
    const QString reset = QStringLiteral("FlugNr= Von= Datum=- Tag=0 OUT=- IN=- KZ= Landby=NV Gelandet=0 LVO=0 neu=0");
    EXPECT_EQ(Dump(*TLLEGImport::LiesLLEG({"LLEG LH402/X9 FRA", "OUT : 1002 OFF: 1015 ON: 1820 IN: 1831"}, name)), reset);
    EXPECT_EQ(Dump(*TLLEGImport::LiesDatalink({"DATALINK", "OUT: 10x2 OFF: 1015 ON: 1820 IN: 1831"}, name)), reset);
}

// With true, Tag is filled as well (2 for this name); with false it stays 0.
TEST(LLEGImport, TheFileNameCarriesDateFlightAndDeparture)
{
    TLLEG r;
    TLLEGImport::Dateiname(r, QStringLiteral("/x/LLEG240702_7_LH1234_MUC.txt"), true);
    EXPECT_EQ(Dump(r), "FlugNr=LH1234 Von=MUC Datum=02.07.2024 Tag=2 OUT=- IN=- KZ= Landby=NV Gelandet=0 LVO=0 neu=0");
    TLLEG ohneTag;
    TLLEGImport::Dateiname(ohneTag, QStringLiteral("LLEG240702_7_LH1234_MUC.txt"), false);
    EXPECT_EQ(ohneTag.Tag, 0);
    // An impossible date, non-digits, no "LLEG" prefix and a bare prefix each leave both Datum and
    // FlugNr unset.
    for (const char* anders : {"LLEG249999_1_LH1_FRA.txt", "LLEGxx_1.txt", "leg.txt", "LLEG"}) {
        TLLEG n;
        TLLEGImport::Dateiname(n, QString::fromLatin1(anders), true);
        EXPECT_EQ(n.Datum, 0) << anders;
        EXPECT_TRUE(n.FlugNr.isEmpty()) << anders;
    }
}

TEST(LLEGImport, JsonReader)
{
    // %1 takes extra entries for "events". With none, LH1 is printed as LH001 and the tailsign
    // becomes KZ.
    const QString basis = QStringLiteral(
        R"({"flightDesignator":"LH1","departureAirport":"FRA","flightDate":"2024-07-02","tailsign":"DAIPA",
            "events":{"aircraft":{"out":"2024-07-02T06:30:00Z","in":"2024-07-02T08:00:00Z"}%1}})");
    EXPECT_EQ(Dump(*TLLEGImport::LiesJson(basis.arg(QString()))),
              "FlugNr=LH001 Von=FRA Datum=02.07.2024 Tag=2 OUT=06:30 IN=08:00 KZ=DAIPA Landby=NV Gelandet=0 LVO=0 neu=0");
    // A flightLog out of 06:33 replaces the aircraft out of 06:30.
    EXPECT_EQ(Zeit(TLLEGImport::LiesJson(basis.arg(QStringLiteral(R"(,"flightLog":{"out":"2024-07-02T06:33:00Z"})")))->FlOUT),
              "06:33");
    // An empty string and "null" give a record without times. An array, or an object lacking
    // required fields, throws EQuarnConvertError instead.
    EXPECT_EQ(TLLEGImport::LiesJson(QString())->FlOUT, -1);
    EXPECT_EQ(TLLEGImport::LiesJson(QStringLiteral("null"))->FlOUT, -1);
    EXPECT_THROW(TLLEGImport::LiesJson(QStringLiteral("[]")), EQuarnConvertError);
    EXPECT_THROW(TLLEGImport::LiesJson(QStringLiteral(R"({"flightDesignator":"LH1","events":{}})")), EQuarnConvertError);
}

// Stores LH400 as leg 1 and LH401 as leg 2 on 02.07.2024, the legs that the fixture files refer
// to.
class LLEGImportDbTest : public UmlaufTest {
protected:
    void SetUp() override
    {
        UmlaufTest::SetUp();
        Speichere(Flight("FRA", "MUC", DT(2024, 7, 2, 6, 30), 90, "LH400", 1));
        Speichere(Flight("MUC", "FRA", DT(2024, 7, 2, 8, 0), 60, "LH401", 2));
    }
    QStringList Flugdat()
    {
        // Rows joins each row's columns with "|"; the expected strings below follow this column
        // order.
        return Rows(QStringLiteral("select Tag, Leg, Flugnr, Ab, An, IstAb, IstAn, KZ, Gelandet, LVO from flugdat "
                                   "order by Tag, Leg"));
    }
    QString Datei(const QString& name, const QByteArray& inhalt)
    {
        folder.WriteFile(name, inhalt);
        return folder.File(name);
    }
};

// The actual times 06:33/07:59 and 08:06/08:57 come from the files. Importing the LH400 file a
// second time still reports 1 taken over, but the rows must not change, so the figures are applied
// once.
TEST_F(LLEGImportDbTest, TheLegTakesTheFiguresOnceAndTheRebuildDayIsStored)
{
    const TImportErgebnis e = ImportLLEGFile(Fixture("LLEG240702_1_LH400_FRA.txt"));
    EXPECT_EQ(e.Uebernommen, 1) << qPrintable(e.Texte().join('\n'));
    EXPECT_EQ(ImportLLEGFile(Fixture("datalink-lh401.txt")).Uebernommen, 1);
    const QStringList einmal = Flugdat();
    EXPECT_EQ(einmal, (QStringList{"2024-07-02|1|LH400|06:30:00|08:00:00|06:33:00|07:59:00|PA|1|0",
                                   "2024-07-02|2|LH401|08:00:00|09:00:00|08:06:00|08:57:00|PB|0|1"}));
    EXPECT_ZEIT(TFlugbuchService::OffenerNeuaufbau(), D(2024, 7, 2));
    EXPECT_EQ(ImportLLEGFile(Fixture("LLEG240702_1_LH400_FRA.txt")).Uebernommen, 1);
    EXPECT_EQ(Flugdat(), einmal);
}

// OUT 0000 must be stored as 00:00:00 and not treated as a missing time.
TEST_F(LLEGImportDbTest, OffBlockAtMidnightIsKept)
{
    Speichere(Flight("FRA", "JFK", DT(2024, 7, 3, 0, 0), 500, "LH404", 1));
    EXPECT_EQ(ImportLLEGFile(Datei(QStringLiteral("LLEG240703_1_LH404_FRA.txt"), "OUT 0000\r\nIN 0820\r\n")).Uebernommen, 1);
    EXPECT_EQ(Rows(QStringLiteral("select IstAb, IstAn from flugdat where Flugnr = 'LH404'")),
              QStringList{"00:00:00|08:20:00"});
}

TEST_F(LLEGImportDbTest, WithoutOffBlockOrLegNothingChanges)
{
    // KZ and Gelandet are given values no case would write, so any overwrite shows in the row
    // comparison.
    Exec(QStringLiteral("update flugdat set KZ = 'XY', Gelandet = 1 where Flugnr = 'LH400'"));
    const QStringList vorher = Flugdat();
    struct Fall {
        const char* name;
        QByteArray inhalt;
        const char* meldung;
    };
    // Each case must store nothing, name its file first and give its reason. The reasons are: no
    // block times, a leg missing from the logbook, a name without flight or date, empty or binary
    // content, and JSON that is not an object.
    const Fall faelle[] = {
        {"LLEG240702_1_LH400_FRA.txt", "AIRCRAFT REGISTRATION DAIQQ\r\nLANDING N\r\n", "keine Blockzeiten"},
        {"LLEG240702_1_LH999_FRA.txt", "OUT 0631\r\n", "LH999 ab FRA am 02.07.2024 ist nicht im Flugbuch"},
        {"LLEGnix.txt", "OUT 0631\r\n", "Flugnummer oder Datum fehlen"},
        {"leer.txt", "", "keine Blockzeiten"},
        {"binaer.txt", QByteArray("\x00\xff\x13OUT\x00", 7), "keine Blockzeiten"},
        {"liste.json", "[1]", "Der Eingabewert ist kein gültiges Objekt"},
        {"kaputt.json", "{\"flightDesignator\":\"LH400\",", "Der Eingabewert ist kein gültiges Objekt"},
        {"LLEG240702_1_LH400_FRA.x", "LLEG LH400/AB FRA\r\nOUT : 1002 OFF: 1015 ON: 1820 IN: 1831\r\n", "keine Blockzeiten"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const TImportErgebnis e = ImportLLEGFile(Datei(QString::fromLatin1(f.name), f.inhalt));
        const QString meldung = e.Texte().join('\n');
        EXPECT_EQ(e.Uebernommen, 0);
        EXPECT_TRUE(meldung.contains(QString::fromUtf8(f.meldung))) << qPrintable(meldung);
        EXPECT_TRUE(meldung.startsWith(QString::fromLatin1(f.name))) << qPrintable(meldung);
        EXPECT_EQ(Flugdat(), vorher);
    }
    // A file that does not exist also stores nothing, and since nothing was stored no rebuild day
    // is left open.
    EXPECT_EQ(ImportLLEGFile(folder.File(QStringLiteral("fehlt.txt"))).Uebernommen, 0);
    EXPECT_EQ(TFlugbuchService::OffenerNeuaufbau(), 0);
}

// The values a file could not read follow the reason it stored nothing,
// each naming the file and its line; a stored file names them too.
TEST_F(LLEGImportDbTest, UnreadableValuesFollowTheReasonUnderOneCaption)
{
    struct Fall {
        const char* name;
        QByteArray inhalt;
        int uebernommen;
        QStringList texte;
    };
    // In the first case the file is not stored: its unreadable IN follows the reason as a second
    // text. In the second case LH400 is stored, and the bad FLTLOG-IN is the only text.
    const Fall faelle[] = {
        {"LLEG240702_1_LH999_FRA.txt", "OUT 0631\r\nIN 25:99\r\n", 0,
         {"LLEG240702_1_LH999_FRA.txt: der Flug LH999 ab FRA am 02.07.2024 ist nicht im Flugbuch.",
          "LLEG240702_1_LH999_FRA.txt, Zeile 2: \"25:99\" ist keine Uhrzeit (IN)"}},
        {"LLEG240702_1_LH400_FRA.txt", "OUT 0631\r\nIN 0758\r\nFLTLOG-IN 99:99\r\n", 1,
         {"LLEG240702_1_LH400_FRA.txt, Zeile 3: \"99:99\" ist keine Uhrzeit (FLTLOG-IN)"}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const TImportErgebnis e = ImportLLEGFile(Datei(QString::fromLatin1(f.name), f.inhalt));
        EXPECT_EQ(e.Uebernommen, f.uebernommen);
        EXPECT_EQ(e.Texte(), f.texte);
        // Every message, reason or note, carries the same caption.
        for (const TImportMeldung& m : e.Meldungen)
            EXPECT_EQ(m.Titel, QStringLiteral("LLEG Einlesen"));
    }
}


// The captain test of the import reads the profile of the leg's day, never
// what an earlier call on this thread left selected: a captain in 2023 who
// flies as first officer since 2024 gets the block time of his 2023 legs as
// PIC time and none for 2024, whatever ran before and in whichever order
// the files come.
TEST_F(LLEGImportDbTest, PicTimeFollowsTheProfileOfTheLegsDayWhateverRanBefore)
{
    // The profile history is first officer from 2015, captain from 2021 and first officer again
    // from 2024, so only the 2023 legs count as PIC.
    Eintrag(D(2015, 1, 1), "LH", "FRA", "FO", "A320");
    Eintrag(D(2021, 1, 1), "LH", "FRA", "CPT", "A320");
    Eintrag(D(2024, 1, 1), "LH", "FRA", "FO", "B744");
    // Rows as a roster import stores them, with their aircraft type: reading
    // them selects no profile.
    for (TFlugbuchitem* flug : {Flight("FRA", "DXB", DT(2023, 2, 19, 9, 0), 365, "LH544", 1),
                                Flight("FRA", "BOS", DT(2023, 3, 6, 10, 15), 510, "LH421", 1)}) {
        flug->Muster = QStringLiteral("A320");
        Speichere(flug);
    }
    // The 2024 legs get the type of the 2024 profile.
    Exec(QStringLiteral("update flugdat set Muster = 'B744' where Flugnr in ('LH400', 'LH401')"));
    const QStringList dateien = {
        Datei(QStringLiteral("LLEG230219_1_LH544_FRA.txt"), "OUT 0905\r\nIN 1510\r\n"),
        Datei(QStringLiteral("LLEG230306_1_LH421_FRA.txt"), "OUT 1020\r\nIN 1850\r\n"),
        Fixture("LLEG240702_1_LH400_FRA.txt"),
        Fixture("datalink-lh401.txt"),
    };
    struct Fall {
        const char* name;
        TDateTime vorher;   // the day an earlier call selected; 0: none yet
        bool rueckwaerts;
    };
    const Fall faelle[] = {
        {"nothing selected yet", 0, false},
        {"today selected, as a rebuild leaves it", D(2024, 6, 15), false},
        {"a captain's day selected", D(2023, 3, 1), false},
        {"a captain's day selected, files the other way round", D(2023, 3, 1), true},
        {"today selected, files the other way round", D(2024, 6, 15), true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // PIC and the profile status are reset, so one case's selection cannot carry into the
        // next.
        Exec(QStringLiteral("update flugdat set PIC = 0"));
        ProfilStatus() = TProfilStatus{};
        // Simulates a day that an earlier call left selected.
        if (f.vorher > 0)
            SetProfilDatum(f.vorher);
        QStringList reihe = dateien;
        if (f.rueckwaerts)
            std::reverse(reihe.begin(), reihe.end());
        for (const QString& datei : reihe) {
            const TImportErgebnis e = ImportLLEGFile(datei);
            EXPECT_EQ(e.Uebernommen, 1) << qPrintable(e.Texte().join('\n'));
        }
        // PIC equals the actual block time. For LH544, 09:05 to 15:10 is 6 h 05 = 365 minutes; for
        // LH421, 10:20 to 18:50 = 510 minutes.
        const auto pruefe = [this] {
            EXPECT_EQ(Rows(QStringLiteral("select Flugnr, IstAb, IstAn, PIC from flugdat where Typ = 1 order by Tag, Leg"))
                          .join(QLatin1Char(' '))
                          .toStdString(),
                      "LH544|09:05:00|15:10:00|365 LH421|10:20:00|18:50:00|510 LH400|06:33:00|07:59:00|0 "
                      "LH401|08:06:00|08:57:00|0");
        };
        pruefe();   // as a run stopped before the rebuild leaves them
        // After the rebuild the rows must still be identical, so the rebuild also applies the
        // profile of each leg's own day.
        TFlugbuchService::Neuaufbau(true);
        pruefe();
    }
}

}   // namespace
