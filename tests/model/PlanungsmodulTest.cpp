// The planning data module: its lists, the planning of fixed orders against
// bookings, the booking of roster rotations (conflicts, leave, rotations
// that plan although the span was not free), the search for the fixed
// position of an order, release, replanning, and freeing what the windows
// attach.
#include "model/Planungsmodul.h"

#include "core/EinsatzTyp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int d = 45291;   // 31.12.2023
const QString kFlugbuch = QStringLiteral("Flugbuch");

class TZaehler : public TFAPAdditional {
public:
    explicit TZaehler(int& freigegeben) : m_freigegeben(freigegeben) { }
    ~TZaehler() override { ++m_freigegeben; }

private:
    int& m_freigegeben;
};

class dmPlanenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Clock::SetFixed(d + 0.5);
        ap = new TArbeitsplatz(kFlugbuch);
        dm.AddAP(ap);
    }
    void TearDown() override { Clock::Reset(); }

    // A fixed single order as the roster chart makes them.
    TFertAuft* Fix(const QString& id, int sd, int sz, int dlz)
    {
        auto* fa = new TFertAuft(id, kFlugbuch, QString(), 1, 0, 0, 'J', sd, sz, sd, sz, dlz, 0, 0, 0, 0, 0, 0, 0,
                                 0, 0, 0, QString());
        dm.AddFA(fa);
        return fa;
    }
    TFertAuft* Gebucht(const QString& id, int sd, int sz, int ed, int ez)
    {
        TFertAuft* fa = Fix(id, sd, sz, 0);
        fa->PlEndDatum = ed;
        fa->PlEndZeit = ez;
        ap->KapaBelegen(fa);
        return fa;
    }
    TFAPItem* Position(TFertAuft* fa, int pos, int dlz, int platz = 0, char fix = 'N')
    {
        auto* p = new TFAPItem(fa->idFert, pos, kFlugbuch, QString(), platz, 0, 0, fix, 0, 0, 0, 0, dlz, 0, 0, 0,
                               0, 0, 0, 0, 0);
        fa->AddFAP(p);
        return p;
    }
    static TRotationsBuchung Rotation(const QString& key, TDateTime start, TDateTime ende, int ruhe, int typ)
    {
        TRotationsBuchung r;
        r.Key = key;
        r.Start = start;
        r.Ende = ende;
        r.RuhezeitSek = ruhe;
        r.Typ = typ;
        return r;
    }

    TdmPlanen dm;
    TArbeitsplatz* ap = nullptr;
};

TEST_F(dmPlanenTest, ListsKeepTheirIdsAndNeverFreeWhatTheyGiveBack)
{
    EXPECT_FALSE(dm.AddAP(nullptr));
    auto zweiter = std::make_unique<TArbeitsplatz>(kFlugbuch);
    EXPECT_FALSE(dm.AddAP(zweiter.get()));
    dm.SetArbeitsplatz(kFlugbuch, nullptr);
    EXPECT_EQ(dm.GetAP(kFlugbuch), nullptr);
    std::unique_ptr<TArbeitsplatz> behalten(ap);   // removed, still alive
    EXPECT_EQ(behalten->IDPlae, kFlugbuch);

    dm.SetArbeitsmodell(QStringLiteral("M"), nullptr);
    EXPECT_EQ(dm.ArmoList().Count(), 0);

    TFertAuft* fa = Fix(QStringLiteral("A"), d, 0, 100);
    auto fremd = std::make_unique<TFAPItem>(QStringLiteral("unbekannt"), 1);
    EXPECT_FALSE(dm.AddFAP(fremd.get()));
    Position(fa, 2, 10);
    Position(fa, 10, 10);
    ASSERT_EQ(fa->FapCount(), 2);
    EXPECT_EQ(fa->FapItems(0)->Pos, 10);   // "10" sorts before "2"
    EXPECT_EQ(dm.GetFAP(QStringLiteral("A"), 2)->Pos, 2);
    std::unique_ptr<TFAPItem> weg(fa->GetFAP(2));
    EXPECT_TRUE(fa->DelFAP(2));
    EXPECT_FALSE(fa->DelFAP(2));
    EXPECT_EQ(fa->FapCount(), 1);
}

TEST_F(dmPlanenTest, AFixedOrderInsideABookingFailsAndIsBookedAfterIt)
{
    Gebucht(QStringLiteral("X"), d, 3600, d, 7200);
    TFertAuft* fa = Fix(QStringLiteral("F"), d, 5000, 1000);
    EXPECT_FALSE(dm.FERTPlanenVor(fa, -1));
    EXPECT_TRUE(fa->Zusatz & zsFixVerschoben);
    EXPECT_EQ(fa->Platz, 1);
    EXPECT_EQ(fa->PLStartzeit, 7200);
    EXPECT_EQ(fa->PlEndZeit, 8200);
    EXPECT_EQ(ap->Belegung.Count(1), 2);
    ap->KapaFreigeben(fa);   // the caller's part
    EXPECT_EQ(ap->Belegung.Count(1), 1);
    EXPECT_EQ(fa->Platz, 0);
}

TEST_F(dmPlanenTest, AFixedOrderThatRunsIntoTheNextBookingFails)
{
    Gebucht(QStringLiteral("X"), d, 3600, d, 7200);
    TFertAuft* fa = Fix(QStringLiteral("F"), d, 0, 5000);
    EXPECT_FALSE(dm.FERTPlanenVor(QStringLiteral("F"), -1));
    EXPECT_TRUE(fa->Zusatz & zsFixVerschoben);
    EXPECT_EQ(fa->PLStartzeit, 7200);
}

TEST_F(dmPlanenTest, AFixedOrderWithRoomKeepsItsStart)
{
    Gebucht(QStringLiteral("X"), d, 3600, d, 7200);
    TFertAuft* fa = Fix(QStringLiteral("F"), d, 0, 3600);
    EXPECT_TRUE(dm.FERTPlanenVor(fa, -1));
    EXPECT_EQ(fa->Zusatz, 0);
    EXPECT_EQ(fa->PLStartzeit, 0);
    EXPECT_EQ(fa->PlEndZeit, 3600);
    EXPECT_FALSE(dm.FERTPlanenVor(QStringLiteral("unbekannt"), -1));
    EXPECT_FALSE(dm.FERTPlanenVor(Fix(QStringLiteral("leer"), d, 0, 0), -1));   // no throughput time
}

TEST_F(dmPlanenTest, AStartedOrderMovedAwayFromItsActualStartIsInterrupted)
{
    // Capacity time equal to wall time on that day, so that "now" (12:00) counts.
    auto* ganz = new TKapazPos;
    ganz->Kapaz = 86400;
    ganz->bis1 = ganz->von2 = ganz->bis2 = ganz->von3 = ganz->bis3 = 86400;
    ap->AddKapaz(d, ganz);
    TFertAuft* davor = Gebucht(QStringLiteral("X"), d, 3600, d, 7200);
    TFertAuft* fa = Fix(QStringLiteral("S"), d, 0, 1000);
    fa->Fixierung = 'N';
    fa->AblStatus = QStringLiteral("A");
    fa->IstStartdatum = d;
    fa->IstStartzeit = 5000;
    EXPECT_TRUE(dm.FERTPlanenVor(fa, -1));
    EXPECT_EQ(fa->PLStartzeit, 7200);
    EXPECT_EQ(fa->PlEndZeit, 43200);   // its end lay before now
    EXPECT_EQ(fa->Zusatz, zsUnterbrochen | zsStartVerschoben | zsEndeJetzt);
    EXPECT_EQ(davor->Zusatz, zsUnterbrochen);
}

TEST_F(dmPlanenTest, AFixedPositionPlannedBackwardsThatCannotKeepItsEnd)
{
    Gebucht(QStringLiteral("X"), d + 4, 80000, d + 4, 86400);
    TFertAuft* fa = Fix(QStringLiteral("O"), 0, 0, 0);
    fa->AblDatum = d + 5;
    TFAPItem* p = Position(fa, 1, 3600, 0, 'J');
    p->PlEndDatum = d + 4;
    p->PlEndZeit = 86400;
    EXPECT_FALSE(dm.FERTPlanenZurueck(QStringLiteral("O"), -1));
    EXPECT_TRUE(p->Zusatz & zsFixVerschoben);
    EXPECT_EQ(p->PlEndZeit, 80000);   // booked before the booking that ends the day
    EXPECT_EQ(p->Platz, 1);
}

TEST(FAPItem, ThroughputTimeFromTheTimesWhoseFlagIsSet)
{
    TFAPItem mitAllen(QStringLiteral("A"), 1);   // all three flags set
    TFAPItem ohne(QStringLiteral("A"), 2, QStringLiteral("AP"), QString(), 0, 0, 0, 'N', 0, 0, 0, 0, 0, 2.5, 0, 0, 0,
                  0, 0, 0, 0);
    for (TFAPItem* p : {&mitAllen, &ohne}) {
        p->Hauptzt = 60;
        p->SollMenge = 2.5;
        p->Nebenzt = 10;
        p->Zwischzt = 20;
        p->Zusatzzt = 5;
    }
    EXPECT_EQ(mitAllen.Calcdlz(), 150 + 10 + 20 + 5);
    EXPECT_EQ(mitAllen.Bezmenge, 1.0);   // a reference quantity of 0 counts as 1
    EXPECT_EQ(ohne.Calcdlz(), 150);
}

TEST_F(dmPlanenTest, CoarseOccupancyOneLinePerDate)
{
    ap->SetGrobBelegung(d, 5);
    ap->SetGrobBelegung(d, 7);
    ap->SetGrobBelegung(d - 1, 2);
    EXPECT_EQ(ap->GetGrobBelegung(d), 7);
    EXPECT_EQ(ap->GetGrobBelegung(d + 1), 0);
    EXPECT_EQ(ap->GrobBelegungList, (QStringList{"45290=2", "45291=7"}));
    ap->GrobBelegungList << QStringLiteral("45300=viel");
    EXPECT_EQ(ap->GetGrobBelegung(45300), 0);
}

TEST_F(dmPlanenTest, RotationsOfTheRosterChart)
{
    int freigegeben = 0;
    const TDateTime tag = d + 10;
    // 06:00-18:00 with 12 h rest: booked to 06:00 the next day.
    TRotationsErgebnis a =
        dm.AddRotation(Rotation("A", tag + 0.25, tag + 0.75, 43200, etEinsatz), new TZaehler(freigegeben));
    ASSERT_NE(a.FA, nullptr);
    EXPECT_FALSE(a.Konflikt);
    EXPECT_EQ(a.FA->dlz, 86400);
    EXPECT_EQ(a.FA->PlEndDatum, d + 11);
    EXPECT_EQ(a.FA->PlEndZeit, 21600);

    // 22:00-04:00 inside that rest: a conflict, shown at its own span.
    TRotationsErgebnis b =
        dm.AddRotation(Rotation("B", tag + 22.0 / 24, tag + 1 + 4.0 / 24, 0, etEinsatz), new TZaehler(freigegeben));
    ASSERT_NE(b.FA, nullptr);
    EXPECT_TRUE(b.Konflikt);
    EXPECT_EQ(b.FA->Platz, 1);
    EXPECT_EQ(b.FA->PLStartzeit, 79200);
    EXPECT_EQ(b.FA->PlEndDatum, d + 11);
    EXPECT_EQ(b.FA->PlEndZeit, 14400);
    EXPECT_EQ(dm.GetFA("B"), b.FA);

    // Leave is booked where it is, whatever lies there.
    TRotationsErgebnis u = dm.AddRotation(Rotation("U", tag + 0.5, tag + 1.5, 0, etUrlaub), new TZaehler(freigegeben));
    EXPECT_FALSE(u.Konflikt);
    EXPECT_EQ(ap->Belegung.Count(1), 3);

    dm.ClearAlleFertAuftAdditional();
    EXPECT_EQ(freigegeben, 3);
    EXPECT_EQ(a.FA->Additional, nullptr);
    dm.ClearAlleFertAuft();
    EXPECT_EQ(ap->Belegung.Count(1), 0);   // no entry left pointing at a freed order
}

// The orders of the chart's rotations are kept in the order of their keys
// as Qt compares them without case, whatever the letters: a key equal but
// for case displaces the order before it, and finds the new one.
TEST_F(dmPlanenTest, RotationsAreOrderedByTheirKeysWithoutCase)
{
    const QStringList keys{QStringLiteral("b2"), QStringLiteral("A1"), QStringLiteral("\u00e41"), QStringLiteral("\u00c40"),
                           QStringLiteral("a1"), QStringLiteral("z"), QStringLiteral("\u00c9"), QStringLiteral("\u00e9"),
                           QStringLiteral("B1"), QStringLiteral("240101-0600"), QStringLiteral("240101-0600X"),
                           QStringLiteral("a"), QStringLiteral("[1"), QStringLiteral("_1"), QStringLiteral("\u00e9A")};
    int freigegeben = 0;
    for (int i = 0; i < keys.size(); ++i)
        dm.AddRotation(Rotation(keys.at(i), d + i + 0.25, d + i + 0.5, 0, etUrlaub), new TZaehler(freigegeben));
    // "A1" gave way to "a1", and "\u00c9" to "\u00e9".
    QStringList erwartet = keys;
    erwartet.removeAll(QStringLiteral("A1"));
    erwartet.removeAll(QStringLiteral("\u00c9"));
    EXPECT_EQ(dm.GetFA(QStringLiteral("\u00c9"))->idFert, QStringLiteral("\u00e9"));
    std::sort(erwartet.begin(), erwartet.end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(dm.GetFA(QStringLiteral("A1")), dm.GetFA(QStringLiteral("a1")));
    ASSERT_NE(dm.GetFA(QStringLiteral("A1")), nullptr);
    EXPECT_EQ(dm.GetFA(QStringLiteral("A1"))->idFert, QStringLiteral("a1"));
    QStringList liste;
    for (int i = 0; i < dm.FAList().Count(); ++i)
        liste << dm.FAList().Keys(i);
    EXPECT_EQ(liste, erwartet);
}

TEST_F(dmPlanenTest, ARotationThatPlansAlthoughItsSpanIsNotFreeIsBookedOnce)
{
    const TDateTime tag = d + 3;
    dm.AddRotation(Rotation("U", tag + 10.0 / 24, tag + 11.0 / 24, 0, etUrlaub), nullptr);
    // 06:00-18:00 is not free, but a rest of -10 h leaves 2 h to plan, which fit before 10:00.
    ASSERT_FALSE(ap->IsLueckeFrei(d + 3, 21600, d + 3, 64800, 1));
    TRotationsErgebnis r = dm.AddRotation(Rotation("C", tag + 0.25, tag + 0.75, -36000, etEinsatz), nullptr);
    ASSERT_NE(r.FA, nullptr);
    EXPECT_FALSE(r.Konflikt);
    EXPECT_EQ(r.FA->PLStartzeit, 21600);
    EXPECT_EQ(r.FA->PlEndZeit, 28800);
    EXPECT_EQ(ap->Belegung.Count(1), 2);
}

// Runs the call on a thread of its own and waits at most that long: a walk
// that never ends fails the test instead of hanging it. The data the call
// works on must then stay alive (the caller leaks it).
template<class F>
bool EndetBinnen(F aufruf, std::chrono::seconds grenze)
{
    auto fertig = std::make_shared<std::promise<void>>();
    std::future<void> ende = fertig->get_future();
    std::thread([aufruf = std::move(aufruf), fertig]() mutable {
        aufruf();
        fertig->set_value();
    }).detach();
    return ende.wait_for(grenze) == std::future_status::ready;
}

// A fixed order whose start falls on a booking that begins at 00:00: the
// gap search reads that start as the end of the day before, and the walk
// went on from there back to the same point for ever. The order fails as
// any fixed order inside a booking does and is booked right after it.
TEST_F(dmPlanenTest, AFixedOrderStartingOnABookingAtMidnightFailsAndThePlanningEnds)
{
    struct Buchung {
        int sd, sz, ed, ez;
    };
    struct Fall {
        const char* name;
        std::vector<Buchung> gebucht;
        int start;   // the order's start on day d
        int ende;    // where it is booked: d 3600 + 1000
    };
    const Fall faelle[] = {
        {"a booking from 00:00", {{d, 0, d, 3600}}, 0, 4600},
        {"a booking up to midnight, then one from 00:00", {{d - 1, 80000, d - 1, 86400}, {d, 0, d, 3600}}, 0, 4600},
        {"a booking from 00:00 and one right after it", {{d, 0, d, 3600}, {d, 3600, d, 7200}}, 0, 8200},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        auto* planen = new TdmPlanen;
        auto* platz = new TArbeitsplatz(kFlugbuch);
        planen->AddAP(platz);
        int n = 0;
        for (const Buchung& b : f.gebucht) {
            auto* x = new TFertAuft(QStringLiteral("X%1").arg(++n), kFlugbuch, QString(), 1, 0, 0, 'J', b.sd, b.sz,
                                    b.ed, b.ez, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, QString());
            planen->AddFA(x);
            platz->KapaBelegen(x);
        }
        auto* fa = new TFertAuft(QStringLiteral("F"), kFlugbuch, QString(), 1, 0, 0, 'J', d, f.start, d, f.start, 1000,
                                 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, QString());
        planen->AddFA(fa);
        auto geplant = std::make_shared<bool>(true);
        if (!EndetBinnen([planen, fa, geplant] { *geplant = planen->FERTPlanenVor(fa, -1); }, std::chrono::seconds(20))) {
            ADD_FAILURE() << "the planning does not end";
            continue;   // the walk still uses planen: it is left alive
        }
        EXPECT_FALSE(*geplant);
        EXPECT_TRUE(fa->Zusatz & zsFixVerschoben);
        EXPECT_EQ(fa->Platz, 1);
        EXPECT_EQ(fa->PlStartDatum, d);
        EXPECT_EQ(fa->PLStartzeit, f.ende - 1000);
        EXPECT_EQ(fa->PlEndZeit, f.ende);
        delete planen;
    }
}

TEST_F(dmPlanenTest, RotationsThatAreNotBooked)
{
    EXPECT_EQ(dm.AddRotation(Rotation("R", d + 1, d + 0.5, 0, etEinsatz), nullptr).FA, nullptr);
    EXPECT_EQ(dm.AddRotation(Rotation("R", d, d + 0.5, 0, etEinsatz), nullptr, "Request1").FA, nullptr);
    EXPECT_EQ(dm.FAList().Count(), 0);
    // A second rotation of one key: both stay booked, the list holds the newer.
    TFertAuft* erste = dm.AddRotation(Rotation("R", d, d + 0.25, 0, etEinsatz), nullptr).FA;
    TFertAuft* zweite = dm.AddRotation(Rotation("R", d + 1, d + 1.25, 0, etEinsatz), nullptr).FA;
    EXPECT_NE(erste, zweite);
    EXPECT_EQ(dm.GetFA("R"), zweite);
    EXPECT_EQ(ap->Belegung.Count(1), 2);
    dm.ClearAlleFertAuft();
    EXPECT_EQ(ap->Belegung.Count(1), 0);
}

TEST_F(dmPlanenTest, ManyRotationsAreFoundAtOnceAndListedInKeyOrder)
{
    // Keys of a roster chart over the turn of the century, in the order of
    // their days, with an order added between them and keys given again
    // (letter case ignored): each is found as soon as it is booked, and the
    // list holds each key once, in text order, with the newest order.
    int freigegeben = 0;
    const auto buche = [&](const char* key, int tag) {
        TFertAuft* fa = dm.AddRotation(Rotation(key, d + tag + 0.25, d + tag + 0.5, 0, etUrlaub),
                                       new TZaehler(freigegeben)).FA;
        EXPECT_EQ(dm.GetFA(QString::fromLatin1(key)), fa) << key;
        return fa;
    };
    buche("991231-0600A", 0);
    TFertAuft* alt = buche("000101-0600B", 1);
    EXPECT_EQ(dm.FAList().Count(), 2);
    buche("000102-0600c", 2);
    Fix(QStringLiteral("5"), d, 0, 0);
    buche("000103-0600D", 3);
    TFertAuft* neu = buche("000101-0600b", 4);
    TFertAuft* c = buche("000102-0600C", 5);
    buche("950101-0600E", 6);
    EXPECT_EQ(dm.GetFA(QStringLiteral("000101-0600B")), neu);
    EXPECT_NE(alt, neu);
    EXPECT_EQ(dm.GetFA(QStringLiteral("000102-0600c")), c);

    QStringList keys;
    for (int i = 0; i < dm.FAList().Count(); ++i) {
        keys << dm.FAList().Keys(i);
        EXPECT_EQ(dm.FAList().Objects(i)->idFert, dm.FAList().Keys(i));
    }
    EXPECT_EQ(keys, QStringList({"000101-0600b", "000102-0600C", "000103-0600D", "5", "950101-0600E", "991231-0600A"}));
    EXPECT_EQ(ap->Belegung.Count(1), 7);
    dm.ClearAlleFertAuftAdditional();
    EXPECT_EQ(freigegeben, 7);
    dm.ClearAlleFertAuft();
    EXPECT_EQ(dm.FAList().Count(), 0);
    EXPECT_EQ(ap->Belegung.Count(1), 0);
}

TEST_F(dmPlanenTest, TheFixedPositionIsTheFirstWithALaneAlsoWhenItIsTheLast)
{
    struct Fall {
        const char* lanes;   // per position: "0" none, "1" a lane, "E" finished with a lane
        int from;
        int index;
    };
    const Fall faelle[] = {
        {"001", 0, 2}, {"011", 0, 1}, {"000", 0, -1}, {"E01", 0, 2}, {"100", 1, -1}, {"1", 0, 0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.lanes);
        TFertAuft fa(QStringLiteral("O"));
        const QString lanes = QString::fromLatin1(f.lanes);
        for (int i = 0; i < lanes.size(); ++i) {
            auto* p = new TFAPItem(QStringLiteral("O"), i + 1);
            p->Platz = lanes.at(i) == QLatin1Char('0') ? 0 : 1;
            if (lanes.at(i) == QLatin1Char('E'))
                p->AblStatus = QStringLiteral("AE");
            fa.AddFAP(p);
        }
        EXPECT_EQ(dm.FindFixPos(&fa, f.from), f.index);
        for (int i = 0; i < lanes.size(); ++i) {
            if (lanes.at(i) == QLatin1Char('E')) {
                EXPECT_EQ(fa.FapItems(i)->Platz, 0);
            }
        }
    }
}

TEST_F(dmPlanenTest, AnOrderWhoseLastPositionIsBookedPlansTheOthersBeforeIt)
{
    TFertAuft* fa = Fix(QStringLiteral("O"), d, 0, 0);
    fa->Fixierung = 'N';
    TFAPItem* erste = Position(fa, 1, 3600);
    TFAPItem* fest = Position(fa, 2, 3600, 1, 'J');
    ap->KapaBelegen(fest, 1, d, 36000);
    fest->PlEndDatum = d;
    fest->PlEndZeit = 39600;
    fa->Zusatz = zsFixGebucht;
    EXPECT_TRUE(dm.FERTPlanenVor(fa, -1));
    EXPECT_EQ(erste->Platz, 1);
    EXPECT_EQ(erste->PLStartzeit, 32400);
    EXPECT_EQ(erste->PlEndZeit, 36000);
    EXPECT_EQ(fa->PLStartzeit, 32400);
    EXPECT_EQ(fa->PlEndZeit, 39600);
}

TEST_F(dmPlanenTest, AReleaseKeepsOnlyTheCallersBit)
{
    TFertAuft* fa = Fix(QStringLiteral("O"), d, 0, 0);
    EXPECT_FALSE(dm.FAFreigeben(fa));   // no positions
    TFAPItem* p = Position(fa, 1, 100, 1);
    p->Zusatz = zsBleibt | zsSpaet | zsMarkiert;
    fa->Zusatz = zsBleibt | zsNichtGeplant;
    dm.FABelegen(fa);
    EXPECT_EQ(ap->Belegung.Count(1), 1);
    EXPECT_TRUE(dm.FAFreigeben(fa));
    EXPECT_EQ(p->Zusatz, zsBleibt);
    EXPECT_EQ(fa->Zusatz, zsBleibt);
    EXPECT_EQ(p->Platz, 0);
    EXPECT_EQ(ap->Belegung.Count(1), 0);
}

TEST_F(dmPlanenTest, ReplanningPutsHigherPrioritiesLastBeforeTheDueDate)
{
    auto auftrag = [&](const char* id, int prio, int faellig) {
        TFertAuft* fa = Fix(QString::fromLatin1(id), 0, 0, 0);
        fa->Fixierung = 'N';
        fa->Prioritaet = prio;
        fa->AblDatum = faellig;
        return Position(fa, 1, 3600);
    };
    TFAPItem* a = auftrag("A", 1, d + 10);
    TFAPItem* b = auftrag("B", 0, d + 10);
    TFAPItem* spaet = auftrag("C", 0, d - 5);
    Clock::SetFixed(d + 0.75);
    dm.NeuPlanen();
    EXPECT_EQ(dm.Zeitpunkt, d + 0.75);
    EXPECT_EQ(a->PlEndDatum, d + 9);
    EXPECT_EQ(a->PlEndZeit, 86399);
    EXPECT_EQ(b->PlEndDatum, a->PlStartDatum);
    EXPECT_EQ(b->PlEndZeit, a->PLStartzeit);
    // Its due date is past: planned forward from today (capacity time 0 on a
    // work place without a work model), and late.
    EXPECT_EQ(spaet->PlStartDatum, d);
    EXPECT_EQ(spaet->PLStartzeit, 0);
    EXPECT_TRUE(spaet->Zusatz & zsSpaet);
    EXPECT_TRUE(dm.GetFA("C")->Zusatz & zsSpaet);
}

TEST_F(dmPlanenTest, TheWorkModelIsLookedUpInTheOwnDataModule)
{
    auto* m = new TArmoModell(QStringLiteral("HALB"));
    m->AddArmoPos(1, QStringLiteral("SOMODIMIDOFRSA"), 43200, 0, 43200, 43200, 43200, 43200, 43200);
    dm.AddArmo(m);
    ap->AddKapaz(QStringLiteral("HALB"));
    EXPECT_EQ(ap->GetKapazitaet(d), 43200);
    TdmPlanen anderes;
    auto* fremd = new TArbeitsplatz(QStringLiteral("X"));
    fremd->AddKapaz(QStringLiteral("HALB"));
    anderes.AddAP(fremd);
    EXPECT_EQ(fremd->GetKapazitaet(d), 86400);
}

}   // namespace
