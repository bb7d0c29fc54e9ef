// The rotation painter: where its bar lies in a row, the span it displays
// (absences over their whole local day, a span cut to a month), the rest
// line into the next day's column, the colours of the duty types from
// [Farben] and the labels of duties that are no flights.
#include "ui/DrawUml.h"

#include "core/EinsatzTyp.h"
#include "core/Einstellungen.h"
#include "model/Arbeitsplatz.h"
#include "model/Flugbuchitem.h"
#include "model/UmlObj.h"
#include "model/Planungsmodul.h"

#include <QImage>
#include <QPainter>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// Takes the date as day, month, year, the reverse of EncodeDate's year-first order.
TDateTime D(int d, int m, int y) { return EncodeDate(y, m, d); }
// Returns a time of day as a fraction of a day; for example, Hm(6, 0) = 360 / 1440 = 0.25.
TDateTime Hm(int h, int m) { return (h * 60 + m) / 1440.0; }

// The fixture has one chart row for a single workplace, which the tests address as row 1. It has
// one 96-pixel column per day from 1 June to 31 July 2021 and a 42-pixel row height, so one pixel
// is 15 minutes.
class DrawUmlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings are reset here and in TearDown, so colours that one test writes to Farben
        // never reach another test.
        Einstellungen() = TEinstellungen{};
        auto* ap = new TArbeitsplatz(QStringLiteral("Flugbuch"));
        dm.SetArbeitsplatz(ap->IDPlae, ap);
        g.SetdmPlanen(&dm);
        g.TopDown = false;
        g.Balkenbreite = 30;
        g.SetDefaultRowHeight(42);
        g.AddRow(ap->IDPlae);
        // Each column is keyed by the integer day number of its date, which is the key that
        // GetDateCol and ColumnDate use.
        for (TDateTime d = D(1, 6, 2021); d <= D(31, 7, 2021); d += 1)
            g.AddCol(int(d));
        g.SetDefaultColWidth(96);
        g.resize(1200, 200);
        g.show();
        // Geometry and painting need an exposed window, so the test stops here if the window never
        // appears.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
        // This makes 10 June the first visible column, which the cut-off test relies on.
        g.GotoDate(D(10, 6, 2021));
        // A booked cell is painted only when its item's Additional is a TDrawUml; any other cell
        // is left to the chart's background.
        g.OnDrawCellFAP = [this](TGantt* s, int c, int r, const TRect& rect, int st, TBelegt* bel, int typ) {
            if (auto* p = dynamic_cast<TDrawUml*>(bel->FAPItem->Additional))
                p->DrawIt(s, c, r, rect, bel, typ);
        };
    }
    void TearDown() override
    {
        // The painters are detached from the bookings while the rotations they point to are still
        // held in umlaeufe.
        dm.ClearAlleFertAuftAdditional();
        Einstellungen() = TEinstellungen{};
    }

    // A rotation of the type over the UTC span with one leg per day given.
    TUmlObj& Umlauf(int typ, TDateTime start, TDateTime ende, const QString& flugNr = QString())
    {
        // The vector holds unique_ptrs, so the returned reference stays valid when later calls to
        // Umlauf grow the vector.
        auto uml = std::make_unique<TUmlObj>();
        uml->Typ = typ;
        uml->Datum()->SetUTCStart(start);
        uml->Datum()->SetUTCEnde(ende);
        // The rotation's only leg is FRA to FRA, with plan and actual both equal to the rotation's
        // UTC span. SchichtDatum is the date of the UTC start.
        auto* f = new TFlugbuchitem;
        f->Typ = typ;
        f->SetFlugNr(flugNr);
        f->Von = QStringLiteral("FRA");
        f->Nach = QStringLiteral("FRA");
        f->SchichtDatum = DateOf(start);
        f->Plan()->SetUTCStart(start);
        f->Plan()->SetUTCEnde(ende);
        f->Ist()->SetUTCStart(start);
        f->Ist()->SetUTCEnde(ende);
        uml->AddFlug(f);
        umlaeufe.push_back(std::move(uml));
        return *umlaeufe.back();
    }

    // Books the rotation with the painter's local display span and its rest. It returns nullptr,
    // deleting the painter, when no booking results. A conflicting booking still returns the
    // painter, with status 2.
    TDrawUml* Buche(TUmlObj& uml)
    {
        auto* p = new TDrawUml(&uml);
        TRotationsBuchung b;
        b.Key = uml.Key();
        // The booking takes the display span, not the UTC span, so a leave day is booked over its
        // whole local day.
        b.Start = p->Anzeige().LTStart();
        b.Ende = p->Anzeige().LTEnde();
        b.RuhezeitSek = uml.UmlRZ;
        b.Typ = uml.Typ;
        const TRotationsErgebnis e = dm.AddRotation(b, p);
        if (!e.FA) {
            delete p;
            return nullptr;
        }
        // Status 2 selects the conflict colour that GetTypColor returns for index 2.
        if (e.Konflikt)
            p->status = 2;
        return p;
    }

    QImage Bild()
    {
        // The cells are painted straight into an image of the viewport's size, so no other widget
        // content is captured.
        QImage bild(g.viewport()->size(), QImage::Format_RGB32);
        QPainter p(&bild);
        g.PaintCells(p);
        return bild;
    }

    TdmPlanen dm;
    TGantt g;
    std::vector<std::unique_ptr<TUmlObj>> umlaeufe;
};

// With a 42-pixel row the bar is 25 pixels high: 29 - 4.
TEST_F(DrawUmlTest, AFlightRotationsBarLiesFrom29To4PixelsAboveTheRowBottom)
{
    TUmlObj& uml = Umlauf(etEinsatz, D(10, 6, 2021) + Hm(6, 0), D(11, 6, 2021) + Hm(12, 0), QStringLiteral("LH400"));
    TDrawUml* p = Buche(uml);
    ASSERT_NE(p, nullptr);
    const int col = g.GetDateCol(D(10, 6, 2021));
    const TRect cell = g.CellRect(col, 1);
    const TRect bar = p->CalcRect(&g, col, 1);
    EXPECT_EQ(cell.Bottom - bar.Bottom, 4);
    EXPECT_EQ(cell.Bottom - bar.Top, 29);
    // 08:00 local (summer time) of the first day to 14:00 local of the second.
    EXPECT_EQ(bar.Left, cell.Left + 32);
    EXPECT_EQ(bar.Right, g.CellRect(col + 1, 1).Left + 56);

    // Painted white (type 1 without a skin) with a black outline.
    const QImage bild = Bild();
    // Three pixels inside the top edge shows the fill; the top edge itself shows the outline.
    EXPECT_EQ(bild.pixelColor(bar.Left + 10, bar.Top + 3), QColor(Qt::white));
    EXPECT_EQ(bild.pixelColor(bar.Left + 10, bar.Top), QColor(Qt::black));
}

TEST_F(DrawUmlTest, ARowLowerThan25PixelsGetsNoBar)
{
    TUmlObj& uml = Umlauf(etEinsatz, D(10, 6, 2021) + Hm(6, 0), D(10, 6, 2021) + Hm(12, 0), QStringLiteral("LH400"));
    ASSERT_NE(Buche(uml), nullptr);
    g.SetcolorBackground(0x00FF00);
    // At 24 pixels the row falls below 25, so every third interior pixel must show only the green
    // background.
    g.SetRowHeight(1, 24);
    const TRect cell = g.CellRect(g.GetDateCol(D(10, 6, 2021)), 1);
    const QImage bild = Bild();
    for (int x = cell.Left + 1; x < cell.Right - 1; x += 3)
        for (int y = cell.Top + 1; y < cell.Bottom - 1; y += 3)
            ASSERT_EQ(bild.pixelColor(x, y), QColor(0, 255, 0)) << x << "," << y;
}

TEST_F(DrawUmlTest, AnUnplannableRotationIsFilledInTheConflictColourWithWhiteTexts)
{
    TUmlObj& a = Umlauf(etEinsatz, D(10, 6, 2021) + Hm(6, 0), D(10, 6, 2021) + Hm(12, 0), QStringLiteral("LH400"));
    // A ends at 12:00 UTC and rests 12 hours, until 00:00 UTC. B starts at 18:00 UTC inside that
    // rest, so the booking succeeds but conflicts.
    a.UmlRZ = 12 * 3600;
    TUmlObj& b = Umlauf(etEinsatz, D(10, 6, 2021) + Hm(18, 0), D(10, 6, 2021) + Hm(20, 0), QStringLiteral("LH402"));
    ASSERT_NE(Buche(a), nullptr);
    TDrawUml* p = Buche(b);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->status, 2);
    EXPECT_EQ(TDrawUml::GetTypColor(etEinsatz, 2), 0x377FFF);
    const int col = g.GetDateCol(D(10, 6, 2021));
    const TRect bar = p->CalcRect(&g, col, 1);
    const QImage bild = Bild();
    // The Windows colour value is converted before it is compared with the painted pixel.
    EXPECT_EQ(bild.pixelColor(bar.Left + 3, bar.Top + 3), WinColorToQColor(0x377FFF));
}

TEST_F(DrawUmlTest, ALeaveDayIsShownOverItsWholeLocalDayAsAStripWithItsLabel)
{
    Einstellungen().Farben.Urlaub = 0x0000FF;
    // The leave lasts 14:00 to 18:00 UTC, yet it is displayed from local midnight on 12 June to
    // local midnight on 13 June.
    TUmlObj& uml = Umlauf(etUrlaub, D(12, 6, 2021) + Hm(14, 0), D(12, 6, 2021) + Hm(18, 0));
    TDrawUml* p = Buche(uml);
    ASSERT_NE(p, nullptr);
    EXPECT_DOUBLE_EQ(p->Anzeige().LTStart(), D(12, 6, 2021));
    EXPECT_DOUBLE_EQ(p->Anzeige().LTEnde(), D(13, 6, 2021));
    const int col = g.GetDateCol(D(12, 6, 2021));
    const TRect cell = g.CellRect(col, 1);
    const TRect bar = p->CalcRect(&g, col, 1);
    // The absence strip is the bottom 5 pixels of the cell, starting at the cell's left edge.
    EXPECT_EQ(bar.Top, cell.Bottom - 5);
    EXPECT_EQ(bar.Left, cell.Left);
    EXPECT_EQ(TDrawUml::Label(uml.GetSchicht(0)), QStringLiteral("U"));
    const QImage bild = Bild();
    // A value of 0x0000FF paints as red, so the low byte of a Farben value is red.
    EXPECT_EQ(bild.pixelColor(cell.Left + 40, cell.Bottom - 3), QColor(255, 0, 0));
}

TEST_F(DrawUmlTest, LabelsOfDutiesThatAreNoFlights)
{
    struct Fall {
        int typ;
        const char* flugNr;
        const char* label;
    } faelle[] = {
        {etTeilzeit, "TZ1234", "TZ12"}, {etTeilzeit, "", "T"},     {etKurzarbeit, "X1", "X1"},
        {etUnbezUrlaub, "", "UbU"},     {etSonderurlaub, "", "SoU"}, {etDienstlich, "BUERO", "BU"},
        {etReserve, "SBY", "SB"},       {etSimulator, "SIM1", "Sim"}, {etKrank, "", "K"},
        {etOrtstag, "", "frei"},        {etAusbildung, "", "Ausb"},  {etUnbenannt, "X", ""},
    };
    // Where a flight number is given, the label is shortened from it (TZ1234 gives TZ12, BUERO
    // gives BU). Otherwise it is a fixed text for the type, and etUnbenannt gets an empty label.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.typ);
        TUmlObj& uml = Umlauf(f.typ, D(12, 6, 2021) + Hm(6, 0), D(12, 6, 2021) + Hm(10, 0),
                              QString::fromLatin1(f.flugNr));
        EXPECT_EQ(TDrawUml::Label(uml.GetSchicht(0)), QString::fromLatin1(f.label));
    }
}

TEST_F(DrawUmlTest, ADutyCutOffByTheFirstDayShownWritesNoLabelOverThatDay)
{
    const int erste = g.LeftCol();
    ASSERT_EQ(g.ColumnDate(erste), int(D(10, 6, 2021)));
    // From the afternoon before the first day shown to 03:00 local on it:
    // an hour of it can be seen, too little for its label "OD".
    TUmlObj& uml = Umlauf(etDienstlich, D(9, 6, 2021) + Hm(12, 0), D(10, 6, 2021) + Hm(1, 0), QStringLiteral("OD12"));
    ASSERT_EQ(TDrawUml::Label(uml.GetSchicht(0)), QStringLiteral("OD"));
    TDrawUml* p = Buche(uml);
    ASSERT_NE(p, nullptr);
    const TRect cell = g.CellRect(erste, 1);
    const TRect bar = p->CalcRect(&g, erste, 1);
    const QImage bild = Bild();
    // Above the strip the first day's cell shows nothing but its background.
    const QColor grund = bild.pixelColor(cell.Right - 3, cell.Top + 3);
    for (int x = cell.Left + 1; x < cell.Left + 40; ++x)
        for (int y = cell.Top + 1; y < bar.Top - 1; ++y)
            ASSERT_EQ(bild.pixelColor(x, y), grund) << x << "," << y;
}

TEST_F(DrawUmlTest, DutyTypeColoursComeFromTheFarbenSection)
{
    auto& f = Einstellungen().Farben;
    f.Urlaub = 1;
    f.Sim = 2;
    f.EM = 3;
    f.DP = 4;
    f.OFF = 5;
    f.Teilzeit = 6;
    f.MED = 7;
    f.Krank = 8;
    f.UBUrlaub = 9;
    f.SB = 10;
    f.Sonstiges = 11;
    // Distinct values 1 to 11 reveal which setting each of the types 0 to 17 uses. Type 1 is fixed
    // white, and several types share a setting, such as Sonstiges for types 0, 9 and 10.
    const int erwartet[18] = {11, 0xFFFFFF, 1, 2, 3, 4, 5, 6, 7, 11, 11, 8, 9, 10, 2, 1, 5, 9};
    for (int typ = 0; typ <= 17; ++typ) {
        SCOPED_TRACE(typ);
        EXPECT_EQ(TDrawUml::GetTypColor(typ, 0), erwartet[typ]);
    }
}

TEST_F(DrawUmlTest, ASpanCutAtTheMonthEndEndsASecondBeforeItAndDropsTheRest)
{
    TUmlObj& uml = Umlauf(etEinsatz, D(30, 6, 2021) + Hm(18, 0), D(2, 7, 2021) + Hm(4, 0));
    uml.UmlRZ = 12 * 3600;
    TDrawUml p(&uml);
    // The display is cut to the range from 1 June up to 1 July.
    p.CutAnzeige(D(1, 6, 2021), D(1, 7, 2021));
    // 18:00 UTC on 30 June is 20:00 local in summer time.
    EXPECT_NEAR(p.Anzeige().LTStart(), D(30, 6, 2021) + Hm(20, 0), 1e-9);
    EXPECT_NEAR(p.Anzeige().LTEnde(), D(1, 7, 2021) - 1.0 / 86400, 1e-9);
    EXPECT_EQ(p.Anzeige().UmlRZ, 0);
    // The displayed span runs from 20:00 to 23:59:59 local, which is 4 * 3600 - 1 = 14399 seconds.
    EXPECT_NEAR(p.Anzeige().Umldauer, 4 * 3600 - 1, 1e-3);
}

TEST_F(DrawUmlTest, TheRestLineEndsInTheNextDaysColumn)
{
    // 22:00 local is 20:00 UTC in June.
    TUmlObj& uml = Umlauf(etEinsatz, D(14, 6, 2021) + Hm(10, 0), D(14, 6, 2021) + Hm(20, 0), QStringLiteral("LH1"));
    uml.UmlRZ = 12 * 3600;
    TDrawUml* p = Buche(uml);
    ASSERT_NE(p, nullptr);
    // The rest starts at 22:00 local and lasts 12 hours, ending at 10:00 local on 15 June. That is
    // 96 * 10 / 24 = 40 pixels into that day's column.
    EXPECT_EQ(p->RZxPos(&g, 1), g.getXpos(1, int(D(15, 6, 2021)), 10 * 3600));
    EXPECT_EQ(g.getXpos(1, int(D(15, 6, 2021)), 10 * 3600), g.CellRect(g.GetDateCol(D(15, 6, 2021)), 1).Left + 40);
}

}   // namespace
