/*
 * Keeps the preview canvas's scale values in step with the printer sheet and the zoom, and paints
 * one page into a bitmap. SetZoom derives every size from the sheet set by SetBlatt and does
 * nothing without a valid one. Zeichnen then lends the canvas a painter on that bitmap for the
 * length of one paint.
 */
#include "reports/VorschauSeite.h"

#include <QPainter>

#include <cmath>

namespace {

int Gerundet(double wert)
{
    // Rounds to the nearest integer, with halves to even under the default rounding mode.
    return static_cast<int>(std::nearbyint(wert));
}

// Ends the painter's use of the surface however the paint callback ends.
class TMaler {
public:
    TMaler(TMyPreviewCanvas& canvas, QImage& bild) : m_canvas(canvas), m_painter(&bild)
    {
        m_painter.setRenderHint(QPainter::Antialiasing, false);
        m_painter.setRenderHint(QPainter::TextAntialiasing, true);
        m_canvas.SetCanvas(&m_painter);
    }
    // Cleared before the painter member is destroyed, so the canvas never keeps a painter that has
    // ended.
    ~TMaler() { m_canvas.SetCanvas(nullptr); }

private:
    TMyPreviewCanvas& m_canvas;
    QPainter m_painter;
};

} // namespace

TVorschauSeite::TVorschauSeite()
{
    FPreCanvas.preview = true;
    FPreCanvas.SetMaseinheit(umInches);
    FPreCanvas.SetIncOffset(true);
}

void TVorschauSeite::SetBlatt(const TBlattMasse& blatt)
{
    FBlatt = blatt;
    FPreCanvas.pixelsperinchprinter = blatt.DpiX;
}

void TVorschauSeite::SetZoom(int ppi)
{
    FZoom = ppi;
    // The zoom is stored even when nothing can be computed; a later SetZoom with a valid sheet
    // does the work.
    if (!FBlatt.Gueltig() || ppi <= 0)
        return;
    TMyPreviewCanvas& c = FPreCanvas;
    const int upi = UnitsPerInch();
    const qint64 dpiX = FBlatt.DpiX;
    const qint64 dpiY = FBlatt.DpiY;
    c.randUnbedrucktX = static_cast<int>(FBlatt.RandX() * upi / dpiX);
    c.randUnbedrucktY = static_cast<int>(FBlatt.RandY() * upi / dpiY);
    if (c.IncOffset()) {
        c.offsetx = c.randUnbedrucktX;
        c.offsety = c.randUnbedrucktY;
    } else {
        c.offsetx = 0;
        c.offsety = 0;
    }
    // Bitmap size in pixels. At 144 ppi, a 1200 dpi A4 sheet gives 144*9917/1200 = 1190.04, so
    // 1190 wide, and 144*14033/1200 = 1683.96, so 1684 high.
    const int g = Gerundet(static_cast<double>(ppi) * FBlatt.Blatt.width() / dpiX);
    const int f = Gerundet(static_cast<double>(ppi) * FBlatt.Blatt.height() / dpiY);
    c.twipMaxX = static_cast<int>(FBlatt.Druckbereich.width() * upi / dpiX);
    c.twipMaxY = static_cast<int>(FBlatt.Druckbereich.height() * upi / dpiY);
    c.screenScaleX = static_cast<double>(g) / FBlatt.Blatt.width();
    c.screenScaleY = static_cast<double>(f) / FBlatt.Blatt.height();
    c.twipX = static_cast<double>(ppi) / upi;
    c.twipY = c.twipX;
    c.maxX = g;
    c.maxY = f;
    c.pixelsperinchdevice = ppi;
    const QRect& d = FBlatt.Druckbereich;
    // Each edge is rounded on its own and the size taken as the difference, so both edges of the
    // printable area land on the pixels their positions round to.
    const int links = Gerundet(double(ppi) * d.left() / dpiX);
    const int oben = Gerundet(double(ppi) * d.top() / dpiY);
    const int rechts = Gerundet(double(ppi) * (d.left() + d.width()) / dpiX);
    const int unten = Gerundet(double(ppi) * (d.top() + d.height()) / dpiY);
    c.SetDruckbereich(QRect(links, oben, rechts - links, unten - oben));
    FBild = QImage(g, f, QImage::Format_RGB32);
    FBild.fill(Qt::white);
}

void TVorschauSeite::Zeichnen()
{
    if (FBild.isNull())
        return;
    TMaler maler(FPreCanvas, FBild);
    FPreCanvas.ClearCanvas();
    if (FDrawMargins)
        FPreCanvas.DrawMargins();
    if (FPaintEvent)
        FPaintEvent(FPreCanvas, FPreCanvas.PageNumber);
}
