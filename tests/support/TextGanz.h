#pragma once
// Whether the text of a grid cell is shown whole, as the style paints it:
// the room the style leaves for a text in a cell of that column (the grid
// line, the text margin on either side, alignment, a check box, a style
// sheet's padding)
// against the text's width in the cell's font. A cut text ends in "…" on
// the screen:
//
//   EXPECT_TRUE(TextGanz(grid, grid->model()->index(r, c)));
//     "23323:56" in a column 60 wide: "\"23323:56\" in row 0, column 1 needs 57,
//     room 53 (column 60)"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <gtest/gtest.h>

inline ::testing::AssertionResult TextGanz(const QTableView* grid, const QModelIndex& idx)
{
    const QString text = idx.data().toString();
    if (text.isEmpty())
        return ::testing::AssertionSuccess();
    QStyleOptionViewItem opt;
    opt.initFrom(grid->viewport());
    // The grid line takes the last pixel of a cell, as QTableView::visualRect has it.
    const int linie = grid->showGrid() ? 1 : 0;
    opt.rect = QRect(0, 0, grid->columnWidth(idx.column()) - linie, grid->rowHeight(idx.row()) - linie);
    const QVariant schrift = idx.data(Qt::FontRole);
    opt.font = schrift.isValid() ? schrift.value<QFont>() : grid->font();
    opt.fontMetrics = QFontMetrics(opt.font);
    opt.text = text;
    opt.features = QStyleOptionViewItem::HasDisplay;
    if (idx.data(Qt::CheckStateRole).isValid())
        opt.features |= QStyleOptionViewItem::HasCheckIndicator;
    opt.displayAlignment = Qt::Alignment(idx.data(Qt::TextAlignmentRole).toInt());
    const QRect feld = grid->style()->subElementRect(QStyle::SE_ItemViewItemText, &opt, grid);
    // The style draws the text inside its field less this margin on either side.
    const int rand = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    const int raum = feld.width() - 2 * rand;
    const int breite = opt.fontMetrics.horizontalAdvance(text);
    if (raum >= breite)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << '"' << text.toStdString() << "\" in row " << idx.row() << ", column "
                                         << idx.column() << " needs " << breite << ", room " << raum << " (column "
                                         << grid->columnWidth(idx.column()) << ")";
}
