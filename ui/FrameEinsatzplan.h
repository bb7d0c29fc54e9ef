#pragma once
// The roster tab of the main window: a Gantt chart (TGantt) with one row, the
// work place "Flugbuch", and a column per day from twelve months before to
// twelve months after the current month. Every rotation and duty of that
// period is one fixed order of the planning data module, drawn by its
// painter (TDrawUml); a rotation that collides with the one before it (in
// its rest, say) is drawn in the conflict colour.
//
//   current month June 2021: columns 01.06.2020 ... 30.06.2022 (760 days),
//   plus the days of rotations reaching beyond
//
// The day headers show the weekday and the day, today in bold, a birthday
// mark, and in colour the request deadlines of the next month; the row
// header shows the month's credits and "entitlement/free days" (10/8, or
// 10/+2 with 12 free days). Tomorrow, today and every first of a month get
// their lines.
//
// The mouse (or a pan of the finger): dragging scrolls day by day; the
// release snaps to the start of the nearer month in the drag direction,
// which becomes the program's month. A click (or a press and hold) on a
// rotation opens the menu "Löschen", "Detail", "Drucken" and the layover
// information of its nightstops; a click on a day header makes that day the
// program's current day and shows its birthdays as a hint.
//
// Registered as "EinsatzplanFrame"; the frame owns its view model (given by
// the main window) and its planning data module. Every reload message of the
// bus rebuilds the chart; a day change within the chart's range only scrolls.

#include "Framework/MyFrameView.h"
#include "core/DateTime.h"
#include "ui/EinsatzPlanViewModel.h"
#include "ui/Gantt.h"

#include <QPoint>
#include <QPixmap>

#include <memory>

class QGestureEvent;
class QMenu;
class TArbeitsplatz;
class TUmlObj;
class TdmPlanen;

class TFrameEinsatzplan : public TMyFrameView<TEinsatzPlanViewModel> {
    Q_OBJECT
    Q_PROPERTY(double AktDay READ AktDay WRITE SetAktDay)
public:
    explicit TFrameEinsatzplan(QObject* owner = nullptr);
    ~TFrameEinsatzplan() override;

    TGantt* Monatgrid() const { return FGrid; }
    QMenu* Menu() const { return FMenu; }
    TdmPlanen* Planen() const { return FPlanen.get(); }

    // The shown day; the global current day while none is set.
    TDateTime AktDay() const;
    // A day whose month cannot be scrolled to rebuilds the chart.
    void SetAktDay(TDateTime D);

    // Rebuilds the chart around the view model's day.
    void Reload();
    // How often the chart was rebuilt.
    int Neuaufbauten() const { return FNeuaufbauten; }
    // Empties the data module and the grid; with a work place its row and
    // the day columns around the current month.
    void ResetGantt(TArbeitsplatz* aAP, bool aDelAdditional);
    // Books one rotation (see the head of this file).
    void AddRotation(TUmlObj* aUml);
    // The first day of x's month becomes the first visible column; false
    // when the chart does not reach it.
    bool ScrollToMonth(TDateTime x);
    // "Flugbuch" for kind 2 and 0.
    static QString PlatzKey(int aKind, int n);

    // The mouse as the grid hands it over (viewport coordinates).
    void GridMouseDown(Qt::MouseButton Button, int X, int Y);
    void GridMouseMove(int X, int Y);
    void GridMouseUp(Qt::MouseButton Button, int X, int Y);
    void PanColumns(QPoint aPoint);
    bool SnapToMonth(bool aBackwards);
    void ShowRotationMenu(int X, int Y);
    void PrepareLayoverItems();
    QPoint PanPos() const { return FPanPos; }

protected:
    void SetupView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MonatgridDrawCell(TGantt* g, int ACol, int ARow, const TRect& Rect, int State);
    void MonatgridDrawCellBack(TGantt* g, int ACol, int ARow, const TRect& Rect, int State);
    void MonatgridDrawCellFAP(TGantt* g, int ACol, int ARow, const TRect& Rect, int State, TBelegt* Bel, int Typ);
    void DrawHeader(TGantt* g, int ACol, const TRect& Rect);
    void DrawCorner(TGantt* g, const TRect& Rect);
    void InfoRowChanged(TGantt* g, int ARow, const TRect& Rect);
    void DrawLinien(TGantt* g, int ACol, int ARow, const TRect& Rect);
    void FreePainters();
    void PasseSpaltenAn();
    // Touch: a pan drags and snaps like the mouse, a press and hold opens the menu.
    bool Geste(QGestureEvent* event);

    TGantt* FGrid = nullptr;
    QMenu* FMenu = nullptr;
    std::unique_ptr<TdmPlanen> FPlanen;
    QPixmap FGeburtstag;
    TDateTime FAktDay = 0;
    QPoint FPanPos;
    bool FReloading = false;
    int FNeuaufbauten = 0;
};
