// Dragging a grid scrolls it by whole rows, with the mouse held down and
// through the same steps a pan gesture takes.
#include "Framework/GridPan.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

class GridPan : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid.setModel(&model);
        grid.verticalHeader()->hide();
        grid.verticalHeader()->setDefaultSectionSize(30);
        grid.setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        grid.setFrameShape(QFrame::NoFrame);
        grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid.resize(300, 300);
        pan = new TGridPan(&grid);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        grid.verticalScrollBar()->setValue(4);
        ASSERT_EQ(pan->TopRow(), 4);
    }
    QStandardItemModel model{40, 3};
    QTableView grid;
    TGridPan* pan = nullptr;
};

TEST_F(GridPan, AMoveScrollsByWholeRowsInItsDirection)
{
    struct Schritt {
        int y;
        int top;
        bool bewegt;
    } schritte[] = {
        {125, 4, false},   // 25 pixels: less than a row
        {130, 4, false},   // exactly one row height: not more
        {161, 6, true},    // 61 / 30 = 2 rows; counted from 160 on
        {175, 6, false},
        {40, 2, true},     // 120 up: 4 rows
        {-200, 0, true},   // not above the first row
        {2000, 30, true},  // nor below the last full page (40 rows, 10 visible)
    };
    pan->Beginne(QPoint(10, 100));
    for (const Schritt& s : schritte) {
        SCOPED_TRACE(s.y);
        EXPECT_EQ(pan->Bewege(QPoint(10, s.y)), s.bewegt);
        EXPECT_EQ(pan->TopRow(), s.top);
    }
    pan->Ende();
    EXPECT_FALSE(pan->PanPos().has_value());
    EXPECT_FALSE(pan->Bewege(QPoint(10, 900))) << "nothing held";
    EXPECT_EQ(pan->TopRow(), 30);
}

TEST_F(GridPan, DraggingWithTheMouseHeldDown)
{
    QWidget* vp = grid.viewport();
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(50, 100));
    ASSERT_TRUE(pan->PanPos().has_value());
    EXPECT_EQ(*pan->PanPos(), QPoint(50, 100));
    QTest::mouseMove(vp, QPoint(50, 195));
    EXPECT_EQ(pan->TopRow(), 7);
    EXPECT_EQ(grid.verticalScrollBar()->value(), 7);
    QTest::mouseMove(vp, QPoint(50, 110));
    EXPECT_EQ(pan->TopRow(), 5);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(50, 110));
    EXPECT_FALSE(pan->PanPos().has_value());
    // A move without the button held does not scroll.
    QTest::mouseMove(vp, QPoint(50, 280));
    EXPECT_EQ(pan->TopRow(), 5);

    // The first data row below fixed rows stays the highest top row.
    pan->FixedRows = 1;
    pan->Beginne(QPoint(0, 0));
    pan->Bewege(QPoint(0, -400));
    EXPECT_EQ(pan->TopRow(), 1);
}

}   // namespace
