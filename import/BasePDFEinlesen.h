#pragma once
// The base of the PDF readers: converts one PDF (TPDFImport) and walks its
// pages, handing every font and text item to virtual steps that a concrete
// reader overrides.
//
//   Einlesen(file, detail, save, progress)
//     InitAnalyse                    once per document
//     ResetPage, page 1 ...          before every page
//     ResetPage                      once more after the last page, so that
//                                    a reader finishes what is still open
//     SaveImports                    when save is asked for
//
// A document of two pages calls ResetPage three times. Readers turn the
// items into records; they touch neither the database nor the user (the
// import functions around them do).

#include "import/PDFImport.h"

#include <QString>

#include <map>
#include <memory>

// Two positions count as one when they are less than 3 points apart.
bool PDFPosDiffers(int a, int b);
// The same with the tolerance d: false when |a - b| < d.
bool PDFPosDiffersBy(int a, int b, int d);
// t when s is empty, else s, a blank and t.
QString AppendWithBlank(const QString& s, const QString& t);

class TImpFontSpec {
public:
    int id = -1;
    int size = -1;
    QString family;
    QString color;
    QString weight;
    QString style;
    int category = 3;

    bool bold() const { return weight == QLatin1String("bold"); }
    bool italic() const { return style == QLatin1String("italic"); }
};

// The fonts of a document by the decimal text of their id; an id read a
// second time keeps the first font.
class TImpFontList {
public:
    // The font stored (the earlier one when the id was there already).
    TImpFontSpec* Add(std::unique_ptr<TImpFontSpec> font);
    TImpFontSpec* Find(const QString& key) const;
    int Count() const { return int(FFonts.size()); }
    void Clear() { FFonts.clear(); }
    // The category of the font, -1 when there is none.
    int GetCategorie(int id) const;
    void SetCategorie(int id, int value);

private:
    std::map<QString, std::unique_ptr<TImpFontSpec>> FFonts;
};

class TBasePDFEinlesen {
public:
    TBasePDFEinlesen();
    virtual ~TBasePDFEinlesen();
    TBasePDFEinlesen(const TBasePDFEinlesen&) = delete;
    TBasePDFEinlesen& operator=(const TBasePDFEinlesen&) = delete;

    // The whole reading of one PDF. False when the conversion gave no
    // document (Fehler() says why, naming the file): then nothing was
    // analysed or saved.
    virtual bool Einlesen(const QString& aFile, bool aDetail, bool aSave, bool aShowProgress);
    // The analysis of a document converted already (the readers' tests
    // start here), then SaveImports when aSave is set.
    void Analysiere(const TPdfDokument& aDoc, bool aSave = true);

    const QString& Fehler() const { return FFehler; }
    // While reading the PDF's name; afterwards the protocol's (".txt").
    const QString& Name() const { return FName; }

    virtual void InitAnalyse();
    virtual void AnalyseDoc(const TPdfDokument& aDoc);
    virtual void AnalysePage(const TPdfSeite& aPage);
    virtual void ResetPage();
    virtual TImpFontSpec* AnalyseFont(const TPdfFontspec& aFont);
    virtual void AnalyseText(const TPdfText& aText);
    virtual void SaveImports();

protected:
    QString FName;
    bool FShowProgress = true;
    bool FDetail = false;
    std::unique_ptr<TPdfDokument> Doc;
    TImpFontList FontList;
    int Page = 0;
    QString FFehler;
};
