// Credit values of logbook legs: block hours, the short-flight curve, the
// company and duty-code rules, the monthly basis bands, aircraft groups, the
// BLZ68 table with its 10-minute rule and its failure, and the profile each
// value is computed with, also on a worker thread.
#include "model/Flugbuchitem.h"

#include "core/Datacom.h"
#include "core/EinsatzTyp.h"
#include "core/FormatSettings.h"
#include "core/Profil.h"
#include "model/Blz68.h"
#include "tests/support/TempProgramFolder.h"

#include <QMutex>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>

namespace {

TDateTime D(int d, int m, int y)
{
    return EncodeDate(y, m, d);
}

TDateTime T(int h, int n)
{
    return EncodeTime(h, n, 0, 0);
}

// A worked example that differs from the formula only in its last (fifth)
// decimal; the bound takes the binary noise of that difference.
constexpr double kLetzteStelle = 1.0e-5 + 1.0e-12;

// One profile entry from 1990 on, selected for the day: the derived values
// (short-flight curve, short-haul and training factors) come from the
// profile code, as for a real leg.
void WaehleProfil(const char* firma, const char* position, const char* muster, TDateTime tag)
{
    ProfilHistorie().Clear();
    auto p = std::make_unique<TProfil>();
    p->Datum = D(1, 1, 1990);
    p->Firma = QString::fromLatin1(firma);
    p->Position = QString::fromLatin1(position);
    p->Muster = QString::fromLatin1(muster);
    p->Homebase = QStringLiteral("FRA");
    ASSERT_TRUE(TProfil::Add(std::move(p)));
    CheckCondorAlt();
    SetProfilDatum(tag);
}

// A leg of the type with planned and, unless told otherwise, equal actual times.
std::unique_ptr<TFlugbuchitem> Leg(int typ, TDateTime start, int minuten, bool mitIst = true)
{
    auto f = std::make_unique<TFlugbuchitem>();
    f->Typ = typ;
    f->Von = QStringLiteral("FRA");
    f->Nach = QStringLiteral("MUC");
    f->Plan()->SetUTCStart(start);
    f->Plan()->SetUTCEnde(start + minuten / DateTimeConst::MinsPerDay);
    if (mitIst) {
        f->Ist()->SetUTCStart(start);
        f->Ist()->SetUTCEnde(start + minuten / DateTimeConst::MinsPerDay);
    }
    return f;
}

class Credit : public ::testing::Test {
protected:
    void SetUp() override { ProfilHistorie().Clear(); }
    void TearDown() override { ProfilHistorie().Clear(); }
    TProfilStatusScope profil;   // profile changes stay inside the test
};

// ---------------------------------------------------------------- by company and duty type

struct CreditFall {
    const char* was;
    const char* firma;
    const char* position;
    int typ;
    int minuten;
    const char* muster;   // of the leg; "" keeps it empty
    bool dh;
    double blz, bzw, lzw;
};

TEST_F(Credit, ByCompanyPositionAndDutyType)
{
    const TDateTime tag = D(15, 3, 2016) + T(8, 0);
    const CreditFall faelle[] = {
        // short-flight curve: 1.3 - 100 / 933.33 = 1.19285675 -> 1.192856; 1.67 x that
        {"cockpit 1:40", "LH", "FO", etEinsatz, 100, "A320", false, 100 / 60.0, 1.99206, 1.99206},
        {"cockpit 4:40: factor 1", "LH", "FO", etEinsatz, 280, "A320", false, 280 / 60.0, 4.67, 4.67},
        {"cockpit 4:39: still raised", "LH", "CPT", etEinsatz, 279, "A320", false, 279 / 60.0, 4.65497, 4.65497},
        {"cockpit 1:40 deadhead: half, no LZW", "LH", "FO", etEinsatz, 100, "A320", true, 100 / 60.0, 0.99603, 0},
        {"Condor deadhead: nothing", "CFG", "FO", etEinsatz, 100, "A320", true, 100 / 60.0, 0, 0},
        {"Condor flight: no curve", "CFG", "FO", etEinsatz, 100, "A320", false, 100 / 60.0, 1.67, 1.67},
        {"Condor Berlin deadhead", "CIB", "CPT", etEinsatz, 100, "A320", true, 100 / 60.0, 0, 0},
        {"Germanwings deadhead: half", "GW", "FO", etEinsatz, 120, "A320", true, 2, 1, 0},
        {"purser short-haul x 1.15", "LH", "PU", etEinsatz, 120, "A320", false, 2, 2.3, 2},
        {"flight attendant short-haul x 1.1", "LH", "FB", etEinsatz, 120, "A320", false, 2, 2.2, 2},
        {"purser long-haul, no fast route", "LH", "PU", etEinsatz, 120, "B744", false, 2, 2, 2},
        {"purser deadhead short-haul", "LH", "PU", etEinsatz, 120, "A320", true, 2, 1.15, 0},
        {"cargo cockpit: no curve (company code FM)", "RARO", "FO", etEinsatz, 100, "MD11", false, 100 / 60.0, 1.67, 1.67},
        {"CityLine cockpit: curve", "CLH", "CPT", etEinsatz, 100, "E190", false, 100 / 60.0, 1.99206, 1.99206},
        {"simulator", "LH", "FO", etSimulator, 240, "", false, 4, 4, 4},
        {"simulator 4:03: block 4:00, planned 4:03", "LH", "FO", etSimulator, 243, "", false, 4, 4, 4.05},
        {"simulator, Condor: nothing", "CFG", "FO", etSimulator, 240, "", false, 4, 0, 0},
        {"training x 1.15, no LZW", "LH", "FO", etAusbildung, 120, "", false, 2, 2.3, 0},
        {"training, Condor x 1", "CFG", "FO", etAusbildung, 120, "", false, 2, 2, 0},
        {"leave: 71 / 30", "LH", "FO", etUrlaub, 1439, "", false, 0, 2.37, 2.37},
        {"leave, Condor: 75 / 30, no LZW", "CFG", "FO", etUrlaub, 1439, "", false, 0, 2.5, 0},
        {"leave, purser: 70 / 30", "LH", "PU", etUrlaub, 1439, "", false, 0, 2.33, 2.33},
        {"leave, Germanwings: 72 / 30", "GW", "FO", etUrlaub, 1439, "", false, 0, 2.4, 2.4},
        {"part-time day", "LH", "FO", etTeilzeit, 1439, "", false, 0, 2.37, 2.37},
        {"special leave", "LH", "FO", etSonderurlaub, 1439, "", false, 0, 2.37, 2.37},
        {"sickness: LZW only", "LH", "FO", etKrank, 1439, "", false, 0, 0, 2.37},
        {"sickness, Condor: nothing", "CFG", "FO", etKrank, 1439, "", false, 0, 0, 0},
        {"day off", "LH", "FO", etOff, 1439, "", false, 0, 0, 0},
        {"medical", "LH", "FO", etMedical, 120, "", false, 0, 0, 0},
        {"type above 15", "LH", "FO", etOrtstag, 1439, "", false, 0, 0, 0},
    };
    for (const CreditFall& c : faelle) {
        WaehleProfil(c.firma, c.position, "A320", tag);
        auto f = Leg(c.typ, tag, c.minuten);
        f->Muster = QString::fromLatin1(c.muster);
        f->DH = c.dh;
        EXPECT_NEAR(f->BLZ(), c.blz, 1e-12) << c.was;
        EXPECT_NEAR(f->BZW(), c.bzw, 1e-12) << c.was;
        EXPECT_NEAR(f->LZW(), c.lzw, 1e-12) << c.was;
    }
}

TEST_F(Credit, WorkedExampleOfTheShortFlightCurve)
{
    // The example gives the factor 1.192857 and BZW 1.99207 (as with
    // 1.3 - 100 / 933.333...); with 933.33 the factor is 1.192856.
    EXPECT_DOUBLE_EQ(BZWKurve(true, T(1, 40)), 1.67 * 1.192856);
    WaehleProfil("LH", "FO", "A320", D(1, 6, 2016));
    auto f = Leg(etEinsatz, D(1, 6, 2016) + T(8, 0), 100);
    EXPECT_NEAR(f->BZW(), 1.99207, kLetzteStelle);
    EXPECT_DOUBLE_EQ(f->BZW(), 1.99206);

    // factor 1.3 at no time, 1.0 from 280 minutes; without the flag always 1
    EXPECT_DOUBLE_EQ(BZWKurve(true, 0), 0);
    EXPECT_DOUBLE_EQ(BZWKurve(true, T(0, 1)), 0.02 * 1.298928);
    EXPECT_DOUBLE_EQ(BZWKurve(true, T(4, 40)), 4.67);
    EXPECT_DOUBLE_EQ(BZWKurve(false, T(1, 40)), 1.67);
    // seconds are dropped before anything else
    EXPECT_DOUBLE_EQ(BZWKurve(false, T(1, 40) + 59 * DateTimeConst::OneSecond), 1.67);
}

TEST_F(Credit, PurserFactorIsNotCutBelowItsDecimalValue)
{
    // 2 x 1.15 is 2.2999999999999998 in binary; cut to 5 decimals it stays 2.3.
    WaehleProfil("LH", "PU", "A320", D(1, 6, 2016));
    auto f = Leg(etEinsatz, D(1, 6, 2016) + T(8, 0), 120);
    f->Muster = QStringLiteral("A320");
    EXPECT_EQ(f->BZW(), 2.3);
    EXPECT_EQ(f->ToBZW(T(2, 0)), 2.3);
}

TEST_F(Credit, PurserOnAFastRouteGetsOneFifthMore)
{
    // Long-haul from the home base: report 100 min, post-flight 30 min; an
    // 11:00 leg is a 13:10 duty. Unknown airports keep Central European time.
    WaehleProfil("LH", "PU", "B744", D(15, 1, 2016));
    auto abend = Leg(etEinsatz, D(15, 1, 2016) + T(19, 0), 11 * 60);   // 20:00 local: limit 12:50
    abend->Muster = QStringLiteral("B744");
    ASSERT_TRUE(abend->isSchnellstrecke());
    EXPECT_DOUBLE_EQ(abend->BZW(), 13.2);
    EXPECT_DOUBLE_EQ(abend->LZW(), 11);   // the factor is a credit rule only

    auto morgen = Leg(etEinsatz, D(15, 1, 2016) + T(9, 0), 11 * 60);   // 10:00 local: limit 14:00
    morgen->Muster = QStringLiteral("B744");
    ASSERT_FALSE(morgen->isSchnellstrecke());
    EXPECT_DOUBLE_EQ(morgen->BZW(), 11);
}

TEST_F(Credit, EstimatedBlockTimeOnlyWhenAskedFor)
{
    WaehleProfil("LH", "FO", "A320", D(1, 6, 2016));
    auto f = Leg(etEinsatz, D(1, 6, 2016) + T(8, 0), 100, false);
    EXPECT_EQ(f->BLZ(), 0);
    EXPECT_EQ(f->BZW(), 0);
    EXPECT_DOUBLE_EQ(f->LZW(), 1.99206);   // planned duration in any case
    f->Schaetzen = true;
    EXPECT_DOUBLE_EQ(f->BLZ(), 100 / 60.0);
    EXPECT_DOUBLE_EQ(f->BZW(), 1.99206);
    // seconds of the block time are dropped
    f->Schaetzen = false;
    f->Ist()->SetUTCStart(D(1, 6, 2016) + T(8, 0));
    f->Ist()->SetUTCEnde(D(1, 6, 2016) + T(9, 40) + 50 * DateTimeConst::OneSecond);
    EXPECT_DOUBLE_EQ(f->BLZ(), 100 / 60.0);
}

TEST_F(Credit, LayoverAndStandbyRowsCarryNoCredit)
{
    WaehleProfil("LH", "FO", "A320", D(1, 6, 2016));
    for (int art = 0; art < 2; ++art) {
        auto f = Leg(etEinsatz, D(1, 6, 2016) + T(8, 0), 100);
        (art == 0 ? f->Layover : f->StandbyAirport) = true;
        f->Schaetzen = true;
        EXPECT_EQ(f->BLZ(), 0) << art;
        EXPECT_EQ(f->BZW(), 0) << art;
        EXPECT_EQ(f->LZW(), 0) << art;
        EXPECT_EQ(f->BZW68(), 0) << art;
        EXPECT_EQ(f->LZW68(), 0) << art;
    }
}

// ---------------------------------------------------------------- ground duties

struct DienstFall {
    const char* code;
    const char* firma;
    TDateTime datum;
    double bzw, lzw;
};

TEST_F(Credit, GroundDutiesByDutyCode)
{
    const DienstFall faelle[] = {
        {"MO12", "LH", D(1, 8, 2012), 3.65, 3.65},   // RoundKaufm(72.93 / 20)
        {"MO12", "LH", D(1, 8, 2008), 3.55, 3.55},
        {"MO12", "LH", D(30, 6, 2010), 3.55, 3.55},
        {"MO12", "LH", D(1, 7, 2010), 3.61, 3.61},   // 72.13 / 20 = 3.6065
        {"MO12", "LH", D(30, 6, 2007), 3.75, 3.75},
        {"MO", "LH", D(1, 7, 2007), 3.55, 3.55},
        {"MO12", "LH", D(15, 3, 2018), 3.73, 3.73},  // 74.5 / 20 = 3.725
        {"MOD2", "LH", D(1, 8, 2012), 0, 0},
        {"L8/TK", "LH", D(1, 8, 2012), 3.65, 3.65},
        {"L8/TK", "CFG", D(1, 8, 2012), 3.75, 3.75}, // Condor L8 row first; LZW by the date rule (75 / 20)
        {"L8X", "CFG", D(1, 8, 2012), 3.75, 0},
        {"L8X", "LH", D(1, 8, 2012), 0, 0},
        {"TV", "LH", D(1, 8, 2012), 2.5, 0},
        {"TVX", "LH", D(1, 8, 2012), 0, 0},
        {"L4A", "LH", D(1, 8, 2012), 4, 0},
        {"D2X", "LH", D(1, 8, 2012), 2, 0},
        {"D4", "LH", D(1, 8, 2012), 4, 0},
        {"CA", "LH", D(1, 8, 2012), 3.5, 3.5},
        {"DS", "LH", D(1, 8, 2012), 3.5, 3.5},
        {"CAX", "LH", D(1, 8, 2012), 0, 0},
        {"PX", "LH", D(1, 8, 2012), 5, 5},
        {"PX_2C", "LH", D(1, 8, 2012), 5, 5},
        {"mo12", "LH", D(1, 8, 2012), 3.65, 3.65},   // the leg keeps its duty code in capitals
        {"", "LH", D(1, 8, 2012), 0, 0},
    };
    for (const DienstFall& c : faelle) {
        WaehleProfil(c.firma, "FO", "A320", c.datum);
        auto f = Leg(etDienstlich, c.datum + T(9, 0), 6 * 60);
        f->SetFlugNr(QString::fromLatin1(c.code));
        const QString wo = QString::fromLatin1(c.code) + QLatin1Char(' ') + QLatin1String(c.firma) + QLatin1Char(' ')
                           + DateToStr(c.datum);
        EXPECT_DOUBLE_EQ(DienstBZW(f.get()), c.bzw) << qPrintable(wo);
        EXPECT_DOUBLE_EQ(DienstLZW(f.get()), c.lzw) << qPrintable(wo);
        EXPECT_DOUBLE_EQ(f->BZW(), c.bzw) << c.code;
        EXPECT_DOUBLE_EQ(f->LZW(), c.lzw) << c.code;
        EXPECT_EQ(f->BLZ(), 0) << c.code;
    }
    EXPECT_EQ(DienstBZW(nullptr), 0);
    EXPECT_EQ(DienstLZW(nullptr), 0);
}

// ---------------------------------------------------------------- monthly basis

struct SollFall {
    TDateTime datum;
    double stunden;
};

TEST_F(Credit, MonthlyBasisBandsOfTheOtherCompanies)
{
    const SollFall faelle[] = {
        {D(31, 1, 2000), 75},     {D(1, 2, 2000), 73},      {D(1, 4, 2001), 73},
        {D(1, 4, 2001) + T(12, 0), 75},                     {D(2, 4, 2001), 75},
        {D(30, 4, 2004), 75},     {D(1, 5, 2004), 73},      {D(31, 12, 2004), 73},
        {D(1, 1, 2005), 75},      {D(30, 6, 2006), 75},     {D(1, 7, 2006), 73},
        {D(1, 11, 2006), 72},     {D(31, 3, 2007), 72},     {D(1, 4, 2007), 71},
        {D(30, 6, 2010), 71},     {D(1, 7, 2010), 72.13},   {D(1, 11, 2010), 72.23},
        {D(1, 4, 2011), 72.37},   {D(31, 3, 2012), 72.37},  {D(1, 4, 2012), 72.93},
        {D(1, 11, 2012), 72.6},   {D(1, 4, 2013), 72.52},   {D(1, 11, 2013), 71.68},
        {D(1, 4, 2014), 71.57},   {D(1, 11, 2014), 71.05},  {D(31, 3, 2015), 71.05},
        {D(1, 4, 2015), 71},      {D(31, 12, 2017), 71},    {D(1, 1, 2018), 74.5},
        {D(1, 1, 2030), 74.5},
    };
    for (const char* firma : {"LH", "RARO", "SWR"}) {
        TProfilStatus& s = ProfilStatus();
        s.AktFirma = QString::fromLatin1(firma);
        s.AktPosition = QStringLiteral("FO");
        for (const SollFall& c : faelle)
            EXPECT_DOUBLE_EQ(MonatsSollStunden(c.datum), c.stunden)
                << firma << " " << qPrintable(DateTimeToStr(c.datum));
    }
}

TEST_F(Credit, MonthlyBasisOfCabinCondorAndGermanwings)
{
    TProfilStatus& s = ProfilStatus();
    s.AktFirma = QStringLiteral("LH");
    s.AktPosition = QStringLiteral("PU");
    EXPECT_EQ(MonatsSollStunden(D(1, 1, 2000)), 70);
    EXPECT_EQ(MonatsSollStunden(D(1, 1, 2020)), 70);
    s.AktFirma = QStringLiteral("GW");
    s.AktPosition = QStringLiteral("FO");
    EXPECT_EQ(MonatsSollStunden(D(1, 1, 2000)), 72);

    // Condor: old contracts (a Condor entry before 2005 in the same position)
    // keep their own figures from July 2006 to January 2011.
    TProfil alt, neu;
    alt.condorAlt = true;
    struct CondorFall {
        TDateTime datum;
        double alt, neu;
    };
    const CondorFall faelle[] = {
        {D(31, 12, 2004), 75, 75}, {D(1, 1, 2005), 80, 80},  {D(30, 6, 2006), 80, 80},
        {D(1, 7, 2006), 75, 80},   {D(1, 12, 2006), 75, 80}, {D(1, 12, 2006) + T(0, 1), 74, 79},
        {D(2, 12, 2006), 74, 79},  {D(31, 1, 2011), 74, 79}, {D(1, 2, 2011), 75, 75},
    };
    for (const char* firma : {"CFG", "CIB"}) {
        s.AktFirma = QString::fromLatin1(firma);
        for (const CondorFall& c : faelle) {
            s.AktProfil = &alt;
            EXPECT_EQ(MonatsSollStunden(c.datum), c.alt) << firma << " alt " << qPrintable(DateTimeToStr(c.datum));
            s.AktProfil = &neu;
            EXPECT_EQ(MonatsSollStunden(c.datum), c.neu) << firma << " neu " << qPrintable(DateTimeToStr(c.datum));
        }
    }
    s.AktProfil = nullptr;
}

// ---------------------------------------------------------------- aircraft group

TEST_F(Credit, AircraftGroupByRegistrationTypeAndProfile)
{
    struct GruppenFall {
        const char* kz;
        const char* muster;
        const char* aktMuster;
        int gruppe;
    };
    const GruppenFall faelle[] = {
        {"D-ABEW", "", "A320", 1},  {"D-AIPA", "", "B737", 0},  {"D-AIAB", "", "A320", 2},
        {"D-AECA", "", "A320", 3},  {"D-ALCA", "A320", "A320", -1},
        {"ABEW", "", "", 1},        {"BEW", "", "", 1},         {"IPA", "", "", 0},
        {"D-ABIA", "", "", 1},      {"D-ABJA", "", "", 1},      {"D-ABWA", "", "", 1},
        {"D-ABXA", "", "", 1},      {"D-ABAA", "B737", "B737", -1},
        {"D-AIDA", "", "", 0},      {"D-AILA", "", "", 0},      {"D-AINA", "", "", 0},
        {"D-AIQA", "", "", 0},      {"D-AIRA", "", "", 0},      {"D-AISA", "", "", 0},
        {"D-AIUA", "", "", 0},      {"D-AIZA", "", "", 0},      {"D-AIKA", "", "A320", -1},
        {"D-AEBA", "", "", 3},      {"D-AEAA", "E190", "E190", -1},
        {"d-aipa", "", "A320", -1}, // the letters compare exactly
        // fewer than three characters: the leg's type
        {"", "E190", "", 3},        {"", "E195", "", 3},        {"", "A300", "", 2},
        {"", "A310", "", 2},        {"", "A320", "", 0},        {"", "321", "", 0},
        {"", "A319", "", 0},        {"", "A318", "", 0},        {"", "B737", "", 1},
        {"", "B744", "A320", -1},   {"PA", "B733", "", 1},
        // then the profile's type
        {"", "", "B737", 1},        {"", "", "A320", 0},        {"", "", "A300", 2},
        {"", "", "A310", 2},        {"", "", "E190", 3},        {"", "", "E195", 3},
        {"", "", "A321", -1},       {"", "", "B744", -1},
    };
    for (const GruppenFall& c : faelle) {
        ProfilStatus().AktMuster = QString::fromLatin1(c.aktMuster);
        TFlugbuchitem f;
        f.KZ = QString::fromLatin1(c.kz);
        f.Muster = QString::fromLatin1(c.muster);
        EXPECT_EQ(f.GetMusterGruppe(), c.gruppe) << c.kz << " / " << c.muster << " / " << c.aktMuster;
    }
}

// ---------------------------------------------------------------- which profile

TEST_F(Credit, ValuesFollowTheProfileSelectedForTheLegsDay)
{
    auto eintrag = [](TDateTime datum, const char* position) {
        auto p = std::make_unique<TProfil>();
        p->Datum = datum;
        p->Firma = QStringLiteral("LH");
        p->Position = QString::fromLatin1(position);
        p->Muster = QStringLiteral("A320");
        p->Homebase = QStringLiteral("FRA");
        return p;
    };
    ASSERT_TRUE(TProfil::Add(eintrag(D(1, 1, 2010), "FO")));
    ASSERT_TRUE(TProfil::Add(eintrag(D(1, 1, 2015), "PU")));

    auto cockpit = Leg(etEinsatz, D(10, 6, 2014) + T(8, 0), 120);   // flown as first officer
    auto kabine = Leg(etEinsatz, D(10, 6, 2015) + T(8, 0), 120);    // flown as purser
    kabine->Muster = cockpit->Muster = QStringLiteral("A320");

    // 2:00 in the cockpit: 2 x (1.3 - 120 / 933.33 cut to 1.171428); as purser 2 x 1.15
    SetProfilDatum(cockpit->Plan()->UTCStartdatum());
    EXPECT_DOUBLE_EQ(cockpit->BZW(), 2.34285);
    SetProfilDatum(kabine->Plan()->UTCStartdatum());
    EXPECT_DOUBLE_EQ(kabine->BZW(), 2.3);
    // A value read without selecting the leg's day is that of the profile selected last.
    EXPECT_DOUBLE_EQ(cockpit->BZW(), 2.3);

    // A worker computes with its own copy of the profile values while this
    // thread keeps its own.
    SetProfilDatum(cockpit->Plan()->UTCStartdatum());
    double imWorker = -1, imWorkerDanach = -1;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        TProfilStatusScope eigenes;
        SetProfilDatum(kabine->Plan()->UTCStartdatum());
        imWorker = kabine->BZW();
        imWorkerDanach = cockpit->BZW();   // still the purser profile here
    }));
    worker->start();
    ASSERT_TRUE(worker->wait(10000));
    EXPECT_DOUBLE_EQ(imWorker, 2.3);
    EXPECT_DOUBLE_EQ(imWorkerDanach, 2.3);
    EXPECT_EQ(AktPosition(), QStringLiteral("FO"));
    EXPECT_DOUBLE_EQ(cockpit->BZW(), 2.34285);
}

// ---------------------------------------------------------------- BLZ68 table

void Exec(const QString& file, const QStringList& statements)
{
    const QString name = QStringLiteral("credit-setup");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const QString& s : statements)
            ASSERT_TRUE(q.exec(s)) << qPrintable(s) << ": " << qPrintable(q.lastError().text());
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

const QString kCreateBlz68 = QStringLiteral(
    "create table blz68 (Von varchar(3), Nach varchar(3), Typ integer, Blz68 time, Datum date, DatumBis date)");

// Warnings of the leg's category, caught while a test runs.
QMutex gWarnMutex;
QStringList gWarnungen;
QtMessageHandler gVorher = nullptr;

void FangeWarnungen(QtMsgType type, const QMessageLogContext& ctx, const QString& msg)
{
    if (type == QtWarningMsg && ctx.category && QLatin1String(ctx.category) == QLatin1String("quarn.flugbuch")) {
        QMutexLocker lock(&gWarnMutex);
        gWarnungen << msg;
        return;
    }
    if (gVorher)
        gVorher(type, ctx, msg);
}

class CreditBlz68 : public Credit {
protected:
    void SetUp() override
    {
        Credit::SetUp();
        ClearBLZ68Cache();
        file = folder.File(QStringLiteral("Data/quarncomm.s3db"));
        // Summer 2020, group 0 (day type 7) and group 1 (day type 8).
        Exec(file, {kCreateBlz68,
                    "insert into blz68 values ('FRA', 'MUC', 7, '01:30:00', '2020-03-28', '2020-10-24')",
                    "insert into blz68 values ('FRA', 'MUC', 8, '01:35:00', '2020-03-28', '2020-10-24')",
                    "insert into blz68 values ('FRA', 'HAM', 7, '02:00:00', '2020-03-28', '2020-10-24')"});
        datacom = std::make_unique<TDatacom>();
        ASSERT_TRUE(datacom->IsConnected());
        WaehleProfil("LH", "FO", "A320", kTag);
    }
    void TearDown() override
    {
        datacom.reset();
        ClearBLZ68Cache();
        Credit::TearDown();
    }

    std::unique_ptr<TFlugbuchitem> Flug(const char* nach, int minuten, bool mitIst = true)
    {
        auto f = Leg(etEinsatz, kTag + T(8, 0), minuten, mitIst);
        f->Nach = QString::fromLatin1(nach);
        f->KZ = QStringLiteral("D-AIPA");
        return f;
    }

    const TDateTime kTag = D(15, 7, 2020);
    TTempProgramFolder folder;
    QString file;
    std::unique_ptr<TDatacom> datacom;
};

TEST_F(CreditBlz68, TableTimeWithTheTenMinuteRuleForFlights)
{
    // 2:00 flown on a 1:30 route: BLZ68 1:30, but credited from 2:00 - 10 min.
    auto f = Flug("MUC", 120);
    EXPECT_DOUBLE_EQ(f->BLZ68(), T(1, 30));
    EXPECT_DOUBLE_EQ(f->BZW68(), f->ToBZW(T(1, 50)));
    EXPECT_DOUBLE_EQ(f->LZW68(), f->ToLZW(T(1, 50)));
    EXPECT_DOUBLE_EQ(f->BZW68(), 2.16331);   // 1.83 x 1.182142
    EXPECT_DOUBLE_EQ(f->BZW(), 2.34285);     // the leg's own block time

    // 1:40 flown on the same route: 1:30 is not below 1:40 - 10 min
    auto g = Flug("MUC", 100);
    EXPECT_DOUBLE_EQ(g->BZW68(), g->ToBZW(T(1, 30)));
    // 1:55 flown on a 2:00 route: the table time
    auto h = Flug("HAM", 115);
    EXPECT_DOUBLE_EQ(h->BLZ68(), T(2, 0));
    EXPECT_DOUBLE_EQ(h->BZW68(), h->ToBZW(T(2, 0)));

    // a simulator session on a listed route takes no 10-minute rule
    auto sim = Flug("MUC", 240);
    sim->Typ = etSimulator;
    EXPECT_DOUBLE_EQ(sim->BLZ68(), T(1, 30));
    EXPECT_DOUBLE_EQ(sim->BZW68(), 1.5);
}

TEST_F(CreditBlz68, GroupOfTheRegistrationPicksTheRow)
{
    auto f = Flug("MUC", 120);
    f->KZ = QStringLiteral("D-ABEW");   // B737: day type 8
    EXPECT_DOUBLE_EQ(f->BLZ68(), T(1, 35));
    f->KZ = QStringLiteral("D-AECA");   // E190: no row, the block time
    EXPECT_DOUBLE_EQ(f->BLZ68(), T(2, 0));
    // a deadhead leg without registration is looked up for no group
    f->KZ.clear();
    f->DH = true;
    EXPECT_DOUBLE_EQ(f->BLZ68(), T(2, 0));
    f->KZ = QStringLiteral("D-AIPA");
    EXPECT_DOUBLE_EQ(f->BLZ68(), T(1, 30));
    // the deadhead credit of the table time: half
    EXPECT_DOUBLE_EQ(f->BZW68(), 1.08165);
}

TEST_F(CreditBlz68, WithoutEntryAndWithoutActualTimes)
{
    auto f = Flug("BER", 100, false);
    EXPECT_EQ(f->BLZ68(), 0);
    EXPECT_EQ(f->BZW68(), 0);
    EXPECT_EQ(f->LZW68(), 0);
    EXPECT_DOUBLE_EQ(f->LZW(), 1.99206);
    f->Schaetzen = true;
    EXPECT_DOUBLE_EQ(f->BLZ68(), T(1, 40));
    EXPECT_DOUBLE_EQ(f->BZW68(), 1.99206);
    EXPECT_DOUBLE_EQ(f->LZW68(), 1.99206);
    EXPECT_DOUBLE_EQ(f->LZW(), 1.99206);
    // the estimate on demand leaves the leg's own setting alone
    f->Schaetzen = false;
    EXPECT_DOUBLE_EQ(f->BZW68Mit(true), 1.99206);
    EXPECT_FALSE(f->Schaetzen);
}

TEST_F(CreditBlz68, OnlyFlightSimulatorAndTrainingRows)
{
    auto layover = Flug("MUC", 120);
    layover->Layover = true;
    EXPECT_EQ(layover->BLZ68(), 0);
    // a layover row that is also a standby row is looked up
    layover->StandbyAirport = true;
    EXPECT_DOUBLE_EQ(layover->BLZ68(), T(1, 30));
    EXPECT_EQ(layover->BZW68(), 0);   // but credits nothing

    auto boden = Flug("MUC", 120);
    boden->Typ = etDienstlich;
    EXPECT_EQ(boden->BLZ68(), 0);
    auto training = Flug("MUC", 120);
    training->Typ = etAusbildung;
    EXPECT_DOUBLE_EQ(training->BLZ68(), T(1, 30));
    EXPECT_DOUBLE_EQ(training->BZW68(), 1.725);   // 1.5 x 1.15
}

TEST_F(CreditBlz68, UnreadableTableGivesTheBlockTimeAndOneWarning)
{
    {
        QMutexLocker lock(&gWarnMutex);
        gWarnungen.clear();
    }
    auto f = Flug("MUC", 120);
    ASSERT_DOUBLE_EQ(f->BLZ68(), T(1, 30));   // a good look-up arms the warning
    gVorher = qInstallMessageHandler(FangeWarnungen);
    Exec(file, {QStringLiteral("drop table blz68")});
    ClearBLZ68Cache();   // as at the next start
    double viaProperty = -1;
    EXPECT_NO_THROW(viaProperty = f->property("BLZ68").toDouble());
    EXPECT_DOUBLE_EQ(viaProperty, T(2, 0));
    EXPECT_NO_THROW(f->BZW68());
    EXPECT_DOUBLE_EQ(f->BZW68(), f->BZW());
    EXPECT_DOUBLE_EQ(f->property("LZW68").toDouble(), f->LZW());
    qInstallMessageHandler(gVorher);
    {
        QMutexLocker lock(&gWarnMutex);
        ASSERT_EQ(gWarnungen.size(), 1) << qPrintable(gWarnungen.join(QLatin1Char('\n')));
        EXPECT_TRUE(gWarnungen.first().contains(QStringLiteral("BLZ68")));
    }
    // once the table is back, the next look-up reads it
    Exec(file, {kCreateBlz68, "insert into blz68 values ('FRA', 'MUC', 7, '01:30:00', '2020-03-28', '2020-10-24')"});
    EXPECT_DOUBLE_EQ(f->BLZ68(), T(1, 30));
}

}   // namespace
