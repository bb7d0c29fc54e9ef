// The crew-list PDF in both layouts: the reader on the converter's XML, the
// import into crew and flugcrew, the day of the stored leg, the own-number
// check and the lists that cannot be stored.

#include "import/BCRLPDFEinlesen.h"

#include "core/Einstellungen.h"
#include "core/Pfade.h"
#include "tests/import/CrewlisteBeispiel.h"
#include "tests/support/Golden.h"

#include "tests/model/UmlaufFixture.h"

#include <QDir>

using namespace umlauftest;

namespace {

// Renders the parsed lists as text for the golden files. Each list gives one "Liste" line: flight,
// from, to, date as dd.mm.yyyy, aircraft and the list's Fehler text. Each crew member then gets an
// indented line: PkNr, function, name, first name, from and to. The trailing newline makes the
// text end the way the golden file does.
QString Lesung(const TBCRLPDFEinlesen& r)
{
    QStringList z;
    for (const TBCRLPDFEinlesen::TListe& l : r.Listen) {
        const TCrewlisteEintrag& e = l.Eintrag;
        z << QStringLiteral("Liste %1|%2|%3|%4|%5|%6")
                 .arg(e.FlugNr, e.Von, e.Nach, FormatDateTime(QStringLiteral("dd.mm.yyyy"), e.Datum), e.AC, l.Fehler);
        for (const TCrewEintrag& c : e.Crew)
            z << QStringLiteral("  %1|%2|%3|%4|%5|%6").arg(c.PkNr, c.Fkt, c.Name, c.VorName, c.Von, c.Nach);
    }
    return z.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// SetUp points Pfade().Temp at a "temp/" folder inside the test folder and creates it. The user's
// PKNr is cleared in SetUp and again in TearDown, so no number carries over from one test to the
// next.
class BCRLPDFEinlesenTest : public UmlaufTest {
protected:
    void SetUp() override
    {
        UmlaufTest::SetUp();
        Pfade().Temp = folder.Path() + QStringLiteral("temp/");
        QDir().mkpath(Pfade().Temp);
        Einstellungen().User.PKNr.clear();
    }
    void TearDown() override
    {
        Pfade().Temp.clear();
        Einstellungen().User.PKNr.clear();
        UmlaufTest::TearDown();
    }
    // SchreibePdf failing is only an EXPECT, so the test goes on with the path and fails later at
    // the read.
    QString Pdf(const QString& name, const PdfSeitenListe& seiten)
    {
        const QString datei = folder.File(name);
        EXPECT_TRUE(SchreibePdf(datei, seiten));
        return datei;
    }
    // The flugcrew rows come first, ordered by day, flight and position, then the crew rows by
    // PkNr. An empty result therefore means that neither table holds a row.
    QStringList Crewtabellen()
    {
        return Rows(QStringLiteral("select FlugNr, Start, Datum, Position, PkNr, Fkt, Von, Nach from flugcrew "
                                   "order by Datum, FlugNr, Position"))
               + Rows(QStringLiteral("select PkNr, Vorname, Name, Fkt from crew order by PkNr"));
    }
};

TEST_F(BCRLPDFEinlesenTest, ABCRLListGivesItsFlightAndCrewWithTheCabinFunctions)
{
    // The converter's XML is checked against its golden file first. The reader then runs on the
    // golden XML, not on fresh converter output, so a change in the converter cannot hide a change
    // in the reader.
    ExpectGolden(QStringLiteral("import/golden/bcrl.xml"), ConverterXml(crewliste::BCRL()));
    TBCRLPDFEinlesen r;
    r.Analysiere(TPDFImport::LadeXml(LiesGolden(QStringLiteral("import/golden/bcrl.xml"))));
    // Cabin "P1" and "P2" stay, every other cabin function is "FB".
    ExpectGolden(QStringLiteral("import/golden/bcrl.lesung.txt"), Lesung(r));
}

TEST_F(BCRLPDFEinlesenTest, AFileOfThreeBCILListsGivesThreeFlights)
{
    ExpectGolden(QStringLiteral("import/golden/bcil.xml"), ConverterXml(crewliste::BCIL()));
    TBCRLPDFEinlesen r;
    r.Analysiere(TPDFImport::LadeXml(LiesGolden(QStringLiteral("import/golden/bcil.xml"))));
    ExpectGolden(QStringLiteral("import/golden/bcil.lesung.txt"), Lesung(r));
    ASSERT_EQ(r.Listen.size(), 3u);
}

// Both paths use the same lesung golden files as the XML tests. A real PDF read through Einlesen
// must therefore give exactly what the committed XML gives.
TEST_F(BCRLPDFEinlesenTest, ThroughTheConverterBothLayoutsReadAsTheirFixtures)
{
    for (const char* art : {"bcrl", "bcil"}) {
        SCOPED_TRACE(art);
        const bool bcrl = QLatin1String(art) == QLatin1String("bcrl");
        TBCRLPDFEinlesen r;
        const QString datei = Pdf(QString::fromLatin1(art) + QStringLiteral(".pdf"),
                                  bcrl ? crewliste::BCRL() : crewliste::BCIL());
        ASSERT_TRUE(r.Einlesen(datei, true, true, false)) << qPrintable(r.Fehler());
        ExpectGolden(QStringLiteral("import/golden/%1.lesung.txt").arg(QString::fromLatin1(art)), Lesung(r));
    }
}

TEST_F(BCRLPDFEinlesenTest, TheImportStoresTheCrewsUnderTheDayOfTheStoredLeg)
{
    // LH402 is stored on the day after its list's date: its crew goes there.
    Speichere(Flight("FRA", "MUC", DT(2024, 7, 18, 10, 0), 60, "LH402"));
    // LH401 is stored on 16.07, the date its own list carries.
    Speichere(Flight("MUC", "FRA", DT(2024, 7, 16, 9, 0), 60, "LH401"));
    EXPECT_TRUE(ImportBCRLPDF(Pdf(QStringLiteral("bcil.pdf"), crewliste::BCIL()), false));
    EXPECT_TRUE(folder.Dialogs().Meldungen().isEmpty()) << qPrintable(folder.Dialogs().Meldungen().join('\n'));
    ExpectGolden(QStringLiteral("import/golden/bcil.tabellen.txt"), Crewtabellen().join(QLatin1Char('\n')) + QLatin1Char('\n'));
    // The import leaves a rebuild pending.
    EXPECT_GT(TFlugbuchService::OffenerNeuaufbau(), 0);
}

// Each case sets the user's number and imports the same BCRL file, with check as the second
// argument of ImportBCRLPDF. 99999 stands at left 775 in the fixture, the right half of the
// cockpit. 00000 is on no row. An empty number with the check on is refused.
TEST_F(BCRLPDFEinlesenTest, TheCheckFlagTellsWhetherTheUserFlewOnIt)
{
    const QString datei = Pdf(QStringLiteral("bcrl.pdf"), crewliste::BCRL());
    const struct {
        const char* pknr;
        bool check;
        bool soll;
    } faelle[] = {
        {"34567", true, true},     // a cabin member
        {"99999", true, true},     // the right half of the cockpit
        {"00000", true, false},
        {"00000", false, true},    // without the check: read and stored
        {"", true, false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::string(f.pknr) + (f.check ? " check" : ""));
        Einstellungen().User.PKNr = QString::fromLatin1(f.pknr);
        EXPECT_EQ(ImportBCRLPDF(datei, f.check), f.soll);
    }
}

TEST_F(BCRLPDFEinlesenTest, AListWithAnUnreadableDateIsLeftOutWithAMessage)
{
    // BCRL("MO/XYZ") puts an unreadable text in the date position. The import returns false, gives
    // one message naming the file, the date and LH400, and stores no rows.
    EXPECT_FALSE(ImportBCRLPDF(Pdf(QStringLiteral("bcrl.pdf"), crewliste::BCRL("MO/XYZ")), true));
    EXPECT_EQ(folder.Dialogs().Meldungen(),
              QStringList{"bcrl.pdf: Das Datum \"MO/XYZ\" der Crewliste LH400 ist nicht lesbar; die Liste wurde "
                          "nicht übernommen."});
    EXPECT_TRUE(Crewtabellen().isEmpty());
}

TEST_F(BCRLPDFEinlesenTest, BadFilesChangeNothingAndSayWhy)
{
    // The file has a PDF header but nothing readable behind it. fremd.pdf below is a readable PDF
    // whose only text is "Period:", with no BCRL or BCIL heading.
    folder.WriteFile(QStringLiteral("kaputt.pdf"), "%PDF-1.4 kaputt");
    const struct {
        QString datei;
        const char* meldung;
    } faelle[] = {
        {Pdf(QStringLiteral("fremd.pdf"), {{{40, 120, QStringLiteral("Period:")}}}),
         "Die Datei fremd.pdf ist keine Crewliste (\"BCRL\" oder \"BCIL\"). Es wurde nichts übernommen."},
        {folder.File(QStringLiteral("kaputt.pdf")),
         "Die Datei kaputt.pdf ist keine lesbare PDF-Datei (leer, beschädigt oder mit Kennwort verschlüsselt). Es "
         "wurde nichts übernommen."},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(qPrintable(f.datei));
        // Messages are cleared before each case, so each case compares exactly its one message.
        folder.Dialogs().Clear();
        EXPECT_FALSE(ImportBCRLPDF(f.datei, false));
        EXPECT_EQ(folder.Dialogs().Meldungen(), QStringList{QString::fromUtf8(f.meldung)});
        EXPECT_TRUE(Crewtabellen().isEmpty());
    }
}

}   // namespace
