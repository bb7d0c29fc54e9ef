#pragma once
// The windows a print run needs, as the print engine sees them: the print
// dialog, the preview window and the progress dialog. The engine itself has
// no windows; the program installs the widget backend at start-up
// (reports/Fenster), tests may install their own. Without a backend a
// printer run is cancelled at its print dialog and a preview shows nothing.

#include "reports/MyPreviewCanvas.h"

#include <QRect>

#include <functional>
#include <memory>
#include <optional>

class QObject;
class QPrinter;
class TVorschauSeite;

// What the user confirmed in the print dialog.
struct TSeitenwahl {
    bool Bereich = false;   // a page range was chosen
    int Von = 1;
    int Bis = 1;
};

// The modal preview window: a page bitmap, a page scroll bar, the zoom steps.
class IPrintPreviewWindow {
public:
    virtual ~IPrintPreviewWindow() = default;
    // Tells when the window is gone (its owner window may take it along).
    virtual QObject* Objekt() = 0;
    virtual TVorschauSeite& Seite() = 0;
    // The scroll bar runs from 1 to count; the label shows count.
    virtual void SetPageCount(int count) = 0;
    virtual void SetScrollPosition(int page) = 0;
    // Selects a zoom item, 0 "100%" to 3 "25%", and applies its density.
    virtual void SetZoomIndex(int index) = 0;
    // The size of the screen, less three pixels each way.
    virtual void BildschirmGroesse() = 0;
    virtual QRect Rahmen() const = 0;
    virtual void SetRahmen(const QRect& rahmen) = 0;
    // Shows the window modally; true when it was closed with OK.
    virtual bool ShowModal() = 0;
};

// The progress dialog of a printer run.
class IPrintingProgress {
public:
    virtual ~IPrintingProgress() = default;
    virtual void SetMax(int max) = 0;
    // Shows the page and lets pending events run, so a cancel is seen.
    virtual void SetProgress(int prog) = 0;
    virtual void Zeigen() = 0;
    virtual void Verbergen() = 0;
};

class IDruckFenster {
public:
    virtual ~IDruckFenster() = default;
    // The print dialog for pages 1 to pageCount; nothing when cancelled.
    virtual std::optional<TSeitenwahl> PrintDialog(QPrinter& printer, int pageCount) = 0;
    // A new preview window; owner is the document component's owner. The
    // caller deletes it through Objekt() unless its owner window went first.
    virtual IPrintPreviewWindow* CreatePreview(QObject* owner) = 0;
    // A new progress dialog whose cancel button calls onCancel; may be empty.
    virtual std::unique_ptr<IPrintingProgress> CreateProgress(std::function<void()> onCancel) = 0;
};
