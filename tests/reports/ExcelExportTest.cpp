// The workbook export: rotations, duty days, legs and crews laid out as
// rows, read back from the written file (its sheet XML) and compared cell
// by cell with the expected text.
#include "tests/model/UmlaufFixture.h"
#include "tests/support/Golden.h"

#include "core/Einstellungen.h"
#include "core/QuarnException.h"
#include "model/CrewList.h"
#include "import/ZipArchiv.h"
#include "reports/ExcelExport.h"

#include <QMap>
#include <QTemporaryDir>
#include <QXmlStreamReader>

using namespace umlauftest;

namespace {

// One member of the workbook's zip archive.
QByteArray Eintrag(const QString& datei, const QString& name)
{
    TZipArchiv zip;
    QByteArray daten;
    if (!zip.Oeffne(datei) || !zip.Lies(name, daten))
        return {};
    return daten;
}

// The first sheet as lines "row: cell|cell|...", the cells as text.
QString Zellen(const QString& datei)
{
    QStringList shared;
    QXmlStreamReader s(Eintrag(datei, QStringLiteral("xl/sharedStrings.xml")));
    while (!s.atEnd())
        if (s.readNext() == QXmlStreamReader::StartElement && s.name() == QLatin1String("t"))
            shared << s.readElementText();
    QMap<int, QMap<int, QString>> zeilen;
    QXmlStreamReader x(Eintrag(datei, QStringLiteral("xl/worksheets/sheet1.xml")));
    QString ref, typ;
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (x.name() == QLatin1String("c")) {
            ref = x.attributes().value(QLatin1String("r")).toString();
            typ = x.attributes().value(QLatin1String("t")).toString();
        } else if (x.name() == QLatin1String("v")) {
            const QString v = x.readElementText();
            int spalte = 0, i = 0;
            for (; i < ref.size() && ref[i].isLetter(); ++i)
                spalte = spalte * 26 + (ref[i].unicode() - 'A' + 1);
            zeilen[ref.mid(i).toInt()][spalte - 1] = typ == QLatin1String("s") ? shared.value(v.toInt()) : v;
        }
    }
    QString r;
    for (auto z = zeilen.cbegin(); z != zeilen.cend(); ++z) {
        QStringList zellen;
        const int n = z.value().lastKey() + 1;
        for (int s2 = 0; s2 < n; ++s2)
            zellen << z.value().value(s2);
        r += QStringLiteral("%1: %2\n").arg(z.key()).arg(zellen.join(QLatin1Char('|')));
    }
    return r;
}

class ExcelExportTest : public UmlaufTest {
protected:
    void SetUp() override
    {
        UmlaufTest::SetUp();
        Eintrag(D(2010, 1, 1), "LH");
        Einstellungen().Export = {};
        Einstellungen().Path.Text = tmp.path();
        Clock::SetFixed(DT(2021, 1, 5, 9, 30));
    }
    void TearDown() override
    {
        Clock::Reset();
        Einstellungen().Export = {};
        Einstellungen().Path.Text.clear();
        UmlaufTest::TearDown();
    }
    static void Eintrag(TDateTime datum, const char* firma) { UmlaufTest::Eintrag(datum, firma); }
    // FRA-JFK, a layover day, JFK-FRA; crew on the first leg.
    std::unique_ptr<TUmlObj> Umlauf(TDateTime tag, const char* nr, bool sim = false)
    {
        auto uml = std::make_unique<TUmlObj>();
        uml->UmlNr = QString::fromLatin1(nr);
        LegAngaben a;
        a.typ = sim ? etSimulator : etEinsatz;
        a.von = "FRA";
        a.nach = sim ? "FRA" : "JFK";
        a.start = tag + EncodeTime(8, 5, 0, 0);
        a.minuten = 515;
        a.flugnr = sim ? "SIM1" : "LH400";
        TFlugbuchitem* hin = Leg(a);
        hin->Muster = QStringLiteral("B744");
        hin->KZ = QStringLiteral("D-ABYA");
        hin->SetCheckIn(QStringLiteral("0615"));
        auto* c = new TCrew;
        c->Fkt = QStringLiteral("CP");
        c->Vorname = QStringLiteral("Hans");
        c->Name = QStringLiteral("Meier");
        c->Position = 1;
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
            TFlugbuchitem* rueck = Flight("JFK", "FRA", tag + 2 + EncodeTime(22, 0, 0, 0), 470, "LH401");
            rueck->DH = true;
            uml->AddFlug(rueck);
        }
        Abschliessen(*uml);
        uml->Typ = a.typ;
        return uml;
    }
    QString Lauf(std::vector<std::unique_ptr<TUmlObj>>& umlaeufe)
    {
        TExcelExport exp;
        TExportParam p;
        p.fname = QStringLiteral("quarn M01.ics");
        exp.SetParameter(p);
        EXPECT_EQ(exp.Param().fname, QStringLiteral("quarn M01.xlsx"));
        EXPECT_TRUE(exp.Connect());
        for (auto& u : umlaeufe) {
            TExportItem item;
            item.typ = u->Typ;
            item.UmlObj = u.get();
            exp.ExportIt(item);
        }
        exp.Save();
        exp.Disconnect();
        return Zellen(exp.Dateiname());
    }
    QTemporaryDir tmp;
};

TEST(ExcelExportTexte, CheckInAndAge)
{
    EXPECT_EQ(TExcelExport::CheckInText(QStringLiteral("0615")), QStringLiteral("06:15"));
    EXPECT_EQ(TExcelExport::CheckInText(QStringLiteral("06:15")), QStringLiteral("06:15"));
    for (const char* leer : {"", "00:00", "0000", "25:00", "abc"})
        EXPECT_EQ(TExcelExport::CheckInText(QString::fromLatin1(leer)), QString()) << leer;
    const TDateTime heute = EncodeDate(2021, 1, 5);
    EXPECT_EQ(TExcelExport::AlterText(EncodeDate(2009, 1, 1), EncodeDate(1975, 6, 1), heute), QStringLiteral("12/45"));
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
    Einstellungen().Path.Text = f.fileName();   // a file where the folder should be
    TExcelExport exp;
    TExportParam p;
    p.fname = QStringLiteral("quarn M01.ics");
    exp.SetParameter(p);
    try {
        exp.Save();
        FAIL() << "no error";
    } catch (const EQuarnException& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Der Ordner"))) << qPrintable(e.Message());
    }
}

}   // namespace
