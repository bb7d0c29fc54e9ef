// The rows of the logbook month grid, built without showing it: day rows and
// leg rows, the marks of column 0, delay and credit colours, night stops,
// the totals with the share of a leg begun in the month before, and the
// program's profile left as it was.
#include "ui/FlugbuchGridModel.h"

#include "core/Basetime.h"
#include "core/Einstellungen.h"
#include "core/FormatSettings.h"
#include "core/Profil.h"
#include "core/DialogScript.h"
#include "model/FlugList.h"

#include "tests/support/TempProgramFolder.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Takes day, month and year in that order, so D(5, 3, 2024) is 5 March 2024.
TDateTime D(int d, int m, int y) { return EncodeDate(y, m, d); }
// Converts hours and minutes to a fraction of a day. Hm(6, 5) is 365/1440, and Hm(24, 10) lies ten
// minutes into the next day.
TDateTime Hm(int h, int m) { return (h * 60 + m) / 1440.0; }

// Packs red into the low byte and blue into bits 16 to 23, the order the expected colours below
// use.
TColor WinRGB(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// A single fixed set of grid colours is used for every read, so expected brushes can be compared
// directly.
const TFlugbuchFarben kFarben{0x101010, 0xC0C0C0, 0x202020, 0xFFFFFF};

// Replaces the profile history with one LH profile based at FRA for each tuple of date, position
// and type.
void Profile(std::initializer_list<std::tuple<TDateTime, const char*, const char*>> eintraege)
{
    ProfilHistorie().Clear();
    for (const auto& [datum, position, muster] : eintraege) {
        auto p = std::make_unique<TProfil>();
        p->Datum = datum;
        p->Firma = QStringLiteral("LH");
        p->Position = QString::fromLatin1(position);
        p->Muster = QString::fromLatin1(muster);
        p->Homebase = QStringLiteral("FRA");
        // An ASSERT failure inside this void helper only returns from the helper.
        ASSERT_TRUE(TProfil::Add(std::move(p)));
    }
}

// A leg of the duty day tag; times in UTC, relative to tag (may exceed 24 h).
TFlugbuchitem* Leg(TFlugList& list, TDateTime tag, int leg, const char* nr, const char* von, const char* nach,
                   TDateTime ab, TDateTime an, TDateTime istAb = -1, TDateTime istAn = -1, int typ = 1)
{
    TFlugbuchitem* f = list.NewItem();
    f->Typ = typ;
    f->SchichtDatum = tag;
    f->Leg = leg;
    f->SetFlugNr(QString::fromLatin1(nr));
    f->Von = QString::fromLatin1(von);
    f->Nach = QString::fromLatin1(nach);
    // Planned times are added to the duty day, so an offset past 24 h lands on a later calendar
    // day.
    f->Plan()->SetUTCStart(tag + ab);
    f->Plan()->SetUTCEnde(tag + an);
    // Actual times and one landing are set only when an actual start is given; -1 leaves the leg
    // unflown.
    if (istAb >= 0) {
        f->Ist()->SetUTCStart(tag + istAb);
        f->Ist()->SetUTCEnde(tag + istAn);
        f->Gelandet = 1;
    }
    return f;
}

class FlugbuchGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts from default settings and one FO profile from 2000, which is selected.
        Einstellungen() = TEinstellungen{};
        Profile({{D(1, 1, 2000), "FO", "A320"}});
        SetProfilDatum(D(1, 1, 2000));
    }
    void TearDown() override
    {
        Einstellungen() = TEinstellungen{};
        ProfilHistorie().Clear();
        // The profile status is reset, so a profile made current in one test is not current in the
        // next.
        ProfilStatus() = TProfilStatus{};
    }

    // Reads the month containing aktDay from the list into the grid's rows.
    void Lies(TDateTime aktDay, TDateTime heute = 0) { model.Flugbucheinlesen(&list, aktDay, kFarben, heute); }
    // The row of the leg; -1 when it has none.
    // A simulator stored under its local date 06.03. that starts 23:00 UTC
    // of 05.03. and lasts four hours; the month of 06.03.2024 read.
    TFlugbuchitem* SimulatorUeberMitternacht()
    {
        TFlugbuchitem* sim = list.NewItem();
        sim->Typ = 3;
        sim->SchichtDatum = D(6, 3, 2024);
        sim->SetFlugNr(QStringLiteral("SIM1"));
        // Starts 23:00 UTC on 05.03. and ends 03:00 UTC on 06.03., four hours across midnight.
        sim->Plan()->SetUTCStart(D(5, 3, 2024) + Hm(23, 0));
        sim->Plan()->SetUTCEnde(D(6, 3, 2024) + Hm(3, 0));
        Lies(D(6, 3, 2024));
        return sim;
    }
    int ZeileVon(const TFlugbuchitem* f) const
    {
        // Row 0 holds the titles, so the search starts at row 1 and returns the first row whose
        // leg is f.
        for (int r = 1; r < model.RowCount(); ++r)
            if (model.GetFlugRow(r) == f)
                return r;
        return -1;
    }
    // The pale yellow of the entry cells is the leg colour mixed at weight 180.
    TColor Gelb() const { return MixColors(kFarben.flugcolor, 0x00E6FFFF, 180); }

    TTempProgramFolder folder;
    TFlugList list;
    TFlugbuchGridModel model;
};

TEST_F(FlugbuchGridTest, EveryDayOfTheMonthHasItsRowBelowTheTitles)
{
    struct Fall {
        TDateTime aktDay;
        int zeilen;
        const char* erster;
        const char* letzter;
    };
    // The grid has one title row plus one row per day. That gives March 31 + 1 = 32, April 31,
    // leap-year February 2024 30 and February 2023 29.
    for (const Fall& f : {Fall{D(15, 3, 2024), 32, "01.03.24 Fr", "31.03.24 So"},
                          Fall{D(1, 4, 2024), 31, "01.04.24 Mo", "30.04.24 Di"},
                          Fall{D(29, 2, 2024), 30, "01.02.24 Do", "29.02.24 Do"},
                          Fall{D(28, 2, 2023), 29, "01.02.23 Mi", "28.02.23 Di"}}) {
        Lies(f.aktDay);
        ASSERT_EQ(model.RowCount(), f.zeilen);
        // RowCount and the item model's rowCount agree.
        EXPECT_EQ(model.rowCount(), f.zeilen);
        EXPECT_EQ(model.Text(0, 0), QStringLiteral("Datum"));
        EXPECT_EQ(model.Text(0, 1), QString::fromLatin1(f.erster));
        // Text takes the column first, then the row; the last row is the month's last day.
        EXPECT_EQ(model.Text(0, f.zeilen - 1), QString::fromLatin1(f.letzter));
        // The day's text cell reaches to the last column.
        EXPECT_EQ(model.Cell(1, 1).Span, 19);
        EXPECT_EQ(model.Cell(0, 1).Brush, kFarben.daycolor);
        EXPECT_EQ(model.Cell(0, 1).FontColor, kFarben.fontnormcolor);
        // The last row's index equals the month's last day number, for example 32 - 1 = 31 for
        // March.
        EXPECT_EQ(model.LastDay(), EncodeDate(YearOf(f.aktDay), MonthOf(f.aktDay), f.zeilen - 1));
    }
}

TEST_F(FlugbuchGridTest, LegsFollowTheirDayRowWithTheirFigures)
{
    // Leg a on 05.03. is planned 06:00 to 07:00 and flown 06:05 to 07:02, which is 57 minutes.
    TFlugbuchitem* a = Leg(list, D(5, 3, 2024), 1, "LH100", "FRA", "MUC", Hm(6, 0), Hm(7, 0), Hm(6, 5), Hm(7, 2));
    a->KZ = QStringLiteral("AIBC");
    a->Muster = QStringLiteral("A320");
    a->SetOnlyBemerkung(QStringLiteral("ruhig"));
    TFlugbuchitem* b = Leg(list, D(5, 3, 2024), 2, "LH101", "MUC", "FRA", Hm(8, 0), Hm(9, 0));
    b->AC = QStringLiteral("321");
    // The second duty day's leg departs after midnight UTC of its duty day.
    TFlugbuchitem* c = Leg(list, D(7, 3, 2024), 1, "LH400", "FRA", "JFK", Hm(24, 10), Hm(31, 30), Hm(24, 30),
                           Hm(32, 10));
    Lies(D(15, 3, 2024));

    // The 32 rows of March plus three leg rows.
    ASSERT_EQ(model.RowCount(), 35);
    // Row 5 is 05.03. and its legs follow at rows 6 and 7. That pushes 06.03. to row 8, 07.03. to
    // row 9 and leg c to row 10.
    EXPECT_EQ(ZeileVon(a), 6);
    EXPECT_EQ(ZeileVon(b), 7);
    EXPECT_EQ(model.Text(0, 8), QStringLiteral("06.03.24 Mi"));
    EXPECT_EQ(ZeileVon(c), 10);
    // A leg row refers to its duty day and to that day's row.
    EXPECT_EQ(model.GetRefDatum(7), D(5, 3, 2024));
    EXPECT_EQ(model.GetRefDatumRow(7), 5);

    const auto zeile = [this](int r) {
        QStringList s;
        for (int col = 0; col < TFlugbuchGridModel::kSpalten; ++col)
            s << model.Text(col, r);
        return s.join(QLatin1Char('|'));
    };
    // Block and the next figure are both 00:57, from 06:05 to 07:02. Column 0 stays empty for a
    // plain flight.
    EXPECT_EQ(zeile(6).toStdString(), std::string("|LH100|FRA|06:00|07:00|MUC|A320|AIBC|06:05|07:02|1|00:57|00:57|1,24|1,18|1,18||||ruhig"));
    // No actual times: no block time, only the planned duty's LSW; the
    // roster's aircraft text stands for the type.
    EXPECT_EQ(zeile(7).toStdString(), std::string("|LH101|MUC|08:00|09:00|FRA|321|||||||1,24||||||"));
    // Planned on the day after the duty day: that date marks the row.
    EXPECT_EQ(model.Text(0, 10), QStringLiteral("08.03"));
    EXPECT_EQ(model.Cell(0, 10).Alignment, Qt::AlignRight | Qt::AlignVCenter);
    // Leg c's actual off-block at 24:30 after 07.03. is 00:30 on 08.03., and its block from 00:30
    // to 08:10 is 07:40.
    EXPECT_EQ(model.Text(8, 10), QStringLiteral("00:30"));
    EXPECT_EQ(model.Text(11, 10), QStringLiteral("07:40"));

    // Registration, times and landings sit on pale yellow; legs in the edit colours.
    EXPECT_EQ(model.Cell(7, 6).BackColor, Gelb());
    EXPECT_EQ(model.Cell(10, 6).Alignment, Qt::AlignCenter);
    EXPECT_EQ(model.Cell(2, 6).Brush, kFarben.flugcolor);
    EXPECT_EQ(model.Cell(2, 6).FontColor, kFarben.fontflugcolor);
    // The crew column, 18, is drawn two font steps smaller.
    EXPECT_EQ(model.Cell(18, 6).FontDelta, -2);

    // GetNextFlug moves r to the next leg of the same duty day and returns that leg.
    int r = 6;
    EXPECT_EQ(model.GetNextFlug(r), b);
    EXPECT_EQ(r, 7);
    // Past the duty day's last leg: back to its first.
    EXPECT_EQ(model.GetNextFlug(r), a);
    EXPECT_EQ(r, 6);
    // FindDateRow finds 06.03. at row 8, below the two legs of 05.03.
    EXPECT_EQ(model.FindDateRow(D(6, 3, 2024)), 8);
}

TEST_F(FlugbuchGridTest, ColumnZeroNamesTheKindOfLeg)
{
    struct Fall {
        int typ;
        bool dh;
        bool lvo;
        const char* marke;
    };
    // Each case gives the type number, the deadhead and LVO flags, and the mark expected in column
    // 0. Column 17 repeats the mark only for types 3 and 14.
    for (const Fall& f : {Fall{1, true, false, "DH"}, Fall{1, false, true, "LVO"}, Fall{1, false, false, ""},
                          Fall{3, false, false, "SIM"}, Fall{4, false, false, "EM"}, Fall{5, false, false, "dienst"},
                          Fall{8, false, false, "Medical"}, Fall{13, false, false, "SB/Res"},
                          Fall{14, false, false, "Ausb"}}) {
        // The list is cleared, so each case reads a single leg.
        list.Clear();
        TFlugbuchitem* l = Leg(list, D(5, 3, 2024), 1, "X1", "FRA", "MUC", Hm(6, 0), Hm(7, 0), -1, -1, f.typ);
        l->DH = f.dh;
        l->LVO = f.lvo;
        Lies(D(5, 3, 2024));
        const int r = ZeileVon(l);
        // A single leg on 05.03. always sits at row 6.
        ASSERT_EQ(r, 6) << f.typ;
        EXPECT_EQ(model.Text(0, r), QString::fromLatin1(f.marke)) << f.typ;
        EXPECT_EQ(model.Text(17, r), f.typ == 3 ? QStringLiteral("SIM") : f.typ == 14 ? QStringLiteral("Ausb") : QString());
    }
}

TEST_F(FlugbuchGridTest, LateLegsTurnRedderUpToFiftyMinutes)
{
    struct Fall {
        int spaetMin;   // actual off-block minus planned
        int g;          // green of the delay colour; -1: the plain pale yellow
    };
    // Each case gives minutes late and the expected green. On time or early keeps the plain
    // yellow. Late by 10 gives 204, by 30 gives 102, by 50 gives 25, and by 90 it stays at 25. Red
    // is always 255 and blue is 25 below green.
    for (const Fall& f : {Fall{0, -1}, Fall{-10, -1}, Fall{10, 204}, Fall{30, 102}, Fall{50, 25}, Fall{90, 25}}) {
        list.Clear();
        TFlugbuchitem* l = Leg(list, D(5, 3, 2024), 1, "LH100", "FRA", "MUC", Hm(6, 0), Hm(7, 0),
                               Hm(6, 0) + f.spaetMin / 1440.0, Hm(7, 0));
        Lies(D(5, 3, 2024));
        const int r = ZeileVon(l);
        // The delay colour is mixed at weight 50 with the leg colour, and both BackColor and Brush
        // of the off-block cell carry it.
        const TColor erwartet = f.g < 0 ? Gelb() : MixColors(kFarben.flugcolor, WinRGB(255, f.g, f.g - 25), 50);
        EXPECT_EQ(model.Cell(TFlugbuchGridModel::cAb, r).BackColor, erwartet) << f.spaetMin;
        EXPECT_EQ(model.Cell(TFlugbuchGridModel::cAb, r).Brush, erwartet) << f.spaetMin;
    }
    // Planned 23:50, off-block 00:20 of the next day: 30 minutes late.
    list.Clear();
    TFlugbuchitem* l = Leg(list, D(5, 3, 2024), 1, "LH102", "FRA", "MUC", Hm(23, 50), Hm(24, 50), Hm(24, 20),
                           Hm(25, 20));
    Lies(D(5, 3, 2024));
    // The arrival, planned at 24:50 and reached at 25:20, is also 30 minutes after plan, so its
    // cell gets green 102 and blue 77.
    EXPECT_EQ(model.Cell(TFlugbuchGridModel::cAn, ZeileVon(l)).BackColor,
              MixColors(kFarben.flugcolor, WinRGB(255, 102, 77), 50));
    // Switched off: the plain colour.
    Einstellungen().Flugbuch.ARRDelay = false;
    // Reading again with ARRDelay off returns the arrival cell to the yellow.
    Lies(D(5, 3, 2024));
    EXPECT_EQ(model.Cell(TFlugbuchGridModel::cAn, ZeileVon(l)).BackColor, Gelb());
}

TEST_F(FlugbuchGridTest, TheLargerCreditIsTintedAndATieGoesToBZW68)
{
    TFlugbuchitem* l = Leg(list, D(5, 3, 2024), 1, "LH100", "FRA", "MUC", Hm(6, 0), Hm(7, 0), Hm(6, 0), Hm(7, 0));
    l->Gelandet = 0;
    Lies(D(5, 3, 2024));
    const int r = ZeileVon(l);
    // The tint of the larger credit is the leg colour mixed at weight 25.
    const TColor blau = MixColors(kFarben.flugcolor, 0x00FFE6E6, 25);
    struct Fall {
        double bzw;
        double bzw68;
        TColor farbeBZW;
        TColor farbeBZW68;
    };
    // The figures as the cells show them decide: 5,204 and 5,196 both read 5,20.
    for (const Fall& f : {Fall{5.20, 5.20, kFarben.flugcolor, blau}, Fall{5.21, 5.20, blau, kFarben.flugcolor},
                          Fall{5.204, 5.196, kFarben.flugcolor, blau}, Fall{0, 0.50, kFarben.flugcolor, blau},
                          Fall{2.00, 0, blau, kFarben.flugcolor}, Fall{2.00, -3.0, blau, kFarben.flugcolor},
                          Fall{0, 0, kFarben.flugcolor, kFarben.flugcolor}}) {
        SCOPED_TRACE(testing::Message() << f.bzw << " " << f.bzw68);
        // BZWColor compares the figures rounded to two places and tints the larger one's cell. An
        // equal pair tints BZW68, two zeros tint neither, and a negative BZW68 counts as smaller.
        model.BZWColor(r, f.bzw, f.bzw68);
        EXPECT_EQ(model.Cell(TFlugbuchGridModel::cBZW, r).Brush, f.farbeBZW);
        EXPECT_EQ(model.Cell(TFlugbuchGridModel::cBZW68, r).Brush, f.farbeBZW68);
    }
}

TEST_F(FlugbuchGridTest, CaptainsLogPICAndTheProfileIsRestoredAfterReading)
{
    // First officer until March 2024, captain from then on.
    Profile({{D(1, 1, 2000), "FO", "A320"}, {D(1, 3, 2024), "CPT", "A320"}});
    // A profile date in 2010 makes the FO profile current before reading.
    SetProfilDatum(D(1, 6, 2010));
    ASSERT_EQ(AktPosition(), QStringLiteral("FO"));

    TFlugbuchitem* a = Leg(list, D(5, 3, 2024), 1, "LH100", "FRA", "MUC", Hm(6, 0), Hm(7, 0), Hm(6, 5), Hm(7, 20));
    TFlugbuchitem* dh = Leg(list, D(5, 3, 2024), 2, "LH101", "MUC", "FRA", Hm(8, 0), Hm(9, 0), Hm(8, 0), Hm(9, 0));
    dh->DH = true;
    // Reading clears the PIC stored on the deadhead leg.
    dh->PIC = 60;
    Lies(D(5, 3, 2024));

    // For this leg, reading uses the captain profile of 05.03.2024, so PIC is its block from 06:05
    // to 07:20, 75 minutes.
    EXPECT_EQ(a->PIC, 75);
    EXPECT_EQ(model.Text(TFlugbuchGridModel::cPIC, ZeileVon(a)), QStringLiteral("01:15"));
    EXPECT_EQ(dh->PIC, 0);
    EXPECT_EQ(model.Text(TFlugbuchGridModel::cPIC, ZeileVon(dh)), QString());
    EXPECT_EQ(model.Text(0, ZeileVon(dh)), QStringLiteral("DH"));
    // The deadhead's block time adds nothing to the month.
    EXPECT_EQ(model.GesamtText(TFlugbuchGridModel::cBlock), QStringLiteral("01:15"));
    EXPECT_EQ(model.GesamtText(TFlugbuchGridModel::cPIC), QStringLiteral("01:15"));

    // Reading chose profiles by the legs' dates, yet afterwards the FO profile of 2000 is current
    // again.
    EXPECT_EQ(AktPosition(), QStringLiteral("FO"));
    ASSERT_NE(AktProfil(), nullptr);
    EXPECT_EQ(AktProfil()->Datum, D(1, 1, 2000));
}

TEST_F(FlugbuchGridTest, ALegBegunLastMonthOnlyAddsItsShareOfThisMonth)
{
    // 29.02. 22:00 to 01.03. 02:00 UTC: local start 23:00 of February, half of it in March.
    TFlugbuchitem* vorher = Leg(list, D(29, 2, 2024), 1, "LH500", "FRA", "JFK", Hm(22, 0), Hm(26, 0), Hm(22, 0),
                                Hm(26, 0));
    // The February leg's one landing is counted in March's landings.
    vorher->Gelandet = 1;
    TFlugbuchitem* jetzt = Leg(list, D(3, 3, 2024), 1, "LH501", "JFK", "FRA", Hm(10, 0), Hm(11, 0), Hm(10, 0),
                               Hm(11, 0));
    Lies(D(10, 3, 2024));

    // The February leg gets no row, so there are 31 days + title + one March leg = 33 rows.
    EXPECT_EQ(ZeileVon(vorher), -1);
    EXPECT_EQ(model.RowCount(), 33);
    // Uebertrag holds the March share: 120 of the leg's 240 minutes, from 00:00 to 02:00 UTC, and
    // its landing.
    EXPECT_DOUBLE_EQ(model.Uebertrag().FlugMin, 120);
    EXPECT_EQ(model.Uebertrag().Landungen, 1);
    // The month's block is the 120 carried minutes plus LH501's 60, which is 03:00; the landings
    // are 1 + 1.
    EXPECT_EQ(model.GesamtText(TFlugbuchGridModel::cBlock), QStringLiteral("03:00"));
    EXPECT_EQ(model.GesamtText(TFlugbuchGridModel::cLDG), QStringLiteral("2"));
    // The expected credit is worked out with the profile of 29.02. current: half of LH500's plus
    // LH501's.
    SetProfilDatum(D(29, 2, 2024));
    const double bzw = vorher->BZW() / 2 + jetzt->BZW();
    EXPECT_EQ(model.GesamtText(TFlugbuchGridModel::cBZW), TFlugbuchGridModel::FormatF(bzw));
}

TEST_F(FlugbuchGridTest, WholeDayEntriesAreWrittenIntoTheirDayRow)
{
    TFlugbuchitem* urlaub = list.NewItem();
    urlaub->Typ = 2;
    urlaub->SchichtDatum = D(4, 3, 2024);
    urlaub->Leg = 0;
    // Leave is set in local time, 00:00 to 23:59 of 04.03.
    urlaub->Plan()->SetLTStart(D(4, 3, 2024));
    urlaub->Plan()->SetLTEnde(D(4, 3, 2024) + Hm(23, 59));
    // A layover, leg 0 from JFK to JFK on 06.03., runs 00:00 to 23:59 UTC.
    TFlugbuchitem* lay = Leg(list, D(6, 3, 2024), 0, "", "JFK", "JFK", Hm(0, 0), Hm(23, 59));
    lay->Layover = true;
    Lies(D(4, 3, 2024));

    // Whole-day entries add no rows: 31 days + title = 32.
    EXPECT_EQ(model.RowCount(), 32);
    EXPECT_EQ(model.GetFlugRow(4), urlaub);
    EXPECT_EQ(model.Text(0, 4), QStringLiteral("04.03.24 Mo"));
    EXPECT_EQ(model.Text(1, 4), QStringLiteral("Urlaub"));
    EXPECT_EQ(model.GetFlugRow(6), lay);
    EXPECT_EQ(model.Text(1, 6), QStringLiteral("Layover"));
    EXPECT_EQ(model.GetRefDatum(6), D(6, 3, 2024));
    // Leave is credited: the text stops before the credit columns.
    if (urlaub->BZW() > 0) {
        // The text cell then spans 12 columns, leaving column 14 free for the credit.
        EXPECT_EQ(model.Cell(1, 4).Span, 12);
        EXPECT_EQ(model.Text(14, 4), TFlugbuchGridModel::FormatF(urlaub->BZW()));
    }
}

TEST_F(FlugbuchGridTest, TheLastLegOfADutyDayAwayFromHomeIsANightStop)
{
    TFlugbuchitem* hin = Leg(list, D(5, 3, 2024), 1, "LH100", "FRA", "MUC", Hm(6, 0), Hm(7, 0));
    TFlugbuchitem* weiter = Leg(list, D(5, 3, 2024), 2, "LH102", "MUC", "HAM", Hm(8, 0), Hm(9, 0));
    TFlugbuchitem* heim = Leg(list, D(6, 3, 2024), 1, "LH103", "HAM", "FRA", Hm(8, 0), Hm(9, 0));
    Lies(D(5, 3, 2024));
    // The night-stop green is the leg colour mixed at weight 50.
    const TColor gruen = MixColors(kFarben.flugcolor, 0x00CDFFCD, 50);
    EXPECT_EQ(model.Cell(5, ZeileVon(hin)).Brush, kFarben.flugcolor);
    // LH102 ends the 05.03. duty away from home base FRA. Its arrival cell turns green and HAM is
    // written into the leg as its night stop.
    EXPECT_EQ(model.Cell(5, ZeileVon(weiter)).Brush, gruen);
    EXPECT_EQ(weiter->Nightstop, QStringLiteral("HAM"));
    // LH103 ends at FRA, the home base, so it has no night stop.
    EXPECT_EQ(model.Cell(5, ZeileVon(heim)).Brush, kFarben.flugcolor);
    EXPECT_TRUE(heim->Nightstop.isEmpty());

    // With the setting off, reading again clears both the colour and the stored night stop.
    Einstellungen().Flugbuch.Nightstop = false;
    Lies(D(5, 3, 2024));
    EXPECT_EQ(model.Cell(5, ZeileVon(weiter)).Brush, kFarben.flugcolor);
    EXPECT_TRUE(weiter->Nightstop.isEmpty());
}

TEST_F(FlugbuchGridTest, CornerMarksAndHintsComeFromTheRemarkSegments)
{
    TFlugbuchitem* l = Leg(list, D(5, 3, 2024), 1, "LH100", "FRA", "MUC", Hm(6, 0), Hm(7, 0));
    l->SetCheckIn(QStringLiteral("05:00"));
    l->SetHotel(QStringLiteral("Hotel am See"));
    l->KZ = QStringLiteral("AIBC");
    l->Muster = QStringLiteral("A321");
    Lies(D(5, 3, 2024));
    const int r = ZeileVon(l);
    // Marke takes row and column: the check-in mark sits in column 0 and the hotel mark in column
    // 5, with none in column 2.
    EXPECT_EQ(model.Marke(r, 0), TFlugMarke::CheckIn);
    EXPECT_EQ(model.Marke(r, 5), TFlugMarke::Hotel);
    EXPECT_EQ(model.Marke(r, 2), TFlugMarke::Keine);
    // The hint of column 1 starts with the check-in segment, followed by a carriage return.
    EXPECT_EQ(model.Hint(r, 1).left(15), QStringLiteral("CheckIn: 05:00\r"));
    EXPECT_EQ(model.Hint(r, 7), QStringLiteral("A321"));
    EXPECT_EQ(model.Hint(r, 5), QStringLiteral("Hotel am See"));
    // The title row has no hints.
    EXPECT_EQ(model.Hint(0, 5), QString());
    Einstellungen().Anzeige.Hotel = false;
    // The hotel mark follows the display setting without the month being read again.
    EXPECT_EQ(model.Marke(r, 5), TFlugMarke::Keine);
}

TEST_F(FlugbuchGridTest, ColumnWidthsFollowTheDisplaySettings)
{
    // Each column gets a width from the display settings, and 0 hides the column.
    auto w = TFlugbuchGridModel::Spaltenbreiten();
    EXPECT_EQ(w[0], 100);
    EXPECT_EQ(w[17], 0);
    EXPECT_EQ(w[18], 0);     // crew off by default
    EXPECT_EQ(w[13], 0);     // LSW off
    EXPECT_EQ(w[14], 45);
    EXPECT_EQ(w[16], 0);     // PIC off
    EXPECT_EQ(w[19], 100);

    Einstellungen().Anzeige.Crew = true;
    Einstellungen().Anzeige.PIC = true;
    Einstellungen().Anzeige.LSW = true;
    Einstellungen().Anzeige.BZW68 = false;
    Einstellungen().Anzeige.Bemerkung = false;
    // Flubu holds the widths of columns 0 and 1.
    Einstellungen().Flubu[0] = 120;
    Einstellungen().Flubu[1] = 90;
    w = TFlugbuchGridModel::Spaltenbreiten();
    EXPECT_EQ(w[0], 120);
    EXPECT_EQ(w[1], 90);
    // With crew, PIC and LSW on, columns 18, 16 and 13 get 200, 55 and 40. With BZW68 and remark
    // off, columns 15 and 19 drop to 0, and column 12 reads 0 as well.
    EXPECT_EQ(w[18], 200);
    EXPECT_EQ(w[16], 55);
    EXPECT_EQ(w[13], 40);
    EXPECT_EQ(w[12], 0);
    EXPECT_EQ(w[15], 0);
    EXPECT_EQ(w[19], 0);
}

TEST_F(FlugbuchGridTest, ASimulatorAcrossUTCMidnightKeepsItsLength)
{
    TFlugbuchitem* sim = SimulatorUeberMitternacht();
    ASSERT_NE(ZeileVon(sim), -1);
    // Reading keeps the planned span at four hours across the date change.
    EXPECT_NEAR(sim->Plan()->Diff(), Hm(4, 0), 1e-9);
}

TEST_F(FlugbuchGridTest, ACellFollowsItsLegWithoutBeingReadAgain)
{
    TFlugbuchitem* l = Leg(list, D(5, 3, 2024), 1, "LH100", "FRA", "MUC", Hm(6, 0), Hm(7, 0), Hm(6, 5), Hm(7, 2));
    Lies(D(5, 3, 2024));
    const int r = ZeileVon(l);
    // The block cell reads 00:57 before the leg is changed.
    ASSERT_EQ(model.Text(TFlugbuchGridModel::cBlock, r), QStringLiteral("00:57"));

    // The leg is changed directly, without setData and without reading again.
    l->Nach = QStringLiteral("HAM");
    l->Ist()->SetUTCEnde(D(5, 3, 2024) + Hm(7, 35));
    l->Gelandet = 2;
    l->SetOnlyBemerkung(QStringLiteral("Umleitung"));
    EXPECT_EQ(model.Text(TFlugbuchGridModel::cNach, r), QStringLiteral("HAM"));
    EXPECT_EQ(model.Text(TFlugbuchGridModel::cAn, r), QStringLiteral("07:35"));
    // Block follows the new end: 06:05 to 07:35 is 01:30.
    EXPECT_EQ(model.Text(TFlugbuchGridModel::cBlock, r), QStringLiteral("01:30"));
    EXPECT_EQ(model.Text(TFlugbuchGridModel::cLDG, r), QStringLiteral("2"));
    // data() of the item model gives the same texts as Text.
    EXPECT_EQ(model.data(model.index(r, TFlugbuchGridModel::cBemerkung)).toString(), QStringLiteral("Umleitung"));
    EXPECT_EQ(model.data(model.index(r, TFlugbuchGridModel::cBlock)).toString(), QStringLiteral("01:30"));
}

TEST_F(FlugbuchGridTest, AnEditGoesIntoTheLegAndItsRowAndTotalsFollow)
{
    using C = TFlugbuchGridModel;
    // Times are compared as HH:NN text, so the checks do not rest on fractions of a day.
    const auto hhnn = [](TDateTime t) { return TFlugbuchGridModel::FormatHHNN(t); };
    struct Fall {
        int col;
        const char* eingabe;
        bool angenommen;
        const char* zelle;   // the edited cell afterwards
        std::function<QString(const TFlugbuchitem&)> feld;
        const char* wert;    // the leg's field afterwards
        const char* block;   // column 11 and the month's block time afterwards
    };
    // These read the leg's own fields after the edit, separately from the cell's text.
    const auto planAb = [hhnn](const TFlugbuchitem& f) { return hhnn(f.Plan()->UTCStart()); };
    const auto planAn = [hhnn](const TFlugbuchitem& f) { return hhnn(f.Plan()->UTCEnde()); };
    const auto ab = [hhnn](const TFlugbuchitem& f) { return hhnn(f.Ist()->UTCStart()); };
    const auto an = [hhnn](const TFlugbuchitem& f) { return hhnn(f.Ist()->UTCEnde()); };
    const auto ldg = [](const TFlugbuchitem& f) { return QString::number(f.Gelandet); };
    const auto pic = [](const TFlugbuchitem& f) { return QString::number(f.PIC); };
    const auto nr = [](const TFlugbuchitem& f) { return f.FlugNr(); };
    // The leg: LH100 FRA-MUC planned 06:00-07:00, flown 06:05-07:02, one landing.
    const std::vector<Fall> faelle = {
        {C::cPlanAb, "0530", true, "05:30", planAb, "05:30", "00:57"},
        {C::cPlanAb, "5:30", true, "05:30", planAb, "05:30", "00:57"},
        {C::cPlanAn, "815", true, "08:15", planAn, "08:15", "00:57"},
        {C::cAb, "12", true, "06:12", ab, "06:12", "00:50"},
        {C::cAb, "55", true, "05:55", ab, "05:55", "01:07"},        // the hour before the planned 06:00
        {C::cAn, "0720", true, "07:20", an, "07:20", "01:15"},
        {C::cAn, "07:20", true, "07:20", an, "07:20", "01:15"},
        {C::cLDG, "3", true, "3", ldg, "3", "00:57"},
        {C::cLDG, "0", true, "", ldg, "0", "00:57"},
        {C::cLDG, "", true, "", ldg, "0", "00:57"},
        {C::cPIC, "45", true, "00:45", pic, "45", "00:57"},
        {C::cPIC, "1:10", true, "01:10", pic, "70", "00:57"},
        {C::cFlugNr, "123", true, "LH123", nr, "LH123", "00:57"},
        {C::cFlugNr, "0123", true, "LH123", nr, "LH123", "00:57"},
        {C::cFlugNr, "12", true, "LH012", nr, "LH012", "00:57"},
        {C::cFlugNr, "lh4711", true, "LH4711", nr, "LH4711", "00:57"},
        {C::cVon, "muc", true, "MUC", [](const TFlugbuchitem& f) { return f.Von; }, "MUC", "00:57"},
        {C::cTyp, "a321", true, "A321", [](const TFlugbuchitem& f) { return f.Muster; }, "A321", "00:57"},
        {C::cKZ, "aibc", true, "D-AIBC", [](const TFlugbuchitem& f) { return f.KZ; }, "D-AIBC", "00:57"},
        {C::cBemerkung, "ruhig", true, "ruhig", [](const TFlugbuchitem& f) { return f.OnlyBemerkung(); }, "ruhig",
         "00:57"},
        // A deadhead leg adds no block time to the month and logs no PIC.
        {C::cDatum, "DH", true, "DH", [](const TFlugbuchitem& f) { return QString::number(f.DH); }, "1", "00:57"},
        // Refused: the leg keeps what it had.
        {C::cPlanAb, "25:99", false, "06:00", planAb, "06:00", "00:57"},
        {C::cAb, "abc", false, "06:05", ab, "06:05", "00:57"},
        {C::cAn, "12:30:15", false, "07:02", an, "07:02", "00:57"},
        {C::cLDG, "abc", false, "1", ldg, "1", "00:57"},
        {C::cLDG, "-2", false, "1", ldg, "1", "00:57"},
        {C::cDatum, "XY", false, "", [](const TFlugbuchitem& f) { return QString::number(f.DH); }, "0", "00:57"},
        // Cells that are worked out, not entered.
        {C::cBlock, "02:00", false, "00:57", ab, "06:05", "00:57"},
        {C::cBZW, "9,99", false, nullptr, ab, "06:05", "00:57"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << "column " << f.col << " \"" << f.eingabe << "\"");
        // Each case starts from a fresh leg: planned 06:00 to 07:00, flown 06:05 to 07:02, with
        // one landing.
        list.Clear();
        TFlugbuchitem* l = Leg(list, D(5, 3, 2024), 1, "LH100", "FRA", "MUC", Hm(6, 0), Hm(7, 0), Hm(6, 5), Hm(7, 2));
        Lies(D(5, 3, 2024));
        const int r = ZeileVon(l);
        ASSERT_EQ(r, 6);
        // The credit is kept from before the edit, so a refused edit can be shown to leave it as
        // it was.
        const QString bzwVorher = model.Text(C::cBZW, r);
        // Geaendert and dataChanged must each fire once for an accepted edit and never for a
        // refused one.
        QSignalSpy geaendert(&model, &TFlugbuchGridModel::Geaendert);
        QSignalSpy zeile(&model, &QAbstractItemModel::dataChanged);

        // setData returns whether the input was taken. Refused inputs such as "25:99", "-2" or
        // "XY" leave the leg's field as it was.
        EXPECT_EQ(model.setData(model.index(r, f.col), QString::fromLatin1(f.eingabe)), f.angenommen);
        // A null cell text skips this check; the credit cell case uses it.
        if (f.zelle) {
            EXPECT_EQ(model.Text(f.col, r), QString::fromLatin1(f.zelle));
        }
        EXPECT_EQ(f.feld(*l), QString::fromLatin1(f.wert));
        // Block comes from the actual times. Off-block typed as "12" becomes 06:12, giving 07:02 -
        // 06:12 = 00:50; "55" becomes 05:55, giving 01:07.
        EXPECT_EQ(model.Text(C::cBlock, r), QString::fromLatin1(f.block));
        EXPECT_EQ(geaendert.count(), f.angenommen ? 1 : 0);
        EXPECT_EQ(zeile.count(), f.angenommen ? 1 : 0);
        // Marking the leg deadhead empties the month's block total and aligns its block cell to
        // the right.
        const bool dh = f.col == C::cDatum && f.angenommen;
        EXPECT_EQ(model.GesamtText(C::cBlock), dh ? QString() : QString::fromLatin1(f.block));
        // The month's landings equal the row's, with an empty cell counting as 0.
        EXPECT_EQ(model.GesamtText(C::cLDG), model.Text(C::cLDG, r).isEmpty() ? QStringLiteral("0")
                                                                              : model.Text(C::cLDG, r));
        EXPECT_EQ(model.Cell(C::cBlock, r).Alignment,
                  dh ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
        if (!f.angenommen) {
            EXPECT_EQ(model.Text(C::cBZW, r), bzwVorher);
        }
    }
}

TEST_F(FlugbuchGridTest, AnEditRecomputesCreditsPICAndDelayOfTheRow)
{
    // A captain from March 2024 on: the PIC time is the block time.
    Profile({{D(1, 1, 2000), "FO", "A320"}, {D(1, 3, 2024), "CPT", "A320"}});
    TFlugbuchitem* l = Leg(list, D(5, 3, 2024), 1, "LH100", "FRA", "MUC", Hm(6, 0), Hm(7, 0), Hm(6, 0), Hm(7, 0));
    // The leg starts with no landings.
    l->Gelandet = 0;
    Lies(D(5, 3, 2024));
    const int r = ZeileVon(l);
    const TColor blau = MixColors(kFarben.flugcolor, 0x00FFE6E6, 25);
    // PIC equals the block of 06:00 to 07:00, which is 01:00.
    ASSERT_EQ(model.Text(TFlugbuchGridModel::cPIC, r), QStringLiteral("01:00"));
    ASSERT_EQ(model.Cell(TFlugbuchGridModel::cAb, r).BackColor, Gelb());

    // 30 minutes late off-block, 2:30 block.
    ASSERT_TRUE(model.setData(model.index(r, TFlugbuchGridModel::cAb), QStringLiteral("0630")));
    ASSERT_TRUE(model.setData(model.index(r, TFlugbuchGridModel::cAn), QStringLiteral("0900")));
    // The new block from 06:30 to 09:00 is 150 minutes, and the edit writes it into PIC.
    EXPECT_EQ(l->PIC, 150);
    EXPECT_EQ(model.Text(TFlugbuchGridModel::cPIC, r), QStringLiteral("02:30"));
    EXPECT_EQ(model.GesamtText(TFlugbuchGridModel::cPIC), QStringLiteral("02:30"));
    EXPECT_EQ(model.GesamtText(TFlugbuchGridModel::cBlock), QStringLiteral("02:30"));
    // Thirty minutes late gives green 102 and blue 77, mixed at weight 50.
    EXPECT_EQ(model.Cell(TFlugbuchGridModel::cAb, r).BackColor, MixColors(kFarben.flugcolor, WinRGB(255, 102, 77), 50));
    // The expected credit is worked out with the profile of 05.03.2024 current.
    SetProfilDatum(D(5, 3, 2024));
    EXPECT_EQ(model.Text(TFlugbuchGridModel::cBZW, r), TFlugbuchGridModel::FormatF(l->BZW()));
    EXPECT_EQ(model.GesamtText(TFlugbuchGridModel::cBZW), TFlugbuchGridModel::FormatF(l->BZW()));
    // Which credit cell is tinted follows the same rounding to two places as BZWColor.
    const bool bzwGroesser = std::round(l->BZW() * 100) > std::round(l->BZW68() * 100);
    EXPECT_EQ(model.Cell(bzwGroesser ? TFlugbuchGridModel::cBZW : TFlugbuchGridModel::cBZW68, r).Brush, blau);
    // The edit left the program's profile as it was.
    SetProfilDatum(D(1, 6, 2010));
    // "L" counts as one landing.
    ASSERT_TRUE(model.setData(model.index(r, TFlugbuchGridModel::cLDG), QStringLiteral("L")));
    EXPECT_EQ(l->Gelandet, 1);
    EXPECT_EQ(AktPosition(), QStringLiteral("FO"));
}

TEST_F(FlugbuchGridTest, AnArrivalChangedToTheHomeBaseLosesTheNightStop)
{
    TFlugbuchitem* hin = Leg(list, D(5, 3, 2024), 1, "LH100", "FRA", "MUC", Hm(6, 0), Hm(7, 0));
    TFlugbuchitem* weiter = Leg(list, D(5, 3, 2024), 2, "LH102", "MUC", "HAM", Hm(8, 0), Hm(9, 0));
    Lies(D(5, 3, 2024));
    const TColor gruen = MixColors(kFarben.flugcolor, 0x00CDFFCD, 50);
    const int r = ZeileVon(weiter);
    ASSERT_EQ(weiter->Nightstop, QStringLiteral("HAM"));

    // Lower-case input is stored in capitals. FRA is the home base, so the night stop and its
    // green go.
    ASSERT_TRUE(model.setData(model.index(r, TFlugbuchGridModel::cNach), QStringLiteral("fra")));
    EXPECT_EQ(weiter->Nach, QStringLiteral("FRA"));
    EXPECT_TRUE(weiter->Nightstop.isEmpty());
    EXPECT_EQ(model.Cell(TFlugbuchGridModel::cNach, r).Brush, kFarben.flugcolor);

    // Any other arrival becomes the night stop again, while LH100's arrival cell keeps the leg
    // colour.
    ASSERT_TRUE(model.setData(model.index(r, TFlugbuchGridModel::cNach), QStringLiteral("BER")));
    EXPECT_EQ(weiter->Nightstop, QStringLiteral("BER"));
    EXPECT_EQ(model.Cell(TFlugbuchGridModel::cNach, r).Brush, gruen);
    EXPECT_EQ(model.Cell(TFlugbuchGridModel::cNach, ZeileVon(hin)).Brush, kFarben.flugcolor);
}

TEST_F(FlugbuchGridTest, TheSameValueAgainChangesNothing)
{
    TFlugbuchitem* l = Leg(list, D(5, 3, 2024), 1, "LH100", "FRA", "MUC", Hm(6, 0), Hm(7, 0), Hm(6, 5), Hm(7, 2));
    Lies(D(5, 3, 2024));
    const int r = ZeileVon(l);
    QSignalSpy geaendert(&model, &TFlugbuchGridModel::Geaendert);
    // Each input reads back as what the leg already has. "600" is 06:00, "05" next to 06:05 is
    // 06:05, "l" is one landing, "100" is LH100 and "fra" is FRA.
    for (const auto& [col, text] : std::initializer_list<std::pair<int, const char*>>{
             {TFlugbuchGridModel::cPlanAb, "06:00"}, {TFlugbuchGridModel::cPlanAb, "600"},
             {TFlugbuchGridModel::cAb, "05"}, {TFlugbuchGridModel::cLDG, "1"}, {TFlugbuchGridModel::cLDG, "l"},
             {TFlugbuchGridModel::cFlugNr, "100"}, {TFlugbuchGridModel::cVon, "fra"}}) {
        SCOPED_TRACE(text);
        // Each one is accepted, yet no change is signalled.
        EXPECT_TRUE(model.setData(model.index(r, col), QString::fromLatin1(text)));
    }
    EXPECT_EQ(geaendert.count(), 0);
}

TEST_F(FlugbuchGridTest, OnlyTheEnteredCellsOfALegRowAreEditable)
{
    TFlugbuchitem* flug = Leg(list, D(5, 3, 2024), 1, "LH100", "FRA", "MUC", Hm(6, 0), Hm(7, 0));
    TFlugbuchitem* em = Leg(list, D(6, 3, 2024), 1, "EM1", "FRA", "FRA", Hm(8, 0), Hm(9, 0), -1, -1, 4);
    TFlugbuchitem* sim = Leg(list, D(7, 3, 2024), 1, "SIM1", "FRA", "FRA", Hm(8, 0), Hm(12, 0), -1, -1, 3);
    TFlugbuchitem* urlaub = list.NewItem();
    urlaub->Typ = 2;
    urlaub->SchichtDatum = D(9, 3, 2024);
    urlaub->Leg = 0;
    urlaub->Plan()->SetLTStart(D(9, 3, 2024));
    urlaub->Plan()->SetLTEnde(D(9, 3, 2024) + Hm(23, 59));
    Lies(D(5, 3, 2024));
    // Builds one character per column: x for editable, a dot otherwise.
    const auto editierbar = [this](int r) {
        QString s;
        for (int c = 0; c < TFlugbuchGridModel::kSpalten; ++c)
            s += model.flags(model.index(r, c)).testFlag(Qt::ItemIsEditable) ? QLatin1Char('x') : QLatin1Char('.');
        return s;
    };
    //                                          01234567890123456789
    EXPECT_EQ(editierbar(ZeileVon(flug)), QStringLiteral("xxxxxxxxxxx.....x..."));
    // Against the ruler above: a flight has columns 0 to 10 and 16 editable, an EM columns 2 to 5,
    // 8 and 9, and a simulator columns 1 to 10 and 16.
    EXPECT_EQ(editierbar(ZeileVon(em)), QStringLiteral("..xxxx..xx.........."));
    EXPECT_EQ(editierbar(ZeileVon(sim)), QStringLiteral(".xxxxxxxxxx.....x..."));
    const int u = ZeileVon(urlaub);
    ASSERT_GT(u, 0);
    // A whole-day entry's day row and the title row allow no edits.
    EXPECT_EQ(editierbar(u), QString(TFlugbuchGridModel::kSpalten, QLatin1Char('.')));
    EXPECT_EQ(editierbar(0), QString(TFlugbuchGridModel::kSpalten, QLatin1Char('.')));
    // A whole-day entry keeps its times whatever is typed into its day row.
    const TDateTime start = urlaub->Plan()->UTCStart();
    // setData refuses both cells of the leave's day row, and its start stays where it was.
    EXPECT_FALSE(model.setData(model.index(u, TFlugbuchGridModel::cPlanAb), QStringLiteral("1000")));
    EXPECT_FALSE(model.setData(model.index(u, TFlugbuchGridModel::cBemerkung), QStringLiteral("x")));
    EXPECT_EQ(urlaub->Plan()->UTCStart(), start);
    // A simulator session takes the number typed for it, like a flight.
    EXPECT_TRUE(model.setData(model.index(ZeileVon(sim), TFlugbuchGridModel::cFlugNr), QStringLiteral("123")));
    EXPECT_EQ(sim->FlugNr(), QStringLiteral("LH123"));
}

TEST_F(FlugbuchGridTest, ATypedFlightNumberFillsTheRowFromTheFlightsBefore)
{
    TFlugbuchitem* l = Leg(list, D(5, 3, 2024), 1, "", "", "", Hm(0, 0), Hm(0, 0));
    Lies(D(5, 3, 2024));
    QStringList gefragt;
    // The completion callback gets the normalised number and the current start. When it knows the
    // number, it fills start, end and planned times.
    model.SetFlugErgaenzen([&gefragt](const QString& nr, QString& von, QString& nach, TDateTime& ab, TDateTime& an) {
        gefragt << nr + QLatin1Char('/') + von;
        if (nr != QLatin1String("LH123"))
            return false;
        von = QStringLiteral("FRA");
        nach = QStringLiteral("LHR");
        ab = Hm(7, 15);
        an = Hm(8, 55);
        return true;
    });
    const int r = ZeileVon(l);
    ASSERT_TRUE(model.setData(model.index(r, TFlugbuchGridModel::cFlugNr), QStringLiteral("123")));
    // The callback was asked once, with LH123 and an empty start.
    EXPECT_EQ(gefragt, QStringList{QStringLiteral("LH123/")});
    EXPECT_EQ(l->Von, QStringLiteral("FRA"));
    EXPECT_EQ(l->Nach, QStringLiteral("LHR"));
    EXPECT_EQ(model.Text(TFlugbuchGridModel::cPlanAb, r), QStringLiteral("07:15"));
    EXPECT_EQ(model.Text(TFlugbuchGridModel::cPlanAn, r), QStringLiteral("08:55"));
    // A number typed with its airline code is taken as it stands.
    ASSERT_TRUE(model.setData(model.index(r, TFlugbuchGridModel::cFlugNr), QStringLiteral("LH999")));
    // It was not asked again for LH999, and the start stays FRA.
    EXPECT_EQ(gefragt.size(), 1);
    EXPECT_EQ(l->Von, QStringLiteral("FRA"));
}

TEST_F(FlugbuchGridTest, AnEditedEndKeepsADutyAcrossUTCMidnightWhole)
{
    TFlugbuchitem* sim = SimulatorUeberMitternacht();
    // Editing the end to 04:00 keeps the 23:00 start on the day before, giving five hours.
    ASSERT_TRUE(model.setData(model.index(ZeileVon(sim), TFlugbuchGridModel::cPlanAn), QStringLiteral("0400")));
    EXPECT_EQ(sim->Plan()->UTCStart(), D(5, 3, 2024) + Hm(23, 0));
    EXPECT_NEAR(sim->Plan()->Diff(), Hm(5, 0), 1e-9);
}

TEST_F(FlugbuchGridTest, ReadingAndEditingKeepAReserveDayOnItsDay)
{
    // Reserve at home on 07.03.: local 00:00 to 23:59, 23:00 to 22:59 UTC.
    TFlugbuchitem* res = list.NewItem();
    // Type 13 is the kind column 0 marks as SB/Res.
    res->Typ = 13;
    res->SchichtDatum = D(7, 3, 2024);
    res->SetFlugNr(QStringLiteral("RES"));
    res->Plan()->SetLTStart(D(7, 3, 2024));
    res->Plan()->SetLTEnde(D(7, 3, 2024) + Hm(23, 59));
    const TDateTime start = res->Plan()->UTCStart();
    const TDateTime ende = res->Plan()->UTCEnde();
    // Local 00:00 of 07.03. is 23:00 UTC of 06.03., one hour behind.
    ASSERT_EQ(start, D(6, 3, 2024) + Hm(23, 0));
    Lies(D(7, 3, 2024));
    // After two reads the times must still be where they were set.
    Lies(D(7, 3, 2024));
    EXPECT_EQ(res->Plan()->UTCStart(), start);
    EXPECT_EQ(res->Plan()->UTCEnde(), ende);

    const int r = ZeileVon(res);
    // Actual times typed into a reserve day leave its planned times unchanged, and the planned
    // cells still read 23:00 and 22:59.
    ASSERT_TRUE(model.setData(model.index(r, TFlugbuchGridModel::cAb), QStringLiteral("0800")));
    ASSERT_TRUE(model.setData(model.index(r, TFlugbuchGridModel::cAn), QStringLiteral("1000")));
    EXPECT_EQ(res->Plan()->UTCStart(), start);
    EXPECT_EQ(res->Plan()->UTCEnde(), ende);
    EXPECT_EQ(model.Text(TFlugbuchGridModel::cPlanAb, r), QStringLiteral("23:00"));
    EXPECT_EQ(model.Text(TFlugbuchGridModel::cPlanAn, r), QStringLiteral("22:59"));
}

TEST_F(FlugbuchGridTest, ALowerCaseLOrABlankInTheLandingsIsOneLanding)
{
    // Each of "l", "L" and a single blank counts as one landing.
    for (const char* eingabe : {"l", "L", " "}) {
        SCOPED_TRACE(eingabe);
        list.Clear();
        TFlugbuchitem* l = Leg(list, D(5, 3, 2024), 1, "LH100", "FRA", "MUC", Hm(6, 0), Hm(7, 0), Hm(6, 5), Hm(7, 2));
        // The leg starts with zero landings, so the edit is a real change.
        l->Gelandet = 0;
        Lies(D(5, 3, 2024));
        ASSERT_TRUE(model.setData(model.index(ZeileVon(l), TFlugbuchGridModel::cLDG), QString::fromLatin1(eingabe)));
        EXPECT_EQ(l->Gelandet, 1);
        EXPECT_EQ(model.Text(TFlugbuchGridModel::cLDG, ZeileVon(l)), QStringLiteral("1"));
    }
}

TEST_F(FlugbuchGridTest, LandingsThatAreNoNumberAreToldAndTheLegKeepsItsOwn)
{
    // The script records the message boxes, which are read back through Calls.
    TDialogScript script;
    TFlugbuchitem* l = Leg(list, D(5, 3, 2024), 1, "LH100", "FRA", "MUC", Hm(6, 0), Hm(7, 0), Hm(6, 5), Hm(7, 2));
    Lies(D(5, 3, 2024));
    EXPECT_FALSE(model.setData(model.index(ZeileVon(l), TFlugbuchGridModel::cLDG), QStringLiteral("zwei")));
    EXPECT_EQ(l->Gelandet, 1);
    ASSERT_EQ(script.Calls().size(), 1);
    EXPECT_EQ(script.Calls().at(0).Titel, QStringLiteral("Falsche eingabe"));
    EXPECT_EQ(script.Calls().at(0).Text, QStringLiteral("Landung"));
}

TEST_F(FlugbuchGridTest, DeletingALegMovesTheLegsBelowUpToTheFirstThatBecomesLegOne)
{
    struct Fall {
        int geloescht;
        std::vector<int> bleiben;
    };
    // There are three legs on 05.03. Deleting leg 1 leaves 1 and 3, and deleting 2 or 3 leaves 1
    // and 2. The leg right below takes the deleted number, and the others keep theirs.
    for (const Fall& f : {Fall{1, {1, 3}}, Fall{2, {1, 2}}, Fall{3, {1, 2}}}) {
        SCOPED_TRACE(testing::Message() << "leg " << f.geloescht);
        list.Clear();
        std::vector<TFlugbuchitem*> legs;
        // The legs are at 06:00, 08:00 and 10:00, one hour each. The following leg numbered 2 on
        // 06.03. shows that renumbering stops at the duty day.
        for (int leg = 1; leg <= 3; ++leg)
            legs.push_back(Leg(list, D(5, 3, 2024), leg, "LH100", "FRA", "MUC", Hm(4 + 2 * leg, 0), Hm(5 + 2 * leg, 0)));
        Leg(list, D(6, 3, 2024), 2, "LH200", "MUC", "FRA", Hm(8, 0), Hm(9, 0));
        Lies(D(5, 3, 2024));
        const int zeilen = model.RowCount();
        TFlugbuchitem* weg = legs[static_cast<size_t>(f.geloescht - 1)];
        QSignalSpy geaendert(&model, &TFlugbuchGridModel::Geaendert);
        // The grid drops the row first, while the item still exists, and only then does the list
        // delete the item.
        model.DeleteFlug(weg, ZeileVon(weg));
        list.Delete(weg);
        // There is one row fewer and one change signal.
        EXPECT_EQ(model.RowCount(), zeilen - 1);
        EXPECT_EQ(geaendert.count(), 1);
        std::vector<int> nummern;
        for (int r = 1; r < model.RowCount(); ++r)
            if (const TFlugbuchitem* l = model.FlugDerZeile(r); l && l->SchichtDatum == D(5, 3, 2024))
                nummern.push_back(l->Leg);
        EXPECT_EQ(nummern, f.bleiben);
        // The next duty day keeps its numbers.
        EXPECT_EQ(model.FlugDerZeile(model.FindDateRow(D(6, 3, 2024)) + 1)->Leg, 2);
    }
}

TEST_F(FlugbuchGridTest, DeletingAWholeDayEntryLeavesItsDayRowEmpty)
{
    TFlugbuchitem* urlaub = list.NewItem();
    urlaub->Typ = 2;
    urlaub->SchichtDatum = D(9, 3, 2024);
    urlaub->Plan()->SetLTStart(D(9, 3, 2024));
    urlaub->Plan()->SetLTEnde(D(9, 3, 2024) + Hm(23, 59));
    Lies(D(9, 3, 2024));
    const int r = model.FindDateRow(D(9, 3, 2024));
    ASSERT_EQ(model.GetFlugRow(r), urlaub);
    const int zeilen = model.RowCount();
    // Deleting a whole-day entry keeps its day row, which then holds only its date.
    model.DeleteFlug(urlaub, r);
    EXPECT_EQ(model.RowCount(), zeilen);
    EXPECT_EQ(model.GetFlugRow(r), nullptr);
    EXPECT_EQ(model.Text(TFlugbuchGridModel::cFlugNr, r), QString());
    EXPECT_EQ(model.Text(TFlugbuchGridModel::cDatum, r), QStringLiteral("09.03.24 Sa"));
}

TEST_F(FlugbuchGridTest, ANewLegGoesAfterTheLastLegOfTheSelectedDutyDay)
{
    Leg(list, D(5, 3, 2024), 1, "LH100", "FRA", "MUC", Hm(6, 0), Hm(7, 0));
    TFlugbuchitem* zwei = Leg(list, D(5, 3, 2024), 2, "LH101", "MUC", "FRA", Hm(8, 0), Hm(9, 0));
    Lies(D(5, 3, 2024));
    const int tag = model.FindDateRow(D(5, 3, 2024));
    QSignalSpy geaendert(&model, &TFlugbuchGridModel::Geaendert);
    // From the day row and from a leg row of the day alike; two new legs are two rows.
    TFlugbuchitem* neu1 = model.Einfuegen(tag, list);
    TFlugbuchitem* neu2 = model.Einfuegen(tag + 1, list);
    ASSERT_TRUE(neu1 && neu2);
    EXPECT_EQ(geaendert.count(), 2);
    EXPECT_EQ(ZeileVon(neu1), ZeileVon(zwei) + 1);
    EXPECT_EQ(ZeileVon(neu2), ZeileVon(zwei) + 2);
    // The new leg has no number yet (-1), type 1 and the selected duty day, and its planned start
    // date is that day.
    EXPECT_EQ(neu1->Leg, -1);
    EXPECT_EQ(neu1->Typ, 1);
    EXPECT_EQ(neu1->SchichtDatum, D(5, 3, 2024));
    EXPECT_EQ(neu1->Plan()->UTCStartdatum(), D(5, 3, 2024));
    EXPECT_EQ(list.Count(), 4);
    EXPECT_TRUE(model.flags(model.index(ZeileVon(neu1), TFlugbuchGridModel::cFlugNr)).testFlag(Qt::ItemIsEditable));
    // The title row selects no duty day, so nothing is inserted.
    EXPECT_EQ(model.Einfuegen(0, list), nullptr);
}

TEST_F(FlugbuchGridTest, TheRemarkDialogsTextReplacesTheWholeRemark)
{
    TFlugbuchitem* l = Leg(list, D(5, 3, 2024), 1, "LH100", "FRA", "MUC", Hm(6, 0), Hm(7, 0));
    l->SetOnlyBemerkung(QStringLiteral("alt"));
    Lies(D(5, 3, 2024));
    TFlugbuchitem neu;
    neu.SetOnlyBemerkung(QStringLiteral("neu"));
    neu.SetHotel(QStringLiteral("Hilton"));
    QSignalSpy geaendert(&model, &TFlugbuchGridModel::Geaendert);
    // neu.Bemerkung holds the whole remark, both text and hotel segment. Setting it a second time
    // returns false and sends no second signal.
    EXPECT_TRUE(model.SetzeBemerkung(ZeileVon(l), neu.Bemerkung));
    EXPECT_FALSE(model.SetzeBemerkung(ZeileVon(l), neu.Bemerkung));
    EXPECT_EQ(geaendert.count(), 1);
    EXPECT_EQ(model.Text(TFlugbuchGridModel::cBemerkung, ZeileVon(l)), QStringLiteral("neu"));
    // The hotel segment came in with the dialog's text.
    EXPECT_EQ(l->Hotel(), QStringLiteral("Hilton"));
}

TEST(FlugbuchGridNormalizeTime, TypedTimesAreCompletedFromTheReference)
{
    struct Fall {
        const char* eingabe;
        const char* referenz;
        const char* ergebnis;
    };
    // Without a reference, "8:30" and "830" read 08:30, and a lone "5" is minutes, 00:05. With a
    // reference, one or two digits replace the minutes in the hour nearest to it. So "42" at 14:35
    // gives 14:42, "05" at 14:55 gives 15:05, "55" at 14:05 gives 13:55 and "10" at 23:55 gives
    // 00:10. "830" at 14:35 gives 18:30, and "25:99" comes back unchanged.
    for (const Fall& f : {Fall{"8:30", "", "08:30"}, Fall{"830", "", "08:30"}, Fall{"5", "", "00:05"},
                          Fall{"0930", "", "09:30"}, Fall{"09:30", "", "09:30"}, Fall{"42", "14:35", "14:42"},
                          Fall{"830", "14:35", "18:30"}, Fall{"05", "14:55", "15:05"}, Fall{"55", "14:05", "13:55"},
                          Fall{"10", "23:55", "00:10"}, Fall{"25:99", "14:00", "25:99"}, Fall{"1", "14:00", "14:01"}}) {
        SCOPED_TRACE(testing::Message() << f.eingabe << " at " << f.referenz);
        EXPECT_EQ(TFlugbuchGridModel::NormalizeTime(QString::fromLatin1(f.eingabe), QString::fromLatin1(f.referenz)),
                  QString::fromLatin1(f.ergebnis));
    }
}

} // namespace
