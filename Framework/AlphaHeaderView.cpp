/*
 * Paints the sections of a QHeaderView with the same static header painters as TAlphaCellPainter.
 * paintSection builds a THeaderCell from the header's defaults, the model's header data, the sort
 * indicator and two section numbers (hovered and pressed). The mouse and viewport handlers keep
 * those numbers up to date through Track. Neither number is kept when no section is hovered or
 * pressed (-1).
 */
#include "Framework/AlphaHeaderView.h"

#include "Framework/AlphaCellPainter.h"

#include <QMouseEvent>
#include <QPainter>

TAlphaHeaderView::TAlphaHeaderView(Qt::Orientation orientation, QWidget* parent) : QHeaderView(orientation, parent)
{
    // Without tracking, mouseMoveEvent would arrive only while a button is held, and hover would
    // never show.
    setMouseTracking(true);
}

void TAlphaHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    THeaderCell cell;
    cell.Rect = rect;
    cell.Font = font();
    // Header defaults first, then replaced by the model's header data when present.
    cell.Alignment = defaultAlignment();
    if (QAbstractItemModel* m = model()) {
        cell.Text = m->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
        const QVariant alignment = m->headerData(logicalIndex, orientation(), Qt::TextAlignmentRole);
        if (alignment.isValid())
            cell.Alignment = Qt::Alignment(alignment.toInt());
        const QVariant font = m->headerData(logicalIndex, orientation(), Qt::FontRole);
        if (font.canConvert<QFont>())
            cell.Font = qvariant_cast<QFont>(font);
    }
    // -1 never matches a section. Pressed outranks hot.
    if (logicalIndex == m_pressed)
        cell.State = THeaderState::Pressed;
    else if (logicalIndex == m_hot)
        cell.State = THeaderState::Hot;
    if (isSortIndicatorShown() && sortIndicatorSection() == logicalIndex)
        cell.Sort = sortIndicatorOrder() == Qt::AscendingOrder ? THeaderSort::Ascending : THeaderSort::Descending;

    // The skin is read on every paint, so a changed skin shows at the next repaint.
    const TSkinFarben skin = TSkinFarben::Von(SkinManager ? SkinManager.data() : static_cast<const QWidget*>(this));
    painter->save();
    TAlphaCellPainter::PaintHeaderBackground(painter, cell, skin);
    TAlphaCellPainter::PaintHeaderText(painter, cell, skin);
    painter->restore();
}

void TAlphaHeaderView::Track(int& tracked, int section)
{
    // Unchanged sections cause no repaint. A change repaints the whole viewport, so both the old
    // and the new section are redrawn.
    if (tracked == section)
        return;
    tracked = section;
    viewport()->update();
}

void TAlphaHeaderView::mousePressEvent(QMouseEvent* event)
{
    // The base handler runs first, so sorting, resizing and moving behave as in QHeaderView.
    // logicalIndexAt gives -1 beyond the last section.
    QHeaderView::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        Track(m_pressed, logicalIndexAt(event->position().toPoint()));
}

void TAlphaHeaderView::mouseReleaseEvent(QMouseEvent* event)
{
    QHeaderView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        Track(m_pressed, -1);
}

void TAlphaHeaderView::mouseMoveEvent(QMouseEvent* event)
{
    QHeaderView::mouseMoveEvent(event);
    Track(m_hot, logicalIndexAt(event->position().toPoint()));
}

bool TAlphaHeaderView::viewportEvent(QEvent* event)
{
    // Leave arrives at the viewport, so the hover is cleared here before the base class sees the
    // event.
    if (event->type() == QEvent::Leave)
        Track(m_hot, -1);
    return QHeaderView::viewportEvent(event);
}
