// The rotation rebuild and the repairs of the logbook check.
#include "model/FlugbuchPruefung.h"
#include "model/Rebuild.h"

#include "model/Hinweis.h"
#include "model/UmlaufList.h"

#include "core/Einstellungen.h"
#include "core/Messages.h"
#include "core/MyMessageManager.h"
#include "core/ProgressViewModel.h"
#include "core/SqlTransaction.h"
#include "core/ViewFactory.h"

#include "tests/model/LogbuchGenerator.h"
#include "tests/model/UmlaufFixture.h"
#include "tests/support/ProgressProbe.h"

#include <QObject>
#include <QRegularExpression>

#include <random>

using namespace umlauftest;

namespace {

// Stands in for the progress window and keeps what it was shown.
class TRebuildProgressProbe : public TProgressProbeBasis {
public:
    using TProgressProbeBasis::TProgressProbeBasis;
    static inline QStringList Schritte;
    static inline bool Sichtbar = false;

protected:
    void Gezeigt(const TProgressViewModel& vm) override
    {
        const QString s = QString::number(vm.Pposition()) + QLatin1Char(' ') + vm.Titel() + QLatin1Char('/')
                          + vm.Detail();
        if (Schritte.isEmpty() || Schritte.last() != s)
            Schritte << s;
        Sichtbar = vm.Visible();
    }
};

class RebuildTest : public UmlaufTest {
protected:
    void SetUp() override
    {
        UmlaufTest::SetUp();
        HinweisListe().Clear();
        auto& bus = TMyMessageManager::Instance();
        m_pending = bus.SubscribeToMessage<TCheckUpdatesPending>(
            [this](const QObject*, TCheckUpdatesPending&) { Nachrichten << "pending"; });
        m_reload = bus.SubscribeToMessage<TReloadMessage>(
            [this](const QObject*, TReloadMessage&) { Nachrichten << "reload"; });
    }
    void TearDown() override
    {
        auto& bus = TMyMessageManager::Instance();
        bus.Unsubscribe<TCheckUpdatesPending>(m_pending);
        bus.Unsubscribe<TReloadMessage>(m_reload);
        HinweisListe().Clear();
        UmlaufTest::TearDown();
    }

    void Flug(const char* von, const char* nach, TDateTime start, int minuten, int leg = 1, const char* nr = "LH400")
    {
        Speichere(Flight(von, nach, start, minuten, nr, leg));
    }
    QStringList Umlaeufe()
    {
        return Rows(QStringLiteral("select Startdatum, Startzeit, EndDatum, EndZeit, Typ, Legs, Tage "
                                   "from flugbuch order by Startdatum, Startzeit"));
    }
    QStringList Layover()
    {
        return Rows(QStringLiteral("select Tag, Leg, Typ, Bez, Flugnr, Von, Nach, Ab, An from flugdat "
                                   "where Bez = 'LAY' order by Tag"));
    }
    // Everything a rebuild derives, without the numbers (made from the clock).
    QStringList Abgeleitet()
    {
        return Rows(QStringLiteral("select Startdatum, Startzeit, EndDatum, EndZeit, Typ, Legs, Tage, "
                                   "round(BZWCOC, 5), round(BZWCOC2, 5) from flugbuch order by Startdatum, Startzeit"))
               + Rows(QStringLiteral("select Tag, Leg, Bez, Flugnr, Von, Nach, Ab, An, Typ from flugdat order by Tag, Leg"));
    }
    int Doppelte()
    {
        int n = 0;
        for (int i = 0; i < HinweisListe().Count(); ++i)
            n += HinweisListe().Items(i)->Titel() == QLatin1String("Doppelter Eintrag");
        return n;
    }

    QStringList Nachrichten;
    int m_pending = 0;
    int m_reload = 0;
};

}   // namespace

TEST_F(RebuildTest, FrankfurtNewYorkAndBackTwoDaysLaterIsOneRotationWithALayoverDay)
{
    Eintrag(D(2020, 1, 1), "LH");
    Flug("FRA", "JFK", DT(2024, 3, 1, 10, 0), 520);
    Flug("JFK", "FRA", DT(2024, 3, 3, 10, 0), 500);
    ASSERT_TRUE(RebuildEinsaetze(true, 0));
    EXPECT_EQ(Umlaeufe(), (QStringList{"2024-03-01|10:00:00|2024-03-03|18:20:00|1|2|3"}));
    // 02.03. local 00:00 and 23:59 in UTC, winter.
    EXPECT_EQ(Layover(), (QStringList{"2024-03-02|0|1|LAY|LAY|JFK|JFK|23:00:00|22:59:00"}));
    EXPECT_EQ(Nachrichten, (QStringList{"pending", "reload"}));

    // Rebuilt again, the layover row is not taken for a leg, and not doubled.
    ASSERT_TRUE(RebuildEinsaetze(true, D(2024, 3, 2)));
    EXPECT_EQ(Umlaeufe(), (QStringList{"2024-03-01|10:00:00|2024-03-03|18:20:00|1|2|3"}));
    EXPECT_EQ(Layover().size(), 1);
    EXPECT_EQ(Doppelte(), 0);
}

// The layover rows that go before the rotations are written again are the
// same whether the rebuild finds them with its own statement or the check
// names them from the rows it has read: Bez exactly "LAY", a day from the
// first one on (a blob sorts after every text, a number before it).
TEST_F(RebuildTest, TheCheckDeletesTheLayoverRowsTheRebuildsStatementDeletes)
{
    Eintrag(D(2020, 1, 1), "LH");
    Flug("FRA", "JFK", DT(2024, 3, 1, 10, 0), 520);
    Flug("JFK", "FRA", DT(2024, 3, 3, 10, 0), 500);
    const QString seltsam = QStringLiteral(
        "insert or ignore into flugdat (Tag, Leg, Typ, Bez, Flugnr, Von, Nach, Ab, An) values "
        "('2024-03-20', 5, 1, 'LAY', 'LAY', 'JFK', 'JFK', '23:00:00', '22:59:00'), "
        "('2024-03-21', 0, 1, 'lay', 'LAY', 'JFK', 'JFK', '23:00:00', '22:59:00'), "
        "(cast('2024-03-22' as blob), 0, 1, 'LAY', 'LAY', 'JFK', 'JFK', '23:00:00', '22:59:00'), "
        "(20240323, 0, 1, 'LAY', 'LAY', 'JFK', 'JFK', '23:00:00', '22:59:00'), "
        "('2024-03-24', 0, 1, cast('LAY' as blob), 'LAY', 'JFK', 'JFK', '23:00:00', '22:59:00'), "
        "('2024-03-25', 0, 1, 'LAY ', 'LAY', 'JFK', 'JFK', '23:00:00', '22:59:00'), "
        "('1899-12-29', 0, 1, 'LAY', 'LAY', 'JFK', 'JFK', '23:00:00', '22:59:00')");
    auto zeilen = [this] {
        return Rows(QStringLiteral("select quote(Tag), Leg, quote(Bez) from flugdat "
                                   "where upper(trim(Bez)) = 'LAY' or typeof(Bez) = 'blob' order by Tag, Leg, Bez"));
    };
    const QStringList bleiben{"20240323|0|'LAY'",
                              "'1899-12-29'|0|'LAY'",
                              "'2024-03-02'|0|'LAY'",
                              "'2024-03-21'|0|'lay'",
                              "'2024-03-24'|0|X'4C4159'",
                              "'2024-03-25'|0|'LAY '"};
    Exec(seltsam);
    ASSERT_TRUE(RebuildEinsaetze(true, 0));
    EXPECT_EQ(zeilen(), bleiben);

    Exec(seltsam);
    ASSERT_TRUE(FlugbuchPruefungAusfuehren());
    EXPECT_EQ(zeilen(), bleiben);
}

// A row kept by the rebuild (type -1) under a rotation's key keeps its place
// and the rotation is reported; a kept row whose key is not stored as text
// equals no key, and the rotation is stored beside it.
TEST_F(RebuildTest, ARotationWhoseKeyIsTakenIsReportedAndNotStored)
{
    Eintrag(D(2020, 1, 1), "LH");
    Flug("FRA", "JFK", DT(2024, 3, 1, 10, 0), 520);
    Flug("JFK", "FRA", DT(2024, 3, 3, 10, 0), 500);
    Flug("FRA", "MUC", DT(2024, 3, 5, 6, 0), 60);
    Exec(QStringLiteral("insert into flugbuch (Startdatum, Startzeit, Typ, UmlNr) values "
                        "('2024-03-01', '10:00:00', -1, 'K1'), (45356, '06:00:00', -1, 'K2')"));
    ASSERT_TRUE(RebuildEinsaetze(true, 0));
    EXPECT_EQ(Rows(QStringLiteral("select Startdatum, Startzeit, Typ, UmlNr from flugbuch where Typ = -1 order by UmlNr")),
              (QStringList{"2024-03-01|10:00:00|-1|K1", "45356|06:00:00|-1|K2"}));
    // A number sorts before every text.
    EXPECT_EQ(Umlaeufe(), (QStringList{"45356|06:00:00|||-1||", "2024-03-01|10:00:00|||-1||",
                                       "2024-03-05|06:00:00|2024-03-05|07:00:00|1|1|1"}));
    ASSERT_EQ(Doppelte(), 1);
    EXPECT_EQ(HinweisListe().Items(0)->Detail(), QStringLiteral(" Datum :01.03.2024 -1 1"));
}

// A day off is keyed by its local date and the UTC time of its local
// midnight, a flight by its duty day and its UTC start: a flight leaving at
// local midnight after a day off has the key of a day off on the next day.
// Within one rebuild the first of the two is written and the second reported.
TEST_F(RebuildTest, TwoRotationsOfOneRebuildWithOneKeyStoreTheFirstAndReportTheSecond)
{
    Eintrag(D(2020, 1, 1), "LH");
    Speichere(GanzerTag(etOff, D(2024, 3, 10), "OFF"));
    Flug("FRA", "MUC", DT(2024, 3, 10, 23, 0), 60);
    Speichere(GanzerTag(etOff, D(2024, 3, 11), "OFF"));
    Flug("FRA", "MUC", DT(2024, 3, 20, 8, 0), 60);
    ASSERT_TRUE(RebuildEinsaetze(true, 0));
    EXPECT_EQ(Umlaeufe(), (QStringList{"2024-03-10|23:00:00|2024-03-10|22:59:00|6|1|1",
                                       "2024-03-11|23:00:00|2024-03-12|00:00:00|1|1|1",
                                       "2024-03-20|08:00:00|2024-03-20|09:00:00|1|1|1"}));
    ASSERT_EQ(Doppelte(), 1);
    EXPECT_EQ(HinweisListe().Items(0)->Detail(), QStringLiteral(" Datum :10.03.2024 1 6"));
}

TEST_F(RebuildTest, GroupingOfLegsByHomeBaseAndDistance)
{
    struct Fall {
        const char* name;
        int stunden;        // from the first leg's start to the second's
        const char* von2;
        int rotationen;
    };
    const Fall faelle[] = {
        {"48 hours, outstation", 48, "JFK", 1},
        {"215 hours", 215, "JFK", 1},
        {"216 hours", 216, "JFK", 2},
        {"9 days 1 hour", 217, "JFK", 2},
        {"departs from the home base", 48, "FRA", 2},
    };
    Eintrag(D(2020, 1, 1), "LH");
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Exec(QStringLiteral("delete from flugdat"));
        Exec(QStringLiteral("delete from flugbuch"));
        Flug("FRA", "JFK", DT(2024, 3, 1, 10, 0), 520);
        Flug(f.von2, "MUC", DT(2024, 3, 1, 10, 0) + f.stunden / 24.0, 500);
        ASSERT_TRUE(RebuildEinsaetze(true, 0));
        EXPECT_EQ(Umlaeufe().size(), f.rotationen);
    }
}

TEST_F(RebuildTest, ARebuildFromTheMiddleOfAprilReplacesTheRotationsFromTheFirstOfMarchOnly)
{
    Eintrag(D(2020, 1, 1), "LH");
    Flug("FRA", "MUC", DT(2024, 2, 10, 8, 0), 60);
    Flug("MUC", "FRA", DT(2024, 2, 10, 10, 0), 60, 2);
    Flug("FRA", "MUC", DT(2024, 3, 5, 8, 0), 60);
    Flug("MUC", "FRA", DT(2024, 3, 5, 10, 0), 60, 2);
    Flug("FRA", "MUC", DT(2024, 4, 20, 8, 0), 60);
    Flug("MUC", "FRA", DT(2024, 4, 20, 10, 0), 60, 2);
    ASSERT_TRUE(RebuildEinsaetze(true, 0));
    const QStringList voll = Umlaeufe();
    ASSERT_EQ(voll.size(), 3);

    // Marks: an old row changed by hand before 01.03. stays, one after goes.
    Exec(QStringLiteral("update flugbuch set Legs = 99 where Startdatum = '2024-02-10'"));
    Exec(QStringLiteral("update flugbuch set Legs = 99 where Startdatum = '2024-03-05'"));
    Exec(QStringLiteral("insert into flugbuch (Startdatum, Startzeit, Typ) values ('2024-03-20', '01:00:00', 1)"));
    Exec(QStringLiteral("insert into flugbuch (Startdatum, Startzeit, Typ) values ('2024-03-21', '01:00:00', -1)"));
    Aktuell().SetLastModified(D(2024, 4, 15));
    ASSERT_TRUE(RebuildEinsaetze(true, D(2024, 4, 15)));
    EXPECT_EQ(Umlaeufe(), (QStringList{"2024-02-10|08:00:00|2024-02-10|11:00:00|1|99|1", voll.at(1),
                                       "2024-03-21|01:00:00|||-1||", voll.at(2)}));
    EXPECT_EQ(Aktuell().LastModified(), 0);
    EXPECT_EQ(Doppelte(), 0);
}

TEST_F(RebuildTest, ARotationAcrossTheBoundaryIsStoredOnceAndWhole)
{
    Eintrag(D(2020, 1, 1), "LH");
    // A tour from 27.02. to 04.03.: the rebuild from April starts on 01.03.
    Flug("FRA", "JFK", DT(2024, 2, 27, 10, 0), 520);
    Flug("JFK", "ORD", DT(2024, 2, 29, 15, 0), 120);
    Flug("ORD", "FRA", DT(2024, 3, 3, 20, 0), 500);
    Flug("FRA", "MUC", DT(2024, 4, 20, 8, 0), 60);
    ASSERT_TRUE(RebuildEinsaetze(true, 0));
    const QStringList voll = Abgeleitet();
    for (TDateTime tag : {D(2024, 4, 1), D(2024, 3, 1), D(2024, 3, 2), D(2024, 2, 28), D(2024, 4, 30)}) {
        SCOPED_TRACE(DateToStr(tag).toStdString());
        HinweisListe().Clear();
        ASSERT_TRUE(RebuildEinsaetze(true, tag));
        EXPECT_EQ(Abgeleitet(), voll);
        EXPECT_EQ(Doppelte(), 0);
    }
}

TEST_F(RebuildTest, ARebuildFromAnyDayGivesWhatTheWholeRebuildGives)
{
    Eintrag(D(2015, 1, 1), "LH");
    Eintrag(D(2023, 7, 1), "LH", "MUC");   // a change of home base in between
    logbuchgen::TLogbuchGenerator gen(4711);
    const logbuchgen::TErgebnis e = gen.Schreibe(Db(), D(2023, 1, 1), 540);
    ASSERT_GT(e.Legs, 400);
    ASSERT_TRUE(RebuildEinsaetze(true, 0));
    const QStringList voll = Abgeleitet();
    ASSERT_GT(Umlaeufe().size(), 150);
    const int doppeltVoll = Doppelte();

    std::mt19937 rng(17);
    for (int i = 0; i < 12; ++i) {
        const TDateTime tag = e.Erster + std::uniform_int_distribution<int>(0, 560)(rng);
        SCOPED_TRACE(DateToStr(tag).toStdString());
        HinweisListe().Clear();
        ASSERT_TRUE(RebuildEinsaetze(true, tag));
        EXPECT_EQ(Abgeleitet(), voll);
        EXPECT_LE(Doppelte(), doppeltVoll);
        if (HasFailure())
            break;
    }
}

TEST_F(RebuildTest, AFailureWhileStoringUndoesEverythingAndSendsNoReload)
{
    // From a day and of everything. The rebuild of everything writes each
    // rotation as soon as it is finished: a refusal at a later one takes
    // back the earlier ones too, with their numbers in the legs.
    Eintrag(D(2020, 1, 1), "LH");
    Flug("FRA", "MUC", DT(2024, 3, 5, 8, 0), 60);
    Flug("FRA", "JFK", DT(2024, 3, 10, 8, 0), 520);
    Flug("JFK", "FRA", DT(2024, 3, 12, 8, 0), 500);
    ASSERT_TRUE(RebuildEinsaetze(true, 0));
    Flug("FRA", "MUC", DT(2024, 3, 20, 8, 0), 60);
    Exec(QStringLiteral("update flugdat set UmlNr = 'ALT'"));
    const QStringList vorher = Rows(QStringLiteral("select * from flugbuch order by 1, 2"))
                               + Rows(QStringLiteral("select * from flugdat order by 1, 2"));

    Exec(QStringLiteral("create trigger kaputt before insert on flugbuch when new.Startdatum = '2024-03-20' "
                        "begin select raise(abort, 'Platte voll'); end"));
    for (const TDateTime ab : {D(2024, 3, 20), TDateTime(0)}) {
        SCOPED_TRACE(ab);
        Nachrichten.clear();
        folder.Dialogs().Clear();
        Aktuell().SetLastModified(D(2024, 3, 20));
        EXPECT_FALSE(RebuildEinsaetze(true, ab));

        EXPECT_EQ(Rows(QStringLiteral("select * from flugbuch order by 1, 2"))
                      + Rows(QStringLiteral("select * from flugdat order by 1, 2")),
                  vorher);
        EXPECT_EQ(Nachrichten, (QStringList{"pending"}));
        ASSERT_EQ(folder.Dialogs().Meldungen().size(), 1);
        EXPECT_TRUE(folder.Dialogs().Meldungen().first().contains(QStringLiteral("Platte voll")));
        EXPECT_EQ(Aktuell().LastModified(), D(2024, 3, 20));   // the next rebuild still knows
        EXPECT_FALSE(RebuildLaeuft());
    }
    Exec(QStringLiteral("drop trigger kaputt"));

    EXPECT_TRUE(RebuildEinsaetze(true, Aktuell().LastModified()));
    EXPECT_EQ(Umlaeufe().size(), 3);
}

TEST_F(RebuildTest, ACallDuringARunningRebuildIsIgnored)
{
    Eintrag(D(2020, 1, 1), "LH");
    Flug("FRA", "MUC", DT(2024, 3, 5, 8, 0), 60);
    bool innen = true;
    const int id = TMyMessageManager::Instance().SubscribeToMessage<TCheckUpdatesPending>(
        [&](const QObject*, TCheckUpdatesPending&) { innen = RebuildEinsaetze(true, 0); });
    EXPECT_TRUE(RebuildEinsaetze(true, 0));
    TMyMessageManager::Instance().Unsubscribe<TCheckUpdatesPending>(id);
    EXPECT_FALSE(innen);
    EXPECT_EQ(Nachrichten, (QStringList{"pending", "reload"}));
    EXPECT_EQ(Umlaeufe().size(), 1);
}

TEST_F(RebuildTest, WithoutAPersonalDatabaseOnlyThePendingMessageGoesOut)
{
    crew.reset();
    priv.reset();
    Aktuell().SetLastModified(D(2024, 3, 1));
    EXPECT_FALSE(RebuildEinsaetze(true, 0));
    EXPECT_EQ(Nachrichten, (QStringList{"pending"}));
    EXPECT_EQ(Aktuell().LastModified(), D(2024, 3, 1));
    EXPECT_FALSE(RebuildLaeuft());
}

TEST_F(RebuildTest, TheProgressWindowFollowsTheSteps)
{
    RegisterView<TRebuildProgressProbe>(QStringLiteral("ProgressView"));
    TRebuildProgressProbe::Schritte.clear();
    Eintrag(D(2020, 1, 1), "LH");
    Flug("FRA", "MUC", DT(2024, 3, 5, 8, 0), 60);
    EXPECT_TRUE(RebuildEinsaetze(false, 0));
    UnregisterView(QStringLiteral("ProgressView"));
    EXPECT_EQ(TRebuildProgressProbe::Schritte,
              (QStringList{"0 /", "0 Einsätze/", "0 Einsätze/Alte Löschen", "0 Einsätze/Erstellen", "20 Einsätze/Erstellen",
                           "20 Einsätze/Speichern", "60 Einsätze/Speichern", "80 Einsätze/Speichern",
                           "80 Einsätze/Spesen Eintragen", "90 Einsätze/Spesen Eintragen", "90 Einsätze/Refresh",
                           "100 Einsätze/Refresh"}));
    EXPECT_FALSE(TRebuildProgressProbe::Sichtbar);
}

TEST_F(RebuildTest, AFreeDayIsKeyedByItsLocalDateAndGetsANumber)
{
    Eintrag(D(2020, 1, 1), "LH");
    Speichere(GanzerTag(6, D(2024, 3, 7), "OFF"));
    ASSERT_TRUE(RebuildEinsaetze(true, 0));
    const QStringList r = Rows(QStringLiteral("select Startdatum, Startzeit, Typ, UmlNr from flugbuch"));
    ASSERT_EQ(r.size(), 1);
    EXPECT_TRUE(r.first().startsWith(QStringLiteral("2024-03-07|23:00:00|6|"))) << r.first().toStdString();
    EXPECT_FALSE(r.first().section(QLatin1Char('|'), 3).isEmpty());
}

TEST_F(RebuildTest, AWholeDayReserveLandsOnItsOwnLocalDayAsADayOffDoes)
{
    // Both are stored under their local date, 00:00 to 23:59 local, which
    // starts on the UTC day before (22:00 in summer, 23:00 in winter).
    struct Fall {
        int typ;
        const char* code;
        TDateTime tag;
        const char* zeile;   // Startdatum|Startzeit|EndDatum|EndZeit|Typ
    };
    const Fall faelle[] = {
        {13, "RES", D(2019, 7, 18), "2019-07-18|22:00:00|2019-07-18|21:59:00|13"},
        {6, "OFF", D(2019, 7, 18), "2019-07-18|22:00:00|2019-07-18|21:59:00|6"},
        {13, "RES", D(2019, 1, 18), "2019-01-18|23:00:00|2019-01-18|22:59:00|13"},
        {6, "OFF", D(2019, 1, 18), "2019-01-18|23:00:00|2019-01-18|22:59:00|6"},
        // 14.03.2026, the spring switch day (23 hours) and the autumn one (25
        // hours): local 00:00 to local 23:59 whatever the day's length.
        {13, "RES", D(2026, 3, 14), "2026-03-14|23:00:00|2026-03-14|22:59:00|13"},
        {6, "OFF", D(2026, 3, 14), "2026-03-14|23:00:00|2026-03-14|22:59:00|6"},
        {13, "RES", D(2026, 3, 29), "2026-03-29|23:00:00|2026-03-29|21:59:00|13"},
        {6, "OFF", D(2026, 3, 29), "2026-03-29|23:00:00|2026-03-29|21:59:00|6"},
        {13, "RES", D(2025, 10, 26), "2025-10-26|22:00:00|2025-10-26|22:59:00|13"},
        {6, "OFF", D(2025, 10, 26), "2025-10-26|22:00:00|2025-10-26|22:59:00|6"},
    };
    Eintrag(D(2015, 1, 1), "LH");
    // Today such that the rebuild, which reads a year ahead, reaches 2026.
    Clock::SetFixed(DT(2025, 6, 1, 12, 0));
    for (const bool frei : {false, true}) {
        for (const Fall& f : faelle) {
            SCOPED_TRACE(std::string(f.code) + " " + DateToStr(f.tag).toStdString() + (frei ? " after a day off" : " after a flight"));
            Exec(QStringLiteral("delete from flugdat"));
            Exec(QStringLiteral("delete from flugbuch"));
            if (frei)
                Speichere(GanzerTag(6, f.tag - 1, "OFF"));
            else
                Flug("FRA", "MUC", f.tag - 1 + EncodeTime(8, 0, 0, 0), 60);
            Speichere(GanzerTag(f.typ, f.tag, f.code));
            Flug("FRA", "MUC", f.tag + 1 + EncodeTime(8, 0, 0, 0), 60);
            ASSERT_TRUE(RebuildEinsaetze(true, 0));
            const QString tag = SqlStorage::Datum(f.tag).toString();
            EXPECT_EQ(Rows(QStringLiteral("select Startdatum, Startzeit, EndDatum, EndZeit, Typ from flugbuch "
                                          "where Typ <> 1")).filter(QRegularExpression(QLatin1Char('^') + tag)).join(QLatin1Char(';')).toStdString(),
                      f.zeile);
            EXPECT_EQ(Umlaeufe().size(), 3);
            EXPECT_EQ(Doppelte(), 0);

            // Read back, the rotation and its entry cover that local day.
            const int stunde = QString::fromLatin1(f.zeile).section(QLatin1Char('|'), 1, 1).left(2).toInt();
            TUmlObj uml(f.tag, EncodeTime(stunde, 0, 0, 0), 2);
            EXPECT_ZEIT(uml.Datum()->LTStartdatum(), f.tag);
            EXPECT_ZEIT(uml.Datum()->LTEnddatum(), f.tag);
            EXPECT_ZEIT(uml.Datum()->LTStart(), f.tag);
            EXPECT_ZEIT(uml.Datum()->LTEnde(), f.tag + 1439 / DateTimeConst::MinsPerDay);
            EXPECT_EQ(uml.FlugList()->Count(), 1);
            if (const TFlugbuchitem* eintrag = uml.FlugList()->FirstFlug()) {
                EXPECT_ZEIT(eintrag->Plan()->LTStart(), f.tag);
                EXPECT_ZEIT(eintrag->Plan()->LTEnde(), f.tag + 1439 / DateTimeConst::MinsPerDay);
            }
        }
    }
}

TEST_F(RebuildTest, RotationNumbersStayUniqueWithinARebuild)
{
    TUmlaufList liste;
    for (const char* nr : {"123", "123", "456"}) {
        TUmlObj* u = liste.NewItem();
        u->UmlNr = QString::fromLatin1(nr);
    }
    const QString ms = QString::number(DurationToMSecs(TimeOf(Clock::Now())));
    EXPECT_EQ(EindeutigeUmlNr(QStringLiteral("123"), liste), ms + QStringLiteral("A"));
    EXPECT_EQ(EindeutigeUmlNr(QStringLiteral("456"), liste), ms + QStringLiteral("A"));
    EXPECT_EQ(EindeutigeUmlNr(QStringLiteral("789"), liste), QStringLiteral("789"));
}

// Many rotations whose legs carry the same few numbers, in a random order:
// each clash walks the letters from its own number's first place, and the
// numbers stored are those that EindeutigeUmlNr gives one rotation after
// the other over the list built so far.
TEST_F(RebuildTest, ClashingNumbersGetWhatEindeutigeUmlNrGivesOneAfterTheOther)
{
    Eintrag(D(2020, 1, 1), "LH");
    const char* nummern[] = {"", "7", "9", "11", "7A"};
    std::mt19937 rng(5);
    QStringList kandidaten;
    for (int i = 0; i < 120; ++i) {
        const QString nr = QString::fromLatin1(nummern[std::uniform_int_distribution<int>(0, 4)(rng)]);
        const TDateTime start = DT(2024, 1, 1, 8, 0) + i;
        Flug("FRA", "MUC", start, 60);
        TSqlQuery q(Db(), QStringLiteral("update flugdat set UmlNr = :pNr where Tag = :pTag and Leg = 1"));
        q.Bind(QStringLiteral("pNr"), nr).Bind(QStringLiteral("pTag"), SqlStorage::Datum(DateOf(start)));
        q.Exec();
        kandidaten << nr;
    }
    ASSERT_TRUE(RebuildEinsaetze(true, 0));

    TUmlaufList liste;
    QStringList erwartet;
    for (const QString& k : std::as_const(kandidaten)) {
        const QString nr = EindeutigeUmlNr(k, liste);
        liste.NewItem()->UmlNr = nr;
        erwartet << nr;
    }
    const QStringList gespeichert = Rows(QStringLiteral("select UmlNr from flugbuch order by Startdatum, Startzeit"));
    ASSERT_EQ(gespeichert.size(), erwartet.size());
    for (int i = 0; i < erwartet.size(); ++i) {
        SCOPED_TRACE(i);
        // A rotation left without a number is given one from the clock when stored.
        if (erwartet[i].isEmpty())
            EXPECT_FALSE(gespeichert[i].isEmpty());
        else
            EXPECT_EQ(gespeichert[i], erwartet[i]);
    }
}

// Forty rotations whose legs all carry the number 7: the clashes go on past
// "Z" with two letters, every number stays printable and unique, and the
// first 26 are those single letters always gave.
TEST_F(RebuildTest, ClashesPastZGoOnWithTwoLetters)
{
    Eintrag(D(2020, 1, 1), "LH");
    for (int i = 0; i < 40; ++i) {
        const TDateTime start = DT(2024, 1, 1, 8, 0) + i;
        Flug("FRA", "MUC", start, 60);
        TSqlQuery q(Db(), QStringLiteral("update flugdat set UmlNr = '7' where Tag = :pTag and Leg = 1"));
        q.Bind(QStringLiteral("pTag"), SqlStorage::Datum(DateOf(start)));
        q.Exec();
    }
    ASSERT_TRUE(RebuildEinsaetze(true, 0));

    const QString ms = QString::number(DurationToMSecs(TimeOf(Clock::Now())));
    QStringList erwartet{QStringLiteral("7")};
    for (char c = 'A'; c <= 'Z'; ++c)
        erwartet << ms + QLatin1Char(c);
    for (char c = 'A'; c <= 'M'; ++c)
        erwartet << ms + QLatin1Char('A') + QLatin1Char(c);
    EXPECT_EQ(Rows(QStringLiteral("select UmlNr from flugbuch order by Startdatum, Startzeit")), erwartet);
    EXPECT_EQ(Rows(QStringLiteral("select count(distinct UmlNr) from flugbuch")), QStringList{"40"});
    // The legs carry their rotation's number, letters and digits only.
    const QStringList legs = Rows(QStringLiteral("select UmlNr from flugdat order by Tag, Leg"));
    EXPECT_EQ(legs, erwartet);
    for (const QString& nr : legs)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]+[A-Z]{0,2}$")).match(nr).hasMatch()) << nr.toStdString();

    // What EindeutigeUmlNr gives one rotation after the other is the same.
    TUmlaufList liste;
    QStringList einzeln;
    for (int i = 0; i < 40; ++i) {
        const QString nr = EindeutigeUmlNr(QStringLiteral("7"), liste);
        liste.NewItem()->UmlNr = nr;
        einzeln << nr;
    }
    EXPECT_EQ(einzeln, erwartet);
}

// ---------------------------------------------------------------- the check

// The check writes a rotation's number into the rows of all its legs as the
// text it is, whatever characters it holds (quotes, backslashes, control
// characters, letters beyond ASCII, characters outside the basic plane).
TEST_F(RebuildTest, TheCheckWritesEveryNumberIntoTheLegsAsItIs)
{
    Eintrag(D(2020, 1, 1), "LH");
    const QStringList nummern{QStringLiteral("LH400"), QStringLiteral("LH\"4\\0"), QStringLiteral("LH\t7"),
                              QStringLiteral("LH\u00c49"), QString::fromUtf8("X\xf0\x9f\x98\x80"), QStringLiteral("[1,\"2\"]")};
    for (int i = 0; i < nummern.size(); ++i) {
        const TDateTime tag = D(2024, 2, 1) + 3 * i;
        Flug("FRA", "MUC", tag + 8.0 / 24, 60, 1);
        Flug("MUC", "FRA", tag + 11.0 / 24, 60, 2);
        TSqlQuery q(Db(), QStringLiteral("update flugdat set UmlNr = :pNr where Tag = :pTag and Leg = 1"));
        q.Bind(QStringLiteral("pNr"), nummern[i]).Bind(QStringLiteral("pTag"), SqlStorage::Datum(tag));
        q.Exec();
    }
    ASSERT_TRUE(FlugbuchPruefungAusfuehren());

    QStringList gespeichert;
    TSqlQuery q(Db(), QStringLiteral("select b.UmlNr, d.UmlNr, typeof(d.UmlNr) from flugbuch b join flugdat d "
                                     "on d.Tag = b.Startdatum order by d.Tag, d.Leg"));
    q.Exec();
    while (q.Next()) {
        EXPECT_EQ(q.Value(1).toString(), q.Value(0).toString());
        EXPECT_EQ(q.Value(2).toString(), QStringLiteral("text"));
        gespeichert << q.Value(1).toString();
    }
    QStringList erwartet;
    for (const QString& nr : nummern)
        erwartet << nr << nr;
    EXPECT_EQ(gespeichert, erwartet);
}

TEST(RebuildCheck, ACNormieren)
{
    EXPECT_EQ(ACNormieren(QStringLiteral("320")), QStringLiteral("A320"));
    EXPECT_EQ(ACNormieren(QStringLiteral("744")), QStringLiteral("B744"));
    EXPECT_EQ(ACNormieren(QStringLiteral("A320")), QString());
    EXPECT_EQ(ACNormieren(QString()), QString());
}

TEST_F(RebuildTest, CheckMusterCompletesBareTypeCodesOfPastFlights)
{
    Eintrag(D(2020, 1, 1), "LH");
    Flug("FRA", "MUC", DT(2024, 3, 5, 8, 0), 60);
    Flug("FRA", "MUC", DT(2024, 3, 6, 8, 0), 60);
    Flug("FRA", "MUC", DT(2024, 3, 7, 8, 0), 60);
    Flug("FRA", "MUC", DT(2024, 8, 7, 8, 0), 60);   // still ahead
    Exec(QStringLiteral("update flugdat set Muster = '744', KZ = '' where Tag = '2024-03-05'"));
    Exec(QStringLiteral("update flugdat set Muster = 'A320', KZ = 'D-XXXX' where Tag = '2024-03-06'"));
    Exec(QStringLiteral("update flugdat set Muster = 'X', KZ = 'D-AIBC' where Tag = '2024-03-07'"));
    Exec(QStringLiteral("update flugdat set Muster = '744', KZ = '' where Tag = '2024-08-07'"));
    CheckMuster(false);
    EXPECT_EQ(Rows(QStringLiteral("select Tag, Muster from flugdat order by Tag")),
              (QStringList{"2024-03-05|B744", "2024-03-06|A320", "2024-03-07|A320", "2024-08-07|744"}));
}

TEST_F(RebuildTest, KorrigiereEintraegeDeletesInvalidRowsAndRetypesSonstiges)
{
    Eintrag(D(2020, 1, 1), "LH");
    Exec(QStringLiteral("insert into flugdat (Tag, Leg, Typ, Flugnr) values "
                        "('2024-03-01', 1, 6, 'OFF'), ('2024-03-01', 2, 6, 'OFF'),"
                        "('2024-03-02', 1, 2, 'U'), ('2024-03-02', 2, 2, 'U'),"
                        "('2024-03-03', 1, 0, 'X'), ('2024-03-04', 0, 9, 'off'),"
                        "('2024-03-05', 0, 9, ''), ('2024-03-06', 0, 9, 'QQQ')"));
    KorrigiereEintraege(false);
    KorrigiereEintraege(false);   // a second check deletes nothing made by hand
    EXPECT_EQ(Rows(QStringLiteral("select Tag, Leg, Typ from flugdat order by Tag, Leg")),
              (QStringList{"2024-03-01|1|6", "2024-03-02|1|2", "2024-03-02|2|2", "2024-03-04|0|6", "2024-03-05|0|9",
                           "2024-03-06|0|9"}));
}

// The logbook check corrects a single odd row among ordinary legs as the
// correction alone does, whatever form its type and leg are stored in; and
// a logbook with nothing to correct stays as it is.
TEST_F(RebuildTest, TheCheckCorrectsEachOddRowAloneAsTheCorrectionDoes)
{
    Eintrag(D(2020, 1, 1), "LH");
    struct Fall {
        const char* zeile;   // Tag, Leg, Typ, Flugnr of the odd row
        const char* danach;  // that row after the check ("" when deleted)
    } faelle[] = {
        {"('2024-03-10', 1, 0, 'X')", ""},
        {"('2024-03-10', 1, -2, 'X')", ""},
        {"('2024-03-10', 1, -0.5, 'X')", ""},
        {"('2024-03-10', 2, 6, 'OFF')", ""},
        {"('2024-03-10', 2, 17, 'X')", ""},
        {"('2024-03-10', 1.5, 12, 'X')", ""},
        {"('2024-03-10', '2', 7, 'X')", ""},            // a text sorts after every number
        {"('2024-03-10', x'02', 7, 'X')", ""},          // so does a blob
        {"('2024-03-10', 0, 9, 'off')", "2024-03-10|0|6"},
        {"('2024-03-10', 0, 9.0, 'off')", "2024-03-10|0|6"},
        {"('2024-03-10', 1, 6, 'OFF')", "2024-03-10|1|6"},
        {"('2024-03-10', null, 6, 'OFF')", "2024-03-10||6"},
        {"('2024-03-10', 2, 6.5, 'X')", "2024-03-10|2|6.5"},
        {"('2024-03-10', 2, null, 'X')", "2024-03-10|2|"},
        {"('2024-03-10', 2, 'x', 'X')", "2024-03-10|2|x"},
        {"('2024-03-10', 0, 9, '')", "2024-03-10|0|9"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.zeile);
        Exec(QStringLiteral("delete from flugdat"));
        Exec(QStringLiteral("delete from flugbuch"));
        Flug("FRA", "MUC", DT(2024, 3, 5, 8, 0), 60);
        Flug("MUC", "FRA", DT(2024, 3, 5, 10, 0), 60, 2);
        Exec(QStringLiteral("insert into flugdat (Tag, Leg, Typ, Flugnr) values ") + QLatin1String(fall.zeile));
        ASSERT_TRUE(FlugbuchPruefungAusfuehren());
        const QStringList zeilen = Rows(QStringLiteral("select Tag, Leg, Typ from flugdat where Tag = '2024-03-10'"));
        EXPECT_EQ(zeilen, *fall.danach ? QStringList{QLatin1String(fall.danach)} : QStringList{});
        EXPECT_EQ(Rows(QStringLiteral("select Tag, Leg, Typ from flugdat where Tag = '2024-03-05' order by Leg")),
                  (QStringList{"2024-03-05|1|1", "2024-03-05|2|1"}));
    }
}

// Whether a flight number with "SB" is a stand-by at the airport is decided
// with the profile the leg before selected: the first leg after a change of
// company is still judged as Lufthansa. The logbook check gives the same as
// FillPICZeiten alone.
TEST_F(RebuildTest, PICTimesFollowTheProfileOfTheLegBefore)
{
    Eintrag(D(2020, 1, 1), "LH", "FRA", "CPT");
    Eintrag(D(2024, 3, 10), "CFG", "FRA", "CPT");
    Flug("FRA", "MUC", DT(2024, 3, 9, 8, 0), 150, 1, "LH100");
    Flug("FRA", "MUC", DT(2024, 3, 10, 8, 0), 150, 1, "SB1");
    Flug("FRA", "MUC", DT(2024, 3, 11, 8, 0), 150, 1, "SB2");
    Exec(QStringLiteral("update flugdat set IstAb = Ab, IstAn = An, PIC = 0"));
    const QStringList erwartet = {"2024-03-09|150", "2024-03-10|0", "2024-03-11|150"};
    FillPICZeiten();
    EXPECT_EQ(Rows(QStringLiteral("select Tag, PIC from flugdat order by Tag")), erwartet);

    Exec(QStringLiteral("update flugdat set PIC = 0"));
    CheckDatabase();
    EXPECT_EQ(Rows(QStringLiteral("select Tag, PIC from flugdat order by Tag")), erwartet);
}

// The check gives a crew member without a function on a leg the function
// the crew list knows, also to rows of a transaction still open.
TEST_F(RebuildTest, TheCheckFillsInMissingCrewFunctions)
{
    Flug("FRA", "MUC", DT(2024, 3, 5, 8, 0), 60);
    Exec(QStringLiteral("insert into crew (PkNr, Vorname, Name, Fkt) values ('K1', 'ANNA', 'BERG', 'CP'), ('K2', 'BEN', 'ROTH', '')"));
    Exec(QStringLiteral("insert into flugcrew (FlugNr, Start, Datum, Position, Fkt, PkNr) values "
                        "('LH400', 'FRA', '2024-03-05', 1, '', 'K1'), ('LH400', 'FRA', '2024-03-05', 2, NULL, 'K1'), "
                        "('LH400', 'FRA', '2024-03-05', 3, 'FO', 'K1'), ('LH400', 'FRA', '2024-03-05', 4, '', 'K9'), "
                        "('LH400', 'FRA', '2024-03-05', 5, '', 'K2'), ('LH400', 'FRA', '2024-03-05', 0, '', 'K1')"));
    auto fkt = [&](const char* flugNr) {
        return Rows(QStringLiteral("select Position, coalesce(Fkt, 'NULL') from flugcrew where FlugNr = '%1' order by Position")
                        .arg(QLatin1String(flugNr)));
    };
    const QStringList erwartet{"0|", "1|CP", "2|CP", "3|FO", "4|", "5|"};
    ASSERT_TRUE(FlugbuchPruefungAusfuehren());
    EXPECT_EQ(fkt("LH400"), erwartet);

    TSqlTransaction offen(Db());
    Exec(QStringLiteral("insert into flugcrew (FlugNr, Start, Datum, Position, Fkt, PkNr) values "
                        "('LH402', 'FRA', '2024-03-05', 1, '', 'K1')"));
    CheckDatabase();
    EXPECT_EQ(fkt("LH402"), QStringList{"1|CP"});
    offen.Commit();

    // The step alone does the same.
    Exec(QStringLiteral("update flugcrew set Fkt = ''"));
    CheckCrewFkt(false);
    EXPECT_EQ(fkt("LH400"), (QStringList{"0|", "1|CP", "2|CP", "3|CP", "4|", "5|"}));
}

TEST_F(RebuildTest, FillPICZeitenGivesACaptainHisBlockTimeAndClearPICZeitenTakesItBack)
{
    Eintrag(D(2020, 1, 1), "LH", "FRA", "FO");
    Eintrag(D(2024, 3, 1), "LH", "FRA", "CPT");
    Flug("FRA", "MUC", DT(2024, 2, 5, 8, 0), 150);
    Flug("FRA", "MUC", DT(2024, 3, 5, 8, 0), 150);
    Exec(QStringLiteral("update flugdat set IstAb = Ab, IstAn = An"));
    FillPICZeiten();
    EXPECT_EQ(Rows(QStringLiteral("select Tag, PIC from flugdat order by Tag")),
              (QStringList{"2024-02-05|0", "2024-03-05|150"}));

    ProfilHistorie().Clear();
    Eintrag(D(2020, 1, 1), "LH", "FRA", "FO");
    Exec(QStringLiteral("update flugdat set PIC = 90"));
    ClearPICZeiten(D(2024, 3, 1));
    EXPECT_EQ(Rows(QStringLiteral("select Tag, PIC from flugdat order by Tag")),
              (QStringList{"2024-02-05|90", "2024-03-05|0"}));
}

// ---------------------------------------------------------------- the allowances

namespace {

// A Lufthansa first officer until 2013, then with a company that pays no
// allowances; the expense account runs from 2012 on. FRA-LHR and back on one
// day, 07:00 to 15:00 local, all in Europe: 8 hours at 42.00 / 12 = 28.00.
class RebuildSpesenTest : public RebuildTest {
protected:
    void SetUp() override
    {
        RebuildTest::SetUp();
        gespeichert = Einstellungen().Spesen;
        Einstellungen().Spesen.Start = D(2012, 1, 1);
        SqlExec(datacom->Connection(),
                QStringLiteral("insert into spesen (iata, Land, Country, Landcode, Europa, SP814, SP1424, SP24) "
                               "values ('FRA', 'Deutschland', 'Germany', 'DE', 1, 14, 14, 28), "
                               "('LHR', 'Großbritannien', 'United Kingdom', 'GB', 1, 30, 31, 45)"));
        Eintrag(D(2010, 1, 1), "LH");
        Eintrag(D(2013, 1, 1), "XYZ");
    }
    void TearDown() override
    {
        Einstellungen().Spesen = gespeichert;
        RebuildTest::TearDown();
    }

    void London(TDateTime tag)
    {
        Flug("FRA", "LHR", tag + EncodeTime(5, 0, 0, 0), 100, 1, "LH900");
        Flug("LHR", "FRA", tag + EncodeTime(11, 20, 0, 0), 100, 2, "LH901");
    }
    void Zeile(const char* datum, double betragEuro, QVariant autoWert, QVariant abgleich, const char* text)
    {
        TSqlQuery q(Db(), QStringLiteral("insert into kontoeuro (Datum, BetragEuro, Auto, Abgleich, Text) "
                                         "values (:pD, :pE, :pA, :pG, :pT)"));
        q.Bind("pD", QString::fromLatin1(datum)).Bind("pE", betragEuro).Bind("pA", autoWert).Bind("pG", abgleich);
        q.Bind("pT", QString::fromLatin1(text));
        q.Exec();
    }
    // The rows of the account, one a line.
    std::string Konto()
    {
        return Text(Rows(QStringLiteral("select Datum, Auto, Abgleich, BetragEuro, Text, Detail from kontoeuro "
                                        "order by Datum, Lauf")));
    }
    static std::string Text(const QStringList& zeilen) { return zeilen.join(QLatin1Char('\n')).toStdString(); }

    decltype(TEinstellungen::Spesen) gespeichert;
};

}   // namespace

TEST_F(RebuildSpesenTest, TheRebuildEntersTheAllowancesOfItsRotationsAndKeepsReconciledAndHandEntries)
{
    London(D(2012, 5, 1));
    London(D(2012, 5, 8));    // its allowance is already reconciled
    London(D(2013, 5, 1));    // the new company pays nothing
    LegAngaben sim;           // a simulator duty is no flight rotation
    sim.typ = 3;
    sim.start = DT(2012, 5, 10, 8, 0);
    sim.von = sim.nach = "FRA";
    sim.flugnr = "SIM";
    Speichere(Leg(sim));
    Zeile("2011-12-15", 30, 1, 0, "Spesen vor dem Start");
    Zeile("2012-05-02", -80, 0, 0, "Hotel");
    Zeile("2012-05-08", 33.33, "Y", "Y", "Spesen abgeglichen");
    Zeile("2012-06-01", 5, 1, 0, "Spesen ohne Umlauf");

    // Today's profile (XYZ) pays nothing: the rotations of 2012 are paid
    // with the profile of their own start.
    ASSERT_TRUE(RebuildEinsaetze(true, 0));
    const QStringList erwartet{
        "2011-12-15|1|0|30|Spesen vor dem Start|",
        "2012-05-01|1|0|28|Spesen FRA-FRA|01.05.2012 - 01.05.2012",
        "2012-05-02|0|0|-80|Hotel|",
        "2012-05-08|Y|Y|33.33|Spesen abgeglichen|",
    };
    EXPECT_EQ(Konto(), Text(erwartet));
    EXPECT_EQ(Nachrichten, (QStringList{"pending", "reload"}));
    EXPECT_EQ(AktFirma(), QStringLiteral("XYZ"));

    // A rebuild from a later day replaces the automatic entries of its own
    // period only; the logbook check enters them all again.
    Zeile("2012-05-20", 7, 1, 0, "Spesen alt, vor dem Zeitraum");
    Zeile("2013-05-02", 7, 1, 0, "Spesen alt, im Zeitraum");
    ASSERT_TRUE(RebuildEinsaetze(true, D(2013, 6, 10)));
    QStringList teilweise = erwartet;
    teilweise.insert(4, "2012-05-20|1|0|7|Spesen alt, vor dem Zeitraum|");
    EXPECT_EQ(Konto(), Text(teilweise));

    ASSERT_TRUE(FlugbuchPruefungAusfuehren());
    EXPECT_EQ(Konto(), Text(erwartet));
    EXPECT_EQ(priv->Version(), 1);

    // Without an active account the rebuild leaves the account alone.
    Einstellungen().Spesen.Start = 0;
    Zeile("2012-06-01", 5, 1, 0, "Spesen ohne Umlauf");
    ASSERT_TRUE(RebuildEinsaetze(true, 0));
    ASSERT_TRUE(FlugbuchPruefungAusfuehren());
    QStringList unveraendert = erwartet;
    unveraendert << "2012-06-01|1|0|5|Spesen ohne Umlauf|";
    EXPECT_EQ(Konto(), Text(unveraendert));
}

TEST_F(RebuildSpesenTest, AllowancesThatCannotBeEnteredUndoTheRebuild)
{
    London(D(2012, 5, 1));
    ASSERT_TRUE(RebuildEinsaetze(true, 0));
    const QStringList umlaeufe = Umlaeufe();
    const std::string konto = Konto();
    ASSERT_NE(konto, "");

    London(D(2012, 5, 8));
    Exec(QStringLiteral("create trigger kaputt before delete on kontoeuro "
                        "begin select raise(abort, 'Platte voll'); end"));
    Nachrichten.clear();
    Aktuell().SetLastModified(D(2012, 5, 8));
    EXPECT_THROW(RebuildEinsaetze(true, D(2012, 5, 8)), ESpesenException);
    Exec(QStringLiteral("drop trigger kaputt"));

    EXPECT_EQ(Umlaeufe(), umlaeufe);
    EXPECT_EQ(Konto(), konto);
    EXPECT_EQ(Nachrichten, (QStringList{"pending"}));
    EXPECT_EQ(Aktuell().LastModified(), D(2012, 5, 8));
    EXPECT_FALSE(RebuildLaeuft());

    ASSERT_TRUE(RebuildEinsaetze(true, Aktuell().LastModified()));
    EXPECT_EQ(Umlaeufe().size(), 2);
    EXPECT_EQ(Rows(QStringLiteral("select Datum from kontoeuro order by Datum")),
              (QStringList{"2012-05-01", "2012-05-08"}));
}

TEST_F(RebuildSpesenTest, DeletingARotationTakesItsAllowanceAlong)
{
    London(D(2012, 5, 1));
    London(D(2012, 5, 8));
    London(D(2012, 5, 15));
    ASSERT_TRUE(RebuildEinsaetze(true, 0));
    Exec(QStringLiteral("update kontoeuro set Abgleich = 1, AbgleichEuro = BetragEuro where Datum = '2012-05-15'"));
    Zeile("2012-05-09", -80, 0, 0, "Hotel");

    TUmlObj(D(2012, 5, 8), EncodeTime(5, 0, 0, 0), 2).Loeschen();
    TUmlObj(D(2012, 5, 15), EncodeTime(5, 0, 0, 0), 2).Loeschen();
    const std::string erwartet = Text({"2012-05-01|1|0|28|Spesen FRA-FRA|01.05.2012 - 01.05.2012",
                                       "2012-05-09|0|0|-80|Hotel|",
                                       "2012-05-15|1|1|28|Spesen FRA-FRA|15.05.2012 - 15.05.2012"});
    EXPECT_EQ(Konto(), erwartet);

    // Without an active account the entries stay.
    Einstellungen().Spesen.Start = 0;
    TUmlObj(D(2012, 5, 1), EncodeTime(5, 0, 0, 0), 2).Loeschen();
    EXPECT_EQ(Konto(), erwartet);
    EXPECT_TRUE(Umlaeufe().isEmpty());
}

// The check hands the rows it has read and written on to its rebuild and to
// the allowances instead of letting them read the table again: what it
// stores is what its steps store one by one, each reading the database
// (layover rows, rotation numbers in the legs, allowances over layover days).
TEST_F(RebuildSpesenTest, TheCheckStoresWhatItsStepsStoreEachReadingTheDatabase)
{
    SqlExec(datacom->Connection(),
            QStringLiteral("insert into spesen (iata, Land, Country, Landcode, Europa, SP814, SP1424, SP24) values "
                           "('JFK', 'USA', 'United States', 'US', 0, 20, 30, 59), "
                           "('BKK', 'Thailand', 'Thailand', 'TH', 0, 15, 20, 38), "
                           "('MUC', 'Deutschland', 'Germany', 'DE', 1, 14, 14, 28)"));
    logbuchgen::TLogbuchGenerator gen(815);
    const logbuchgen::TErgebnis e = gen.Schreibe(Db(), D(2012, 1, 1), 300);
    ASSERT_GT(e.Legs, 200);
    Zeile("2012-03-01", 12.5, 0, 0, "Taxi");
    // A row without a leg number: no key finds it, so no rotation number is
    // written into it, whichever way the rows were read.
    Exec(QStringLiteral("insert into flugdat (Tag, Leg, Typ, Flugnr, Von, Nach, Ab, An) values "
                        "('2012-02-10', null, 1, 'NL1', 'FRA', 'FRA', '10:00:00', '11:00:00')"));
    auto alles = [this] {
        return Abgeleitet() + Rows(QStringLiteral("select Tag, Leg, UmlNr is null from flugdat order by Tag, Leg"))
               + Rows(QStringLiteral("select Datum, Auto, Abgleich, BetragEuro, Text, Detail from kontoeuro "
                                     "order by Datum, Text"))
               // the entries in the order written
               + Rows(QStringLiteral("select Datum, Detail from kontoeuro order by Lauf"));
    };

    CheckDatabase();
    ASSERT_TRUE(RebuildEinsaetze(true, 0));
    const QStringList einzeln = alles();
    ASSERT_GT(Layover().size(), 10);
    ASSERT_GT(Rows(QStringLiteral("select 1 from kontoeuro where Auto = 1 and BetragEuro > 0")).size(), 20);

    Exec(QStringLiteral("PRAGMA cache_size = -3000"));
    ASSERT_TRUE(FlugbuchPruefungAusfuehren());
    EXPECT_EQ(alles(), einzeln);
    // The check gives the connection its page cache back as it was.
    EXPECT_EQ(Rows(QStringLiteral("PRAGMA cache_size")), QStringList{"-3000"});
    // The next check starts from what this one stored and stores it again.
    ASSERT_TRUE(FlugbuchPruefungAusfuehren());
    EXPECT_EQ(alles(), einzeln);
}
