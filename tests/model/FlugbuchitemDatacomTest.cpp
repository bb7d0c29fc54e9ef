// Logbook legs against a small common database: local times at airports,
// long-haul by destination for cabin crew, distance, the fast route by the
// departure airport's clock, delay texts, and the aircraft type found by
// registration with the profile of the leg's day.
#include "model/Flugbuchitem.h"

#include "core/Airport.h"
#include "core/Aktuell.h"
#include "core/CommonSchema.h"
#include "core/Datacom.h"
#include "core/EinsatzTyp.h"
#include "core/FormatSettings.h"
#include "core/Profil.h"
#include "tests/support/SqlFixture.h"
#include "tests/support/TempProgramFolder.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>
#include <gtest/gtest.h>

#include <memory>

namespace {

TDateTime D(int y, int m, int d)
{
    return EncodeDate(y, m, d);
}

TDateTime DT(int y, int m, int d, int h, int n)
{
    return EncodeDate(y, m, d) + EncodeTime(h, n, 0, 0);
}

double Min(double dayFraction)
{
    return static_cast<double>(DurationToMSecs(dayFraction)) / 60000.0;
}

#define EXPECT_ZEIT(a, b) EXPECT_EQ(DateTimeToStr(a), DateTimeToStr(b))


// The shipped tables the leg reads, with a few rows each.
void MakeCommonDatabase(const QString& file)
{
    const QString name = QStringLiteral("flugbuchitem-setup");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        for (const char* t : {"airports", "aircraft", "delaycodes"}) {
            QString error;
            ASSERT_TRUE(CommonSchema::CreateTable(db, *CommonSchema::Tabelle(QString::fromLatin1(t)), &error))
                << qPrintable(error);
        }
        QSqlQuery q(db);
        Insert(q,
               QStringLiteral("insert into airports (AIRPKurz, AIRPLang, Name, lat, lon, Europa, Timezone) "
                              "values (?, ?, ?, ?, ?, ?, ?)"),
               {
                   {"FRA", "EDDF", "Frankfurt/Main", 50.0333, 8.5706, 1, "Europe/Berlin"},
                   {"MUC", "EDDM", "Muenchen", 48.3538, 11.7861, 1, "Europe/Berlin"},
                   {"DUB", "EIDW", "Dublin", 53.4213, -6.2701, 1, "Europe/Dublin"},
                   {"JFK", "KJFK", "John F. Kennedy Intl", 40.6397, -73.7789, 0, "America/New_York"},
               });
        Insert(q, QStringLiteral("insert into aircraft (Tailsign, Type, Von, Bis) values (?, ?, ?, ?)"),
               {
                   {"D-AIBC", "A320", "2010-01-01", "2030-12-31"},
                   {"D-ABEA", "B737", "2010-01-01", "2030-12-31"},
                   {"D-AIXX", "A321", "2020-01-01", "2020-12-31"},
               });
        Insert(q, QStringLiteral("insert into delaycodes (code, Bezeichnung) values (?, ?)"),
               {
                   {93, "Aircraft rotation"},
                   {41, "Technical defect"},
               });
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

class FlugbuchitemDatacom : public ::testing::Test {
protected:
    void SetUp() override
    {
        TAirport::FreeAirportCache();
        ProfilHistorie().Clear();
        Aktuell().SetAktDay(D(2024, 6, 15));
        MakeCommonDatabase(folder.File(QStringLiteral("Data/quarncomm.s3db")));
        datacom = std::make_unique<TDatacom>();
        ASSERT_TRUE(datacom->IsConnected());
    }
    void TearDown() override
    {
        TAirport::FreeAirportCache();
        datacom.reset();
        ProfilHistorie().Clear();
    }

    static void SetProfil(const char* firma, const char* position, const char* homebase, const char* muster)
    {
        TProfilStatus& s = ProfilStatus();
        s.AktFirma = QString::fromUtf8(firma);
        s.AktPosition = QString::fromUtf8(position);
        s.AktHomebase = QString::fromUtf8(homebase);
        s.AktMuster = QString::fromUtf8(muster);
        s.AktLangstrecke = false;
    }

    static std::unique_ptr<TFlugbuchitem> Leg(const char* von, const char* nach, TDateTime start, int dauerMin)
    {
        auto f = std::make_unique<TFlugbuchitem>();
        f->Typ = etEinsatz;
        f->Von = QString::fromUtf8(von);
        f->Nach = QString::fromUtf8(nach);
        f->Plan()->SetUTCStart(start);
        f->Plan()->SetUTCEnde(start + dauerMin / DateTimeConst::MinsPerDay);
        return f;
    }

    TTempProgramFolder folder;
    TProfilStatusScope profil;   // the tests' profile changes stay inside
    std::unique_ptr<TDatacom> datacom;
};

TEST_F(FlugbuchitemDatacom, LocalTimesAtTheAirports)
{
    auto winter = Leg("JFK", "FRA", DT(2024, 1, 15, 22, 0), 7 * 60 + 30);
    EXPECT_ZEIT(winter->LTDep(), DT(2024, 1, 15, 17, 0));    // New York UTC-5
    EXPECT_ZEIT(winter->LTDest(), DT(2024, 1, 16, 6, 30));   // Frankfurt UTC+1

    auto sommer = Leg("JFK", "DUB", DT(2024, 7, 15, 22, 0), 6 * 60 + 30);
    EXPECT_ZEIT(sommer->LTDep(), DT(2024, 7, 15, 18, 0));    // UTC-4
    EXPECT_ZEIT(sommer->LTDest(), DT(2024, 7, 16, 5, 30));   // Dublin UTC+1 in summer

    // An airport the table does not know shows Central European time.
    auto fremd = Leg("XYZ", "", DT(2024, 7, 15, 22, 0), 60);
    EXPECT_ZEIT(fremd->LTDep(), DT(2024, 7, 16, 0, 0));
    EXPECT_ZEIT(fremd->LTDest(), DT(2024, 7, 16, 1, 0));
}

TEST_F(FlugbuchitemDatacom, CabinCrewFlyLongHaulOutsideEurope)
{
    SetProfil("LH", "PU", "FRA", "A320");
    EXPECT_TRUE(Leg("FRA", "JFK", DT(2024, 3, 1, 10, 0), 500)->isLangstrecke());
    EXPECT_TRUE(Leg("JFK", "FRA", DT(2024, 3, 1, 10, 0), 500)->isLangstrecke());
    EXPECT_FALSE(Leg("FRA", "DUB", DT(2024, 3, 1, 10, 0), 120)->isLangstrecke());

    SetProfil("LH", "FO", "FRA", "A320");   // cockpit: the profile's type decides
    EXPECT_FALSE(Leg("FRA", "JFK", DT(2024, 3, 1, 10, 0), 500)->isLangstrecke());
}

TEST_F(FlugbuchitemDatacom, GetEntfernung)
{
    double nm = 0;
    const double km = Leg("FRA", "JFK", DT(2024, 3, 1, 10, 0), 500)->GetEntfernung(nm);
    EXPECT_NEAR(km, 6189.4, 1.0);
    EXPECT_NEAR(nm, 3339.8, 1.0);
    nm = 1;
    EXPECT_EQ(Leg("FRA", "FRA", DT(2024, 3, 1, 10, 0), 10)->GetEntfernung(nm), 0);
    EXPECT_EQ(nm, 0);
}

// The fast-route limit goes by the clock at the departure airport, not by
// Central European time: the cases below come out the other way in CET.
TEST_F(FlugbuchitemDatacom, IsSchnellstreckeByTheDepartureAirportsClock)
{
    SetProfil("LH", "FO", "FRA", "A320");
    auto leg = [](TDateTime startUTC, int dauerMin) {
        auto f = Leg("JFK", "FRA", startUTC, dauerMin);
        f->Muster = QStringLiteral("B744");
        return f;
    };
    // 60 minutes report time away from home base, 30 post-flight.
    auto morgens = leg(DT(2024, 1, 15, 15, 0), 12 * 60 + 25);   // 10:00 New York: limit 14:00
    ASSERT_EQ(Min(morgens->Briefingzeit() + morgens->Nacharbeitszeit()), 90);
    EXPECT_FALSE(morgens->isSchnellstrecke());                  // 13:55 (CET 16:00 would allow 13:50)
    EXPECT_TRUE(leg(DT(2024, 1, 15, 15, 0), 12 * 60 + 35)->isSchnellstrecke());

    EXPECT_FALSE(leg(DT(2024, 1, 16, 1, 0), 11 * 60)->isSchnellstrecke());   // 20:00 New York: 12:30 <= 12:50
    EXPECT_TRUE(leg(DT(2024, 1, 16, 1, 0), 11 * 60 + 30)->isSchnellstrecke());
}

TEST_F(FlugbuchitemDatacom, FormatDelayShowsTheTextsOfKnownCodes)
{
    const QChar c6 = BemerkungTrenner;
    TFlugbuchitem f;
    f.Bemerkung = QStringLiteral("Delay(93/15") + c6 + QStringLiteral("41/5)Hotel(Inn)Nice trip");
    EXPECT_EQ(f.FormatDelay(), QStringLiteral("15 min. Aircraft rotation\r5 min. Technical defect"));

    f.SetDelay(QStringLiteral("99/7") + c6 + QStringLiteral("41/5") + c6 + QStringLiteral("99/3"));
    EXPECT_EQ(f.FormatDelay(), QStringLiteral("5 min. Technical defect"));   // unknown codes left out

    f.SetDelay(QString());
    EXPECT_TRUE(f.FormatDelay().isEmpty());
}

// FindMuster selects the profile of the leg's planned UTC start date and
// leaves it selected: the registration is completed with that profile's
// aircraft type, and what is read after it reads that profile too.
TEST_F(FlugbuchitemDatacom, FindMusterWithTheProfileOfTheLegsDay)
{
    auto eintrag = [](TDateTime datum, const char* muster) {
        auto p = std::make_unique<TProfil>();
        p->Datum = datum;
        p->Firma = QStringLiteral("LH");
        p->Position = QStringLiteral("FO");
        p->Homebase = QStringLiteral("FRA");
        p->Muster = QString::fromUtf8(muster);
        ProfilHistorie().Add(std::move(p));
    };
    eintrag(D(2010, 1, 1), "A320");
    eintrag(D(2016, 1, 1), "B737");

    auto a320 = Leg("FRA", "MUC", DT(2014, 5, 10, 8, 0), 60);
    a320->KZ = QStringLiteral("BC");
    EXPECT_EQ(a320->FindMuster(), QStringLiteral("A320"));   // BC -> D-AIBC
    EXPECT_EQ(a320->Muster, QStringLiteral("A320"));
    EXPECT_EQ(a320->KZ, QStringLiteral("BC"));               // the entry stays as written
    EXPECT_EQ(AktMuster(), QStringLiteral("A320"));
    ASSERT_NE(AktProfil(), nullptr);
    EXPECT_EQ(AktProfil()->Datum, D(2010, 1, 1));

    auto b737 = Leg("FRA", "MUC", DT(2017, 5, 10, 8, 0), 60);
    b737->KZ = QStringLiteral("EA");
    EXPECT_EQ(b737->FindMuster(), QStringLiteral("B737"));   // EA -> D-ABEA
    EXPECT_EQ(AktMuster(), QStringLiteral("B737"));
    EXPECT_EQ(AktProfil()->Datum, D(2016, 1, 1));

    // The same short form in the A320 years reads D-ANEA, which is not registered.
    auto frueher = Leg("FRA", "MUC", DT(2014, 5, 10, 8, 0), 60);
    frueher->KZ = QStringLiteral("EA");
    frueher->Muster = QStringLiteral("B737");
    EXPECT_TRUE(frueher->FindMuster().isEmpty());
    EXPECT_TRUE(frueher->Muster.isEmpty());
    EXPECT_EQ(AktMuster(), QStringLiteral("A320"));

    // A leave day neither looks up nor selects a profile.
    auto urlaub = Leg("FRA", "", DT(2017, 5, 10, 8, 0), 60);
    urlaub->Typ = etUrlaub;
    urlaub->KZ = QStringLiteral("EA");
    EXPECT_TRUE(urlaub->FindMuster().isEmpty());
    EXPECT_EQ(AktMuster(), QStringLiteral("A320"));

    // A standby-at-airport row of another type does.
    auto standby = Leg("FRA", "", DT(2017, 5, 10, 8, 0), 60);
    standby->Typ = etReserve;
    standby->StandbyAirport = true;
    standby->KZ = QStringLiteral("D-ABEA");
    EXPECT_EQ(standby->FindMuster(), QStringLiteral("B737"));
    EXPECT_EQ(AktMuster(), QStringLiteral("B737"));
}

TEST_F(FlugbuchitemDatacom, FindMusterAsksTheRegisterForTheLocalStartDate)
{
    // D-AIXX is registered for 2020 only; 31.12.2019 23:30 UTC is 01.01.2020 locally.
    auto silvester = Leg("FRA", "MUC", DT(2019, 12, 31, 23, 30), 60);
    silvester->KZ = QStringLiteral("D-AIXX");
    EXPECT_EQ(silvester->FindMuster(), QStringLiteral("A321"));

    auto frueher = Leg("FRA", "MUC", DT(2019, 12, 31, 22, 30), 60);
    frueher->KZ = QStringLiteral("D-AIXX");
    EXPECT_TRUE(frueher->FindMuster().isEmpty());

    // Actual times decide once entered.
    frueher->Ist()->SetUTCStart(DT(2019, 12, 31, 23, 5));
    frueher->Ist()->SetUTCEnde(DT(2020, 1, 1, 0, 10));
    EXPECT_EQ(frueher->FindMuster(), QStringLiteral("A321"));
}

// A caller that must keep its own profile selection (a worker, or a view
// showing another month) runs the look-up inside a profile scope.
TEST_F(FlugbuchitemDatacom, FindMusterInsideAScopeLeavesTheCallersProfile)
{
    auto p = std::make_unique<TProfil>();
    p->Datum = D(2016, 1, 1);
    p->Firma = QStringLiteral("LH");
    p->Position = QStringLiteral("FO");
    p->Homebase = QStringLiteral("FRA");
    p->Muster = QStringLiteral("B737");
    ProfilHistorie().Add(std::move(p));
    SetProfil("CFG", "CPT", "MUC", "A330");

    auto f = Leg("FRA", "MUC", DT(2017, 5, 10, 8, 0), 60);
    f->KZ = QStringLiteral("BEA");
    {
        TProfilStatusScope scope;
        EXPECT_EQ(f->FindMuster(), QStringLiteral("B737"));
        EXPECT_EQ(AktFirma(), QStringLiteral("LH"));
    }
    EXPECT_EQ(AktFirma(), QStringLiteral("CFG"));
    EXPECT_EQ(AktMuster(), QStringLiteral("A330"));
    EXPECT_EQ(f->Muster, QStringLiteral("B737"));
}

}   // namespace
