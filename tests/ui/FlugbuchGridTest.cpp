// The rows of the logbook month grid, built without showing it: day rows and
// leg rows, the marks of column 0, delay and credit colours, night stops,
// the totals with the share of a leg begun in the month before, and the
// program's profile left as it was.
#include "ui/FlugbuchGridModel.h"

#include "core/Basetime.h"
#include "core/Einstellungen.h"
#include "core/FormatSettings.h"
#include "core/Profil.h"
#include "model/FlugList.h"

#include "tests/support/TempProgramFolder.h"

#include <gtest/gtest.h>

namespace {

TDateTime D(int d, int m, int y) { return EncodeDate(y, m, d); }
TDateTime Hm(int h, int m) { return (h * 60 + m) / 1440.0; }

TColor WinRGB(int r, int g, int b) { return r | (g << 8) | (b << 16); }

const TFlugbuchFarben kFarben{0x101010, 0xC0C0C0, 0x202020, 0xFFFFFF};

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
    f->Plan()->SetUTCStart(tag + ab);
    f->Plan()->SetUTCEnde(tag + an);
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
        Einstellungen() = TEinstellungen{};
        Profile({{D(1, 1, 2000), "FO", "A320"}});
        SetProfilDatum(D(1, 1, 2000));
    }
    void TearDown() override
    {
        Einstellungen() = TEinstellungen{};
        ProfilHistorie().Clear();
        ProfilStatus() = TProfilStatus{};
    }

    void Lies(TDateTime aktDay, TDateTime heute = 0) { model.Flugbucheinlesen(&list, aktDay, kFarben, heute); }
    // The row of the leg; -1 when it has none.
    int ZeileVon(const TFlugbuchitem* f) const
    {
        for (int r = 1; r < model.RowCount(); ++r)
            if (model.GetFlugRow(r) == f)
                return r;
        return -1;
    }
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
    for (const Fall& f : {Fall{D(15, 3, 2024), 32, "01.03.24 Fr", "31.03.24 So"},
                          Fall{D(1, 4, 2024), 31, "01.04.24 Mo", "30.04.24 Di"},
                          Fall{D(29, 2, 2024), 30, "01.02.24 Do", "29.02.24 Do"},
                          Fall{D(28, 2, 2023), 29, "01.02.23 Mi", "28.02.23 Di"}}) {
        Lies(f.aktDay);
        ASSERT_EQ(model.RowCount(), f.zeilen);
        EXPECT_EQ(model.rowCount(), f.zeilen);
        EXPECT_EQ(model.Cell(0, 0).Text, QStringLiteral("Datum"));
        EXPECT_EQ(model.Cell(0, 1).Text, QString::fromLatin1(f.erster));
        EXPECT_EQ(model.Cell(0, f.zeilen - 1).Text, QString::fromLatin1(f.letzter));
        // The day's text cell reaches to the last column.
        EXPECT_EQ(model.Cell(1, 1).Span, 19);
        EXPECT_EQ(model.Cell(0, 1).Brush, kFarben.daycolor);
        EXPECT_EQ(model.Cell(0, 1).FontColor, kFarben.fontnormcolor);
        EXPECT_EQ(model.LastDay(), EncodeDate(YearOf(f.aktDay), MonthOf(f.aktDay), f.zeilen - 1));
    }
}

TEST_F(FlugbuchGridTest, LegsFollowTheirDayRowWithTheirFigures)
{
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

    ASSERT_EQ(model.RowCount(), 35);
    EXPECT_EQ(ZeileVon(a), 6);
    EXPECT_EQ(ZeileVon(b), 7);
    EXPECT_EQ(model.Cell(0, 8).Text, QStringLiteral("06.03.24 Mi"));
    EXPECT_EQ(ZeileVon(c), 10);
    EXPECT_EQ(model.GetRefDatum(7), D(5, 3, 2024));
    EXPECT_EQ(model.GetRefDatumRow(7), 5);

    const auto zeile = [this](int r) {
        QStringList s;
        for (int col = 0; col < TFlugbuchGridModel::kSpalten; ++col)
            s << model.Cell(col, r).Text;
        return s.join(QLatin1Char('|'));
    };
    EXPECT_EQ(zeile(6).toStdString(), std::string("|LH100|FRA|06:00|07:00|MUC|A320|AIBC|06:05|07:02|1|00:57|00:57|1,24|1,18|1,18||||ruhig"));
    // No actual times: no block time, only the planned duty's LSW; the
    // roster's aircraft text stands for the type.
    EXPECT_EQ(zeile(7).toStdString(), std::string("|LH101|MUC|08:00|09:00|FRA|321|||||||1,24||||||"));
    // Planned on the day after the duty day: that date marks the row.
    EXPECT_EQ(model.Cell(0, 10).Text, QStringLiteral("08.03"));
    EXPECT_EQ(model.Cell(0, 10).Alignment, Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(model.Cell(8, 10).Text, QStringLiteral("00:30"));
    EXPECT_EQ(model.Cell(11, 10).Text, QStringLiteral("07:40"));

    // Registration, times and landings sit on pale yellow; legs in the edit colours.
    EXPECT_EQ(model.Cell(7, 6).BackColor, Gelb());
    EXPECT_EQ(model.Cell(10, 6).Alignment, Qt::AlignCenter);
    EXPECT_EQ(model.Cell(2, 6).Brush, kFarben.flugcolor);
    EXPECT_EQ(model.Cell(2, 6).FontColor, kFarben.fontflugcolor);
    EXPECT_EQ(model.Cell(18, 6).FontDelta, -2);

    int r = 6;
    EXPECT_EQ(model.GetNextFlug(r), b);
    EXPECT_EQ(r, 7);
    // Past the duty day's last leg: back to its first.
    EXPECT_EQ(model.GetNextFlug(r), a);
    EXPECT_EQ(r, 6);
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
    for (const Fall& f : {Fall{1, true, false, "DH"}, Fall{1, false, true, "LVO"}, Fall{1, false, false, ""},
                          Fall{3, false, false, "SIM"}, Fall{4, false, false, "EM"}, Fall{5, false, false, "dienst"},
                          Fall{8, false, false, "Medical"}, Fall{13, false, false, "SB/Res"},
                          Fall{14, false, false, "Ausb"}}) {
        list.Clear();
        TFlugbuchitem* l = Leg(list, D(5, 3, 2024), 1, "X1", "FRA", "MUC", Hm(6, 0), Hm(7, 0), -1, -1, f.typ);
        l->DH = f.dh;
        l->LVO = f.lvo;
        Lies(D(5, 3, 2024));
        const int r = ZeileVon(l);
        ASSERT_EQ(r, 6) << f.typ;
        EXPECT_EQ(model.Cell(0, r).Text, QString::fromLatin1(f.marke)) << f.typ;
        EXPECT_EQ(model.Cell(17, r).Text, f.typ == 3 ? QStringLiteral("SIM") : f.typ == 14 ? QStringLiteral("Ausb") : QString());
    }
}

TEST_F(FlugbuchGridTest, LateLegsTurnRedderUpToFiftyMinutes)
{
    struct Fall {
        int spaetMin;   // actual off-block minus planned
        int g;          // green of the delay colour; -1: the plain pale yellow
    };
    for (const Fall& f : {Fall{0, -1}, Fall{-10, -1}, Fall{10, 204}, Fall{30, 102}, Fall{50, 25}, Fall{90, 25}}) {
        list.Clear();
        TFlugbuchitem* l = Leg(list, D(5, 3, 2024), 1, "LH100", "FRA", "MUC", Hm(6, 0), Hm(7, 0),
                               Hm(6, 0) + f.spaetMin / 1440.0, Hm(7, 0));
        Lies(D(5, 3, 2024));
        const int r = ZeileVon(l);
        const TColor erwartet = f.g < 0 ? Gelb() : MixColors(kFarben.flugcolor, WinRGB(255, f.g, f.g - 25), 50);
        EXPECT_EQ(model.Cell(TFlugbuchGridModel::cAb, r).BackColor, erwartet) << f.spaetMin;
        EXPECT_EQ(model.Cell(TFlugbuchGridModel::cAb, r).Brush, erwartet) << f.spaetMin;
    }
    // Planned 23:50, off-block 00:20 of the next day: 30 minutes late.
    list.Clear();
    TFlugbuchitem* l = Leg(list, D(5, 3, 2024), 1, "LH102", "FRA", "MUC", Hm(23, 50), Hm(24, 50), Hm(24, 20),
                           Hm(25, 20));
    Lies(D(5, 3, 2024));
    EXPECT_EQ(model.Cell(TFlugbuchGridModel::cAn, ZeileVon(l)).BackColor,
              MixColors(kFarben.flugcolor, WinRGB(255, 102, 77), 50));
    // Switched off: the plain colour.
    Einstellungen().Flugbuch.ARRDelay = false;
    Lies(D(5, 3, 2024));
    EXPECT_EQ(model.Cell(TFlugbuchGridModel::cAn, ZeileVon(l)).BackColor, Gelb());
}

TEST_F(FlugbuchGridTest, TheLargerCreditIsTintedAndATieGoesToBZW68)
{
    TFlugbuchitem* l = Leg(list, D(5, 3, 2024), 1, "LH100", "FRA", "MUC", Hm(6, 0), Hm(7, 0), Hm(6, 0), Hm(7, 0));
    Lies(D(5, 3, 2024));
    const int r = ZeileVon(l);
    const TColor blau = MixColors(kFarben.flugcolor, 0x00FFE6E6, 25);
    struct Fall {
        const char* bzw;
        const char* bzw68;
        TColor farbeBZW;
        TColor farbeBZW68;
    };
    for (const Fall& f : {Fall{"5,20", "5,20", kFarben.flugcolor, blau}, Fall{"5,21", "5,20", blau, kFarben.flugcolor},
                          Fall{"", "0,50", kFarben.flugcolor, blau}, Fall{"2,00", "", blau, kFarben.flugcolor},
                          Fall{"", "", kFarben.flugcolor, kFarben.flugcolor}}) {
        model.Cell(TFlugbuchGridModel::cBZW, r).Text = QString::fromLatin1(f.bzw);
        model.Cell(TFlugbuchGridModel::cBZW68, r).Text = QString::fromLatin1(f.bzw68);
        model.BZWColor(r);
        EXPECT_EQ(model.Cell(TFlugbuchGridModel::cBZW, r).Brush, f.farbeBZW) << f.bzw << " " << f.bzw68;
        EXPECT_EQ(model.Cell(TFlugbuchGridModel::cBZW68, r).Brush, f.farbeBZW68) << f.bzw << " " << f.bzw68;
    }
}

TEST_F(FlugbuchGridTest, CaptainsLogPICAndTheProfileIsRestoredAfterReading)
{
    // First officer until March 2024, captain from then on.
    Profile({{D(1, 1, 2000), "FO", "A320"}, {D(1, 3, 2024), "CPT", "A320"}});
    SetProfilDatum(D(1, 6, 2010));
    ASSERT_EQ(AktPosition(), QStringLiteral("FO"));

    TFlugbuchitem* a = Leg(list, D(5, 3, 2024), 1, "LH100", "FRA", "MUC", Hm(6, 0), Hm(7, 0), Hm(6, 5), Hm(7, 20));
    TFlugbuchitem* dh = Leg(list, D(5, 3, 2024), 2, "LH101", "MUC", "FRA", Hm(8, 0), Hm(9, 0), Hm(8, 0), Hm(9, 0));
    dh->DH = true;
    dh->PIC = 60;
    Lies(D(5, 3, 2024));

    EXPECT_EQ(a->PIC, 75);
    EXPECT_EQ(model.Cell(TFlugbuchGridModel::cPIC, ZeileVon(a)).Text, QStringLiteral("01:15"));
    EXPECT_EQ(dh->PIC, 0);
    EXPECT_EQ(model.Cell(TFlugbuchGridModel::cPIC, ZeileVon(dh)).Text, QString());
    EXPECT_EQ(model.Cell(0, ZeileVon(dh)).Text, QStringLiteral("DH"));
    // The deadhead's block time adds nothing to the month.
    EXPECT_EQ(model.GesamtText(TFlugbuchGridModel::cBlock), QStringLiteral("01:15"));
    EXPECT_EQ(model.GesamtText(TFlugbuchGridModel::cPIC), QStringLiteral("01:15"));

    EXPECT_EQ(AktPosition(), QStringLiteral("FO"));
    ASSERT_NE(AktProfil(), nullptr);
    EXPECT_EQ(AktProfil()->Datum, D(1, 1, 2000));
}

TEST_F(FlugbuchGridTest, ALegBegunLastMonthOnlyAddsItsShareOfThisMonth)
{
    // 29.02. 22:00 to 01.03. 02:00 UTC: local start 23:00 of February, half of it in March.
    TFlugbuchitem* vorher = Leg(list, D(29, 2, 2024), 1, "LH500", "FRA", "JFK", Hm(22, 0), Hm(26, 0), Hm(22, 0),
                                Hm(26, 0));
    vorher->Gelandet = 1;
    TFlugbuchitem* jetzt = Leg(list, D(3, 3, 2024), 1, "LH501", "JFK", "FRA", Hm(10, 0), Hm(11, 0), Hm(10, 0),
                               Hm(11, 0));
    Lies(D(10, 3, 2024));

    EXPECT_EQ(ZeileVon(vorher), -1);
    EXPECT_EQ(model.RowCount(), 33);
    EXPECT_DOUBLE_EQ(model.Uebertrag().FlugMin, 120);
    EXPECT_EQ(model.Uebertrag().Landungen, 1);
    EXPECT_EQ(model.GesamtText(TFlugbuchGridModel::cBlock), QStringLiteral("03:00"));
    EXPECT_EQ(model.GesamtText(TFlugbuchGridModel::cLDG), QStringLiteral("2"));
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
    urlaub->Plan()->SetLTStart(D(4, 3, 2024));
    urlaub->Plan()->SetLTEnde(D(4, 3, 2024) + Hm(23, 59));
    TFlugbuchitem* lay = Leg(list, D(6, 3, 2024), 0, "", "JFK", "JFK", Hm(0, 0), Hm(23, 59));
    lay->Layover = true;
    Lies(D(4, 3, 2024));

    EXPECT_EQ(model.RowCount(), 32);
    EXPECT_EQ(model.GetFlugRow(4), urlaub);
    EXPECT_EQ(model.Cell(0, 4).Text, QStringLiteral("04.03.24 Mo"));
    EXPECT_EQ(model.Cell(1, 4).Text, QStringLiteral("Urlaub"));
    EXPECT_EQ(model.GetFlugRow(6), lay);
    EXPECT_EQ(model.Cell(1, 6).Text, QStringLiteral("Layover"));
    EXPECT_EQ(model.GetRefDatum(6), D(6, 3, 2024));
    // Leave is credited: the text stops before the credit columns.
    if (urlaub->BZW() > 0) {
        EXPECT_EQ(model.Cell(1, 4).Span, 12);
        EXPECT_EQ(model.Cell(14, 4).Text, TFlugbuchGridModel::FormatF(urlaub->BZW()));
    }
}

TEST_F(FlugbuchGridTest, TheLastLegOfADutyDayAwayFromHomeIsANightStop)
{
    TFlugbuchitem* hin = Leg(list, D(5, 3, 2024), 1, "LH100", "FRA", "MUC", Hm(6, 0), Hm(7, 0));
    TFlugbuchitem* weiter = Leg(list, D(5, 3, 2024), 2, "LH102", "MUC", "HAM", Hm(8, 0), Hm(9, 0));
    TFlugbuchitem* heim = Leg(list, D(6, 3, 2024), 1, "LH103", "HAM", "FRA", Hm(8, 0), Hm(9, 0));
    Lies(D(5, 3, 2024));
    const TColor gruen = MixColors(kFarben.flugcolor, 0x00CDFFCD, 50);
    EXPECT_EQ(model.Cell(5, ZeileVon(hin)).Brush, kFarben.flugcolor);
    EXPECT_EQ(model.Cell(5, ZeileVon(weiter)).Brush, gruen);
    EXPECT_EQ(weiter->Nightstop, QStringLiteral("HAM"));
    EXPECT_EQ(model.Cell(5, ZeileVon(heim)).Brush, kFarben.flugcolor);
    EXPECT_TRUE(heim->Nightstop.isEmpty());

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
    EXPECT_EQ(model.Marke(r, 0), TFlugMarke::CheckIn);
    EXPECT_EQ(model.Marke(r, 5), TFlugMarke::Hotel);
    EXPECT_EQ(model.Marke(r, 2), TFlugMarke::Keine);
    EXPECT_EQ(model.Hint(r, 1).left(15), QStringLiteral("CheckIn: 05:00\r"));
    EXPECT_EQ(model.Hint(r, 7), QStringLiteral("A321"));
    EXPECT_EQ(model.Hint(r, 5), QStringLiteral("Hotel am See"));
    EXPECT_EQ(model.Hint(0, 5), QString());
    Einstellungen().Anzeige.Hotel = false;
    EXPECT_EQ(model.Marke(r, 5), TFlugMarke::Keine);
}

TEST_F(FlugbuchGridTest, ColumnWidthsFollowTheDisplaySettings)
{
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
    Einstellungen().Flubu[0] = 120;
    Einstellungen().Flubu[1] = 90;
    w = TFlugbuchGridModel::Spaltenbreiten();
    EXPECT_EQ(w[0], 120);
    EXPECT_EQ(w[1], 90);
    EXPECT_EQ(w[18], 200);
    EXPECT_EQ(w[16], 55);
    EXPECT_EQ(w[13], 40);
    EXPECT_EQ(w[12], 0);
    EXPECT_EQ(w[15], 0);
    EXPECT_EQ(w[19], 0);
}

TEST_F(FlugbuchGridTest, ASimulatorAcrossUTCMidnightKeepsItsLength)
{
    // Stored under its local date 06.03.; starts 23:00 UTC of 05.03.
    TFlugbuchitem* sim = list.NewItem();
    sim->Typ = 3;
    sim->SchichtDatum = D(6, 3, 2024);
    sim->SetFlugNr(QStringLiteral("SIM1"));
    sim->Plan()->SetUTCStart(D(5, 3, 2024) + Hm(23, 0));
    sim->Plan()->SetUTCEnde(D(6, 3, 2024) + Hm(3, 0));
    Lies(D(6, 3, 2024));
    ASSERT_NE(ZeileVon(sim), -1);
    EXPECT_NEAR(sim->Plan()->Diff(), Hm(4, 0), 1e-9);
}

} // namespace
