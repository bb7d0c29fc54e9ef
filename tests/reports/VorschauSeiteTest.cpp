// The preview page without its window: the zoom steps, where logical (0, 0)
// lies on the sheet, and that a shape keeps its share of the sheet at every
// zoom step.
#include "DruckTestHilfen.h"
#include "reports/VorschauSeite.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

bool IstDunkel(const QImage& bild, int x, int y)
{
    return qGray(bild.pixel(x, y)) < 128;
}

// The box of all dark pixels.
QRect DunklerBereich(const QImage& bild)
{
    QRect r;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            if (IstDunkel(bild, x, y))
                r |= QRect(x, y, 1, 1);
    return r;
}

class VorschauSeite : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A4, half-inch margins, 1200 dpi; nothing is printed, the printer only measures.
        auto drucker = PdfDrucker(dir.filePath(QStringLiteral("nie.pdf")));
        blatt = TBlattMasse::VonDrucker(*drucker);
        SetUnitsPerInch(umCentimeter);
        seite.PreCanvas().SetMaseinheit(umCentimeter);
        seite.SetBlatt(blatt);
    }

    QTemporaryDir dir;
    TBlattMasse blatt;
    TVorschauSeite seite;
};

} // namespace

TEST_F(VorschauSeite, TheSheetIsMeasuredInPrinterPixels)
{
    EXPECT_EQ(blatt.DpiX, 1200);
    EXPECT_EQ(blatt.DpiY, 1200);
    EXPECT_EQ(blatt.Blatt, QSize(9917, 14033));   // 595 by 842 points
    EXPECT_EQ(blatt.RandX(), 600);                // half an inch
    EXPECT_EQ(blatt.RandY(), 600);
    EXPECT_NEAR(blatt.Druckbereich.width(), 9917 - 2 * 600, 1);
    EXPECT_NEAR(blatt.Druckbereich.height(), 14033 - 2 * 600, 1);
}

TEST_F(VorschauSeite, EachZoomStepGivesABitmapOfTheWholeSheet)
{
    struct Fall {
        int ppi;
        QSize groesse;
    } faelle[] = {
        // A4 is 8.27 by 11.69 inches
        {144, QSize(1191, 1684)},
        {108, QSize(893, 1263)},
        {72, QSize(595, 842)},
        {36, QSize(298, 421)},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.ppi);
        seite.SetZoom(f.ppi);
        EXPECT_NEAR(seite.Bild().width(), f.groesse.width(), 1);
        EXPECT_NEAR(seite.Bild().height(), f.groesse.height(), 1);
        const TMyPreviewCanvas& c = seite.PreCanvas();
        EXPECT_EQ(c.maxX, seite.Bild().width());
        EXPECT_EQ(c.pixelsperinchdevice, f.ppi);
        EXPECT_EQ(c.pixelsperinchprinter, 1200) << "text is still measured at the printer's density";
        EXPECT_DOUBLE_EQ(c.twipX, f.ppi / 2540.0);
        EXPECT_NEAR(c.twipMaxX, 18450, 2) << "the printable width, 523 points";
        EXPECT_NEAR(c.twipMaxY, 27164, 2);
        EXPECT_EQ(c.offsetx, 1270) << "(0, 0) on the corner of the printable area";
        EXPECT_EQ(c.offsety, 1270);
        EXPECT_NEAR(c.screenScaleX, f.ppi / 1200.0, 0.002);
    }
}

TEST_F(VorschauSeite, ARectangleKeepsItsShareOfTheSheetAtEveryZoomStep)
{
    seite.SetPaintEvent([](TMyPreviewCanvas& c, int) {
        c.SetBrush(Qt::NoBrush);
        c.Rectangle(1000, 1000, 9500, 6200);   // 85 by 52 mm, 1 cm inside the printable area
    });
    for (int ppi : TVorschauSeite::ZoomDichten) {
        SCOPED_TRACE(ppi);
        seite.SetZoom(ppi);
        seite.Zeichnen();
        const QImage& bild = seite.Bild();
        const QRect r = DunklerBereich(bild);
        const double mm = bild.width() / (595 / 72.0 * 25.4);   // pixels per millimetre of the sheet
        // Edges may each round by a pixel, and the pen adds one.
        EXPECT_NEAR(r.left(), 22.7 * mm, 1.5);
        EXPECT_NEAR(r.top(), 22.7 * mm, 1.5);
        EXPECT_NEAR(r.width(), 85 * mm, 2);
        EXPECT_NEAR(r.height(), 52 * mm, 2);
    }
}

TEST_F(VorschauSeite, WithoutOffsetsLogicalZeroIsTheCornerOfTheSheet)
{
    seite.PreCanvas().SetIncOffset(false);
    seite.SetPaintEvent([](TMyPreviewCanvas& c, int) { c.Rectangle(0, 0, 2000, 2000); });
    seite.SetZoom(72);
    seite.Zeichnen();
    EXPECT_TRUE(IstDunkel(seite.Bild(), 0, 0));
    EXPECT_EQ(seite.PreCanvas().offsetx, 0);

    seite.PreCanvas().SetIncOffset(true);
    seite.SetZoom(72);
    seite.Zeichnen();
    EXPECT_FALSE(IstDunkel(seite.Bild(), 0, 0));
    const QRect r = DunklerBereich(seite.Bild());
    EXPECT_EQ(r.left(), 36) << "half an inch at 72 pixels per inch";
}

TEST_F(VorschauSeite, MarginsFrameThePrintableAreaAndPaintingStartsOnAWhiteSheet)
{
    int gemalt = 0;
    seite.SetPaintEvent([&gemalt](TMyPreviewCanvas& c, int) {
        ++gemalt;
        c.SetBrush(Qt::black);
        c.Rectangle(5000, 5000, 6000, 6000);
    });
    seite.SetDrawMargins(true);
    seite.SetZoom(144);
    seite.Zeichnen();
    const QImage erstes = seite.Bild();
    seite.Zeichnen();
    EXPECT_EQ(seite.Bild(), erstes) << "the page is cleared before it is painted again";
    EXPECT_EQ(gemalt, 2);

    // Half an inch at 144 pixels per inch: the dotted frame runs along column 72.
    int punkte = 0;
    for (int y = 100; y < 1500; ++y)
        punkte += IstDunkel(erstes, 72, y) ? 1 : 0;
    EXPECT_GT(punkte, 300);
    EXPECT_LT(punkte, 1300) << "dotted, not solid";
    for (int y = 100; y < 1500; ++y)
        ASSERT_FALSE(IstDunkel(erstes, 60, y)) << "nothing outside the printable area";

    seite.SetDrawMargins(false);
    seite.Zeichnen();
    EXPECT_FALSE(IstDunkel(seite.Bild(), 72, 700));
}
