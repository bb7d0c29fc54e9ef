#pragma once
// The drawing surface of every printed page. Callers place everything in
// fixed logical units, origin top left, y growing downwards; the surface
// turns them into pixels of whatever it draws on: the printer (or a PDF file)
// during a printer run, or the page bitmap of the preview.
//
// Logical units: one value of units per inch shared by the whole program,
// 1440 (twips) for umInches and 2540 (hundredths of a millimetre) for
// umCentimeter; the last surface or component to set a unit sets it for all.
//
//   centimetre mode, printer at 600 dpi:   twipX = 600 / 2540
//   ConvX(2540) = 600 pixels (one inch),   ConvX(1000) = 236 (1 cm)
//   inch mode, printer at 600 dpi:         ConvX(1440) = 600
//
// Text is always measured at the printer's density, also in the preview, so
// a page breaks its lines in the same places on screen and on paper; it is
// drawn at the density of the device (the printer, or the preview's zoom).
// Fonts are given in points; a font given in pixels counts at 96 dpi.
//
// The text cursor (WPosLeft, WPosTop) is where write() puts the next text;
// it never goes left of or above (10, 10).

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVariantList>

#include <functional>
#include <vector>

class QPainter;
class QPrinter;

enum TMasEinheit { umCentimeter, umInches };

enum TFillStyle { fsSurface, fsBorder };

// The units per inch every surface and component works in.
int UnitsPerInch();
// umInches: 1440, umCentimeter: 2540.
int UnitsPerInchOf(TMasEinheit einheit);
void SetUnitsPerInch(TMasEinheit einheit);

// A rectangle as the pages are laid out: Right and Bottom are the far edges.
struct TRechteck {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

// The sheet of a printer in its own pixels: the whole sheet, the part the
// printer can reach, and its densities.
struct TBlattMasse {
    int DpiX = 0;
    int DpiY = 0;
    QSize Blatt;           // the whole sheet
    QRect Druckbereich;    // the printable area, within the sheet

    bool Gueltig() const { return DpiX > 0 && DpiY > 0 && !Blatt.isEmpty(); }
    // The unprintable margin at the left and at the top, in printer pixels.
    int RandX() const { return Druckbereich.left(); }
    int RandY() const { return Druckbereich.top(); }

    static TBlattMasse VonDrucker(const QPrinter& printer);
};

// A text as it went onto a page: the page, and its box in device pixels
// (where it was placed, as wide as it was drawn, one line high).
struct TTextFeld {
    int Seite = 0;
    QString Text;
    QRect Pixel;
};

class TMyPreviewCanvas;
// Draws one page: the owner of a document lays out page PageNumber on Canvas.
using TDrawPPEvent = std::function<void(TMyPreviewCanvas& Canvas, int PageNumber)>;

class TMyPreviewCanvas {
public:
    // Where the text cursor starts on a line and the gap between lines.
    static constexpr int LeftStart = 10;
    static constexpr int TopStart = 10;
    static constexpr int Zeilenabstand = 10;

    TMyPreviewCanvas();
    TMyPreviewCanvas(const TMyPreviewCanvas&) = delete;
    TMyPreviewCanvas& operator=(const TMyPreviewCanvas&) = delete;

    double twipX = 0;           // device pixels per logical unit
    double twipY = 0;
    double screenScaleX = 0;    // preview pixels per printer pixel
    double screenScaleY = 0;
    int maxX = 0;               // size of the preview bitmap
    int maxY = 0;
    int pixelsperinchdevice = 0;    // density text is drawn at
    int pixelsperinchprinter = 0;   // density text is measured at
    int offsetx = 0;            // logical offset added before converting
    int offsety = 0;
    int WPosTop = TopStart;
    int WPosLeft = LeftStart;
    bool preview = false;
    int PageNumber = 1;
    int twipMaxX = 0;           // printable width and height, logical units
    int twipMaxY = 0;
    int randUnbedrucktX = 0;    // the sheet's unprintable margin left and top, logical units
    int randUnbedrucktY = 0;

    // Logical to device pixels, rounded to the nearest pixel.
    int ConvX(int x) const;
    int ConvY(int y) const;
    int ConvWidth(int w) const;
    int ConvHeight(int h) const;

    // Draws on painter from now on (not owned; nullptr: nowhere). Pen, brush
    // and font stay the surface's own and go with it to the next painter.
    void SetCanvas(QPainter* painter);
    QPainter* Canvas() const { return PCanvas; }

    // The font of all text; change it in place (Font().setBold(true)).
    QFont& Font() { return screenFont; }
    void SetFont(const QFont& font) { screenFont = font; }
    QFont GetFont() const { return screenFont; }

    QPen Pen() const { return FPen; }
    void SetPen(const QPen& pen);
    void SetPenWidth(int width);
    QBrush Brush() const { return FBrush; }
    void SetBrush(const QBrush& brush);
    // The colour of all text.
    QColor FontColor() const { return FSchriftfarbe; }
    void SetFontColor(const QColor& color) { FSchriftfarbe = color; }

    TMasEinheit Maseinheit() const { return fMaseinheit; }
    void SetMaseinheit(TMasEinheit wert);
    bool IncOffset() const { return fIncOffset; }
    void SetIncOffset(bool wert) { fIncOffset = wert; }

    // The printable area in bitmap pixels, for DrawMargins (set by the preview's zoom).
    void SetDruckbereich(const QRect& pixel) { FDruckbereich = pixel; }

    // Keeps every text drawn from now on in liste (not owned; nullptr: none),
    // so that a laid-out page can be checked for texts running into each other.
    void SetMitschrift(std::vector<TTextFeld>* liste) { FMitschrift = liste; }

    // Measured at the printer's density, in logical units.
    int TextHeight(const QString& text) const;
    int TextWidth(const QString& text) const;

    // The text cut at its end with an ellipsis so that it is at most breite
    // wide (measured as TextWidth measures); empty when not even the
    // ellipsis fits.
    QString Gekuerzt(const QString& text, int breite) const;

    void TextOut(int x, int y, const QString& text);
    // The text at (x, y), cut off at the edges of rect.
    void TextRect(const TRechteck& rect, int x, int y, const QString& text);

    // Arc and Chord: the ellipse in (x1, y1)-(x2, y2), counter-clockwise from
    // the ray towards (x3, y3) to the ray towards (x4, y4).
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void Rectangle(int x1, int y1, int x2, int y2);
    // x3, y3: width and height of the ellipse that rounds the corners.
    void RoundRect(int x1, int y1, int x2, int y2, int x3, int y3);
    void FrameRect(const TRechteck& rect);
    void FillRect(const TRechteck& rect);
    // Only where the pixels can be read back (the preview); a printer page has none.
    void FloodFill(int x, int y, const QColor& color, TFillStyle fillStyle);
    void StretchDraw(const TRechteck& rect, const QImage& graphic);
    // The part source (in the bitmap's own pixels) of bitmap into dest, with
    // the pixels of color painted in the brush colour.
    void BrushCopy(const TRechteck& dest, const QImage& bitmap, const QRect& source, const QColor& color);
    void LineTo(int x, int y);
    void MoveTo(int x, int y);
    void Line(int x1, int y1, int x2, int y2);
    void Line(int x1, int y1, int w);

    // Text flow along the cursor.
    void NeueZeile();
    void write(const QString& astr);
    void writeln(const QString& astr);
    void writeLeft(const QString& astr);
    void writeCenter(const QString& astr);
    void writeRight(const QString& astr);
    void writelnLeft(const QString& astr);
    void writelnCenter(const QString& astr);
    void writelnRight(const QString& astr);
    void writePos(int x, const QString& astr);
    // align 0: at x; 1: ending at x + size; 2: centred in size; others: nothing.
    void writeText(int x, int size, const QString& astr, int align);
    void write(int x, int y, const QString& astr);
    void writeln(int x, int y, const QString& astr);
    void writeText(int x, int y, int size, const QString& astr, int align);
    // By the number of values: (text), (x, text), (x, y, text),
    // (x, size, text, align), (x, y, size, text, align); others: nothing.
    void writ(const QVariantList& V1);
    void writln(const QVariantList& V1);
    bool eofpage() const;
    int LinestoGo(int Pos) const;

    // Preview: the bitmap white again. Printer: a new sheet; false when the
    // printer refused it.
    bool ClearCanvas();
    // Preview: a dotted frame around the printable area.
    void DrawMargins();

private:
    QFont GeraeteSchrift(int dichte) const;
    // Draws text with its top left corner at the device pixel (px, py),
    // as wide as TextWidth measured it.
    void Schreiben(int px, int py, const QString& text);
    QPoint Punkt(int x, int y) const { return {ConvX(x), ConvY(y)}; }
    QRect Pixelrechteck(const TRechteck& r) const;
    void Kreisbogen(int art, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);

    QFont screenFont;
    QPainter* PCanvas = nullptr;
    QPen FPen;
    QBrush FBrush;
    QColor FSchriftfarbe;
    QPoint FStift;    // where LineTo starts, in pixels
    QRect FDruckbereich;
    std::vector<TTextFeld>* FMitschrift = nullptr;
    TMasEinheit fMaseinheit = umInches;
    bool fIncOffset = true;
};

// The margins a page is laid out with: the stored ones, but with offsets
// included (logical (0, 0) on the printable corner) never less than the
// sheet's unprintable margin. Preview and paper get the same values. Only
// the page being laid out uses them: the stored margins stay as the user
// set them, so a preview does not move the margins of every later sheet.
struct TRaender {
    int Links = 0;
    int Oben = 0;
};
TRaender WirksameRaender(const TMyPreviewCanvas& canvas, int randLinks, int randOben);
