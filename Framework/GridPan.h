#pragma once
// Scrolling a grid by dragging it, with the mouse held down or with a pan
// gesture of a touch screen: the grid scrolls by whole rows in the direction
// of the move, one row for every row height the pointer has moved.
//
//   row height 30, top row 4, pointer pressed at y 100
//   moved to y 125             nothing (less than one row)
//   moved to y 161             top row 6 (61 / 30 = 2 rows down); the
//                              position counts from y 160 on
//   moved to y 40              top row 2
//   released                   the position is cleared
//
// The top row stays within the first data row (below FixedRows) and the
// last full page. A press alone still reaches the grid (clicks work as
// before); a move that scrolls is not also taken as a selection.

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <optional>

class QTableView;

class TGridPan : public QObject {
    Q_OBJECT
public:
    // Watches the grid's viewport and takes its pan gestures; belongs to the grid.
    explicit TGridPan(QTableView* aGrid);

    int FixedRows = 0;

    // Where the drag was last taken up; empty while none is held.
    const std::optional<QPoint>& PanPos() const { return m_panPos; }

    void Beginne(const QPoint& aPos);
    // True when the grid scrolled.
    bool Bewege(const QPoint& aPos);
    void Ende();

    int TopRow() const;
    void SetTopRow(int aRow);
    int SichtbareZeilen() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int ZeilenHoehe() const;

    QPointer<QTableView> m_grid;
    std::optional<QPoint> m_panPos;
};
