// Grids painted by the skin-aware cell painter, grabbed off-screen and
// checked pixel by pixel: stripes, highlight, header cells in their three
// states, and a skin change.
#include "Framework/AlphaCellPainter.h"
#include "Framework/AlphaHeaderView.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The skin of these tests: a blue-grey global colour, an ivory edit colour.
const QColor cGlobal(200, 220, 240);
// The skin colours the palette sets, which the checks read back from the grabbed pixels.
const QColor cGlobalFont(0, 0, 160);
const QColor cEdit(250, 250, 235);
const QColor cEditFont(20, 20, 20);
const QColor cHighlight(40, 80, 160);
const QColor cHighlightFont(255, 255, 0);

QPalette SkinPalette()
{
    QPalette p = QApplication::palette();
    p.setColor(QPalette::Window, cGlobal);
    p.setColor(QPalette::WindowText, cGlobalFont);
    p.setColor(QPalette::Base, cEdit);
    p.setColor(QPalette::Text, cEditFont);
    p.setColor(QPalette::Highlight, cHighlight);
    p.setColor(QPalette::HighlightedText, cHighlightFont);
    // An inactive window shows the skin's focused colours all the same.
    p.setColor(QPalette::Inactive, QPalette::Highlight, QColor(128, 128, 128));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, QColor(0, 0, 0));
    return p;
}

// Compares red, green and blue each within the tolerance; alpha is ignored.
bool Near(const QColor& a, const QColor& b, int tolerance = 0)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

std::string Show(const QColor& c)
{
    // Colours are compared as text so that a failed check prints all three channels.
    return QStringLiteral("rgb(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue()).toStdString();
}

// Bounding box of the pixels of the area drawn in (about) the ink colour.
QRect InkBox(const QImage& image, const QRect& area, const QColor& ink, int tolerance = 40)
{
    // A null QRect united with a pixel becomes that pixel's rectangle, so the box grows from the
    // first match; with no match it stays empty.
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (Near(image.pixelColor(x, y), ink, tolerance))
                box |= QRect(x, y, 1, 1);
    return box;
}

int Distance(const QColor& a, const QColor& b)
{
    return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
}

// Bounding box of the text pixels over a plain background: pixels nearer to
// the ink than to the background, which does not depend on the background
// colour, so that the same caption on another background gives the same box.
QRect CaptionBox(const QImage& image, const QRect& area, const QColor& ink)
{
    // Sampled at the same spot as the fixture's Background: 3 pixels in from the right edge, 2
    // below the top.
    const QColor background = image.pixelColor(area.right() - 3, area.top() + 2);
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (Distance(image.pixelColor(x, y), ink) < Distance(image.pixelColor(x, y), background))
                box |= QRect(x, y, 1, 1);
    return box;
}

// A 6 by 3 model with titles in row 0 and data in rows 1 to 5, shown in a 310 by 190 grid with
// hidden headers, 100 pixel columns and 30 pixel rows. Row 0 is painted by the cell painter as the
// fixed row.
class AlphaCellPainter : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With the prototype, items the model creates by itself are TAlphaCell too.
        model.setItemPrototype(new TAlphaCell);
        const QStringList titles = {QStringLiteral("Datum"), QStringLiteral("Flug"), QStringLiteral("Bem")};
        for (int c = 0; c < titles.size(); ++c)
            model.setItem(0, c, new TAlphaCell(titles[c]));
        // Rows 1 to 5 get a date text, "LH" and an empty remark cell.
        for (int r = 1; r < model.rowCount(); ++r) {
            model.setItem(r, 0, new TAlphaCell(QStringLiteral("0%1.03.").arg(r)));
            model.setItem(r, 1, new TAlphaCell(QStringLiteral("LH")));
            model.setItem(r, 2, new TAlphaCell);
        }
        grid.setModel(&model);
        grid.setPalette(SkinPalette());
        QFont font;
        // A large bold font, so the text leaves enough ink pixels to find.
        font.setPixelSize(16);
        font.setBold(true);
        grid.setFont(font);
        grid.horizontalHeader()->hide();
        grid.verticalHeader()->hide();
        grid.horizontalHeader()->setDefaultSectionSize(100);
        grid.verticalHeader()->setDefaultSectionSize(30);
        grid.setFrameShape(QFrame::NoFrame);
        grid.resize(310, 190);

        // One fixed row; the grid is shown and exposed before any test grabs it.
        painter = new TAlphaCellPainter(&grid);
        painter->FixedRows = 1;
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    QImage Grab() { return grid.grab().toImage(); }

    // A cell's rectangle in the grabbed picture.
    QRect CellRect(int row, int column)
    {
        const QRect r = grid.visualRect(model.index(row, column));
        // visualRect is in viewport coordinates, while the grab covers the whole widget, so the
        // rectangle is moved by the viewport's offset.
        return r.translated(grid.viewport()->mapTo(&grid, QPoint(0, 0)));
    }
    // A point in the cell that no text or line reaches.
    QColor Background(const QImage& image, int row, int column)
    {
        const QRect r = CellRect(row, column);
        return image.pixelColor(r.right() - 3, r.top() + 2);
    }
    // In viewport coordinates, as the mouse events sent to the viewport need.
    QPoint Centre(int row, int column) { return grid.visualRect(model.index(row, column)).center(); }

    QStandardItemModel model{6, 3};
    QTableView grid;
    TAlphaCellPainter* painter = nullptr;
};

} // namespace

TEST_F(AlphaCellPainter, DataRowsAreStripedFromTheFirstRowBelowTheFixedRows)
{
    const TColor paleGreen = 0x00D0F0D0;
    const TColor paleRed = 0x00D0D0F0;
    // A cell with a brush of its own keeps it without stripes and loses it with them.
    const QColor ownBrush(255, 200, 120);
    model.item(3, 2)->setBackground(ownBrush);

    // Each case holds the stripe switch and colours, plus the expected backgrounds of data rows 1
    // to 3 and of the cell with its own brush.
    struct Row {
        const char* what;
        bool evenodd;
        TColor even, odd;
        QColor row1, row2, row3, cellWithBrush;
    } rows[] = {
        {"stripes off", false, paleGreen, paleRed, cEdit, cEdit, cEdit, ownBrush},
        {"stripes on with the default colours", true, clWhite, clWhite, Qt::white, Qt::white, Qt::white, Qt::white},
        {"stripes on", true, paleGreen, paleRed, WinColorToQColor(paleGreen), WinColorToQColor(paleRed),
         WinColorToQColor(paleGreen), WinColorToQColor(paleGreen)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        painter->evenodd = r.evenodd;
        painter->evencolor = r.even;
        painter->oddcolor = r.odd;
        const QImage image = Grab();
        // With FixedRows 1, rows 1 and 3 are even data rows and rows 2 and 4 odd, so row 4 must
        // match row 2.
        for (int column : {1, 2}) {
            EXPECT_EQ(Show(Background(image, 1, column)), Show(r.row1)) << "column " << column;
            EXPECT_EQ(Show(Background(image, 2, column)), Show(r.row2)) << "column " << column;
            EXPECT_EQ(Show(Background(image, 4, column)), Show(r.row2)) << "column " << column;
        }
        EXPECT_EQ(Show(Background(image, 3, 1)), Show(r.row3));
        // Column 2 of row 3 is the cell with its own brush.
        EXPECT_EQ(Show(Background(image, 3, 2)), Show(r.cellWithBrush));
        // the title row stays a header
        EXPECT_EQ(Show(Background(image, 0, 1)), Show(cGlobal));
    }

    // Without fixed rows the first model row is the first (even) data row.
    painter->FixedRows = 0;
    painter->evenodd = true;
    painter->evencolor = paleGreen;
    painter->oddcolor = paleRed;
    const QImage image = Grab();
    // Row 0 now takes the even colour and row 1 the odd one.
    EXPECT_EQ(Show(Background(image, 0, 1)), Show(WinColorToQColor(paleGreen)));
    EXPECT_EQ(Show(Background(image, 1, 1)), Show(WinColorToQColor(paleRed)));
}

TEST_F(AlphaCellPainter, SelectedAndFocusedCellsShowThePaletteHighlight)
{
    painter->evenodd = true;
    painter->evencolor = 0x00D0F0D0;
    // This text colour of its own must give way to the highlight text colour below.
    model.item(2, 1)->setForeground(QColor(200, 0, 0));   // a red text of its own

    grid.selectionModel()->select(model.index(2, 1), QItemSelectionModel::ClearAndSelect);
    QImage image = Grab();
    EXPECT_EQ(Show(Background(image, 2, 1)), Show(cHighlight));
    EXPECT_FALSE(InkBox(image, CellRect(2, 1), cHighlightFont).isEmpty()) << "text in the highlight font colour";
    // With the default tolerance of 40, no pixel near the cell's own red may remain.
    EXPECT_TRUE(InkBox(image, CellRect(2, 1), QColor(200, 0, 0)).isEmpty());
    // neighbours keep their look
    EXPECT_EQ(Show(Background(image, 2, 0)), Show(WinColorToQColor(painter->oddcolor)));
    EXPECT_EQ(Show(Background(image, 3, 1)), Show(WinColorToQColor(painter->evencolor)));
    EXPECT_TRUE(InkBox(image, CellRect(3, 1), cHighlightFont).isEmpty());

    // The current cell of a focused grid is drawn as focused even when not selected.
    grid.selectionModel()->clearSelection();
    // NoUpdate moves the current index without selecting anything.
    grid.selectionModel()->setCurrentIndex(model.index(4, 1), QItemSelectionModel::NoUpdate);
    grid.activateWindow();
    grid.setFocus();
    // The window must be active and the grid focused before the grab, or the current cell would
    // not be drawn as focused.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    ASSERT_TRUE(grid.hasFocus());
    image = Grab();
    EXPECT_EQ(Show(Background(image, 4, 1)), Show(cHighlight));
    EXPECT_FALSE(InkBox(image, CellRect(4, 1), cHighlightFont).isEmpty());
    // The cell selected before is back to its stripe.
    EXPECT_EQ(Show(Background(image, 2, 1)), Show(WinColorToQColor(painter->oddcolor)));
}

TEST_F(AlphaCellPainter, FixedCellsArePaintedAsHeaderCellsWithSortMark)
{
    QImage image = Grab();
    for (int column = 0; column < 3; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(Show(Background(image, 0, column)), Show(cGlobal));
        // Tolerance 10, so at least some caption pixels must lie close to the font colour.
        EXPECT_FALSE(InkBox(image, CellRect(0, column), cGlobalFont, 10).isEmpty()) << "title in the global font colour";
    }
    // Titles are centred.
    const QRect title = InkBox(image, CellRect(0, 1), cGlobalFont);
    // The caption's centre lies within 2 pixels of the cell's centre horizontally.
    EXPECT_LE(qAbs(title.center().x() - CellRect(0, 1).center().x()), 2);
    EXPECT_TRUE(InkBox(image, CellRect(1, 1), cGlobalFont, 10).isEmpty());

    // A sorted column gets the arrow at the right, vertically centred.
    THeaderCell header;
    header.Rect = CellRect(0, 2);
    header.Sort = THeaderSort::Ascending;
    // The arrow's place comes from the cell rectangle alone; before any sort indicator is set it
    // must hold no ink.
    const QRect arrow = TAlphaCellPainter::SortArrowRect(header);
    EXPECT_LE(qAbs(arrow.center().y() - header.Rect.center().y()), 1);
    EXPECT_TRUE(InkBox(image, arrow, cGlobalFont, 10).isEmpty());
    // The header is hidden, yet its sort indicator is what the test expects to draw the arrow in
    // the fixed cell of column 2.
    grid.horizontalHeader()->setSortIndicatorShown(true);
    grid.horizontalHeader()->setSortIndicator(2, Qt::AscendingOrder);
    image = Grab();
    // One pixel of slack around the computed rectangle.
    const QRect ink = InkBox(image, arrow.adjusted(-1, -1, 1, 1), cGlobalFont, 10);
    EXPECT_GE(ink.width(), 4);
    EXPECT_GE(ink.height(), 3);
    header.Rect = CellRect(0, 1);
    // Column 1 is not sorted and shows no arrow.
    EXPECT_TRUE(InkBox(image, TAlphaCellPainter::SortArrowRect(header), cGlobalFont, 10).isEmpty());

    // A fixed column makes row titles of the first column.
    painter->FixedCols = 1;
    image = Grab();
    // Column 0 of a data row becomes a header cell, while column 1 keeps the edit colour.
    EXPECT_EQ(Show(Background(image, 3, 0)), Show(cGlobal));
    EXPECT_FALSE(InkBox(image, CellRect(3, 0), cGlobalFont, 10).isEmpty());
    EXPECT_EQ(Show(Background(image, 3, 1)), Show(cEdit));
}

TEST_F(AlphaCellPainter, HeaderCellShowsHotAndPressedAndMovesItsCaptionWhenPressed)
{
    const QRect cell = CellRect(0, 1);
    QImage image = Grab();
    const QColor normal = Background(image, 0, 1);
    // CaptionBox rather than InkBox, because the background changes between states and the box
    // must stay comparable.
    const QRect caption = CaptionBox(image, cell, cGlobalFont);
    ASSERT_FALSE(caption.isEmpty());

    QTest::mouseMove(grid.viewport(), Centre(0, 1));
    image = Grab();
    const QColor hot = Background(image, 0, 1);
    EXPECT_NE(Show(hot), Show(normal));
    EXPECT_EQ(CaptionBox(image, cell, cGlobalFont), caption);
    EXPECT_EQ(Show(Background(image, 0, 2)), Show(normal)) << "only the cell under the mouse";

    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, Centre(0, 1));
    image = Grab();
    const QColor pressed = Background(image, 0, 1);
    EXPECT_NE(Show(pressed), Show(normal));
    EXPECT_NE(Show(pressed), Show(hot));
    // Pressing moves the caption one pixel right and one down.
    EXPECT_EQ(CaptionBox(image, cell, cGlobalFont), caption.translated(1, 1));

    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, Centre(0, 1));
    image = Grab();
    EXPECT_EQ(CaptionBox(image, cell, cGlobalFont), caption);
    // After the release the mouse is still over the cell, so it shows hot, not normal.
    EXPECT_EQ(Show(Background(image, 0, 1)), Show(hot));
}

TEST_F(AlphaCellPainter, SkinChangeRecoloursTheGridOnceThePainterIsInitialisedAgain)
{
    grid.selectionModel()->select(model.index(2, 1), QItemSelectionModel::ClearAndSelect);
    // A skin is a style sheet; Qt folds its colours into the grid's palette.
    grid.setStyleSheet(QStringLiteral("QTableView { background-color: rgb(16, 32, 48); color: rgb(230, 230, 230);"
                                      " selection-background-color: rgb(96, 32, 0);"
                                      " selection-color: rgb(0, 255, 0); }"));
    // (Colours that read on each other: a text that would not is drawn lighter or darker.)
    painter->Initialize();
    // The grab follows Initialize; the test expects the style sheet's colours only after it.
    const QImage image = Grab();
    EXPECT_EQ(Show(Background(image, 1, 1)), Show(QColor(16, 32, 48)));
    EXPECT_FALSE(InkBox(image, CellRect(1, 1), QColor(230, 230, 230)).isEmpty());
    EXPECT_EQ(Show(Background(image, 2, 1)), Show(QColor(96, 32, 0)));
    EXPECT_FALSE(InkBox(image, CellRect(2, 1), QColor(0, 255, 0)).isEmpty());
    EXPECT_EQ(Show(Background(image, 0, 1)), Show(QColor(16, 32, 48))) << "the sheet's background is its global colour";
    EXPECT_FALSE(InkBox(image, CellRect(0, 1), QColor(230, 230, 230)).isEmpty());
    // The painter's stored colours follow the style sheet too.
    EXPECT_EQ(painter->Colors.FocusedCellBkGnd, QColor(96, 32, 0));
    EXPECT_EQ(painter->Colors.FocusedCellText, QColor(0, 255, 0));
    EXPECT_EQ(painter->Colors.FixedCellBkGnd, QColor(16, 32, 48));
}

TEST_F(AlphaCellPainter, PictureOfAStripedGridIsKeptForALook)
{
    grid.horizontalHeader()->setSortIndicatorShown(true);
    grid.horizontalHeader()->setSortIndicator(1, Qt::DescendingOrder);
    painter->evenodd = true;
    painter->evencolor = 0x00E8F4E8;
    painter->oddcolor = 0x00FFFFFF;
    model.item(3, 1)->setForeground(QColor(200, 0, 0));
    // A span over columns 1 and 2 of the last row, filled after the span is set.
    grid.setSpan(5, 1, 1, 2);
    model.setItem(5, 1, new TAlphaCell(QStringLiteral("Layover FRA")));
    grid.selectionModel()->select(model.index(2, 1), QItemSelectionModel::ClearAndSelect);
    QTest::mouseMove(grid.viewport(), Centre(0, 2));
    // The picture is saved next to the test program; only that it was written is checked.
    const QString file = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("AlphaCellPainter.png"));
    ASSERT_TRUE(grid.grab().save(file));
    EXPECT_TRUE(QFileInfo(file).size() > 0);
}

TEST(AlphaHeaderView, SectionsInSkinColoursWithSortMarkAndPressedCaption)
{
    QStandardItemModel model(3, 3);
    model.setHorizontalHeaderLabels({QStringLiteral("Datum"), QStringLiteral("Flug"), QStringLiteral("Bem")});
    QTableView grid;
    grid.setModel(&model);
    // The grid's own horizontal header is replaced, so that its sections can be checked in the
    // skin colours.
    auto* header = new TAlphaHeaderView(Qt::Horizontal, &grid);
    grid.setHorizontalHeader(header);
    grid.verticalHeader()->hide();
    grid.setPalette(SkinPalette());
    QFont font;
    font.setPixelSize(16);
    font.setBold(true);
    header->setFont(font);
    header->setDefaultSectionSize(100);
    header->setFixedHeight(30);
    header->setSortIndicatorShown(true);
    header->setSortIndicator(0, Qt::AscendingOrder);
    // A painter is created for the grid but not kept in a variable.
    new TAlphaCellPainter(&grid);
    grid.resize(320, 140);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    auto section = [&](int i) {
        // The section's rectangle moved into grid coordinates.
        return QRect(header->sectionViewportPosition(i), 0, header->sectionSize(i), header->height())
            .translated(header->mapTo(&grid, QPoint(0, 0)));
    };
    auto backgroundOf = [&](const QImage& image, int i) {
        const QRect r = section(i);
        // Sampled near the left edge, away from the sort arrow at the right.
        return image.pixelColor(r.left() + 2, r.top() + 2);
    };

    QImage image = grid.grab().toImage();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Show(backgroundOf(image, i)), Show(cGlobal));
        EXPECT_FALSE(InkBox(image, section(i), cGlobalFont, 10).isEmpty());
    }
    THeaderCell sorted;
    sorted.Rect = section(0);
    sorted.Sort = THeaderSort::Ascending;
    // Section 0 is sorted ascending and shows the arrow; section 1 must not.
    EXPECT_FALSE(InkBox(image, TAlphaCellPainter::SortArrowRect(sorted), cGlobalFont, 10).isEmpty());
    sorted.Rect = section(1);
    EXPECT_TRUE(InkBox(image, TAlphaCellPainter::SortArrowRect(sorted), cGlobalFont, 10).isEmpty());

    const QRect caption = CaptionBox(image, section(1), cGlobalFont);
    // Back to header coordinates for the press on the header's viewport.
    const QPoint centre = section(1).center() - header->mapTo(&grid, QPoint(0, 0));
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, centre);
    image = grid.grab().toImage();
    EXPECT_EQ(CaptionBox(image, section(1), cGlobalFont), caption.translated(1, 1));
    // Only the pressed section changes colour; section 2 keeps the global colour.
    EXPECT_NE(Show(backgroundOf(image, 1)), Show(cGlobal));
    EXPECT_EQ(Show(backgroundOf(image, 2)), Show(cGlobal));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, centre);
    image = grid.grab().toImage();
    EXPECT_EQ(CaptionBox(image, section(1), cGlobalFont), caption);
}
