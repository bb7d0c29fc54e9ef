// Events and birthdays: entered into the buffer, split into one leg a day,
// joined into entries, stored through the logbook service, read back, and
// deleted by the keys of the rows they came from.

#include "ui/EventEintragViewModel.h"

#include "core/EinsatzTyp.h"
#include "model/EventEintrag.h"
#include "model/FlugbuchService.h"

#include "tests/model/UmlaufFixture.h"

using namespace umlauftest;

namespace {

class EventEintragTest : public UmlaufTest {
protected:
    void SetUp() override
    {
        UmlaufTest::SetUp();
        // Fixes today at 10.06.2024 09:00, so every date the view model takes from the clock is
        // the same on each run.
        Clock::SetFixed(DT(2024, 6, 10, 9, 0));
    }
    void TearDown() override
    {
        Clock::Reset();
        // The clock is reset before the base teardown, so no later test sees the fixed time.
        UmlaufTest::TearDown();
    }
    // Enters an event of the type into a view model.
    static void Eintragen(TEventEintragViewModel& vm, int typ, TDateTime von, TDateTime bis, const QString& jahr = {},
                          const QString& name = {}, TDateTime vonZeit = 0, TDateTime bisZeit = 0)
    {
        // Reads the list of the type only when the type changes. Entries already added with
        // Einfuegen stay in the list, so several calls with one type collect several new entries.
        if (vm.Typ() != typ)
            vm.EinlesenTyp(typ);
        vm.Event()->SetVonDate(von);
        vm.Event()->SetBisDate(bis);
        // Zero times are passed for whole-day types such as leave; only the simulator cases give a
        // start and an end.
        vm.Event()->SetVonTime(vonZeit);
        vm.Event()->SetBisTime(bisZeit);
        vm.Event()->SetJahr(jahr);
        vm.Event()->SetName(name);
        // Einfuegen adds the buffer as a new entry shown with "**neu**"; the database is written
        // only by Abspeichern.
        vm.Einfuegen();
    }
    QStringList Anzeige(TEventEintragViewModel& vm)
    {
        QStringList zeilen;
        for (int i = 0; i < vm.EventListe()->Count(); ++i)
            zeilen << vm.EventListe()->Eintrag(i)->DisplayText();
        return zeilen;
    }
    QStringList Flugdat()
    {
        // Each row comes back as its fields joined by "|", with an empty field leaving "||".
        // Ordering by day and leg keeps the comparisons independent of the order of writing.
        return Rows(QStringLiteral("select Typ, Tag, Leg, Flugnr, Von, Nach, Ab, An from flugdat order by Tag, Leg"));
    }
};

TEST_F(EventEintragTest, LeaveFromTheThirdToTheFifthIsThreeLegsInOneEntry)
{
    TEventEintragViewModel vm;
    // The three days from 03. to 05.06. become three legs of one entry, one leg per day.
    Eintragen(vm, etUrlaub, D(2024, 6, 3), D(2024, 6, 5));
    ASSERT_EQ(vm.EventListe()->Count(), 1);
    auto* e = qobject_cast<TEintrag*>(vm.EventListe()->Eintrag(0));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Count(), 3);
    EXPECT_EQ(Anzeige(vm), QStringList{"**neu** 03.06.2024 - 05.06.2024"});
    EXPECT_TRUE(Flugdat().isEmpty()) << "nothing is written before the save";

    // Saving writes every leg of the entry, reads the list back and clears the new mark, as the
    // checks below show.
    vm.Abspeichern();
    // A whole day off is stored as its local day, 00:00 to 23:59 Central European time.
    EXPECT_EQ(Flugdat(), (QStringList{"2|2024-06-03|0||||22:00:00|21:59:00", "2|2024-06-04|0||||22:00:00|21:59:00",
                                      "2|2024-06-05|0||||22:00:00|21:59:00"}))
        << Flugdat().join('\n').toStdString();
    EXPECT_EQ(Anzeige(vm), QStringList{"03.06.2024 - 05.06.2024"}) << "read back: one stored entry";
    EXPECT_EQ(TFlugbuchService::OffenerNeuaufbau(), 0) << "the rotations were rebuilt";
    EXPECT_FALSE(vm.Modified());
}

TEST_F(EventEintragTest, StoredLeaveDaysJoinWhenTheyFollowEachOther)
{
    struct Fall {
        std::vector<int> tage;
        int eintraege;
    };
    // Days 3 and 4 follow each other and join into one entry, while 3 and 5 leave a gap and stay
    // two. Days 3, 4, 5 and 7 give one entry of three days and one of a single day.
    for (const Fall& f : {Fall{{3, 4}, 1}, Fall{{3, 5}, 2}, Fall{{3, 4, 5, 7}, 2}}) {
        SCOPED_TRACE(f.tage.size());
        // Each case starts from an empty table, so rows left by the case before cannot join in.
        Exec(QStringLiteral("delete from flugdat"));
        TEventEintragViewModel ein;
        for (int tag : f.tage)
            Eintragen(ein, etUrlaub, D(2024, 6, tag), D(2024, 6, tag));
        ein.Abspeichern();
        // A second view model sees only what was stored, so the count shows how stored days are
        // joined on reading, not how they were entered.
        TEventEintragViewModel vm;
        vm.EinlesenTyp(etUrlaub);
        EXPECT_EQ(vm.EventListe()->Count(), f.eintraege) << Anzeige(vm).join('\n').toStdString();
    }
}

TEST_F(EventEintragTest, ASimulatorDutyIsOneLegWithItsCodeInCapitalsAndItsPlace)
{
    TEventEintragViewModel vm;
    // The code goes in lower case through the year field and the place through the name field. The
    // stored row carries the place as both the leg's start and its end.
    Eintragen(vm, etSimulator, D(2024, 6, 12), D(2024, 6, 12), QStringLiteral("sim1"), QStringLiteral("FRA"),
              EncodeTime(8, 0, 0, 0), EncodeTime(12, 0, 0, 0));
    EXPECT_EQ(Anzeige(vm), QStringList{"**neu** 12.06.2024 : 08:00:00 - 12:00:00 Kürzel : SIM1 Ort : FRA"});
    vm.Abspeichern();
    EXPECT_EQ(Flugdat(), QStringList{"3|2024-06-12|1|SIM1|FRA|FRA|08:00:00|12:00:00"}) << Flugdat().join('\n').toStdString();
}

TEST_F(EventEintragTest, ABirthdayWithoutYearIsStoredAsYear1000AndShownWithDashes)
{
    TEventEintragViewModel vm;
    // An empty year stands for a birthday without a year.
    Eintragen(vm, etUnbenannt, D(2024, 12, 24), D(2024, 12, 24), QString(), QStringLiteral("Anna"));
    EXPECT_EQ(Anzeige(vm), QStringList{"**neu** 24.12 Anna : Jahrgang --"});
    Eintragen(vm, etUnbenannt, D(2024, 3, 5), D(2024, 3, 5), QStringLiteral("1970"), QStringLiteral("Ben"));
    vm.Abspeichern();
    // The day is stored as month and day, so "1224" is 24.12. Ordering by it sorts by the
    // calendar, and Ben's "0305" comes first.
    EXPECT_EQ(Rows(QStringLiteral("select Tag, Jahr, Name from geburtstag order by Tag")),
              (QStringList{"0305|1970|Ben", "1224|1000|Anna"}));
    // After the save the list is read back in that order, so Anna moves to index 1.
    EXPECT_EQ(Anzeige(vm), (QStringList{"05.03 Ben : Jahrgang 1970", "24.12 Anna : Jahrgang --"}));

    // Deleting a stored entry only marks it; its row goes at the next save.
    vm.Loeschen(1);
    EXPECT_EQ(Anzeige(vm).at(1), "**gelöscht** 24.12 Anna : Jahrgang --");
    vm.Abspeichern();
    EXPECT_EQ(Rows(QStringLiteral("select Name from geburtstag")), QStringList{"Ben"});
}

TEST_F(EventEintragTest, DeletingANewEntryTouchesNoStoredRowAndAStoredOneGoesByItsKey)
{
    {
        TEventEintragViewModel vm;
        Eintragen(vm, etSimulator, D(2024, 6, 12), D(2024, 6, 12), QStringLiteral("A"), QStringLiteral("FRA"),
                  EncodeTime(8, 0, 0, 0), EncodeTime(12, 0, 0, 0));
        vm.Abspeichern();
    }
    const QStringList gespeichert = Flugdat();
    ASSERT_EQ(gespeichert.size(), 1);

    TEventEintragViewModel vm;
    Eintragen(vm, etSimulator, D(2024, 6, 12), D(2024, 6, 12), QStringLiteral("A"), QStringLiteral("FRA"),
              EncodeTime(8, 0, 0, 0), EncodeTime(12, 0, 0, 0));
    ASSERT_EQ(vm.EventListe()->Count(), 2);
    // Index 1 is the entry just added. It has no stored row, so it leaves the list at once.
    vm.Loeschen(1);
    EXPECT_EQ(vm.EventListe()->Count(), 1) << "a new entry is simply dropped";
    vm.Abspeichern();
    // The stored row is untouched, although the new entry had the same day, code and place.
    // Deletion goes by key, not by content.
    EXPECT_EQ(Flugdat(), gespeichert);

    vm.Loeschen(0);
    vm.Abspeichern();
    EXPECT_TRUE(Flugdat().isEmpty());
    EXPECT_EQ(vm.EventListe()->Count(), 0);
}

TEST_F(EventEintragTest, SwitchingTheTypeWithoutChangesWritesNothing)
{
    TEventEintragViewModel vm;
    // Reading one type and then another, with nothing entered, leaves both the rebuild parameter
    // and the logbook table empty.
    vm.EinlesenTyp(etUrlaub);
    vm.EinlesenTyp(etSimulator);
    EXPECT_TRUE(Rows(QStringLiteral("select * from uparam where subcat = 'NeuaufbauAb'")).isEmpty());
    EXPECT_TRUE(Rows(QStringLiteral("select * from flugbuch")).isEmpty());
}

TEST_F(EventEintragTest, TheBufferKeepsItsLastDayAfterItsFirstDay)
{
    TEventEintragViewModel vm;
    // Only the last day, 05.06., is set. CheckBis and CheckVon then return the days given, and
    // CheckVon also moves the first day to 02.06.
    vm.Event()->SetBisDate(D(2024, 6, 5));
    EXPECT_EQ(vm.CheckBis(D(2024, 6, 8)), D(2024, 6, 8));
    EXPECT_EQ(vm.CheckVon(D(2024, 6, 2)), D(2024, 6, 2));
    EXPECT_EQ(vm.Event()->VonDate(), D(2024, 6, 2));
}

}   // namespace
