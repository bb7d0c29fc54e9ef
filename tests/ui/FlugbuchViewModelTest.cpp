// The logbook month held for editing: reading it, saving it in place of the
// rows read, a save that fails, and the questions before edits are lost.
#include "ui/FlugbuchViewModel.h"

#include "core/Messages.h"
#include "core/MyMessageManager.h"
#include "model/FlugList.h"
#include "tests/model/UmlaufFixture.h"

#include <gtest/gtest.h>

using namespace umlauftest;

QT_BEGIN_NAMESPACE
// Readable failures.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

// The question expected before unsaved edits are lost. The two message tests expect it with the
// captions ending in (R) and (U).
const QString Frage = QStringLiteral("Flugbuch ist noch nicht gespeichert! \rJetzt Speichern ?");

class FlugbuchViewModelTest : public UmlaufTest {
protected:
    void SetUp() override
    {
        UmlaufTest::SetUp();
        // Two profiles: home base FRA from 2020, and MUC from 10 June 2024, so the leg of the 20th
        // lies under the MUC one.
        Eintrag(D(2020, 1, 1), "LH", "FRA", "FO", "A320");
        Eintrag(D(2024, 6, 10), "LH", "MUC", "FO", "A320");
        // June: a leg of the last day of May shows in June too.
        Speichere(Flight("FRA", "MUC", DT(2024, 5, 31, 8, 0), 60, "LH090", 1));
        Speichere(Flight("FRA", "MUC", DT(2024, 6, 5, 6, 0), 60, "LH100", 1));
        Speichere(Flight("MUC", "FRA", DT(2024, 6, 5, 9, 0), 60, "LH101", 2));
        Speichere(Flight("MUC", "JFK", DT(2024, 6, 20, 9, 0), 480, "LH400", 1));
        // July is read only when the month changes.
        Speichere(Flight("FRA", "MUC", DT(2024, 7, 3, 6, 0), 60, "LH200", 1));
        // A row the month view never shows.
        Exec(QStringLiteral("insert into flugdat (Tag, Leg, Typ, Flugnr) values ('2024-06-12', 0, -1, 'XX')"));
    }

    // Each row comes back as "Tag|Leg|Flugnr|KZ", sorted by day and leg.
    QStringList Flugdat()
    {
        // Without the layover rows the rebuild writes.
        return Rows(QStringLiteral("select Tag, Leg, Flugnr, KZ from flugdat where Flugnr <> 'LAY' order by Tag, Leg"));
    }
    static QStringList Nummern(TFlugList* liste)
    {
        QStringList n;
        for (TFlugbuchitem* f : *liste->Items())
            n << f->FlugNr();
        return n;
    }
    // Returns nullptr when no leg has the number.
    static TFlugbuchitem* Suche(TFlugList* liste, const char* flugnr)
    {
        for (TFlugbuchitem* f : *liste->Items())
            if (f->FlugNr() == QLatin1String(flugnr))
                return f;
        return nullptr;
    }
    // The unsaved edit of every test: a registration typed into LH100.
    static void Bearbeite(TFlugbuchViewModel& vm)
    {
        Suche(vm.FlugList(), "LH100")->KZ = QStringLiteral("D-AIBC");
        vm.SetModified(true);
    }
    QString GespeichertesKZ(const char* flugnr)
    {
        const QStringList r = Rows(QStringLiteral("select KZ from flugdat where Flugnr = '%1'").arg(QLatin1String(flugnr)));
        // value(0) gives an empty string when the number has no row.
        return r.value(0);
    }
};

TEST_F(FlugbuchViewModelTest, TheMonthIsReadWithTheLastDayBeforeItAndTheProfileStaysAsItWas)
{
    // The profile date sits on 1 June, under the FRA profile, before the view model reads.
    SetProfilDatum(D(2024, 6, 1));
    ASSERT_EQ(AktHomebase(), QStringLiteral("FRA"));
    TFlugbuchViewModel vm;
    // June with the leg of 31 May in front. The July leg and the row of type -1 are left out.
    EXPECT_EQ(Nummern(vm.FlugList()), (QStringList{"LH090", "LH100", "LH101", "LH400"}));
    EXPECT_ZEIT(vm.FlugListMonat(), D(2024, 6, 1));
    EXPECT_FALSE(vm.Modified());
    // The legs of 20.06. were read with the MUC profile; the program's stays.
    EXPECT_EQ(AktHomebase(), QStringLiteral("FRA"));
}

TEST_F(FlugbuchViewModelTest, SavingReplacesExactlyTheRowsReadAndRebuildsTheRotations)
{
    TFlugbuchViewModel vm;
    int gespeichertHook = 0;
    int neuGelesen = 0;
    // Both hooks are counted, to show that one Save calls each of them exactly once.
    vm.SetOnSave([&] { ++gespeichertHook; });
    vm.SetOnRebuild([&](TDateTime) { ++neuGelesen; });
    TFlugList* liste = vm.FlugList();
    Bearbeite(vm);
    liste->Remove(Suche(liste, "LH101"));
    // A new leg before LH100 of the same day, still without number, placed
    // last as the grid appends it.
    TFlugbuchitem* neu = Flight("MUC", "FRA", DT(2024, 6, 5, 4, 0), 60, "LH099", -1);
    liste->Add(neu);

    EXPECT_TRUE(vm.Save());
    EXPECT_EQ(gespeichertHook, 1);
    EXPECT_FALSE(vm.Modified());
    // LH101 is gone. LH099 takes leg 1 of the 5th, and LH100 moves to 2 with its registration. The
    // type -1 row and July keep their rows because they were not read.
    EXPECT_EQ(Flugdat(), (QStringList{"2024-05-31|1|LH090|", "2024-06-05|1|LH099|", "2024-06-05|2|LH100|D-AIBC",
                                      "2024-06-12|0|XX|", "2024-06-20|1|LH400|", "2024-07-03|1|LH200|"}));
    // The rebuild stored the rotations and had the month read again.
    EXPECT_FALSE(Rows(QStringLiteral("select UmlNr from flugbuch")).isEmpty());
    EXPECT_EQ(neuGelesen, 1);
    // filter keeps the numbers containing "LH", so any other rows in the re-read list stay out of
    // the comparison.
    EXPECT_EQ(Nummern(vm.FlugList()).filter(QStringLiteral("LH")), (QStringList{"LH090", "LH099", "LH100", "LH400"}));
}

TEST_F(FlugbuchViewModelTest, SavingAnEmptiedMonthDeletesTheRowsReadOnly)
{
    TFlugbuchViewModel vm;
    vm.FlugList()->Clear();
    vm.SetModified(true);
    EXPECT_TRUE(vm.Save());
    // Only the rows read for June are deleted, including the one of 31 May. The unread row and
    // July stay.
    EXPECT_EQ(Flugdat(), (QStringList{"2024-06-12|0|XX|", "2024-07-03|1|LH200|"}));
}

TEST_F(FlugbuchViewModelTest, AFailedSaveKeepsTheEditsAndTheStoredRowsAndTellsTheUser)
{
    TFlugbuchViewModel vm;
    int neuGelesen = 0;
    vm.SetOnRebuild([&](TDateTime) { ++neuGelesen; });
    TFlugList* liste = vm.FlugList();
    Bearbeite(vm);
    TFlugbuchitem* neu = Flight("MUC", "FRA", DT(2024, 6, 5, 4, 0), 60, "LH099", -1);
    liste->Add(neu);
    const QStringList vorher = Flugdat();
    // The trigger aborts every insert into flugdat with the text 'Platte voll', so the save fails
    // while writing.
    Exec(QStringLiteral("CREATE TRIGGER kaputt BEFORE INSERT ON flugdat BEGIN SELECT RAISE(ABORT, 'Platte voll'); END"));

    EXPECT_FALSE(vm.Save());
    // Nothing of the failed attempt stays in the table.
    EXPECT_EQ(Flugdat(), vorher);
    EXPECT_TRUE(vm.Modified());
    // The same list object is kept, with the edit and the new leg still in it.
    EXPECT_EQ(vm.FlugList(), liste);
    EXPECT_EQ(Suche(liste, "LH100")->KZ, QStringLiteral("D-AIBC"));
    EXPECT_EQ(neu->Leg, -1);   // the number of the undone attempt is taken back
    EXPECT_EQ(neuGelesen, 0);
    // Exactly one message is shown, holding both the failure and the database's own text.
    ASSERT_EQ(folder.Dialogs().Meldungen().size(), 1);
    EXPECT_TRUE(folder.Dialogs().Meldungen().at(0).contains(QStringLiteral("konnte nicht gespeichert werden")));
    EXPECT_TRUE(folder.Dialogs().Meldungen().at(0).contains(QStringLiteral("Platte voll")));

    // Once the database takes it again, the same edits are saved.
    Exec(QStringLiteral("DROP TRIGGER kaputt"));
    EXPECT_TRUE(vm.Save());
    EXPECT_EQ(GespeichertesKZ("LH100"), QStringLiteral("D-AIBC"));
    // The new leg gets its number on the successful save.
    EXPECT_EQ(Rows(QStringLiteral("select Leg from flugdat where Flugnr = 'LH099'")), QStringList{"1"});
}

TEST_F(FlugbuchViewModelTest, AMonthChangeWithUnsavedEditsAsksR)
{
    struct Fall {
        bool ja;
        const char* kzDanach;
    } faelle[] = {{true, "D-AIBC"}, {false, ""}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.ja);
        // Each pass clears the registrations first, because the yes case stores D-AIBC.
        Exec(QStringLiteral("update flugdat set KZ = ''"));
        Aktuell().SetAktDay(D(2024, 6, 15));
        folder.Dialogs().Clear();
        TFlugbuchViewModel vm;
        Bearbeite(vm);
        // The queued answer is taken by the one question the month change asks.
        folder.Dialogs().PushJaNein(f.ja);

        Aktuell().SetAktDay(D(2024, 7, 3));

        EXPECT_EQ(folder.Dialogs().Fragen(),
                  QStringList{TDialogService::JaNeinMessage(Frage, QStringLiteral("Flugbuch speichern (R)"))});
        EXPECT_EQ(GespeichertesKZ("LH100"), QLatin1String(f.kzDanach));
        // Whatever the answer, the edits do not survive the move: yes saves them, and no drops
        // them.
        EXPECT_FALSE(vm.Modified());
        EXPECT_ZEIT(vm.AktDay(), D(2024, 7, 3));
        EXPECT_EQ(Nummern(vm.FlugList()), QStringList{"LH200"});
        // Back in June the stored state shows.
        Aktuell().SetAktDay(D(2024, 6, 15));
        // Going back to June reads the stored state again, without a second question, since
        // nothing is modified.
        EXPECT_EQ(Suche(vm.FlugList(), "LH100")->KZ, QLatin1String(f.kzDanach));
        EXPECT_EQ(folder.Dialogs().Fragen().size(), 1);
    }
}

TEST_F(FlugbuchViewModelTest, CheckUpdatesPendingWithUnsavedEditsAsksU)
{
    struct Fall {
        bool ja;
        const char* kzDanach;
    } faelle[] = {{true, "D-AIBC"}, {false, ""}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.ja);
        Exec(QStringLiteral("update flugdat set KZ = ''"));
        folder.Dialogs().Clear();
        TFlugbuchViewModel vm;
        Bearbeite(vm);
        folder.Dialogs().PushJaNein(f.ja);

        // This message asks the same question as a month change, with (U) in the caption.
        TMyMessageManager::Instance().Send<TCheckUpdatesPending>(nullptr, Aktuell().AktDay());

        EXPECT_EQ(folder.Dialogs().Fragen(),
                  QStringList{TDialogService::JaNeinMessage(Frage, QStringLiteral("Flugbuch speichern (U)"))});
        EXPECT_EQ(GespeichertesKZ("LH100"), QLatin1String(f.kzDanach));
        EXPECT_FALSE(vm.Modified());
        // Without edits the message asks nothing.
        TMyMessageManager::Instance().Send<TCheckUpdatesPending>(nullptr, Aktuell().AktDay());
        EXPECT_EQ(folder.Dialogs().Fragen().size(), 1);
    }
}

TEST_F(FlugbuchViewModelTest, AnsweringNoToUKeepsTheListAsItIs)
{
    TFlugbuchViewModel vm;
    TFlugList* liste = vm.FlugList();
    Bearbeite(vm);
    folder.Dialogs().PushJaNein(false);
    TMyMessageManager::Instance().Send<TCheckUpdatesPending>(nullptr, Aktuell().AktDay());
    // Answering no here keeps the very list object with its edit, unlike the month change.
    EXPECT_EQ(vm.FlugList(), liste);
    EXPECT_EQ(Suche(liste, "LH100")->KZ, QStringLiteral("D-AIBC"));
}

TEST_F(FlugbuchViewModelTest, ADayOfTheSameMonthNeitherAsksNorReads)
{
    TFlugbuchViewModel vm;
    TFlugList* liste = vm.FlugList();
    Bearbeite(vm);
    int benachrichtigt = 0;
    // Counts the Changed signals the day change emits.
    QObject::connect(&vm, &TModelBase::Changed, [&] { ++benachrichtigt; });
    Aktuell().SetAktDay(D(2024, 6, 28));
    EXPECT_ZEIT(vm.AktDay(), D(2024, 6, 28));
    // One notification, the same list, still modified and no question: only the day moved.
    EXPECT_EQ(benachrichtigt, 1);
    EXPECT_EQ(vm.FlugList(), liste);
    EXPECT_TRUE(vm.Modified());
    EXPECT_TRUE(folder.Dialogs().Fragen().isEmpty());
}

TEST_F(FlugbuchViewModelTest, AReloadReadsTheMonthOfItsDateThenLetsTheViewReadAgain)
{
    TFlugbuchViewModel vm;
    // FlugList is called before the hook is set, so the June month is already read when the reload
    // arrives.
    vm.FlugList();
    QList<TDateTime> gelesen;
    QStringList gesehen;
    vm.SetOnRebuild([&](TDateTime d) {
        gelesen << d;
        gesehen = Nummern(vm.FlugList());
    });
    TMyMessageManager::Instance().Send<TReloadMessage>(nullptr, D(2024, 7, 10));
    ASSERT_EQ(gelesen.size(), 1);
    EXPECT_ZEIT(gelesen.at(0), D(2024, 7, 10));
    // When the hook runs, the list already holds July.
    EXPECT_EQ(gesehen, QStringList{"LH200"});
}

TEST_F(FlugbuchViewModelTest, ListenersGoWithTheViewModel)
{
    auto& bus = TMyMessageManager::Instance();
    // The counts are taken relative to their values before, since other listeners may exist on the
    // shared bus.
    const int reload = bus.SubscriptionCount(MessageClassOf<TReloadMessage>());
    const int pending = bus.SubscriptionCount(MessageClassOf<TCheckUpdatesPending>());
    {
        TFlugbuchViewModel vm;
        EXPECT_EQ(bus.SubscriptionCount(MessageClassOf<TReloadMessage>()), reload + 1);
        EXPECT_EQ(bus.SubscriptionCount(MessageClassOf<TCheckUpdatesPending>()), pending + 1);
    }
    EXPECT_EQ(bus.SubscriptionCount(MessageClassOf<TReloadMessage>()), reload);
    EXPECT_EQ(bus.SubscriptionCount(MessageClassOf<TCheckUpdatesPending>()), pending);
    // Nothing hears the messages any more, nothing breaks.
    bus.Send<TReloadMessage>(nullptr, D(2024, 6, 1));
    bus.Send<TCheckUpdatesPending>(nullptr, D(2024, 6, 1));
    Aktuell().SetAktDay(D(2024, 8, 1));
}

TEST_F(FlugbuchViewModelTest, CompleteFlugTakesTheLatestFlightWithThatNumber)
{
    // A later LH100, from HAM at 14:00 for 75 minutes, is the one that CompleteFlug should pick.
    Speichere(Flight("HAM", "MUC", DT(2024, 6, 25, 14, 0), 75, "LH100", 1));
    TFlugbuchViewModel vm;
    struct Fall {
        const char* flugnr;
        const char* von;
        bool ergebnis;
        const char* vonDanach;
        const char* nach;
        TDateTime ab;
        TDateTime an;
    } faelle[] = {
        {"LH100", "", true, "HAM", "MUC", EncodeTime(14, 0, 0, 0), EncodeTime(15, 15, 0, 0)},
        {"LH100", "HAM", true, "HAM", "MUC", EncodeTime(14, 0, 0, 0), EncodeTime(15, 15, 0, 0)},
        // The latest flight left from HAM: nothing is changed.
        {"LH100", "FRA", false, "FRA", "?", 0.5, 0.5},
        {"LH999", "", false, "", "?", 0.5, 0.5},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(f.flugnr), QLatin1String(f.von)).toStdString());
        QString von = QString::fromLatin1(f.von);
        QString nach = QStringLiteral("?");
        // 0.5 is 12:00 as a fraction of a day. No case expects it as a result, so a time left
        // unchanged shows.
        TDateTime ab = 0.5;
        TDateTime an = 0.5;
        EXPECT_EQ(vm.CompleteFlug(QString::fromLatin1(f.flugnr), von, nach, ab, an), f.ergebnis);
        EXPECT_EQ(von, QLatin1String(f.vonDanach));
        EXPECT_EQ(nach, QLatin1String(f.nach));
        EXPECT_ZEIT(ab, f.ab);
        EXPECT_ZEIT(an, f.an);
    }
}

}   // namespace
