// The converter adapter and the page walk: the converter's XML read into
// pages, the converter run with its arguments, and every way it can fail.

#include "import/BasePDFEinlesen.h"
#include "import/PDFImport.h"

#include "core/Pfade.h"
#include "core/QuarnException.h"
#include "tests/support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Writes a document as lines: "page n", each fontspec with its fields, and each text as top, left,
// height, font and the text in brackets. The parse tests compare against this form.
QString Texte(const TPdfDokument& doc)
{
    QStringList z;
    for (const TPdfSeite& s : doc.Seiten) {
        z << QStringLiteral("page %1").arg(s.number);
        for (const TPdfElement& e : s.Elemente) {
            // A page element is either a fontspec or a text, so whatever is not a fontspec is read
            // as a text.
            if (const auto* f = std::get_if<TPdfFontspec>(&e))
                z << QStringLiteral("font %1 %2 %3 %4 %5 %6").arg(f->id).arg(f->size).arg(f->family, f->color, f->weight, f->style);
            else {
                const TPdfText& t = std::get<TPdfText>(e);
                z << QStringLiteral("text %1 %2 %3 %4 [%5]").arg(t.top).arg(t.left).arg(t.height).arg(t.font).arg(t.text);
            }
        }
    }
    return z.join(QLatin1Char('\n'));
}

// Each case gives converter XML and the expected dump. The cases cover the DTD line, inline
// markup, numbers that cannot be parsed, and items outside a page.
TEST(PDFImport, TheConvertersXmlBecomesPagesOfFontsAndTexts)
{
    const struct {
        const char* name;
        const char* xml;
        const char* soll;
    } faelle[] = {
        {"the DTD line after the declaration goes",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE pdf2xml SYSTEM \"pdf2xml.dtd\">\n<pdf2xml>\n"
         "<page number=\"1\"><text top=\"10\" left=\"20\" height=\"6\" font=\"0\">A</text></page></pdf2xml>\n",
         "page 1\ntext 10 20 6 0 [A]"},
        {"one line stays as it is",
         "<pdf2xml><page number=\"2\"><text top=\"1\" left=\"2\">B</text></page></pdf2xml>", "page 2\ntext 1 2 0 0 [B]"},
        {"a first line beginning with <!DOC stays",
         "<!DOCTYPE pdf2xml>\n<pdf2xml><page number=\"1\"></page></pdf2xml>\n", "page 1"},
        {"bold and italic are part of the text",
         "<pdf2xml><page number=\"1\"><text top=\"1\" left=\"2\"><b>Individual</b> duty <i>plan</i></text></page></pdf2xml>",
         "page 1\ntext 1 2 0 0 [Individual duty plan]"},
        {"numbers that are none read as their defaults",
         "<pdf2xml><page number=\"x\"><fontspec size=\"big\" family=\"Arial\" color=\"#ff0000\" weight=\"bold\"/>"
         "<text top=\"a\" font=\"\">C</text></page></pdf2xml>",
         "page 0\nfont -1 -1 Arial #ff0000 bold \ntext 0 0 0 0 [C]"},
        {"items outside a page and other elements are skipped",
         "<pdf2xml><text top=\"1\">aussen</text><outline/><page number=\"3\"><image/><text top=\"4\">D</text></page></pdf2xml>",
         "page 3\ntext 4 0 0 0 [D]"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(Texte(TPDFImport::LadeXml(QByteArray(f.xml))), QString::fromUtf8(f.soll));
    }
    // Unterminated XML and empty input both throw EQuarnConvertError instead of returning an empty
    // document.
    EXPECT_THROW(TPDFImport::LadeXml("<pdf2xml><page number=\"1\"><text>"), EQuarnConvertError);
    EXPECT_THROW(TPDFImport::LadeXml(QByteArray()), EQuarnConvertError);
}

// Positions count as different from a gap of 3 points, in either direction. PDFPosDiffersBy takes
// its own gap: 5 does not differ with 6, while 6 does.
TEST(PDFImport, PositionsDifferFromThreePointsOn)
{
    EXPECT_FALSE(PDFPosDiffers(100, 102));
    EXPECT_FALSE(PDFPosDiffers(102, 100));
    EXPECT_TRUE(PDFPosDiffers(100, 103));
    EXPECT_TRUE(PDFPosDiffers(103, 100));
    EXPECT_FALSE(PDFPosDiffersBy(100, 105, 6));
    EXPECT_TRUE(PDFPosDiffersBy(100, 106, 6));
    // AppendWithBlank puts no blank in front of the first word.
    EXPECT_EQ(AppendWithBlank(QString(), QStringLiteral("b")), "b");
    EXPECT_EQ(AppendWithBlank(QStringLiteral("a"), QStringLiteral("b")), "a b");
}

// Counts ResetPage calls and records each text as "page:text". Fonts() makes the protected font
// list readable for the test.
class Zaehler : public TBasePDFEinlesen {
public:
    void ResetPage() override { ++resets; }
    void AnalyseText(const TPdfText& t) override { texte << QStringLiteral("%1:%2").arg(Page).arg(t.text); }
    int resets = 0;
    QStringList texte;
    const TImpFontList& Fonts() const { return FontList; }
};

TEST(PDFImport, TheWalkResetsBeforeEveryPageAndOnceAtTheEnd)
{
    Zaehler r;
    r.Analysiere(TPDFImport::LadeXml("<pdf2xml><page number=\"1\"><fontspec id=\"4\" size=\"9\"/><fontspec size=\"7\"/>"
                                     "<text>a</text></page><page number=\"2\"><fontspec id=\"4\" size=\"11\"/>"
                                     "<text>b</text></page></pdf2xml>"));
    // Two pages give three resets: one before each page and one after the last.
    EXPECT_EQ(r.resets, 3);
    EXPECT_EQ(r.texte, (QStringList{"1:a", "2:b"}));
    // A font without id is kept under "-1"; an id read again keeps the first font.
    ASSERT_NE(r.Fonts().Find(QStringLiteral("-1")), nullptr);
    // The second fontspec with id 4 (size 11, page 2) does not replace the first, so the size read
    // is 9.
    EXPECT_EQ(r.Fonts().Find(QStringLiteral("4"))->size, 9);
    // The category of id 4 is pinned at 3. An id that is not in the list gives -1.
    EXPECT_EQ(r.Fonts().GetCategorie(4), 3);
    EXPECT_EQ(r.Fonts().GetCategorie(5), -1);
}

// A stand-in converter in the converter folder: it notes its arguments and
// then does what the test asks of it.
class PDFKonverterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The temp folder lies inside the test folder. prog/ will hold the converter script, and
        // plan.pdf holds only a PDF header line.
        Pfade().Temp = folder.Path() + QStringLiteral("temp/");
        QDir().mkpath(Pfade().Temp);
        QDir().mkpath(folder.File(QStringLiteral("prog")));
        folder.WriteFile(QStringLiteral("plan.pdf"), "%PDF-1.4\n");
        // The converter is looked up in prog/, where Konverter writes a script named pdftohtml.
        TPDFImport::SetPDFPath(folder.File(QStringLiteral("prog")));
    }
    void TearDown() override
    {
        // The path and a 60 s time limit are set back, so no later test runs with this test's
        // script or short limit.
        TPDFImport::SetPDFPath(QString());
        TPDFImport::SetZeitlimit(60 * 1000);
        Pfade().Temp.clear();
    }
    // Writes an executable script that first puts each argument on its own line into args.txt
    // beside itself, then runs the case's body.
    void Konverter(const QByteArray& rumpf, const QByteArray& kopf = "#!/bin/sh\n")
    {
        const QString datei = folder.File(QStringLiteral("prog/pdftohtml"));
        // eval builds "out=${N}" with N = $#. With 7 arguments this is out=${7}, so out is the
        // last argument, the output path the body writes to.
        folder.WriteFile(QStringLiteral("prog/pdftohtml"),
                         kopf + "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/args.txt\"\n"
                                "eval \"out=\\${$#}\"\n" + rumpf + "\n");
        // The owner execute bit is added so the script can be started.
        QFile::setPermissions(datei, QFile::permissions(datei) | QFileDevice::ExeOwner);
    }
    QString Pdf() { return folder.File(QStringLiteral("plan.pdf")); }
    TTempProgramFolder folder;
};

// The script body that writes a minimal XML file, with declaration and DOCTYPE, to the output
// path.
const QByteArray kXml = "printf '<?xml version=\"1.0\"?>\\n<!DOCTYPE pdf2xml>\\n<pdf2xml><page number=\"1\">"
                        "<text top=\"5\" left=\"6\">ok</text></page></pdf2xml>' > \"$out\"\n";

TEST_F(PDFKonverterTest, TheConverterGetsAnArgumentListAndWritesIntoTemp)
{
    Konverter(kXml + "exit 0");
    // Both converter calls are checked; the detail call adds -nomerge, which makes eight arguments
    // instead of seven.
    for (const bool detail : {false, true}) {
        SCOPED_TRACE(detail);
        QString fehler;
        const auto doc = detail ? TPDFImport::PDFtoXMLDocDetail(Pdf(), &fehler) : TPDFImport::PDFtoXMLDoc(Pdf(), &fehler);
        ASSERT_NE(doc, nullptr) << qPrintable(fehler);
        EXPECT_EQ(Texte(*doc), "page 1\ntext 5 6 0 0 [ok]");
        QStringList args = QString::fromUtf8(folder.ReadFile(QStringLiteral("prog/args.txt"))).split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(args.size(), detail ? 8 : 7);
        // The output path comes last and must lie under the temp folder.
        const QString ausgabe = args.takeLast();
        EXPECT_TRUE(ausgabe.startsWith(Pfade().Temp)) << qPrintable(ausgabe);
        QStringList soll{"-xml", "-q", "-i"};
        if (detail)
            soll << "-nomerge";
        soll << "-enc" << "UTF-8" << Pdf();
        EXPECT_EQ(args, soll);
        // Nothing beside the PDF, nothing left in temp/.
        EXPECT_EQ(QDir(folder.Path()).entryList(QDir::Files), QStringList{"plan.pdf"});
        EXPECT_TRUE(QDir(Pfade().Temp).isEmpty());
    }
}

// Every failure gives a null document and a message that names plan.pdf. Exit 3 and other exit
// codes have their own texts. Exit 1 counts as unreadable even if XML was written.
TEST_F(PDFKonverterTest, EveryFailureGivesNoDocumentAndAMessageNamingTheFile)
{
    const struct {
        const char* name;
        QByteArray rumpf;
        QByteArray kopf;
        const char* meldung;
    } faelle[] = {
        {"exit 1 although XML was written", kXml + "exit 1", "#!/bin/sh\n",
         "Die Datei plan.pdf ist keine lesbare PDF-Datei (leer, beschädigt oder mit Kennwort verschlüsselt). Es wurde "
         "nichts übernommen."},
        {"exit 3", "exit 3", "#!/bin/sh\n",
         "Die Datei plan.pdf ist geschützt: ihr Text darf nicht gelesen werden. Es wurde nichts übernommen."},
        {"exit 7", "exit 7", "#!/bin/sh\n",
         "Der PDF-Konverter konnte die Datei plan.pdf nicht lesen (Fehler 7). Es wurde nichts übernommen."},
        {"no output", "exit 0", "#!/bin/sh\n", "Der PDF-Konverter hat für die Datei plan.pdf nichts geschrieben."},
        {"broken XML", "printf '<pdf2xml><page>' > \"$out\"", "#!/bin/sh\n",
         "Die Datei plan.pdf ließ sich nicht lesen: XML-Fehler in Zeile 1"},
        {"not startable", "exit 0", "#!/gibt/es/nicht\n", "ließ sich nicht starten; die Datei plan.pdf wurde nicht gelesen."},
        {"too slow", "sleep 5", "#!/bin/sh\n",
         "Der PDF-Konverter hat die Datei plan.pdf nicht in 0,3 Sekunden gelesen und wurde abgebrochen."},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        // Only the slow converter gets the short limit: a busy machine may
        // need more than 0.3 s to start a shell script.
        TPDFImport::SetZeitlimit(QByteArray(f.rumpf).startsWith("sleep") ? 300 : 30000);
        Konverter(f.rumpf, f.kopf);
        QString fehler;
        EXPECT_EQ(TPDFImport::PDFtoXMLDoc(Pdf(), &fehler), nullptr);
        EXPECT_TRUE(fehler.contains(QString::fromUtf8(f.meldung))) << qPrintable(fehler);
        // After each failure the temp folder is empty again.
        EXPECT_TRUE(QDir(Pfade().Temp).isEmpty());
    }
}

TEST_F(PDFKonverterTest, AMissingFileIsNamed)
{
    QString fehler;
    // No script is written in this test. The message is exactly the not-found text with the full
    // path.
    EXPECT_EQ(TPDFImport::PDFtoXMLDoc(folder.File(QStringLiteral("fehlt.pdf")), &fehler), nullptr);
    EXPECT_EQ(fehler, QStringLiteral("Die Datei %1 wurde nicht gefunden.").arg(folder.File(QStringLiteral("fehlt.pdf"))));
}

TEST_F(PDFKonverterTest, TheReaderAnalysesNothingWhenTheConversionFails)
{
    // The script writes XML but exits with 1, so the conversion counts as failed.
    Konverter(kXml + "exit 1");
    Zaehler r;
    EXPECT_FALSE(r.Einlesen(Pdf(), false, true, false));
    // ResetPage never runs, so no page walk started, and Fehler() carries the reason.
    EXPECT_EQ(r.resets, 0);
    EXPECT_FALSE(r.Fehler().isEmpty());
}

}   // namespace
