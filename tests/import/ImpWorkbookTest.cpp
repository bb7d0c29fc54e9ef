// The workbook imports: exchange rates and the aircraft register, their
// rules in tables, sheets built by hand, and the workbooks written by
// scripts/make-test-workbooks (.xlsx and .xls) read and stored.

#include "import/Arbeitsmappe.h"
#include "import/ImpAircraft.h"
#include "import/ImpWechselkurse.h"

#include "core/FormatSettings.h"
#include "tests/model/UmlaufFixture.h"
#include "tests/support/Golden.h"
#include "tests/support/SqlZeilen.h"


#include <cmath>

using namespace umlauftest;

namespace {

// Zero means "no date" and prints as "-".
QString Datum(TDateTime d)
{
    return d == 0 ? QStringLiteral("-") : FormatDateTime(QStringLiteral("dd.mm.yyyy"), d);
}

// German number format, so "1.234,56" gives 1234.56. Empty text and "n.a." give 0. For GHS the
// table shows 2,5 divided by 10000 up to March 2003, by 10 from April 2003 to June 2007, and
// unchanged from July 2007.
TEST(Wechselkurse, RatesAndTheCedi)
{
    struct Fall {
        const char* text;
        const char* code;
        int jahr, monat;
        double kurs;
    };
    const Fall faelle[] = {
        {"1.234,56", "USD", 2005, 3, 1234.56}, {"2,5", "GHS", 2005, 3, 0.25},  {"2,5", "GHS", 2003, 3, 0.00025},
        {"2,5", "GHS", 2007, 7, 2.5},          {"2,5", "GHS", 2007, 6, 0.25},  {"2,5", "GHS", 2003, 4, 0.25},
        {"", "USD", 2005, 3, 0},               {"n.a.", "USD", 2005, 3, 0},    {" 7 ", "USD", 2005, 3, 7},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        EXPECT_NEAR(WukKursMonat(WukKurs(QString::fromLatin1(f.text)), QString::fromLatin1(f.code), f.jahr, f.monat), f.kurs,
                    1e-9);
    }
}

TEST(Aircraft, TypesDatesAndStatus)
{
    struct Typ {
        const char* familie;
        const char* typ;
        const char* kopf;
        const char* icao;
    };
    const Typ typen[] = {
        {"BOEING-737.XLS", "300", "", "B733"},   {"AIRBUS-330.XLS", "330-300", "", "A333"},
        {"AIRBUS-330.XLS", "330", "", "A330"},   {"AIRBUS-320.XLS", "321-231*", "", "A321"},
        {"BAE.XLS", "RJ100", "", "RJ1H"},        {"BAE.XLS", "146-200", "", "B462"},
        {"BAE.XLS", "RJ70", "", "RJ70"},         {"BAE.XLS", "146-300", "", "B463"},
        {"BOEING-727.XLS", "230", "", "B722"},   {"BOEING-777.XLS", "8", "", "B787"},
        {"BOEING-747.XLS", "430", "", "B744"},   {"DC-8.XLS", "", "DC863", "DC863"},
        {"CANADAIR.XLS", "700", "", "CRJ7"},     {"EMBRAER.XLS", "190LR", "", "E190"},
        {"ATR.XLS", "72-500", "", "AT72"},       {"BOEING-737.XLS", "", "", ""},
    };
    for (const Typ& t : typen) {
        SCOPED_TRACE(t.typ);
        // The ICAO code comes from workbook name, type cell and, for DC-8 with an empty type, the
        // header text. An empty type in BOEING-737 gives no code.
        EXPECT_EQ(MapAircraftType(QString::fromLatin1(t.familie), QString::fromLatin1(t.typ), QString::fromLatin1(t.kopf)),
                  QString::fromLatin1(t.icao));
    }
    // A leading "s" or "r" is dropped. Month and year give the first of the month, a lone year 1
    // January, and day 00 the first. Two-digit 98 gives 1998. Unreadable text gives 0.
    const std::pair<const char*, const char*> daten[] = {
        {"s12.05.98", "12.05.1998"}, {"05.98", "01.05.1998"},   {"98", "01.01.1998"}, {"r05.98", "01.05.1998"},
        {"00.05.98", "01.05.1998"},  {"12.05.2010", "12.05.2010"}, {"", "-"},         {"unbekannt", "-"},
    };
    for (const auto& [text, datum] : daten)
        EXPECT_EQ(Datum(AircraftDate(QString::fromLatin1(text))), QString::fromLatin1(datum)) << text;
    EXPECT_EQ(AircraftStatus("W/O"), 5);
    EXPECT_EQ(AircraftStatus("SCR"), 2);
    EXPECT_EQ(AircraftStatus("STD"), 4);
    EXPECT_EQ(AircraftStatus("C"), 0);
    // The leading blank changes the result: "C" gives 0, " C" gives 1.
    EXPECT_EQ(AircraftStatus(" C"), 1);
}

// A sheet from rows of cell texts, row 3 first.
TArbeitsmappe Blatt(const std::vector<QStringList>& zeilen)
{
    // Row z of the list goes to sheet row z + 3 and list column c to sheet column c + 1, both
    // 1-based. Empty texts are not set.
    TArbeitsmappe m;
    for (size_t z = 0; z < zeilen.size(); ++z) {
        for (int c = 0; c < zeilen[z].size(); ++c) {
            if (!zeilen[z].at(c).isEmpty())
                m.Setze(int(z) + 3, c + 1, {zeilen[z].at(c)});
        }
    }
    return m;
}

QString Dump(const std::vector<TAircraft>& l)
{
    QString r;
    for (const TAircraft& a : l)
        r += QStringLiteral("%1 %2 %3 %4 %5-%6 %7\n")
                 .arg(a.Tailsign, a.AType, a.Owner, Datum(a.erstflug), Datum(a.von), Datum(a.bis))
                 .arg(a.Status);
    return r;
}

TEST(Aircraft, PeriodsOfTheAirframes)
{
    // The header is at row 3 and "B737-300" stands in the operator column of row 5.
    const TArbeitsmappe m = Blatt({
        {"C/N", "Regist.", "Operator", "Type", "ST", "D/D", "F/F"},
        {"", "", "", "", "", "", ""},
        {"", "", "B737-300", "", "", "", ""},
        {"24937", "D-ABEA", "Lufthansa", "330", "", "02.91", "s12.01.91"},
        {"", "D-ABEA", "Condor", "", "", "15.03.2010", ""},
        {"24938", "D-ABEB", "Lufthansa", "330", "W/O", "03.91", ""},
        {"", "D-ABEB", "Condor", "", "", "01.01.2000", ""},
        {"24939", "OE-LNA", "Lauda", "3Z9", "", "04.91", "01.04.91"},
        {"24940", "D-ABEC", "Lufthansa", "330", "", "", ""},
        {"24941", "D-ABED", "Lufthansa", "330", "", "05.91", "20.04.91"},
    });
    // D-ABEA's Lufthansa period ends 14.03.2010, the day before the Condor row starts, and the
    // open end is 01.01.2100. The Condor row without C/N shares the first flight of 12.01.1991.
    // D-ABEB (W/O) gets status 5 and, without F/F, its D/D date as first flight. OE-LNA, D-ABEC
    // and D-ABEB's Condor row give no period.
    EXPECT_EQ(Dump(LiesAircraft(m, QStringLiteral("BOEING-737.XLS"))).toStdString(),
              "D-ABEA B733 Lufthansa 12.01.1991 01.02.1991-14.03.2010 1\n"
              "D-ABEA B733 Condor 12.01.1991 15.03.2010-01.01.2100 1\n"
              "D-ABEB B733 Lufthansa 01.03.1991 01.03.1991-01.01.2100 5\n"
              "D-ABED B733 Lufthansa 20.04.1991 01.05.1991-01.01.2100 1\n");
}

TEST(Wechselkurse, TheSheetsLayout)
{
    // Month dates are in row 3 from column 5, and rates below them. The "kein Datum" column is
    // skipped.
    TArbeitsmappe m = Blatt({
        {"", "", "", "", "01.03.2005", "kein Datum", "01.07.2007", "", "01.09.2007"},
        {"Land", "Währung", "", "", "", "", "", "", ""},
        {"Ghana", "Cedi", "GHS", "936", "2,5", "9", "2,5", "", "3"},
        {"irgendwo", "Euro", "EUR", "978", "1", "1", "", "", ""},
        {"", "", "", "", "", "", "", "", ""},
        {"nach der Lücke", "Dollar", "USD", "840", "1,3", "", "", "", ""},
    });
    QString r;
    for (const TWukEintrag& w : LiesWechselkurse(m))
        r += QStringLiteral("%1 %2 %3 %4/%5 %6 %7\n")
                 .arg(w.Land, w.Waehrung, w.CoAlpha)
                 .arg(w.Monat)
                 .arg(w.Jahr)
                 .arg(w.Numcode)
                 .arg(w.InEuro);
    // GHS 2,5 in March 2005 gives 0.25, and in July 2007 2.5. EUR's country becomes "Europa".
    // EUR's empty July cell, the USD row after the empty row and the September column after the
    // empty header cell give no entry.
    EXPECT_EQ(r.toStdString(),
              "Ghana Cedi GHS 3/2005 936 0.25\n"
              "Europa Euro EUR 3/2005 978 1\n"
              "Ghana Cedi GHS 7/2007 936 2.5\n");
}

class WorkbookDbTest : public UmlaufTest {
protected:
    void SetUp() override
    {
        UmlaufTest::SetUp();
        // The aircraft table is emptied so each test sees only its own stored rows.
        SqlExec(datacom->Connection(), QStringLiteral("delete from aircraft"));
    }
    QStringList Common(const QString& sql) { return SqlZeilen(datacom->Connection(), sql); }
    // A committed workbook copied into the program folder.
    QString Mappe(const QString& name)
    {
        // Copies a committed workbook into the test folder and returns its path there.
        folder.WriteFile(name, LiesGolden(QStringLiteral("import/golden/arbeitsmappen/") + name));
        return folder.File(name);
    }
};

// Both formats give the same cells: texts, numbers written the German way,
// dates as dates.
TEST(Arbeitsmappe, BothFormatsReadAlike)
{
    // The first format read writes or compares the golden cell listing. The second must give
    // exactly the same text.
    for (const char* name : {"kurse", "BOEING-737"}) {
        QString soll;
        for (const char* art : {"xlsx", "xls"}) {
            SCOPED_TRACE(art);
            TArbeitsmappe m;
            ASSERT_TRUE(m.Oeffne(GoldenPfad(QStringLiteral("import/golden/arbeitsmappen/%1.%2").arg(name, art)))) << qPrintable(m.Fehler());
            QString text;
            for (int z = 1; z <= m.Zeilen(); ++z) {
                for (int c = 1; c <= m.Spalten(); ++c) {
                    const TArbeitsmappe::TZelle zelle = m.Zelle(z, c);
                    if (!zelle.Text.isEmpty())
                        text += QStringLiteral("%1,%2 %3%4\n").arg(z).arg(c).arg(zelle.Text, zelle.IstDatum ? QStringLiteral(" (Datum)") : QString());
                }
            }
            if (soll.isEmpty()) {
                ExpectGolden(QStringLiteral("import/golden/arbeitsmappen/%1.zellen.txt").arg(name), text.toUtf8());
                soll = text;
            } else
                EXPECT_EQ(text.toStdString(), soll.toStdString());
        }
    }
}

TEST_F(WorkbookDbTest, ExchangeRatesStoredAndUpdatedInPlace)
{
    // Reading xlsx, xls and xlsx again gives the same rows each time, so a second import updates
    // rows in place instead of adding them. InDM is 0.511292 for EUR and scales with InEuro, e.g.
    // 0.25 → 0.127823.
    for (const char* name : {"kurse.xlsx", "kurse.xls", "kurse.xlsx"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(EinlesenWechselkurse(Mappe(QString::fromLatin1(name))).Texte(), QStringList());
        const QStringList rows =
            Common(QStringLiteral("select NumCode, Jahr, Monat, Land, Waehrung, CoAlpha, DEZ, round(InEuro, 6), round(InDM, 6) from wuk "
                                  "order by Monat, CoAlpha"));
        EXPECT_EQ(rows.join('\n').toStdString(),
                  "978|2005|3|Europa|Euro|EUR|0|1|0.511292\n"
                  "936|2005|3|Ghana|Cedi|GHS|0|0.25|0.127823\n"
                  "978|2005|4|Europa|Euro|EUR|0|1|0.511292\n"
                  "936|2005|4|Ghana|Cedi|GHS|0|123.456|63.12205");
    }
}

TEST_F(WorkbookDbTest, AircraftRegisterFromAWorkbook)
{
    for (const char* name : {"BOEING-737.xlsx", "BOEING-737.xls"}) {
        SCOPED_TRACE(name);
        // Three periods are stored, with dates as ISO text.
        const TImportErgebnis e = EinlesenAircraft(Mappe(QString::fromLatin1(name)));
        EXPECT_EQ(e.Texte(), QStringList());
        EXPECT_EQ(e.Uebernommen, 3);
        EXPECT_EQ(Common(QStringLiteral("select Tailsign, Type, Owner, Erstflug, Von, Bis, Status from aircraft order by Tailsign, Von"))
                      .join('\n')
                      .toStdString(),
                  "D-ABEA|B733|Lufthansa|1991-01-12|1991-02-01|2010-03-14|1\n"
                  "D-ABEA|B733|Condor|1991-01-12|2010-03-15|2100-01-01|1\n"
                  "D-ABEB|B733|Lufthansa|1991-03-01|1991-03-01|2100-01-01|5");
    }
}

TEST_F(WorkbookDbTest, BadWorkbooksAreNamedAndChangeNothing)
{
    const QString gut = Mappe(QStringLiteral("kurse.xlsx"));
    ASSERT_EQ(EinlesenWechselkurse(gut).Texte(), QStringList());
    const QStringList vorher = Common(QStringLiteral("select * from wuk"));
    QFile quelle(gut);
    ASSERT_TRUE(quelle.open(QIODevice::ReadOnly));
    const QByteArray bytes = quelle.readAll();
    struct Fall {
        const char* name;
        QByteArray inhalt;
    };
    // An empty file, half a workbook, text with .xls or .txt extension, and "-" as a marker for a
    // file that is never written.
    const Fall faelle[] = {
        {"leer.xlsx", QByteArray()},
        {"kaputt.xlsx", bytes.left(bytes.size() / 2)},
        {"text.xls", "Land;Kurs\r\n"},
        {"kurse.txt", "Land;Kurs\r\n"},
        {"fehlt.xlsx", "-"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const QString name = QString::fromLatin1(f.name);
        if (f.inhalt != "-")
            folder.WriteFile(name, f.inhalt);
        // Both importers must name the file in their messages for every case.
        EXPECT_TRUE(EinlesenWechselkurse(folder.File(name)).Texte().join(u'\n').contains(name));
        EXPECT_TRUE(EinlesenAircraft(folder.File(name)).Texte().join(u'\n').contains(name));
    }
    // A workbook of another layout: no months, no register columns.
    EXPECT_TRUE(EinlesenAircraft(gut).Texte().join(u'\n').contains(QStringLiteral("kurse.xlsx")));
    // None of the failures changed the rates or stored any aircraft.
    EXPECT_EQ(Common(QStringLiteral("select * from wuk")), vorher);
    EXPECT_TRUE(Common(QStringLiteral("select * from aircraft")).isEmpty());
}

}   // namespace
