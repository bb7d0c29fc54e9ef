/*
 * Draws a planning chart on a scroll area. Column 0 and row 0 are fixed headers; each further
 * column is one day, kept in ascending order in FColDate, and each row that AddRow adds is a work
 * place whose height is its worker count times the default row height. The scroll bars move whole
 * cells: their values set FLeftCol and FTopRow, and FScrollSync stops the echo when the code sets
 * them itself. Painting runs inside paintEvent, which points FCanvas at its painter for the cell
 * callbacks; bars, hit tests and the drag preview share the band geometry of GetBalkenRect and
 * GetPlatzAtY. Mouse events pass through the replaceable OnMouse* callbacks into marking, hints
 * and dragging, and StopDraw and StartDraw nest through a counter.
 */
#include "ui/Gantt.h"

#include "core/Basetime.h"
#include "core/FormatSettings.h"
#include "model/Arbeitsplatz.h"
#include "model/BelList.h"
#include "model/FertAuft.h"
#include "model/Planungsmodul.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// Delphi's Round: halves to the even number.
int Rund(double v)
{
    // A plain int() cast would truncate, turning 3.7 into 3. Here 3.7 becomes 4, and under the
    // default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
    return int(std::nearbyint(v));
}

QString HHMM(int sekunden)
{
    // Seconds shown as hours and minutes, each padded to two digits, with the seconds dropped:
    // 3725 gives "01:02", and 90000 gives "25:00".
    return QString::asprintf("%.2d:%.2d", sekunden / 3600, (sekunden % 3600) / 60);
}

// The day of the chart's now: the columns hold local days.
int HeuteLT()
{
    // The clock's now is turned into local time before the date is taken. The painting code
    // compares this day with ColumnDate.
    return int(DateOf(UTCToLT(Clock::Now())));
}

// Columns and rows are laid out alike: the fixed cells from the origin, then
// the scrolled ones from the first shown on, as far as the viewport reaches.
// The same two questions for either axis, with the cells' sizes given.

// How many scrolled cells fit whole into the viewport.
template<class Groesse>
int SichtbareZellen(int aAnzahl, int aFix, int aErster, int aAusdehnung, int aLinie, Groesse aGroesse)
{
    // Example: a fixed width of 50, lines of 1, scrolled cells 30 wide and an extent of 200. The
    // fixed part takes 51, then cells end at 81, 112, 143 and 174, and the fifth, ending at 205,
    // no longer fits, so n is 4. A cell cut off by the edge is not counted.
    int p = 0;
    for (int i = 0; i < aFix; ++i)
        p += aGroesse(i) + aLinie;
    int n = 0;
    // Runs only when the first shown cell lies past the fixed ones; with aErster below aFix
    // nothing is counted.
    for (int i = aErster; i < aAnzahl && i >= aFix; ++i) {
        p += aGroesse(i);
        if (p > aAusdehnung)
            break;
        p += aLinie;
        ++n;
    }
    return n;
}

// Where the cell begins; -1 when not shown.
template<class Groesse>
int ZellenAnfang(int aIndex, int aAnzahl, int aFix, int aErster, int aAusdehnung, int aLinie, Groesse aGroesse)
{
    // Unlike SichtbareZellen, a cell counts as shown as soon as its start lies inside the extent.
    // With the numbers above, the fifth scrolled cell starts at 175 and gets that value, while the
    // sixth would start at 206 and gets -1.
    if (aIndex < 0 || aIndex >= aAnzahl)
        return -1;
    int p = 0;
    if (aIndex < aFix) {
        for (int i = 0; i < aIndex; ++i)
            p += aGroesse(i) + aLinie;
        return p;
    }
    // The cell has been scrolled out to the left or top.
    if (aIndex < aErster)
        return -1;
    for (int i = 0; i < aFix; ++i)
        p += aGroesse(i) + aLinie;
    for (int i = aErster; i < aIndex; ++i) {
        p += aGroesse(i) + aLinie;
        if (p >= aAusdehnung)
            return -1;
    }
    return p < aAusdehnung ? p : -1;
}

}   // namespace

TGantt::TGantt(QWidget* parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("Gantt"));
    // Column 0 and row 0 exist from the start as the headers. FColDate[0] is 0 and FRowId[0] is
    // empty, so day columns and work place rows start at index 1, which the lookups rely on.
    FColDate = {0};
    FColWidths = {FDefaultColWidth};
    FRowId = {QString()};
    FRowHeights = {FDefaultRowHeight};
    // Move events also arrive with no button pressed.
    viewport()->setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    // The hint is a tooltip-type window owned by the chart. ShowHint places it in screen
    // coordinates.
    HW = new QLabel(this, Qt::ToolTip);
    HW->setObjectName(QStringLiteral("GanttHint"));
    HW->setWordWrap(true);
    HW->setMaximumWidth(200);
    HW->setMargin(2);
    HW->setAutoFillBackground(true);
    QPalette p = HW->palette();
    p.setColor(QPalette::Window, WinColorToQColor(0xFFF0F0));
    HW->setPalette(p);
    HW->hide();
    // Hides the hint after FHintdelay ms; ShowHint starts it only when a popup menu is set.
    TM = new QTimer(this);
    TM->setInterval(FHintdelay);
    connect(TM, &QTimer::timeout, this, &TGantt::HintTimerTimer);

    // These are the default handlers. Code that replaces one of these callbacks also drops the
    // built-in drawing, marking, hint or drag steps it would have run.
    OnDrawCell = [this](TGantt* s, int c, int r, const TRect& rect, int state) { IntOnDrawCell(s, c, r, rect, state); };
    OnMouseDown = [this](Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) { IntOnMouseDown(b, m, x, y); };
    OnMouseMove = [this](Qt::KeyboardModifiers m, int x, int y) { IntOnMouseMove(m, x, y); };
    OnMouseUp = [this](Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) { IntOnMouseUp(b, m, x, y); };

    // A bar value v stands for column v + FFixedCols. While FScrollSync is set, the code itself is
    // moving the bar, and the change is not fed back.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        if (!FScrollSync)
            SetLeftCol(v + FFixedCols);
    });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        if (!FScrollSync)
            SetTopRow(v + FFixedRows);
    });
}

TGantt::~TGantt() = default;

// ---------------------------------------------------------------- rows and columns

void TGantt::Leeren()
{
    // Returns to the header column and row alone, keeping their width and height. The date range
    // restarts at 0, so the next AddCol opens a new range.
    FColDate = {0};
    FColWidths = {FColWidths.empty() ? FDefaultColWidth : FColWidths[0]};
    FRowId = {QString()};
    FRowHeights = {FRowHeights.empty() ? FDefaultRowHeight : FRowHeights[0]};
    FFixedCols = 0;
    FFixedRows = 0;
    FLeftCol = 0;
    FTopRow = 0;
    FVonDatum = 0;
    FBisDatum = 0;
    UpdateScrollBars();
    RedrawAll();
}

int TGantt::ColWidth(int col) const
{
    // Returns 0 for any index outside the columns, so loops over sizes can run past the end.
    return col >= 0 && col < ColCount() ? FColWidths[size_t(col)] : 0;
}

void TGantt::SetColWidth(int col, int width)
{
    if (col < 0 || col >= ColCount())
        return;
    FColWidths[size_t(col)] = std::max(0, width);
    UpdateScrollBars();
    RedrawAll();
}

int TGantt::RowHeight(int row) const
{
    return row >= 0 && row < RowCount() ? FRowHeights[size_t(row)] : 0;
}

void TGantt::SetRowHeight(int row, int height)
{
    if (row < 0 || row >= RowCount())
        return;
    FRowHeights[size_t(row)] = std::max(0, height);
    UpdateScrollBars();
    RedrawAll();
}

void TGantt::SetDefaultColWidth(int width)
{
    FDefaultColWidth = std::max(1, width);
    // Fixed columns keep their width; all day columns take the new default.
    for (int c = FFixedCols; c < ColCount(); ++c)
        FColWidths[size_t(c)] = FDefaultColWidth;
    UpdateScrollBars();
    RedrawAll();
}

void TGantt::SetDefaultRowHeight(int height)
{
    FDefaultRowHeight = std::max(1, height);
    // Every row takes the new height, including the header and the rows AddRow sized by worker
    // count.
    for (int r = 0; r < RowCount(); ++r)
        FRowHeights[size_t(r)] = FDefaultRowHeight;
    UpdateScrollBars();
    RedrawAll();
}

void TGantt::AddRow(const QString& RowName)
{
    if (!FdmPlanen)
        return;
    // Rows are added only for names that the planning module knows as work places.
    TArbeitsplatz* ap = FdmPlanen->GetAP(RowName);
    if (!ap)
        return;
    // GetRow yields the row with this name, else the first row with an empty name, else RowCount()
    // or -1. Both of the last two mean: append a row.
    int row = GetRow(RowName);
    if (row < 0 || row >= RowCount()) {
        FRowId.push_back(QString());
        FRowHeights.push_back(FDefaultRowHeight);
        row = RowCount() - 1;
        // The first work place row turns row 0 into the fixed header and gives column 0 the fixed
        // width.
        if (FFixedRows == 0) {
            FFixedRows = 1;
            if (FTopRow < 1)
                FTopRow = 1;
            if (ColCount() > 0)
                FColWidths[0] = Fixedcolwidth;
        }
    }
    FRowId[size_t(row)] = RowName;
    // One band per worker: with a default of 42 and 3 workers the row is 126 high, and GetPlatzAtY
    // and GetBalkenRect divide that height into places.
    FRowHeights[size_t(row)] = FDefaultRowHeight * ap->AnzMitarbeiter();
    UpdateScrollBars();
    RedrawAll();
}

void TGantt::DeleteRow(const QString& RowName)
{
    // Starts at 1, so the header row is never removed. Only the first row with this name is
    // removed.
    for (int r = 1; r < RowCount(); ++r) {
        if (FRowId[size_t(r)] == RowName) {
            FRowId.erase(FRowId.begin() + r);
            FRowHeights.erase(FRowHeights.begin() + r);
            // Keeps the top row inside the rows that remain.
            FTopRow = std::clamp(FTopRow, FFixedRows, std::max(FFixedRows, RowCount() - 1));
            UpdateScrollBars();
            RedrawAll();
            return;
        }
    }
}

void TGantt::InsertCol(int at, int aDate)
{
    // Scroll bars and repainting are left to the caller.
    FColDate.insert(FColDate.begin() + at, aDate);
    FColWidths.insert(FColWidths.begin() + at, FDefaultColWidth);
    // The first day column makes column 0 fixed.
    if (ColCount() == 2 && FFixedCols == 0) {
        FFixedCols = 1;
        if (FLeftCol < 1)
            FLeftCol = 1;
    }
}

void TGantt::AddCol(int aDate)
{
    // Days not above 0, and days that already have a column, are ignored, so each day appears
    // once.
    if (aDate <= 0 || GetDateCol(aDate) >= 1)
        return;
    // Example with days 10 and 12 shown: 15 is appended and becomes FBisDatum, 8 goes to column 1
    // and becomes FVonDatum, and 11 is inserted before 12 at column 2.
    if (ColCount() == 1 || aDate > FBisDatum) {
        InsertCol(ColCount(), aDate);
        FBisDatum = aDate;
        if (FVonDatum == 0)
            FVonDatum = aDate;
    } else if (aDate < FVonDatum) {
        InsertCol(1, aDate);
        FVonDatum = aDate;
    } else {
        // Inside the range: before the first later day.
        const auto it = std::upper_bound(FColDate.begin() + 1, FColDate.end(), aDate);
        InsertCol(int(it - FColDate.begin()), aDate);
    }
    UpdateScrollBars();
    if (CanDraw())
        viewport()->update();
}

void TGantt::deleteCol(int aDate)
{
    // The header column 0 and unknown days are left alone. FLeftCol is then clamped to the columns
    // that remain.
    const int col = GetDateCol(aDate);
    if (col < 1)
        return;
    FColDate.erase(FColDate.begin() + col);
    FColWidths.erase(FColWidths.begin() + col);
    FLeftCol = std::clamp(FLeftCol, FFixedCols, std::max(FFixedCols, ColCount() - 1));
    UpdateScrollBars();
    RedrawAll();
}

int TGantt::GetRow(const QString& S) const
{
    // With only the header row this returns -1, which AddRow treats as append.
    if (RowCount() <= 1)
        return -1;
    for (int r = 1; r < RowCount(); ++r) {
        if (FRowId[size_t(r)] == S)
            return r;
    }
    for (int r = 1; r < RowCount(); ++r) {
        if (FRowId[size_t(r)].isEmpty())
            return r;
    }
    return RowCount();
}

int TGantt::GetDateCol(int D) const
{
    if (ColCount() <= 1 || D <= 0)
        return -1;
    // Day columns keep their order: a binary search finds the day.
    const auto it = std::lower_bound(FColDate.begin() + 1, FColDate.end(), D);
    // Found only on an exact match. A day between two columns gives -1, not a neighbouring column.
    return it != FColDate.end() && *it == D ? int(it - FColDate.begin()) : -1;
}

int TGantt::ColumnDate(int col) const
{
    // Returns 0 for the header column and for indexes outside; callers treat 0 as no day.
    return col >= 1 && col < ColCount() ? FColDate[size_t(col)] : 0;
}

QString TGantt::RowId(int row) const
{
    return row >= 1 && row < RowCount() ? FRowId[size_t(row)] : QString();
}

// ---------------------------------------------------------------- the visible area

void TGantt::SetLeftCol(int col)
{
    // Clamped between the first scrolled column and MaxLeftCol, so the view never scrolls further
    // than needed for the last day column to fill the width.
    col = std::clamp(col, FFixedCols, std::max(FFixedCols, MaxLeftCol()));
    if (col == FLeftCol)
        return;
    FLeftCol = col;
    TopLeftChanged();
}

void TGantt::SetTopRow(int row)
{
    row = std::clamp(row, FFixedRows, std::max(FFixedRows, RowCount() - 1));
    if (row == FTopRow)
        return;
    FTopRow = row;
    TopLeftChanged();
}

// Moves both bars to the new top left with FScrollSync set, so their valueChanged handlers do not
// call SetLeftCol or SetTopRow again.
void TGantt::TopLeftChanged()
{
    FScrollSync = true;
    horizontalScrollBar()->setValue(FLeftCol - FFixedCols);
    verticalScrollBar()->setValue(FTopRow - FFixedRows);
    FScrollSync = false;
    if (CanDraw())
        viewport()->update();
}

int TGantt::MaxLeftCol() const
{
    // The last columns fill the client width, as far as they reach.
    const int w = viewport()->width();
    int frei = w;
    for (int c = 0; c < FFixedCols; ++c)
        frei -= ColWidth(c) + FGridLineWidth;
    int col = ColCount() - 1;
    int summe = 0;
    while (col >= FFixedCols) {
        summe += ColWidth(col) + FGridLineWidth;
        if (summe > frei)
            return std::max(FFixedCols, col + 1 <= ColCount() - 1 ? col + 1 : col);
        --col;
    }
    // All day columns fit, so there is nothing to scroll.
    return FFixedCols;
}

void TGantt::UpdateScrollBars()
{
    FScrollSync = true;
    // The bar's range covers the left columns from FFixedCols to MaxLeftCol, and one page is the
    // number of whole day columns now shown. The vertical range lets any row become the top row.
    const int maxLeft = std::max(FFixedCols, MaxLeftCol());
    horizontalScrollBar()->setRange(0, std::max(0, maxLeft - FFixedCols));
    horizontalScrollBar()->setPageStep(std::max(1, VisibleColCount()));
    horizontalScrollBar()->setValue(FLeftCol - FFixedCols);
    verticalScrollBar()->setRange(0, std::max(0, RowCount() - 1 - FFixedRows));
    verticalScrollBar()->setValue(FTopRow - FFixedRows);
    FScrollSync = false;
}

int TGantt::VisibleColCount() const
{
    return SichtbareZellen(ColCount(), FFixedCols, FLeftCol, viewport()->width(), FGridLineWidth,
                           [this](int c) { return ColWidth(c); });
}

int TGantt::VisibleRowCount() const
{
    return SichtbareZellen(RowCount(), FFixedRows, FTopRow, viewport()->height(), FGridLineWidth,
                           [this](int r) { return RowHeight(r); });
}

int TGantt::ColLeft(int col) const
{
    return ZellenAnfang(col, ColCount(), FFixedCols, FLeftCol, viewport()->width(), FGridLineWidth,
                        [this](int c) { return ColWidth(c); });
}

int TGantt::RowTop(int row) const
{
    return ZellenAnfang(row, RowCount(), FFixedRows, FTopRow, viewport()->height(), FGridLineWidth,
                        [this](int r) { return RowHeight(r); });
}

TRect TGantt::CellRect(int ACol, int ARow) const
{
    // Returns an empty rect when the column or the row is not shown; callers skip such cells.
    const int x = ColLeft(ACol);
    const int y = RowTop(ARow);
    if (x < 0 || y < 0)
        return {};
    return {x, y, x + ColWidth(ACol), y + RowHeight(ARow)};
}

bool TGantt::MouseToCell(int X, int Y, int& ACol, int& ARow) const
{
    ACol = -1;
    ARow = -1;
    if (X < 0 || Y < 0)
        return false;
    // Walks the fixed cells, then the scrolled ones from the first shown, with each cell owning
    // the grid line after it. There is no check against the viewport's size, so a point past the
    // last shown cell still gets a further cell when one reaches that far.
    const auto suche = [](int p, int fixed, int first, int count, int line, auto groesse) {
        int x = 0;
        for (int c = 0; c < fixed && c < count; ++c) {
            x += groesse(c) + line;
            if (p < x)
                return c;
        }
        for (int c = first; c < count; ++c) {
            x += groesse(c) + line;
            if (p < x)
                return c;
        }
        return -1;
    };
    ACol = suche(X, FFixedCols, FLeftCol, ColCount(), FGridLineWidth, [this](int c) { return ColWidth(c); });
    ARow = suche(Y, FFixedRows, FTopRow, RowCount(), FGridLineWidth, [this](int r) { return RowHeight(r); });
    return ACol >= 0 && ARow >= 0;
}

// ---------------------------------------------------------------- painting control

void TGantt::StopDraw()
{
    // The first of nested StopDraw calls sets the wait cursor; FDrawSocket counts the nesting.
    if (FDrawSocket <= 0)
        setCursor(Qt::WaitCursor);
    ++FDrawSocket;
}

void TGantt::StartDraw()
{
    // Only the StartDraw that brings the count back to 0 restores the cursor, refreshes the scroll
    // bars and repaints. Extra calls are held at 0.
    --FDrawSocket;
    if (FDrawSocket < 1) {
        FDrawSocket = 0;
        setCursor(Qt::ArrowCursor);
        UpdateScrollBars();
        viewport()->update();
    }
}

void TGantt::RedrawAll()
{
    if (CanDraw())
        viewport()->update();
}

int TGantt::Dpi() const
{
    const int dpi = logicalDpiY();
    // Falls back to 96 when the device reports no DPI.
    return dpi > 0 ? dpi : 96;
}

void TGantt::SetFarbe(TColor& feld, TColor wert)
{
    if (feld == wert)
        return;
    feld = wert;
    RedrawAll();
}

void TGantt::SetDateFormat(const QString& value)
{
    FDateFormat = value;
    RedrawAll();
}

void TGantt::SetHintdelay(int value)
{
    FHintdelay = value;
    // Takes effect from the next start of the timer.
    TM->setInterval(value);
}

void TGantt::MonatsLayout()
{
    // Bars grow up from the bottom of each band. The fixed sizes and the bar height are set before
    // the default row height resizes every row.
    TopDown = false;
    Balkenbreite = 30;
    Fixedcolwidth = 50;
    Fixedrowheight = 40;
    SetDateFormat(QStringLiteral("dd"));
    SetDefaultRowHeight(42);
    SetcolorBackground(clWhite);
}

// ---------------------------------------------------------------- geometry

TArbeitsplatz* TGantt::Arbeitsplatz(int aRow) const
{
    // The header row and rows outside the grid have no work place.
    if (!FdmPlanen || aRow < 1 || aRow >= RowCount())
        return nullptr;
    return FdmPlanen->GetAP(FRowId[size_t(aRow)]);
}

// Pixels per second of capacity. A 30 px column on a day with 28800 s of capacity gives about
// 0.00104, so a start at 14400 s lies 15 px into the cell. No capacity gives 0, which the bar and
// drag code read as no time placement.
double TGantt::WSec(int width, int day, const TArbeitsplatz* ap) const
{
    if (!ap)
        return 0;
    const int kapaz = ap->GetKapazitaet(day);
    return kapaz > 0 ? double(width) / kapaz : 0;
}

double TGantt::getWSec(int aCol, int aRow) const
{
    if (!FdmPlanen || aCol < 0 || aRow < 0 || aCol >= ColCount())
        return 0;
    return WSec(ColWidth(aCol), ColumnDate(aCol), Arbeitsplatz(aRow));
}

double TGantt::getWSec(int D, const QString& AP) const
{
    if (!FdmPlanen)
        return 0;
    const int col = GetDateCol(D);
    if (col < 0)
        return 0;
    return WSec(ColWidth(col), D, FdmPlanen->GetAP(AP));
}

int TGantt::getXpos(int aRow, int StartDatum, int StartZeit) const
{
    if (!FdmPlanen)
        return -1;
    const int col = GetDateCol(StartDatum);
    // A day right of the shown columns has no position. The bound still lets through the first
    // column that is not wholly shown.
    if (col < 0 || col > FLeftCol + VisibleColCount())
        return -1;
    const TRect r = CellRect(col, aRow);
    // Seconds into the day times pixels per second, plus the cell's left edge.
    return Rund(StartZeit * getWSec(col, aRow) + r.Left);
}

int TGantt::getXpos(int aRow, TDateTime Start) const
{
    // Splits a TDateTime into its day number and the seconds of its fraction: 45000.25 gives day
    // 45000 and 21600 s.
    const TDateTime tag = std::floor(Start);
    return getXpos(aRow, int(tag), Rund((Start - tag) * 86400));
}

int TGantt::GetEndeZeit(int Datum, const TBelegt* Bel) const
{
    if (!FdmPlanen || !Bel || !Bel->FAPItem)
        return -1;
    const TArbeitsplatz* ap = FdmPlanen->GetAP(Bel->FAPItem->IDPlae);
    if (!ap)
        return -1;
    // Gives the occupation's end time on its last day, and the day's whole capacity on earlier
    // days.
    return Bel->Enddatum == Datum ? Bel->Endzeit : ap->GetKapazitaet(Datum);
}

TRect TGantt::GetBalkenRect(const TRect& cell, int day, const TBelegt* Bel, double wsec) const
{
    // Each place p is a band of Balkenbreite pixels, counted from the cell's bottom unless
    // TopDown. The bar leaves 4 px at both sides of its band, or sits right at the cell edge when
    // its start was shifted. Example with Balkenbreite 30, cell bottom 100 and place 2: bottom 96
    // and top 74, both moved up by 30 to 66 and 44.
    TRect r = cell;
    const int zusatz = Bel->FAPItem ? Bel->FAPItem->Zusatz : 0;
    const bool bit8 = zusatz & zsStartVerschoben;
    const int p = std::max(1, Bel->Platz);
    if (TopDown) {
        r.Top = bit8 ? cell.Top : cell.Top + 4;
        r.Bottom = r.Top + Balkenbreite - 8;
        r.Top += (p - 1) * Balkenbreite;
        r.Bottom += (p - 1) * Balkenbreite;
    } else {
        r.Bottom = bit8 ? cell.Bottom : cell.Bottom - 4;
        r.Top = r.Bottom - Balkenbreite + 8;
        r.Top -= (p - 1) * Balkenbreite;
        r.Bottom -= (p - 1) * Balkenbreite;
    }
    if (wsec > 0) {
        // On the start day the bar begins at the start time, and on the end day it ends at the end
        // time. On the days between, it spans the whole cell.
        const int start = Bel->Startdatum == day ? Bel->Startzeit : 0;
        const int ende = Bel->Enddatum == day ? Bel->Endzeit : int(cell.Width() / wsec);
        r.Left = cell.Left + Rund(wsec * start);
        r.Right = cell.Left + Rund(wsec * ende);
    }
    // Only the bottom edge is clipped to the cell.
    if (r.Bottom > cell.Bottom)
        r.Bottom = cell.Bottom;
    return r;
}

void TGantt::GetGesamtBalkenRect(const TBelegt* Bel, int Platz, TRect& Rect, int& Typ) const
{
    Q_UNUSED(Platz);
    Rect = {};
    Typ = 0;
    if (!FdmPlanen || !Bel || !Bel->FAPItem)
        return;
    // The row is found by the work place id among the rows.
    const int row = [&] {
        for (int r = 1; r < RowCount(); ++r)
            if (FRowId[size_t(r)] == Bel->FAPItem->IDPlae)
                return r;
        return -1;
    }();
    if (row < 0)
        return;
    int startCol = GetDateCol(Bel->Startdatum);
    if (startCol < 0)
        return;
    int startTag = Bel->Startdatum;
    // A start left of the shown columns is cut at FLeftCol and marked with Typ -1, so DrawFAP
    // draws a left arrow and no start line.
    if (startCol < FLeftCol) {
        Typ = -1;
        startCol = FLeftCol;
        startTag = ColumnDate(startCol);
    }
    const TRect links = GetBalkenRect(CellRect(startCol, row), startTag, Bel, getWSec(startCol, row));
    int endCol = GetDateCol(Bel->Enddatum);
    if (endCol < 0)
        return;
    int endTag = Bel->Enddatum;
    // An end at or beyond the first column not wholly shown is cut there and marked with Typ 1,
    // which DrawFAP draws as a right arrow.
    const int grenze = FLeftCol + VisibleColCount();
    if (endCol >= grenze) {
        Typ = 1;
        endCol = std::min(grenze, ColCount() - 1);
        endTag = ColumnDate(endCol);
    }
    const TRect rechts = GetBalkenRect(CellRect(endCol, row), endTag, Bel, getWSec(endCol, row));
    // The left edge comes from the start cell, and top, bottom and right come from the end cell,
    // so one rectangle spans all the shown days of the occupation.
    Rect = {links.Left, rechts.Top, rechts.Right, rechts.Bottom};
}

int TGantt::GetPlatzAtY(int y, const TRect& cell) const
{
    // Uses the same bands as GetBalkenRect, without the shifted-start case. With Balkenbreite 30
    // and cell bottom 100, place 1 covers y 74 to 96 and place 2 covers y 44 to 66. A y between
    // bands, such as 70, gives 0, as does a y past kMaxPlatz bands or outside the cell.
    for (int p = 1; p <= kMaxPlatz; ++p) {
        int oben;
        int unten;
        if (TopDown) {
            oben = cell.Top + (p - 1) * Balkenbreite + 4;
            unten = oben + Balkenbreite - 8;
            if (oben > cell.Bottom)
                break;
        } else {
            unten = cell.Bottom - (p - 1) * Balkenbreite - 4;
            oben = unten - Balkenbreite + 8;
            if (unten < cell.Top)
                break;
        }
        if (y >= oben && y <= unten)
            return p;
    }
    return 0;
}

// ---------------------------------------------------------------- navigation and zoom

void TGantt::GotoDate(int aDatum)
{
    const int col = GetDateCol(aDatum);
    // Only a day that has its own column moves the view.
    if (col >= 1)
        SetLeftCol(col);
}

void TGantt::GotoAP(const QString& aidPlae)
{
    for (int r = 1; r < RowCount(); ++r) {
        if (FRowId[size_t(r)] != aidPlae)
            continue;
        // Scrolls only when the row lies above the top row, or further below it than the count of
        // whole visible rows.
        if (r < FTopRow || r > FTopRow + VisibleRowCount())
            SetTopRow(r);
        return;
    }
}

void TGantt::GotoFAP(const TFAPItem* aFAP)
{
    if (!aFAP)
        return;
    // Aims to put the start day in the middle. GotoDate needs an exact column, so a target day
    // without one leaves the columns where they are.
    GotoDate(aFAP->Startdatum() - VisibleColCount() / 2);
    GotoAP(aFAP->IDPlae);
}

void TGantt::GotoFAP(const QString& aidFert, int aPos)
{
    if (FdmPlanen)
        GotoFAP(FdmPlanen->GetFAP(aidFert, aPos));
}

void TGantt::Zoom()
{
    if (ColCount() < 2)
        return;
    // W is the width for day columns, and n is how many columns of the current width fit whole;
    // the new width lets one more fit. Example: W 300 and width 30 give n 10 and a new width of
    // 27, so eleven columns fit. Nothing changes once all day columns would fit.
    const int W = viewport()->width() - ColWidth(0);
    const int w = std::max(1, ColWidth(1));
    const int n = W / w;
    if (n + 1 >= ColCount())
        return;
    const int neu = W / (n + 1);
    for (int c = 1; c < ColCount(); ++c)
        FColWidths[size_t(c)] = neu;
    UpdateScrollBars();
    RedrawAll();
}

void TGantt::Unzoom()
{
    if (ColCount() < 2)
        return;
    const int W = viewport()->width() - ColWidth(0);
    const int w = std::max(1, ColWidth(1));
    const int n = W / w;
    if (n <= 1)
        return;
    // One column fewer: with W 300 and width 30 the new width is 300 / 9 = 33. When integer
    // division gives the old width back, one pixel more still widens the columns.
    int neu = W / (n - 1);
    if (neu == w)
        ++neu;
    for (int c = 1; c < ColCount(); ++c)
        FColWidths[size_t(c)] = neu;
    UpdateScrollBars();
    RedrawAll();
}

// ---------------------------------------------------------------- painting

void TGantt::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    PaintCells(painter);
}

void TGantt::PaintCells(QPainter& painter)
{
    if (!CanDraw())
        return;
    // FZeichnungen counts only the paints that CanDraw lets through.
    ++FZeichnungen;
    const QFont gridFont = font();
    painter.setFont(gridFont);
    // FCanvas points at this painter only until the end of this method. The drawing helpers return
    // when it is null, so they draw nothing outside a paint.
    FCanvas = &painter;
    const int w = viewport()->width();
    const int h = viewport()->height();
    std::vector<int> rows;
    for (int r = 0; r < FFixedRows; ++r)
        rows.push_back(r);
    // Rows after the top row are listed until one starts outside the viewport; RowTop's -1 also
    // ends the list.
    for (int r = FTopRow; r < RowCount() && r >= FFixedRows; ++r) {
        if (RowTop(r) < 0 || RowTop(r) >= h)
            break;
        rows.push_back(r);
    }
    std::vector<int> cols;
    for (int c = 0; c < FFixedCols; ++c)
        cols.push_back(c);
    for (int c = FLeftCol; c < ColCount() && c >= FFixedCols; ++c) {
        const int x = ColLeft(c);
        if (x < 0 || x >= w)
            break;
        cols.push_back(c);
    }
    // The cells stand on white, which shows as their lines; what they leave
    // free (below the last row, right of the last day) takes the colour of
    // the skin instead of a white band.
    painter.fillRect(QRect(QPoint(0, 0), viewport()->size()), viewport()->palette().color(viewport()->backgroundRole()));
    int rechts = 0;
    int unten = 0;
    for (int c : cols)
        rechts = std::max(rechts, ColLeft(c) + ColWidth(c) + GridLineWidth());
    for (int r : rows)
        unten = std::max(unten, RowTop(r) + RowHeight(r) + GridLineWidth());
    // The gaps between cells let this white show through as the grid lines.
    painter.fillRect(QRect(0, 0, rechts, unten), WinColorToQColor(0xFFFFFF));
    for (int r : rows) {
        for (int c : cols) {
            const TRect rect = CellRect(c, r);
            if (rect.IsEmpty())
                continue;
            const int state = (c < FFixedCols || r < FFixedRows) ? gdFixed : gdNone;
            // save and restore keep each callback's pen, brush and composition mode from reaching
            // the next cell.
            painter.save();
            if (OnDrawCell)
                OnDrawCell(this, c, r, rect, state);
            painter.restore();
        }
    }
    if (FDragging && !OldDragRect.IsEmpty())
        painter.fillRect(OldDragRect.ToQRect(), WinColorToQColor(FDragOk ? FColordragOK : FColordragNO));
    FCanvas = nullptr;
}

void TGantt::DrawNowLine(int aCol, int aRow, const TRect& R)
{
    Q_UNUSED(aRow);
    // Only the column of today's local date gets the line.
    if (!FCanvas || ColumnDate(aCol) != HeuteLT())
        return;
    QPainter& p = *FCanvas;
    p.save();
    p.setPen(QPen(WinColorToQColor(FColorAktuell), 3));
    // A 3 px line at the left edge and a 1 px line at the right edge. DrawHeaderNow moves the
    // right edge to the current time.
    p.drawLine(R.Left, R.Top, R.Left, R.Bottom - 1);
    p.setPen(QPen(WinColorToQColor(FColorAktuell), 1));
    p.drawLine(R.Right, R.Top, R.Right, R.Bottom - 1);
    p.restore();
}

void TGantt::DrawHeaderNow(int ACol, int ARow, const TRect& Rect, int apRow)
{
    Q_UNUSED(ARow);
    TArbeitsplatz* ap = Arbeitsplatz(apRow);
    if (!ap || !FdmPlanen)
        return;
    int datum = 0;
    int zeit = 0;
    // The plan's Zeitpunkt is converted to local time and split into a day and its seconds.
    DateTimeToDatumZeit(UTCToLT(FdmPlanen->Zeitpunkt), datum, zeit);
    // Without a work model or special capacities capacity time is wall time.
    if (!ap->ArmoModellID.isEmpty() || !ap->KapaSonderList.IsEmpty())
        zeit = ap->TimeToKapa(datum, zeit);
    TRect r = Rect;
    // Example: 18000 s at 30 px over 28800 s gives 18.75 px, rounded to 19 px right of the cell's
    // left edge.
    r.Right = r.Left + Rund(zeit * getWSec(ACol, apRow));
    DrawNowLine(ACol, apRow, r);
}

void TGantt::IntOnDrawCell(TGantt* Sender, int ACol, int ARow, const TRect& Rect, int State)
{
    Q_UNUSED(Sender);
    if (!CanDraw() || !FCanvas)
        return;
    QPainter& p = *FCanvas;
    // For day headers, OnDrawCellBack runs first, and the fixed colour is then painted over
    // whatever it drew, before the date text.
    if (ARow == 0 && ACol >= 1) {
        if (OnDrawCellBack)
            OnDrawCellBack(this, ACol, ARow, Rect, State);
        const int tag = ColumnDate(ACol);
        if (tag <= 0)
            return;
        p.fillRect(Rect.ToQRect(), WinColorToQColor(FixedColor));
        const bool heute = tag == HeuteLT();
        if (heute) {
            // Today's header shows the time only on a grid with a work place.
            if (RowCount() < 2 || !Arbeitsplatz(1))
                return;
            // Row 1's work place gives the capacity scale for today's header line.
            DrawHeaderNow(ACol, ARow, Rect, 1);
        }
        p.setPen(Qt::black);
        p.drawText(QRect(Rect.Left + 3, Rect.Top, std::max(0, Rect.Width() - 3), Rect.Height()),
                   Qt::AlignLeft | Qt::AlignTop, FormatDateTime(FDateFormat, tag));
        return;
    }
    // Work place names go in the fixed column. This includes the corner cell, whose RowId is
    // empty.
    if (ACol == 0) {
        p.fillRect(Rect.ToQRect(), WinColorToQColor(FixedColor));
        p.setPen(Qt::black);
        p.drawText(Rect.ToQRect(), Qt::AlignLeft | Qt::AlignTop, RowId(ARow));
        return;
    }
    TArbeitsplatz* ap = Arbeitsplatz(ARow);
    if (!ap)
        return;
    // A set OnDrawCellBack replaces the default background and today's time line; the bars are
    // drawn either way.
    if (OnDrawCellBack) {
        OnDrawCellBack(this, ACol, ARow, Rect, State);
    } else {
        // Source mode writes the background colour as it is, alpha included, instead of blending
        // it with what lies beneath.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(Rect.ToQRect(), WinColorToQColor(FcolorBackground));
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        if (ColumnDate(ACol) == HeuteLT())
            DrawHeaderNow(ACol, ARow, Rect, ARow);
    }
    DrawBodyBars(ACol, ARow, Rect, State, ap);
}

void TGantt::DrawBodyBars(int ACol, int ARow, const TRect& Rect, int State, TArbeitsplatz* ap)
{
    const int tag = ColumnDate(ACol);
    // Each place has its own chain. It starts at what GetEndPrior gives for this day, or else
    // GetNext's item, and follows the end order.
    for (int platz = 1; platz <= ap->AnzMitarbeiter(); ++platz) {
        TBelItem* item = ap->Belegung.GetEndPrior(tag, 0, platz);
        if (!item)
            item = ap->Belegung.GetEndNext(tag, 0, platz);
        while (item) {
            TBelegt* bel = &item->Item;
            if (bel->Startdatum <= tag && bel->Enddatum >= tag) {
                TRect r;
                int typ = 0;
                GetGesamtBalkenRect(bel, platz, r, typ);
                // The rectangle spans all shown days, so it is drawn from each day cell the
                // occupation covers. When it is cut on the left (Typ -1), only the cell of its end
                // day draws it.
                if (typ >= 0 || bel->Enddatum == tag) {
                    if (OnDrawCellFAP)
                        OnDrawCellFAP(this, ACol, ARow, r, State, bel, typ);
                    else
                        DrawFAP(typ, bel, r);
                }
            }
            item = item->EndNext;
            // Stops at the first occupation that both starts and ends after this day.
            if (!item || !(item->Item.Startdatum <= tag || item->Item.Enddatum <= tag))
                break;
        }
    }
}

void TGantt::DrawFAP(int Typ, const TBelegt* Bel, const TRect& Rect)
{
    if (!FCanvas || !Bel || !Bel->FAPItem)
        return;
    QPainter& p = *FCanvas;
    const TFAPItem* fap = Bel->FAPItem;
    // Later checks win: marked beats shifted start, which beats 'U', which beats 'A', which beats
    // the normal colour.
    TColor farbe = FColorNorm;
    if (fap->AblStatus.contains(QLatin1Char('A')))
        farbe = FColorbegin;
    if (fap->AblStatus.contains(QLatin1Char('U')))
        farbe = FColorunterbr;
    if (fap->Zusatz & zsStartVerschoben)
        farbe = FColorNorm2;
    if (fap->Zusatz & zsMarkiert)
        farbe = FColorMark;
    p.fillRect(Rect.ToQRect(), WinColorToQColor(farbe));
    const int L = Rect.Left, T = Rect.Top, R = Rect.Right, B = Rect.Bottom;
    // The marked occupation gets an outline.
    if (Bel == LastBel) {
        p.setPen(WinColorToQColor(FColorFAPStart));
        p.setBrush(Qt::NoBrush);
        p.drawRect(L, T, R - L - 1, B - T - 1);
    }
    if (fap->Zusatz & zsSpaet) {
        const QColor c = WinColorToQColor(FColorspaet);
        p.setPen(c);
        p.setBrush(c);
        // Draws a filled triangle in the lower right corner with legs a third of Balkenbreite
        // long.
        p.drawPolygon(QPolygon({QPoint(R - 1, B - Balkenbreite / 3), QPoint(R - 1, B - 1),
                                QPoint(R - Balkenbreite / 3, B - 1)}));
    }
    if (fap->Zusatz & zsUnterbrochen) {
        p.setPen(WinColorToQColor(FColorunterbr));
        // Diagonal hatching every 5 px across the bar.
        for (int i = 0; i <= Rect.Width() / 5; ++i)
            p.drawLine(L + 5 * i, B - 1, std::min(L + 5 * i + 5, R), T);
    }
    const int mitte = (T + B) / 2;
    // 'J' shows a small box at the left: red when the fixed occupation was moved, else a raised
    // grey box.
    if (fap->Fixierung == 'J') {
        const QRect box(QPoint(L + 1, mitte - 3), QPoint(L + 6, mitte + 2));
        p.setPen(Qt::black);
        if (fap->Zusatz & zsFixVerschoben) {
            p.setBrush(QColor(255, 0, 0));
            p.drawRect(box);
        } else {
            p.setBrush(QColor(192, 192, 192));
            p.drawRect(box);
            p.setPen(Qt::white);
            p.drawLine(L + 2, mitte + 1, L + 2, mitte - 2);
            p.drawLine(L + 2, mitte - 2, L + 5, mitte - 2);
            p.setPen(QColor(128, 128, 128));
            p.drawLine(L + 5, mitte - 2, L + 5, mitte + 1);
            p.drawLine(L + 5, mitte + 1, L + 2, mitte + 1);
        }
    }
    const int h = B - T;
    const QColor start = WinColorToQColor(FColorFAPStart);
    // Arrows for bars cut at the left (-1) or at the right (1).
    if (Typ == -1) {
        p.setPen(start);
        p.setBrush(start);
        p.drawPolygon(QPolygon({QPoint(L + 4, T + h / 4), QPoint(L, B - h / 2), QPoint(L + 4, B - h / 4)}));
    } else if (Typ == 1) {
        p.setPen(start);
        p.setBrush(start);
        p.drawPolygon(QPolygon({QPoint(R - 5, T + h / 4), QPoint(R - 1, B - h / 2), QPoint(R - 5, B - h / 4)}));
    }
    p.setPen(start);
    // The start line appears only where the real start is shown. The end line appears only for a
    // shifted start whose end is not cut at the right.
    if (Typ >= 0)
        p.drawLine(L, T, L, B - 1);
    if ((fap->Zusatz & zsStartVerschoben) && Typ <= 0)
        p.drawLine(R - 1, T, R - 1, B - 1);
    p.setBrush(Qt::SolidPattern);
}

// ---------------------------------------------------------------- hit tests

TBelegt* TGantt::GetBelCellHit(int x, int y) const
{
    int col = 0;
    int row = 0;
    // Only day cells in work place rows can hold a bar.
    if (!FdmPlanen || !MouseToCell(x, y, col, row) || col < 1 || row < 1)
        return nullptr;
    TArbeitsplatz* ap = Arbeitsplatz(row);
    if (!ap)
        return nullptr;
    const TRect cell = CellRect(col, row);
    // The place comes from y alone; x then picks among that place's occupations.
    const int platz = GetPlatzAtY(y, cell);
    if (platz < 1 || platz > ap->AnzMitarbeiter())
        return nullptr;
    const int tag = ColumnDate(col);
    const double wsec = getWSec(col, row);
    TBelItem* item = ap->Belegung.GetPrior(tag, 0, platz);
    if (!item)
        item = ap->Belegung.GetNext(tag, 0, platz);
    // Walks the Next chain from GetPrior's item, or else GetNext's, while occupations start by
    // this day. Only those of this place whose bar on this day contains the point count as a hit.
    for (; item && item->Item.Startdatum <= tag; item = item->Next) {
        TBelegt* bel = &item->Item;
        if (!bel->FAPItem || bel->FAPItem->Platz != platz)
            continue;
        if (bel->Startdatum <= tag && bel->Enddatum >= tag && GetBalkenRect(cell, tag, bel, wsec).Enthaelt(x, y))
            return bel;
    }
    return nullptr;
}

TBelegt* TGantt::GetNearestBelCellHit(int x, int y) const
{
    int col = 0;
    int row = 0;
    if (!FdmPlanen || !MouseToCell(x, y, col, row) || col < 1 || row < 1)
        return nullptr;
    TArbeitsplatz* ap = Arbeitsplatz(row);
    if (!ap)
        return nullptr;
    const TRect cell = CellRect(col, row);
    const int platz = GetPlatzAtY(y, cell);
    if (platz < 1 || platz > ap->AnzMitarbeiter())
        return nullptr;
    const int tag = ColumnDate(col);
    const double wsec = getWSec(col, row);
    TBelegt* best = nullptr;
    // Picks the occupation of this place covering the day whose left bar edge lies closest to x.
    // 10000 px caps the distance, and a tie keeps the earlier occupation.
    int abstand = 10000;
    TBelItem* item = ap->Belegung.GetPrior(tag, 0, platz);
    if (!item)
        item = ap->Belegung.GetNext(tag, 0, platz);
    for (; item && item->Item.Startdatum <= tag; item = item->Next) {
        TBelegt* bel = &item->Item;
        if (!bel->FAPItem || bel->FAPItem->Platz != platz)
            continue;
        if (bel->Startdatum > tag || bel->Enddatum < tag)
            continue;
        const int d = std::abs(GetBalkenRect(cell, tag, bel, wsec).Left - x);
        if (d < abstand) {
            abstand = d;
            best = bel;
        }
    }
    return best;
}

std::unique_ptr<TFreiplatz> TGantt::GetFreiCellHit(int x, int y, int& gesamt) const
{
    gesamt = 0;
    int col = 0;
    int row = 0;
    if (!FdmPlanen || !MouseToCell(x, y, col, row) || col < 1 || row < 1)
        return nullptr;
    TArbeitsplatz* ap = Arbeitsplatz(row);
    if (!ap)
        return nullptr;
    const TRect cell = CellRect(col, row);
    const int platzMaus = GetPlatzAtY(y, cell);
    if (platzMaus < 1 || platzMaus > ap->AnzMitarbeiter())
        return nullptr;
    const int tag = ColumnDate(col);
    const double wsec = getWSec(col, row);
    // Seconds of capacity under the mouse: x 15 px into the cell at about 0.00104 px per second
    // gives second 14400.
    const int t = wsec > 0 ? int((x - cell.Left) / wsec) : 0;
    std::unique_ptr<TFreiplatz> result;
    for (int platz = 1; platz <= ap->AnzMitarbeiter(); ++platz) {
        int sd = tag, sz = t, ed = tag, ez = t;
        // Finds each place's free span around second t, as CheckLuecke and CheckLueckeVEnde widen
        // it, cut to this day's start and capacity end.
        ap->CheckLuecke(sd, sz, ed, ez, platz);
        if (ed > tag) {
            ed = tag;
            ez = ap->GetKapazitaet(tag);
        }
        int vsd = sd, vsz = sz;
        ap->CheckLueckeVEnde(vsd, vsz, ed, ez, platz);
        sd = vsd;
        sz = vsz;
        if (sd < tag) {
            sd = tag;
            sz = 0;
        }
        // A gap that starts after this day counts neither for the total nor for the hint.
        if (sd != tag)
            continue;
        const int kapa = ap->CalcKapaDiff(sd, sz, ed, ez);
        // gesamt sums the free capacity of all places on this day. The returned span belongs only
        // to the place under the mouse, and only when that span is not empty.
        if (kapa > 0)
            gesamt += kapa;
        if (platz == platzMaus && (ed > sd || ez > sz)) {
            result = std::make_unique<TFreiplatz>();
            result->Startdatum = sd;
            result->Startzeit = sz;
            result->Enddatum = ed;
            result->Endzeit = ez;
            result->Platz = platz;
        }
    }
    return result;
}

// ---------------------------------------------------------------- marking

void TGantt::MarkierFAPAtPos(int x, int y)
{
    TBelegt* hit = GetBelCellHit(x, y);
    // The same occupation as before, so nothing changes.
    if (hit && hit == LastBel)
        return;
    // The old marking is cleared unless the new hit belongs to the same production order.
    if (LastBel && (!hit || !hit->FAPItem || !LastBel->FAPItem || hit->FAPItem->idFert != LastBel->FAPItem->idFert))
        Markieren(LastBel, false);
    LastBel = hit;
    if (hit)
        Markieren(hit, true);
}

void TGantt::Markieren(TBelegt* Bel, bool status)
{
    if (!FdmPlanen || !Bel || !Bel->FAPItem)
        return;
    TFertAuft* fa = FdmPlanen->GetFA(Bel->FAPItem->idFert);
    if (!fa)
        return;
    // The order and each of its operations carry the mark, so DrawFAP colours all their bars
    // together.
    const auto setze = [status](TFAPItem* item) {
        if (status)
            item->Zusatz |= zsMarkiert;
        else
            item->Zusatz ^= zsMarkiert;
    };
    setze(fa);
    for (int i = 0; i < fa->FapCount(); ++i)
        setze(fa->FapItems(i));
    if (status)
        LastBel = Bel;
}

TBelegt* TGantt::Markieren(TFAPItem* FAP, bool Status)
{
    if (!FdmPlanen || !FAP)
        return nullptr;
    TArbeitsplatz* ap = FdmPlanen->GetAP(FAP->IDPlae);
    if (!ap)
        return nullptr;
    // The occupation at the operation's start time and place is the one marked and returned.
    TBelItem* item = ap->Belegung.GetNext(FAP->Startdatum(), FAP->Startzeit(), FAP->Platz);
    if (!item)
        return nullptr;
    Markieren(&item->Item, Status);
    return &item->Item;
}

// ---------------------------------------------------------------- hints

QString TGantt::MakeHint(const TBelegt* Bel) const
{
    if (!Bel || !Bel->FAPItem)
        return QString();
    const TFAPItem* fap = Bel->FAPItem;
    const TFertAuft* fa = FdmPlanen ? FdmPlanen->GetFA(fap->idFert) : nullptr;
    QStringList zeilen;
    zeilen << QStringLiteral("Fert.Nr  %1 ").arg(fap->idFert) << QStringLiteral("Position %1").arg(fap->Pos)
           << QStringLiteral("Status   %1").arg(fap->AblStatus)
           << QStringLiteral("Start %1 %2").arg(DateToStr(fap->Startdatum()), HHMM(fap->Startzeit()))
           << QStringLiteral("Ende  %1 %2").arg(DateToStr(fap->Enddatum()), HHMM(fap->Endzeit()))
           << QStringLiteral("Laufzeit %1").arg(HHMM(fap->dlz))
           << QStringLiteral("AblDatum %1").arg(DateToStr(fa ? fa->AblDatum : 0));
    // Lines are joined by '\r'; ShowHint turns them into line breaks for the label.
    return zeilen.join(QLatin1Char('\r'));
}

QString TGantt::MakeHint(int aCol, int aRow) const
{
    // Only the fixed column has a hint of its own: the work place's name.
    if (aCol == 0 && aRow >= 1) {
        if (const TArbeitsplatz* ap = Arbeitsplatz(aRow))
            return ap->Benennung;
    }
    return QString();
}

QString TGantt::MakeFreiHint(int Start, int Ende, int Gesamt, int Platz) const
{
    QStringList zeilen;
    zeilen << QStringLiteral("freie Kapazität an diesem Tag") << QStringLiteral("auf dem Platz %1").arg(std::abs(Platz))
           << QStringLiteral("Von  %1 Bis %2 = %3").arg(HHMM(Start), HHMM(Ende), HHMM(Ende - Start))
           << QStringLiteral("Gesamt an diesem Tag = %1").arg(HHMM(Gesamt));
    return zeilen.join(QLatin1Char('\r'));
}

void TGantt::MouseHint(Qt::KeyboardModifiers shift, int x, int y)
{
    Q_UNUSED(shift);
    // The hint is chosen in this order: the marked occupation, then a free span under the mouse,
    // then the cell's own hint. An empty hint shows nothing.
    if (LastBel) {
        FHint = OnFAPHint ? OnFAPHint(LastBel) : MakeHint(LastBel);
    } else {
        int gesamt = 0;
        const std::unique_ptr<TFreiplatz> frei = GetFreiCellHit(x, y, gesamt);
        if (frei) {
            FHint = OnFreiHint ? OnFreiHint(frei->Startzeit, frei->Endzeit, gesamt, frei->Platz)
                               : MakeFreiHint(frei->Startzeit, frei->Endzeit, gesamt, frei->Platz);
        } else {
            int col = 0;
            int row = 0;
            MouseToCell(x, y, col, row);
            FHint = MakeHint(col, row);
        }
    }
    ShowHint(x, y);
    RedrawAll();
}

void TGantt::ShowHint(int x, int y)
{
    if (FHint.isEmpty())
        return;
    // Placed 4 px right of and below the mouse, in screen coordinates, since the label is its own
    // window.
    HW->setText(QString(FHint).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    HW->adjustSize();
    HW->move(viewport()->mapToGlobal(QPoint(x + 4, y + 4)));
    HW->show();
    // Without a popup menu the hint stays until HideHint is called.
    if (FPopupMenu)
        TM->start();
}

void TGantt::HideHint()
{
    // Repaints only when a hint was shown.
    if (HW->isVisible()) {
        HW->hide();
        RedrawAll();
    }
    FHint.clear();
    TM->stop();
}

bool TGantt::HintSichtbar() const
{
    return HW->isVisible();
}

void TGantt::HintTimerTimer()
{
    HideHint();
}

// ---------------------------------------------------------------- the mouse

void TGantt::mousePressEvent(QMouseEvent* event)
{
    // Each mouse event goes through its replaceable callback, with the position in viewport
    // pixels.
    if (OnMouseDown)
        OnMouseDown(event->button(), event->modifiers(), event->position().toPoint().x(),
                    event->position().toPoint().y());
}

void TGantt::mouseMoveEvent(QMouseEvent* event)
{
    if (OnMouseMove)
        OnMouseMove(event->modifiers(), event->position().toPoint().x(), event->position().toPoint().y());
}

void TGantt::mouseReleaseEvent(QMouseEvent* event)
{
    if (OnMouseUp)
        OnMouseUp(event->button(), event->modifiers(), event->position().toPoint().x(),
                  event->position().toPoint().y());
}

void TGantt::resizeEvent(QResizeEvent* event)
{
    // The viewport's size decides MaxLeftCol and the count of visible columns, so the scroll bars
    // follow a resize.
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

// Kept empty so the base class does not shift the viewport's pixels; painting starts from FLeftCol
// and FTopRow instead.
void TGantt::scrollContentsBy(int, int)
{
    // The scroll bars move whole columns and rows (see the constructor).
}

void TGantt::IntOnMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    // Marking follows the left button, and any button when there is no popup menu. With a menu,
    // the right button keeps the current marking.
    if (Button == Qt::LeftButton || !FPopupMenu)
        MarkierFAPAtPos(X, Y);
    if (Button == Qt::RightButton)
        IntOnRightMouseDown(Shift, X, Y);
    else if (Button == Qt::LeftButton)
        IntOnLeftMouseDown(Shift, X, Y);
    RedrawAll();
}

void TGantt::IntOnLeftMouseDown(Qt::KeyboardModifiers, int X, int Y)
{
    // A drag can start only from a marked occupation.
    if (LastBel)
        FDragStartPos = QPoint(X, Y);
}

void TGantt::IntOnRightMouseDown(Qt::KeyboardModifiers, int X, int Y)
{
    HideHint();
    if (FPopupMenu)
        FPopupMenu->popup(viewport()->mapToGlobal(QPoint(X, Y)));
}

void TGantt::IntOnMouseMove(Qt::KeyboardModifiers, int X, int Y)
{
    int col = 0;
    int row = 0;
    // Moves outside all cells neither start nor continue a drag.
    if (!MouseToCell(X, Y, col, row))
        return;
    // The drag starts once the mouse has moved more than DragSchwelle from the press in either
    // direction.
    if (!FDragStartPos.isNull() && !FDragging &&
        (std::abs(X - FDragStartPos.x()) > DragSchwelle || std::abs(Y - FDragStartPos.y()) > DragSchwelle))
        DragBegin();
    if (FDragging)
        DragMove(col, row, Y, X);
}

void TGantt::IntOnMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers, int, int)
{
    if (Button == Qt::LeftButton) {
        DragFinish();
    } else if (Button == Qt::RightButton && !FPopupMenu) {
        HideHint();
        FHint.clear();
        RedrawAll();
    }
}

void TGantt::DragBegin()
{
    if (!LastBel || !LastBel->FAPItem)
        return;
    const TFAPItem* q = LastBel->FAPItem;
    // The drag works on copies: the planned operation and its occupation stay unchanged while the
    // preview moves.
    FDragFAP = std::make_unique<TFAPItem>(q->idFert, q->Pos, q->IDPlae, q->AblStatus, q->Platz, q->PlStartDatum,
                                          q->PLStartzeit, q->PlEndDatum, q->PlEndZeit, q->dlz, q->Zusatz);
    FDragBel = std::make_unique<TBelegt>();
    FDragBel->Assign(FDragFAP.get());
    OldDragRect = {};
    FDragging = true;
}

void TGantt::DragMove(int col, int row, int y, int x)
{
    if (!FdmPlanen || col < 1 || row < 1 || !FDragFAP)
        return;
    TArbeitsplatz* ap = Arbeitsplatz(row);
    if (!ap)
        return;
    // The old rectangle's band is repainted at full width, and pending paints run at once without
    // taking user input, so the old preview is gone before the new one is placed.
    if (!OldDragRect.IsEmpty())
        viewport()->update(QRect(0, OldDragRect.Top, viewport()->width(), OldDragRect.Height()));
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const TRect cell = CellRect(col, row);
    const double wsec = getWSec(col, row);
    TRect rect = OldDragRect;
    // With no capacity on this day, the preview keeps its last rectangle.
    if (wsec > 0) {
        // x is held inside the cell, and the new start becomes the second of capacity under it.
        const int px = x > cell.Right ? cell.Right - 1 : x;
        FDragFAP->SetStartzeit(Rund((px - cell.Left) / wsec));
        FDragFAP->SetStartdatum(ColumnDate(col));
        const int platz = GetPlatzAtY(y, cell);
        if (platz >= 1 && platz <= ap->AnzMitarbeiter()) {
            FDragFAP->Platz = platz;
            FDragBel->Platz = platz;
        }
        int ed = 0;
        int ez = 0;
        // The end follows from the run time dlz counted from the new start. An end day beyond the
        // last column gets its column added.
        ap->CalcEndTermin(FDragFAP->dlz, FDragFAP->Startdatum(), FDragFAP->Startzeit(), ed, ez);
        FDragFAP->SetEnddatum(ed);
        FDragFAP->SetEndzeit(ez);
        if (ed > FBisDatum)
            AddCol(ed);
        FDragBel->Assign(FDragFAP.get());
        int typ = 0;
        GetGesamtBalkenRect(FDragBel.get(), FDragBel->Platz, rect, typ);
    }
    // Without OnDragMove every position counts as allowed.
    const bool ok = !OnDragMove || OnDragMove(FDragBel.get());
    OldDragRect = rect;
    // Qt paints only from the paint event: the rectangle goes onto the
    // viewport with the next paint, over the cells.
    FDragOk = ok;
    if (!rect.IsEmpty())
        viewport()->update(rect.ToQRect());
}

void TGantt::DragFinish()
{
    if (FDragging) {
        // Repaints only when OnDragDrop accepts; DragEnd clears the drag state either way.
        if (OnDragDrop && OnDragDrop(FDragBel.get()))
            RedrawAll();
        DragEnd();
    } else {
        // A press without a drag forgets its start point.
        FDragStartPos = QPoint();
    }
}

void TGantt::DragEnd()
{
    // Releasing the copies and the start point means the next press begins afresh.
    FDragBel.reset();
    FDragFAP.reset();
    OldDragRect = {};
    FDragStartPos = QPoint();
    FDragging = false;
    RedrawAll();
}
