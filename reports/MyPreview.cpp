/*
 * Runs one document either through a preview window or onto a QPrinter, with the pages drawn by
 * the OnPaint callback. Windows come from an IDruckFenster set for all components by SetFenster;
 * without one, a fallback cancels print dialogs and creates no preview. The calls go in the order
 * BeginDoc, Print, EndDoc. BeginDoc asks for the page range and opens a QPainter on the printer,
 * or sets up the preview page; Print runs the chosen pages; EndDoc frees the preview and ends or
 * aborts the printer job. Units per inch are a single program-wide value changed by SetMaseinheit,
 * which also updates the canvas of a running print.
 */
#include "reports/MyPreview.h"

#include "core/DialogService.h"
#include "reports/VorschauSeite.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

// Only warnings and above are logged by default.
Q_LOGGING_CATEGORY(lcDruck, "quarn.druck", QtWarningMsg)

namespace {

// Title of the message boxes about printer failures.
const QString DruckTitel = QStringLiteral("Drucken");

// Without windows nothing can be chosen or shown: printer runs are cancelled
// at the print dialog, so nothing is printed that nobody asked for.
class TOhneFenster : public IDruckFenster {
public:
    std::optional<TSeitenwahl> PrintDialog(QPrinter&, int) override
    {
        qCWarning(lcDruck) << "Kein Druckdialog vorhanden: Druck abgebrochen";
        return std::nullopt;
    }
    IPrintPreviewWindow* CreatePreview(QObject*) override
    {
        qCWarning(lcDruck) << "Kein Vorschaufenster vorhanden";
        return nullptr;
    }
    // No progress dialog: Print then runs the pages without one and without a way to cancel.
    std::unique_ptr<IPrintingProgress> CreateProgress(std::function<void()>) override { return {}; }
};

// Shared by every TMyPreview, not owned, and set by SetFenster.
IDruckFenster* g_fenster = nullptr;

// The fallback is a function-local static, so the returned reference stays valid after g_fenster
// is set back to nullptr.
IDruckFenster& Fenster()
{
    static TOhneFenster ohne;
    return g_fenster ? *g_fenster : ohne;
}

std::unique_ptr<QPrinter> g_programmdrucker;

// Names the target in messages: the output file for PDF output, otherwise the printer name.
QString Druckerbezeichnung(const QPrinter& printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return QStringLiteral("Die PDF-Datei \"%1\"").arg(printer.outputFileName());
    return QStringLiteral("Der Drucker \"%1\"").arg(printer.printerName());
}

} // namespace

// Created in high resolution on first use and kept afterwards, so settings made in printer setup
// last across runs.
QPrinter& Programmdrucker()
{
    if (!g_programmdrucker) {
        g_programmdrucker = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // The printer must go while the application object still exists.
        qAddPostRoutine([] { g_programmdrucker.reset(); });
    }
    return *g_programmdrucker;
}

TMyPreview::TMyPreview(QObject* owner) : QObject(owner)
{
    // A component in centimetre mode measures in centimetres from the start.
    SetUnitsPerInch(fMaseinheit);
}

// Frees the preview window and ends any painter still active, so a component destroyed between
// BeginDoc and EndDoc leaves no painter open on the printer.
TMyPreview::~TMyPreview()
{
    VorschauFreigeben();
    if (FPainter && FPainter->isActive())
        FPainter->end();
}

void TMyPreview::SetFenster(IDruckFenster* fenster)
{
    g_fenster = fenster;
}

QPrinter& TMyPreview::Printer() const
{
    return FPrinter ? *FPrinter : Programmdrucker();
}

// Device pixels scaled to logical units, with the product in 64 bits, e.g. 4800 pixels at 600 dpi
// and 2540 units per inch gives 4800*2540/600 = 20320.
int TMyPreview::pagewidth() const
{
    const QPrinter& p = Printer();
    return static_cast<int>(static_cast<qint64>(p.width()) * UnitsPerInch() / p.logicalDpiX());
}

int TMyPreview::pageheight() const
{
    const QPrinter& p = Printer();
    return static_cast<int>(static_cast<qint64>(p.height()) * UnitsPerInch() / p.logicalDpiY());
}

IPrintPreviewWindow* TMyPreview::PreviewWindow() const
{
    // The window pointer is returned only while the QPointer still tracks its object, so a window
    // destroyed elsewhere reads as none.
    return FPreviewObjekt ? FPreview : nullptr;
}

bool TMyPreview::BeginDoc()
{
    bool result = true;
    QPrinter& printer = Printer();
    // Only a printer run shows the print dialog. A chosen range is clamped to 1..pagecount, e.g.
    // 3-5 of 10 stays 3-5 and 0-20 becomes 1-10.
    if (!FPreviewMode) {
        const std::optional<TSeitenwahl> wahl = Fenster().PrintDialog(printer, Fpagecount);
        if (!wahl) {
            result = false;
        } else if (wahl->Bereich) {
            Fminpage = std::max(wahl->Von, 1);
            Fmaxpage = std::min(Fpagecount, wahl->Bis);
        } else {
            Fminpage = 1;
            Fmaxpage = Fpagecount;
        }
    }
    // The sheet as the dialog left the printer.
    const TBlattMasse blatt = TBlattMasse::VonDrucker(printer);
    if (FPreviewMode)
        VorschauVorbereiten(blatt);
    else if (result)
        result = DruckerStarten(blatt);
    // Set even when the result is false, so that EndDoc still cleans up and Print finds no canvas.
    Fprintmode = printing;
    return result;
}

void TMyPreview::VorschauVorbereiten(const TBlattMasse& blatt)
{
    // A window is created once per run; a still-living one is reused and only reset.
    if (!PreviewWindow()) {
        FPreview = Fenster().CreatePreview(parent());
        // FPreviewObjekt tracks the window's QObject, so the raw FPreview pointer is trusted only
        // while that object exists.
        FPreviewObjekt = FPreview ? FPreview->Objekt() : nullptr;
        if (!FPreview)
            return;
        TMyPreviewCanvas& c = FPreview->Seite().PreCanvas();
        c.SetMaseinheit(fMaseinheit);
        c.SetIncOffset(fIncOffset);
        // The frame is moved to the origin, keeping its size.
        QRect r = FPreview->Rahmen();
        r.moveTopLeft(QPoint(0, 0));
        FPreview->SetRahmen(r);
    }
    TVorschauSeite& seite = FPreview->Seite();
    seite.SetPageNumber(1);
    seite.SetBlatt(blatt);
    seite.SetPreview(FPreviewMode);
    seite.SetPaintEvent(FOnPaint);
    FPreview->SetPageCount(Fpagecount);
    FPreview->SetScrollPosition(1);
    FPreview->BildschirmGroesse();
    seite.SetDrawMargins(FDrawMargins);
    FPreview->SetZoomIndex(TVorschauSeite::StandardZoomIndex);
}

// Sets up the conversion from logical units to device pixels. twipX is pixels per unit, e.g. 600
// dpi at 2540 units per inch gives about 0.236. The unprintable margins and the printable size are
// expressed in units.
bool TMyPreview::DruckerStarten(const TBlattMasse& blatt)
{
    QPrinter& printer = Printer();
    auto canvas = std::make_unique<TMyPreviewCanvas>();
    canvas->SetMaseinheit(fMaseinheit);
    canvas->SetIncOffset(fIncOffset);
    canvas->pixelsperinchprinter = blatt.DpiX;
    canvas->pixelsperinchdevice = blatt.DpiX;
    const int upi = UnitsPerInch();
    canvas->randUnbedrucktX = static_cast<int>(static_cast<qint64>(blatt.RandX()) * upi / blatt.DpiX);
    canvas->randUnbedrucktY = static_cast<int>(static_cast<qint64>(blatt.RandY()) * upi / blatt.DpiY);
    if (!fIncOffset) {
        // Logical (0, 0) on the corner of the sheet, outside the printable area.
        canvas->offsetx = -canvas->randUnbedrucktX;
        canvas->offsety = -canvas->randUnbedrucktY;
    }
    canvas->twipX = static_cast<double>(blatt.DpiX) / upi;
    canvas->twipY = static_cast<double>(blatt.DpiY) / upi;
    canvas->twipMaxX = static_cast<int>(static_cast<qint64>(blatt.Druckbereich.width()) * upi / blatt.DpiX);
    canvas->twipMaxY = static_cast<int>(static_cast<qint64>(blatt.Druckbereich.height()) * upi / blatt.DpiY);
    FPageNumber = 1;
    canvas->PageNumber = 1;

    // Canvas and painter are kept only once begin succeeds, so a failed start leaves FDruckCanvas
    // empty and Print returns false.
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(&printer)) {
        TDialogService::Meldung(Druckerbezeichnung(printer)
                                    + QStringLiteral(" kann nicht beschrieben werden. Es wurde nichts gedruckt."),
                                DruckTitel);
        return false;
    }
    canvas->SetCanvas(painter.get());
    FUserCancelledPrinting = false;
    FDruckFehler = false;
    FPainter = std::move(painter);
    FDruckCanvas = std::move(canvas);
    return true;
}

bool TMyPreview::Print()
{
    // The message for Print without BeginDoc is fixed English text.
    if (Fprintmode != printing) {
        TDialogService::Meldung(QStringLiteral("You have not used BeginDoc to set up printing"),
                                QStringLiteral("Error"));
        return false;
    }
    if (FPreviewMode) {
        IPrintPreviewWindow* fenster = PreviewWindow();
        // The preview is shown modally, and its result is the window's.
        return fenster && fenster->ShowModal();
    }
    if (!FDruckCanvas)
        return false;   // the print dialog was cancelled, or the printer could not start
    FUserCancelledPrinting = false;
    // Without a paint callback nothing is drawn.
    if (!FOnPaint)
        return false;
    // The progress dialog's cancel sets the flag through this callback; processEvents lets the
    // dialog appear before the first page.
    std::unique_ptr<IPrintingProgress> fortschritt =
        Fenster().CreateProgress([this] { FUserCancelledPrinting = true; });
    if (fortschritt) {
        fortschritt->SetMax(Fmaxpage);
        fortschritt->Zeigen();
        QCoreApplication::processEvents();
    }
    bool erste = true;
    // The first chosen page uses the sheet the painter opened with; every later one first asks the
    // device for a new page.
    for (int page = Fminpage; page <= Fmaxpage && !FUserCancelledPrinting; ++page) {
        if (fortschritt)
            fortschritt->SetProgress(page);
        // A cancel seen while the events ran stops before this page, not after it.
        if (FUserCancelledPrinting)
            break;
        if (!erste && !FDruckCanvas->ClearCanvas()) {
            // A refused page sets FDruckFehler, so EndDoc aborts the job instead of finishing it.
            FDruckFehler = true;
            TDialogService::Meldung(Druckerbezeichnung(Printer())
                                        + QStringLiteral(" hat keine neue Seite angenommen. Der Druck wurde abgebrochen."),
                                    DruckTitel);
            break;
        }
        erste = false;
        FPageNumber = page;
        FDruckCanvas->PageNumber = page;
        FOnPaint(*FDruckCanvas, page);
    }
    if (fortschritt)
        fortschritt->Verbergen();
    return false;
}

void TMyPreview::EndDoc()
{
    // Does nothing unless BeginDoc ran, so a second EndDoc does nothing.
    if (Fprintmode != printing)
        return;
    VorschauFreigeben();
    DruckerBeenden();
    Fprintmode = notprinting;
}

void TMyPreview::DruckerBeenden()
{
    if (!FPainter)
        return;
    QPrinter& printer = Printer();
    // A cancelled or failed run is aborted. If abort reports failure for PDF output with a file
    // name, the partial file is deleted.
    if (FUserCancelledPrinting || FDruckFehler) {
        // Not every printer can take a job back; a PDF file at least is removed.
        const bool zurueckgenommen = printer.abort();
        if (FPainter->isActive())
            FPainter->end();
        if (!zurueckgenommen && printer.outputFormat() == QPrinter::PdfFormat
            && !printer.outputFileName().isEmpty())
            QFile::remove(printer.outputFileName());
    } else {
        const bool ok = FPainter->end();
        // A normal end reports a failed end or a printer error state to the user.
        if (!ok || printer.printerState() == QPrinter::Error)
            TDialogService::Meldung(Druckerbezeichnung(printer)
                                        + QStringLiteral(" konnte den Druck nicht abschließen."),
                                    DruckTitel);
    }
    // The canvas drops its painter before the painter is destroyed, so it never holds a freed
    // pointer.
    FDruckCanvas->SetCanvas(nullptr);
    FDruckCanvas.reset();
    FPainter.reset();
}

void TMyPreview::VorschauFreigeben()
{
    // The window is deleted through the object the QPointer tracks; if that object is already
    // gone, the pointer is null and nothing is deleted.
    if (FPreviewObjekt)
        delete FPreviewObjekt.data();
    FPreview = nullptr;
    FPreviewObjekt = nullptr;
}

void TMyPreview::SetDrawMargins(bool wert)
{
    // This setter and the three after it store the value and forward it to an open preview window,
    // so a preview already shown follows the change.
    FDrawMargins = wert;
    if (IPrintPreviewWindow* f = PreviewWindow())
        f->Seite().SetDrawMargins(wert);
}

void TMyPreview::SetOnPaint(const TDrawPPEvent& event)
{
    FOnPaint = event;
    if (IPrintPreviewWindow* f = PreviewWindow())
        f->Seite().SetPaintEvent(event);
}

void TMyPreview::SetPreviewMode(bool wert)
{
    FPreviewMode = wert;
    if (IPrintPreviewWindow* f = PreviewWindow())
        f->Seite().SetPreview(wert);
}

void TMyPreview::Setpagecount(int count)
{
    Fpagecount = count;
    if (IPrintPreviewWindow* f = PreviewWindow())
        f->SetPageCount(count);
}

void TMyPreview::SetMaseinheit(TMasEinheit wert)
{
    fMaseinheit = wert;
    // Changes the program-wide units per inch, which every component and canvas reads.
    SetUnitsPerInch(wert);
    if (FDruckCanvas)
        FDruckCanvas->SetMaseinheit(wert);
}

void TMyPreview::SetIncOffset(bool wert)
{
    fIncOffset = wert;
    if (FDruckCanvas)
        FDruckCanvas->SetIncOffset(wert);
}

int TMyPreview::Left() const
{
    const IPrintPreviewWindow* f = PreviewWindow();
    return f ? f->Rahmen().left() : 0;
}

int TMyPreview::Top() const
{
    const IPrintPreviewWindow* f = PreviewWindow();
    return f ? f->Rahmen().top() : 0;
}

int TMyPreview::Width() const
{
    const IPrintPreviewWindow* f = PreviewWindow();
    return f ? f->Rahmen().width() : 0;
}

int TMyPreview::Height() const
{
    const IPrintPreviewWindow* f = PreviewWindow();
    return f ? f->Rahmen().height() : 0;
}

void TMyPreview::SetLeft(int wert)
{
    // These setters do nothing without a preview window. SetLeft and SetTop move the frame and
    // keep its size; SetWidth and SetHeight keep its top-left corner.
    if (IPrintPreviewWindow* f = PreviewWindow()) {
        QRect r = f->Rahmen();
        r.moveLeft(wert);
        f->SetRahmen(r);
    }
}

void TMyPreview::SetTop(int wert)
{
    if (IPrintPreviewWindow* f = PreviewWindow()) {
        QRect r = f->Rahmen();
        r.moveTop(wert);
        f->SetRahmen(r);
    }
}

void TMyPreview::SetWidth(int wert)
{
    if (IPrintPreviewWindow* f = PreviewWindow()) {
        QRect r = f->Rahmen();
        r.setWidth(wert);
        f->SetRahmen(r);
    }
}

void TMyPreview::SetHeight(int wert)
{
    if (IPrintPreviewWindow* f = PreviewWindow()) {
        QRect r = f->Rahmen();
        r.setHeight(wert);
        f->SetRahmen(r);
    }
}
