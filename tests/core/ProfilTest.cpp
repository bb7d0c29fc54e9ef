/*
 * Entries are added to the shared profile history, and SetProfilDatum picks the entry valid on a
 * given day and writes its values into ProfilStatus. The Akt… and Is… functions then read that
 * status. Because the history and the status outlive a single test, the fixture clears both before
 * and after each one. TProfilStatusScope gives a block, or another thread, its own copy of the
 * status, and the outer values come back when the scope ends.
 */
#include "core/Profil.h"

#include <QThread>
#include <gtest/gtest.h>

#include <functional>

namespace {

TDateTime D(int y, int m, int d) { return EncodeDate(y, m, d); }

// A fresh history and fresh current-profile values for every test.
class ProfilTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProfilHistorie().Clear();
        ProfilStatus() = TProfilStatus{};
    }
    void TearDown() override
    {
        ProfilHistorie().Clear();
        ProfilStatus() = TProfilStatus{};
    }
    // Eintrag hands the new entry to the history and returns the pointer the history keeps. Tests
    // compare that pointer with Items(i) and AktProfil().
    static TProfil* Eintrag(TDateTime datum, const char* firma, const char* position, const char* muster,
                            const char* homebase = "FRA")
    {
        auto p = std::make_unique<TProfil>();
        p->Datum = datum;
        p->Firma = QString::fromLatin1(firma);
        p->Position = QString::fromLatin1(position);
        p->Muster = QString::fromLatin1(muster);
        p->Homebase = QString::fromLatin1(homebase);
        return ProfilHistorie().Add(std::move(p));
    }
};

TEST_F(ProfilTest, KeysSortLikeTheirDates)
{
    TProfil p;
    // The key is the whole-day part, right-aligned to six characters, so 40238.75 gives " 40238"
    // and string order follows date order.
    p.Datum = 40238.75;
    EXPECT_EQ(p.Key(), QStringLiteral(" 40238"));
    // A date below one day, such as 0.5 or -3, gives "999999". That key sorts after every dated
    // key, as the last check shows.
    p.Datum = 0.5;
    EXPECT_EQ(p.Key(), QStringLiteral("999999"));
    p.Datum = -3;
    EXPECT_EQ(p.Key(), QStringLiteral("999999"));
    EXPECT_LT(TProfil::KeyOf(D(2010, 3, 1)), TProfil::KeyOf(D(2015, 1, 1)));
    EXPECT_LT(TProfil::KeyOf(D(2099, 1, 1)), TProfil::KeyOf(0));
}

TEST_F(ProfilTest, SelectsTheEntryValidAtTheDate)
{
    Eintrag(D(2010, 3, 1), "LH", "FO", "A320");
    Eintrag(D(2015, 1, 1), "LH", "FO", "B744");

    SetProfilDatum(D(2014, 6, 10));
    EXPECT_EQ(AktMuster(), QStringLiteral("A320"));
    EXPECT_FALSE(AktLangstrecke());
    // The factor 1.15 follows from the rules checked in
    // CreditFactorsAndDaysOffByCompanyTypeAndDate: "LH" with A320 from 2006-07-01 on.
    EXPECT_DOUBLE_EQ(AktBZWFaktor(), 1.15);
    EXPECT_EQ(AktProfil(), ProfilHistorie().Items(0));

    SetProfilDatum(D(2015, 1, 2));
    EXPECT_EQ(AktMuster(), QStringLiteral("B744"));
    EXPECT_TRUE(AktLangstrecke());

    // Selection compares whole days, so any hour of the entry's own day selects that entry.
    SetProfilDatum(D(2015, 1, 1) + 0.9);   // the entry's own day, any time
    EXPECT_EQ(AktProfil(), ProfilHistorie().Items(1));

    SetProfilDatum(D(2010, 3, 1) - 1);     // before the first entry: nothing changes
    EXPECT_EQ(AktMuster(), QStringLiteral("B744"));
    EXPECT_EQ(AktProfil(), ProfilHistorie().Items(1));

    SetProfilDatum(D(2014, 6, 10));
    // Date 0 picks the newest entry, here the 2015 one, even though the previous date had selected
    // the A320 entry.
    SetProfilDatum(0);                      // no date: the newest entry
    EXPECT_EQ(AktMuster(), QStringLiteral("B744"));
}

// Selecting the same entry again gives the entry's values whatever happened
// in between: values set by hand, the entry changed in place, another
// period of the same entry, another scope.
TEST_F(ProfilTest, SelectingTheSameEntryAgainGivesItsValuesWhateverHappenedBetween)
{
    TProfil* lh = Eintrag(D(2005, 1, 1), "LH", "FO", "A320");
    const TDateTime tag = D(2009, 6, 10);
    SetProfilDatum(tag);
    // These are the values the entry itself produces. Every case below is compared against them.
    const TProfilStatus erwartet = ProfilStatus();
    EXPECT_DOUBLE_EQ(erwartet.AktBZWFaktor, 1.15);

    struct Fall {
        const char* name;
        std::function<void()> dazwischen;
    } faelle[] = {
        {"nothing", [] {}},
        {"home base by hand", [] { ProfilStatus().AktHomebase = QStringLiteral("MUC"); }},
        {"company code by hand", [] { ProfilStatus().AktFirmenCode = QStringLiteral("XX"); }},
        {"factor by hand", [] { ProfilStatus().AktBZWFaktor = 2; }},
        {"cockpit flag by hand", [] { ProfilStatus().AktLHCockpit = false; }},
        {"days off by hand", [] { ProfilStatus().AktFreieTageBasis = 3; }},
        {"whole status", [] { ProfilStatus() = TProfilStatus{}; }},
        {"an earlier period", [] { SetProfilDatum(D(2006, 1, 1)); }},
    };
    // Each case first disturbs the state and then selects the same day again. The status must be
    // rewritten even when the entry chosen is the same as before.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        f.dazwischen();
        SetProfilDatum(tag);
        EXPECT_EQ(ProfilStatus().AktHomebase, erwartet.AktHomebase);
        EXPECT_EQ(ProfilStatus().AktFirmenCode, erwartet.AktFirmenCode);
        EXPECT_DOUBLE_EQ(ProfilStatus().AktBZWFaktor, erwartet.AktBZWFaktor);
        EXPECT_EQ(ProfilStatus().AktLHCockpit, erwartet.AktLHCockpit);
        EXPECT_EQ(ProfilStatus().AktFreieTageBasis, erwartet.AktFreieTageBasis);
        EXPECT_EQ(AktProfil(), lh);
    }
    // Within a scope the scope's own values are set, and the outer ones stay.
    ProfilStatus().AktHomebase = QStringLiteral("HAM");
    {
        TProfilStatusScope scope;
        SetProfilDatum(tag);
        // Inside the scope, the entry's home base FRA replaces the hand-set HAM, but only in the
        // scope's copy.
        EXPECT_EQ(AktHomebase(), QStringLiteral("FRA"));
    }
    EXPECT_EQ(AktHomebase(), QStringLiteral("HAM"));

    // The entry changed in place: its new values.
    lh->Muster = QStringLiteral("B744");
    lh->Position = QStringLiteral("PU");
    SetProfilDatum(tag);
    EXPECT_EQ(AktMuster(), QStringLiteral("B744"));
    EXPECT_TRUE(AktLangstrecke());
    EXPECT_FALSE(AktLHCockpit());
    EXPECT_DOUBLE_EQ(ProfilStatus().AktKurzfaktor, 1.15);
}

// Day after day across the entries' days, and again after every change of
// the history: each day gets the newest entry dated on or before it.
TEST_F(ProfilTest, EachDaySelectsItsEntryAlsoAfterTheHistoryChanged)
{
    Eintrag(D(2010, 3, 1), "LH", "FO", "A320");
    Eintrag(D(2015, 1, 1), "LH", "FO", "B744");
    const auto muster = [](TDateTime tag) {
        SetProfilDatum(tag);
        return AktMuster();
    };
    // Late on the last day before the second entry, the first entry is still selected.
    EXPECT_EQ(muster(D(2014, 12, 31) + 0.99), QStringLiteral("A320"));
    EXPECT_EQ(muster(D(2015, 1, 1)), QStringLiteral("B744"));
    EXPECT_EQ(muster(D(2014, 12, 31)), QStringLiteral("A320"));

    // An entry between the two: the days that selected the first now select it.
    Eintrag(D(2012, 6, 1), "LH", "FO", "A340");
    // Once the 2012-06-01 entry is added, a day that used to select A320 now selects A340.
    EXPECT_EQ(muster(D(2014, 12, 31)), QStringLiteral("A340"));
    EXPECT_EQ(muster(D(2012, 5, 31)), QStringLiteral("A320"));
    EXPECT_EQ(muster(D(2012, 6, 1)), QStringLiteral("A340"));

    // Deleted again: they select the first once more.
    ProfilHistorie().Delete(1);
    EXPECT_EQ(muster(D(2013, 1, 1)), QStringLiteral("A320"));

    // Cleared and filled anew with an entry of the same day.
    ProfilHistorie().Clear();
    Eintrag(D(2010, 3, 1), "LH", "FO", "A330");
    EXPECT_EQ(muster(D(2013, 1, 1)), QStringLiteral("A330"));

    // An entry without a date sorts after every day: it is the newest of all.
    auto ohneDatum = std::make_unique<TProfil>();
    ohneDatum->Muster = QStringLiteral("A380");
    // An entry without a date has the key "999999" and sorts last. Date 0 picks it as the newest,
    // while dated days still pick their dated entry.
    ProfilHistorie().Add(std::move(ohneDatum));
    EXPECT_EQ(muster(D(2013, 1, 1)), QStringLiteral("A330"));
    EXPECT_EQ(muster(0), QStringLiteral("A380"));
    EXPECT_EQ(muster(D(2013, 1, 2)), QStringLiteral("A330"));

    // Every day of six years, one after the other and back again.
    ProfilHistorie().Clear();
    Eintrag(D(2011, 1, 1), "LH", "FO", "A319");
    Eintrag(D(2013, 7, 15), "LH", "FO", "A321");
    Eintrag(D(2015, 2, 28), "LH", "FO", "B747");
    // The history is walked day by day in both directions, so a selection that depends on the
    // previous day's choice is checked ascending and descending. 6 * 366 days span 2010-01-01 to
    // 2016-01-01.
    for (int richtung = 0; richtung < 2; ++richtung) {
        for (int i = 0; i <= 6 * 366; ++i) {
            const TDateTime tag = richtung == 0 ? D(2010, 1, 1) + i : D(2016, 1, 1) - i;
            const QString soll = tag < D(2011, 1, 1)    ? QStringLiteral("A321")   // before the first: stays
                                 : tag < D(2013, 7, 15) ? QStringLiteral("A319")
                                 : tag < D(2015, 2, 28) ? QStringLiteral("A321")
                                                        : QStringLiteral("B747");
            // Before the first entry the previous choice stays. The loop therefore selects
            // 2014-01-01 first, which makes A321 the expected value for those days.
            if (tag < D(2011, 1, 1))
                SetProfilDatum(D(2014, 1, 1));
            ASSERT_EQ(muster(tag + 0.5), soll) << i << " " << richtung;
        }
    }
}

TEST_F(ProfilTest, EmptyHistoryKeepsTheValues)
{
    ProfilStatus().AktMuster = QStringLiteral("E190");
    SetProfilDatum(D(2020, 1, 1));
    EXPECT_EQ(AktMuster(), QStringLiteral("E190"));
    // With no entries, SetProfilDatum keeps the hand-set values and AktProfil stays null.
    EXPECT_EQ(AktProfil(), nullptr);
    EXPECT_FALSE(IsCondorAlt());
}

struct FaktorCase {
    const char* firma;
    const char* muster;
    TDateTime datum;
    double bzwFaktor;
    int freieTage;
};

TEST_F(ProfilTest, CreditFactorsAndDaysOffByCompanyTypeAndDate)
{
    // Each case has a single entry from 2000, so only the firm, the type and the date decide the
    // result. For example, "LH" A320 on 2006-06-30 gives 1.1 and a day later 1.15; late on
    // 2006-06-30 it is still 1.1, so the switch happens per day.
    const FaktorCase cases[] = {
        {"LH", "A310", D(2003, 1, 1), 1.1, 10},
        {"LH", "A310", D(2007, 12, 31), 1.1, 10},
        {"LH", "A320", D(2006, 6, 30), 1.1, 10},
        {"LH", "A320", D(2006, 7, 1), 1.15, 10},
        {"LH", "A320", D(2006, 6, 30) + 0.99, 1.1, 10},
        {"LH", "B744", D(2007, 1, 1), 1.0, 10},
        {"LH", "B744", D(2008, 1, 1), 1.15, 10},
        {"CFG", "B757", D(2012, 5, 1), 1.0, 11},
        {"CIB", "A320", D(2012, 5, 1), 1.0, 11},
        {"GW", "A320", D(2012, 5, 1), 1.15, 9},
    };
    for (const auto& c : cases) {
        ProfilHistorie().Clear();
        Eintrag(D(2000, 1, 1), c.firma, "FO", c.muster);
        SetProfilDatum(c.datum);
        EXPECT_DOUBLE_EQ(AktBZWFaktor(), c.bzwFaktor) << c.firma << " " << c.muster << " " << c.datum;
        EXPECT_EQ(AktFreieTageBasis(), c.freieTage) << c.firma;
    }
}

struct CodeCase {
    const char* firma;
    const char* firmenCode;
    const char* airlineCode;
    bool lhCockpit;
};

TEST_F(ProfilTest, AirlineCodesByCompany)
{
    // Firm code, airline code and cockpit flag can differ for one firm. For example, "RARO" gives
    // firm code "FM" but airline code "LH", and "SWR" gives "SWR" and "SR". An empty firm behaves
    // like "LH".
    const CodeCase cases[] = {
        {"LH", "LH", "LH", true},    {"CFG", "DE", "DE", false}, {"CIB", "DE", "DE", false},
        {"RARO", "FM", "LH", false}, {"GW", "4U", "4U", false},  {"CLH", "LH", "LH", true},
        {"SWR", "SWR", "SR", false}, {"TCX", "TCX", "TCX", false}, {"DCS", "DCS", "DCS", false},
        {"AB", "AB", "AB", false},   {"3S", "LH", "LH", true},   {"", "LH", "LH", true},
    };
    for (const auto& c : cases) {
        ProfilHistorie().Clear();
        Eintrag(D(2012, 1, 1), c.firma, "CPT", "A320");
        SetProfilDatum(D(2012, 5, 1));
        EXPECT_EQ(AktFirmenCode(), QString::fromLatin1(c.firmenCode)) << c.firma;
        EXPECT_EQ(AktAirlineCode(), QString::fromLatin1(c.airlineCode)) << c.firma;
        EXPECT_EQ(AktLHCockpit(), c.lhCockpit) << c.firma;
    }
}

TEST_F(ProfilTest, CabinShortHaulFactor)
{
    ProfilStatus().AktKurzfaktor = 1.3;
    Eintrag(D(2012, 1, 1), "LH", "PU", "A320");
    Eintrag(D(2013, 1, 1), "LH", "CPT", "A320");
    Eintrag(D(2014, 1, 1), "LH", "FB", "A340");
    Eintrag(D(2015, 1, 1), "CFG", "FB", "A320");

    // A "LH" entry with position PU replaces the preset factor 1.3 with 1.15.
    SetProfilDatum(D(2012, 6, 1));
    EXPECT_DOUBLE_EQ(AktKurzfaktor(), 1.15);
    EXPECT_FALSE(AktLHCockpit());
    EXPECT_TRUE(IsLHPurser());
    EXPECT_TRUE(IsLHKabineOderKurzstrecke());

    // The factor is set back to 1.3 before a step, so a step that leaves it alone shows 1.3.
    ProfilStatus().AktKurzfaktor = 1.3;
    SetProfilDatum(D(2013, 6, 1));
    EXPECT_DOUBLE_EQ(AktKurzfaktor(), 1.3);   // cockpit: unchanged
    EXPECT_TRUE(AktLHCockpit());
    EXPECT_TRUE(IsProfilCpt());
    EXPECT_TRUE(IsLHKabineOderKurzstrecke());   // A320

    // For "LH", FB on an A340 gives the factor 1.1.
    SetProfilDatum(D(2014, 6, 1));
    EXPECT_DOUBLE_EQ(AktKurzfaktor(), 1.1);
    EXPECT_TRUE(IsLHFB());
    EXPECT_TRUE(IsLHKabine());

    ProfilStatus().AktKurzfaktor = 1.3;
    SetProfilDatum(D(2015, 6, 1));
    EXPECT_DOUBLE_EQ(AktKurzfaktor(), 1.3);   // not Lufthansa
    EXPECT_FALSE(IsLHKabine());
    EXPECT_FALSE(IsLHKabineOderKurzstrecke());
    EXPECT_TRUE(IsCondor());
}

TEST_F(ProfilTest, Predicates)
{
    struct P {
        const char* firma;
        bool (*pred)();
    };
    // "RARO" makes both IsLufthansa and IsCargo true.
    const P truths[] = {{"CIB", IsCIB}, {"GW", IsGermanwings}, {"CLH", IsCityLine}, {"RARO", IsLufthansa},
                        {"RARO", IsCargo}, {"LHI", IsLHI}, {"DCS", IsDCS}, {"LH", IsLufthansa}};
    for (const auto& t : truths) {
        ProfilStatus().AktFirma = QString::fromLatin1(t.firma);
        EXPECT_TRUE(t.pred()) << t.firma;
        // Lower-case "lh" matches none of the predicates, so the firm is compared exactly.
        ProfilStatus().AktFirma = QStringLiteral("lh");   // exact and case-sensitive
        EXPECT_FALSE(t.pred()) << t.firma;
    }
}

TEST_F(ProfilTest, CondorOldRules)
{
    Eintrag(D(2003, 1, 1), "CFG", "FO", "B757");
    Eintrag(D(2006, 5, 1), "CFG", "FO", "B757");
    Eintrag(D(2008, 5, 1), "CFG", "CPT", "B757");
    Eintrag(D(2010, 5, 1), "CFG", "FO", "B757");
    Eintrag(D(2011, 5, 1), "LH", "FO", "B757");
    // CheckCondorAlt marks each entry. Here the three CFG entries with position FO are marked,
    // while the CFG CPT entry of 2008 and the "LH" entry are not.
    CheckCondorAlt();
    const bool expected[] = {true, true, false, true, false};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ProfilHistorie().Items(i)->condorAlt, expected[i]) << i;
    // The status takes the flag of the entry selected for the day: 2009 selects the 2008 CPT
    // entry, so the flag is false.
    SetProfilDatum(D(2009, 1, 1));
    EXPECT_FALSE(IsCondorAlt());
    SetProfilDatum(D(2010, 6, 1));
    EXPECT_TRUE(IsCondorAlt());
}

TEST_F(ProfilTest, AddCompletesFromTheProfileValidThen)
{
    Eintrag(D(2010, 1, 1), "LH", "FO", "A320", "MUC");
    // The new entry carries only a date and a position. Add fills in firm, home base and type from
    // the entry valid on that date, which is the 2010 one.
    auto p = std::make_unique<TProfil>();
    p->Datum = D(2012, 1, 1);
    p->Position = QStringLiteral("CPT");
    EXPECT_TRUE(TProfil::Add(std::move(p)));
    const TProfil* neu = ProfilHistorie().Items(1);
    EXPECT_EQ(neu->Firma, QStringLiteral("LH"));
    EXPECT_EQ(neu->Homebase, QStringLiteral("MUC"));
    EXPECT_EQ(neu->Muster, QStringLiteral("A320"));
    EXPECT_EQ(neu->Position, QStringLiteral("CPT"));

    auto dup = std::make_unique<TProfil>();
    dup->Datum = D(2012, 1, 1) + 0.5;
    dup->Position = QStringLiteral("FO");
    // A second entry at noon of a day that already has one is refused: Add returns false, and the
    // stored entry keeps CPT.
    EXPECT_FALSE(TProfil::Add(std::move(dup)));   // that day has its entry already
    EXPECT_EQ(ProfilHistorie().Count(), 2);
    EXPECT_EQ(ProfilHistorie().Items(1)->Position, QStringLiteral("CPT"));
}

TEST_F(ProfilTest, ApplyFromDatumRewritesLaterEntries)
{
    Eintrag(D(2010, 1, 1), "LH", "FO", "A320");
    Eintrag(D(2012, 1, 1), "LH", "FO", "A320");
    Eintrag(D(2014, 1, 1), "LH", "CPT", "A320");
    TProfil* sameDay = ProfilHistorie().Items(1);

    auto p = std::make_unique<TProfil>();
    p->Datum = D(2012, 1, 1);
    p->Muster = QStringLiteral("B744");
    // The entry dated exactly 2012-01-01 is changed in place, and every later entry takes the new
    // type while keeping its other fields. The 2010 entry stays untouched.
    TProfil::ApplyMusterFromDatum(std::move(p));
    ASSERT_EQ(ProfilHistorie().Count(), 3);
    EXPECT_EQ(ProfilHistorie().Items(0)->Muster, QStringLiteral("A320"));
    EXPECT_EQ(ProfilHistorie().Items(1), sameDay);   // updated in place
    EXPECT_EQ(sameDay->Muster, QStringLiteral("B744"));
    EXPECT_EQ(ProfilHistorie().Items(2)->Muster, QStringLiteral("B744"));
    EXPECT_EQ(ProfilHistorie().Items(2)->Position, QStringLiteral("CPT"));

    auto f = std::make_unique<TProfil>();
    f->Datum = D(2013, 1, 1);
    f->Firma = QStringLiteral("CFG");
    f->Homebase = QStringLiteral("MUC");
    // No entry exists on 2013-01-01, so a new one is inserted at index 2, with its type completed
    // from the 2012 entry. The 2014 entry moves to index 3 and takes the new home base.
    TProfil::ApplyFirmaFromDatum(std::move(f));
    ASSERT_EQ(ProfilHistorie().Count(), 4);   // a new entry for 2013
    EXPECT_EQ(ProfilHistorie().Items(2)->Firma, QStringLiteral("CFG"));
    EXPECT_EQ(ProfilHistorie().Items(2)->Muster, QStringLiteral("B744"));   // completed from 2012
    EXPECT_EQ(ProfilHistorie().Items(3)->Homebase, QStringLiteral("MUC"));
    EXPECT_EQ(ProfilHistorie().Items(1)->Firma, QStringLiteral("LH"));
}

TEST_F(ProfilTest, ProfilSeit)
{
    // With an empty history there is no entry to return.
    EXPECT_EQ(ProfilSeitMuster(), nullptr);
    Eintrag(D(2010, 1, 1), "LH", "FO", "A320");
    Eintrag(D(2012, 1, 1), "LH", "FO", "B744");
    Eintrag(D(2014, 1, 1), "LH", "CPT", "B744");
    // Each ProfilSeit function returns the entry where the newest value began: type B744 at index
    // 1, position CPT at index 2, and firm and home base unchanged since index 0.
    EXPECT_EQ(ProfilSeitMuster(), ProfilHistorie().Items(1));
    EXPECT_EQ(ProfilSeitPosition(), ProfilHistorie().Items(2));
    EXPECT_EQ(ProfilSeitFirma(), ProfilHistorie().Items(0));
    EXPECT_EQ(ProfilSeitHomebase(), ProfilHistorie().Items(0));
}

TEST_F(ProfilTest, ScopeKeepsTheOuterValues)
{
    Eintrag(D(2010, 1, 1), "LH", "FO", "A320");
    Eintrag(D(2015, 1, 1), "CFG", "CPT", "B757");
    SetProfilDatum(D(2016, 1, 1));
    {
        TProfilStatusScope scope;
        SetProfilDatum(D(2011, 1, 1));
        EXPECT_EQ(AktFirma(), QStringLiteral("LH"));
    }
    EXPECT_EQ(AktFirma(), QStringLiteral("CFG"));

    // another thread works on its own copy
    const TProfilStatus start = ProfilStatus();
    QString seen;
    QThread* worker = QThread::create([&] {
        TProfilStatusScope scope(start);
        SetProfilDatum(D(2011, 1, 1));
        // The worker selects 2011 only in its own copy, so this thread still reads CFG afterwards.
        seen = AktFirma();
    });
    worker->start();
    // The test waits for the worker before reading seen, so the string is complete when it is
    // checked.
    worker->wait();
    delete worker;
    EXPECT_EQ(seen, QStringLiteral("LH"));
    EXPECT_EQ(AktFirma(), QStringLiteral("CFG"));
}

TEST_F(ProfilTest, TablesOfTheProfilePage)
{
    // Counts and positions tie the tables to a fixed order: entry 4 is the A320 group, and the
    // type list ends with an entry that has an empty code.
    ASSERT_EQ(FlugzeugTypen().size(), 26);
    EXPECT_EQ(FlugzeugTypen().at(4).Code, QStringLiteral("A320"));
    EXPECT_EQ(FlugzeugTypen().at(4).Name, QStringLiteral("A319/20/21"));
    EXPECT_TRUE(FlugzeugTypen().last().Code.isEmpty());
    ASSERT_EQ(Airlines().size(), 15);
    EXPECT_EQ(Airlines().at(2).Code, QStringLiteral("RARO"));
    EXPECT_EQ(Airlines().last().Name, QStringLiteral("Sonstige"));
}

}   // namespace
