#pragma once
// One page of the print preview: the bitmap of the whole sheet at the zoom's
// density, the surface drawing into it, and the page shown. The preview
// window shows the bitmap; everything that decides what it holds is here.
//
// Zoom steps "100%", "75%", "50%", "25%" draw at 144, 108, 72 and 36 pixels
// per inch. An A4 sheet of a 1200 dpi printer (9917 by 14033 printer pixels)
// becomes at "50%" a bitmap of 595 by 842 pixels.
//
// With offsets included (the default) logical (0, 0) lies on the corner of
// the printable area, as it does on the printer; without them on the corner
// of the sheet. The bitmap always shows the whole sheet.

#include "reports/MyPreviewCanvas.h"

#include <QImage>

#include <array>

class TVorschauSeite {
public:
    static constexpr std::array<int, 4> ZoomDichten{144, 108, 72, 36};
    static constexpr int StandardZoomIndex = 2;   // "50%"

    // A surface in inch mode with offsets included, as the window gets it.
    TVorschauSeite();
    TVorschauSeite(const TVorschauSeite&) = delete;
    TVorschauSeite& operator=(const TVorschauSeite&) = delete;

    TMyPreviewCanvas& PreCanvas() { return FPreCanvas; }

    // The printer's sheet; text is measured at its horizontal density.
    void SetBlatt(const TBlattMasse& blatt);
    const TBlattMasse& Blatt() const { return FBlatt; }

    // Pixels per inch of the preview; a new bitmap of the whole sheet.
    void SetZoom(int ppi);
    int Zoom() const { return FZoom; }

    void SetPaintEvent(const TDrawPPEvent& event) { FPaintEvent = event; }
    void SetDrawMargins(bool wert) { FDrawMargins = wert; }
    bool DrawMargins() const { return FDrawMargins; }
    void SetPreview(bool wert) { FPreCanvas.preview = wert; }

    int PageNumber() const { return FPreCanvas.PageNumber; }
    void SetPageNumber(int page) { FPreCanvas.PageNumber = page; }

    // Paints the current page into the bitmap: white sheet, the margins when
    // asked for, then the owner's paint callback.
    void Zeichnen();
    const QImage& Bild() const { return FBild; }

private:
    TMyPreviewCanvas FPreCanvas;
    TBlattMasse FBlatt;
    QImage FBild;
    TDrawPPEvent FPaintEvent;
    bool FDrawMargins = false;
    int FZoom = 0;
};
