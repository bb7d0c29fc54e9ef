// Airport operating information: the type list and the mark texts, the
// parser's steps for runways, approaches and alternates, storing and reading
// back, and the list of all airports with its keys, filter and letters.
#include "model/LOA.h"
#include "model/LOAList.h"

#include "core/CommonSchema.h"
#include "core/Datacom.h"
#include "tests/support/SqlFixture.h"
#include "tests/support/TempProgramFolder.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Renders each runway as "[ID] length: approaches" with Typ/CMin/DMin per approach and runways
// joined by " | ". One string then checks IDs, lengths and approach order at once.
std::string Runways(const TLOA& loa)
{
    QStringList s;
    for (const auto& r : loa.RWYs) {
        QStringList a;
        for (const auto& ap : r->Approaches)
            a << ap->Typ + QLatin1Char('/') + ap->CMin + QLatin1Char('/') + ap->DMin;
        s << QStringLiteral("[%1] %2: %3").arg(r->ID).arg(r->length).arg(a.join(QStringLiteral(", ")));
    }
    return s.join(QStringLiteral(" | ")).toStdString();
}

TEST(LOA, TypesByPosition)
{
    TLOA loa;
    // With no type list, lookups give -1 and an empty string.
    EXPECT_EQ(loa.IndexofAirtype(QStringLiteral("A320")), -1);
    EXPECT_EQ(loa.GetAirType(1), QString());
    loa.SetAirTypes(QStringLiteral("737;A320;A380"));
    // Positions are 1-based: 737 is 1, A320 is 2 and A380 is 3, and IndexofAirtype answers in the
    // same numbering.
    EXPECT_EQ(loa.GetAirType(2), QStringLiteral("A320"));
    EXPECT_EQ(loa.GetAirType(4), QString());
    EXPECT_EQ(loa.IndexofAirtype(QStringLiteral("A380")), 3);
    EXPECT_EQ(loa.IndexofAirtype(QStringLiteral("744")), -1);
    loa.SetAirType(2, QStringLiteral("A319"));
    EXPECT_EQ(loa.AirTypes(), QStringLiteral("737;A319;A380"));
    loa.SetAirType(6, QStringLiteral("744"));   // the gap is not filled
    EXPECT_EQ(loa.AirTypes(), QStringLiteral("737;A319;A380;744"));
    loa.SetPresetAirType(QStringLiteral("A380"));
    // PresetIdx is the 1-based position of the preset type, here 3 for A380.
    EXPECT_EQ(loa.PresetIdx(), 3);
}

TEST(LOA, MarksTakeTheSecondCharacterOfTheirCell)
{
    // Each case sets one mark on a fresh record and compares the whole 12-character text. Position
    // 1 is the first character, and only positions 1 to 11 can be set.
    struct Fall {
        int index;
        const char* wert;
        const char* marken;   // the qualification text afterwards
    } faelle[] = {
        {1, " X", "X           "},
        {3, "-Y", "  Y         "},
        {2, "Z", "            "},    // one character: a blank, never a NUL
        {2, "", "            "},     // nothing given: unchanged
        {0, " X", "            "},
        {12, " X", "            "},  // the last position is never set
        {11, " X", "          X "},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.index);
        TLOA loa;
        loa.Setqualification(f.index, QString::fromLatin1(f.wert));
        EXPECT_EQ(loa.Qualifications().toStdString(), f.marken);
        // A one-character or empty value must never put a NUL character into the text.
        EXPECT_FALSE(loa.Qualifications().contains(QChar(0)));
    }
    TLOA loa;
    // Performance and handling marks follow the same rule: the second character of the given text
    // is stored.
    loa.SetPerformance(2, QStringLiteral(" P"));
    loa.Sethandling(3, QStringLiteral(" H"));
    EXPECT_EQ(loa.GetPerformance(2), QStringLiteral("P"));
    EXPECT_EQ(loa.Gethandling(3), QStringLiteral("H"));
    // Getqualification outside 1 to 12 gives an empty string. Position 12 exists but holds the
    // blank.
    EXPECT_EQ(loa.Getqualification(0), QString());
    EXPECT_EQ(loa.Getqualification(13), QString());
    EXPECT_EQ(loa.Getqualification(12), QStringLiteral(" "));
}

TEST(LOA, RunwaysAndTheirApproaches)
{
    TLOA loa;
    // Approaches and minima go to the runway and approach added last, so before any runway they
    // are dropped.
    loa.addApproach(QStringLiteral("ILS"));   // no runway yet: nothing
    // The runway ID is the text before "Length", trailing blank included, and the length is the
    // number after it. A non-numeric length such as "abc" gives 0.
    loa.AddRWY(QStringLiteral("07L Length 4000 m"));
    loa.addApproach(QStringLiteral(" ILS CAT I "));
    loa.AddCMin(QStringLiteral("200/550"));
    loa.addDMin(QStringLiteral("200/550"));
    loa.AddRWY(QStringLiteral("25R"));          // no "Length": the whole text, 0 m
    loa.addApproach(QStringLiteral("VOR"));
    // A runway text already present adds no runway; the following RNAV is appended to the first
    // 07L.
    loa.AddRWY(QStringLiteral("07L Length 4000 m"));   // the same runway again
    loa.addApproach(QStringLiteral("RNAV"));
    loa.AddCMin(QStringLiteral("300/1500"));
    loa.AddRWY(QStringLiteral("18 Length abc"));
    // An empty approach text adds no approach, so the CMin after it has nothing to fill and 18
    // ends without approaches.
    loa.addApproach(QString());
    loa.AddCMin(QStringLiteral("lost"));        // no approach being filled
    // After an empty runway text, a following approach is stored on no runway, not even on 18.
    loa.AddRWY(QString());
    loa.addApproach(QStringLiteral("lost too"));
    EXPECT_EQ(Runways(loa), "[07L ] 4000: ILS CAT I/200/550/200/550, RNAV/300/1500/ | [25R] 0: VOR// | [18 ] 0: ");
    EXPECT_NE(loa.FindRWY(QStringLiteral("25R")), nullptr);
    // FindRWY matches the stored ID exactly, so "07L" without the trailing blank is not found.
    EXPECT_EQ(loa.FindRWY(QStringLiteral("07L")), nullptr);   // the ID is the text as given
}

TEST(LOA, AlternatesByColumn)
{
    TLOA loa;
    // Column 1 starts an alternate with the trimmed ICAO code, column 2 gives the trimmed IATA
    // code and column 4 gives the distance. Any value given before the first alternate is dropped.
    loa.AddAlternate(QStringLiteral("EDDK"), 2);   // no alternate yet
    loa.AddAlternate(QStringLiteral(" EDDL "), 1);
    loa.AddAlternate(QStringLiteral(" DUS "), 2);
    loa.AddAlternate(QStringLiteral("Düsseldorf"), 3);
    loa.AddAlternate(QStringLiteral("123"), 4);
    loa.AddAlternate(QStringLiteral("x"), 5);
    loa.AddAlternate(QStringLiteral(" Q"), 6);
    loa.AddAlternate(QStringLiteral(" R"), 15);
    loa.AddAlternate(QStringLiteral(" S"), 16);
    // Only column 1 creates alternates, so the later columns all fill the single one.
    ASSERT_EQ(loa.Alternates.size(), 1u);
    const TAlternate& a = *loa.Alternates.front();
    EXPECT_EQ(a.Lang, QStringLiteral("EDDL"));
    EXPECT_EQ(a.Kurz, QStringLiteral("DUS"));
    EXPECT_TRUE(a.Name.isEmpty());
    EXPECT_EQ(a.Dist, 123);
    // The non-numeric "x" in column 5 leaves TT at 0.
    EXPECT_EQ(a.TT, 0);
    // Column 6 sets mark 1 and column 15 sets mark 10, each from the second character of its text;
    // column 16 leaves no mark.
    EXPECT_EQ(a.quali.toStdString(), "Q        R  ");
}

// Builds the airports table of the common database with three airports, through a connection of
// its own.
void MakeCommonDatabase(const QString& file)
{
    const QString name = QStringLiteral("loa-setup");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QString error;
        ASSERT_TRUE(CommonSchema::CreateTable(db, *CommonSchema::Tabelle(QStringLiteral("airports")), &error));
        QSqlQuery q(db);
        Insert(q, QStringLiteral("insert into airports (AIRPKurz, AIRPLang, Name, lat, lon, status) values (?, ?, ?, ?, ?, ?)"),
               {{"FRA", "EDDF", "Frankfurt/Main", 50.0333, 8.5706, 0},
                {"DUS", "EDDL", "Duesseldorf", 51.2895, 6.7668, 0},
                {"CGN", "EDDK", "Koeln/Bonn", 50.8659, 7.1427, 0}});
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

class LOASpeichern : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The airport list is global, so it is freed before and after each test and LoadLOAList
        // builds it anew.
        FreeLOAList();
        // The common database must exist in the temporary program folder before TDatacom connects
        // to it.
        MakeCommonDatabase(folder.File(QStringLiteral("Data/quarncomm.s3db")));
        datacom = std::make_unique<TDatacom>();
        ASSERT_TRUE(datacom->IsConnected());
    }
    void TearDown() override
    {
        FreeLOAList();
        datacom.reset();
    }

    // A record as the page parser fills it.
    static std::unique_ptr<TLOA> Geparst(const char* icao, const char* iata, const char* quali)
    {
        auto loa = std::make_unique<TLOA>();
        loa->Lang = QString::fromLatin1(icao);
        loa->Kurz = QString::fromLatin1(iata);
        loa->EmField = 7;
        loa->Variation = QStringLiteral("2E");
        loa->SetAirTypes(QStringLiteral("737;A320;A380"));
        // Each character of quali becomes the mark at position i+1; the leading blank is there
        // because Setqualification takes the second character.
        for (int i = 0; quali[i]; ++i)
            loa->Setqualification(i + 1, QStringLiteral(" ") + QLatin1Char(quali[i]));
        // After reading back, the leading "OPS" line and the "ATC" prefix are gone, while RMK
        // stays unchanged.
        loa->OPS = QStringList{QStringLiteral("OPS"), QStringLiteral("Curfew 23-05 LT")};
        loa->ATC = QStringList{QStringLiteral("ATC   Expect long taxi"), QStringLiteral("Second line")};
        loa->RMK = QStringList{QStringLiteral("nothing to cut")};
        loa->AddRWY(QStringLiteral("07L Length 4000 m"));
        loa->addApproach(QStringLiteral("ILS"));
        loa->AddCMin(QStringLiteral("200/550"));
        loa->addDMin(QStringLiteral("200/600"));
        loa->AddRWY(QStringLiteral("18 Length 2200"));
        loa->addApproach(QStringLiteral("RNAV"));
        loa->AddRWY(QStringLiteral("36"));   // no approach: not stored
        // Two alternates, each opened by column 1 and followed by distance (column 4) and TT
        // (column 5).
        loa->AddAlternate(QStringLiteral("EDDK"), 1);
        loa->AddAlternate(QStringLiteral("80"), 4);
        loa->AddAlternate(QStringLiteral("25"), 5);
        loa->AddAlternate(QStringLiteral("EDDL"), 1);
        loa->AddAlternate(QStringLiteral("120"), 4);
        return loa;
    }

    TTempProgramFolder folder;
    std::unique_ptr<TDatacom> datacom;
};

TEST_F(LOASpeichern, StoredAndReadBack)
{
    Geparst("EDDF", "FRA", "X X")->Speichern();
    // Saving the same ICAO again replaces the stored marks: "XXX" is read back, not "X X".
    Geparst("EDDF", "FRA", "XXX")->Speichern();   // a second time updates

    TLOA loa;
    // Without the second flag only the airport data is loaded, with no runways, and LoadStatus is
    // 1. With it, runways and alternates are loaded too, and LoadStatus is 2.
    loa.LoadLOA(QStringLiteral("EDDF"), false);
    EXPECT_EQ(loa.LoadStatus(), 1);
    EXPECT_TRUE(loa.RWYs.empty());
    EXPECT_EQ(loa.Kurz, QStringLiteral("FRA"));
    EXPECT_EQ(loa.EmField, 7);
    EXPECT_EQ(loa.Variation, QStringLiteral("2E"));
    EXPECT_EQ(loa.AirTypes(), QStringLiteral("737;A320;A380"));
    EXPECT_EQ(loa.Qualifications().toStdString(), "XXX         ");
    EXPECT_EQ(loa.OPS, QStringList{QStringLiteral("Curfew 23-05 LT")});
    EXPECT_EQ(loa.ATC, (QStringList{QStringLiteral("Expect long taxi"), QStringLiteral("Second line")}));
    EXPECT_EQ(loa.RMK, QStringList{QStringLiteral("nothing to cut")});
    EXPECT_TRUE(loa.RST.isEmpty());

    loa.LoadLOA(QStringLiteral("EDDF"), true);
    EXPECT_EQ(loa.LoadStatus(), 2);
    EXPECT_EQ(Runways(loa), "[07L ] 4000: ILS/200/550/200/600 | [18 ] 2200: RNAV//");
    ASSERT_EQ(loa.Alternates.size(), 2u);
    EXPECT_EQ(loa.Alternates[0]->Lang, QStringLiteral("EDDK"));
    // The IATA code and name of an alternate come from the airports table, looked up by its ICAO
    // code.
    EXPECT_EQ(loa.Alternates[0]->Kurz, QStringLiteral("CGN"));
    EXPECT_EQ(loa.Alternates[0]->Name, QStringLiteral("Koeln/Bonn"));
    EXPECT_EQ(loa.Alternates[0]->Dist, 80);
    EXPECT_EQ(loa.Alternates[0]->TT, 25);
    EXPECT_EQ(loa.Alternates[1]->Kurz, QStringLiteral("DUS"));

    TLOA unbekannt;
    unbekannt.LoadLOA(QStringLiteral("XXXX' or '1'='1"), true);   // the code is bound, never part of the statement
    // An unknown code still gives LoadStatus 2 but leaves every field empty.
    EXPECT_EQ(unbekannt.LoadStatus(), 2);
    EXPECT_TRUE(unbekannt.Lang.isEmpty());
    EXPECT_TRUE(unbekannt.RWYs.empty());
}

TEST_F(LOASpeichern, WithoutICAONothingIsStored)
{
    auto loa = Geparst("", "FRA", "X");
    loa->Speichern();
    LoadLOAList();
    // A record without an ICAO code leaves the list empty.
    EXPECT_EQ(LOAListe()->Count(), 0);
}

TEST_F(LOASpeichern, ANewAirportGetsARowOfItsOwn)
{
    Geparst("EDDF", "FRA", "X")->Speichern();
    // LFPG is absent from the airports table but still appears in the list, which counts 3.
    Geparst("LFPG", "CDG", " X")->Speichern();   // not in the airport table
    Geparst("EDDL", "DUS", "  X")->Speichern();
    LoadLOAList();
    TLOAList& l = *LOAListe();
    ASSERT_EQ(l.Count(), 3);
    // The list starts keyed by IATA code in ascending order.
    EXPECT_EQ(l.Key(), QStringLiteral("AIRPKurz"));
    EXPECT_EQ(l.Keys(0), QStringLiteral("CDG"));
    EXPECT_EQ(l.Keys(1), QStringLiteral("DUS"));
    EXPECT_EQ(l.Keys(2), QStringLiteral("FRA"));
    // Name and position come from the airports table; Status 1 and LoadStatus 2 hold for the
    // stored FRA record with its two runways.
    EXPECT_EQ(l.Objects(2)->fName, QStringLiteral("Frankfurt/Main"));
    EXPECT_DOUBLE_EQ(l.Objects(2)->Lat, 50.0333);
    EXPECT_EQ(l.Objects(2)->Status, 1);
    EXPECT_EQ(l.Objects(2)->LoadStatus(), 2);
    EXPECT_EQ(l.Objects(2)->RWYs.size(), 2u);
    // ShortCutList gives the distinct first letters of the current keys.
    EXPECT_EQ(l.ShortCutList(), (QStringList{QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("F")}));

    TLOAList* vorher = LOAListe();
    // A second LoadLOAList keeps the same list object instead of rebuilding it.
    LoadLOAList();   // built once
    EXPECT_EQ(LOAListe(), vorher);
}

TEST_F(LOASpeichern, KeysFilterAndLetters)
{
    Geparst("EDDF", "FRA", "X X")->Speichern();
    Geparst("EDDL", "DUS", " XX")->Speichern();
    Geparst("EDDK", "CGN", "X  ")->Speichern();
    LoadLOAList();
    TLOAList& l = *LOAListe();
    auto keys = [&] {
        QStringList s;
        for (int i = 0; i < l.Count(); ++i)
            s << l.Keys(i);
        return s.join(QLatin1Char(' ')).toStdString();
    };
    // SortList returns false for the key already in use and true when it switches key and
    // re-sorts.
    EXPECT_FALSE(l.SortList(QStringLiteral("AIRPKurz")));
    EXPECT_TRUE(l.SortList(QStringLiteral("AIRPLang")));
    EXPECT_EQ(keys(), "EDDF EDDK EDDL");
    EXPECT_EQ(l.ShortCutList(), QStringList{QStringLiteral("E")});
    EXPECT_TRUE(l.SortList(QStringLiteral("Name")));
    EXPECT_EQ(keys(), "Duesseldorf Frankfurt/Main Koeln/Bonn");
    // IndexOf finds the key regardless of case.
    EXPECT_EQ(l.IndexOf(QStringLiteral("koeln/bonn")), 2);

    // The A380 is the third type: marks at position 3.
    l.Filter(QStringLiteral("A380"));
    l.refresh();
    // Only FRA and DUS have a mark at position 3, and they stay sorted by name.
    EXPECT_EQ(keys(), "Duesseldorf Frankfurt/Main");
    l.Filter(QStringLiteral("A320"));
    EXPECT_TRUE(l.SortList(QStringLiteral("QUALI")));
    // Sorting by QUALI applies the filter without refresh, and the key becomes the type's mark,
    // "-" and the IATA code.
    EXPECT_EQ(keys(), "X-DUS");   // FRA and CGN have no A320 mark
    l.Filter(QStringLiteral("744"));     // a type no record knows
    l.refresh();
    EXPECT_EQ(keys(), "");
    l.Filter(QString());
    l.refresh();
    EXPECT_EQ(keys(), "-CGN -DUS -FRA");   // no type: no mark in the key
    // all() still returns every record, whatever filter is set.
    EXPECT_EQ(l.all().size(), 3u);
}

}   // namespace
