/*
 * Builds the style option the grid uses to paint a cell: its widget, its font and the current
 * column width and row height. It asks the cell's delegate for its size hint and adds one pixel
 * when grid lines are shown.
 */
#include "Framework/Zellbreite.h"

#include <QAbstractItemDelegate>
#include <QStyleOptionViewItem>
#include <QTableView>

int Zellbreite(const QTableView* aGrid, const QModelIndex& aIndex)
{
    QStyleOptionViewItem zelle;
    zelle.initFrom(aGrid);
    zelle.widget = aGrid;
    zelle.font = aGrid->font();
    zelle.fontMetrics = QFontMetrics(zelle.font);
    zelle.features = QStyleOptionViewItem::HasDisplay;
    zelle.rect = QRect(0, 0, aGrid->columnWidth(aIndex.column()), aGrid->rowHeight(aIndex.row()));
    const int linie = aGrid->showGrid() ? 1 : 0;
    return aGrid->itemDelegateForIndex(aIndex)->sizeHint(zelle, aIndex).width() + linie;
}
