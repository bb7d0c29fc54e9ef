#pragma once
// Whether a grid cell shows its text whole: the text field that the view's
// style leaves in the cell (after its margins, alignment and check box) is
// at least as wide as the text in the cell's font. A cut text would end in
// "…" on screen.
//
//   EXPECT_TRUE(ZellTextGanz(grid, grid->model()->index(r, c)));

#include <QAbstractItemView>
#include <QFont>
#include <QFontMetrics>
#include <QModelIndex>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>

#include <gtest/gtest.h>

inline testing::AssertionResult ZellTextGanz(QTableView* grid, const QModelIndex& idx)
{
    const QString text = idx.data().toString();
    QStyleOptionViewItem opt;
    opt.initFrom(grid->viewport());
    opt.rect = QRect(0, 0, grid->columnWidth(idx.column()), grid->rowHeight(idx.row()));
    const QVariant schrift = idx.data(Qt::FontRole);
    opt.font = schrift.isValid() ? schrift.value<QFont>() : grid->font();
    opt.fontMetrics = QFontMetrics(opt.font);
    opt.text = text;
    opt.features = QStyleOptionViewItem::HasDisplay;
    if (idx.data(Qt::CheckStateRole).isValid())
        opt.features |= QStyleOptionViewItem::HasCheckIndicator;
    opt.displayAlignment = Qt::Alignment(idx.data(Qt::TextAlignmentRole).toInt());
    const QRect feld = grid->style()->subElementRect(QStyle::SE_ItemViewItemText, &opt, grid);
    const int noetig = opt.fontMetrics.horizontalAdvance(text) + 2;
    if (feld.width() >= noetig)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << '"' << text.toStdString() << "\" in row " << idx.row() << ", column "
                                       << idx.column() << " needs " << noetig << " pixels, its field has "
                                       << feld.width();
}
