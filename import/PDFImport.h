#pragma once
// Conversion of PDF files into positioned text items through poppler's
// pdftohtml, and the document those items form.
//
// The converter writes, per page, the fonts and every piece of text with its
// top left corner at the scale 1.5 (an A4 page is 892 x 1263):
//
//   <page number="1" ...>
//     <fontspec id="0" size="12" family="Arial" color="#000000"/>
//     <text top="100" left="63" width="40" height="14" font="0"><b>BCRL</b></text>
//
//   -> TPdfSeite{1, {TPdfFontspec{0, 12, "Arial", "#000000"},
//                    TPdfText{100, 63, 14, 0, "BCRL"}}}
//
// The text of an item is its whole content: bold and italic arrive wrapped in
// <b> and <i>. A number attribute that is missing or no number reads as 0
// (top, left, height, font, number) or -1 (id, size).
//
// The converter runs as its own process with an argument list and writes
// into a fresh folder below the program's temp/ folder, never beside the
// user's file; it has a time limit. Whatever goes wrong comes back as a
// German message that names the file.

#include <QByteArray>
#include <QString>

#include <memory>
#include <variant>
#include <vector>

struct TPdfFontspec {
    int id = -1;
    int size = -1;
    QString family;
    QString color;
    QString weight;
    QString style;
};

struct TPdfText {
    int top = 0;
    int left = 0;
    int height = 0;
    int font = 0;
    QString text;
};

using TPdfElement = std::variant<TPdfFontspec, TPdfText>;

struct TPdfSeite {
    int number = 0;
    std::vector<TPdfElement> Elemente;   // in document order
};

struct TPdfDokument {
    std::vector<TPdfSeite> Seiten;
};

class TPDFImport {
public:
    TPDFImport() = delete;

    // The folder that holds the converter; set once at start-up to the
    // program folder. A "pdftohtml" there is used before the one of the
    // system's search path.
    static void SetPDFPath(const QString& folder);
    static QString PDFPath();

    // The converter program to run; empty when there is none.
    static QString Konverter();
    // The time a conversion may take (milliseconds); 60 s unless set.
    static void SetZeitlimit(int ms);

    // Converts the PDF; nullptr when it could not, with the reason in aFehler.
    static std::unique_ptr<TPdfDokument> PDFtoXMLDoc(const QString& aFileName, QString* aFehler = nullptr);
    // The same with poppler's "-nomerge": no printed line is joined to the
    // next, since the crew lists tell their rows apart by the items'
    // heights. (On the crew-list layouts poppler's XML keeps the lines apart
    // without it too; the option makes sure of it.)
    static std::unique_ptr<TPdfDokument> PDFtoXMLDocDetail(const QString& aFileName, QString* aFehler = nullptr);

    // Reads the converter's XML. The second line is dropped when it begins
    // with "<!DOC" (the converter names a DTD that is nowhere). Elements
    // outside a page are skipped. EQuarnConvertError for XML that cannot be
    // read.
    static TPdfDokument LadeXml(const QByteArray& xml);

private:
    static std::unique_ptr<TPdfDokument> Konvertiere(const QString& aFileName, bool aDetail, QString* aFehler);
};
