// Logbooks of other programs: the rows as mdb-export gives them and ";"
// files written for the tests, mapped to legs, and the take-over that
// stores everything or nothing.

#include "import/FremdFlugbuch.h"

#include "core/EinsatzTyp.h"
#include "core/FormatSettings.h"
#include "model/FlugbuchService.h"

#include "tests/model/UmlaufFixture.h"

#include <QFile>

using namespace umlauftest;

namespace {

class FremdFlugbuchTest : public UmlaufTest {
protected:
    QStringList Flugdat()
    {
        return Rows(QStringLiteral("select Tag, Leg, Typ, Flugnr, Von, Nach, Ab, An, IstAb, IstAn, DH, KZ, Gelandet, "
                                   "LVO, PIC, Bemerkung from flugdat order by Tag, Leg"));
    }
};

// Joins rows with newlines and shows QChar(6) as "<6>", so a failing comparison prints one
// readable string. The expected rows use char 6 to separate the parts of a remark, for example
// "CP: MEIER<6>zwei", and it would otherwise be invisible.
std::string Zeilen(const QStringList& rows)
{
    return rows.join(QLatin1Char('\n')).replace(QChar(6), QStringLiteral("<6>")).toStdString();
}

// Gives one line per leg: type, leg, flight number, stations, the plan's local start and end, DH,
// LVO, PIC minutes, landings, registration and remark. The file's times show one hour later in
// January, so 08:00 appears as 09:00.
QString Beschreibe(const TFlugbuchitem& f)
{
    // Each arg call fills the lowest marker still open, so the chain must keep field order. The
    // five-value call fills %3 to %7, and %10 to %13 follow. The remark is copied before the
    // replace because f is const.
    return QStringLiteral("%1|%2|%3|%4-%5|%6-%7|DH%8|LVO%9|PIC%10|L%11|%12|%13")
        .arg(f.Typ)
        .arg(f.Leg)
        .arg(f.FlugNr(), f.Von, f.Nach, FormatDateTime(QStringLiteral("dd.mm.yy hh:nn"), f.Plan()->LTStart()),
             FormatDateTime(QStringLiteral("dd.mm.yy hh:nn"), f.Plan()->LTEnde()))
        .arg(int(f.DH))
        .arg(int(f.LVO))
        .arg(f.PIC)
        .arg(f.Gelandet)
        .arg(f.KZ, QString(f.Bemerkung).replace(QChar(6), QStringLiteral("<6>")));
}

// Keeps the order the importer returned, one line per leg, taken through its Flug pointer.
QStringList Alle(const std::vector<TFremdFlug>& fluege)
{
    QStringList r;
    for (const TFremdFlug& f : fluege)
        r << Beschreibe(*f.Flug);
    return r;
}

// The header of tbl_FlugBuch as mdb-export prints it. Both the layout A rows and the Access
// take-over depend on this column order.
const QString KopfA = QStringLiteral(
    "\"FlugBuchID\",\"Datum\",\"FlugNr\",\"AE\",\"Ort von\",\"Ort bis\",\"Zeit von\",\"Zeit bis\",\"Ldgs\","
    "\"Registration\",\"Type\",\"Fkt\",\"LVO\",\"PIC-SF\",\"Bemerkung\"\n");

// The layout is chosen by table names alone. A table "LOG" gives B even beside A's tables, A's two
// tables without it give A, and anything else gives Keines.
TEST(FremdFlugbuch, LogInTheTableListGivesLayoutB)
{
    EXPECT_EQ(FremdLayout({"tbl_FlugBuch", "tbl_CrewList", "LOG"}), TFremdLayout::B);
    EXPECT_EQ(FremdLayout({"tbl_FlugBuch", "tbl_CrewList"}), TFremdLayout::A);
    EXPECT_EQ(FremdLayout({"MSysObjects"}), TFremdLayout::Keines);
}

TEST_F(FremdFlugbuchTest, LayoutARowsAsMdbExportGivesThem)
{
    // mdb-export -D "%Y-%m-%d" -T "%Y-%m-%d %H:%M:%S": times on 30.12.1899
    const TFremdTabelle fb = FremdTabelleAusCsv(
        KopfA
        + QStringLiteral(
            "1,\"2024-01-15 00:00:00\",\"LH400\",,\"FRA\",\"MUC\",\"1899-12-30 08:00:00\",\"1899-12-30 09:30:00\",1.000000,"
            "\"D-AIBC\",\"A320-200\",\"\",0,\"1899-12-30 01:30:00\",\"erster\"\n"
            "2,\"2024-01-15 00:00:00\",\"LH401\",,\"MUC\",\"FRA\",\"1899-12-30 10:30:00\",\"1899-12-30 12:00:00\",0,"
            "\"D-AIBC\",\"A320\",\"DH\",1,,\"zwei\nZeilen\"\n"
            "3,\"2024-01-15 00:00:00\",\"LHSIM1\",,\"FRA\",\"FRA\",\"1899-12-30 14:00:00\",\"1899-12-30 18:00:00\",0,"
            ",,\"\",0,,\n"
            "4,\"2024-01-16 00:00:00\",\"LH402\",,\"FRA\",\"JFK\",\"1899-12-30 10:00:00\",\"1899-12-30 18:30:00\",1,"
            ",,\"\",0,,\n"
            "5,\"2024-01-20 00:00:00\",\"\",,\"FRA\",\"FRA\",\"1899-12-30 00:00:00\",\"1899-12-30 00:00:00\",0,"
            ",,\"U\",0,,\n"
            "6,\"2024-01-21 00:00:00\",\"OFF\",,,,\"1899-12-30 00:00:00\",\"1899-12-30 00:00:00\",0,,,,0,,\n"));
    // Crew rows join the logbook by FlugBuchID. Only ID 1 has crew, so the second leg expects
    // MitCrew false.
    const TFremdTabelle crew = FremdTabelleAusCsv(QStringLiteral(
        "\"FlugBuchID\",\"Pk\",\"Name\",\"Fkt\"\n1,\"12345\",\"MEIER, HANS\",\"CP\"\n1,\"23456\",\"BAUER,EVA\",\"FO\"\n"));
    const std::vector<TFremdFlug> f = FluegeLayoutA(fb, crew);
    // Legs are counted per day in file order: three on 15.01 give 1, 2, 3. "1.000000" landings
    // become L1. A leave day or "OFF" gets leg 0 and spans the whole local day.
    EXPECT_EQ(Alle(f), (QStringList{
                           // three rows on one day: legs 1, 2, 3; PIC-SF 01:30 is 90 minutes
                           "1|1|LH400|FRA-MUC|15.01.24 09:00-15.01.24 10:30|DH0|LVO0|PIC90|L1|D-AIBC|erster",
                           "1|2|LH401|MUC-FRA|15.01.24 11:30-15.01.24 13:00|DH1|LVO1|PIC0|L0|D-AIBC|zwei\nZeilen",
                           // "SIM" anywhere in the flight number
                           "3|3|LHSIM1|FRA-FRA|15.01.24 15:00-15.01.24 19:00|DH0|LVO0|PIC0|L0||",
                           "1|1|LH402|FRA-JFK|16.01.24 11:00-16.01.24 19:30|DH0|LVO0|PIC0|L1||",
                           // function "U": leave, leg 0, local 00:00 to 23:59
                           "2|0||FRA-FRA|20.01.24 00:00-20.01.24 23:59|DH0|LVO0|PIC0|L0||",
                           "6|0|OFF|-|21.01.24 00:00-21.01.24 23:59|DH0|LVO0|PIC0|L0||",
                       }));
    // The type "A320-200" is kept as the model "A320".
    EXPECT_EQ(f.front().Flug->Muster, "A320");
    ASSERT_TRUE(f.front().MitCrew);
    ASSERT_EQ(f.front().Crew.size(), 2u);
    EXPECT_EQ(f.front().Crew[1].Name + "|" + f.front().Crew[1].VorName, "BAUER|EVA");
    // "MEIER, HANS" is split at the comma, giving Name "MEIER" and VorName " HANS" with its space.
    // "BAUER,EVA" gives "EVA".
    EXPECT_EQ(f.front().Crew[0].VorName, " HANS");   // the rest after the comma, as it stands
    EXPECT_FALSE(f.at(1).MitCrew);
}

// TYP "CS" gives type 14, "DH" sets DH1, and an empty TYP on SIM3 gives type 3. INF "CAT II" sets
// LVO1 and becomes the remark. SIM2 and LH400 share 15.01, so they get legs 1 and 2.
TEST_F(FremdFlugbuchTest, LayoutBTypesAndLowVisibility)
{
    const TFremdTabelle log = FremdTabelleAusCsv(QStringLiteral(
        "\"DAT\",\"FLT\",\"REG\",\"DEP\",\"ARR\",\"ATD\",\"ATA\",\"BLO\",\"FAK\",\"PAY\",\"LDG\",\"TYP\",\"INF\",\"DIF\",\"AIR\",\"UPD\"\n"
        "\"2024-01-15 00:00:00\",\"SIM2\",,\"FRA\",\"FRA\",\"1899-12-30 08:00:00\",\"1899-12-30 12:00:00\",,,,0,\"CS\",,,,\n"
        "\"2024-01-15 00:00:00\",\"LH400\",\"D-AIBC\",\"FRA\",\"MUC\",\"1899-12-30 14:00:00\",\"1899-12-30 15:00:00\",,,,1,\"\",\"CAT II\",,,\n"
        "\"2024-01-16 00:00:00\",\"LH401\",,\"MUC\",\"FRA\",\"1899-12-30 14:00:00\",\"1899-12-30 15:00:00\",,,,0,\"DH\",,,,\n"
        "\"2024-01-17 00:00:00\",\"SIM3\",,\"FRA\",\"FRA\",\"1899-12-30 08:00:00\",\"1899-12-30 12:00:00\",,,,0,\"\",,,,\n"));
    EXPECT_EQ(Alle(FluegeLayoutB(log)),
              (QStringList{
                  "14|1|SIM2|FRA-FRA|15.01.24 09:00-15.01.24 13:00|DH0|LVO0|PIC0|L0||",
                  "1|2|LH400|FRA-MUC|15.01.24 15:00-15.01.24 16:00|DH0|LVO1|PIC0|L1|D-AIBC|CAT II",
                  "1|1|LH401|MUC-FRA|16.01.24 15:00-16.01.24 16:00|DH1|LVO0|PIC0|L0||",
                  "3|1|SIM3|FRA-FRA|17.01.24 09:00-17.01.24 13:00|DH0|LVO0|PIC0|L0||",
              }));
}

// EDDF is normalised to FRA while XXXX stays. "D-AI BC" loses its space, "x" counts as one landing
// and "N/A" is dropped. A named FO goes before the CP in the remark, joined by char 6. The blank
// row and the row "0" yield no leg, and "08:00:00" with seconds is accepted.
TEST_F(FremdFlugbuchTest, SpreadsheetRowsRemarksStationsAndRegistrations)
{
    const QList<QStringList> zeilen = {
        {"Datum", "FlugNr", "Dep", "Ab", "An", "Dest", "KZ", "Ldg", "CP", "FO", "Bemerkung"},
        {"15.01.2024", "LH400", "EDDF", "08:00", "09:30", "MUC", "D-AI BC", "x", "N/A", "", "eins"},
        {"15.01.2024", "LH401", "MUC", "10:30", "12:00", "EDDF", "", "", "MEIER", "", "zwei"},
        {"", "", "", "", "", "", "", "", "", "", ""},
        {"0", "", "", "", "", "", "", "", "", "", ""},
        {"16.01.2024", "SIM", "XXXX", "08:00:00", "12:00:00", "XXXX", "", "", "MEIER", "BAUER", "drei"},
    };
    EXPECT_EQ(Alle(FluegeExcel(zeilen, NormiereFlughafen)),
              (QStringList{
                  "1|1|LH400|FRA-MUC|15.01.24 09:00-15.01.24 10:30|DH0|LVO0|PIC0|L1|D-AIBC|eins",
                  "1|2|LH401|MUC-FRA|15.01.24 11:30-15.01.24 13:00|DH0|LVO0|PIC0|L0||CP: MEIER<6>zwei",
                  "3|1|SIM|XXXX-XXXX|16.01.24 09:00-16.01.24 13:00|DH0|LVO0|PIC0|L0||SFO/FO: BAUER<6>CP: MEIER<6>drei",
              }));
}

TEST_F(FremdFlugbuchTest, SpreadsheetTakeOverStoresEverythingOrNothing)
{
    // A stored flight makes the before-snapshot non-empty, so "unchanged" is really tested.
    Speichere(Flight("FRA", "MUC", DT(2024, 6, 10, 6, 0), 60, "LH100"));
    const QStringList vorher = Flugdat();
    folder.WriteFile(QStringLiteral("kaputt.csv"), "Datum;FlugNr\r\n15.01.2024;LH400;FRA;08:00;09:30;MUC\r\n"
                                                    "16.01.2024;LH401;MUC;8 Uhr;09:30;FRA\r\n");
    EXPECT_FALSE(ImportExceldatei(folder.File(QStringLiteral("kaputt.csv"))));
    // The valid first row is not stored either: one bad row rejects the whole file.
    EXPECT_EQ(Flugdat(), vorher);
    ASSERT_EQ(folder.Dialogs().Meldungen().size(), 1);
    EXPECT_TRUE(folder.Dialogs().Meldungen().first().contains(QStringLiteral("Zeile 3: \"8 Uhr\" ist keine gültige Uhrzeit")))
        << qPrintable(folder.Dialogs().Meldungen().first());

    folder.Dialogs().Clear();
    // Starts with a UTF-8 byte order mark. The quoted "Müller; Jo" stays one field despite its
    // ";".
    folder.WriteFile(QStringLiteral("gut.csv"), "\xEF\xBB\xBF" "Datum;FlugNr;Dep\r\n"
                                                 "15.01.2024;LH400;EDDF;08:00;09:30;MUC;D-AI BC;x;;\"M\xC3\xBCller; Jo\";ok\r\n");
    EXPECT_TRUE(ImportExceldatei(folder.File(QStringLiteral("gut.csv"))));
    EXPECT_EQ(folder.Dialogs().Meldungen(), QStringList{"Import beendet: 1 Eintrag übernommen."});
    // The January leg sorts before the stored June flight. The stored times are the file's 08:00,
    // not the local 09:00 shown by Beschreibe.
    EXPECT_EQ(Zeilen(Flugdat()), Zeilen(QStringList{
                                     "2024-01-15|1|1|LH400|FRA|MUC|08:00:00|09:30:00|08:00:00|09:30:00|0|D-AIBC|1|0|0|"
                                     "SFO/FO: Müller; Jo<6>ok",
                                     vorher.first(),
                                 }));
    // The headers come back without the byte order mark.
    EXPECT_EQ(ExcelUeberschriften(folder.File(QStringLiteral("gut.csv"))), (QStringList{"Datum", "FlugNr", "Dep"}));
}

// mdb-tables and mdb-export stood in for by scripts that print what the real
// programs print for a file of layout A, found first on PATH: the whole
// take-over from the program calls to the rebuilt rotations.
class MdbAttrappe {
public:
    // Saves PATH, writes the two tables and two sh scripts into bin, makes the scripts executable
    // and puts bin first on PATH. mdb-tables exits 2 unless its first argument is -1, and exits 1
    // unless its second names an existing file. mdb-export picks the table by its sixth argument,
    // which follows -D fmt -T fmt and the file.
    MdbAttrappe(TTempProgramFolder& folder, const QByteArray& flugbuch)
        : m_path(qgetenv("PATH"))
    {
        folder.WriteFile(QStringLiteral("bin/flugbuch.csv"), flugbuch);
        folder.WriteFile(QStringLiteral("bin/crew.csv"), "\"FlugBuchID\",\"Pk\",\"Name\",\"Fkt\"\n"
                                                          "1,\"12345\",\"MEIER, HANS\",\"CP\"\n");
        const QByteArray bin = folder.File(QStringLiteral("bin")).toUtf8();
        folder.WriteFile(QStringLiteral("bin/mdb-tables"), "#!/bin/sh\n[ \"$1\" = -1 ] || exit 2\n"
                                                           "[ -f \"$2\" ] || exit 1\necho tbl_FlugBuch\necho tbl_CrewList\n");
        folder.WriteFile(QStringLiteral("bin/mdb-export"),
                         "#!/bin/sh\ncase \"$6\" in\n tbl_FlugBuch) cat '" + bin + "/flugbuch.csv' ;;\n"
                         " tbl_CrewList) cat '" + bin + "/crew.csv' ;;\n *) exit 1 ;;\nesac\n");
        // Without the owner's execute bit the scripts could not be run from PATH.
        for (const char* p : {"bin/mdb-tables", "bin/mdb-export"})
            QFile::setPermissions(folder.File(QString::fromLatin1(p)), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", bin + ':' + m_path);
    }
    // Restores the PATH saved at construction, so the scripts only serve the test holding the
    // object.
    ~MdbAttrappe() { qputenv("PATH", m_path); }

private:
    QByteArray m_path;
};

TEST_F(FremdFlugbuchTest, AccessFileOfLayoutAIsTakenOverWithItsCrewAndTheRotations)
{
    // Two legs on one day become one rotation. The crew table gives only the CP, which is expected
    // at position 1 after an empty position 0.
    MdbAttrappe mdb(folder, (KopfA + QStringLiteral(
        "1,\"2024-01-15 00:00:00\",\"LH400\",,\"FRA\",\"MUC\",\"1899-12-30 08:00:00\",\"1899-12-30 09:30:00\",1,"
        "\"D-AIBC\",\"A320\",\"\",0,,\"ok\"\n"
        "2,\"2024-01-15 00:00:00\",\"LH401\",,\"MUC\",\"FRA\",\"1899-12-30 10:30:00\",\"1899-12-30 12:00:00\",0,"
        "\"D-AIBC\",\"A320\",\"\",0,,\n")).toUtf8());
    // The mdb-tables script's -f check needs this file to exist.
    folder.WriteFile(QStringLiteral("alt.mdb"), "Standard Jet DB");
    EXPECT_TRUE(ImportExterneDatenbank(folder.File(QStringLiteral("alt.mdb"))));
    EXPECT_EQ(folder.Dialogs().Meldungen(), QStringList{"Import beendet"});
    EXPECT_EQ(Zeilen(Flugdat()), Zeilen(QStringList{
                                     "2024-01-15|1|1|LH400|FRA|MUC|08:00:00|09:30:00|08:00:00|09:30:00|0|D-AIBC|1|0|0|ok",
                                     "2024-01-15|2|1|LH401|MUC|FRA|10:30:00|12:00:00|10:30:00|12:00:00|0|D-AIBC|0|0|0|",
                                 }));
    EXPECT_EQ(Rows(QStringLiteral("select FlugNr, Position, PkNr, Fkt from flugcrew order by Position")),
              (QStringList{"LH400|0||", "LH400|1|12345|CP"}));
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from flugbuch")), QStringList{"1"});
}

// Counts the stored rows before and after, and expects the message to name both file and row.
TEST_F(FremdFlugbuchTest, AccessRowThatCannotBeConvertedStopsTheTakeOverNamingTheRow)
{
    Speichere(Flight("FRA", "MUC", DT(2024, 6, 10, 6, 0), 60, "LH100"));
    const QStringList vorher = Flugdat();
    MdbAttrappe mdb(folder, (KopfA + QStringLiteral(
        "1,\"2024-01-15 00:00:00\",\"LH400\",,\"FRA\",\"MUC\",\"1899-12-30 08:00:00\",\"1899-12-30 09:30:00\",1,,,,0,,\n"
        "7,\"kein Datum\",\"LH401\",,\"MUC\",\"FRA\",\"1899-12-30 10:30:00\",\"1899-12-30 12:00:00\",0,,,,0,,\n")).toUtf8());
    folder.WriteFile(QStringLiteral("alt.mdb"), "Standard Jet DB");
    EXPECT_FALSE(ImportExterneDatenbank(folder.File(QStringLiteral("alt.mdb"))));
    EXPECT_EQ(Flugdat(), vorher);
    EXPECT_EQ(folder.Dialogs().Meldungen(),
              QStringList{"Aus alt.mdb wurde nichts übernommen, das Flugbuch ist unverändert.\n"
                          "Zeile 2 (FlugBuchID 7): \"kein Datum\" ist kein gültiges Datum"});
}

// No scripts are set up, so the file, which is no database, must be refused with one message and
// nothing stored.
TEST_F(FremdFlugbuchTest, AccessFileThatCannotBeReadChangesNothing)
{
    folder.WriteFile(QStringLiteral("kein.mdb"), "das ist keine Datenbank");
    EXPECT_FALSE(ImportExterneDatenbank(folder.File(QStringLiteral("kein.mdb"))));
    ASSERT_EQ(folder.Dialogs().Meldungen().size(), 1);
    EXPECT_TRUE(folder.Dialogs().Meldungen().first().startsWith(QStringLiteral("Aus kein.mdb wurde nichts übernommen")));
    EXPECT_TRUE(Flugdat().isEmpty());
}

}   // namespace
