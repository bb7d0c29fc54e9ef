// The workbook export: rotations, duty days, legs and crews laid out as
// rows, read back from the written file (its sheet XML) and compared cell
// by cell with the expected text and number format.
#include "tests/model/UmlaufFixture.h"
#include "tests/support/Golden.h"
#include "tests/support/XlsxBlatt.h"

#include "core/Einstellungen.h"
#include "core/QuarnException.h"
#include "core/Profil.h"
#include "model/CrewList.h"
#include "reports/ExcelExport.h"

#include <QTemporaryDir>

using namespace umlauftest;

namespace {

class ExcelExportTest : public UmlaufTest {
protected:
    void SetUp() override
    {
        UmlaufTest::SetUp();
        Eintrag(D(2010, 1, 1), "LH");
        // The export settings are global, so each test starts from empty ones, writes into its own
        // temporary folder and uses a fixed clock so that any date-dependent text stays the same.
        Einstellungen().Export = {};
        Einstellungen().Path.Text = tmp.path();
        Clock::SetFixed(DT(2021, 1, 5, 9, 30));
    }
    void TearDown() override
    {
        // These undo SetUp, so that later tests see neither the fixed clock nor this folder.
        Clock::Reset();
        Einstellungen().Export = {};
        Einstellungen().Path.Text.clear();
        UmlaufTest::TearDown();
    }
    // A two-argument shortcut to the base class's Eintrag.
    static void Eintrag(TDateTime datum, const char* firma) { UmlaufTest::Eintrag(datum, firma); }
    // FRA-JFK, a layover day, JFK-FRA; crew on the first leg.
    std::unique_ptr<TUmlObj> Umlauf(TDateTime tag, const char* nr, bool sim = false)
    {
        auto uml = std::make_unique<TUmlObj>();
        uml->UmlNr = QString::fromLatin1(nr);
        LegAngaben a;
        // A simulator leg returns to FRA under SIM1, and no layover day or return leg is added
        // below.
        a.typ = sim ? etSimulator : etEinsatz;
        a.von = "FRA";
        a.nach = sim ? "FRA" : "JFK";
        a.start = tag + EncodeTime(8, 5, 0, 0);
        // 515 minutes are 8:35, so a start at 08:05 ends at 16:40, as the read-back expects.
        a.minuten = 515;
        a.flugnr = sim ? "SIM1" : "LH400";
        TFlugbuchitem* hin = Leg(a);
        hin->Muster = QStringLiteral("B744");
        hin->KZ = QStringLiteral("D-ABYA");
        // The check-in "0615" is written as 06:15 by CheckInText.
        hin->SetCheckIn(QStringLiteral("0615"));
        auto* c = new TCrew;
        c->Fkt = QStringLiteral("CP");
        c->Vorname = QStringLiteral("Hans");
        c->Name = QStringLiteral("Meier");
        c->Position = 1;
        // Hire and birth dates give the age text "12/45" against the clock's 5 Jan 2021. The
        // second crew member has neither date.
        c->Einstellung = D(2009, 1, 1);
        c->Geburtstag = D(1975, 6, 1);
        hin->CrewListe()->Add(c);
        auto* c2 = new TCrew;
        c2->Fkt = QStringLiteral("FO");
        c2->Vorname = QStringLiteral("Eva");
        c2->Name = QStringLiteral("Bauer");
        c2->Position = 2;
        hin->CrewListe()->Add(c2);
        uml->AddFlug(hin);
        if (!sim) {
            uml->AddFlug(LayoverTag("JFK", tag + 1));
            // A start at 22:00 plus 470 minutes (7:50) ends at 05:50 the next morning. The leg is
            // listed under 22.01.2021.
            TFlugbuchitem* rueck = Flight("JFK", "FRA", tag + 2 + EncodeTime(22, 0, 0, 0), 470, "LH401");
            rueck->DH = true;
            uml->AddFlug(rueck);
        }
        Abschliessen(*uml);
        uml->Typ = a.typ;
        return uml;
    }
    // FRA-MUC-FRA in a day, 100 minutes each way; a remark with tagged
    // segments and separators on the first leg; both flown, the first in 1:40.
    std::unique_ptr<TUmlObj> Tagesumlauf(TDateTime tag, const char* nr)
    {
        auto uml = std::make_unique<TUmlObj>();
        uml->UmlNr = QString::fromLatin1(nr);
        // QChar(6) separates the remark's segments. No cell of the sheet may contain it.
        const QChar t = QChar(6);
        TFlugbuchitem* hin = Flight("FRA", "MUC", tag + EncodeTime(8, 10, 0, 0), 100, "LH100");
        // Segments in the form name(…) are tagged. Only the untagged "Nice trip" and "CP: Meier"
        // reach the remark column, joined by "; ".
        hin->Bemerkung = QStringLiteral("Delay(93/15") + t + QStringLiteral("41/5)") + t + QStringLiteral("Hotel(Inn)") + t
                         + QStringLiteral("Nice trip") + t + QStringLiteral("CP: Meier") + t;
        // The actual times 08:12 to 09:52 give the 1:40 flown. The return leg is flown 11:07 to
        // 12:52.
        hin->Ist()->SetUTCStart(tag + EncodeTime(8, 12, 0, 0));
        hin->Ist()->SetUTCEnde(tag + EncodeTime(9, 52, 0, 0));
        TFlugbuchitem* rueck = Flight("MUC", "FRA", tag + EncodeTime(11, 0, 0, 0), 100, "LH101", 2);
        rueck->Ist()->SetUTCStart(tag + EncodeTime(11, 7, 0, 0));
        rueck->Ist()->SetUTCEnde(tag + EncodeTime(12, 52, 0, 0));
        uml->AddFlug(hin);
        uml->AddFlug(rueck);
        Abschliessen(*uml);
        uml->Typ = etEinsatz;
        return uml;
    }
    // The sheet read back is rendered as text for comparison with a golden file.
    QString Lauf(std::vector<std::unique_ptr<TUmlObj>>& umlaeufe) { return LiesXlsxBlatt(Datei(umlaeufe)).AlsText(); }
    QString Datei(std::vector<std::unique_ptr<TUmlObj>>& umlaeufe)
    {
        TExcelExport exp;
        TExportParam p;
        // The name is given with .ics. SetParameter swaps the extension for .xlsx, as the next
        // line checks.
        p.fname = QStringLiteral("quarn M01.ics");
        exp.SetParameter(p);
        EXPECT_EQ(exp.Param().fname, QStringLiteral("quarn M01.xlsx"));
        // Connect must succeed before any ExportIt. Save writes the file and Disconnect ends the
        // run, after which Dateiname names the file written.
        EXPECT_TRUE(exp.Connect());
        for (auto& u : umlaeufe) {
            TExportItem item;
            item.typ = u->Typ;
            item.UmlObj = u.get();
            exp.ExportIt(item);
        }
        exp.Save();
        exp.Disconnect();
        return exp.Dateiname();
    }
    QTemporaryDir tmp;
};

TEST(ExcelExportTexte, CheckInAndAge)
{
    // CheckInText accepts HHMM or HH:MM and returns an empty text for blank, zero, out-of-range or
    // non-numeric input.
    EXPECT_EQ(TExcelExport::CheckInText(QStringLiteral("0615")), QStringLiteral("06:15"));
    EXPECT_EQ(TExcelExport::CheckInText(QStringLiteral("06:15")), QStringLiteral("06:15"));
    for (const char* leer : {"", "00:00", "0000", "25:00", "abc"})
        EXPECT_EQ(TExcelExport::CheckInText(QString::fromLatin1(leer)), QString()) << leer;
    const TDateTime heute = EncodeDate(2021, 1, 5);
    // 1 Jan 2009 to 5 Jan 2021 is 12 full years. 1 Jun 1975 to 5 Jan 2021 is 45, because the
    // birthday in 2021 is still ahead.
    EXPECT_EQ(TExcelExport::AlterText(EncodeDate(2009, 1, 1), EncodeDate(1975, 6, 1), heute), QStringLiteral("12/45"));
    // Without a birth date both parts become "-", even though the hire date is known.
    EXPECT_EQ(TExcelExport::AlterText(EncodeDate(2009, 1, 1), 0, heute), QStringLiteral("-/-"));
}

TEST_F(ExcelExportTest, TableLayoutReadsBackAsExpected)
{
    std::vector<std::unique_ptr<TUmlObj>> u;
    u.push_back(Umlauf(D(2021, 1, 10), "U1"));
    u.push_back(Umlauf(D(2021, 1, 20), "U2", true));
    u.push_back(Umlauf(D(2021, 1, 20), "U3", true));   // same day: both written
    ExpectGolden(QStringLiteral("reports/golden/quarn M01.tabelle.txt"), Lauf(u).toUtf8());
}

// What a spreadsheet program needs to sort and sum: the dates and clock
// times as date and time cells with German formats, credits as the logbook
// shows them, no remark separator in any cell, and the oldest rotation first.
TEST_F(ExcelExportTest, TableLayoutHoldsDateAndTimeCellsOldestFirst)
{
    std::vector<std::unique_ptr<TUmlObj>> u;
    u.push_back(Umlauf(D(2021, 1, 20), "U2"));
    // The newer rotation is fed first, so the check on order below shows that the export sorts by
    // date.
    u.push_back(Tagesumlauf(D(2021, 1, 10), "U1"));   // fed after the newer one
    const TFlugbuchitem* lh100 = u[1]->FirstSchicht()->FirstFlug();
    double bzw = 0;
    {
        TProfilStatusScope profil;
        // BZW is computed under the profile state of the flight's date. The scope restores the
        // profile when the block ends.
        SetProfilDatum(lh100->Plan()->UTCStartdatum());
        bzw = lh100->BZW();
    }
    // Without a credit that has more than two decimals, the rounding check below would prove
    // nothing.
    ASSERT_NE(bzw * 100, std::round(bzw * 100)) << "a credit with more decimals than the logbook shows";

    const TXlsxBlatt b = LiesXlsxBlatt(Datei(u));
    EXPECT_EQ(b.name, QStringLiteral("Flugbuch"));
    QStringList umlaeufe, fluege;
    // zeilen maps row numbers to cells. Row 1 is the header and is only checked for separators.
    for (auto z = b.zeilen.cbegin(); z != b.zeilen.cend(); ++z) {
        for (const TXlsxZelle& c : z.value())
            EXPECT_FALSE(c.text.contains(QChar(6))) << "row " << z.key();
        const QString art = z.value().value(0).text;
        if (z.key() == 1)
            continue;
        SCOPED_TRACE(QStringLiteral("row %1 %2").arg(z.key()).arg(art).toStdString());
        const TXlsxZelle datum = z.value().value(1);
        EXPECT_TRUE(datum.IstDatum());
        EXPECT_EQ(datum.format, QStringLiteral("dd.mm.yyyy"));
        if (art == QStringLiteral("Umlauf"))
            umlaeufe << datum.Anzeige() + QLatin1Char(' ') + z.value().value(2).text;
        if (art != QStringLiteral("Flug"))
            continue;
        QString zeiten;
        // Columns 5 to 8 hold the planned and actual start and end. Empty ones are skipped, so
        // LH400 shows only its planned times.
        for (int s = 5; s <= 8; ++s) {
            const TXlsxZelle c = z.value().value(s);
            if (c.text.isEmpty())
                continue;
            EXPECT_TRUE(c.IstZeit()) << s;
            EXPECT_EQ(c.format, QStringLiteral("hh:mm")) << s;
            zeiten += QLatin1Char(' ') + c.Anzeige();
        }
        fluege << datum.Anzeige() + QLatin1Char(' ') + z.value().value(2).text + zeiten;
        if (z.value().value(2).text == QStringLiteral("LH100")) {
            const TXlsxZelle credit = z.value().value(14);
            EXPECT_TRUE(credit.istZahl);
            // The credit is stored rounded to two decimals, as the logbook shows it, not with its
            // full value.
            EXPECT_EQ(credit.zahl, QString::number(bzw, 'f', 2).toDouble());
            EXPECT_EQ(credit.format, QStringLiteral("0.00"));
            EXPECT_EQ(z.value().value(15).text, QStringLiteral("Nice trip; CP: Meier"));
        }
    }
    EXPECT_EQ(umlaeufe, (QStringList{"10.01.2021 U1", "20.01.2021 U2"}));
    EXPECT_EQ(fluege, (QStringList{"10.01.2021 LH100 08:10 09:50 08:12 09:52", "10.01.2021 LH101 11:00 12:40 11:07 12:52",
                                   "20.01.2021 LH400 08:05 16:40", "22.01.2021 LH401 22:00 05:50"}));
}

TEST_F(ExcelExportTest, SmartphoneLayoutReadsBackAsExpected)
{
    Einstellungen().Export.Excel = QStringLiteral("Smartphone");
    std::vector<std::unique_ptr<TUmlObj>> u;
    u.push_back(Umlauf(D(2021, 1, 10), "U1"));
    ExpectGolden(QStringLiteral("reports/golden/quarn M01.smartphone.txt"), Lauf(u).toUtf8());
}

TEST_F(ExcelExportTest, UnwritableFolderThrowsAGermanMessage)
{
    QFile f(tmp.filePath(QStringLiteral("datei")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // Path.Text now names a file, so the export cannot create its folder there.
    Einstellungen().Path.Text = f.fileName();   // a file where the folder should be
    TExcelExport exp;
    TExportParam p;
    p.fname = QStringLiteral("quarn M01.ics");
    exp.SetParameter(p);
    try {
        // Save is called without Connect and must throw an EQuarnException whose message starts
        // with "Der Ordner".
        exp.Save();
        FAIL() << "no error";
    } catch (const EQuarnException& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Der Ordner"))) << qPrintable(e.Message());
    }
}

}   // namespace
