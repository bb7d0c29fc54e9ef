#pragma once
// The cell painter of the program's grids: it paints a QTableView (or any
// item view) in the colours of the active skin (TSkinFarben), paints fixed
// cells like column headers, selected and focused cells in the skin's
// highlight colour, and can stripe the data rows in two colours.
//
// A grid takes it with one line; the painter installs itself as the view's
// delegate and belongs to the view:
//
//   auto* painter = new TAlphaCellPainter(grid);
//   painter->FixedRows = 1;            // model row 0 holds the column titles
//   painter->evenodd = true;           // rows 1, 3, 5 ... evencolor, rows 2, 4 ... oddcolor
//   painter->evencolor = 0xF0FFF0;     // Windows colour values ($00BBGGRR)
//
// Fixed rows and columns are rows and columns of the model that are painted
// as header cells (the grids keep their titles in row 0, so that row numbers
// match the day rows); a grid that shows its titles in a QHeaderView instead
// gives it a TAlphaHeaderView, which paints its sections the same way.
//
// The grid colours (Colors) are read from the skin by Initialize, which the
// constructor runs and which runs again whenever a skin is applied
// (TSkinMelder). A cell's text is drawn in its colour when that reads on the
// cell's background (contrast 4.5 at least), else in that colour moved
// towards white or black just far enough (LesbareFarbe): white on a pale
// tint of a dark skin becomes dark.
// Header cells and the highlight of selected cells always follow the skin
// as it is when they are painted.

#include "Framework/SkinFarben.h"
#include "core/Farben.h"

#include <QFont>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStandardItem>
#include <QStyledItemDelegate>

class QAbstractItemView;

enum class THeaderState { Normal, Hot, Pressed };
enum class THeaderSort { None, Ascending, Descending };

// One header cell as it is painted, by the cell painter or a header view.
struct THeaderCell {
    QRect Rect;
    QString Text;
    Qt::Alignment Alignment = Qt::AlignCenter;
    QFont Font;
    THeaderState State = THeaderState::Normal;
    THeaderSort Sort = THeaderSort::None;
};

// The colours of a grid (what the grid pack's grid carries as properties).
struct TGridColors {
    QColor CellBkGnd;
    QColor CellText;
    QColor FixedCellBkGnd;
    QColor FixedCellText;
    QColor FocusedCellBkGnd;
    QColor FocusedCellText;
    QColor SelectedCellBkGnd;
    QColor SelectedCellText;
};

class TAlphaCellPainter : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TAlphaCellPainter(QAbstractItemView* aGrid);

    // Striping of the data rows; the first row below the fixed rows counts as even.
    TColor evencolor = clWhite;
    TColor oddcolor = clWhite;
    bool evenodd = false;
    // Kept for the grids that set them; the header cells take the skin's colours.
    TColor fixbkcolor = 0;
    TColor fixTxcolor = 0;
    // The widget whose palette stands for the skin; the grid itself when empty.
    QPointer<QWidget> SkinManager;

    int FixedRows = 0;
    int FixedCols = 0;
    TGridColors Colors;

    QAbstractItemView* Grid() const { return m_grid; }
    TSkinFarben Skin() const;
    bool IsFixed(const QModelIndex& index) const;

    // Takes the grid colours from the skin again and repaints the grid.
    virtual void Initialize();

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The header look shared with TAlphaHeaderView: the skin's global colour,
    // a lighter (hot) or deeper (pressed) tint of its highlight, an edge at
    // the right and bottom, and a sort arrow at the right.
    static void PaintHeaderBackground(QPainter* painter, const THeaderCell& cell, const TSkinFarben& skin);
    static void PaintHeaderText(QPainter* painter, const THeaderCell& cell, const TSkinFarben& skin);
    // Inside the margins, left of the sort arrow, one pixel right and down when pressed.
    static QRect HeaderTextRect(const THeaderCell& cell);
    static QRect SortArrowRect(const THeaderCell& cell);

protected:
    // What a cell's text drawing needs to know of the background under it.
    struct TCellDraw {
        QColor Background;
        QColor Text;
    };

    virtual void DrawCellText(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                              const TCellDraw& cell) const;
    virtual void DrawFixedCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    virtual void DrawFixedCellBackground(QPainter* painter, const THeaderCell& cell) const;
    virtual void DrawNormalCellBackground(QPainter* painter, const QRect& ARect, const QModelIndex& index,
                                          TCellDraw& cell) const;
    // Fills RClip when it is given, else ARect.
    virtual void DrawSelectedCellBackground(QPainter* painter, const QRect& ARect, const QRect& RClip,
                                            TCellDraw& cell) const;

    THeaderCell HeaderCellFor(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetTracked(QPersistentModelIndex& tracked, const QModelIndex& index);

    QPointer<QAbstractItemView> m_grid;
    QPersistentModelIndex m_hot;
    QPersistentModelIndex m_pressed;
};

// A text cell with attributes (brush, font colour, alignment, font in the
// item's roles). A grid model creates its cells from it with
// QStandardItemModel::setItemPrototype(new TAlphaCell); cells of their own
// kind derive from it.
class TAlphaCell : public QStandardItem {
public:
    enum { Type = QStandardItem::UserType + 1 };
    using QStandardItem::QStandardItem;

    int type() const override { return Type; }
    QStandardItem* clone() const override { return new TAlphaCell(*this); }

protected:
    TAlphaCell(const TAlphaCell& other) = default;
};
