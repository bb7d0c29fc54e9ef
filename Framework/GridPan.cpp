/*
 * Turns left-button drags and pan gestures on a grid's viewport into scrolling by whole rows. The
 * event filter sends both sources to Beginne, Bewege and Ende, which share one anchor point in
 * m_panPos: Beginne sets it, each Bewege that scrolls moves it on, and Ende clears it. SetTopRow
 * clamps the target row and turns it into a scroll-bar value.
 */
#include "Framework/GridPan.h"

#include <QGestureEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPanGesture>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

TGridPan::TGridPan(QTableView* aGrid) : QObject(aGrid), m_grid(aGrid)
{
    // The viewport, not the table view, receives the mouse and gesture events.
    m_grid->viewport()->installEventFilter(this);
    m_grid->viewport()->grabGesture(Qt::PanGesture);
}

int TGridPan::ZeilenHoehe() const
{
    // At least 1, so that Bewege and SichtbareZeilen never divide by zero.
    return std::max(m_grid->verticalHeader()->defaultSectionSize(), 1);
}

int TGridPan::TopRow() const
{
    const int r = m_grid->rowAt(0);
    // rowAt gives -1 when no row lies at y 0, for example with an empty model.
    return r < 0 ? 0 : r;
}

int TGridPan::SichtbareZeilen() const
{
    return std::max(m_grid->viewport()->height() / ZeilenHoehe(), 1);
}

void TGridPan::SetTopRow(int aRow)
{
    // The last top row that still fills the viewport, never below FixedRows: 50 rows with 10
    // visible give 40, and 5 rows give FixedRows.
    const int letzte = std::max(m_grid->model() ? m_grid->model()->rowCount() - SichtbareZeilen() : 0, FixedRows);
    const int row = std::clamp(aRow, FixedRows, letzte);
    QScrollBar* bar = m_grid->verticalScrollBar();
    // Per item the scroll bar counts rows; otherwise it counts pixels, so the row's pixel position
    // is used.
    if (m_grid->verticalScrollMode() == QAbstractItemView::ScrollPerItem)
        bar->setValue(row);
    else
        bar->setValue(m_grid->verticalHeader()->sectionPosition(row));
}

void TGridPan::Beginne(const QPoint& aPos)
{
    m_panPos = aPos;
}

bool TGridPan::Bewege(const QPoint& aPos)
{
    if (!m_panPos || !m_grid)
        return false;
    const int h = ZeilenHoehe();
    const int dy = aPos.y() - m_panPos->y();
    if (std::abs(dy) <= h)
        return false;
    const int zeilen = dy / h;
    SetTopRow(TopRow() + zeilen);
    // The anchor moves only by the rows scrolled, so the rest carries over: dy 61 at height 30
    // scrolls 2 rows and keeps 1 pixel.
    m_panPos->ry() += zeilen * h;
    return true;
}

void TGridPan::Ende()
{
    m_panPos.reset();
}

bool TGridPan::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton)
            Beginne(e->position().toPoint());
        break;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        // Only a move that scrolled is swallowed, so the view does not also extend its selection.
        if ((e->buttons() & Qt::LeftButton) && Bewege(e->position().toPoint()))
            return true;
        break;
    }
    case QEvent::MouseButtonRelease:
        Ende();
        break;
    case QEvent::Gesture: {
        auto* e = static_cast<QGestureEvent*>(event);
        if (auto* pan = static_cast<QPanGesture*>(e->gesture(Qt::PanGesture))) {
            // The gesture gives its offset from where it began.
            switch (pan->state()) {
            case Qt::GestureStarted: Beginne(QPoint(0, 0)); break;
            case Qt::GestureUpdated: Bewege(pan->offset().toPoint()); break;
            default: Ende(); break;
            }
            // Accepting the gesture stops it from going on to other widgets.
            e->accept(pan);
            return true;
        }
        break;
    }
    default: break;
    }
    return QObject::eventFilter(watched, event);
}
