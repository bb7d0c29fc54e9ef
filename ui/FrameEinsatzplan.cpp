/*
 * Shows the view model's rotations as a Gantt chart with one logbook row and one column per local
 * day, about a year either side of the current month. SetupView creates the planning data module
 * that the grid paints from. Reload empties it, rebuilds the row and the day columns through
 * ResetGantt, adds every rotation through AddRotation and scrolls to the current month. Mouse
 * drags and pan gestures shift the columns and then snap the left edge to a month's first day; a
 * click or a tap and hold opens the rotation menu. The paint callbacks draw the day headers, the
 * info column, Sundays and the day lines.
 */
#include "ui/FrameEinsatzplan.h"

#include "Framework/SkinFarben.h"
#include "core/Aktuell.h"
#include "core/Basetime.h"
#include "core/Einstellungen.h"
#include "core/FormatSettings.h"
#include "core/QuarnException.h"
#include "model/Arbeitsplatz.h"
#include "model/BelList.h"
#include "model/FertAuft.h"
#include "model/UmlObj.h"
#include "model/Planungsmodul.h"
#include "ui/DrawUml.h"

#include <QDate>
#include <QEvent>
#include <QFontMetrics>
#include <QGestureEvent>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

QUARN_REGISTER_FRAME_VIEW(TFrameEinsatzplan, "EinsatzplanFrame")

namespace {

// QDate::addMonths keeps the day where it exists and otherwise takes the month's last day.
TDateTime PlusMonate(TDateTime d, int n)
{
    return FromQDate(ToQDate(d).addMonths(n));
}

// The chart's days are local days.
int HeuteLT()
{
    // The date part of the present local time, as the same day number the columns carry.
    return int(DateOf(UTCToLT(Clock::Now())));
}

QColor Mix(const QColor& a, const QColor& b, int w)
{
    return MixColors(a, b, w);
}

// The birthday mark of the day headers: a small wrapped present.
QPixmap GeburtstagBild()
{
    QPixmap bild(16, 16);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setPen(QColor(128, 0, 64));
    p.setBrush(QColor(230, 60, 140));
    p.drawRect(2, 6, 11, 8);
    p.setPen(QPen(QColor(255, 220, 0), 2));
    p.drawLine(8, 6, 8, 14);
    p.drawLine(2, 10, 13, 10);
    p.drawLine(5, 3, 8, 6);
    p.drawLine(11, 3, 8, 6);
    return bild;
}

// Indexed by the month minus one in PlatzKey.
const char* const kMonate[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}   // namespace

TFrameEinsatzplan::TFrameEinsatzplan(QObject* owner) : TMyFrameView<TEinsatzPlanViewModel>(owner)
{
    setObjectName(QStringLiteral("FrameEinsatzplan"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FGrid = new TGantt(this);
    FGrid->setObjectName(QStringLiteral("Monatgrid"));
    layout->addWidget(FGrid);

    FGrid->MonatsLayout();
    FGrid->SetColorNorm(clWhite);
    FGrid->SetColorMark(0x008000);
    FGrid->SetColordragOK(0x008000);
    FGrid->SetColorFAPStart(0x00FFFF);
    FGrid->SetColorAktuell(clBlack);
    FGrid->SetColorbegin(0xFF0000);
    FGrid->SetColordragNO(clBlack);
    FGrid->SetHintdelay(500);

    // The grid's callbacks are routed to the members below; the modifier keys are dropped.
    FGrid->OnDrawCell = [this](TGantt* g, int c, int r, const TRect& rect, int s) { MonatgridDrawCell(g, c, r, rect, s); };
    FGrid->OnDrawCellBack = [this](TGantt* g, int c, int r, const TRect& rect, int s) {
        MonatgridDrawCellBack(g, c, r, rect, s);
    };
    FGrid->OnDrawCellFAP = [this](TGantt* g, int c, int r, const TRect& rect, int s, TBelegt* bel, int typ) {
        MonatgridDrawCellFAP(g, c, r, rect, s, bel, typ);
    };
    FGrid->OnMouseDown = [this](Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) { GridMouseDown(b, x, y); };
    FGrid->OnMouseMove = [this](Qt::KeyboardModifiers, int x, int y) { GridMouseMove(x, y); };
    FGrid->OnMouseUp = [this](Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) { GridMouseUp(b, x, y); };

    FMenu = new QMenu(this);
    FMenu->setObjectName(QStringLiteral("UmlaufMenu"));
    // These three actions are the menu's fixed part; PrepareLayoverItems keeps exactly the first
    // three.
    QAction* loeschen = FMenu->addAction(QStringLiteral("Löschen"));
    QAction* detail = FMenu->addAction(QStringLiteral("Detail"));
    QAction* drucken = FMenu->addAction(QStringLiteral("Drucken"));
    connect(loeschen, &QAction::triggered, this, [this] {
        FMenu->close();
        if (ViewModel())
            ViewModel()->Loeschen();
    });
    connect(detail, &QAction::triggered, this, [this] {
        if (ViewModel())
            ViewModel()->ShowDetail();
    });
    connect(drucken, &QAction::triggered, this, [this] {
        if (ViewModel())
            ViewModel()->Drucken();
    });
    FGrid->SetPopupMenu(FMenu);
    FGeburtstag = GeburtstagBild();
    // The viewport filter passes resizes to PasseSpaltenAn and gestures to Geste.
    FGrid->viewport()->installEventFilter(this);
    FGrid->viewport()->grabGesture(Qt::PanGesture);
    FGrid->viewport()->grabGesture(Qt::TapAndHoldGesture);
}

TFrameEinsatzplan::~TFrameEinsatzplan()
{
    // The grid must not paint from a data module that goes.
    FGrid->SetdmPlanen(nullptr);
    // Then the data module is emptied in this order, rows, extra painters, orders, before it is
    // destroyed.
    FGrid->LastBel = nullptr;
    if (FPlanen) {
        FPlanen->ClearAlleAP();
        FreePainters();
        FPlanen->ClearAlleFertAuft();
        FPlanen.reset();
    }
}

void TFrameEinsatzplan::FreePainters()
{
    if (FPlanen)
        FPlanen->ClearAlleFertAuftAdditional();
}

void TFrameEinsatzplan::SetupView()
{
    ViewModel()->BindProperty(QStringLiteral("AktDay"), this, QStringLiteral("AktDay"));
    // The data module exists only from here on; until then SetAktDay just records the day.
    FPlanen = std::make_unique<TdmPlanen>();
    FGrid->SetdmPlanen(FPlanen.get());
    // A rebuild from the view model reloads the whole chart.
    ViewModel()->SetOnRebuild([this](TDateTime) { Reload(); });
    Reload();
}

TDateTime TFrameEinsatzplan::AktDay() const
{
    // Zero means no day was set on the frame, and the global current day is used.
    return FAktDay != 0 ? FAktDay : Aktuell().AktDay();
}

void TFrameEinsatzplan::SetAktDay(TDateTime D)
{
    FAktDay = D;
    // Set up once the view model is there (SetupView).
    if (!FPlanen)
        return;
    // A month inside the loaded columns is only scrolled to; any other month needs a full rebuild.
    if (!ScrollToMonth(D))
        Reload();
}

// ---------------------------------------------------------------- building the chart

QString TFrameEinsatzplan::PlatzKey(int aKind, int n)
{
    // Kind 2 with 0 gives Flugbuch and with 1 gives Flugbuch1; kind 1 with 3 gives Request3; any
    // other kind uses the current day's month, e.g. Mar3 in March.
    switch (aKind) {
    case 1: return QStringLiteral("Request") + QString::number(n);
    case 2: return n == 0 ? QStringLiteral("Flugbuch") : QStringLiteral("Flugbuch") + QString::number(n);
    default: return QString::fromLatin1(kMonate[MonthOf(Aktuell().AktDay()) - 1]) + QString::number(n);
    }
}

void TFrameEinsatzplan::Reload()
{
    // Saving unsaved logbook edits (asked at the start of the reading)
    // rebuilds the rotations, and their reload message comes back here:
    // this reload reads after that save anyway.
    if (FReloading || !ViewModel())
        return;
    // From here on, every exit must undo the flag and the drawing stop; the catch does both and
    // rethrows.
    FReloading = true;
    FGrid->StopDraw();
    try {
        FGrid->LastBel = nullptr;
        FGrid->HideHint();
        ViewModel()->ReloadUmlaeufe(ViewModel()->AktDay());
        auto* ap = new TArbeitsplatz(PlatzKey(2, 0));
        ap->Benennung = QStringLiteral("Flugbuch");
        ResetGantt(ap, true);
        if (ViewModel()->HatUmlaufList()) {
            TUmlaufList* liste = ViewModel()->UmlaufList();
            for (int i = 0; i < liste->Count(); ++i)
                AddRotation(liste->GetUml(i));
        }
        ScrollToMonth(ViewModel()->AktDay());
    } catch (...) {
        FGrid->StartDraw();
        FReloading = false;
        throw;
    }
    // Counts completed rebuilds only; a rebuild that throws never gets here.
    ++FNeuaufbauten;
    FGrid->StartDraw();
    FReloading = false;
}

void TFrameEinsatzplan::ResetGantt(TArbeitsplatz* aAP, bool aDelAdditional)
{
    // The row is owned at once, so it is freed on the early return as well.
    std::unique_ptr<TArbeitsplatz> ap(aAP);
    if (!FPlanen)
        return;
    FGrid->StopDraw();
    FGrid->LastBel = nullptr;
    FPlanen->ClearAlleAP();
    if (aDelAdditional)
        FreePainters();
    FPlanen->ClearAlleFertAuft();
    FGrid->Leeren();
    if (ap) {
        const QString id = ap->IDPlae;
        // The data module takes the row over.
        FPlanen->SetArbeitsplatz(id, ap.release());
        FGrid->AddRow(id);
        const TDateTime monat = StartOfTheMonth(Aktuell().AktDay());
        // Columns run from 12 months before the current month to the end of the month 12 months
        // after: for a current day in March 2024, that is 1 March 2023 to 31 March 2025.
        const int von = int(PlusMonate(monat, -12));
        const int bis = int(EndOfTheMonth(PlusMonate(monat, 12)));
        for (int d = von; d <= bis; ++d)
            FGrid->AddCol(d);
    }
    FGrid->StartDraw();
}

void TFrameEinsatzplan::AddRotation(TUmlObj* aUml)
{
    // A rotation without a UTC start is skipped.
    if (!FPlanen || !aUml || aUml->Datum()->UTCStart() == 0)
        return;
    auto painter = std::make_unique<TDrawUml>(aUml);
    TRotationsBuchung b;
    b.Key = aUml->Key();
    b.Start = painter->Anzeige().LTStart();
    b.Ende = painter->Anzeige().LTEnde();
    b.RuhezeitSek = aUml->UmlRZ;
    b.Typ = aUml->Typ;
    // A rotation ending before it starts is dropped, and its painter is freed by the unique_ptr.
    if (b.Ende < b.Start)
        return;
    TDrawUml* p = painter.get();
    const TRotationsErgebnis e = FPlanen->AddRotation(b, p, PlatzKey(2, 0));
    if (!e.FA)
        return;
    // The painter is released only once the data module has returned an order for it; without an
    // order it is freed on return.
    painter.release();
    if (e.Konflikt)
        p->status = 2;
    // Columns are also added for each day the order covers, and these can lie outside the span set
    // up in ResetGantt.
    for (int d = e.FA->PlStartDatum; d <= e.FA->PlEndDatum; ++d)
        FGrid->AddCol(d);
}

bool TFrameEinsatzplan::ScrollToMonth(TDateTime x)
{
    const int d = int(StartOfTheMonth(x));
    const int n = FGrid->ColCount();
    // False when the month's first day lies before column 1's date or after the date of column n -
    // 62. Column 0 is the fixed column and never a target.
    if (n < 2 || d < FGrid->ColumnDate(1) || n - 62 < 1 || d > FGrid->ColumnDate(n - 62))
        return false;
    if (FGrid->ColumnDate(FGrid->LeftCol()) == d)
        return true;
    const int col = FGrid->GetDateCol(d);
    // A column outside 1 to n - 2 is not scrolled to, and the caller rebuilds instead.
    if (col < 1 || col > n - 2)
        return false;
    FGrid->SetLeftCol(col);
    return true;
}

// ---------------------------------------------------------------- the mouse

void TFrameEinsatzplan::GridMouseDown(Qt::MouseButton, int X, int Y)
{
    // An FPanPos with positive x marks a press in progress; GridMouseUp and the end of a gesture
    // reset it to (0, 0).
    FPanPos = QPoint(X, Y);
}

void TFrameEinsatzplan::GridMouseMove(int X, int Y)
{
    if (FPanPos.x() > 0)
        PanColumns(QPoint(X, Y));
}

void TFrameEinsatzplan::PanColumns(QPoint aPoint)
{
    const int breite = std::max(1, FGrid->DefaultColWidth());
    const int dx = aPoint.x() - FPanPos.x();
    // Nothing moves until the pointer has gone more than one column width. Example: with columns
    // 30 wide, dx 95 moves the left column 3 days back, so dragging right shows earlier days.
    if (std::abs(dx) <= breite)
        return;
    int col = std::max(1, FGrid->LeftCol() - dx / breite);
    // Near the end of the columns, the left column is pulled back 31 columns.
    if (col > FGrid->ColCount() - 31)
        col -= 31;
    FGrid->SetLeftCol(std::max(1, col));
    // Only x is rebased, so the next move counts from here.
    FPanPos.setX(aPoint.x());
}

bool TFrameEinsatzplan::SnapToMonth(bool aBackwards)
{
    int col = FGrid->LeftCol();
    const auto tag = [this](int c) { return DayOfTheMonth(FGrid->ColumnDate(c)); };
    // False when the left column has no date or already shows a 1st, and then nothing is snapped.
    if (FGrid->ColumnDate(col) <= 0 || tag(col) == 1)
        return false;
    const int n = FGrid->ColCount();
    // Steps of 3 days, and single steps near the 1st. Going forward from day 20, the left column
    // shows 23, 26, 27 and so on up to the next 1st; the bounds stop the loop outside columns 2 to
    // n - 32.
    while (tag(col) != 1 && col >= 2 && col <= n - 32) {
        if (aBackwards)
            col -= tag(col) < 6 ? 1 : 3;
        else
            col += tag(col) > 23 ? 1 : 3;
    }
    col = std::clamp(col, 1, n - 1);
    FGrid->SetLeftCol(col);
    const TDateTime datum = FGrid->ColumnDate(FGrid->LeftCol());
    // The global current day follows only when the snap reached another month.
    if (datum > 0 && !Aktuell().IsSameMonth(datum))
        Aktuell().SetAktDay(datum);
    return true;
}

void TFrameEinsatzplan::GridMouseUp(Qt::MouseButton, int X, int Y)
{
    // A release right of the press was a drag toward earlier days, so the snap goes back to the
    // month's start.
    const bool rueckwaerts = FPanPos.x() < X;
    // Only when no snap took place does the release count as a click. A body cell or an undated
    // column opens the menu; a day header sets the current day and passes it to ShowGeburtstag.
    if (!SnapToMonth(rueckwaerts)) {
        int col = 0;
        int row = 0;
        FGrid->MouseToCell(X, Y, col, row);
        const int datum = FGrid->ColumnDate(col);
        if ((row >= 1 && col >= 1) || datum <= 0) {
            ShowRotationMenu(X, Y);
        } else if (row == 0) {
            Aktuell().SetAktDay(datum);
            if (ViewModel())
                ViewModel()->ShowGeburtstag(FGrid, datum);
        }
    }
    FPanPos = QPoint();
}

void TFrameEinsatzplan::ShowRotationMenu(int X, int Y)
{
    if (!ViewModel())
        return;
    FGrid->MarkierFAPAtPos(X, Y);
    // The rotation is taken from the booking nearest the point; with none, the method ends before
    // the menu opens.
    TUmlObj* uml = ViewModel()->GetUmlFromBel(FGrid->GetNearestBelCellHit(X, Y));
    if (!uml)
        return;
    // The view model's current rotation is the one the menu's commands act on.
    ViewModel()->SetCurrent(uml);
    PrepareLayoverItems();
    FMenu->popup(FGrid->viewport()->mapToGlobal(QPoint(X, Y)));
    FGrid->RedrawAll();
}

void TFrameEinsatzplan::PrepareLayoverItems()
{
    const QList<QAction*> actions = FMenu->actions();
    // Removes and deletes everything after the three fixed actions, including the separator from
    // an earlier call.
    for (int i = 3; i < actions.size(); ++i) {
        FMenu->removeAction(actions[i]);
        delete actions[i];
    }
    if (!ViewModel())
        return;
    const QStringList items = ViewModel()->LayoverItems();
    for (const QString& text : items) {
        // The layover items stand apart from the rotation's commands.
        if (FMenu->actions().size() == 3)
            FMenu->addSeparator();
        QAction* a = FMenu->addAction(text);
        // Each action captures its own text for ShowLayover.
        connect(a, &QAction::triggered, this, [this, text] {
            if (ViewModel())
                ViewModel()->ShowLayover(text);
        });
    }
}

// ---------------------------------------------------------------- painting

bool TFrameEinsatzplan::eventFilter(QObject* watched, QEvent* event)
{
    // The columns follow the grid's client area, which is laid out after the frame.
    if (watched == FGrid->viewport() && event->type() == QEvent::Resize)
        PasseSpaltenAn();
    // Gesture events are handled in Geste and not passed on.
    if (watched == FGrid->viewport() && event->type() == QEvent::Gesture)
        return Geste(static_cast<QGestureEvent*>(event));
    return TMyFrameView<TEinsatzPlanViewModel>::eventFilter(watched, event);
}

bool TFrameEinsatzplan::Geste(QGestureEvent* event)
{
    // Gesture positions come in screen coordinates and are mapped into the viewport, where the
    // mouse code works.
    const auto punkt = [this](const QPointF& global) { return FGrid->viewport()->mapFromGlobal(global.toPoint()); };
    if (auto* pan = static_cast<QPanGesture*>(event->gesture(Qt::PanGesture))) {
        const QPoint p = punkt(pan->hotSpot() + pan->offset());
        switch (pan->state()) {
        case Qt::GestureStarted: FPanPos = punkt(pan->hotSpot()); break;
        case Qt::GestureUpdated:
            if (FPanPos.x() > 0)
                PanColumns(p);
            break;
        case Qt::GestureFinished:
        case Qt::GestureCanceled:
            // The same snap as a mouse release, with the direction taken from FPanPos, which
            // PanColumns moves along, to the last position.
            SnapToMonth(FPanPos.x() < p.x());
            FPanPos = QPoint();
            break;
        default: break;
        }
        event->accept(pan);
    }
    if (auto* tap = static_cast<QTapAndHoldGesture*>(event->gesture(Qt::TapAndHoldGesture))) {
        if (tap->state() == Qt::GestureFinished) {
            const QPoint p = punkt(tap->position());
            ShowRotationMenu(p.x(), p.y());
        }
        event->accept(tap);
    }
    // Every gesture event is consumed, whichever gestures it held.
    return true;
}

void TFrameEinsatzplan::PasseSpaltenAn()
{
    QFont font = FGrid->font();
    // The grid's font is held at 8 points, and the fixed column's width is measured with it.
    if (font.pointSize() != 8) {
        font.setPointSize(8);
        FGrid->setFont(font);
    }
    const int fix = QFontMetrics(font).horizontalAdvance(QStringLiteral("Request")) + 4;
    if (FGrid->ColCount() > 0 && FGrid->ColWidth(0) != fix)
        FGrid->SetColWidth(0, fix);
    FGrid->Fixedcolwidth = fix;
    // 31 day columns fit beside the fixed column, each with its grid line.
    const int breite = (FGrid->viewport()->width() - fix - FGrid->GridLineWidth() - 31) / 31;
    if (breite > 0 && breite != FGrid->DefaultColWidth())
        FGrid->SetDefaultColWidth(breite);
}

void TFrameEinsatzplan::MonatgridDrawCell(TGantt* g, int ACol, int ARow, const TRect& Rect, int State)
{
    if (!g->CanDraw() || !g->Canvas())
        return;
    // Body cells are drawn by the grid, the header row by DrawHeader, the top left cell by
    // DrawCorner and the fixed column below it by InfoRowChanged; the day lines go over all of
    // them.
    if (ARow >= 1 && ACol >= 1)
        g->IntOnDrawCell(g, ACol, ARow, Rect, State);
    else if (ARow == 0 && ACol >= 1)
        DrawHeader(g, ACol, Rect);
    else if (ARow == 0)
        DrawCorner(g, Rect);
    else
        InfoRowChanged(g, ARow, Rect);
    DrawLinien(g, ACol, ARow, Rect);
}

void TFrameEinsatzplan::MonatgridDrawCellBack(TGantt* g, int ACol, int ARow, const TRect& Rect, int)
{
    if (ARow < 1)
        return;
    const TSkinFarben skin = TSkinFarben::Von(g);
    const TDateTime d = g->ColumnDate(ACol);
    // Qt numbers Sunday 7, and Sundays get a background mixed with the global colour.
    const bool sonntag = d > 0 && ToQDate(d).dayOfWeek() == 7;
    g->Canvas()->fillRect(Rect.ToQRect(), sonntag ? Mix(skin.Global, skin.Edit, 125) : skin.Edit);
}

void TFrameEinsatzplan::MonatgridDrawCellFAP(TGantt* g, int ACol, int ARow, const TRect& Rect, int State,
                                             TBelegt* Bel, int Typ)
{
    Q_UNUSED(State);
    TDrawUml* painter = ViewModel() ? ViewModel()->GetDrawUmlFromBel(Bel) : nullptr;
    if (!painter || !painter->UmlObj())
        return;
    QFont font = g->Canvas()->font();
    font.setPointSize(10);
    g->Canvas()->setFont(font);
    painter->DrawIt(g, ACol, ARow, Rect, Bel, Typ);
}

void TFrameEinsatzplan::DrawHeader(TGantt* g, int ACol, const TRect& Rect)
{
    QPainter& p = *g->Canvas();
    const TSkinFarben skin = TSkinFarben::Von(g);
    const int d = g->ColumnDate(ACol);
    QColor a = Mix(skin.Global, skin.Edit, 125);
    // With requests switched on, the deadline days tint the header. The checks run in this order,
    // so the last match wins when two of these dates fall on the same day.
    if (Einstellungen().Einstell.Request && d > 0 && ViewModel()) {
        if (d == int(ViewModel()->Streichschluss()))
            a = Mix(WinColorToQColor(0x008000), skin.Global, 25);
        if (d == int(ViewModel()->FixPunkt()))
            a = Mix(WinColorToQColor(0x00FFFF), skin.Global, 25);
        if (d == int(ViewModel()->Requestschluss()))
            a = Mix(WinColorToQColor(0x0000FF), skin.Global, 25);
    }
    QLinearGradient verlauf(0, Rect.Top, 0, Rect.Bottom);
    verlauf.setColorAt(0, a);
    verlauf.setColorAt(1, skin.Global);
    p.fillRect(Rect.ToQRect(), verlauf);
    if (d <= 0)
        return;
    const int heute = HeuteLT();
    // Tomorrow's header gets a line on its left edge, and today's date is drawn bold.
    if (d == heute + 1) {
        p.setPen(skin.Highlight);
        p.drawLine(Rect.Left, Rect.Top, Rect.Left, Rect.Bottom - 1);
    }
    QFont font = p.font();
    font.setPointSize(10);
    font.setBold(d == heute);
    p.setFont(font);
    p.setPen(skin.GlobalFont);
    p.drawText(QRect(Rect.Left + 1, Rect.Top, Rect.Width(), Rect.Height()), Qt::AlignLeft | Qt::AlignTop,
               FormatDateTime(QStringLiteral("ddd"), d));
    // The date, in the grid's format, goes 20 pixels below the weekday, right aligned.
    p.drawText(QRect(Rect.Left, Rect.Top + 20, Rect.Width() - 1, std::max(0, Rect.Height() - 20)),
               Qt::AlignRight | Qt::AlignTop, FormatDateTime(g->DateFormat(), d));
    if (ViewModel() && ViewModel()->IsGeburtstag(d))
        p.drawPixmap(Rect.Right - 16, Rect.Top, FGeburtstag);
}

void TFrameEinsatzplan::DrawCorner(TGantt* g, const TRect& Rect)
{
    QPainter& p = *g->Canvas();
    const TSkinFarben skin = TSkinFarben::Von(g);
    p.fillRect(Rect.ToQRect(), skin.Global);
    // The month shown is that of the column to the right of the left column.
    const int d = g->ColumnDate(g->LeftCol() + 1);
    if (d <= 0)
        return;
    QFont font = p.font();
    font.setPointSize(10);
    p.setFont(font);
    p.setPen(skin.GlobalFont);
    p.drawText(Rect.ToQRect(), Qt::AlignLeft | Qt::AlignTop, FormatDateTime(QStringLiteral("mmmyy"), d));
}

void TFrameEinsatzplan::InfoRowChanged(TGantt* g, int ARow, const TRect& Rect)
{
    QPainter& p = *g->Canvas();
    const TSkinFarben skin = TSkinFarben::Von(g);
    p.fillRect(Rect.ToQRect(), skin.Global);
    if (!ViewModel())
        return;
    QFont font = p.font();
    font.setPointSize(10);
    font.setBold(false);
    p.setFont(font);
    p.setPen(skin.GlobalFont);
    const int zeile = QFontMetrics(font).height();
    const double bzw = ViewModel()->GesBZW();
    // The value is drawn with two decimals and a comma, so 12.5 shows as 12,50. Nothing is drawn
    // for 0 or less.
    if (bzw > 0)
        p.drawText(QRect(Rect.Left, Rect.Top, Rect.Width(), zeile), Qt::AlignLeft | Qt::AlignTop,
                   QString::number(bzw, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')));
    // The first row also gets the free days text on a second line.
    if (ARow == 1)
        p.drawText(QRect(Rect.Left, Rect.Top + zeile, Rect.Width(), zeile), Qt::AlignLeft | Qt::AlignTop,
                   TEinsatzPlanViewModel::FreieTageText(ViewModel()->Anspruch(), ViewModel()->ET()));
}

void TFrameEinsatzplan::DrawLinien(TGantt* g, int ACol, int ARow, const TRect& Rect)
{
    const int d = g->ColumnDate(ACol);
    if (d <= 0)
        return;
    QPainter& p = *g->Canvas();
    const TSkinFarben skin = TSkinFarben::Von(g);
    // A month's 1st gets a highlight line on its left. Today's column is framed on both sides, and
    // at the bottom in the body or at the top in the header.
    if (DayOfTheMonth(d) == 1) {
        p.setPen(skin.Highlight);
        p.drawLine(Rect.Left, Rect.Top, Rect.Left, Rect.Bottom - 1);
    }
    if (d == HeuteLT()) {
        p.setPen(skin.Highlight);
        p.drawLine(Rect.Left + 1, Rect.Top, Rect.Left + 1, Rect.Bottom - 1);
        p.drawLine(Rect.Right - 1, Rect.Top, Rect.Right - 1, Rect.Bottom - 1);
        if (ARow >= 1)
            p.drawLine(Rect.Left, Rect.Bottom - 1, Rect.Right - 1, Rect.Bottom - 1);
        else
            p.drawLine(Rect.Left, Rect.Top, Rect.Right - 1, Rect.Top);
    }
}
