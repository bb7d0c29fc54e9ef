// The printed logbook: which rows go on paper, the columns the boxes give,
// pages, page/range/grand sums, and a generated logbook printed to PDF.
#include "reports/Flugbuchdruck.h"

#include "bench/support/PersDbGenerator.h"
#include "core/Basetime.h"
#include "core/Einstellungen.h"
#include "core/EinsatzTyp.h"
#include "core/Profil.h"
#include "model/DataCrew.h"
#include "model/DataPriv.h"
#include "model/Flugbuchitem.h"
#include "reports/MyPreview.h"
#include "tests/reports/DruckTestHilfen.h"
#include "tests/support/TempProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// D gives a date at midnight and T a time of day as a fraction of a day, so D(2019, 3, 1) + T(8,
// 0) is 08:00 on that date.
TDateTime D(int y, int m, int d) { return EncodeDate(y, m, d); }
TDateTime T(int h, int n) { return EncodeTime(h, n, 0, 0); }

// The defaults describe a one-hour LH400 duty leg with one landing, no deadhead, no LVO and no PIC
// minutes. Brace lists in the tests fill the fields in declared order: Start, Minuten, Typ,
// FlugNr, DH, Landungen, LVO, PIC. So {D(2019, 3, 2) + T(8, 0), 60, etEinsatz, "LH401", true, 0}
// is a deadhead without a landing.
struct TZeileDaten {
    TDateTime Start = 0;
    int Minuten = 60;
    int Typ = etEinsatz;
    QString FlugNr = QStringLiteral("LH400");
    bool DH = false;
    int Landungen = 1;
    bool LVO = false;
    int PIC = 0;
};

// Builds one logbook row from the data. Planned and actual times are the same, so the columns give
// the same duration whichever times they read. Route and registration are fixed, and the PDF test
// looks for "AIKA".
TFlugbuchZeile Zeile(const TZeileDaten& z)
{
    auto f = std::make_unique<TFlugbuchitem>();
    f->Typ = z.Typ;
    f->SetFlugNr(z.FlugNr);
    f->Von = QStringLiteral("FRA");
    f->Nach = QStringLiteral("JFK");
    f->KZ = QStringLiteral("AIKA");
    f->DH = z.DH;
    f->Gelandet = z.Landungen;
    f->LVO = z.LVO;
    f->PIC = z.PIC;
    f->Plan()->SetUTCStart(z.Start);
    // Durations are day fractions: 60 minutes is 60 / 1440 ≈ 0.0417 of a day.
    f->Plan()->SetUTCEnde(z.Start + z.Minuten / 1440.0);
    f->Ist()->SetUTCStart(z.Start);
    f->Ist()->SetUTCEnde(z.Start + z.Minuten / 1440.0);
    TFlugbuchZeile r;
    // The row's day is the start's date. A leg starting 23:00 on 31.12.2019 therefore stays in
    // 2019 even though it lands in 2020.
    r.Tag = DateOf(z.Start);
    r.Flug = std::move(f);
    return r;
}

// Turns a list of row data into rows in the order given.
std::vector<TFlugbuchZeile> Zeilen(std::initializer_list<TZeileDaten> daten)
{
    std::vector<TFlugbuchZeile> r;
    for (const TZeileDaten& z : daten)
        r.push_back(Zeile(z));
    return r;
}

// n one-hour flights, one a day from aAb.
std::vector<TFlugbuchZeile> Fluege(int n, TDateTime aAb)
{
    // Row i starts at 08:00 on day aAb + i. Sixty rows from 01.01.2019 give sixty one-hour legs,
    // which is the "60:00" the PDF test expects.
    std::vector<TFlugbuchZeile> r;
    for (int i = 0; i < n; ++i)
        r.push_back(Zeile({aAb + i + T(8, 0)}));
    return r;
}

// The carried-over start values live in the global settings. Each test clears them before and
// after, so values set by one test never reach another. The range is the year 2019, and every
// leg's crew reads "CP MEIER".
class Flugbuchdruck : public ::testing::Test {
protected:
    void SetUp() override
    {
        Einstellungen().Start = {};
        druck.Von = D(2019, 1, 1);
        druck.Bis = D(2019, 12, 31);
        druck.CrewTexte = [](const TFlugbuchitem&) { return QStringList{QStringLiteral("CP MEIER")}; };
    }
    void TearDown() override { Einstellungen().Start = {}; }
    TTempProgramFolder ordner;
    TFlugbuchDruck druck;
};

// 28700 of printable height gives 50 rows. The cases match rows / 50 + 1: 0 → 1, 49 → 1, 50 → 2,
// 100 → 3. A full page is followed by one more page.
TEST(FlugbuchdruckSeiten, RowsPerPageAndPageCountFollowThePrintableHeight)
{
    EXPECT_EQ(TFlugbuchDruck::ZeilenProSeite(28700), 50);
    const struct { int Zeilen, Seiten; } faelle[] = {{0, 1}, {49, 1}, {50, 2}, {51, 2}, {100, 3}};
    for (const auto& f : faelle)
        EXPECT_EQ(TFlugbuchDruck::Seitenzahl(f.Zeilen, 50), f.Seiten) << f.Zeilen;
}

// Only the actual times: each column has a fixed start, mostly 1000 apart and 1500 around the
// times and sums. A column that is not printed reads 0, as PlanAb does here.
TEST(FlugbuchdruckSpalten, PlanOffIstOnGivesTheKnownColumns)
{
    TFlugbuchDruckAuswahl w;
    w.Plan = false;
    w.Ist = true;
    const TDruckSpalten s = TDruckSpalten::Aus(w);
    EXPECT_EQ(s.Datum, 1000);
    EXPECT_EQ(s.FlugNr, 3200);
    EXPECT_EQ(s.Von, 4700);
    EXPECT_EQ(s.AC, 5700);
    EXPECT_EQ(s.IstAb, 6700);
    EXPECT_EQ(s.IstAn, 7700);
    EXPECT_EQ(s.Nach, 8700);
    EXPECT_EQ(s.Flugzeit, 9700);
    EXPECT_EQ(s.BZW, 11200);
    EXPECT_EQ(s.Landung, 12700);
    EXPECT_EQ(s.PIC, 14200);
    EXPECT_EQ(s.PlanAb, 0);
}

// The planned times take the slot that A/C has without them (5700). The destination then follows
// at 7700 and A/C moves to 8500. The separate destination column is dropped (Nach is 0).
TEST(FlugbuchdruckSpalten, PlanOnPutsTheDestinationBesideThePlannedTimes)
{
    TFlugbuchDruckAuswahl w;
    w.Plan = true;
    w.Ist = false;
    const TDruckSpalten s = TDruckSpalten::Aus(w);
    EXPECT_EQ(s.PlanAb, 5700);
    EXPECT_EQ(s.PlanAn, 6700);
    EXPECT_EQ(s.PlanNach, 7700);
    EXPECT_EQ(s.AC, 8500);
    EXPECT_EQ(s.Nach, 0);
    EXPECT_EQ(s.Flugzeit, 9500);
}

// Texts that fit keep the positions of the boxes; a wider text pushes the
// columns after it; on a narrow sheet the columns shrink to their texts and
// crew and remark share the rest.
TEST(FlugbuchdruckSpalten, TheColumnsFitTheirTextsAndTheSheet)
{
    // Every text need here is below the gap to the next column, so the "passt" case keeps the
    // positions of TDruckSpalten::Aus.
    TSpaltenBedarf schmal;   // every text narrower than its column
    schmal.Datum = 1500;
    schmal.FlugNr = 900;
    schmal.Von = 600;
    schmal.AC = 800;
    schmal.IstAb = schmal.IstAn = 700;
    schmal.Nach = 600;
    schmal.Flugzeit = 1200;
    schmal.BZW = 1000;
    schmal.Landung = 1100;
    schmal.PIC = 1400;
    schmal.Crew = 1500;
    schmal.Bemerkung = 2500;
    // A registration 200 wider than its 1000 gap pushes every later column right by 200. For
    // example, Ist Ab goes from 6700 to 6900 and PIC from 14200 to 14400, while A/C itself stays
    // at 5700.
    TSpaltenBedarf langesKZ = schmal;
    langesKZ.AC = 1200;

    TFlugbuchDruckAuswahl standard;
    TFlugbuchDruckAuswahl mitCrew;
    mitCrew.CPT = true;
    mitCrew.Bemerk = true;
    const struct {
        const char* Name;
        TSpaltenBedarf Bedarf;
        TFlugbuchDruckAuswahl Auswahl;
        int Rechts;
        std::vector<int> Erwartet;   // A/C, Ist Ab, Nach, Flugzeit, PIC, Crew, Bemerkung
    } faelle[] = {
        {"passt", schmal, standard, 18000, {5700, 6700, 8700, 9700, 14200, 0, 15700}},
        {"langes Kennzeichen", langesKZ, standard, 18000, {5700, 6900, 8900, 9900, 14400, 0, 15900}},
        // 15700 + 2000 + 2500 = 20200 wanted, 2200 too much: the columns give it up.
        {"schmal mit Crew", schmal, mitCrew, 18000, {4811, 5707, 7393, 8184, 12057, 13500, 15500}},
    };
    // Each case fits the columns against a right edge of 18000. The date column always stays at
    // 1000.
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.Name);
        const TDruckSpalten s = f.Bedarf.Einpassen(f.Auswahl, f.Rechts);
        EXPECT_EQ((std::vector<int>{s.AC, s.IstAb, s.Nach, s.Flugzeit, s.PIC, s.Crew, s.Bemerkung}), f.Erwartet);
        EXPECT_EQ(s.Datum, 1000);
        // The remark ends at the right edge, unless its start already lies beyond that edge.
        EXPECT_EQ(s.BemerkEnde, std::max(f.Rechts, s.Bemerkung));
    }

    // Far too narrow: every column at its text, crew and remark half each.
    TSpaltenBedarf breit = schmal;
    // Crew and remark each want 9000, far more than the sheet leaves, so every other column
    // shrinks to its text.
    breit.Crew = 9000;
    breit.Bemerkung = 9000;
    const TDruckSpalten s = breit.Einpassen(mitCrew, 18000);
    // The flight number starts right after the date's 1500 of text, and PIC right after the
    // landings' 1100.
    EXPECT_EQ(s.FlugNr, 1000 + 1500);
    EXPECT_EQ(s.PIC - s.Landung, 1100);
    // The crew starts where the PIC text ends. The rest up to 18000 is split evenly between crew
    // and remark.
    const int ende = s.PIC + 1400;
    EXPECT_EQ(s.Crew, ende);
    EXPECT_EQ(s.Bemerkung - s.Crew, (18000 - ende) / 2);
    // The crew column stops TDruckSpalten::Luecke short of the remark's start.
    EXPECT_EQ(s.CrewEnde, s.Bemerkung - TDruckSpalten::Luecke);
}

// Expected by the table: duty legs follow the Flug box, type 3 follows the Sim box and type 6
// follows the Rest box. A deadhead leg is printed only with the DH box. "SBY1" is left out even
// with every box ticked, while "LHSB1" is printed.
TEST_F(Flugbuchdruck, RowSelectionByTypeDeadheadAndStandbyNumber)
{
    const struct {
        int Typ;
        QString FlugNr;
        bool DH, Flug, Sim, Rest, DHBox, Gedruckt;
    } faelle[] = {
        {etEinsatz, "LH400", false, true, true, false, true, true},
        {etEinsatz, "LH400", false, false, true, true, true, false},
        {3, "SIM1", false, true, true, false, true, true},
        {3, "SIM1", false, true, false, true, true, false},
        {6, "OFF", false, true, true, false, true, false},
        {6, "OFF", false, false, false, true, true, true},
        {etEinsatz, "LH401", true, true, true, false, false, false},
        {etEinsatz, "LH401", true, true, true, false, true, true},
        {etEinsatz, "SBY1", false, true, true, true, true, false},
        {etEinsatz, "LHSB1", false, true, true, true, true, true},
    };
    for (const auto& f : faelle) {
        druck.Auswahl.Flug = f.Flug;
        druck.Auswahl.Sim = f.Sim;
        druck.Auswahl.Rest = f.Rest;
        druck.Auswahl.DH = f.DHBox;
        // Only the first five fields are given; landings and the rest keep their defaults.
        TFlugbuchZeile z = Zeile({D(2019, 3, 1), 60, f.Typ, f.FlugNr, f.DH});
        EXPECT_EQ(druck.Druckfilter(*z.Flug), f.Gedruckt) << f.Typ << " " << f.FlugNr.toStdString();
    }
}

// The range sum counts both legs (120 + 60 = 180 minutes). The grand total counts only the flown
// 120, since the carried-over values are zero here.
TEST_F(Flugbuchdruck, DeadheadCountsInRangeButNotInGrandTotals)
{
    druck.LadeFluege(Zeilen({{D(2019, 3, 1) + T(8, 0), 120, etEinsatz, "LH400", false, 1},
                             {D(2019, 3, 2) + T(8, 0), 60, etEinsatz, "LH401", true, 0}}));
    ASSERT_EQ(druck.FlugList().size(), 2u);
    EXPECT_DOUBLE_EQ(druck.Bereich().Block, 180);
    EXPECT_DOUBLE_EQ(druck.Gesamt().Block, 120);
}

// Worked through: the carried-over 1000 hours are 60000 minutes. To these the grand total adds
// LH1, which is before the range, and LH2, the range's last day, for +120. LH3 comes after the
// range end and is left out. PIC is 10 h = 600 + LH1's 60. Landings are 500 + 2 and LVO 7 + 1. The
// range holds LH2 alone.
TEST_F(Flugbuchdruck, GrandTotalsStartFromCarriedOverValuesAndStopAtTheRangeEnd)
{
    Einstellungen().Start.Flugstd = 1000;
    Einstellungen().Start.PIC = 10;
    Einstellungen().Start.Landungen = 500;
    Einstellungen().Start.LVO = 7;
    druck.LadeFluege(Zeilen({{D(2018, 5, 1) + T(8, 0), 60, etEinsatz, "LH1", false, 1, true, 60},
                             {D(2019, 12, 31) + T(23, 0), 60, etEinsatz, "LH2", false, 1, false, 0},
                             {D(2020, 1, 1) + T(8, 0), 600, etEinsatz, "LH3", false, 5, true, 600}}));
    EXPECT_EQ(druck.FlugList().size(), 1u);
    EXPECT_DOUBLE_EQ(druck.Gesamt().Block, 1000 * 60 + 120);
    EXPECT_DOUBLE_EQ(druck.Gesamt().PIC, 600 + 60);
    EXPECT_EQ(druck.Gesamt().Landungen, 502);
    EXPECT_EQ(druck.Gesamt().LVO, 8);
    EXPECT_EQ(druck.Bereich().Landungen, 1);
    EXPECT_EQ(druck.Bereich().LVO, 0);
}

// The printout's own read (only the rows of the chosen types up to the range
// end) against a read of every row, on two generated years: the same rows on
// paper and the same sums to the last digit.
TEST_F(Flugbuchdruck, ItsOwnReadGivesTheRowsAndSumsOfAReadOfEveryRow)
{
    // Its destructor clears the global profile history and status when the test ends. This also
    // runs after a failed ASSERT returns early.
    struct Profile {
        ~Profile()
        {
            ProfilHistorie().Clear();
            ProfilStatus() = TProfilStatus{};
        }
    } profile;
    // A personal database in the temporary program folder. The generator's fixed seed gives the
    // same two years, 2018 and 2019, on every run.
    TDataPriv priv(ordner.File(QStringLiteral("Data/quarnpers.s3db")));
    TDataCrew crew(&priv);
    TPersDbOptionen opt;
    opt.Seed = 31;
    opt.ErstesJahr = 2018;
    opt.Jahre = 2;
    TPersDbGenerator(priv, crew, opt).Erzeuge();
    // These carried-over values are why every case expects at least 100 × 60 block minutes in the
    // grand total.
    Einstellungen().Start.Flugstd = 100;
    Einstellungen().Start.Landungen = 50;

    // The default selection plus the Rest box, only the simulator without the Flug box, and one
    // without deadheads and BZW.
    TFlugbuchDruckAuswahl alle;
    alle.Rest = true;
    TFlugbuchDruckAuswahl nurSim;
    nurSim.Flug = false;
    TFlugbuchDruckAuswahl ohneDH;
    ohneDH.DH = false;
    ohneDH.BZW = false;
    const struct Fall {
        const char* name;
        TFlugbuchDruckAuswahl auswahl;
        TDateTime von, bis;
    } faelle[] = {
        {"Voreinstellung", {}, D(2018, 1, 1), D(2019, 12, 31)},
        {"alle Typen, Mitte 2018", alle, D(2018, 3, 1), D(2018, 6, 30)},
        {"nur Simulator", nurSim, D(2018, 1, 1), D(2019, 12, 31)},
        {"ohne DH, ein Tag", ohneDH, D(2019, 5, 17), D(2019, 5, 17)},
    };
    // Sums must match field by field and exactly, not within a tolerance.
    const auto gleich = [](const TDruckSummen& a, const TDruckSummen& b) {
        return a.Landungen == b.Landungen && a.LVO == b.LVO && a.BZW == b.BZW && a.Block == b.Block && a.PIC == b.PIC;
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        TFlugbuchDruck eigen;
        TFlugbuchDruck jede;
        // Both printouts get the same selection and range, so any difference can only come from
        // how they read.
        for (TFlugbuchDruck* d : {&eigen, &jede}) {
            d->Auswahl = f.auswahl;
            d->Von = f.von;
            d->Bis = f.bis;
        }
        // One reads only what it needs itself. The other gets every row of the logbook and leaves
        // the filtering to LadeFluege.
        eigen.Lade();
        jede.LadeFluege(TFlugbuchService::AlleZeilen());
        ASSERT_EQ(eigen.FlugList().size(), jede.FlugList().size());
        // Same order as well: each row pair must agree in number, type and planned start.
        for (size_t i = 0; i < eigen.FlugList().size(); ++i) {
            const TFlugbuchitem& a = *eigen.FlugList()[i];
            const TFlugbuchitem& b = *jede.FlugList()[i];
            EXPECT_TRUE(a.FlugNr() == b.FlugNr() && a.Typ == b.Typ && a.Plan()->UTCStart() == b.Plan()->UTCStart())
                << i << " " << a.FlugNr().toStdString() << " " << b.FlugNr().toStdString();
        }
        EXPECT_TRUE(gleich(eigen.Bereich(), jede.Bereich()));
        EXPECT_TRUE(gleich(eigen.Gesamt(), jede.Gesamt()));
        EXPECT_GE(eigen.Gesamt().Block, 100 * 60);
        // Only selections with the Flug box must find rows; "nur Simulator" may be empty without
        // failing.
        if (f.auswahl.Flug) {
            EXPECT_FALSE(eigen.FlugList().empty());
        }
    }
}

// A printout fixture whose orientation is chosen per case through lage before Drucke is called.
class FlugbuchdruckPdf : public Flugbuchdruck {
protected:
    // Prints the loaded rows to a PDF; returns its file name.
    QString Drucke(int& seiten)
    {
        const QString pdf = ordner.File(QStringLiteral("flugbuch.pdf"));
        auto drucker = PdfDrucker(pdf);
        drucker->setPageOrientation(lage);
        TMyPreview vorschau;
        vorschau.SetPrinter(drucker.get());
        const int hoehe = vorschau.pageheight();
        // The page count uses the same ZeilenProSeite of this printer's height that the drawing
        // sees. The paint callback reads seiten by reference, so it has to be set before Print.
        seiten = TFlugbuchDruck::Seitenzahl(static_cast<int>(druck.FlugList().size()),
                                            TFlugbuchDruck::ZeilenProSeite(hoehe));
        vorschau.SetOnPaint([&](TMyPreviewCanvas& c, int page) {
            druck.Seite(c, page, seiten, vorschau.pageheight(), vorschau.pagewidth());
        });
        vorschau.Setpagecount(seiten);
        // Without the preview the pages go straight to the PDF printer. If BeginDoc fails, the
        // file name is still returned.
        vorschau.SetPreviewMode(false);
        if (vorschau.BeginDoc()) {
            vorschau.Print();
            vorschau.EndDoc();
        }
        return pdf;
    }
    QPageLayout::Orientation lage = QPageLayout::Portrait;
    TTestDruckFenster fenster;
};

TEST_F(FlugbuchdruckPdf, AGeneratedLogbookPrintsItsRowsSumsAndLabels)
{
    if (!PopplerDa())
        GTEST_SKIP() << "poppler's tools are not installed";
    druck.Auswahl.Bemerk = true;
    druck.Auswahl.CPT = true;
    // Sixty rows in 2019 with crew and remark columns. The header shows the fixture's range, and
    // the sums reach 60:00.
    druck.LadeFluege(Fluege(60, D(2019, 1, 1)));
    int seiten = 0;
    const QString pdf = Drucke(seiten);
    EXPECT_EQ(PdfSeiten(pdf), seiten);
    const QString text = PdfText(pdf);
    for (const QString& erwartet :
         {QStringLiteral("Flugbuch vom 01.01.2019 - 31.12.2019"), QStringLiteral("Seite 1 - %1").arg(seiten),
          QStringLiteral("Flugnr"), QStringLiteral("LH400"), QStringLiteral("AIKA"), QStringLiteral("CP MEIER"),
          QStringLiteral("Seite-Gesamt"), QStringLiteral("Gesamt"), QStringLiteral("Total"),
          QStringLiteral("60:00")})
        EXPECT_TRUE(text.contains(erwartet)) << erwartet.toStdString() << " fehlt in:\n" << text.toStdString();

    // For a person to look at: the first page in the build folder.
    const QString ziel = QCoreApplication::applicationDirPath() + QStringLiteral("/../../screenshots");
    QDir().mkpath(ziel);
    const QString png = ziel + QStringLiteral("/Flugbuchdruck");
    // Removes the picture of an earlier run, so an old file is never taken for this one.
    QFile::remove(png + QStringLiteral(".png"));
    EXPECT_FALSE(PdfBild(pdf, 100, png).isNull());
}

TEST_F(FlugbuchdruckPdf, AFullPageIsFollowedByAPageOfSumsWithTheLVOCountsOnTheirOwnLines)
{
    if (!PopplerDa())
        GTEST_SKIP() << "poppler's tools are not installed";
    // Start.LVO = 7 is carried over, so the grand total reads 7 plus the range's single LVO.
    Einstellungen().Start.LVO = 7;
    // Used only to read the page height of the same PDF printer setup, so exactly one page of rows
    // can be built.
    TMyPreview messen;
    auto drucker = PdfDrucker(ordner.File(QStringLiteral("messen.pdf")));
    messen.SetPrinter(drucker.get());
    const int proSeite = TFlugbuchDruck::ZeilenProSeite(messen.pageheight());
    std::vector<TFlugbuchZeile> zeilen = Fluege(proSeite, D(2019, 1, 1));
    zeilen.front().Flug->LVO = true;
    druck.LadeFluege(std::move(zeilen));
    int seiten = 0;
    const QString pdf = Drucke(seiten);
    // Exactly one full page of rows gives a second page that holds only sums and no leg.
    ASSERT_EQ(seiten, 2);
    EXPECT_EQ(PdfSeiten(pdf), 2);
    const QString zwei = PdfText(pdf, 2);
    EXPECT_FALSE(zwei.contains(QStringLiteral("LH400"))) << zwei.toStdString();
    const QStringList zeilenText = zwei.split(QLatin1Char('\n'));
    auto zeileMit = [&](const QString& label) {
        for (const QString& z : zeilenText)
            if (z.contains(label))
                return z.simplified();
        return QString();
    };
    // Range: LVO 1 and the landings; total: the carried-over 7 plus 1.
    EXPECT_TRUE(zeileMit(QStringLiteral("Gesamt")).contains(QStringLiteral(" 1 %1 ").arg(proSeite)))
        << zwei.toStdString();
    EXPECT_TRUE(zeileMit(QStringLiteral("Total")).contains(QStringLiteral(" 8 %1 ").arg(proSeite)))
        << zwei.toStdString();
}

// Crew names and remarks side by side. On a portrait sheet with every number
// column crew and remark share the little room left, cut with an ellipsis;
// with fewer columns both get more room; on
// a landscape sheet both are printed whole. Either way no crew name reaches
// into the remarks and nothing runs past the printable area; a remark's line
// break is a blank.
TEST_F(FlugbuchdruckPdf, CrewAndRemarkKeepToTheirColumns)
{
    if (!PopplerDa())
        GTEST_SKIP() << "poppler's tools are not installed";
    // The stored remark has a CR LF between its lines; on paper that break reads as one blank.
    const QString bemerkung = QStringLiteral("Zeile eins Zeile zwei");
    // Drops three number columns to leave crew and remark more room on the upright sheet.
    TFlugbuchDruckAuswahl wenigSpalten;
    wenigSpalten.Ist = false;
    wenigSpalten.Landung = false;
    wenigSpalten.PIC = false;
    const struct {
        const char* name;
        QPageLayout::Orientation lage;
        TFlugbuchDruckAuswahl auswahl;
        bool ganz;
    } faelle[] = {
        {"hoch", QPageLayout::Portrait, {}, false},
        {"hoch, wenige Spalten", QPageLayout::Portrait, wenigSpalten, false},
        {"quer", QPageLayout::Landscape, {}, true},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        druck.Auswahl = fall.auswahl;
        druck.Auswahl.Bemerk = true;
        druck.Auswahl.CPT = true;
        druck.Auswahl.FO = true;
        druck.CrewTexte = [](const TFlugbuchitem&) {
            return QStringList{QStringLiteral("CP PAPADOPOULOS"), QStringLiteral("FO MUSTERMANN")};
        };
        std::vector<TFlugbuchZeile> zeilen = Fluege(3, D(2019, 1, 1));
        for (TFlugbuchZeile& z : zeilen)
            z.Flug->Bemerkung = QStringLiteral("Zeile eins\r\nZeile zwei");
        druck.LadeFluege(std::move(zeilen));
        lage = fall.lage;
        int seiten = 0;
        const QString pdf = Drucke(seiten);
        const TPdfSeite seite = PdfWoerter(pdf);
        ASSERT_GT(seite.Breite, 0);
        const double rechts = seite.Breite - 36 + 0.5;   // the printable area's right edge

        const TPdfWort* crewTitel = nullptr;
        const TPdfWort* bemerkTitel = nullptr;
        std::vector<double> zeilenY;
        // Finds the crew title and the three LH400 row heights, and checks every word against the
        // printable edge.
        for (const TPdfWort& w : seite.Woerter) {
            if (!crewTitel && w.Text == QStringLiteral("Crew"))
                crewTitel = &w;
            if (w.Text == QStringLiteral("LH400"))
                zeilenY.push_back(w.yMin);
            EXPECT_LE(w.xMax, rechts) << w.Text.toStdString() << " runs past the printable area";
        }
        ASSERT_NE(crewTitel, nullptr);
        // The title of the remarks, perhaps cut ("Be…"), on the line of the titles.
        for (const TPdfWort& w : seite.Woerter)
            if (!bemerkTitel && std::abs(w.yMin - crewTitel->yMin) < 1 && w.Text.startsWith(QStringLiteral("Be")))
                bemerkTitel = &w;
        ASSERT_NE(bemerkTitel, nullptr);
        ASSERT_EQ(zeilenY.size(), 3u);
        const double crewX = crewTitel->xMin;
        const double bemerkX = bemerkTitel->xMin;
        ASSERT_LT(crewX, bemerkX);
        for (double y : zeilenY) {
            QStringList crew, rest;
            for (const TPdfWort& w : seite.Woerter) {
                // Keeps only words on this row from the crew column rightwards. Words starting
                // left of the remark title belong to the crew.
                if (std::abs(w.yMin - y) > 1 || w.xMin < crewX - 0.5)
                    continue;
                if (w.xMin < bemerkX - 0.5) {
                    crew << w.Text;
                    EXPECT_LE(w.xMax, bemerkX + 0.5) << w.Text.toStdString() << " reaches into the remarks";
                } else {
                    rest << w.Text;
                }
            }
            // Right of the crew column only the remark, whole or cut.
            QString r = rest.join(QLatin1Char(' '));
            // U+2026 is the ellipsis that marks a cut text. Without it, what is left must still be
            // the start of the remark.
            const bool gekuerzt = r.endsWith(QChar(0x2026));
            if (gekuerzt)
                r.chop(1);
            EXPECT_TRUE(bemerkung.startsWith(r)) << r.toStdString();
            EXPECT_FALSE(r.isEmpty());
            const QString c = crew.join(QLatin1Char(' '));
            // Across the sheet, both crew and remark stand whole.
            if (fall.ganz) {
                EXPECT_EQ(rest.join(QLatin1Char(' ')), bemerkung);
                EXPECT_EQ(c, QStringLiteral("CP PAPADOPOULOS, FO MUSTERMANN"));
            } else {
                // Upright, each is either whole or cut with an ellipsis. The crew still starts
                // with its first member's "C".
                EXPECT_TRUE(gekuerzt || r == bemerkung) << r.toStdString();
                EXPECT_TRUE(c.endsWith(QChar(0x2026)) || c == QStringLiteral("CP PAPADOPOULOS, FO MUSTERMANN"))
                    << c.toStdString();
                EXPECT_TRUE(c.startsWith(QStringLiteral("C"))) << c.toStdString();
            }
        }
    }
}

TEST_F(FlugbuchdruckPdf, AnEmptyRangePrintsOnePageWithHeaderAndLabels)
{
    if (!PopplerDa())
        GTEST_SKIP() << "poppler's tools are not installed";
    // No rows at all. By the page rule, 0 rows still give one page with the header and the sum
    // labels.
    druck.LadeFluege({});
    int seiten = 0;
    const QString pdf = Drucke(seiten);
    EXPECT_EQ(seiten, 1);
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Total")));
    EXPECT_TRUE(text.contains(QStringLiteral("Datum")));
}

} // namespace
