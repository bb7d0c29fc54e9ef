/*
 * A drawing surface that takes coordinates in logical units and paints them through a QPainter in
 * device pixels, for both the preview and the printer. Units per inch are one program-wide value,
 * 1440 for inches and 2540 otherwise, set by SetUnitsPerInch and read by every conversion and text
 * measurement. ConvX and ConvY add the page offset and multiply by twipX and twipY. Text is
 * measured with a font sized for pixelsperinchprinter and drawn at pixelsperinchdevice, scaled
 * when the two differ, so preview and print lay out alike. The write family moves a text cursor
 * (WPosLeft, WPosTop); without a painter, drawing calls draw nothing, but the text and pen
 * positions still move.
 */
#include "reports/MyPreviewCanvas.h"

#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Starts at the inch value; SetUnitsPerInch replaces it for every canvas in the program.
int g_unitsPerInch = 1440;

// A font that comes without a density of its own is taken at the screen's.
constexpr int BildschirmDichte = 96;

int Gerundet(double wert)
{
    return static_cast<int>(std::nearbyint(wert));
}

// Example: with the centre at (100,100), the point (200,100) gives 0 and (100,0) gives 90.
double Winkel(double cx, double cy, int x, int y)
{
    // Device y grows downwards, angles count counter-clockwise.
    return std::atan2(cy - y, x - cx) * 180.0 / std::numbers::pi;
}

} // namespace

int UnitsPerInch()
{
    return g_unitsPerInch;
}

int UnitsPerInchOf(TMasEinheit einheit)
{
    // Any unit other than inches is taken as 2540 per inch.
    return einheit == umInches ? 1440 : 2540;
}

void SetUnitsPerInch(TMasEinheit einheit)
{
    g_unitsPerInch = UnitsPerInchOf(einheit);
}

TBlattMasse TBlattMasse::VonDrucker(const QPrinter& printer)
{
    TBlattMasse m;
    m.DpiX = printer.logicalDpiX();
    m.DpiY = printer.logicalDpiY();
    const QRectF blatt = printer.paperRect(QPrinter::DevicePixel);
    const QRectF bereich = printer.pageRect(QPrinter::DevicePixel);
    m.Blatt = QSize(Gerundet(blatt.width()), Gerundet(blatt.height()));
    // The printable area's offset within the paper is the margin the printer cannot reach; its
    // size is the printer's width and height in device pixels.
    m.Druckbereich = QRect(Gerundet(bereich.left() - blatt.left()), Gerundet(bereich.top() - blatt.top()),
                           printer.width(), printer.height());
    return m;
}

// With offsets included, the margins are raised to at least the unprintable ones, e.g. 100 asked
// with 300 unprintable gives 300; without them, the margins stay as asked.
TRaender WirksameRaender(const TMyPreviewCanvas& canvas, int randLinks, int randOben)
{
    if (!canvas.IncOffset())
        return {randLinks, randOben};
    return {std::max(randLinks, canvas.randUnbedrucktX), std::max(randOben, canvas.randUnbedrucktY)};
}

TMyPreviewCanvas::TMyPreviewCanvas()
    : screenFont(QStringLiteral("ARIAL"), 10), FPen(QColor(Qt::black), 1), FBrush(Qt::white),
      FSchriftfarbe(Qt::black)
{
}

int TMyPreviewCanvas::ConvX(int x) const
{
    // Example: x=1000, offsetx=-300, twipX=0.236 gives round(700*0.236) = 165 pixels.
    return Gerundet((static_cast<double>(x) + offsetx) * twipX);
}

int TMyPreviewCanvas::ConvY(int y) const
{
    return Gerundet((static_cast<double>(y) + offsety) * twipY);
}

int TMyPreviewCanvas::ConvWidth(int w) const
{
    // Sizes get no offset, only the scale.
    return Gerundet(w * twipX);
}

int TMyPreviewCanvas::ConvHeight(int h) const
{
    return Gerundet(h * twipY);
}

void TMyPreviewCanvas::SetCanvas(QPainter* painter)
{
    PCanvas = painter;
}

void TMyPreviewCanvas::SetPen(const QPen& pen)
{
    FPen = pen;
}

void TMyPreviewCanvas::SetPenWidth(int width)
{
    FPen.setWidth(width);
}

void TMyPreviewCanvas::SetBrush(const QBrush& brush)
{
    FBrush = brush;
}

void TMyPreviewCanvas::SetMaseinheit(TMasEinheit wert)
{
    fMaseinheit = wert;
    SetUnitsPerInch(wert);
}

QFont TMyPreviewCanvas::GeraeteSchrift(int dichte) const
{
    QFont f = screenFont;
    // A font given in pixels is first turned into points at 96 dpi. Then the pixel size for the
    // target density is computed, at least 1, e.g. 10 pt at 600 dpi gives 83 pixels.
    const double punkte =
        screenFont.pointSizeF() > 0 ? screenFont.pointSizeF() : screenFont.pixelSize() * 72.0 / BildschirmDichte;
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(punkte * dichte / 72.0))));
    return f;
}

int TMyPreviewCanvas::TextHeight(const QString& text) const
{
    Q_UNUSED(text);   // every line of a font is equally high
    // Measured at the printer density when it is known, else at 96, and converted back to units,
    // so the result does not depend on the screen.
    const int dichte = pixelsperinchprinter > 0 ? pixelsperinchprinter : BildschirmDichte;
    const QFontMetrics fm(GeraeteSchrift(dichte));
    return static_cast<int>(static_cast<qint64>(fm.height()) * UnitsPerInch() / dichte);
}

int TMyPreviewCanvas::TextWidth(const QString& text) const
{
    const int dichte = pixelsperinchprinter > 0 ? pixelsperinchprinter : BildschirmDichte;
    const QFontMetrics fm(GeraeteSchrift(dichte));
    return static_cast<int>(static_cast<qint64>(fm.horizontalAdvance(text)) * UnitsPerInch() / dichte);
}

QString TMyPreviewCanvas::Gekuerzt(const QString& text, int breite) const
{
    // Text that fits comes back unchanged, and an empty string comes back if not even an ellipsis
    // fits. Otherwise the result is right-elided text.
    if (TextWidth(text) <= breite)
        return text;
    const QString auslassung(QChar(0x2026));
    if (breite <= 0 || TextWidth(auslassung) > breite)
        return QString();
    const int dichte = pixelsperinchprinter > 0 ? pixelsperinchprinter : BildschirmDichte;
    const QFontMetrics fm(GeraeteSchrift(dichte));
    const int pixel = static_cast<int>(static_cast<qint64>(breite) * dichte / UnitsPerInch());
    QString r = fm.elidedText(text, Qt::ElideRight, pixel);
    // Rounding to whole pixels may leave it a hair too wide.
    while (r.size() > 1 && TextWidth(r) > breite)
        r = fm.elidedText(text, Qt::ElideRight, fm.horizontalAdvance(r) - 1);
    return r;
}

void TMyPreviewCanvas::TextOut(int x, int y, const QString& text)
{
    if (PCanvas)
        Schreiben(ConvX(x), ConvY(y), text);
    // The cursor moves even without a painter, so layouts can be measured without drawing.
    WPosLeft = x + TextWidth(text);
    WPosTop = y;
}

void TMyPreviewCanvas::Schreiben(int px, int py, const QString& text)
{
    const int geraet = pixelsperinchdevice != 0 ? pixelsperinchdevice : BildschirmDichte;
    const int messen = pixelsperinchprinter > 0 ? pixelsperinchprinter : geraet;
    PCanvas->setPen(FSchriftfarbe);
    QRect feld;
    // When the two densities are equal (printing), the font is set directly. In the preview the
    // glyphs of the measuring density are scaled by device over measuring density, e.g. 96/600 =
    // 0.16.
    if (geraet == messen) {
        const QFont f = GeraeteSchrift(geraet);
        PCanvas->setFont(f);
        // The position is the top left corner of the text, not its baseline.
        const QFontMetrics fm(f, PCanvas->device());
        PCanvas->drawText(QPoint(px, py + fm.ascent()), text);
        feld = QRect(px, py, fm.horizontalAdvance(text), fm.height());
    } else {
        // The preview draws the glyphs of the density the text was measured
        // at, scaled down to its own: a font of whole pixels at the zoom's
        // density would be up to half a pixel a character wider or narrower,
        // and the texts of a line would run into each other on screen only.
        const QFont f = GeraeteSchrift(messen);
        const double massstab = static_cast<double>(geraet) / messen;
        const QFontMetrics fm(f);
        PCanvas->save();
        PCanvas->translate(px, py);
        PCanvas->scale(massstab, massstab);
        PCanvas->setFont(f);
        PCanvas->drawText(QPoint(0, fm.ascent()), text);
        PCanvas->restore();
        feld = QRect(px, py, static_cast<int>(std::ceil(fm.horizontalAdvance(text) * massstab)),
                     static_cast<int>(std::ceil(fm.height() * massstab)));
    }
    // Text drawing set the pen to the font colour; the drawing pen is set back here.
    PCanvas->setPen(FPen);
    // When a record list is attached, each drawn text is stored with its page and pixel box.
    if (FMitschrift)
        FMitschrift->push_back({PageNumber, text, feld});
}

void TMyPreviewCanvas::TextRect(const TRechteck& rect, int x, int y, const QString& text)
{
    if (PCanvas) {
        // The clip is saved and restored around the text, so it does not limit later drawing.
        PCanvas->save();
        PCanvas->setClipRect(Pixelrechteck(rect));
        Schreiben(ConvX(x), ConvY(y), text);
        PCanvas->restore();
    }
    // The cursor stays on the line of the text, as after TextOut.
    WPosTop = y;
    WPosLeft = x + TextWidth(text);
}

QRect TMyPreviewCanvas::Pixelrechteck(const TRechteck& r) const
{
    // Right and bottom are the far edges; the last pixel inside lies before them.
    const QPoint a = Punkt(r.Left, r.Top);
    const QPoint b = Punkt(r.Right, r.Bottom);
    // Example: units 0..100 at one pixel per unit give pixels 0..99.
    return QRect(a, QPoint(b.x() - 1, b.y() - 1)).normalized();
}

void TMyPreviewCanvas::Kreisbogen(int art, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    if (!PCanvas)
        return;
    const QRect r = Pixelrechteck({x1, y1, x2, y2});
    const double cx = (ConvX(x1) + ConvX(x2)) / 2.0;
    const double cy = (ConvY(y1) + ConvY(y2)) / 2.0;
    const double start = Winkel(cx, cy, ConvX(x3), ConvY(y3));
    // The arc runs counter-clockwise from the ray to (x3,y3) to the ray to (x4,y4). The span is
    // forced into (0,360], so equal rays give a full ellipse.
    double spanne = Winkel(cx, cy, ConvX(x4), ConvY(y4)) - start;
    while (spanne <= 0)
        spanne += 360;
    PCanvas->setPen(FPen);
    PCanvas->setBrush(FBrush);
    // Qt takes angles in sixteenths of a degree. art 0 draws an open arc; any other value draws a
    // closed chord.
    const int a = Gerundet(start * 16);
    const int s = Gerundet(spanne * 16);
    if (art == 0)
        PCanvas->drawArc(r, a, s);
    else
        PCanvas->drawChord(r, a, s);
}

void TMyPreviewCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    Kreisbogen(0, x1, y1, x2, y2, x3, y3, x4, y4);
}

void TMyPreviewCanvas::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    Kreisbogen(1, x1, y1, x2, y2, x3, y3, x4, y4);
}

void TMyPreviewCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    if (!PCanvas)
        return;
    PCanvas->setPen(FPen);
    PCanvas->setBrush(FBrush);
    PCanvas->drawRect(Pixelrechteck({x1, y1, x2, y2}));
}

void TMyPreviewCanvas::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3)
{
    if (!PCanvas)
        return;
    PCanvas->setPen(FPen);
    PCanvas->setBrush(FBrush);
    // The corners are a size: the page offset has no place in them.
    PCanvas->drawRoundedRect(Pixelrechteck({x1, y1, x2, y2}), ConvWidth(x3) / 2.0, ConvHeight(y3) / 2.0);
}

void TMyPreviewCanvas::FrameRect(const TRechteck& rect)
{
    if (!PCanvas)
        return;
    // The frame is drawn one pixel wide in the brush colour, not the pen; the pen is set back
    // afterwards.
    PCanvas->setPen(QPen(FBrush.color(), 1));
    PCanvas->setBrush(Qt::NoBrush);
    PCanvas->drawRect(Pixelrechteck(rect));
    PCanvas->setPen(FPen);
}

void TMyPreviewCanvas::FillRect(const TRechteck& rect)
{
    if (PCanvas)
        PCanvas->fillRect(Pixelrechteck(rect), FBrush);
}

void TMyPreviewCanvas::FloodFill(int x, int y, const QColor& color, TFillStyle fillStyle)
{
    if (!PCanvas)
        return;
    // Works only when the painter draws on a QImage and the start lies inside it.
    const auto* bild = dynamic_cast<const QImage*>(PCanvas->device());
    const QPoint start = Punkt(x, y);
    if (!bild || !bild->rect().contains(start))
        return;
    const QRgb ziel = color.rgb();
    const int w = bild->width();
    const int h = bild->height();
    auto fuellen = [&](int px, int py) {
        // Alpha is ignored. fsSurface fills the connected area of the given colour; any other
        // style fills up to a border of that colour.
        const bool gleich = (bild->pixel(px, py) & 0xFFFFFF) == (ziel & 0xFFFFFF);
        return fillStyle == fsSurface ? gleich : !gleich;
    };
    if (!fuellen(start.x(), start.y()))
        return;
    // Spans of one row at a time; painting waits until the area is known.
    std::vector<char> besucht(static_cast<size_t>(w) * h, 0);
    std::vector<QPoint> offen{start};
    std::vector<QRect> spannen;
    while (!offen.empty()) {
        const QPoint p = offen.back();
        offen.pop_back();
        const size_t index = static_cast<size_t>(p.y()) * w + p.x();
        // Points pushed by a neighbouring span that are already filled or do not match are
        // skipped.
        if (besucht[index] || !fuellen(p.x(), p.y()))
            continue;
        // The span grows left and right along the row while pixels match and are not yet visited.
        int links = p.x();
        while (links > 0 && !besucht[index - (p.x() - links) - 1] && fuellen(links - 1, p.y()))
            --links;
        int rechts = p.x();
        while (rechts + 1 < w && !besucht[index + (rechts - p.x()) + 1] && fuellen(rechts + 1, p.y()))
            ++rechts;
        // Each pixel of the span queues the pixels above and below; they are filtered when popped.
        for (int i = links; i <= rechts; ++i) {
            besucht[static_cast<size_t>(p.y()) * w + i] = 1;
            if (p.y() > 0)
                offen.emplace_back(i, p.y() - 1);
            if (p.y() + 1 < h)
                offen.emplace_back(i, p.y() + 1);
        }
        spannen.emplace_back(QPoint(links, p.y()), QPoint(rechts, p.y()));
    }
    // Painting after the search keeps the fill from changing the pixels still being tested.
    for (const QRect& s : spannen)
        PCanvas->fillRect(s, FBrush);
}

void TMyPreviewCanvas::StretchDraw(const TRechteck& rect, const QImage& graphic)
{
    if (PCanvas)
        PCanvas->drawImage(Pixelrechteck(rect), graphic);
}

void TMyPreviewCanvas::BrushCopy(const TRechteck& dest, const QImage& bitmap, const QRect& source, const QColor& color)
{
    if (!PCanvas)
        return;
    // Pixels of the source part equal in RGB to color take the brush colour; then the part is
    // stretched into dest.
    QImage teil = bitmap.copy(source).convertToFormat(QImage::Format_ARGB32);
    const QRgb alt = color.rgb() & 0xFFFFFF;
    const QRgb neu = FBrush.color().rgba();
    for (int py = 0; py < teil.height(); ++py) {
        auto* zeile = reinterpret_cast<QRgb*>(teil.scanLine(py));
        for (int px = 0; px < teil.width(); ++px) {
            if ((zeile[px] & 0xFFFFFF) == alt)
                zeile[px] = neu;
        }
    }
    PCanvas->drawImage(Pixelrechteck(dest), teil);
}

void TMyPreviewCanvas::LineTo(int x, int y)
{
    const QPoint p = Punkt(x, y);
    if (PCanvas) {
        PCanvas->setPen(FPen);
        // FStift holds pixels; the line starts at the point of the last MoveTo or LineTo.
        PCanvas->drawLine(FStift, p);
    }
    FStift = p;
}

void TMyPreviewCanvas::MoveTo(int x, int y)
{
    FStift = Punkt(x, y);
    // The text cursor moves as well, but never before LeftStart or TopStart.
    WPosLeft = std::max(x, LeftStart);
    WPosTop = std::max(y, TopStart);
}

void TMyPreviewCanvas::Line(int x1, int y1, int x2, int y2)
{
    MoveTo(x1, y1);
    LineTo(x2, y2);
}

void TMyPreviewCanvas::Line(int x1, int y1, int w)
{
    Line(x1, y1, x1 + w, y1);
}

void TMyPreviewCanvas::NeueZeile()
{
    WPosLeft = LeftStart;
    // The line height is that of 'X' plus Zeilenabstand, in units.
    WPosTop += TextHeight(QStringLiteral("X")) + Zeilenabstand;
}

void TMyPreviewCanvas::write(const QString& astr)
{
    TextOut(WPosLeft, WPosTop, astr);
}

void TMyPreviewCanvas::writeln(const QString& astr)
{
    write(astr);
    NeueZeile();
}

void TMyPreviewCanvas::writeLeft(const QString& astr)
{
    WPosLeft = LeftStart;
    write(astr);
}

void TMyPreviewCanvas::writeCenter(const QString& astr)
{
    // Centres the text on half of twipMaxX.
    WPosLeft = twipMaxX / 2 - TextWidth(astr) / 2;
    write(astr);
}

void TMyPreviewCanvas::writeRight(const QString& astr)
{
    // The right edge stays LeftStart away from twipMaxX.
    WPosLeft = twipMaxX - TextWidth(astr) - LeftStart;
    write(astr);
}

void TMyPreviewCanvas::writelnLeft(const QString& astr)
{
    writeLeft(astr);
    NeueZeile();
}

void TMyPreviewCanvas::writelnCenter(const QString& astr)
{
    writeCenter(astr);
    NeueZeile();
}

void TMyPreviewCanvas::writelnRight(const QString& astr)
{
    writeRight(astr);
    NeueZeile();
}

void TMyPreviewCanvas::writePos(int x, const QString& astr)
{
    TextOut(x, WPosTop, astr);
}

void TMyPreviewCanvas::writeText(int x, int size, const QString& astr, int align)
{
    // align 0 is left, 1 right within size and 2 centred; other values write nothing. Example:
    // x=1000, size=2000 and a width of 500 give 2500 right-aligned and 1750 centred.
    switch (align) {
    case 0:
        TextOut(x, WPosTop, astr);
        break;
    case 1:
        TextOut(x + size - TextWidth(astr), WPosTop, astr);
        break;
    case 2:
        TextOut(x + (size - TextWidth(astr)) / 2, WPosTop, astr);
        break;
    default:
        break;
    }
}

void TMyPreviewCanvas::write(int x, int y, const QString& astr)
{
    MoveTo(x, y);
    write(astr);
}

void TMyPreviewCanvas::writeln(int x, int y, const QString& astr)
{
    MoveTo(x, y);
    writeln(astr);
}

void TMyPreviewCanvas::writeText(int x, int y, int size, const QString& astr, int align)
{
    MoveTo(x, y);
    writeText(x, size, astr, align);
}

void TMyPreviewCanvas::writ(const QVariantList& V1)
{
    auto zahl = [&V1](int i) { return V1.at(i).toInt(); };
    auto text = [&V1](int i) { return V1.at(i).toString(); };
    // The count chooses the form: 1 is text; 2 is x and text; 3 is x, y and text; 4 is x, size,
    // text and align on the current line; 5 is x, y, size, text and align. Any other count does
    // nothing.
    switch (V1.size()) {
    case 1:
        write(text(0));
        break;
    case 2:
        writePos(zahl(0), text(1));
        break;
    case 3:
        MoveTo(zahl(0), zahl(1));
        write(text(2));
        break;
    case 4:
        writeText(zahl(0), zahl(1), text(2), zahl(3));
        break;
    case 5:
        MoveTo(zahl(0), zahl(1));
        writeText(zahl(0), zahl(2), text(3), zahl(4));
        break;
    default:
        break;
    }
}

void TMyPreviewCanvas::writln(const QVariantList& V1)
{
    writ(V1);
    // Writing an empty string only moves to the next line.
    writeln(QString());
}

bool TMyPreviewCanvas::eofpage() const
{
    // True when another line of X's height would pass twipMaxY.
    return WPosTop + TextHeight(QStringLiteral("X")) > twipMaxY;
}

int TMyPreviewCanvas::LinestoGo(int Pos) const
{
    const int h = TextHeight(QStringLiteral("X"));
    // Whole lines left below Pos, or 0 when the font has no height, e.g. twipMaxY 27000, Pos 25000
    // and height 450 give 4.
    return h > 0 ? (twipMaxY - Pos) / h : 0;
}

bool TMyPreviewCanvas::ClearCanvas()
{
    if (!PCanvas)
        return true;
    // In the preview the page is painted white. On a printer a new page is requested, and the
    // result is false if the device is not paged or refuses.
    if (preview) {
        PCanvas->fillRect(0, 0, maxX, maxY, Qt::white);
        return true;
    }
    auto* drucker = dynamic_cast<QPagedPaintDevice*>(PCanvas->device());
    return drucker && drucker->newPage();
}

void TMyPreviewCanvas::DrawMargins()
{
    // The printable area is drawn dotted, in the preview only.
    if (!PCanvas || !preview)
        return;
    PCanvas->setPen(QPen(QColor(Qt::black), 1, Qt::DotLine));
    PCanvas->setBrush(Qt::NoBrush);
    PCanvas->drawRect(FDruckbereich.adjusted(0, 0, -1, -1));
    FPen.setStyle(Qt::SolidLine);
    PCanvas->setPen(FPen);
}
