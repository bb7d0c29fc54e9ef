// Allowances against a small common database whose rates are the fixture's
// own: the company day rates by profile and date, the hour method with its
// twelve-hour rule, Germanwings by the minute, the per-diem by country,
// length and year, and the profile of the rotation's own start.
#include "model/Spesensatz.h"

#include "core/Basetime.h"
#include "core/CommonSchema.h"
#include "core/Datacom.h"
#include "core/EinsatzTyp.h"
#include "core/Profil.h"
#include "core/QuarnException.h"
#include "model/BaseSchicht.h"
#include "model/Flugbuchitem.h"
#include "model/UmlObj.h"
#include "tests/support/SqlFixture.h"
#include "tests/support/TempProgramFolder.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TDateTime D(int y, int m, int d)
{
    return EncodeDate(y, m, d);
}

// A local (Central European) date-time.
TDateTime LT(int y, int m, int d, int h, int n)
{
    return EncodeDate(y, m, d) + EncodeTime(h, n, 0, 0);
}

TDateTime Std(double hours)
{
    return hours / 24.0;
}


// Rates made up for the tests, easy to tell apart: the airport table gives
// the "current" rates, the yearly tables others.
void MakeCommonDatabase(const QString& file)
{
    const QString name = QStringLiteral("spesen-setup");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(db.transaction());   // one write to the disk, not one per table
        for (const QString& t : QStringList{QStringLiteral("spesen")} + CommonSchema::SpesenJahresTabellen()) {
            QString error;
            ASSERT_TRUE(CommonSchema::CreateTable(db, *CommonSchema::Tabelle(t), &error)) << qPrintable(error);
        }
        QSqlQuery q(db);
        Insert(q,
               QStringLiteral("insert into spesen (iata, Land, Country, Landcode, Europa, SP814, SP1424, SP24, SPNacht) "
                              "values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {
                   {"FRA", "Deutschland", "Germany", "DE", 1, 10, 10, 20, 5},
                   {"MUC", "Deutschland", "Germany", "DE", 1, 10, 10, 20, 5},
                   {"LHR", "Großbritannien", "United Kingdom", "GB", 1, 30, 31, 45, 90},
                   {"JFK", "Vereinigte Staaten", "United States", "US", 0, 40, 41, 60, 180},
                   {"TUN", "Tunesien", "Tunisia", "TN", 0, 20, 21, 30, 70},
                   {"LUX", "Luxemburg", "Luxembourg", "LU", 1, 50, 51, 70, 100},
                   // a row without rates: counts as Europe, pays Luxembourg's
                   {"ZZZ", "Nirgendwo", "Nowhere", "ZZ", 1, 0, 0, 0, 0},
               });
        Insert(q, QStringLiteral("insert into spesen2024 (LandCode, SP814, SP1424, SP24, SPNacht) values (?, ?, ?, ?, ?)"),
               {
                   {"US", 140, 141, 160, 280},
                   {"LU", 150, 151, 170, 200},
                   {"DE", 110, 110, 120, 105},
               });
        Insert(q, QStringLiteral("insert into spesen2019 (LandCode, SP814, SP1424, SP24, SPNacht) values (?, ?, ?, ?, ?)"),
               {
                   {"US", 240, 241, 260, 380},
               });
        ASSERT_TRUE(db.commit());
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// Legs held by duty days, and the rotation's view of them.
class TTestUmlauf {
public:
    explicit TTestUmlauf(int typ = etEinsatz) { Daten.Typ = typ; }

    // A leg of planned local times; it joins the last day, or begins a new one.
    TFlugbuchitem* Leg(const char* von, const char* nach, TDateTime ltStart, TDateTime ltEnde, bool neuerTag = false)
    {
        if (neuerTag || m_schichten.empty()) {
            m_schichten.push_back(std::make_unique<TBaseSchicht>());
            Daten.Schichten << m_schichten.back().get();
        }
        auto* f = new TFlugbuchitem();
        f->Typ = etEinsatz;
        f->Von = QString::fromUtf8(von);
        f->Nach = QString::fromUtf8(nach);
        f->SchichtDatum = DateOf(ltStart);
        f->Plan()->SetUTCStart(LTToUTC(ltStart));
        f->Plan()->SetUTCEnde(LTToUTC(ltEnde));
        m_schichten.back()->Add(f);
        Daten.Legs << f;
        return f;
    }

    static void Ist(TFlugbuchitem* f, TDateTime ltStart, TDateTime ltEnde)
    {
        f->Ist()->SetUTCStart(LTToUTC(ltStart));
        f->Ist()->SetUTCEnde(LTToUTC(ltEnde));
    }

    TSpesenUmlauf Daten;

private:
    std::vector<std::unique_ptr<TBaseSchicht>> m_schichten;
};

class Spesen : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProfilHistorie().Clear();
        MakeCommonDatabase(folder.File(QStringLiteral("Data/quarncomm.s3db")));
        datacom = std::make_unique<TDatacom>();
        ASSERT_TRUE(datacom->IsConnected());
        SetProfil("LH", "FO");
    }
    void TearDown() override
    {
        datacom.reset();
        ProfilHistorie().Clear();
    }

    static void SetProfil(const char* firma, const char* position, const char* homebase = "FRA")
    {
        TProfilStatus& s = ProfilStatus();
        s.AktFirma = QString::fromUtf8(firma);
        s.AktPosition = QString::fromUtf8(position);
        s.AktHomebase = QString::fromUtf8(homebase);
    }

    static void AddProfil(TDateTime datum, const char* firma, const char* position)
    {
        auto p = std::make_unique<TProfil>();
        p->Datum = datum;
        p->Firma = QString::fromUtf8(firma);
        p->Position = QString::fromUtf8(position);
        p->Homebase = QStringLiteral("FRA");
        p->Muster = QStringLiteral("A320");
        ASSERT_NE(ProfilHistorie().Add(std::move(p)), nullptr);
    }

    TTempProgramFolder folder;
    TProfilStatusScope profil;   // the tests' profile changes stay inside
    std::unique_ptr<TDatacom> datacom;
};

TEST_F(Spesen, DayRatesByProfileAndDate)
{
    const struct {
        const char* firma;
        const char* position;
        TDateTime datum;
        double europa, ausserhalb;
    } rows[] = {
        {"LH", "PU", D(2011, 2, 1), 42.00, 48.00},   {"LH", "FB", D(2011, 1, 31), 36.30, 43.97},
        {"LH", "CPT", D(2011, 4, 1), 43.00, 50.00},  {"LH", "FO", D(2011, 4, 1), 42.00, 48.00},
        {"LH", "CPT", D(2011, 3, 31), 37.32, 46.02}, {"LH", "SFO", D(2011, 3, 31), 36.30, 43.97},
        {"RARO", "CPT", D(2020, 1, 1), 43.00, 50.00}, {"CFG", "CPT", D(2020, 1, 1), 37.32, 46.02},
        {"CIB", "FO", D(2020, 1, 1), 36.30, 43.97},   {"LHI", "CPT", D(2009, 1, 1), 37.32, 46.02},
        {"GW", "CPT", D(2020, 1, 1), 54.00, 54.00},   {"GW", "PU", D(2005, 1, 1), 54.00, 54.00},
        {"CLH", "CPT", D(2020, 1, 1), 0, 0},          {"DCS", "FO", D(2020, 1, 1), 0, 0},
        // cabin rates changed on 01.02.2011, two months before the cockpit's
        {"LH", "PU", D(2011, 3, 1), 42.00, 48.00},
    };
    for (const auto& row : rows) {
        SetProfil(row.firma, row.position);
        EXPECT_DOUBLE_EQ(Tagessatz(true, false, row.datum), row.europa) << row.firma << " " << row.position;
        EXPECT_DOUBLE_EQ(Tagessatz(false, false, row.datum), row.ausserhalb) << row.firma << " " << row.position;
    }
    const struct {
        const char* firma;
        const char* position;
        double europa, ausserhalb;
    } alternativ[] = {
        {"LH", "CPT", 73.00, 90.00}, {"LH", "FO", 71.00, 86.00}, {"CFG", "CPT", 73.00, 90.00},
        {"LHI", "FO", 71.00, 86.00}, {"GW", "CPT", 0, 0},         {"CLH", "FO", 0, 0},
    };
    for (const auto& row : alternativ) {
        SetProfil(row.firma, row.position);
        EXPECT_DOUBLE_EQ(Tagessatz(true, true, D(2015, 1, 1)), row.europa) << row.firma;
        EXPECT_DOUBLE_EQ(Tagessatz(false, true, D(2015, 1, 1)), row.ausserhalb) << row.firma;
    }
}

TEST_F(Spesen, YearlyTableOfADate)
{
    const struct {
        int jahr;
        const char* tabelle;
    } rows[] = {
        {1999, ""},           {2000, "spesen2000"}, {2001, "spesen2001"}, {2002, "spesen2002"},
        {2004, "spesen2002"}, {2005, "spesen2005"}, {2007, ""},           {2009, "spesen2009"},
        {2011, "spesen2010"}, {2012, "spesen2012"}, {2018, "spesen2018"}, {2019, "spesen2019"},
        {2022, "spesen2019"}, {2023, "spesen2023"}, {2026, "spesen2026"}, {2027, ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(SpesenJahrTabelle(D(row.jahr, 7, 1)), QLatin1String(row.tabelle)) << row.jahr;
    // every table named exists in the schema
    for (const auto& row : rows) {
        if (*row.tabelle) {
            EXPECT_TRUE(CommonSchema::SpesenJahresTabellen().contains(QLatin1String(row.tabelle)));
        }
    }
}

TEST_F(Spesen, LookUpsOfAirports)
{
    TSpesensatz satz;
    SpesenSatzLesen(QStringLiteral("JFK"), satz);
    EXPECT_TRUE(satz.Valid);
    EXPECT_EQ(satz.Code, QStringLiteral("US"));
    EXPECT_EQ(satz.Land, QStringLiteral("Vereinigte Staaten"));
    EXPECT_EQ(satz.Country, QStringLiteral("United States"));
    EXPECT_FALSE(satz.Europa);
    EXPECT_DOUBLE_EQ(satz.Spesen8, 40);
    EXPECT_DOUBLE_EQ(satz.Spesen14, 41);
    EXPECT_DOUBLE_EQ(satz.Spesen24, 60);
    EXPECT_DOUBLE_EQ(satz.SpesenNacht, 180);

    SpesenJahrLesen(QStringLiteral("spesen2024"), satz);
    EXPECT_DOUBLE_EQ(satz.Spesen8, 140);
    EXPECT_DOUBLE_EQ(satz.Spesen24, 160);
    EXPECT_EQ(satz.Code, QStringLiteral("US"));
    SpesenJahrLesen(QStringLiteral("spesen2023"), satz);   // no row: nothing changes
    EXPECT_DOUBLE_EQ(satz.Spesen8, 140);
    // only the yearly tables are read
    EXPECT_THROW(SpesenJahrLesen(QStringLiteral("spesen where 1=1; --"), satz), EQuarnException);

    SpesenSatzLesen(QStringLiteral("ZZZ"), satz);
    EXPECT_FALSE(satz.Valid);   // a row, but no rate
    EXPECT_EQ(satz.Code, QStringLiteral("ZZ"));
    SpesenSatzLesen(QStringLiteral("QQQ"), satz);
    EXPECT_FALSE(satz.Valid);
    EXPECT_TRUE(satz.Code.isEmpty());

    const struct {
        const char* iata;
        bool aussereuropa, ausland;
    } rows[] = {
        {"FRA", false, false}, {"LHR", false, true}, {"JFK", true, true},
        {"ZZZ", false, true},  {"QQQ", true, true},  // no row: outside Europe and abroad
    };
    for (const auto& row : rows) {
        EXPECT_EQ(IsAussereuropa(QString::fromLatin1(row.iata)), row.aussereuropa) << row.iata;
        EXPECT_EQ(IsAusland(QString::fromLatin1(row.iata)), row.ausland) << row.iata;
    }
    // A run that keeps the rows read answers the same, whatever the order of
    // the places: out and back, a new one between, the same twice.
    const TSpesensatzPuffer puffer;
    for (const int i : {0, 2, 0, 2, 1, 0, 4, 3, 2, 2, 1, 4, 4, 0}) {
        EXPECT_EQ(IsAussereuropa(QString::fromLatin1(rows[i].iata)), rows[i].aussereuropa) << rows[i].iata;
        EXPECT_EQ(IsAusland(QString::fromLatin1(rows[i].iata)), rows[i].ausland) << rows[i].iata;
    }
}

TEST_F(Spesen, PerDiemByLengthCountryAndYear)
{
    const struct {
        const char* iata;
        bool firstOrLast;
        double stunden;
        TDateTime datum;
        double betrag;
        const char* code;
    } rows[] = {
        {"JFK", false, 7, D(2007, 5, 1), 0, "US"},      // under 8 hours
        {"JFK", true, 7, D(2007, 5, 1), 40, "US"},      // ... on the first or last day of a trip
        {"JFK", false, 8, D(2007, 5, 1), 40, "US"},
        {"JFK", false, 13.99, D(2007, 5, 1), 40, "US"},
        {"JFK", false, 14, D(2007, 5, 1), 41, "US"},
        {"JFK", false, 23.99, D(2007, 5, 1), 41, "US"},
        {"JFK", false, 24, D(2007, 5, 1), 60, "US"},
        {"JFK", false, 24, D(2024, 5, 1), 160, "US"},   // the year's own table
        {"JFK", false, 24, D(2021, 5, 1), 260, "US"},   // 2019 to 2022 in spesen2019
        {"JFK", false, 24, D(2025, 5, 1), 60, "US"},    // a yearly table without the country: spesen stands
        {"LHR", false, 10, D(2024, 5, 1), 30, "GB"},
        {"", false, 24, D(2024, 5, 1), 120, "DE"},      // no place: Frankfurt
        {"QQQ", false, 24, D(2020, 5, 1), 70, "LU"},    // unknown: Luxembourg
        {"ZZZ", false, 24, D(2024, 5, 1), 170, "LU"},   // no rates: Luxembourg's of the year
    };
    for (const auto& row : rows) {
        QString code = QStringLiteral("alt");
        EXPECT_DOUBLE_EQ(TagesPauschale(QString::fromLatin1(row.iata), code, row.firstOrLast, Std(row.stunden), row.datum),
                         row.betrag)
            << row.iata << " " << row.stunden << " h";
        EXPECT_EQ(code, QLatin1String(row.code)) << row.iata;
    }
}

TEST_F(Spesen, PartOfADay)
{
    const TDateTime tag = D(2012, 5, 1);
    double used = 0;
    // 8 hours in Europe
    EXPECT_DOUBLE_EQ(AbschnittSpesen("FRA", "FRA", true, tag, tag + Std(7), tag + Std(15), 0, 0, used, false), 28.00);
    EXPECT_DOUBLE_EQ(used, 8);
    // then 8 more hours outside Europe: only the 4 hours left up to 12 are paid
    EXPECT_DOUBLE_EQ(AbschnittSpesen("FRA", "FRA", false, tag, tag + Std(16), tag + Std(24), 0, 0, used, false), 16.00);
    EXPECT_DOUBLE_EQ(used, 12);
    EXPECT_DOUBLE_EQ(AbschnittSpesen("FRA", "FRA", false, tag, tag + Std(16), tag + Std(24), 0, 0, used, false), 0);

    // 14 hours: 12 paid, the full rate
    used = 0;
    EXPECT_DOUBLE_EQ(AbschnittSpesen("FRA", "JFK", false, tag, tag + Std(10), tag + 1, 0, 0, used, false), 48.00);
    EXPECT_DOUBLE_EQ(used, 12);
    // away from base at both ends: the whole day
    used = 0;
    EXPECT_DOUBLE_EQ(AbschnittSpesen("JFK", "JFK", false, tag, tag + Std(3), tag + Std(4), 0, 0, used, false), 48.00);
    // a deadhead at the start counts nothing: 07:00 + 1:00 to 12:00 is 4 hours
    used = 0;
    EXPECT_DOUBLE_EQ(AbschnittSpesen("FRA", "FRA", true, tag, tag + Std(7), tag + Std(12), Std(1), 0, used, false), 14.00);
    // hours round at the half: 7:30 is 8 hours, 7:29 is 7
    used = 0;
    EXPECT_DOUBLE_EQ(AbschnittSpesen("FRA", "FRA", true, tag, tag + Std(7), tag + Std(14.5), 0, 0, used, false), 28.00);
    used = 0;
    EXPECT_DOUBLE_EQ(AbschnittSpesen("FRA", "FRA", true, tag, tag + Std(7), tag + Std(14) + 29.0 / 1440, 0, 0, used, false),
                     24.50);
    // before 01.04.2011 the factor is rounded to cents: 8/12 -> 0.67
    used = 0;
    EXPECT_DOUBLE_EQ(AbschnittSpesen("FRA", "FRA", true, D(2011, 3, 1), D(2011, 3, 1) + Std(7), D(2011, 3, 1) + Std(15), 0,
                                     0, used, false),
                     24.32);
    // Germanwings pays the minutes: 9:30 gives 54.00 x 570 / 1440 = 21.375
    SetProfil("GW", "FO");
    used = 0;
    EXPECT_DOUBLE_EQ(AbschnittSpesen("FRA", "FRA", true, tag, tag + Std(6), tag + Std(15.5), 0, 0, used, false), 21.38);
    EXPECT_DOUBLE_EQ(used, 0);
}

TEST_F(Spesen, HourMethodExamples)
{
    // Lufthansa first officer, day trip FRA-LHR-FRA 07:00 to 15:00 local, all in Europe: 8 hours
    {
        TTestUmlauf u;
        u.Leg("FRA", "LHR", LT(2012, 5, 1, 7, 0), LT(2012, 5, 1, 9, 0));
        u.Leg("LHR", "FRA", LT(2012, 5, 1, 13, 0), LT(2012, 5, 1, 15, 0));
        EXPECT_DOUBLE_EQ(SpesenTag(u.Daten, false, D(2012, 5, 1)), 28.00);
    }
    // the same on 01.03.2011 (winter time): 36.30 x 0.67
    {
        TTestUmlauf u;
        u.Leg("FRA", "LHR", LT(2011, 3, 1, 7, 0), LT(2011, 3, 1, 9, 0));
        u.Leg("LHR", "FRA", LT(2011, 3, 1, 13, 0), LT(2011, 3, 1, 15, 0));
        EXPECT_DOUBLE_EQ(SpesenTag(u.Daten, false, D(2011, 3, 1)), 24.32);
    }
    // FRA-JFK leaving 10:00, a day in New York, back landing on the third morning
    {
        TTestUmlauf u;
        u.Leg("FRA", "JFK", LT(2012, 5, 1, 10, 0), LT(2012, 5, 1, 18, 45));
        u.Leg("JFK", "FRA", LT(2012, 5, 2, 22, 0), LT(2012, 5, 3, 6, 0), true);
        EXPECT_DOUBLE_EQ(SpesenTag(u.Daten, false, D(2012, 5, 1)), 48.00);   // 10:00-24:00, 14 hours, 12 paid
        EXPECT_DOUBLE_EQ(SpesenTag(u.Daten, false, D(2012, 5, 2)), 48.00);   // the whole day away
        EXPECT_DOUBLE_EQ(SpesenTag(u.Daten, false, D(2012, 5, 3)), 24.00);   // 00:00-06:00 outside Europe
    }
    // a day without a leg inside the rotation: 00:00 to 24:00 where the next leg leaves
    {
        TTestUmlauf u;
        u.Leg("FRA", "JFK", LT(2012, 5, 1, 10, 0), LT(2012, 5, 1, 18, 45));
        u.Leg("JFK", "FRA", LT(2012, 5, 3, 22, 0), LT(2012, 5, 4, 6, 0), true);
        EXPECT_DOUBLE_EQ(SpesenTag(u.Daten, false, D(2012, 5, 2)), 48.00);
    }
    // two parts on one day, 7 hours in Europe and 8 hours to Tunis: the second is paid for 5 hours
    {
        TTestUmlauf u;
        u.Leg("FRA", "MUC", LT(2012, 5, 1, 6, 0), LT(2012, 5, 1, 7, 0));
        u.Leg("MUC", "FRA", LT(2012, 5, 1, 12, 0), LT(2012, 5, 1, 13, 0));
        u.Leg("FRA", "TUN", LT(2012, 5, 1, 15, 0), LT(2012, 5, 1, 17, 15));
        u.Leg("TUN", "FRA", LT(2012, 5, 1, 18, 30), LT(2012, 5, 1, 23, 0));
        // 42.00 x 7/12 = 24.50, then 48.00 x 5/12 = 20.00 (without the rule 32.00, the day then capped at 48.00)
        EXPECT_DOUBLE_EQ(SpesenTag(u.Daten, false, D(2012, 5, 1)), 44.50);
    }
    // less than two hours at base between the legs: one part of 17 hours, the day rate
    {
        TTestUmlauf u;
        u.Leg("FRA", "MUC", LT(2012, 5, 1, 6, 0), LT(2012, 5, 1, 7, 0));
        u.Leg("MUC", "FRA", LT(2012, 5, 1, 12, 0), LT(2012, 5, 1, 13, 0));
        u.Leg("FRA", "LHR", LT(2012, 5, 1, 14, 59), LT(2012, 5, 1, 17, 15));
        u.Leg("LHR", "FRA", LT(2012, 5, 1, 20, 30), LT(2012, 5, 1, 23, 0));
        EXPECT_DOUBLE_EQ(SpesenTag(u.Daten, false, D(2012, 5, 1)), 42.00);
    }
}

TEST_F(Spesen, GermanwingsByTheMinute)
{
    SetProfil("GW", "FO");
    // reporting an hour before 07:00, the actual landing 15:00 plus 30 minutes: 9:30 away
    TTestUmlauf u;
    TFlugbuchitem* hin = u.Leg("FRA", "LHR", LT(2016, 5, 1, 7, 0), LT(2016, 5, 1, 8, 30));
    TFlugbuchitem* zurueck = u.Leg("LHR", "FRA", LT(2016, 5, 1, 13, 0), LT(2016, 5, 1, 14, 40));
    TTestUmlauf::Ist(zurueck, LT(2016, 5, 1, 13, 10), LT(2016, 5, 1, 15, 0));
    EXPECT_DOUBLE_EQ(SpesenTag(u.Daten, false, D(2016, 5, 1)), 21.38);
    // as a deadhead passenger there is no reporting time and no time after the flight
    hin->DH = true;
    zurueck->DH = true;
    // 07:00 to 15:00 = 8:00
    EXPECT_DOUBLE_EQ(SpesenTag(u.Daten, false, D(2016, 5, 1)), 18.00);
}

TEST_F(Spesen, RotationTypesAndCompanies)
{
    auto tagesflug = [](int typ) {
        auto u = std::make_unique<TTestUmlauf>(typ);
        u->Leg("FRA", "FRA", LT(2015, 5, 1, 8, 0), LT(2015, 5, 1, 14, 0));
        return u;
    };
    const struct {
        int typ;
        const char* firma;
        double betrag;
    } rows[] = {
        {etEinsatz, "LH", 21.00},     // 6 hours: 42.00 / 2
        {etUrlaub, "LH", 0},          // leave
        {etSonstiges, "LH", 0},
        {etSimulator, "LH", 0},       // a simulator duty pays only parts that ended at base before
        {etSimulator, "LHI", 0},
        {etSimulator, "CFG", 18.15},  // Condor pays it: 36.30 / 2
        {etEinsatz, "DCS", 0},        // a company without allowance rules
    };
    for (const auto& row : rows) {
        SetProfil(row.firma, "FO");
        auto u = tagesflug(row.typ);
        EXPECT_DOUBLE_EQ(SpesenTag(u->Daten, false, D(2015, 5, 1)), row.betrag) << row.typ << " " << row.firma;
    }
    SetProfil("LH", "FO");
    TTestUmlauf leer;
    EXPECT_DOUBLE_EQ(SpesenTag(leer.Daten, false, D(2015, 5, 1)), 0);
}

TEST_F(Spesen, RotationUsesTheProfileOfItsOwnStart)
{
    // first officer at Lufthansa, then at Germanwings; today's profile is Germanwings
    AddProfil(D(2008, 1, 1), "LH", "FO");
    AddProfil(D(2015, 1, 1), "GW", "CPT");
    SetProfilDatum(D(2024, 6, 15));
    ASSERT_EQ(AktFirma(), QStringLiteral("GW"));

    TTestUmlauf u;
    u.Leg("FRA", "LHR", LT(2012, 5, 1, 7, 0), LT(2012, 5, 1, 9, 0));
    u.Leg("LHR", "FRA", LT(2012, 5, 1, 13, 0), LT(2012, 5, 1, 15, 0));
    u.Daten.ProfilDatum = D(2012, 5, 1);
    EXPECT_DOUBLE_EQ(SpesenTag(u.Daten, false, D(2012, 5, 1)), 28.00);   // the Lufthansa rate of then
    EXPECT_EQ(AktFirma(), QStringLiteral("GW"));                           // the caller's profile stays
    EXPECT_EQ(AktPosition(), QStringLiteral("CPT"));

    // without a profile date the caller's profile is used: Germanwings, 06:00 to 15:00
    u.Daten.ProfilDatum = 0;
    EXPECT_DOUBLE_EQ(SpesenTag(u.Daten, false, D(2012, 5, 1)), 20.25);
}

TEST_F(Spesen, StoredRotationUsesTheProfileOfItsStart)
{
    // a Lufthansa first officer then, a Germanwings captain today (as a rebuild leaves it)
    AddProfil(D(2008, 1, 1), "LH", "FO");
    AddProfil(D(2015, 1, 1), "GW", "CPT");
    SetProfilDatum(D(2024, 6, 15));

    TUmlObj uml;
    uml.Typ = etEinsatz;
    auto leg = [](const char* von, const char* nach, TDateTime ltStart, TDateTime ltEnde) {
        auto* f = new TFlugbuchitem();
        f->Typ = etEinsatz;
        f->Von = QString::fromUtf8(von);
        f->Nach = QString::fromUtf8(nach);
        f->Plan()->SetUTCStart(LTToUTC(ltStart));
        f->Plan()->SetUTCEnde(LTToUTC(ltEnde));
        f->SchichtDatum = DateOf(f->Plan()->UTCStart());
        return f;
    };
    ASSERT_TRUE(uml.AddFlug(leg("FRA", "JFK", LT(2012, 5, 1, 10, 0), LT(2012, 5, 1, 18, 45))));
    ASSERT_TRUE(uml.AddFlug(leg("JFK", "FRA", LT(2012, 5, 2, 22, 0), LT(2012, 5, 3, 6, 0))));
    uml.Datum()->SetUTCStart(uml.FlugList()->FirstFlug()->Plan()->UTCStart());
    uml.Datum()->SetUTCEnde(uml.FlugList()->LastFlug()->Plan()->UTCEnde());
    ASSERT_EQ(uml.SchichtList()->Count(), 2);

    EXPECT_DOUBLE_EQ(SpesenUmlauf(uml, false, D(2012, 5, 1)), 48.00);   // not Germanwings' 54.00
    EXPECT_DOUBLE_EQ(SpesenUmlauf(uml, false, D(2012, 5, 2)), 48.00);
    EXPECT_DOUBLE_EQ(SpesenUmlauf(uml, false, D(2012, 5, 3)), 24.00);
    EXPECT_EQ(AktFirma(), QStringLiteral("GW"));

    double laenge = 0;
    QString code;
    QString ort;
    EXPECT_DOUBLE_EQ(SpesenUmlaufCLH(uml, laenge, code, ort, 0, 0, D(2012, 5, 2)), 60);   // 2012 has no table of its own
    EXPECT_EQ(ort, QStringLiteral("JFK"));
    EXPECT_EQ(code, QStringLiteral("US"));

    // a simulator-type rotation of Lufthansa pays nothing for the part that did not end at base
    uml.Typ = etSimulator;
    EXPECT_DOUBLE_EQ(SpesenUmlauf(uml, false, D(2012, 5, 1)), 0);
    uml.Typ = etUrlaub;
    EXPECT_DOUBLE_EQ(SpesenUmlauf(uml, false, D(2012, 5, 1)), 0);
}

TEST_F(Spesen, PerDiemOfTheDaysOfARotation)
{
    double laenge = -1;
    QString code;
    QString ort;
    // a trip of two duty days, 2024: FRA-JFK, a night, JFK-FRA landing on the third morning
    TTestUmlauf u;
    u.Leg("FRA", "JFK", LT(2024, 5, 1, 10, 0), LT(2024, 5, 1, 18, 45));
    u.Leg("JFK", "FRA", LT(2024, 5, 2, 22, 0), LT(2024, 5, 3, 6, 0), true);
    const struct {
        TDateTime tag;
        double betrag, stunden;
        const char* ort;
    } rows[] = {
        {D(2024, 4, 30), 0, 0, ""},
        {D(2024, 5, 1), 141, 14, "JFK"},   // 10:00-24:00, arrived abroad
        {D(2024, 5, 2), 160, 24, "JFK"},
        {D(2024, 5, 3), 140, 6, "JFK"},    // 6 hours on the last day: the 8-hour rate
        {D(2024, 5, 4), 0, 0, ""},
    };
    for (const auto& row : rows) {
        EXPECT_DOUBLE_EQ(SpesenTagCLH(u.Daten, laenge, code, ort, 0, 0, row.tag), row.betrag) << DateOf(row.tag);
        EXPECT_NEAR(laenge * 24, row.stunden, 1e-6) << DateOf(row.tag);
        EXPECT_EQ(ort, QLatin1String(row.ort)) << DateOf(row.tag);
        EXPECT_EQ(code, QLatin1String(row.betrag > 0 ? "US" : "")) << DateOf(row.tag);
    }
    // travel before and after widens the absence: 08:30 to 24:00 on the first day
    SpesenTagCLH(u.Daten, laenge, code, ort, Std(1.5), Std(1), D(2024, 5, 1));
    EXPECT_NEAR(laenge * 24, 15.5, 1e-6);
    SpesenTagCLH(u.Daten, laenge, code, ort, Std(1.5), Std(1), D(2024, 5, 3));
    EXPECT_NEAR(laenge * 24, 7, 1e-6);
}

TEST_F(Spesen, PerDiemOfASingleDutyDay)
{
    double laenge = 0;
    QString code;
    QString ort;
    // exactly 8 hours away: nothing
    {
        TTestUmlauf u;
        u.Leg("FRA", "LHR", LT(2024, 5, 1, 7, 0), LT(2024, 5, 1, 9, 0));
        TFlugbuchitem* zurueck = u.Leg("LHR", "FRA", LT(2024, 5, 1, 13, 0), LT(2024, 5, 1, 15, 0));
        EXPECT_DOUBLE_EQ(SpesenTagCLH(u.Daten, laenge, code, ort, 0, 0, D(2024, 5, 1)), 0);
        EXPECT_DOUBLE_EQ(laenge, 0);
        // a minute more: the 8-hour rate of London, the place of the day
        TTestUmlauf::Ist(zurueck, LT(2024, 5, 1, 13, 0), LT(2024, 5, 1, 15, 1));
        EXPECT_DOUBLE_EQ(SpesenTagCLH(u.Daten, laenge, code, ort, 0, 0, D(2024, 5, 1)), 30);
        EXPECT_EQ(ort, QStringLiteral("LHR"));
        EXPECT_EQ(code, QStringLiteral("GB"));
    }
    // a night duty 20:00-06:00: more of it lies after midnight, so the per-diem belongs to the second date
    {
        TTestUmlauf u;
        u.Leg("FRA", "LHR", LT(2024, 5, 1, 20, 0), LT(2024, 5, 1, 22, 0));
        u.Leg("LHR", "FRA", LT(2024, 5, 2, 4, 0), LT(2024, 5, 2, 6, 0));
        EXPECT_DOUBLE_EQ(SpesenTagCLH(u.Daten, laenge, code, ort, 0, 0, D(2024, 5, 1)), 0);
        EXPECT_NEAR(laenge * 24, 10, 1e-6);
        EXPECT_DOUBLE_EQ(SpesenTagCLH(u.Daten, laenge, code, ort, 0, 0, D(2024, 5, 2)), 30);
        EXPECT_EQ(ort, QStringLiteral("LHR"));
        // 16:00-02:00: the first date
        TTestUmlauf v;
        v.Leg("FRA", "LHR", LT(2024, 5, 1, 16, 0), LT(2024, 5, 1, 18, 0));
        v.Leg("LHR", "FRA", LT(2024, 5, 2, 0, 0), LT(2024, 5, 2, 2, 0));
        EXPECT_DOUBLE_EQ(SpesenTagCLH(v.Daten, laenge, code, ort, 0, 0, D(2024, 5, 1)), 30);
        EXPECT_DOUBLE_EQ(SpesenTagCLH(v.Daten, laenge, code, ort, 0, 0, D(2024, 5, 2)), 0);
    }
}

TEST_F(Spesen, CityLinePaysThePerDiem)
{
    SetProfil("CLH", "FO");
    TTestUmlauf u;
    u.Leg("FRA", "LHR", LT(2024, 5, 1, 7, 0), LT(2024, 5, 1, 9, 0));
    TFlugbuchitem* zurueck = u.Leg("LHR", "FRA", LT(2024, 5, 1, 13, 0), LT(2024, 5, 1, 15, 0));
    // landing 25 minutes late: the planned end counts, 8 hours, nothing
    TTestUmlauf::Ist(zurueck, LT(2024, 5, 1, 13, 0), LT(2024, 5, 1, 15, 25));
    EXPECT_DOUBLE_EQ(SpesenTag(u.Daten, false, D(2024, 5, 1)), 0);
    // 31 minutes late: the actual end counts
    TTestUmlauf::Ist(zurueck, LT(2024, 5, 1, 13, 0), LT(2024, 5, 1, 15, 31));
    EXPECT_DOUBLE_EQ(SpesenTag(u.Daten, false, D(2024, 5, 1)), 30);
    // the detail tab's call gives the same with the place
    double laenge = 0;
    QString code;
    QString ort;
    EXPECT_DOUBLE_EQ(SpesenTagCLH(u.Daten, laenge, code, ort, 0, Std(3), D(2024, 5, 1)), 30);
    EXPECT_NEAR(laenge * 24, 8.0 + 31.0 / 60, 1e-6);   // after-duty time does not widen a CityLine absence
}

TEST_F(Spesen, LegTimesOnADay)
{
    TTestUmlauf u;
    TFlugbuchitem* hin = u.Leg("FRA", "JFK", LT(2024, 5, 1, 22, 0), LT(2024, 5, 2, 6, 0));
    TFlugbuchitem* weiter = u.Leg("JFK", "BOS", LT(2024, 5, 2, 10, 0), LT(2024, 5, 2, 11, 0));
    const TDateTime tag1 = D(2024, 5, 1);
    const TDateTime tag2 = D(2024, 5, 2);
    EXPECT_NEAR(LegBeginnAmTag(*hin, tag1), LT(2024, 5, 1, 22, 0), 1e-9);
    EXPECT_DOUBLE_EQ(LegEndeAmTag(*hin, tag1), tag1 + 1);          // runs past midnight
    EXPECT_DOUBLE_EQ(LegBeginnAmTag(*hin, tag2), tag2);            // carried over from the day before
    EXPECT_NEAR(LegEndeAmTag(*hin, tag2), LT(2024, 5, 2, 6, 0), 1e-9);
    EXPECT_DOUBLE_EQ(LegBeginnAmTag(*hin, D(2024, 5, 3)), -1);
    EXPECT_DOUBLE_EQ(LegBeginnAmTag(*weiter, tag2), tag2);         // leaves from an outstation: the whole morning
    EXPECT_NEAR(LegDauerAmTag(*hin, tag1), Std(2), 1e-9);
    EXPECT_NEAR(LegDauerAmTag(*hin, tag2), Std(6), 1e-9);
    // the actual end replaces the planned one once entered
    TTestUmlauf::Ist(hin, LT(2024, 5, 1, 22, 30), LT(2024, 5, 2, 6, 40));
    EXPECT_NEAR(LegEndeAmTag(*hin, tag2), LT(2024, 5, 2, 6, 40), 1e-9);
    EXPECT_NEAR(LegDauerAmTag(*hin, tag2), Std(6) + 40.0 / 1440, 1e-9);
}

}   // namespace
