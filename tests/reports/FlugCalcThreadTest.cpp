// The totals pass of the "Gesamtauswertung" page: what a leg adds to the
// columns, the landing recency, the column texts, and a pass that cannot
// read the logbook ending in Abbruch instead of a result.
#include "reports/FlugCalcThread.h"

#include "core/Airport.h"
#include "core/CommonSchema.h"
#include "core/Datacom.h"
#include "core/EinsatzTyp.h"
#include "core/FormatSettings.h"
#include "core/Profil.h"
#include "model/FlugStat.h"
#include "model/Flugbuchitem.h"

#include "tests/support/SqlFixture.h"
#include "tests/support/TempProgramFolder.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Returns the day alone, at midnight.
TDateTime D(int y, int m, int d)
{
    return EncodeDate(y, m, d);
}

// A fixed "today", so the 90-day and 12-month windows give the same result on every run.
const TDateTime Heute = EncodeDate(2026, 12, 12);

// Builds a leg with identical Plan and Ist times. Example: start D + 0.3 is 07:12 UTC, and 600
// minutes add 600/1440 of a day.
std::unique_ptr<TFlugbuchitem> Leg(TDateTime start, int minuten, const char* muster, int ldg = 1)
{
    auto f = std::make_unique<TFlugbuchitem>();
    f->Typ = etEinsatz;
    f->Muster = QString::fromLatin1(muster);
    f->Gelandet = ldg;
    f->Plan()->SetUTCStart(start);
    f->Plan()->SetUTCEnde(start + minuten / 1440.0);
    f->Ist()->SetUTCStart(start);
    f->Ist()->SetUTCEnde(start + minuten / 1440.0);
    return f;
}

// Finds a column by its exact heading and returns -1 if none matches. FindMusterIndex instead maps
// a type code to its family's column.
int Spalte(const TFlugCalc& c, const char* muster)
{
    for (int i = 0; i < c.Anz(); ++i)
        if (c.FlugSt()[i].Muster == QLatin1String(muster))
            return i;
    return -1;
}

TEST(FlugCalc, ColumnsAreGesamtTheTypeFamiliesAndTwoSpareOnes)
{
    // Four types give six columns: Gesamt, A320, A330 for both A333 and A332, E190 for E95, and
    // two spare columns.
    const TFlugCalc c({"A333", "A332", "A320", "E95"}, {}, Heute, false);
    ASSERT_EQ(c.Anz(), 6);
    EXPECT_EQ(c.FlugSt()[0].Muster, "Gesamt");
    EXPECT_EQ(c.FlugSt()[1].Muster, "A320");
    EXPECT_EQ(c.FlugSt()[2].Muster, "A330");
    EXPECT_EQ(c.FlugSt()[3].Muster, "E190");
    EXPECT_EQ(c.FlugSt()[4].Muster, "");
    EXPECT_EQ(c.FindMusterIndex("A332"), 2);
    EXPECT_EQ(c.FindMusterIndex("B744"), -1);   // a type without a column of its own
}

// The ICAO codes of the aircraft types the program ships.
QStringList GelieferteMuster()
{
    // QUARN_TESTS_DIR is joined with the literal to give the path of the shipped type list.
    QFile f(QStringLiteral(QUARN_TESTS_DIR "/../data/aircrafttypes.csv"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList muster;
    f.readLine();   // the heading
    while (!f.atEnd()) {
        const QString zeile = QString::fromUtf8(f.readLine()).trimmed();
        if (!zeile.isEmpty())
            muster << zeile.section(QLatin1Char(','), 0, 0);
    }
    return muster;
}

TEST(FlugCalc, EveryShippedTypeCountsInTheColumnOfItsOwnFamilyOnly)
{
    const QStringList alle = GelieferteMuster();
    // Guards against an empty or truncated file, which would let the loop pass without checking
    // anything.
    ASSERT_GT(alle.size(), 100);
    ASSERT_TRUE(alle.contains(QStringLiteral("A388")));
    const TFlugCalc mitAllen(alle, {}, Heute, false);
    for (const QString& t : alle) {
        SCOPED_TRACE(t.toStdString());
        const int i = mitAllen.FindMusterIndex(t);
        ASSERT_GE(i, 1);
        EXPECT_EQ(mitAllen.FlugSt()[i].Muster, LandingTypeOf(t));

        // The columns of a logbook of A319 and A320 flights: a leg of any
        // other family opens a column of its own and leaves theirs alone.
        TFlugCalc c({"A319", "A320"}, {}, Heute, false);
        c.AddFlug(*Leg(D(2026, 5, 4) + 0.3, 600, t.toLatin1().constData()));
        const int spalte = c.FindMusterIndex(t);
        ASSERT_GE(spalte, 1);
        EXPECT_EQ(c.FlugSt()[spalte].Muster, LandingTypeOf(t));
        EXPECT_EQ(c.FlugSt()[spalte].Flug, 600);
        EXPECT_EQ(c.FlugSt()[0].Flug, 600);
        int summe = 0;
        for (int k = 1; k < c.Anz(); ++k)
            summe += static_cast<int>(c.FlugSt()[k].Flug);
        EXPECT_EQ(summe, 600);
        // The A319 column gains the leg only when the leg itself is an A319.
        EXPECT_EQ(c.FlugSt()[Spalte(c, "A319")].Flug, t == QLatin1String("A319") ? 600 : 0);
    }
}

TEST(FlugCalc, AnA380LegIsNoA319Leg)
{
    TFlugCalc c({"A319", "A320"}, {}, Heute, false);
    c.AddFlug(*Leg(D(2026, 5, 4) + 0.3, 750, "A388"));
    c.AddFlug(*Leg(D(2026, 5, 5) + 0.3, 60, "A319"));
    // The A380 leg inserts its column after A319 and A320 but before the two spare columns.
    ASSERT_EQ(c.Anz(), 6);
    EXPECT_EQ(c.FlugSt()[1].Muster, "A319");
    EXPECT_EQ(c.FlugSt()[1].Flug, 60);
    EXPECT_EQ(c.FlugSt()[3].Muster, "A380");
    EXPECT_EQ(c.FlugSt()[3].Flug, 750);
    EXPECT_EQ(c.FindMusterIndex("A388"), 3);
    EXPECT_EQ(c.FlugSt()[4].Muster, "");   // the two spare columns stay last
    EXPECT_EQ(c.FlugSt()[5].Muster, "");
    // Gesamt is 750 + 60 = 810 minutes.
    EXPECT_EQ(c.FlugSt()[0].Flug, 810);
}

TEST(FlugCalc, StartValuesOpenTheGesamtColumn)
{
    TFlugCalcStart s;
    s.Flugstd = 1234.5;
    s.Landungen = 800;
    const TFlugCalc c({}, s, Heute, false);
    // Without types there are only Gesamt and the two spare columns, and only Gesamt is shown.
    ASSERT_EQ(c.Anz(), 3);
    EXPECT_TRUE(TFlugCalc::Sichtbar(c.FlugSt()[0]));
    EXPECT_FALSE(TFlugCalc::Sichtbar(c.FlugSt()[1]));
    const QStringList z = TFlugCalc::Spaltentexte(c.FlugSt()[0], true);
    // Start hours of 1234.5 read as 1234:30.
    EXPECT_EQ(z.at(1), "1234:30");
    EXPECT_EQ(z.at(6), "800");
    // With no landings in the window, the landing date of row 11 has expired.
    EXPECT_EQ(z.at(11), "abgelaufen");
}

TEST(FlugCalc, ThreeLandingsThirtyDaysAgoAreDueSixtyDaysFromToday)
{
    TProfilStatusScope profil;
    ProfilStatus().AktFirma = QStringLiteral("DLH-X");   // no company rule of its own
    TFlugCalc c({"A320"}, {}, Heute, false);
    // Three landings 30 days before today, plus 90 days, are due 60 days from today. The leg also
    // falls into the 90-day landings, the 12-month time and the year.
    const auto leg = Leg(Heute - 30 + 0.4, 120, "A320", 3);
    c.AddFlug(*leg);
    c.AddFlug(*Leg(Heute + 1 + 0.4, 60, "A320"));   // tomorrow: not counted
    const TFlugGes& g = c.FlugSt()[0];
    EXPECT_EQ(g.Flug, 120);
    EXPECT_EQ(g.Ldg, 3);
    EXPECT_EQ(g.LDGT90, 3);
    EXPECT_EQ(g.M12, 120);
    EXPECT_EQ(c.JahrFlug(), 120);
    EXPECT_EQ(TFlugCalc::Spaltentexte(g, true).at(11), DateToStr(Heute + 60));
    // The type column shows the same due date as Gesamt.
    EXPECT_EQ(TFlugCalc::Spaltentexte(c.FlugSt()[1], false).at(11), DateToStr(Heute + 60));
}

TEST(FlugCalc, SkippedRowsAndSimulatorTime)
{
    TFlugCalc c({"A320"}, {}, Heute, false);
    auto dh = Leg(D(2026, 5, 1) + 0.3, 60, "A320");
    dh->DH = true;
    auto lay = Leg(D(2026, 5, 2) + 0.3, 60, "A320");
    lay->Layover = true;
    auto sim = Leg(D(2026, 5, 3) + 0.3, 240, "A320", 0);
    sim->Typ = etSimulator;
    sim->PIC = 30;
    // The deadhead and layover legs add nothing. Only the simulator's 240 minutes count, as flight
    // and simulator time alike, with its 30 PIC minutes and no landing.
    for (const auto* f : {dh.get(), lay.get(), sim.get()})
        c.AddFlug(*f);
    const TFlugGes& a320 = c.FlugSt()[Spalte(c, "A320")];
    EXPECT_EQ(a320.Flug, 240);
    EXPECT_EQ(a320.Sim, 240);
    EXPECT_EQ(a320.Pic, 30);
    EXPECT_EQ(a320.Ldg, 0);
}

TEST(FlugCalc, ColumnTexts)
{
    struct Fall {
        const char* muster;
        int ldg90;
        double km;
        const char* zeile10;
        const char* zeile12;
    };
    // Row 10 shows the 90-day landings: in parentheses for A340, plain for A320, and empty when
    // there are none. Row 12 is km divided by 40030.17 with three decimals and a comma, so twice
    // that distance reads 2,000.
    for (const Fall& f : {Fall{"A340", 4, 2 * 40030.17, "(4)", "   2,000"}, Fall{"A320", 4, 0, "4", "   0,000"},
                          Fall{"A320", 0, 40030.173592041145 * 12.5, "", "  12,500"}}) {
        TFlugGes e;
        e.Muster = QString::fromLatin1(f.muster);
        e.LDGT90 = f.ldg90;
        e.Meilen = f.km;
        const QStringList z = TFlugCalc::Spaltentexte(e, false);
        ASSERT_EQ(z.size(), TFlugCalc::Zeilen);
        EXPECT_EQ(z.at(10), QString::fromLatin1(f.zeile10)) << f.muster;
        EXPECT_EQ(z.at(12), QString::fromLatin1(f.zeile12)) << f.muster;
    }
    TFlugGes leer;
    // A column without a type is headed "N.N." and gives no due date.
    EXPECT_EQ(TFlugCalc::Spaltentexte(leer, false).at(0), "N.N.");
    EXPECT_EQ(TFlugCalc::Spaltentexte(leer, false).at(11), "");
}

// A program folder whose common database knows Frankfurt, Munich and London.
class FlugCalcMitAirports : public ::testing::Test {
protected:
    void SetUp() override
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("flugcalc-setup"));
            db.setDatabaseName(folder.File(QStringLiteral("Data/quarncomm.s3db")));
            ASSERT_TRUE(db.open());
            QString error;
            ASSERT_TRUE(CommonSchema::CreateTable(db, *CommonSchema::Tabelle(QStringLiteral("airports")), &error));
            QSqlQuery q(db);
            Insert(q, QStringLiteral("insert into airports (AIRPKurz, AIRPLang, Name, lat, lon, Europa) values (?, ?, ?, ?, ?, ?)"),
                   {{"FRA", "EDDF", "Frankfurt/Main", 50.0333, 8.5706, 1}, {"MUC", "EDDM", "Muenchen", 48.3538, 11.7861, 1},
                    {"LHR", "EGLL", "Heathrow", 51.4706, -0.4619, 1}});
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("flugcalc-setup"));
        datacom = std::make_unique<TDatacom>();
        // The cache is cleared after the database is set up, so the distances use these three
        // airports.
        TAirport::FreeAirportCache();
    }
    void TearDown() override
    {
        TAirport::FreeAirportCache();
        datacom.reset();
    }

    TTempProgramFolder folder;
    std::unique_ptr<TDatacom> datacom;
};

TEST_F(FlugCalcMitAirports, TheCircumnavigationsOfGesamtAreTheSumOfTheColumnsShown)
{
    TFlugCalc c({"A320"}, {}, Heute, false);
    // Flown: Frankfurt to London in 1:27, about 654 km.
    auto london = Leg(D(2026, 5, 4) + 0.3, 87, "A320");
    london->Von = QStringLiteral("FRA");
    london->Nach = QStringLiteral("LHR");
    c.AddFlug(*london);
    // Imported from a roster and never flown: no block time, no type.
    for (int tag = 5; tag <= 20; ++tag) {
        TFlugbuchitem geplant;
        geplant.Typ = etEinsatz;
        geplant.Plan()->SetUTCStart(D(2026, 5, tag) + 0.3);
        geplant.Plan()->SetUTCEnde(D(2026, 5, tag) + 0.36);
        geplant.Von = QStringLiteral("FRA");
        geplant.Nach = QStringLiteral("LHR");
        ASSERT_EQ(geplant.Flugzeit(), 0);
        c.AddFlug(geplant);
    }
    double summe = 0;
    for (int i = 1; i < c.Anz(); ++i)
        if (TFlugCalc::Sichtbar(c.FlugSt()[i]))
            summe += c.FlugSt()[i].Meilen;
    const TFlugGes& gesamt = c.FlugSt()[0];
    EXPECT_NEAR(gesamt.Meilen, summe, 1e-9);
    EXPECT_NEAR(gesamt.Meilen, 654, 5);
    // 654 km / 40030.17 ≈ 0.0163, shown as 0,016.
    EXPECT_EQ(TFlugCalc::Spaltentexte(gesamt, true).at(12), QStringLiteral("   0,016"));
    EXPECT_EQ(TFlugCalc::Spaltentexte(c.FlugSt()[Spalte(c, "A320")], false).at(12), QStringLiteral("   0,016"));
}

TEST(FlugCalc, UnderALufthansaProfileTheA330ColumnCountsItsNewestLanding)
{
    TProfilStatusScope profil;
    ProfilStatus().AktFirma = QStringLiteral("LH");
    TFlugCalc c({"A332", "A319", "A320", "A321"}, {}, Heute, false);
    c.AddFlug(*Leg(Heute - 10 + 0.4, 600, "A332"));
    c.AddFlug(*Leg(Heute - 5 + 0.4, 60, "A319"));
    const TFlugGes& a330 = c.FlugSt()[Spalte(c, "A330")];
    // Under LH the A330 column uses its newest landing, 10 days ago, and is due 80 days from
    // today.
    EXPECT_EQ(TFlugCalc::Spaltentexte(a330, false).at(11), DateToStr(Heute - 10 + 90));
    // The A319 landing counts for every type of its group.
    for (const char* t : {"A320", "A321"})
        EXPECT_EQ(c.FlugSt()[Spalte(c, t)].L90_1, Heute - 5) << t;
}

TEST(FlugCalcThread, APassThatCannotReadTheLogbookEndsInAbbruch)
{
    // No personal database is open in this test, so reading the logbook fails.
    TFlugCalcThread t(false);
    QString grund;
    bool fertig = false;
    // DirectConnection runs the lambdas on the worker thread without an event loop. The captured
    // values are read only after wait() returns.
    QObject::connect(&t, &TFlugCalcThread::Abbruch, &t, [&](const QString& g) { grund = g; }, Qt::DirectConnection);
    QObject::connect(&t, &TFlugCalcThread::Fertig, &t, [&](const TFlugCalcErgebnis&) { fertig = true; },
                     Qt::DirectConnection);
    t.start();
    ASSERT_TRUE(t.wait(10000));
    // A failed pass emits Abbruch with its reason and never Fertig.
    EXPECT_FALSE(fertig);
    EXPECT_EQ(grund, QStringLiteral("Die persönliche Datenbank ist nicht geöffnet."));
}

}   // namespace
