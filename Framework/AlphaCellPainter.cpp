/*
 * Paints the cells of an item view in the skin's colours. Cells in the first FixedRows rows or the
 * first FixedCols columns are drawn as header cells: HeaderCellFor turns the model index into a
 * THeaderCell, and the static PaintHeaderBackground and PaintHeaderText draw it (TAlphaHeaderView
 * uses the same two). Every other cell gets its background filled by state and records it in a
 * TCellDraw, then hands text, icon and check mark to the style in matching colours. Colors is
 * filled by Initialize at construction and again on each skin change, while header cells and the
 * selection read Skin() at paint time. A viewport event filter keeps the hovered and pressed index
 * and repaints only the fixed cells these touch.
 */
#include "Framework/AlphaCellPainter.h"

#include "Framework/SkinManager.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTableView>

#include <exception>

// With QtWarningMsg, warnings and above in "quarn.grid" are on by default, and debug and info
// messages are off.
Q_LOGGING_CATEGORY(lcGridPainter, "quarn.grid", QtWarningMsg)

namespace {

// Inset of header text and sort arrow from the cell's left and right edges.
constexpr int cHeaderMargin = 4;
// Width of the sort arrow and the gap kept free beside it.
constexpr int cArrowWidth = 8;
constexpr int cArrowHeight = 5;
// Free space between header text and sort arrow.
constexpr int cArrowGap = 6;
// How much of the highlight colour tints a header cell under the mouse.
constexpr int cHotTint = 40;
// Pressed headers take a deeper share of the highlight than hot ones (90 against 40).
constexpr int cPressedTint = 90;
// The right and bottom edge lines mix the header font colour into the header background.
constexpr int cEdgeTint = 60;

// False for an invalid QVariant or a NoBrush brush, so callers fall back to the skin's colours.
bool HasColor(const QVariant& value)
{
    return value.canConvert<QBrush>() && qvariant_cast<QBrush>(value).style() != Qt::NoBrush;
}

} // namespace

// The view becomes the QObject parent and its delegate. The filter goes on the viewport because
// that is where the view's mouse events arrive.
TAlphaCellPainter::TAlphaCellPainter(QAbstractItemView* aGrid) : QStyledItemDelegate(aGrid), m_grid(aGrid)
{
    if (m_grid) {
        m_grid->setItemDelegate(this);
        // Header cells light up under the mouse.
        m_grid->viewport()->setMouseTracking(true);
        m_grid->viewport()->installEventFilter(this);
    }
    // Colors must be filled before the first paint.
    Initialize();
    // With this as context, the connection ends when the painter is destroyed.
    connect(&TSkinMelder::Instanz(), &TSkinMelder::Angewendet, this, [this] { Initialize(); });
}

TSkinFarben TAlphaCellPainter::Skin() const
{
    // SkinManager is a QPointer: once its widget is destroyed it reads as null and the grid's
    // palette is used.
    return TSkinFarben::Von(SkinManager ? SkinManager.data() : static_cast<QWidget*>(m_grid.data()));
}

bool TAlphaCellPainter::IsFixed(const QModelIndex& index) const
{
    // Example: FixedRows 1, FixedCols 0 makes all of row 0 fixed and leaves row 1, column 0 as a
    // data cell.
    return index.row() < FixedRows || index.column() < FixedCols;
}

void TAlphaCellPainter::Initialize()
{
    const TSkinFarben skin = Skin();
    Colors.CellBkGnd = skin.Edit;
    Colors.CellText = skin.EditFont;
    Colors.FixedCellBkGnd = skin.Global;
    Colors.FixedCellText = skin.GlobalFont;
    Colors.FocusedCellBkGnd = skin.Highlight;
    Colors.FocusedCellText = skin.HighlightFont;
    Colors.SelectedCellBkGnd = skin.Highlight;
    Colors.SelectedCellText = skin.HighlightFont;
    // Cached colours changed, so every cell is repainted.
    if (m_grid)
        m_grid->viewport()->update();
}

void TAlphaCellPainter::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (IsFixed(index)) {
        // A header cell that cannot be painted must not take the rest of the grid with it.
        painter->save();
        try {
            DrawFixedCell(painter, option, index);
        } catch (const std::exception& e) {
            qCWarning(lcGridPainter) << "Kopfzelle" << index.row() << index.column() << e.what();
        }
        painter->restore();
        return;
    }

    // Focus outranks selection, which outranks the normal look.
    TCellDraw cell;
    if (option.state & QStyle::State_HasFocus) {
        painter->fillRect(option.rect, Colors.FocusedCellBkGnd);
        cell.Background = Colors.FocusedCellBkGnd;
        cell.Text = Colors.FocusedCellText;
    } else if (option.state & QStyle::State_Selected) {
        // An invalid QRect as RClip makes the fill cover all of option.rect.
        DrawSelectedCellBackground(painter, option.rect, QRect(), cell);
        cell.Text = Colors.SelectedCellText;
    } else {
        DrawNormalCellBackground(painter, option.rect, index, cell);
        const QVariant foreground = index.data(Qt::ForegroundRole);
        cell.Text = HasColor(foreground) ? qvariant_cast<QBrush>(foreground).color() : Colors.CellText;
    }
    // Every branch above sets Background. An override of DrawNormalCellBackground that leaves it
    // invalid keeps the text colour unadjusted.
    if (cell.Background.isValid())
        cell.Text = LesbareFarbe(cell.Text, cell.Background);
    DrawCellText(painter, option, index, cell);
}

void TAlphaCellPainter::DrawNormalCellBackground(QPainter* painter, const QRect& ARect, const QModelIndex& index,
                                                 TCellDraw& cell) const
{
    // Striping replaces BackgroundRole. Fixed rows never get here, so dataRow is never negative.
    // With FixedRows 1, model row 1 is dataRow 0 (evencolor) and row 2 is dataRow 1 (oddcolor).
    if (evenodd) {
        const int dataRow = index.row() - FixedRows;
        cell.Background = WinColorToQColor(dataRow % 2 == 0 ? evencolor : oddcolor);
        painter->fillRect(ARect, cell.Background);
        return;
    }
    const QVariant background = index.data(Qt::BackgroundRole);
    if (HasColor(background)) {
        const QBrush brush = qvariant_cast<QBrush>(background);
        // The full brush is painted, which may be a pattern or gradient, but only its colour is
        // kept for the contrast check.
        painter->fillRect(ARect, brush);
        cell.Background = brush.color();
    } else {
        painter->fillRect(ARect, Colors.CellBkGnd);
        cell.Background = Colors.CellBkGnd;
    }
}

void TAlphaCellPainter::DrawSelectedCellBackground(QPainter* painter, const QRect& ARect, const QRect& RClip,
                                                   TCellDraw& cell) const
{
    // Reads the skin at paint time instead of Colors.SelectedCellBkGnd.
    cell.Background = Skin().Highlight;
    painter->fillRect(RClip.isValid() ? RClip : ARect, cell.Background);
}

void TAlphaCellPainter::DrawCellText(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                                     const TCellDraw& cell) const
{
    QStyleOptionViewItem opt = option;
    // Fills text, icon, check state and font from the model's roles.
    initStyleOption(&opt, index);
    // The background is painted already; the style only writes text, icon and check mark.
    opt.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    opt.backgroundBrush = Qt::NoBrush;
    opt.palette.setColor(QPalette::Text, cell.Text);
    opt.palette.setColor(QPalette::Base, cell.Background);
    const QWidget* widget = option.widget;
    // option.widget can be null, so the application style is the fallback.
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
}

THeaderCell TAlphaCellPainter::HeaderCellFor(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    THeaderCell cell;
    cell.Rect = option.rect;
    cell.Text = opt.text;
    cell.Font = opt.font;
    const QVariant alignment = index.data(Qt::TextAlignmentRole);
    // Model alignment wins. Otherwise position decides: a fixed cell in row 0 is centred, and a
    // fixed-column cell in row 3 with FixedRows 1 is left-aligned.
    if (alignment.isValid())
        cell.Alignment = Qt::Alignment(alignment.toInt());
    else if (index.row() < FixedRows)
        cell.Alignment = Qt::AlignCenter;   // column titles
    else
        cell.Alignment = Qt::AlignLeft | Qt::AlignVCenter;   // row titles
    // Pressed outranks hot. The style's own mouse-over state also counts as hot.
    if (m_pressed.isValid() && m_pressed == index)
        cell.State = THeaderState::Pressed;
    else if ((m_hot.isValid() && m_hot == index) || (option.state & QStyle::State_MouseOver))
        cell.State = THeaderState::Hot;
    // Titles in the model take the sort mark of the grid's own header.
    if (auto* table = qobject_cast<QTableView*>(m_grid.data()); table && index.row() < FixedRows) {
        const QHeaderView* header = table->horizontalHeader();
        if (header->isSortIndicatorShown() && header->sortIndicatorSection() == index.column())
            cell.Sort = header->sortIndicatorOrder() == Qt::AscendingOrder ? THeaderSort::Ascending
                                                                             : THeaderSort::Descending;
    }
    return cell;
}

void TAlphaCellPainter::DrawFixedCell(QPainter* painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const
{
    // The background goes through the virtual, so a subclass can change it, while the text always
    // uses the shared static.
    const THeaderCell cell = HeaderCellFor(option, index);
    DrawFixedCellBackground(painter, cell);
    PaintHeaderText(painter, cell, Skin());
}

void TAlphaCellPainter::DrawFixedCellBackground(QPainter* painter, const THeaderCell& cell) const
{
    PaintHeaderBackground(painter, cell, Skin());
}

void TAlphaCellPainter::PaintHeaderBackground(QPainter* painter, const THeaderCell& cell, const TSkinFarben& skin)
{
    QColor background = skin.Global;
    if (cell.State == THeaderState::Hot)
        background = MixColors(skin.Highlight, skin.Global, cHotTint);
    else if (cell.State == THeaderState::Pressed)
        background = MixColors(skin.Highlight, skin.Global, cPressedTint);
    painter->save();
    painter->fillRect(cell.Rect, background);
    // Only the bottom and right edges are drawn, so neighbouring cells share one line instead of
    // doubling it.
    painter->setPen(MixColors(skin.GlobalFont, skin.Global, cEdgeTint));
    painter->drawLine(cell.Rect.bottomLeft(), cell.Rect.bottomRight());
    painter->drawLine(cell.Rect.topRight(), cell.Rect.bottomRight());
    if (cell.Sort != THeaderSort::None) {
        const QRectF r = SortArrowRect(cell);
        QPainterPath arrow;
        // Ascending points up: base along the bottom, apex at top centre. Descending is the mirror
        // image.
        if (cell.Sort == THeaderSort::Ascending) {
            arrow.moveTo(r.left(), r.bottom());
            arrow.lineTo(r.right(), r.bottom());
            arrow.lineTo(r.center().x(), r.top());
        } else {
            arrow.moveTo(r.left(), r.top());
            arrow.lineTo(r.right(), r.top());
            arrow.lineTo(r.center().x(), r.bottom());
        }
        arrow.closeSubpath();
        // Set inside save/restore, so antialiasing does not reach later cell drawing.
        painter->setRenderHint(QPainter::Antialiasing);
        painter->fillPath(arrow, skin.GlobalFont);
    }
    painter->restore();
}

QRect TAlphaCellPainter::SortArrowRect(const THeaderCell& cell)
{
    // Example: Rect from x 0 to 99 (right() 99) gives left 87, so the arrow covers 87 to 94. A
    // height of 20 gives top 0 + (20 - 5) / 2 = 7.
    const int left = cell.Rect.right() - cHeaderMargin - cArrowWidth;
    const int top = cell.Rect.top() + (cell.Rect.height() - cArrowHeight) / 2;
    return QRect(left, top, cArrowWidth, cArrowHeight);
}

QRect TAlphaCellPainter::HeaderTextRect(const THeaderCell& cell)
{
    // For the same cell with a sort mark, the right edge goes from 99 - 4 = 95 to 95 - 6 - 8 = 81,
    // keeping the text clear of the arrow at 87.
    QRect r = cell.Rect.adjusted(cHeaderMargin, 1, -cHeaderMargin, -1);
    if (cell.Sort != THeaderSort::None)
        r.setRight(r.right() - cArrowGap - cArrowWidth);
    if (cell.State == THeaderState::Pressed)
        r.translate(1, 1);
    return r;
}

void TAlphaCellPainter::PaintHeaderText(QPainter* painter, const THeaderCell& cell, const TSkinFarben& skin)
{
    // The background is already painted, so an empty title only skips the text.
    if (cell.Text.isEmpty())
        return;
    const QRect r = HeaderTextRect(cell);
    painter->save();
    painter->setFont(cell.Font);
    painter->setPen(skin.GlobalFont);
    // Multi-line text is not elided, so the clip keeps it from spilling into neighbouring cells.
    painter->setClipRect(cell.Rect, Qt::IntersectClip);
    const bool oneLine = !cell.Text.contains(QLatin1Char('\n'));
    const QString text =
        oneLine ? painter->fontMetrics().elidedText(cell.Text, Qt::ElideRight, r.width()) : cell.Text;
    painter->drawText(r, int(cell.Alignment), text);
    painter->restore();
}

// Only fixed cells show hot or pressed, so only they are repainted, both the old and the new one.
// The event filter has already checked m_grid.
void TAlphaCellPainter::SetTracked(QPersistentModelIndex& tracked, const QModelIndex& index)
{
    if (tracked == index)
        return;
    QWidget* viewport = m_grid->viewport();
    // A persistent index turns invalid when its row or column is removed, and then nothing is
    // repainted for it.
    if (tracked.isValid() && IsFixed(tracked))
        viewport->update(m_grid->visualRect(tracked));
    tracked = index;
    if (index.isValid() && IsFixed(index))
        viewport->update(m_grid->visualRect(index));
}

bool TAlphaCellPainter::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_grid || watched != m_grid->viewport())
        return QStyledItemDelegate::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove:
        // Over empty viewport space indexAt gives an invalid index, which clears the hover.
        SetTracked(m_hot, m_grid->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()));
        break;
    case QEvent::Leave:
        SetTracked(m_hot, QModelIndex());
        break;
    case QEvent::MouseButtonPress:
    // A double-click counts as a press, so its second click shows pressed as well.
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            SetTracked(m_pressed, m_grid->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()));
        break;
    case QEvent::MouseButtonRelease:
        // The release clears the pressed cell wherever the mouse is now.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            SetTracked(m_pressed, QModelIndex());
        break;
    default:
        break;
    }
    // The view still gets every event, so selection and editing work as before.
    return false;
}
