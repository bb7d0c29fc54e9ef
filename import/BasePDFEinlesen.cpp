/*
 * Provides the base PDF reader and its helpers: position comparison with a tolerance, joining of
 * text pieces, and a font list keyed by id. Einlesen converts the file and shows progress when
 * asked. It then runs AnalyseDoc, which calls InitAnalyse, then ResetPage and each element for
 * every page, and finally SaveImports. The virtual steps are the hooks a concrete reader
 * overrides.
 */
#include "import/BasePDFEinlesen.h"

#include "core/ProgressViewModel.h"
#include "core/ViewFactory.h"

#include <QDir>
#include <QFileInfo>

#include <cstdlib>

bool PDFPosDiffers(int a, int b)
{
    // For example, 100 and 102 count as one position, while 100 and 103 differ.
    return PDFPosDiffersBy(a, b, 3);
}

bool PDFPosDiffersBy(int a, int b, int d)
{
    return std::abs(a - b) >= d;
}

QString AppendWithBlank(const QString& s, const QString& t)
{
    return s.isEmpty() ? t : s + QLatin1Char(' ') + t;
}

TImpFontSpec* TImpFontList::Add(std::unique_ptr<TImpFontSpec> font)
{
    const QString key = QString::number(font->id);
    // try_emplace leaves the map unchanged for a known id; the new font is then freed with the
    // parameter, and the stored one is returned.
    auto [it, neu] = FFonts.try_emplace(key, std::move(font));
    return it->second.get();
}

TImpFontSpec* TImpFontList::Find(const QString& key) const
{
    const auto it = FFonts.find(key);
    return it == FFonts.end() ? nullptr : it->second.get();
}

int TImpFontList::GetCategorie(int id) const
{
    const TImpFontSpec* f = Find(QString::number(id));
    // Gives -1 for an unknown id; SetCategorie ignores an unknown id.
    return f ? f->category : -1;
}

void TImpFontList::SetCategorie(int id, int value)
{
    if (TImpFontSpec* f = Find(QString::number(id)))
        f->category = value;
}

TBasePDFEinlesen::TBasePDFEinlesen() = default;

TBasePDFEinlesen::~TBasePDFEinlesen() = default;

bool TBasePDFEinlesen::Einlesen(const QString& aFile, bool aDetail, bool aSave, bool aShowProgress)
{
    FShowProgress = aShowProgress;
    FDetail = aDetail;
    FName = aFile;
    FFehler.clear();

    TProgressViewModel* vm = nullptr;
    std::shared_ptr<IMyViewOf<TProgressViewModel>> view;
    // A progress view exists only when asked for and registered; otherwise vm stays null and
    // schritt does nothing.
    if (FShowProgress && FindViewClass(QStringLiteral("ProgressView"))) {
        vm = new TProgressViewModel;
        view = CreateView<TProgressViewModel>(QStringLiteral("ProgressView"), nullptr, vm, true);
        vm->SetTitel(QStringLiteral("PDF ") + aFile + QStringLiteral(" einlesen"));
        vm->SetMax(100);
        vm->SetDetail(QStringLiteral("Einlesen"));
        vm->SetPposition(20);
        vm->SetVisible(true);
    }
    auto schritt = [vm](const char* detail, int position) {
        if (vm) {
            vm->SetDetail(QString::fromLatin1(detail));
            vm->SetPposition(position);
        }
    };

    Doc = aDetail ? TPDFImport::PDFtoXMLDocDetail(FName, &FFehler) : TPDFImport::PDFtoXMLDoc(FName, &FFehler);
    if (Doc) {
        schritt("Analysiere", 50);
        AnalyseDoc(*Doc);
        const QFileInfo fi(aFile);
        // After analysis, Name() is the ".txt" path beside the PDF ("/d/a.pdf" -> "/d/a.txt"), set
        // before SaveImports runs.
        FName = fi.dir().filePath(fi.completeBaseName() + QStringLiteral(".txt"));
        schritt("Speichern", 80);
        if (aSave)
            SaveImports();
    }
    if (vm)
        vm->SetVisible(false);
    return Doc != nullptr;
}

void TBasePDFEinlesen::Analysiere(const TPdfDokument& aDoc, bool aSave)
{
    AnalyseDoc(aDoc);
    if (aSave)
        SaveImports();
}

void TBasePDFEinlesen::InitAnalyse()
{
    FontList.Clear();
}

void TBasePDFEinlesen::AnalyseDoc(const TPdfDokument& aDoc)
{
    InitAnalyse();
    for (const TPdfSeite& seite : aDoc.Seiten)
        AnalysePage(seite);
    // This last ResetPage lets a reader finish what its last page left open.
    ResetPage();
}

void TBasePDFEinlesen::AnalysePage(const TPdfSeite& aPage)
{
    ResetPage();
    Page = aPage.number;
    for (const TPdfElement& e : aPage.Elemente) {
        // Each element is either a font spec or a text item; anything that is not a font goes to
        // AnalyseText.
        if (const auto* f = std::get_if<TPdfFontspec>(&e))
            AnalyseFont(*f);
        else
            AnalyseText(std::get<TPdfText>(e));
    }
}

void TBasePDFEinlesen::ResetPage() { }

TImpFontSpec* TBasePDFEinlesen::AnalyseFont(const TPdfFontspec& aFont)
{
    auto f = std::make_unique<TImpFontSpec>();
    f->id = aFont.id;
    f->size = aFont.size;
    f->family = aFont.family;
    f->color = aFont.color;
    f->weight = aFont.weight;
    f->style = aFont.style;
    return FontList.Add(std::move(f));
}

void TBasePDFEinlesen::AnalyseText(const TPdfText&) { }

void TBasePDFEinlesen::SaveImports() { }
