// The drawing surface on its own: logical units in both measures, the text
// cursor, text placement and the shapes whose sizes must not move with the
// page offset.
#include "reports/MyPreview.h"
#include "reports/MyPreviewCanvas.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// A surface as a printer run sets it up: dpiX by dpiY pixels per inch.
void WieDrucker(TMyPreviewCanvas& c, TMasEinheit einheit, int dpiX, int dpiY, int offsetx = 0, int offsety = 0)
{
    // UnitsPerInch follows the last SetMaseinheit, so the unit has to be set before twipX/twipY
    // are derived. twipX/twipY are pixels per logical unit; at 600 dpi in centimetre mode that is
    // 600/2540.
    c.SetMaseinheit(einheit);
    c.pixelsperinchprinter = dpiX;
    c.pixelsperinchdevice = dpiX;
    c.twipX = double(dpiX) / UnitsPerInch();
    c.twipY = double(dpiY) / UnitsPerInch();
    c.offsetx = offsetx;
    c.offsety = offsety;
    // The printable area in logical units. writeCenter and writeRight measure against twipMaxX,
    // and eofpage measures against twipMaxY.
    c.twipMaxX = 19000;
    c.twipMaxY = 27700;
}

// Where the last text began: TextOut leaves the cursor at its right end.
int TextBeginn(TMyPreviewCanvas& c, const QString& text)
{
    return c.WPosLeft - c.TextWidth(text);
}

// Anti-aliased edges count as drawn only when darker than mid-grey.
bool IstDunkel(const QImage& bild, int x, int y)
{
    return qGray(bild.pixel(x, y)) < 128;
}

int DunklePunkte(const QImage& bild)
{
    int n = 0;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            n += IstDunkel(bild, x, y) ? 1 : 0;
    return n;
}

// One conversion case: the unit, density and offset of the surface, the logical value, and the
// four results expected in pixels.
struct UmrechnungsFall {
    TMasEinheit einheit;
    int dpiX, dpiY, offsetx, offsety;
    int logisch;
    int erwartetX, erwartetY, erwartetBreite, erwartetHoehe;
};

} // namespace

TEST(MyPreviewCanvas, ConvertsLogicalUnitsInBothMeasures)
{
    // Results round to the nearest pixel: 1000 × 600/2540 = 236.2 gives 236, and 8500 × 1200/2540
    // = 4015.7 gives 4016. The offset is added in logical units before converting: (1000 + 500) ×
    // 1200/2540 = 708.7 gives 709, while the width stays 472.
    const UmrechnungsFall faelle[] = {
        // one inch is 2540 hundredths of a millimetre, 1 cm is 1000 of them
        {umCentimeter, 600, 600, 0, 0, 2540, 600, 600, 600, 600},
        {umCentimeter, 600, 600, 0, 0, 1000, 236, 236, 236, 236},
        {umCentimeter, 1200, 600, 0, 0, 8500, 4016, 2008, 4016, 2008},
        // the offset moves positions, never sizes
        {umCentimeter, 1200, 1200, 500, -500, 1000, 709, 236, 472, 472},
        // one inch is 1440 twips
        {umInches, 600, 600, 0, 0, 1440, 600, 600, 600, 600},
        {umInches, 600, 300, 0, 0, 100, 42, 21, 42, 21},
        {umInches, 72, 72, 720, 0, 1440, 108, 72, 72, 72},
        {umInches, 36, 36, 0, 0, -1440, -36, -36, -36, -36},
    };
    for (const UmrechnungsFall& f : faelle) {
        TMyPreviewCanvas c;
        WieDrucker(c, f.einheit, f.dpiX, f.dpiY, f.offsetx, f.offsety);
        SCOPED_TRACE(testing::Message() << "Einheit " << f.einheit << ", " << f.dpiX << "x" << f.dpiY << " dpi, "
                                        << f.logisch);
        EXPECT_EQ(c.ConvX(f.logisch), f.erwartetX);
        EXPECT_EQ(c.ConvY(f.logisch), f.erwartetY);
        EXPECT_EQ(c.ConvWidth(f.logisch), f.erwartetBreite);
        EXPECT_EQ(c.ConvHeight(f.logisch), f.erwartetHoehe);
    }
}

TEST(MyPreviewCanvas, TheLastUnitSetWinsForEverySurfaceAndComponent)
{
    // Building a TMyPreview sets centimetres for everything, since the unit is global rather than
    // held by each surface.
    TMyPreview komponente;   // centimetre mode from the start
    EXPECT_EQ(UnitsPerInch(), 2540);
    TMyPreviewCanvas a;
    TMyPreviewCanvas b;
    WieDrucker(a, umCentimeter, 1200, 1200);
    WieDrucker(b, umCentimeter, 1200, 1200);
    const int breiteCm = a.TextWidth(QStringLiteral("Flugbuch"));

    b.SetMaseinheit(umInches);
    EXPECT_EQ(UnitsPerInch(), 1440);
    // Surface a was never told, but measures in twips now as well.
    EXPECT_NEAR(a.TextWidth(QStringLiteral("Flugbuch")), breiteCm * 1440 / 2540, 1);

    komponente.SetMaseinheit(umCentimeter);
    EXPECT_EQ(UnitsPerInch(), 2540);
    EXPECT_EQ(a.TextWidth(QStringLiteral("Flugbuch")), breiteCm);
}

TEST(MyPreviewCanvas, MeasuresTextAtThePrintersDensityWhateverItDrawsAt)
{
    TMyPreviewCanvas c;
    WieDrucker(c, umCentimeter, 1200, 1200);
    const QString text = QStringLiteral("DHLH XXXX XXXX XX:XX XX:XX XXXX XXXX ");
    const int breite = c.TextWidth(text);
    const int hoehe = c.TextHeight(QStringLiteral("X"));
    // Measuring uses pixelsperinchprinter, so a smaller device density changes drawing but not
    // layout.
    c.pixelsperinchdevice = 36;   // a preview at "25%"
    EXPECT_EQ(c.TextWidth(text), breite);
    EXPECT_EQ(c.TextHeight(QStringLiteral("X")), hoehe);

    // A 10 point line is a little more than 10/72 inch high.
    EXPECT_GT(hoehe, 10 * 2540 / 72);
    EXPECT_LT(hoehe, 10 * 2540 / 72 * 3 / 2);
    // Font() is changed in place and measuring follows it at once; double the size gives about
    // double the width and height.
    c.Font().setPointSize(20);
    EXPECT_NEAR(c.TextHeight(QStringLiteral("X")), 2 * hoehe, hoehe / 10);
    EXPECT_NEAR(c.TextWidth(text), 2 * breite, breite / 20);
}

TEST(MyPreviewCanvas, MoveToDrawsFromTheExactPointButKeepsTheCursorInside)
{
    QImage bild(100, 100, QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter painter(&bild);
    TMyPreviewCanvas c;
    WieDrucker(c, umInches, 72, 72);
    c.SetCanvas(&painter);

    // Drawing starts at the exact point, but the text cursor never goes below 10 on either axis.
    c.MoveTo(0, 0);
    EXPECT_EQ(c.WPosLeft, 10);
    EXPECT_EQ(c.WPosTop, 10);
    // At 72 dpi, 1440 twips are 72 pixels, so the line covers columns 0 to about 71 of row 0.
    c.LineTo(1440, 0);   // one inch along the top edge
    EXPECT_EQ(c.WPosLeft, 10) << "LineTo leaves the text cursor alone";
    painter.end();
    EXPECT_TRUE(IstDunkel(bild, 0, 0));
    EXPECT_TRUE(IstDunkel(bild, 71, 0));
    EXPECT_FALSE(IstDunkel(bild, 75, 0));
    EXPECT_FALSE(IstDunkel(bild, 0, 2));

    // Without a painter, MoveTo still moves the cursor with the same lower limit of 10.
    c.SetCanvas(nullptr);
    c.MoveTo(-50, 3);
    EXPECT_EQ(c.WPosLeft, 10);
    EXPECT_EQ(c.WPosTop, 10);
    c.MoveTo(500, 700);
    EXPECT_EQ(c.WPosLeft, 500);
    EXPECT_EQ(c.WPosTop, 700);
}

TEST(MyPreviewCanvas, EndOfPageComesOneUnitAfterTheLastFullLine)
{
    TMyPreviewCanvas c;
    WieDrucker(c, umCentimeter, 1200, 1200);
    const int h = c.TextHeight(QStringLiteral("X"));
    // A line fits while WPosTop + height ≤ twipMaxY; one unit more ends the page.
    c.WPosTop = c.twipMaxY - h;
    EXPECT_FALSE(c.eofpage()) << "a line ending exactly on the printable height still fits";
    c.WPosTop += 1;
    EXPECT_TRUE(c.eofpage());

    // LinestoGo counts whole line heights between the given top and twipMaxY, rounding down: 3h
    // fits 3, one unit less than 3h fits only 2.
    EXPECT_EQ(c.LinestoGo(c.twipMaxY - 3 * h), 3);
    EXPECT_EQ(c.LinestoGo(c.twipMaxY - 3 * h + 1), 2);
    EXPECT_EQ(c.LinestoGo(c.twipMaxY), 0);
}

TEST(MyPreviewCanvas, WriteTextAlignsInItsField)
{
    TMyPreviewCanvas c;
    WieDrucker(c, umCentimeter, 1200, 1200);
    const QString kurz = QStringLiteral("MUC");
    const QString lang = QStringLiteral("Frankfurt am Main Flughafen");
    const int wk = c.TextWidth(kurz);
    const int wl = c.TextWidth(lang);
    ASSERT_GT(wl, 3000);

    struct Fall {
        QString text;
        int align;
        int erwartet;
    } faelle[] = {
        {kurz, 0, 2000},
        {kurz, 1, 2000 + 3000 - wk},
        {kurz, 2, 2000 + (3000 - wk) / 2},
        // wider than the field: right-aligned it starts left of x
        {lang, 1, 2000 + 3000 - wl},
        {lang, 2, 2000 + (3000 - wl) / 2},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.text.toStdString() << " align " << f.align);
        // Each writeText starts with a MoveTo to (x, y), which sets WPosTop whatever the
        // alignment.
        c.writeText(2000, 5000, 3000, f.text, f.align);
        EXPECT_EQ(TextBeginn(c, f.text), f.erwartet);
        EXPECT_EQ(c.WPosTop, 5000);
    }
    EXPECT_LT(2000 + 3000 - wl, 2000);

    c.writeText(2000, 6000, 3000, kurz, 3);
    EXPECT_EQ(c.WPosLeft, 2000) << "align 3 writes nothing; only the MoveTo happened";
    EXPECT_EQ(c.WPosTop, 6000);
}

TEST(MyPreviewCanvas, AlignThreeDrawsNothingAndAlignZeroDraws)
{
    QImage bild(300, 300, QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter painter(&bild);
    TMyPreviewCanvas c;
    WieDrucker(c, umInches, 72, 72);
    c.SetCanvas(&painter);
    c.writeText(100, 100, 2000, QStringLiteral("WWW"), 3);
    painter.end();
    EXPECT_EQ(DunklePunkte(bild), 0);

    // The image is reused: align 3 left it white, so any dark pixel now comes from align 0.
    painter.begin(&bild);
    c.writeText(100, 100, 2000, QStringLiteral("WWW"), 0);
    painter.end();
    EXPECT_GT(DunklePunkte(bild), 20);
}

TEST(MyPreviewCanvas, TextFlowFollowsTheCursor)
{
    TMyPreviewCanvas c;
    WieDrucker(c, umCentimeter, 1200, 1200);
    const int h = c.TextHeight(QStringLiteral("X"));
    const QString t = QStringLiteral("Seite 1");
    const int w = c.TextWidth(t);

    // write(x, y, …) places the text and leaves the cursor at its right end. The next write
    // without a position goes on from there.
    c.write(3000, 4000, t);
    EXPECT_EQ(TextBeginn(c, t), 3000);
    c.write(QStringLiteral(" von 3"));
    EXPECT_EQ(TextBeginn(c, QStringLiteral(" von 3")), 3000 + w) << "write goes on where the text ended";

    // A new line returns to the left limit 10 and goes down one text height plus 10.
    c.writeln(QString());
    EXPECT_EQ(c.WPosLeft, 10);
    EXPECT_EQ(c.WPosTop, 4000 + h + 10);

    // writeCenter centres on twipMaxX: 9500 − w/2. writeRight ends 10 units before twipMaxX, and
    // writeLeft starts at 10.
    c.writeCenter(t);
    EXPECT_EQ(TextBeginn(c, t), 19000 / 2 - w / 2);
    c.writeRight(t);
    EXPECT_EQ(TextBeginn(c, t), 19000 - w - 10);
    c.writeLeft(t);
    EXPECT_EQ(TextBeginn(c, t), 10);

    c.writelnRight(t);
    EXPECT_EQ(c.WPosTop, 4000 + 2 * (h + 10));
    c.writePos(7000, t);
    EXPECT_EQ(TextBeginn(c, t), 7000);
    EXPECT_EQ(c.WPosTop, 4000 + 2 * (h + 10));

    // The text is placed at the given point, not at the rectangle's corner, and the cursor takes
    // that point's row.
    c.TextRect({1000, 9000, 5000, 9500}, 1200, 9100, t);
    EXPECT_EQ(c.WPosTop, 9100) << "the cursor stays on the text's own line";
    EXPECT_EQ(TextBeginn(c, t), 1200);
}

TEST(MyPreviewCanvas, WritTakesItsArgumentsByTheirNumber)
{
    TMyPreviewCanvas c;
    WieDrucker(c, umCentimeter, 1200, 1200);
    const QString t = QStringLiteral("LH 400");
    const int w = c.TextWidth(t);
    struct Fall {
        QVariantList werte;
        int links, oben;   // where the text began; -1: nothing written
    } faelle[] = {
        {{t}, 2500, 3000},
        {{4000, t}, 4000, 3000},
        {{5000, 6000, t}, 5000, 6000},
        {{4000, 2000, t, 1}, 4000 + 2000 - w, 3000},
        {{5000, 6000, 2000, t, 2}, 5000 + (2000 - w) / 2, 6000},
        {{}, -1, -1},
        {{1, 2, 3, 4, 5, 6}, -1, -1},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.werte.size() << " Werte");
        c.WPosLeft = 2500;
        c.WPosTop = 3000;
        c.writ(f.werte);
        if (f.links < 0) {
            EXPECT_EQ(c.WPosLeft, 2500);
            EXPECT_EQ(c.WPosTop, 3000);
        } else {
            EXPECT_EQ(TextBeginn(c, t), f.links);
            EXPECT_EQ(c.WPosTop, f.oben);
        }
    }
    c.WPosTop = 3000;
    // writln writes like writ and then starts a new line, back at 10.
    c.writln({QStringLiteral("x")});
    EXPECT_EQ(c.WPosLeft, 10);
    EXPECT_EQ(c.WPosTop, 3000 + c.TextHeight(QStringLiteral("X")) + 10);
}

TEST(MyPreviewCanvas, RoundedCornersKeepTheirSizeWhateverTheOffset)
{
    auto zeichne = [](int offset) {
        QImage bild(240, 240, QImage::Format_RGB32);
        bild.fill(Qt::white);
        QPainter painter(&bild);
        TMyPreviewCanvas c;
        // An offset of 200 twips at 144 dpi is 20 pixels. Radii converted with the offset would
        // make the two images differ beyond the shift.
        WieDrucker(c, umInches, 144, 144, offset, offset);
        c.SetCanvas(&painter);
        c.SetBrush(Qt::black);
        c.RoundRect(100, 100, 1100, 1100, 600, 600);
        return bild;
    };
    const QImage ohne = zeichne(0);
    const QImage mit = zeichne(200);   // 20 pixels further right and down
    int verschieden = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            verschieden += IstDunkel(ohne, x, y) != IstDunkel(mit, x + 20, y + 20) ? 1 : 0;
    EXPECT_EQ(verschieden, 0);
}

TEST(MyPreviewCanvas, FloodFillFillsTheEnclosedAreaInThePreview)
{
    QImage bild(200, 200, QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter painter(&bild);
    TMyPreviewCanvas c;
    WieDrucker(c, umInches, 144, 144);
    // With preview set, FloodFill works on the drawn image. The frame of 100..1000 twips at 144
    // dpi is 10..100 pixels.
    c.preview = true;
    c.SetCanvas(&painter);
    c.SetBrush(Qt::NoBrush);
    c.Rectangle(100, 100, 1000, 1000);
    c.SetBrush(QColor(Qt::red));
    // fsSurface fills the white area connected to the point, stopping at the black frame.
    c.FloodFill(500, 500, Qt::white, fsSurface);
    painter.end();
    EXPECT_EQ(QColor(bild.pixel(50, 50)), QColor(Qt::red));
    EXPECT_EQ(QColor(bild.pixel(150, 150)), QColor(Qt::white)) << "outside the frame";
    EXPECT_EQ(QColor(bild.pixel(10, 50)), QColor(Qt::black)) << "the frame itself";

    painter.begin(&bild);
    c.SetCanvas(&painter);
    c.SetBrush(QColor(Qt::blue));
    // fsBorder fills everything up to black, here the red area inside the frame.
    c.FloodFill(500, 500, Qt::black, fsBorder);
    painter.end();
    EXPECT_EQ(QColor(bild.pixel(50, 50)), QColor(Qt::blue));
    EXPECT_EQ(QColor(bild.pixel(150, 150)), QColor(Qt::white));
}

TEST(MyPreviewCanvas, EffectiveMarginsNeverReachIntoTheUnprintableMarginNorChangeTheStoredOnes)
{
    TMyPreviewCanvas c;
    c.randUnbedrucktX = 1500;
    c.randUnbedrucktY = 400;
    int randLinks = 1000;
    int randOben = 1000;
    // The effective margin is the larger of stored and unprintable: left max(1000, 1500) = 1500,
    // top max(1000, 400) = 1000.
    TRaender r = WirksameRaender(c, randLinks, randOben);
    EXPECT_EQ(r.Links, 1500);
    EXPECT_EQ(r.Oben, 1000);
    EXPECT_EQ(randLinks, 1000);

    c.SetIncOffset(false);   // (0, 0) on the sheet's corner: the stored margins as they are
    r = WirksameRaender(c, randLinks, randOben);
    EXPECT_EQ(r.Links, 1000);
    EXPECT_EQ(r.Oben, 1000);
}

TEST(MyPreviewCanvas, BrushCopyTakesItsSourceInTheBitmapsOwnPixels)
{
    QImage quelle(10, 10, QImage::Format_RGB32);
    quelle.fill(Qt::red);
    for (int y = 0; y < 10; ++y)
        for (int x = 5; x < 10; ++x)
            quelle.setPixel(x, y, QColor(Qt::green).rgb());

    QImage bild(200, 200, QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter painter(&bild);
    TMyPreviewCanvas c;
    WieDrucker(c, umInches, 144, 144, 200, 200);   // 20 pixels of page offset
    c.SetCanvas(&painter);
    c.SetBrush(QColor(Qt::blue));
    // The source rectangle is in the bitmap's own pixels. The target is 0..500 twips, 0..50
    // pixels, and the offset moves it to 20..70.
    c.BrushCopy({0, 0, 500, 500}, quelle, QRect(5, 0, 5, 10), Qt::red);   // the green half only
    // Target 600..1100 twips lands at 80..130 pixels. The red left half covers about 80..105 and
    // takes the brush colour; the green right half covers 105..130.
    c.BrushCopy({600, 0, 1100, 500}, quelle, QRect(0, 0, 10, 10), Qt::red);
    painter.end();
    EXPECT_EQ(QColor(bild.pixel(30, 30)), QColor(Qt::green)) << "the page offset moves the target, not the source";
    EXPECT_EQ(QColor(bild.pixel(82, 30)), QColor(Qt::blue)) << "red became the brush colour";
    EXPECT_EQ(QColor(bild.pixel(128, 30)), QColor(Qt::green));
}

TEST(MyPreviewCanvas, ArcsRunCounterClockwiseFromTheFirstRayToTheSecond)
{
    auto zeichne = [](int x3, int y3, int x4, int y4) {
        QImage bild(120, 120, QImage::Format_RGB32);
        bild.fill(Qt::white);
        QPainter painter(&bild);
        TMyPreviewCanvas c;
        WieDrucker(c, umInches, 144, 144);
        c.SetCanvas(&painter);
        c.SetPenWidth(3);
        // 100..1100 twips at 144 dpi is 10..110 pixels, which puts the centre at 60 and the radius
        // at 50.
        c.Arc(100, 100, 1100, 1100, x3, y3, x4, y4);   // a circle around (60, 60), radius 50
        return bild;
    };
    // From the right to the left: the upper half.
    QImage oben = zeichne(1100, 600, 100, 600);
    EXPECT_TRUE(IstDunkel(oben, 60, 10));
    EXPECT_FALSE(IstDunkel(oben, 60, 109));
    // From the left to the right: the lower half.
    QImage unten = zeichne(100, 600, 1100, 600);
    EXPECT_FALSE(IstDunkel(unten, 60, 10));
    EXPECT_TRUE(IstDunkel(unten, 60, 109));
    // The same ray twice: the whole ellipse.
    QImage ganz = zeichne(1100, 600, 1100, 600);
    EXPECT_TRUE(IstDunkel(ganz, 60, 10));
    EXPECT_TRUE(IstDunkel(ganz, 60, 109));
    EXPECT_TRUE(IstDunkel(ganz, 10, 60));
}
