// The Gantt grid: day columns kept in order with their real day, rows of
// work places, the bar geometry of a booking (pixels per capacity second,
// lanes from the cell bottom), bars cut at the visible area, the painting
// lock, hit tests, the free-capacity hint and the drag threshold.
#include "ui/Gantt.h"

#include "model/Arbeitsplatz.h"
#include "model/BelList.h"
#include "model/FertAuft.h"
#include "model/Planungsmodul.h"

#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// Each date in these tests is written as T0 plus a small offset, so "day 2" in a test means the
// column whose date is T0 + 2.
constexpr int T0 = 45000;   // a day number; the tests count days from it

// The fixture owns one planning module with a single work place, "Flugbuch", and a grid that is
// shown on screen; each test adds the rows and day columns it needs.
class GanttTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ap = new TArbeitsplatz(QStringLiteral("Flugbuch"));
        ap->Benennung = QStringLiteral("Flugbuch des Tages");
        // Registering the work place in dm comes first: AddRow only creates rows for ids the
        // planning module knows, as RowsOnlyForKnownWorkPlaces checks.
        dm.SetArbeitsplatz(ap->IDPlae, ap);
        g.SetdmPlanen(&dm);
        // As the roster view sets the grid.
        g.TopDown = false;
        // Each lane is a 30 px band, and a bar is 8 px shorter than its band. That gives the 22 px
        // bar height checked in AnEightyPixelDayPutsNoonToSixAtFortyToSixty.
        g.Balkenbreite = 30;
        g.SetDefaultRowHeight(42);
        g.resize(1000, 300);
        g.show();
        // Waiting for the window to be exposed gives the viewport its real size, which painting
        // into an image of that size and the hit tests depend on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    }
    // LastBel is cleared so that the grid holds no pointer to a booking while the fixture's
    // members are destroyed.
    void TearDown() override { g.LastBel = nullptr; }

    void Tage(int von, int bis)
    {
        // Both ends are included: Tage(0, 5) adds six columns, days T0..T0+5, which land in
        // columns 1..6 beside the fixed column 0.
        for (int d = von; d <= bis; ++d)
            g.AddCol(T0 + d);
    }

    // A fixed order of lane 1 booked at its span.
    TFertAuft* Buche(const char* id, int sd, int sz, int ed, int ez, int platz = 1)
    {
        // sd/sz and ed/ez are the start and end day offsets and the seconds into that day. For
        // example, Buche("A", 1, 6 * 3600, ...) gives PlStartDatum T0 + 1 and PLStartzeit 21600.
        auto* fa = new TFertAuft(QString::fromLatin1(id), ap->IDPlae, QString(), platz, 0, 0, 'J', T0 + sd, sz,
                                 T0 + ed, ez, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, QString());
        // KapaBelegen places the order in ap->Belegung on lane fa->Platz. That list is what
        // BelegungVon searches.
        ap->KapaBelegen(fa);
        dm.SetFertAuft(fa->idFert, fa);
        return fa;
    }

    TBelegt* BelegungVon(const TFertAuft* fa)
    {
        // This walks the linked list of the order's lane and returns the booking whose FAPItem is
        // this order, or nullptr when none is found.
        for (TBelItem* i = ap->Belegung.First(fa->Platz); i; i = i->Next)
            if (i->Item.FAPItem == fa)
                return &i->Item;
        return nullptr;
    }

    // A point inside lane 1's bar at the time of the day column.
    QPoint Punkt(int tag, int sekunden) const
    {
        const int col = g.GetDateCol(T0 + tag);
        const TRect cell = g.CellRect(col, 1);
        // For example, at a 96 px column, 12 h (43200 s × 96/86400) gives 48 px. Ten px above the
        // cell bottom lies inside lane 1, which spans 4 to 26 px above it.
        return {cell.Left + int(sekunden * g.getWSec(col, 1)), cell.Bottom - 10};
    }

    TdmPlanen dm;
    TArbeitsplatz* ap = nullptr;
    // Members are destroyed in reverse order, so g goes before dm, even though g holds a pointer
    // to dm.
    TGantt g;
};

TEST_F(GanttTest, DayColumnsStayInOrderWithTheirDays)
{
    g.AddCol(T0 + 10);
    g.AddCol(T0 + 12);
    // AddCol keeps the columns sorted by date, so T0 + 11 ends up between T0 + 10 and T0 + 12.
    g.AddCol(T0 + 11);
    EXPECT_EQ(g.FixedCols(), 1);
    ASSERT_EQ(g.ColCount(), 4);
    EXPECT_EQ(g.ColumnDate(1), T0 + 10);
    EXPECT_EQ(g.ColumnDate(2), T0 + 11);
    EXPECT_EQ(g.ColumnDate(3), T0 + 12);
    g.AddCol(T0 + 9);
    EXPECT_EQ(g.ColumnDate(1), T0 + 9);
    EXPECT_EQ(g.VonDatum(), T0 + 9);
    EXPECT_EQ(g.BisDatum(), T0 + 12);
    // A day that already has a column adds nothing, so the count stays 5: days 9, 10, 11 and 12
    // plus the fixed column.
    g.AddCol(T0 + 12);
    EXPECT_EQ(g.ColCount(), 5);
    EXPECT_EQ(g.GetDateCol(T0 + 11), 3);
    EXPECT_EQ(g.GetDateCol(T0 + 20), -1);
    // Gaps stay gaps: a day between two columns goes in between.
    g.AddCol(T0 + 30);
    // The columns are now 9, 10, 11, 12, 20 and 30, so 20 becomes column 5 and 30 moves to column
    // 6.
    g.AddCol(T0 + 20);
    EXPECT_EQ(g.ColumnDate(5), T0 + 20);
    EXPECT_EQ(g.ColumnDate(6), T0 + 30);
}

TEST_F(GanttTest, RowsOnlyForKnownWorkPlaces)
{
    g.AddRow(QStringLiteral("Unbekannt"));
    EXPECT_EQ(g.RowCount(), 1);
    EXPECT_EQ(g.FixedRows(), 0);
    EXPECT_EQ(g.GetRow(QStringLiteral("Flugbuch")), -1);
    g.AddRow(QStringLiteral("Flugbuch"));
    ASSERT_EQ(g.RowCount(), 2);
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(g.ColWidth(0), g.Fixedcolwidth);
    EXPECT_EQ(g.RowHeight(1), 42);
    EXPECT_EQ(g.GetRow(QStringLiteral("Flugbuch")), 1);
    EXPECT_EQ(g.GetRow(QStringLiteral("Unbekannt")), g.RowCount());
    // Adding a row id that already exists adds no second row.
    g.AddRow(QStringLiteral("Flugbuch"));
    EXPECT_EQ(g.RowCount(), 2);
}

TEST_F(GanttTest, AnEightyPixelDayPutsNoonToSixAtFortyToSixty)
{
    g.AddRow(ap->IDPlae);
    Tage(0, 5);
    g.SetDefaultColWidth(80);
    const TFertAuft* fa = Buche("A", 2, 12 * 3600, 2, 18 * 3600);
    const int col = g.GetDateCol(T0 + 2);
    const TRect cell = g.CellRect(col, 1);
    EXPECT_EQ(cell.Width(), 80);
    EXPECT_DOUBLE_EQ(g.getWSec(col, 1), 80.0 / 86400);
    const TRect bar = g.GetBalkenRect(cell, T0 + 2, BelegungVon(fa), g.getWSec(col, 1));
    // Worked: 80 px per 86400 s puts noon (43200 s) at 40 px and 18:00 (64800 s) at 60 px.
    EXPECT_EQ(bar.Left - cell.Left, 40);
    EXPECT_EQ(bar.Right - cell.Left, 60);
    // Lane 1 from the cell bottom: 4 px above it, a bar 8 px less than its band.
    EXPECT_EQ(cell.Bottom - bar.Bottom, 4);
    EXPECT_EQ(bar.Height(), 22);
    EXPECT_EQ(g.getXpos(1, T0 + 2, 12 * 3600), cell.Left + 40);
    // getXpos returns -1 for a day that has no column.
    EXPECT_EQ(g.getXpos(1, T0 + 40, 0), -1);
}

TEST_F(GanttTest, LanesAreFoundFromTheCellBottom)
{
    g.AddRow(ap->IDPlae);
    Tage(0, 2);
    const TRect cell = g.CellRect(1, 1);
    struct Fall {
        int abstand;   // pixels above the cell bottom
        int platz;
    } faelle[] = {{3, 0}, {4, 1}, {15, 1}, {26, 1}, {27, 0}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.abstand);
        EXPECT_EQ(g.GetPlatzAtY(cell.Bottom - f.abstand, cell), f.platz);
    }
}

TEST_F(GanttTest, ABarBegunBeforeTheVisibleDaysIsPaintedWithItsLastDay)
{
    g.AddRow(ap->IDPlae);
    Tage(0, 10);
    g.SetDefaultColWidth(200);
    const TFertAuft* fa = Buche("A", 3, 18 * 3600, 5, 6 * 3600);
    g.SetLeftCol(g.GetDateCol(T0 + 4));
    ASSERT_EQ(g.ColumnDate(g.LeftCol()), T0 + 4);
    TRect r;
    int typ = 0;
    // With the bar starting on day 3 and the leftmost column on day 4, the whole-bar rect is cut
    // at day 4's left edge, and typ -1 marks that cut.
    g.GetGesamtBalkenRect(BelegungVon(fa), 1, r, typ);
    EXPECT_EQ(typ, -1);
    EXPECT_EQ(r.Left, g.CellRect(g.GetDateCol(T0 + 4), 1).Left);

    std::vector<int> gemalt;
    g.OnDrawCellFAP = [&](TGantt*, int col, int, const TRect&, int, TBelegt*, int t) {
        gemalt.push_back(g.ColumnDate(col) - T0);
        EXPECT_EQ(t, -1);
    };
    QImage bild(g.viewport()->size(), QImage::Format_ARGB32);
    QPainter p(&bild);
    g.PaintCells(p);
    // Only the column of the bar's last day gets the callback, even though day 4 is visible too.
    EXPECT_EQ(gemalt, std::vector<int>{5});
}

TEST_F(GanttTest, PaintingWaitsForTheLastStartDraw)
{
    g.AddRow(ap->IDPlae);
    Tage(0, 3);
    QImage bild(g.viewport()->size(), QImage::Format_ARGB32);
    QPainter p(&bild);
    g.StopDraw();
    g.StopDraw();
    // The locks nest: two StopDraw calls need two StartDraw calls before CanDraw returns true
    // again. Paint passes while locked are not counted in Zeichnungen.
    g.StartDraw();
    EXPECT_FALSE(g.CanDraw());
    const int vorher = g.Zeichnungen();
    g.PaintCells(p);
    EXPECT_EQ(g.Zeichnungen(), vorher);
    g.StartDraw();
    EXPECT_TRUE(g.CanDraw());
    g.PaintCells(p);
    EXPECT_EQ(g.Zeichnungen(), vorher + 1);
}

TEST_F(GanttTest, RowHeaderShowsTheIdAndItsHintTheName)
{
    g.AddRow(ap->IDPlae);
    Tage(0, 3);
    // The fixed column of a row gives the work place's Benennung, while an empty day cell gives an
    // empty hint.
    EXPECT_EQ(g.MakeHint(0, 1), QStringLiteral("Flugbuch des Tages"));
    EXPECT_EQ(g.MakeHint(1, 1), QString());
    EXPECT_EQ(g.RowId(1), QStringLiteral("Flugbuch"));
}

TEST_F(GanttTest, TheNearestBarInTheCellIsTheOneWhoseLeftEdgeIsClosest)
{
    g.AddRow(ap->IDPlae);
    Tage(0, 3);
    g.SetDefaultColWidth(96);
    const TFertAuft* frueh = Buche("A", 0, 12 * 3600, 1, 2 * 3600);
    const TFertAuft* spaet = Buche("B", 1, 6 * 3600, 1, 20 * 3600);
    const QPoint bei2 = Punkt(1, 2 * 3600);
    const QPoint bei5 = Punkt(1, 5 * 3600);
    // The first bar's left edge in this cell is the cell's own left edge.
    EXPECT_EQ(g.GetNearestBelCellHit(bei2.x(), bei2.y())->FAPItem, frueh);
    EXPECT_EQ(g.GetNearestBelCellHit(bei5.x(), bei5.y())->FAPItem, spaet);
    const QPoint zwischen = Punkt(1, 4 * 3600);
    // At 4 h (16 px) no bar covers the point: frueh ends at 8 px and spaet starts at 24 px.
    EXPECT_EQ(g.GetBelCellHit(zwischen.x(), zwischen.y()), nullptr);
}

TEST_F(GanttTest, TheFreeHintReachesBackToTheBookingsEnd)
{
    g.AddRow(ap->IDPlae);
    Tage(0, 3);
    g.SetDefaultColWidth(96);
    Buche("A", 1, 8 * 3600, 1, 12 * 3600);
    const QPoint p = Punkt(1, 14 * 3600);
    g.MouseHint({}, p.x(), p.y());
    // The hint text's lines are separated by '\r'.
    const QStringList zeilen = g.HintText().split(QLatin1Char('\r'));
    ASSERT_EQ(zeilen.size(), 4);
    EXPECT_EQ(zeilen[0], QStringLiteral("freie Kapazität an diesem Tag"));
    EXPECT_EQ(zeilen[1], QStringLiteral("auf dem Platz 1"));
    EXPECT_EQ(zeilen[2], QStringLiteral("Von  12:00 Bis 24:00 = 12:00"));
    EXPECT_EQ(zeilen[3], QStringLiteral("Gesamt an diesem Tag = 12:00"));
    g.HideHint();
    EXPECT_TRUE(g.HintText().isEmpty());
}

TEST_F(GanttTest, ADragBeginsAfterMoreThanFivePixels)
{
    g.AddRow(ap->IDPlae);
    Tage(0, 5);
    g.SetDefaultColWidth(96);
    TFertAuft* fa = Buche("A", 1, 6 * 3600, 1, 18 * 3600);
    fa->dlz = 12 * 3600;
    const QPoint p = Punkt(1, 12 * 3600);
    g.IntOnMouseDown(Qt::LeftButton, {}, p.x(), p.y());
    ASSERT_NE(g.LastBel, nullptr);
    EXPECT_TRUE(fa->Zusatz & zsMarkiert);
    EXPECT_EQ(g.DragStartPos(), p);
    // A move of exactly DragSchwelle pixels stays a click; one pixel more starts the drag.
    g.IntOnMouseMove({}, p.x() + TGantt::DragSchwelle, p.y());
    EXPECT_FALSE(g.Dragging());
    g.IntOnMouseMove({}, p.x() - TGantt::DragSchwelle - 1, p.y());
    EXPECT_TRUE(g.Dragging());
    g.IntOnMouseMove({}, Punkt(2, 6 * 3600).x(), p.y());
    ASSERT_NE(g.DragBel(), nullptr);
    // The 12 h order (dlz) dragged into day 2 starts and ends on that same day.
    EXPECT_EQ(g.DragBel()->Startdatum, T0 + 2);
    EXPECT_EQ(g.DragBel()->Enddatum, T0 + 2);
    EXPECT_FALSE(g.DragRect().IsEmpty());
    // Without a drop handler the booking stays where it was.
    g.IntOnMouseUp(Qt::LeftButton, {}, p.x(), p.y());
    EXPECT_FALSE(g.Dragging());
    EXPECT_EQ(fa->PlStartDatum, T0 + 1);
    EXPECT_EQ(fa->PLStartzeit, 6 * 3600);
    EXPECT_EQ(BelegungVon(fa)->Startdatum, T0 + 1);
}

TEST_F(GanttTest, ARightClickMarksOnlyWithoutAPopupMenu)
{
    g.AddRow(ap->IDPlae);
    Tage(0, 3);
    g.SetDefaultColWidth(96);
    TFertAuft* fa = Buche("A", 1, 6 * 3600, 1, 18 * 3600);
    const QPoint p = Punkt(1, 12 * 3600);
    QMenu menu;
    g.SetPopupMenu(&menu);
    // While a popup menu is set, a right click neither marks the booking nor sets LastBel.
    g.IntOnMouseDown(Qt::RightButton, {}, p.x(), p.y());
    menu.hide();
    EXPECT_EQ(g.LastBel, nullptr);
    EXPECT_FALSE(fa->Zusatz & zsMarkiert);
    g.SetPopupMenu(nullptr);
    g.IntOnMouseDown(Qt::RightButton, {}, p.x(), p.y());
    ASSERT_NE(g.LastBel, nullptr);
    EXPECT_EQ(g.LastBel->FAPItem, fa);
    EXPECT_TRUE(fa->Zusatz & zsMarkiert);
}

TEST_F(GanttTest, ZoomOnAGridWhoseDaysAllFitDoesNothing)
{
    g.AddRow(ap->IDPlae);
    Tage(0, 3);
    const int breite = g.ColWidth(1);
    // Four days already fit the 1000 px width, so Zoom leaves the width alone. With 61 days, the
    // columns shrink.
    g.Zoom();
    EXPECT_EQ(g.ColWidth(1), breite);
    Tage(4, 60);
    g.Zoom();
    EXPECT_LT(g.ColWidth(1), breite);
}

}   // namespace
