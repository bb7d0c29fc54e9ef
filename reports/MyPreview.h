#pragma once
// Runs one document, either as a modal preview or on the printer. The owner
// draws nothing itself: the component calls OnPaint once per page with the
// surface and the page number, and the owner lays that page out.
//
//   TMyPreview druck(this);                     // centimetre mode, offsets included
//   druck.SetOnPaint([this](TMyPreviewCanvas& c, int page) { Seite(c, page); });
//   druck.Setpagecount(3);
//   druck.SetPreviewMode(true);
//   druck.BeginDoc(); druck.Print(); druck.EndDoc();        // the modal preview
//   druck.SetPreviewMode(false);
//   if (druck.BeginDoc()) {                                 // false: print dialog cancelled
//       druck.Print();                                      // pages with a progress dialog
//       druck.EndDoc();
//   }
//
// A printer run prints the pages the print dialog chose (3 to 5 of 10 gives
// exactly those three sheets); "Cancel Printing" stops it before the next
// page and the job is dropped (a PDF file is removed again). A printer or
// PDF file that cannot be written is reported to the user; BeginDoc then
// returns false.

#include "reports/DruckFenster.h"
#include "reports/MyPreviewCanvas.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QPainter;
class QPrinter;

enum PrintModeType { notprinting, printing };

// The printer of the program, as the printer setup leaves it.
QPrinter& Programmdrucker();

class TMyPreview : public QObject {
    Q_OBJECT
public:
    explicit TMyPreview(QObject* owner = nullptr);
    ~TMyPreview() override;

    // The windows of print runs for every component (not owned); nullptr:
    // none (printer runs are cancelled at the print dialog).
    static void SetFenster(IDruckFenster* fenster);

    // The printer pages go to: the program's printer unless one is set (not owned).
    QPrinter& Printer() const;
    void SetPrinter(QPrinter* printer) { FPrinter = printer; }

    // The printable size of the printer, in logical units.
    int pagewidth() const;
    int pageheight() const;

    bool BeginDoc();
    // The preview: true only when its window was closed with OK. A printer run: false.
    bool Print();
    void EndDoc();

    bool DrawMargins() const { return FDrawMargins; }
    void SetDrawMargins(bool wert);
    const TDrawPPEvent& OnPaint() const { return FOnPaint; }
    void SetOnPaint(const TDrawPPEvent& event);
    bool PreviewMode() const { return FPreviewMode; }
    void SetPreviewMode(bool wert);
    int pagecount() const { return Fpagecount; }
    void Setpagecount(int count);
    TMasEinheit Maseinheit() const { return fMaseinheit; }
    void SetMaseinheit(TMasEinheit wert);
    bool IncOffset() const { return fIncOffset; }
    void SetIncOffset(bool wert);

    // The preview window's place and size; 0 without a window.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int wert);
    void SetTop(int wert);
    void SetWidth(int wert);
    void SetHeight(int wert);

    PrintModeType printmode() const { return Fprintmode; }
    int PageNumber() const { return FPageNumber; }
    int minpage() const { return Fminpage; }
    int maxpage() const { return Fmaxpage; }
    bool UserCancelledPrinting() const { return FUserCancelledPrinting; }
    // The preview window while a preview runs, else nullptr.
    IPrintPreviewWindow* PreviewWindow() const;
    // The surface of a running printer run, else nullptr.
    TMyPreviewCanvas* DruckCanvas() const { return FDruckCanvas.get(); }

private:
    void VorschauVorbereiten(const TBlattMasse& blatt);
    bool DruckerStarten(const TBlattMasse& blatt);
    void DruckerBeenden();
    void VorschauFreigeben();

    QPrinter* FPrinter = nullptr;
    bool FDrawMargins = false;
    TDrawPPEvent FOnPaint;
    bool FPreviewMode = false;
    int Fpagecount = 0;
    TMasEinheit fMaseinheit = umCentimeter;
    bool fIncOffset = true;
    PrintModeType Fprintmode = notprinting;
    int FPageNumber = 1;
    int Fminpage = 1;
    int Fmaxpage = 0;
    bool FUserCancelledPrinting = false;
    bool FDruckFehler = false;   // the printer refused a page

    IPrintPreviewWindow* FPreview = nullptr;
    QPointer<QObject> FPreviewObjekt;
    std::unique_ptr<QPainter> FPainter;
    std::unique_ptr<TMyPreviewCanvas> FDruckCanvas;
};
