// Jobs, their identity and date window, the sorted list, and the run that
// takes each job once and lets a throwing job fail alone.
#include "online/OnlineLauf.h"
#include "online/ToDoItem.h"

#include "core/EinsatzTyp.h"
#include "core/QuarnException.h"

#include <gtest/gtest.h>

namespace {

// A job whose outcome each test sets by hand: ok picks status 1 or 2 and the return value, wirft
// makes Execute throw before anything else, danach runs in the middle of the run, and laeufe
// counts the runs.
class TTestJob : public TToDoItem {
public:
    TTestJob(int typ, QString titel, QString anzeige = QString())
    {
        FTyp = typ;
        FTitel = std::move(titel);
        FAnzeige = std::move(anzeige);
    }
    QString GetFileName() const override { return FlugBaseFile(); }
    bool Execute(IWebInterface*) override
    {
        ++laeufe;
        if (wirft)
            throw EQuarnException(QStringLiteral("Die Seite ist kein JSON."));
        if (danach)
            danach();
        // The status is set before the progress because, as FortschrittHundertOhneErfolgIstFehler
        // shows, progress 100 on a job with no status yet marks it as status 2.
        SetStatus(ok ? 1 : 2);
        SetProgress(100);
        return ok;
    }
    int laeufe = 0;
    bool ok = true, wirft = false;
    std::function<void()> danach;
};

// Builds a leg LH400 from FRA to JFK with a planned UTC start; the type defaults to etEinsatz.
std::unique_ptr<TFlugbuchitem> Leg(TDateTime utcStart, int typ = etEinsatz)
{
    auto f = std::make_unique<TFlugbuchitem>();
    f->SetFlugNr(QStringLiteral("LH400"));
    f->Von = QStringLiteral("FRA");
    f->Nach = QStringLiteral("JFK");
    f->Typ = typ;
    f->Plan()->SetUTCStart(utcStart);
    return f;
}

class ToDoTest : public ::testing::Test {
protected:
    // Clears any fixed time so it cannot leak into the next test.
    void TearDown() override { Clock::Reset(); }
};

TEST_F(ToDoTest, EndRangeAmSechsundzwanzigstenUndSiebenundzwanzigsten)
{
    // The window ends at the end of the current month up to the 26th. From the 27th it runs to the
    // end of the next month, so 27 December reaches 31 January of the next year.
    Clock::SetFixed(EncodeDate(2021, 3, 26) + 0.5);
    EXPECT_EQ(TToDoItem::EndRange(), EncodeDate(2021, 3, 31));
    Clock::SetFixed(EncodeDate(2021, 3, 27) + 0.5);
    EXPECT_EQ(TToDoItem::EndRange(), EncodeDate(2021, 4, 30));
    Clock::SetFixed(EncodeDate(2021, 12, 27));
    EXPECT_EQ(TToDoItem::EndRange(), EncodeDate(2022, 1, 31));
}

TEST_F(ToDoTest, CheckOkEinMonatZurueck)
{
    // With the clock on 15 March, the window runs from 15 February to 31 March: 14 February is too
    // early and 1 April is too late. Layover legs and a null leg are always rejected.
    Clock::SetFixed(EncodeDate(2021, 3, 15) + 0.5);
    EXPECT_TRUE(TToDoItem::CheckOk(Leg(EncodeDate(2021, 2, 15) + 0.3).get()));
    EXPECT_FALSE(TToDoItem::CheckOk(Leg(EncodeDate(2021, 2, 14) + 0.3).get()));
    EXPECT_FALSE(TToDoItem::CheckOk(Leg(EncodeDate(2021, 4, 1) + 0.3).get()));
    auto lay = Leg(EncodeDate(2021, 3, 1));
    lay->Layover = true;
    EXPECT_FALSE(TToDoItem::CheckOk(lay.get()));
    EXPECT_FALSE(TToDoItem::CheckOk(nullptr));
}

TEST_F(ToDoTest, DateinameUndAnzeigeEinesLegs)
{
    TTestJob job(120, QStringLiteral("Flugzeiten"));
    // A start at 23:30 UTC on 5 January still gives 200105 in the name and 05.01.2020 in the
    // display text.
    job.SetFlug(Leg(EncodeDate(2020, 1, 5) + 23.5 / 24).get());
    EXPECT_EQ(job.GetFileName(), QStringLiteral("200105_LH400_FRA.txt"));
    EXPECT_EQ(job.UID(), QStringLiteral("120|200105_LH400_FRA.txt"));
    EXPECT_EQ(job.Info(), QStringLiteral("LH400"));
    EXPECT_EQ(job.Anzeige(), QStringLiteral("(FRA-JFK) 05.01.2020"));
    TTestJob sim(124, QStringLiteral("Crew"));
    // A simulator leg gets a SIM prefix on its file name and shows no route.
    sim.SetFlug(Leg(EncodeDate(2020, 1, 5), etSimulator).get());
    EXPECT_EQ(sim.GetFileName(), QStringLiteral("SIM200105_LH400_FRA.txt"));
    EXPECT_EQ(sim.Anzeige(), QStringLiteral("SIM 05.01.2020"));
}

TEST_F(ToDoTest, UidEinesMonatsjobs)
{
    TTestJob job(116, QStringLiteral("Datenblatt"), QStringLiteral("Dezember 2021"));
    // A job without a leg builds its UID from the type, a bar, then the title and the display text
    // joined with no separator.
    EXPECT_EQ(job.UID(), QStringLiteral("116|DatenblattDezember 2021"));
}

TEST_F(ToDoTest, FortschrittHundertOhneErfolgIstFehler)
{
    TTestJob a(10, QStringLiteral("a")), b(10, QStringLiteral("b"));
    a.SetProgress(100);
    EXPECT_EQ(a.Status(), 2);
    b.SetStatus(1);
    b.SetProgress(100);
    EXPECT_EQ(b.Status(), 1);
}

TEST_F(ToDoTest, ListeSortiertUndOhneDoppelte)
{
    TToDoListe liste;
    // Add refuses a job whose UID is already in the list (same type and same leg) and leaves that
    // job with the caller.
    std::unique_ptr<TToDoItem> j = std::make_unique<TTestJob>(120, QStringLiteral("x"));
    j->SetFlug(Leg(EncodeDate(2020, 1, 5)).get());
    EXPECT_TRUE(liste.Add(j));
    j = std::make_unique<TTestJob>(120, QStringLiteral("x"));
    j->SetFlug(Leg(EncodeDate(2020, 1, 5)).get());
    EXPECT_FALSE(liste.Add(j));
    EXPECT_TRUE(j);   // still the caller's
    j = std::make_unique<TTestJob>(120, QStringLiteral("x"));
    j->SetFlug(Leg(EncodeDate(2020, 1, 6)).get());
    EXPECT_TRUE(liste.Add(j));
    j = std::make_unique<TTestJob>(3, QStringLiteral("Anmelden"));
    EXPECT_TRUE(liste.Add(j));
    // The type 3 job sorts first, and the two legs follow in date order.
    ASSERT_EQ(liste.Count(), 3);
    EXPECT_EQ(liste.Item(0)->Typ(), 3);
    EXPECT_EQ(liste.Item(1)->ID(), QStringLiteral("200105_LH400_FRA.txt"));
    EXPECT_EQ(liste.Item(2)->ID(), QStringLiteral("200106_LH400_FRA.txt"));
}

TEST_F(ToDoTest, LaufNimmtJedenJobEinmalUndEinFehlerTrifftNurSeinenJob)
{
    TToDoListe liste;
    // Keeps a raw pointer before the list takes the job, so the test can still set and read the
    // job after it is added.
    auto add = [&liste](int typ, const char* titel) {
        std::unique_ptr<TToDoItem> j = std::make_unique<TTestJob>(typ, QString::fromLatin1(titel));
        auto* roh = static_cast<TTestJob*>(j.get());
        liste.Add(j);
        return roh;
    };
    TTestJob* anmelden = add(3, "Anmelden");
    TTestJob* dutyplan = add(51, "Dutyplan");
    TTestJob* crew = add(52, "Crew");
    // LLEG reports failure and Crew throws, so they are the two errors. The message of the
    // exception is kept in Fehler, and the run goes on.
    add(53, "LLEG")->ok = false;
    crew->wirft = true;
    TTestJob* nachgereicht = nullptr;
    // The duty plan adds a job that sorts before itself: it runs once all the same.
    dutyplan->danach = [&] { nachgereicht = add(10, "Aktuell"); };
    TOnlineLauf lauf(liste);
    // The run succeeds despite the two errors. The null web interface is enough because the test
    // jobs never use it.
    EXPECT_TRUE(lauf.Run(nullptr));
    ASSERT_NE(nachgereicht, nullptr);
    EXPECT_EQ(nachgereicht->laeufe, 1);
    EXPECT_EQ(anmelden->laeufe, 1);
    EXPECT_EQ(dutyplan->laeufe, 1);
    EXPECT_EQ(crew->Status(), 2);
    EXPECT_EQ(crew->Fehler(), QStringLiteral("Die Seite ist kein JSON."));
    // Five jobs count as done here, counting the one added during the run.
    EXPECT_EQ(lauf.Zusammenfassung(), QStringLiteral("erledigt: 5/5<br>Fehler: 2"));
}

TEST_F(ToDoTest, FehlgeschlageneAnmeldungBrichtAb)
{
    TToDoListe liste;
    std::unique_ptr<TToDoItem> j = std::make_unique<TTestJob>(4, QStringLiteral("Anmelden"));
    static_cast<TTestJob*>(j.get())->ok = false;
    liste.Add(j);
    j = std::make_unique<TTestJob>(10, QStringLiteral("Dutyplan"));
    auto* dp = static_cast<TTestJob*>(j.get());
    liste.Add(j);
    TOnlineLauf lauf(liste);
    // A failed login stops the run: Dutyplan never runs, and only the login counts as done, as an
    // error.
    EXPECT_FALSE(lauf.Run(nullptr));
    EXPECT_EQ(dp->laeufe, 0);
    EXPECT_EQ(lauf.Zusammenfassung(), QStringLiteral("erledigt: 1/2<br>Fehler: 1"));
}

} // namespace
