// Leg logs: the flight date of a record, what the report writes into the
// leg it finds for cockpit and cabin, flown and deadhead legs, and storing
// the leg in the personal database.
#include "model/DataPriv.h"
#include "model/LLEG.h"

#include "core/Aktuell.h"
#include "core/EinsatzTyp.h"
#include "core/Profil.h"
#include "core/SqlQuery.h"

#include "tests/support/PrivDbFixture.h"
#include "tests/support/Zeitwerte.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A stored flight LH400 FRA-MUC of 03.07.2019, planned 09:00-10:20 UTC.
std::unique_ptr<TFlugbuchitem> GespeicherterFlug()
{
    // The stored leg carries PIC 33, Gelandet 7, KZ "XX" and no actual times, so each test can
    // tell which of these fields the report overwrote and which it kept.
    auto f = std::make_unique<TFlugbuchitem>();
    f->Typ = etEinsatz;
    f->SetFlugNr(QStringLiteral("LH400"));
    f->Von = QStringLiteral("FRA");
    f->Nach = QStringLiteral("MUC");
    f->SchichtDatum = D(2019, 7, 3);
    f->Plan()->SetUTCStart(D(2019, 7, 3) + T(9, 0));
    f->Plan()->SetUTCEnde(D(2019, 7, 3) + T(10, 20));
    f->Leg = 1;
    f->KZ = QStringLiteral("XX");
    f->PIC = 33;
    f->Gelandet = 7;
    return f;
}

// The report of that flight: off 09:00, on 10:30 (block time 1:30).
void Bericht(TLLEG& l)
{
    // Datum supplies only the year and month, and Tag supplies the day: 15.07.2019 with Tag 3
    // gives 03.07.2019, the day of the stored leg. Off 9:00 and on 10:30 make 90 minutes, the PIC
    // a captain gets below.
    l.FlugNr = QStringLiteral("LH400");
    l.Von = QStringLiteral("FRA");
    l.Datum = D(2019, 7, 15);
    l.Tag = 3;
    l.FlOUT = T(9, 0);
    l.FlIN = T(10, 30);
    // Flown cockpit legs are expected to store only the last two letters "PA" of this
    // registration, while deadhead and cabin legs keep "D-AIPA" in full.
    l.KZ = QStringLiteral("D-AIPA");
}

// A finder that hands out a copy of one leg and notes what it was asked.
struct Finder {
    // A null leg makes the finder report that no flight was found.
    const TFlugbuchitem* leg = nullptr;
    // Each date the finder is asked for is appended here, so a test can check how many searches
    // ran and with which date.
    std::vector<TDateTime> gefragt{};
    QString flugnr{}, von{};
    TTryLoadFlugFunc Func()
    {
        // The lambda captures this, so the Finder must outlive every call of the function it
        // returns.
        return [this](TDateTime d, const QString& n, const QString& v) -> std::unique_ptr<TFlugbuchitem> {
            gefragt.push_back(d);
            flugnr = n;
            von = v;
            if (!leg)
                return nullptr;
            // Each call builds a new item, fills it from leg with Assign and hands ownership to
            // the caller.
            auto f = std::make_unique<TFlugbuchitem>();
            f->Assign(leg);
            return f;
        };
    }
};

class LLEGTest : public ::testing::Test {
protected:
    // The profile status is global, so it goes back to a default after each test and no company or
    // position leaks into the next one.
    void TearDown() override { ProfilStatus() = TProfilStatus{}; }
    // Sets the company and position on the shared profile status; the cases below show
    // PrepareFlug's result depending on these two values.
    void Profil(const char* firma, const char* position)
    {
        ProfilStatus().AktFirma = QLatin1String(firma);
        ProfilStatus().AktPosition = QLatin1String(position);
    }
};

TEST_F(LLEGTest, TheFlightDateIsTheDayOfTheReportMonthAndOnlyAValidOne)
{
    struct Fall {
        const char* name;
        QString flugnr;
        TDateTime datum;
        int tag;
        TDateTime erwartet;   // 0: not OK, the finder is never called
    };
    // Impossible days, such as 31 June, 29 February 2023, 0 or 32, make the record not OK. So do a
    // zero Datum and an empty flight number.
    const Fall faelle[] = {
        {"day of the report's month", "LH400", D(2019, 7, 15), 3, D(2019, 7, 3)},
        {"time of day of Datum dropped", "LH400", D(2019, 7, 15) + T(23, 59), 31, D(2019, 7, 31)},
        {"29 February of a leap year", "LH400", D(2024, 2, 10), 29, D(2024, 2, 29)},
        {"31 in a month of 30 days", "LH400", D(2019, 6, 15), 31, 0},
        {"29 February of a common year", "LH400", D(2023, 2, 1), 29, 0},
        {"no day", "LH400", D(2019, 7, 15), 0, 0},
        {"a day past any month", "LH400", D(2019, 7, 15), 32, 0},
        {"no date", "LH400", 0, 3, 0},
        {"no flight number", "", D(2019, 7, 15), 3, 0},
    };
    auto leg = GespeicherterFlug();
    for (const Fall& fall : faelle) {
        TLLEG l;
        Bericht(l);
        l.FlugNr = fall.flugnr;
        l.Datum = fall.datum;
        l.Tag = fall.tag;
        // Aggregate initialisation sets only leg; the search notes start empty for every case.
        Finder finder{leg.get()};
        EXPECT_EQ(l.isOK(), fall.erwartet != 0) << fall.name;
        bool ok = false;
        // Even for a date that cannot exist, PrepareFlug must return false rather than throw.
        EXPECT_NO_THROW(ok = l.PrepareFlug(finder.Func())) << fall.name;
        EXPECT_EQ(ok, fall.erwartet != 0) << fall.name;
        if (fall.erwartet == 0) {
            // A record that is not OK never reaches the finder and leaves no leg attached.
            EXPECT_TRUE(finder.gefragt.empty()) << fall.name;
            EXPECT_EQ(l.Flug(), nullptr) << fall.name;
        } else {
            // A valid record searches exactly once, with the derived date, the report's flight
            // number and its departure airport.
            ASSERT_EQ(finder.gefragt.size(), 1u) << fall.name;
            EXPECT_EQ(finder.gefragt.front(), fall.erwartet) << fall.name;
            EXPECT_EQ(finder.flugnr, QStringLiteral("LH400"));
            EXPECT_EQ(finder.von, QStringLiteral("FRA"));
        }
    }
}

TEST_F(LLEGTest, PicAndLandingsFollowThePositionAndTheKindOfLeg)
{
    struct Fall {
        const char* name;
        const char* firma;
        const char* position;
        bool dh;
        int gelandet;
        TLandby landby;
        bool lvo;
        // expected on the leg
        int legGelandet;
        int pic;
        const char* kz;
        bool legLvo;
    };
    // Gelandet -1 means no landing. With 0, one landing is counted only if Landby names the crew
    // member's own kind of seat (SFO counts as FO), and a positive count is taken as given. A
    // first officer keeps the stored PIC 33, and a captain gets the block time of 90.
    const Fall faelle[] = {
        // a first officer: the landing is his when the FO landed; PIC stays
        {"FO, FO landed", "LH", "FO", false, 0, TLandby::FO, true, 1, 33, "PA", true},
        {"FO, PIC landed", "LH", "FO", false, 0, TLandby::PIC, false, 0, 33, "PA", false},
        {"FO, not given", "LH", "FO", false, 0, TLandby::NV, false, 0, 33, "PA", false},
        {"FO, SFO landed", "LH", "FO", false, 0, TLandby::SFO, false, 0, 33, "PA", false},
        {"FO, no landing", "LH", "FO", false, -1, TLandby::FO, false, 0, 33, "PA", false},
        {"FO, two landings", "LH", "FO", false, 2, TLandby::PIC, false, 2, 33, "PA", false},
        // a captain: PIC is the block time, the landing his when the PIC landed
        {"CPT, PIC landed", "LH", "CPT", false, 0, TLandby::PIC, false, 1, 90, "PA", false},
        {"CPT, FO landed", "LH", "CPT", false, 0, TLandby::FO, false, 0, 90, "PA", false},
        {"CPT, no landing", "LH", "CPT", false, -1, TLandby::PIC, false, 0, 90, "PA", false},
        {"CPT, one landing", "CFG", "CPT", false, 1, TLandby::NV, true, 1, 90, "PA", true},
        {"SFO counts as first officer", "LH", "SFO", false, 0, TLandby::FO, false, 1, 33, "PA", false},
        // deadhead and cabin crew: the registration in full, no PIC, no LVO, landings kept
        {"deadhead of a captain", "LH", "CPT", true, 1, TLandby::PIC, true, 7, 0, "D-AIPA", false},
        {"deadhead of a first officer", "LH", "FO", true, -1, TLandby::FO, true, 7, 0, "D-AIPA", false},
        {"Lufthansa purser", "LH", "PU", false, 1, TLandby::NV, true, 7, 0, "D-AIPA", false},
        {"Lufthansa flight attendant", "LH", "FB", false, 0, TLandby::FO, true, 7, 0, "D-AIPA", false},
        {"purser of another company", "CFG", "PU", false, 0, TLandby::FO, false, 1, 33, "PA", false},
    };
    for (const Fall& fall : faelle) {
        Profil(fall.firma, fall.position);
        auto leg = GespeicherterFlug();
        leg->DH = fall.dh;
        // Stored LVO is set true in every case, so the expected false on deadhead and Lufthansa
        // cabin legs shows that it was cleared. Flown legs take the report's value instead.
        leg->LVO = true;
        Finder finder{leg.get()};
        TLLEG l;
        Bericht(l);
        l.Gelandet = fall.gelandet;
        l.Landby = fall.landby;
        l.LVO = fall.lvo;
        ASSERT_TRUE(l.PrepareFlug(finder.Func())) << fall.name;
        const TFlugbuchitem* f = l.Flug();
        ASSERT_TRUE(f) << fall.name;
        EXPECT_EQ(f->Gelandet, fall.legGelandet) << fall.name;
        EXPECT_EQ(f->PIC, fall.pic) << fall.name;
        EXPECT_EQ(f->KZ, QLatin1String(fall.kz)) << fall.name;
        EXPECT_EQ(f->LVO, fall.legLvo) << fall.name;
        // The actual period is written from the report in every case, including deadhead and cabin
        // legs.
        EXPECT_TIME(f->Ist()->UTCStart(), D(2019, 7, 3) + T(9, 0)) << fall.name;
        EXPECT_TIME(f->Ist()->UTCEnde(), D(2019, 7, 3) + T(10, 30)) << fall.name;
    }
}

TEST_F(LLEGTest, ActualTimesAreTakenOnlyWhereTheReportGivesThem)
{
    struct Fall {
        const char* name;
        TDateTime istStart, istEnde;   // stored actual times (0: none)
        TDateTime out, in;             // the report
        TDateTime start, ende;         // expected actual period
        int pic;                       // expected PIC of a captain
    };
    // The report's times are times of day placed on this stored flight date; a full date-time
    // contributes only its time of day.
    const TDateTime tag = D(2019, 7, 3);
    // A report time of -1 keeps the stored actual time, while 0 is midnight. With stored
    // 9:12-10:42 and on 10:52, the period becomes 9:12-10:52, so PIC is 100. An on-time earlier
    // than the off-time moves to the next day: 23:40 to 01:10 gives 90 minutes.
    const Fall faelle[] = {
        {"both given", 0, 0, T(9, 5), T(10, 35), tag + T(9, 5), tag + T(10, 35), 90},
        {"off-block 00:00 is a time", tag + T(9, 12), tag + T(10, 42), 0, T(1, 0), tag, tag + T(1, 0), 60},
        {"-1 leaves the start", tag + T(9, 12), tag + T(10, 42), -1, T(10, 52), tag + T(9, 12), tag + T(10, 52), 100},
        {"-1 leaves the end", tag + T(9, 12), tag + T(10, 42), T(9, 2), -1, tag + T(9, 2), tag + T(10, 42), 100},
        {"neither given", tag + T(9, 12), tag + T(10, 42), -1, -1, tag + T(9, 12), tag + T(10, 42), 90},
        {"a full date-time gives its time of day", 0, 0, tag + 5 + T(9, 0), tag - 3 + T(10, 0), tag + T(9, 0),
         tag + T(10, 0), 60},
        {"on-block after midnight", 0, 0, T(23, 40), T(1, 10), tag + T(23, 40), tag + 1 + T(1, 10), 90},
        // The stored actual period ran across midnight; the new times lie
        // within one day and give their own block time, not one of a day more.
        {"stored period across midnight", tag + T(23, 0), tag + 1 + T(1, 0), T(9, 0), T(10, 15), tag + T(9, 0),
         tag + T(10, 15), 75},
        // Seconds: a half minute goes to the even minute, 1:30:30 to 90, 1:28:30 to 88.
        {"1:30:30 to the even 90", 0, 0, EncodeTime(9, 0, 30, 0), T(10, 31), tag + EncodeTime(9, 0, 30, 0),
         tag + T(10, 31), 90},
        {"1:28:30 to the even 88", 0, 0, EncodeTime(9, 0, 30, 0), T(10, 29), tag + EncodeTime(9, 0, 30, 0),
         tag + T(10, 29), 88},
    };
    Profil("LH", "CPT");
    for (const Fall& fall : faelle) {
        auto leg = GespeicherterFlug();
        // Zero means no stored actual period, so the leg's actual times are left unset.
        if (fall.istStart != 0) {
            leg->Ist()->SetUTCStart(fall.istStart);
            leg->Ist()->SetUTCEnde(fall.istEnde);
        }
        Finder finder{leg.get()};
        TLLEG l;
        Bericht(l);
        l.FlOUT = fall.out;
        l.FlIN = fall.in;
        ASSERT_TRUE(l.PrepareFlug(finder.Func())) << fall.name;
        EXPECT_TIME(l.Flug()->Ist()->UTCStart(), fall.start) << fall.name;
        EXPECT_TIME(l.Flug()->Ist()->UTCEnde(), fall.ende) << fall.name;
        // A captain's PIC is taken from the resulting actual period, so stored times kept by a -1
        // count toward it.
        EXPECT_EQ(l.Flug()->PIC, fall.pic) << fall.name;
    }
}

TEST_F(LLEGTest, TheRecordOwnsTheLegItFoundUntilTheNextSearch)
{
    auto leg = GespeicherterFlug();
    Finder finder{leg.get()};
    TLLEG l;
    Bericht(l);
    ASSERT_TRUE(l.PrepareFlug(finder.Func()));
    ASSERT_TRUE(l.Flug());

    // Reset clears the report, not the leg.
    l.Reset();
    // After Reset the record still owns the leg it found earlier.
    EXPECT_TRUE(l.Flug());
    EXPECT_FALSE(l.isOK());
    EXPECT_TRUE(l.FlugNr.isEmpty() && l.Von.isEmpty() && l.KZ.isEmpty());
    // Reset sets both report times to -1, the same "not given" value used in the actual-times
    // cases, and sets Tag and Datum to 0.
    EXPECT_EQ(l.FlOUT, -1);
    EXPECT_EQ(l.FlIN, -1);
    EXPECT_EQ(l.Tag, 0);
    EXPECT_EQ(l.Datum, 0);
    EXPECT_EQ(l.Landby, TLandby::NV);
    // An incomplete record changes nothing.
    EXPECT_FALSE(l.PrepareFlug(finder.Func()));
    EXPECT_TRUE(l.Flug());

    // A search that finds nothing leaves no leg behind.
    Bericht(l);
    // With no leg the finder returns null, and that failed search drops the leg the record owned
    // before.
    finder.leg = nullptr;
    EXPECT_FALSE(l.PrepareFlug(finder.Func()));
    EXPECT_EQ(l.Flug(), nullptr);
}

// ---------------------------------------------------------------- in the database

class LLEGInsFlugbuchTest : public LLEGTest, protected TPrivDbFixture {
protected:
    // LastModified is cleared so the tests can check that a stored report sets it to the flight's
    // day and that a failed one leaves it at 0.
    void SetUp() override { Aktuell().SetLastModified(0); }
    void TearDown() override
    {
        // Clears LastModified again and then resets the profile through the base class.
        Aktuell().SetLastModified(0);
        LLEGTest::TearDown();
    }
    // The rows, fields joined by "|", rows by line breaks.
    std::string Rows(const QString& sql) { return TPrivDbFixture::Rows(sql).join(QLatin1Char('\n')).toStdString(); }
};

TEST_F(LLEGInsFlugbuchTest, TheReportGoesIntoTheStoredLegOfItsDay)
{
    Profil("LH", "CPT");
    // Two legs of 03.07.2019 are stored: LH400 FRA as leg 1 and LH401 MUC as leg 2.
    ASSERT_TRUE(priv.SaveFlug(*GespeicherterFlug()));
    auto zweiter = GespeicherterFlug();
    zweiter->SetFlugNr(QStringLiteral("LH401"));
    zweiter->Von = QStringLiteral("MUC");
    zweiter->Nach = QStringLiteral("FRA");
    zweiter->Plan()->SetUTCStart(D(2019, 7, 3) + T(11, 0));
    zweiter->Plan()->SetUTCEnde(D(2019, 7, 3) + T(12, 0));
    zweiter->Leg = 2;
    ASSERT_TRUE(priv.SaveFlug(*zweiter));
    // Cleared after saving, so the check below sees only what LLEGInsFlugbuch sets.
    Aktuell().SetLastModified(0);

    TLLEG l;
    Bericht(l);
    l.Landby = TLandby::PIC;
    l.LVO = true;
    // Leg 1 gets actual times 9:00-10:30, KZ "PA", one landing for the captain, LVO 1 and PIC 90.
    // Leg 2 keeps its stored values and zero times.
    EXPECT_TRUE(priv.LLEGInsFlugbuch(l));
    EXPECT_EQ(Rows(QStringLiteral("select Tag, cast(Leg as integer), Flugnr, IstAb, IstAn, KZ, Gelandet, LVO, PIC from flugdat "
                                  "order by Leg")),
              "2019-07-03|1|LH400|09:00:00|10:30:00|PA|1|1|90\n"
              "2019-07-03|2|LH401|00:00:00|00:00:00|XX|7|0|33");
    EXPECT_EQ(Aktuell().LastModified(), D(2019, 7, 3));

    // The report of a flight of the day after finds it on the day before.
    TLLEG spaeter;
    Bericht(spaeter);
    spaeter.FlugNr = QStringLiteral("LH401");
    spaeter.Von = QStringLiteral("MUC");
    // Tag 4 gives 04.07.2019, yet the MUC leg stored on 03.07 is still found and updated.
    spaeter.Tag = 4;
    spaeter.FlOUT = T(11, 5);
    spaeter.FlIN = T(11, 55);
    EXPECT_TRUE(priv.LLEGInsFlugbuch(spaeter));
    // 11:05 to 11:55 is 50 minutes, which becomes the captain's PIC.
    EXPECT_EQ(Rows(QStringLiteral("select IstAb, IstAn, PIC from flugdat where Leg = 2")), "11:05:00|11:55:00|50");
    // The row count stays at 2, so storing a report updates the found row and never inserts one.
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from flugdat")), "2");
}

TEST_F(LLEGInsFlugbuchTest, NothingIsStoredForAnIncompleteRecordOrAnUnknownLeg)
{
    ASSERT_TRUE(priv.SaveFlug(*GespeicherterFlug()));
    Aktuell().SetLastModified(0);
    // Snapshot of every row, compared at the end to prove that none of the failing reports changed
    // the table.
    const std::string vorher = Rows(QStringLiteral("select * from flugdat"));

    TLLEG unbekannt;
    Bericht(unbekannt);
    unbekannt.FlugNr = QStringLiteral("LH999");
    EXPECT_FALSE(priv.LLEGInsFlugbuch(unbekannt));

    TLLEG andererTag;
    Bericht(andererTag);
    // Tag 20 gives 20.07.2019, and no leg is stored on that day or the day before.
    andererTag.Tag = 20;
    EXPECT_FALSE(priv.LLEGInsFlugbuch(andererTag));

    TLLEG falscherTag;   // 31 June
    Bericht(falscherTag);
    falscherTag.Datum = D(2019, 6, 1);
    falscherTag.Tag = 31;
    // The nested check requires both a false result and no exception for 31 June.
    EXPECT_NO_THROW(EXPECT_FALSE(priv.LLEGInsFlugbuch(falscherTag)));

    TLLEG leer;
    // A default record is not OK and stores nothing.
    EXPECT_FALSE(priv.LLEGInsFlugbuch(leer));

    EXPECT_EQ(Rows(QStringLiteral("select * from flugdat")), vorher);
    EXPECT_EQ(Aktuell().LastModified(), 0);
}

TEST_F(LLEGInsFlugbuchTest, TheLegKeepsItsRowWhenTheDayIsNumberedWithAGap)
{
    // Leg 2 of the day was deleted; LH401 is still stored as leg 3.
    ASSERT_TRUE(priv.SaveFlug(*GespeicherterFlug()));
    auto dritter = GespeicherterFlug();
    dritter->SetFlugNr(QStringLiteral("LH401"));
    dritter->Von = QStringLiteral("MUC");
    dritter->Plan()->SetUTCStart(D(2019, 7, 3) + T(11, 0));
    dritter->Plan()->SetUTCEnde(D(2019, 7, 3) + T(12, 0));
    dritter->Leg = 3;
    // The day's legs are numbered 1 and 3, with no leg 2 stored.
    ASSERT_TRUE(priv.SaveFlug(*dritter));

    TLLEG l;
    Bericht(l);
    l.FlugNr = QStringLiteral("LH401");
    l.Von = QStringLiteral("MUC");
    l.FlOUT = T(11, 2);
    l.FlIN = T(11, 58);
    // The report updates the row of LH401 under its own Leg value 3, and leg 1 keeps its zero
    // times.
    EXPECT_TRUE(priv.LLEGInsFlugbuch(l));
    EXPECT_EQ(Rows(QStringLiteral("select cast(Leg as integer), Flugnr, IstAb, IstAn from flugdat order by Leg")),
              "1|LH400|00:00:00|00:00:00\n"
              "3|LH401|11:02:00|11:58:00");
}

}   // namespace
