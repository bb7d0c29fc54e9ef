#pragma once
// A Gantt chart of a planning data module (TdmPlanen): one row per work
// place, one column per day, and in each row the bookings of the work place
// drawn as bars across the day columns, one band of Balkenbreite pixels per
// lane. The roster month view draws its rotations on it.
//
// The grid keeps the real day of every column (column 0 is the fixed column
// of the row headers, row 0 the fixed row of the day headers). Day columns
// stay in ascending order but need not be contiguous:
//
//   AddCol(10), AddCol(12), AddCol(11)   columns 1..3 are the days 10, 11, 12
//   AddCol(9)                            9 becomes column 1, VonDatum 9
//   AddCol(12)                           nothing: the day has its column
//
// Geometry: a day's column width spread over the capacity of that day on
// the row's work place gives the pixels per capacity second (getWSec). An
// 80-px day of 86400 s puts a booking of 12:00 to 18:00 from 40 to 60 px
// right of the cell's left edge. Lanes are stacked from the cell bottom
// (TopDown false, as MonatsLayout sets it for both windows) or from its top:
//
//   row of 42 px, Balkenbreite 30, TopDown false
//   lane 1: bottom = cell bottom - 4, top = bottom - 22 (a bar is 8 px less)
//
// Rectangles (TRect) are as the painting code thinks of them: Right and
// Bottom lie just outside, so Right - Left is the width.
//
// Painting runs cell by cell through OnDrawCell (IntOnDrawCell unless an
// owner replaces it) and may be locked for bulk changes: StopDraw and
// StartDraw nest, and the last StartDraw repaints once.
//
// The mouse: the grid's own handlers mark the order of the booking clicked,
// show hints and drag a booking to another time and lane (a copy moves; only
// OnDragDrop may apply the move). Owners may replace the handlers
// (OnMouseDown, OnMouseMove, OnMouseUp) and call the parts they need.
//
// GUI thread only.

#include "core/DateTime.h"
#include "core/Farben.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
#include <QMenu>
class QPainter;
class QTimer;
class TArbeitsplatz;
class TBelegt;
class TFAPItem;
class TFertAuft;
class TFreiplatz;
class TdmPlanen;

// A rectangle with its right and bottom edge just outside.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    // Strictly inside: the edges themselves are not.
    bool Enthaelt(int x, int y) const { return x > Left && x < Right && y > Top && y < Bottom; }
    QRect ToQRect() const { return QRect(Left, Top, Right - Left, Bottom - Top); }
    static TRect Von(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
    bool operator==(const TRect&) const = default;
};

// The state of a cell being painted.
enum TGridDrawState : int { gdNone = 0, gdFixed = 1, gdSelected = 2, gdFocused = 4 };

class TGantt : public QAbstractScrollArea {
    Q_OBJECT
public:
    // Typ of a bar: -1 it begins before the first visible day column, 1 it
    // ends after the last visible one (1 wins when both), else 0.
    using TDrawCellProc = std::function<void(TGantt* Sender, int ACol, int ARow, const TRect& Rect, int State)>;
    using TDrawCellBackProc = TDrawCellProc;
    using TDrawCellFAPProc =
        std::function<void(TGantt* Sender, int ACol, int ARow, const TRect& Rect, int State, TBelegt* Bel, int Typ)>;
    using TFAPHintProc = std::function<QString(TBelegt* Bel)>;
    using TFreiHintProc = std::function<QString(int Start, int Ende, int Gesamt, int Platz)>;
    using TDragMoveProc = std::function<bool(TBelegt* Bel)>;
    using TDragDropProc = std::function<bool(TBelegt* Bel)>;
    using TDrawKapazProc = std::function<void(TGantt* Sender, int aCol, int aRow, QPoint AMousePos, const TRect& R,
                                              int STime)>;
    using TMouseProc = std::function<void(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)>;
    using TMouseMoveProc = std::function<void(Qt::KeyboardModifiers Shift, int X, int Y)>;

    explicit TGantt(QWidget* parent = nullptr);
    ~TGantt() override;

    // ---- the data module (not owned)
    TdmPlanen* dmPlanen() const { return FdmPlanen; }
    void SetdmPlanen(TdmPlanen* value) { FdmPlanen = value; }
    void AddDMPlanen(TdmPlanen* value) { SetdmPlanen(value); }

    // ---- rows and columns
    int ColCount() const { return int(FColDate.size()); }
    int RowCount() const { return int(FRowId.size()); }
    // Empties the grid to one column and one row (no fixed ones); VonDatum and BisDatum 0.
    void Leeren();
    int FixedCols() const { return FFixedCols; }
    int FixedRows() const { return FFixedRows; }
    int ColWidth(int col) const;
    void SetColWidth(int col, int width);
    int RowHeight(int row) const;
    void SetRowHeight(int row, int height);
    int DefaultColWidth() const { return FDefaultColWidth; }
    // Every day column gets the width.
    void SetDefaultColWidth(int width);
    int DefaultRowHeight() const { return FDefaultRowHeight; }
    void SetDefaultRowHeight(int height);
    int GridLineWidth() const { return FGridLineWidth; }

    // The row of a work place known to the data module (nothing otherwise):
    // an existing row of that id, else the first row without id, else a new
    // last row; its height is DefaultRowHeight times the lanes.
    void AddRow(const QString& RowName);
    void DeleteRow(const QString& RowName);
    // The column of a day (see the head of this file).
    void AddCol(int aDate);
    void deleteCol(int aDate);
    // -1 on a grid of row 0 only; else the row of that id, else the first
    // row without id, else RowCount.
    int GetRow(const QString& S) const;
    // The first day column of that day; -1 when none.
    int GetDateCol(int D) const;
    int GetDateCol(TDateTime D) const { return GetDateCol(int(D)); }
    // The day of a column; 0 for column 0 and outside the grid.
    int ColumnDate(int col) const;
    // The work place id of a row; empty for row 0 and outside the grid.
    QString RowId(int row) const;
    int VonDatum() const { return FVonDatum; }
    int BisDatum() const { return FBisDatum; }

    // ---- the visible area
    int LeftCol() const { return FLeftCol; }
    void SetLeftCol(int col);
    int TopRow() const { return FTopRow; }
    void SetTopRow(int row);
    // Day columns and rows from LeftCol and TopRow that fit wholly.
    int VisibleColCount() const;
    int VisibleRowCount() const;
    // The cell's rectangle in the viewport; empty for a cell scrolled out of sight.
    TRect CellRect(int ACol, int ARow) const;
    // The cell under a viewport point; false outside every cell.
    bool MouseToCell(int X, int Y, int& ACol, int& ARow) const;

    // ---- painting control
    void StopDraw();
    void StartDraw();
    bool CanDraw() const { return FDrawSocket < 1; }
    void RedrawAll();
    // The painter of the cell being painted; nullptr outside painting.
    QPainter* Canvas() const { return FCanvas; }
    int Dpi() const;

    // ---- geometry
    double getWSec(int aCol, int aRow) const;
    double getWSec(int D, const QString& AP) const;
    int getXpos(int aRow, int StartDatum, int StartZeit) const;
    int getXpos(int aRow, TDateTime Start) const;
    // The bar of a booking inside one cell.
    TRect GetBalkenRect(const TRect& cell, int day, const TBelegt* Bel, double wsec) const;
    // The whole bar; Rect empty when its work place has no row or its days no column.
    void GetGesamtBalkenRect(const TBelegt* Bel, int Platz, TRect& Rect, int& Typ) const;
    int GetEndeZeit(int Datum, const TBelegt* Bel) const;
    // The lane whose bar band contains y; 0 between bars.
    int GetPlatzAtY(int y, const TRect& cell) const;

    // ---- navigation and zoom
    void GotoDate(int aDatum);
    void GotoDate(TDateTime aDatum) { GotoDate(int(aDatum)); }
    void GotoAP(const QString& aidPlae);
    void GotoFAP(const TFAPItem* aFAP);
    void GotoFAP(const QString& aidFert, int aPos);
    void Zoom();
    void Unzoom();

    // ---- painting
    void IntOnDrawCell(TGantt* Sender, int ACol, int ARow, const TRect& Rect, int State);
    void DrawNowLine(int aCol, int aRow, const TRect& R);
    void DrawFAP(int Typ, const TBelegt* Bel, const TRect& Rect);

    // ---- selection and hints
    TBelegt* GetBelCellHit(int x, int y) const;
    TBelegt* GetNearestBelCellHit(int x, int y) const;
    // A free interval of the lane under the point (the caller owns it); gesamt the day's free capacity.
    std::unique_ptr<TFreiplatz> GetFreiCellHit(int x, int y, int& gesamt) const;
    void MarkierFAPAtPos(int x, int y);
    void Markieren(TBelegt* Bel, bool status);
    TBelegt* Markieren(TFAPItem* FAP, bool Status);
    QString MakeHint(const TBelegt* Bel) const;
    QString MakeHint(int aCol, int aRow) const;
    virtual QString MakeFreiHint(int Start, int Ende, int Gesamt, int Platz) const;
    void MouseHint(Qt::KeyboardModifiers shift, int x, int y);
    void ShowHint(int x, int y);
    void HideHint();
    QString HintText() const { return FHint; }
    void SetHintText(const QString& value) { FHint = value; }
    bool HintSichtbar() const;

    // ---- the mouse
    void IntOnMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void IntOnMouseMove(Qt::KeyboardModifiers Shift, int X, int Y);
    void IntOnMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void IntOnLeftMouseDown(Qt::KeyboardModifiers Shift, int X, int Y);
    void IntOnRightMouseDown(Qt::KeyboardModifiers Shift, int X, int Y);
    void DragFinish();
    bool Dragging() const { return FDragging; }
    // The drag rectangle last drawn and whether OnDragMove allowed it.
    TRect DragRect() const { return OldDragRect; }
    bool DragErlaubt() const { return FDragOk; }
    TBelegt* DragBel() const { return FDragBel.get(); }
    QPoint DragStartPos() const { return FDragStartPos; }
    // More than this many pixels from the press, horizontally or vertically, begins a drag.
    static constexpr int DragSchwelle = 5;

    QMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(QMenu* menu) { FPopupMenu = menu; }

    // The booking last hit by a click (owners reset it before they clear the data module).
    TBelegt* LastBel = nullptr;

    // ---- properties
    TDateTime Visiblevon = 0, VisibleBis = 0;
    void SetVisiblevon(TDateTime v) { Visiblevon = v; Modified = true; }
    void SetVisibleBis(TDateTime v) { VisibleBis = v; Modified = true; }
    bool Modified = false;
    int Hintdelay() const { return FHintdelay; }
    void SetHintdelay(int value);
    TFAPHintProc OnFAPHint;
    TFreiHintProc OnFreiHint;
    TDrawCellBackProc OnDrawCellBack;
    TDrawCellFAPProc OnDrawCellFAP;
    TDrawKapazProc OnDrawKapaz;   // kept, never called
    TDragMoveProc OnDragMove;
    TDragDropProc OnDragDrop;
    TDrawCellProc OnDrawCell;
    TMouseProc OnMouseDown;
    TMouseMoveProc OnMouseMove;
    TMouseProc OnMouseUp;

    TColor colorBackground() const { return FcolorBackground; }
    void SetcolorBackground(TColor c) { SetFarbe(FcolorBackground, c); }
    TColor ColorNorm() const { return FColorNorm; }
    void SetColorNorm(TColor c) { SetFarbe(FColorNorm, c); }
    TColor ColorNorm2() const { return FColorNorm2; }
    void SetColorNorm2(TColor c) { SetFarbe(FColorNorm2, c); }
    TColor ColorMark() const { return FColorMark; }
    void SetColorMark(TColor c) { SetFarbe(FColorMark, c); }
    TColor Colorbegin() const { return FColorbegin; }
    void SetColorbegin(TColor c) { SetFarbe(FColorbegin, c); }
    TColor Colorunterbr() const { return FColorunterbr; }
    void SetColorunterbr(TColor c) { SetFarbe(FColorunterbr, c); }
    TColor Colorspaet() const { return FColorspaet; }
    void SetColorspaet(TColor c) { SetFarbe(FColorspaet, c); }
    TColor ColordragOK() const { return FColordragOK; }
    void SetColordragOK(TColor c) { SetFarbe(FColordragOK, c); }
    TColor ColordragNO() const { return FColordragNO; }
    void SetColordragNO(TColor c) { SetFarbe(FColordragNO, c); }
    TColor ColorFAPStart() const { return FColorFAPStart; }
    void SetColorFAPStart(TColor c) { SetFarbe(FColorFAPStart, c); }
    TColor ColorAktuell() const { return FColorAktuell; }
    void SetColorAktuell(TColor c) { SetFarbe(FColorAktuell, c); }
    QString DateFormat() const { return FDateFormat; }
    void SetDateFormat(const QString& value);
    // The roster month as both month charts show it: a column a day headed
    // "dd", bars 30 and rows 42 pixels high, the fixed column 50 wide, lanes
    // stacked from the cell bottom, on white. Colours of the cells and
    // the hint delay stay each chart's own.
    void MonatsLayout();
    int Balkenbreite = 20;
    int Fixedcolwidth = 100;
    int Fixedrowheight = 40;   // kept, no effect
    bool TopDown = true;
    TColor FixedColor = 0xC0C0C0;   // the fixed cells' colour (clBtnFace of the grid)

    // How often the viewport was painted (tests count repaints).
    int Zeichnungen() const { return FZeichnungen; }
    // Paints every visible cell onto the painter, as the viewport would.
    void PaintCells(QPainter& painter);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void SetFarbe(TColor& feld, TColor wert);
    int ColLeft(int col) const;   // -1 when not shown
    int RowTop(int row) const;
    int MaxLeftCol() const;
    void UpdateScrollBars();
    void InsertCol(int at, int aDate);
    void TopLeftChanged();
    TArbeitsplatz* Arbeitsplatz(int aRow) const;
    double WSec(int width, int day, const TArbeitsplatz* ap) const;
    void DrawBodyBars(int ACol, int ARow, const TRect& Rect, int State, TArbeitsplatz* ap);
    void DrawHeaderNow(int ACol, int ARow, const TRect& Rect, int apRow);
    void DragBegin();
    void DragMove(int col, int row, int y, int x);
    void DragEnd();
    void HintTimerTimer();

    TdmPlanen* FdmPlanen = nullptr;
    std::vector<int> FColDate;
    std::vector<int> FColWidths;
    std::vector<QString> FRowId;
    std::vector<int> FRowHeights;
    int FFixedCols = 0;
    int FFixedRows = 0;
    int FLeftCol = 0;
    int FTopRow = 0;
    int FDefaultColWidth = 64;
    int FDefaultRowHeight = 24;
    int FGridLineWidth = 1;
    int FVonDatum = 0;
    int FBisDatum = 0;
    int FDrawSocket = 0;
    QPainter* FCanvas = nullptr;
    int FZeichnungen = 0;
    bool FScrollSync = false;

    int FHintdelay = 1000;
    QString FHint;
    QLabel* HW = nullptr;
    QTimer* TM = nullptr;
    QPointer<QMenu> FPopupMenu;

    bool FDragging = false;
    std::unique_ptr<TFAPItem> FDragFAP;   // the dragged copy
    std::unique_ptr<TBelegt> FDragBel;
    TRect OldDragRect;
    bool FDragOk = true;
    QPoint FDragStartPos;   // (0, 0): none

    TColor FcolorBackground = 0x808080;
    TColor FColorNorm = 0xFF0000;
    TColor FColorNorm2 = 0x800000;
    TColor FColorMark = 0x0000FF;
    TColor FColorbegin = 0x008080;
    TColor FColorunterbr = 0x808000;
    TColor FColorspaet = 0x000080;
    TColor FColordragOK = 0x008000;
    TColor FColordragNO = 0x000080;
    TColor FColorFAPStart = 0x00FFFF;
    TColor FColorAktuell = 0x000000;
    QString FDateFormat = QStringLiteral("ddd dd.mm.yy");
};
