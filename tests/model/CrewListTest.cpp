// Crew lists: the function tests, the crew texts with the user left out, the
// comparison of two crews, ownership and the duplicate-member error.
#include "model/CrewList.h"

#include "core/Einstellungen.h"
#include "core/Profil.h"
#include "core/QuarnException.h"

#include <QPointer>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct Member {
    const char* pkNr;
    const char* fkt;
    const char* name;
};

// Fills a list with members given as {personnel number, function, surname}.
void Fill(TCrewList& list, std::vector<Member> members)
{
    for (const Member& m : members) {
        TCrew* c = list.NewItem();
        c->PkNr = QString::fromUtf8(m.pkNr);
        c->Fkt = QString::fromUtf8(m.fkt);
        c->Name = QString::fromUtf8(m.name);
    }
}

// Every test sets the user it needs and a profile position of its own.
class CrewList : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The user is emptied so an unset PKNr matches no crew member. TearDown restores the saved
        // user.
        savedUser = Einstellungen().User;
        Einstellungen().User = {};
    }
    void TearDown() override { Einstellungen().User = savedUser; }

    void SetUser(const QString& pkNr, const QString& crewPkNr, const QString& name)
    {
        Einstellungen().User.PKNr = pkNr;
        Einstellungen().User.CrewPKNr = crewPkNr;
        Einstellungen().User.Name = name;
    }

    decltype(TEinstellungen::User) savedUser;
    // Each test gets its own profile status, so profile positions set in one test do not leak into
    // the next.
    TProfilStatusScope profil;
};

struct FktCase {
    const char* fkt;
    bool cpt, sfo, fo, fe, purser;
};

TEST_F(CrewList, FunctionTests)
{
    // "CP" counts only as a prefix, while "CC" is found anywhere, as "XCC" shows. "SFO" is checked
    // as a first officer, not as "SF". The empty function matches nothing.
    const FktCase cases[] = {
        {"CP", true, false, false, false, false},
        {"CC", true, false, false, false, false},
        {"XCC", true, false, false, false, false},
        {"KAP", true, false, false, false, false},
        {"XCP", false, false, false, false, false},   // "CP" counts only in front
        {"cp", false, false, false, false, false},    // letter case matters
        {"SF", false, true, false, false, false},
        {"SFO", false, false, true, false, false},    // a first officer, not a senior one
        {"FO", false, false, true, false, false},
        {"FE", false, false, false, true, false},
        {"P1", false, false, false, false, true},
        {"PU", false, false, false, false, true},
        {"CK", false, false, false, false, true},
        {"XP", false, false, false, false, false},
        {"FB", false, false, false, false, false},
        {"", false, false, false, false, false},
    };
    for (const FktCase& c : cases) {
        TCrew crew;
        crew.Fkt = QString::fromUtf8(c.fkt);
        EXPECT_EQ(crew.isCPT(), c.cpt) << c.fkt;
        EXPECT_EQ(crew.isSFO(), c.sfo) << c.fkt;
        EXPECT_EQ(crew.isFO(), c.fo) << c.fkt;
        EXPECT_EQ(crew.isFE(), c.fe) << c.fkt;
        EXPECT_EQ(crew.isPurser(), c.purser) << c.fkt;
    }
}

TEST_F(CrewList, AdditionalCrewFollowsTheProfilePosition)
{
    TCrew crew;
    crew.Fkt = QStringLiteral("ACFO");
    const struct {
        const char* position;
        bool ac;
    } cases[] = {{"FO", true}, {"CPT", false}, {"", false}};
    for (const auto& c : cases) {
        ProfilStatus().AktPosition = QString::fromUtf8(c.position);
        EXPECT_EQ(crew.isAC(), c.ac) << c.position;
    }
    EXPECT_TRUE(crew.isFO());

    TCrewList list;
    Fill(list, {{"1", "ACFO", "A"}, {"2", "ACFO", "B"}});
    ProfilStatus().AktPosition = QStringLiteral("FO");
    // Of the two ACFO members, only the last in list order is shown.
    EXPECT_EQ(list.AC(), QStringLiteral("ACFO B"));
    ProfilStatus().AktPosition = QString();
    EXPECT_EQ(list.AC(), QString());
}

TEST_F(CrewList, CrewTextsLeaveTheUserOut)
{
    TCrewList list;
    // The captain, SF and FO texts join "Fkt Name" entries with ";". An entry is left out when its
    // PkNr equals the user's PKNr or CrewPKNr, and only while PKNr is not empty. Trace: user "444"
    // drops KRAUSE, so FO gives only "SFO LANGE".
    Fill(list, {{"111", "CP", "SCHULZ"},
                {"222", "CP", "MEIER"},
                {"333", "SF", "BAUER"},
                {"444", "FO", "KRAUSE"},
                {"555", "SFO", "LANGE"},
                {"666", "FE", "VOGEL"},
                {"777", "P1", "HAHN"},
                {"888", "P2", "WOLF"}});

    struct Case {
        const char* pkNr;
        const char* crewPkNr;
        const char* cpt;
        const char* sfo;
        const char* fo;
    } cases[] = {
        {"", "", "CP SCHULZ;CP MEIER", "SF BAUER", "FO KRAUSE;SFO LANGE"},
        {"111", "", "CP MEIER", "SF BAUER", "FO KRAUSE;SFO LANGE"},
        {"444", "", "CP SCHULZ;CP MEIER", "SF BAUER", "SFO LANGE"},
        // the crew number counts as well
        {"999", "333", "CP SCHULZ;CP MEIER", "", "FO KRAUSE;SFO LANGE"},
        // without PKNr nobody is the user, not even by the crew number
        {"", "111", "CP SCHULZ;CP MEIER", "SF BAUER", "FO KRAUSE;SFO LANGE"},
        // numbers compare exactly
        {"0111", "", "CP SCHULZ;CP MEIER", "SF BAUER", "FO KRAUSE;SFO LANGE"},
    };
    for (const Case& c : cases) {
        SetUser(QString::fromUtf8(c.pkNr), QString::fromUtf8(c.crewPkNr), QString());
        EXPECT_EQ(list.Cpt(), QString::fromUtf8(c.cpt)) << c.pkNr << "/" << c.crewPkNr;
        EXPECT_EQ(list.SFO(), QString::fromUtf8(c.sfo)) << c.pkNr << "/" << c.crewPkNr;
        EXPECT_EQ(list.FO(), QString::fromUtf8(c.fo)) << c.pkNr << "/" << c.crewPkNr;
    }

    // One entry of each: the last in list order, the user included.
    SetUser(QStringLiteral("888"), QString(), QString());
    // Purser and FE give one entry each and do not leave the user out. The user is WOLF ("888"),
    // who still appears, and "P2" counts as purser, being the last such member.
    EXPECT_EQ(list.Purser(), QStringLiteral("P2 WOLF"));
    EXPECT_EQ(list.FE(), QStringLiteral("FE VOGEL"));
    // All lists every surname, the user included, joined by ", ".
    EXPECT_EQ(list.All(), QStringLiteral("SCHULZ, MEIER, BAUER, KRAUSE, LANGE, VOGEL, HAHN, WOLF"));
}

TEST_F(CrewList, EmptyTexts)
{
    TCrewList list;
    EXPECT_EQ(list.Cpt(), QString());
    EXPECT_EQ(list.Purser(), QString());
    EXPECT_EQ(list.All(), QString());

    Fill(list, {{"1", "CP", "A"}});
    SetUser(QStringLiteral("1"), QString(), QString());
    // When the only captain is the user, the result is empty rather than an empty entry.
    EXPECT_EQ(list.Cpt(), QString());   // only the user
    EXPECT_EQ(list.Purser(), QString());
    EXPECT_EQ(list.FE(), QString());
}

// SFOFO compares the user's Name as a case-sensitive substring of each surname. One hit empties
// the whole text, so "MEIER" inside "MEIERHOFER" removes BAUER as well.
TEST_F(CrewList, SfoForEveryoneButTheUser)
{
    TCrewList list;
    Fill(list, {{"1", "SF", "MEIERHOFER"}, {"2", "SF", "BAUER"}});
    const struct {
        const char* name;
        const char* sfofo;
    } cases[] = {
        {"", "SF MEIERHOFER;SF BAUER"},
        {"MEIER", ""},        // also as part of a longer name, and the whole text goes
        {"BAUER", ""},
        {"Meier", "SF MEIERHOFER;SF BAUER"},
        {"KRAUSE", "SF MEIERHOFER;SF BAUER"},
    };
    for (const auto& c : cases) {
        SetUser(QString(), QString(), QString::fromUtf8(c.name));
        EXPECT_EQ(list.SFOFO(), QString::fromUtf8(c.sfofo)) << c.name;
    }
}

// Empty surnames are skipped without leaving an empty ", " slot, whether they sit at the start,
// middle or end.
TEST_F(CrewList, AllSurnames)
{
    const struct {
        std::vector<Member> members;
        const char* all;
    } cases[] = {
        {{{"1", "CP", "A"}, {"2", "FO", ""}, {"3", "P1", "B"}}, "A, B"},
        {{{"1", "CP", ""}, {"2", "FO", "B"}, {"3", "P1", "C"}}, "B, C"},
        {{{"1", "CP", "A"}, {"2", "FO", ""}}, "A"},
        {{{"1", "CP", ""}}, ""},
    };
    for (const auto& c : cases) {
        TCrewList list;
        Fill(list, c.members);
        EXPECT_EQ(list.All(), QString::fromUtf8(c.all));
    }
}

// The comparison needs equal member counts, and every PkNr of this list must be found in the
// other, case-sensitively. Trace: {A,A} against {A,B} is true, but {A,B} against {A,A} fails on B.
// An empty PkNr never matches, two empty lists match, and a null list does not.
TEST_F(CrewList, SameCrewByPersonnelNumberOneWay)
{
    const struct {
        std::vector<Member> mine;
        std::vector<Member> other;
        bool same;
    } cases[] = {
        {{{"A", "CP", "X"}, {"B", "FO", "Y"}}, {{"B", "P1", "Z"}, {"A", "CP", "X"}}, true},
        {{{"A", "CP", "X"}}, {{"A", "CP", "X"}, {"B", "FO", "Y"}}, false},
        {{{"A", "CP", ""}, {"A", "FO", ""}}, {{"A", "CP", ""}, {"B", "FO", ""}}, true},
        {{{"A", "CP", ""}, {"B", "FO", ""}}, {{"A", "CP", ""}, {"A", "FO", ""}}, false},
        {{{"", "CP", ""}}, {{"", "CP", ""}}, false},   // an empty number is never found
        {{{"a", "CP", ""}}, {{"A", "CP", ""}}, false},
        {{}, {}, true},
    };
    for (const auto& c : cases) {
        TCrewList mine;
        TCrewList other;
        Fill(mine, c.mine);
        Fill(other, c.other);
        EXPECT_EQ(mine.IsSameCrew(&other), c.same);
    }
    TCrewList empty;
    EXPECT_FALSE(empty.IsSameCrew(nullptr));

    // Rotation printing holds its lists through the interface only.
    std::shared_ptr<ICrewList> held = std::make_shared<TCrewList>();
    held->NewItem()->PkNr = QStringLiteral("A");
    TCrewList mine;
    Fill(mine, {{"A", "CP", ""}});
    EXPECT_EQ(held->Count(), 1);
    EXPECT_TRUE(held->IsSameCrew(&mine));
    EXPECT_TRUE(mine.IsSameCrew(held.get()));
}

TEST_F(CrewList, GetCrewPkNrFindsTheFirstExactMatch)
{
    TCrewList list;
    Fill(list, {{"A1", "CP", "FIRST"}, {"A1", "FO", "SECOND"}});
    // With two members sharing "A1", GetCrewPkNr returns the first in list order. The match is
    // case-sensitive, and an empty number returns nullptr.
    ASSERT_NE(list.GetCrewPkNr(QStringLiteral("A1")), nullptr);
    EXPECT_EQ(list.GetCrewPkNr(QStringLiteral("A1"))->Name, QStringLiteral("FIRST"));
    EXPECT_EQ(list.GetCrewPkNr(QStringLiteral("a1")), nullptr);
    EXPECT_EQ(list.GetCrewPkNr(QString()), nullptr);
}

TEST_F(CrewList, AddCrewRefusesNoneAndTheSameObjectTwice)
{
    TCrewList list;
    // The object is a raw new handed to the list. Objects are told apart by pointer, not by PkNr.
    auto* crew = new TCrew;
    crew->PkNr = QStringLiteral("A");
    list.AddCrew(crew);
    try {
        list.AddCrew(crew);
        // Adding the same pointer again throws EDuplicateCrewException, which is also caught as
        // ECrewListException and EModelException. The count stays at 1 each time.
        FAIL() << "no exception";
    } catch (const EDuplicateCrewException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Crew in Liste schon vorhanden"));
    }
    EXPECT_EQ(list.Count(), 1);
    EXPECT_THROW(list.AddCrew(crew), ECrewListException);
    EXPECT_THROW(list.AddCrew(crew), EModelException);

    try {
        // A null member throws ENilParamException, which is also an ETaskException, and adds
        // nothing.
        list.AddCrew(nullptr);
        FAIL() << "no exception";
    } catch (const ENilParamException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Crew nicht zugewiesen"));
    }
    EXPECT_THROW(list.AddCrew(nullptr), ETaskException);
    EXPECT_EQ(list.Count(), 1);

    // Another object with the same personnel number is another member.
    auto* twin = new TCrew;
    twin->PkNr = QStringLiteral("A");
    list.AddCrew(twin);
    EXPECT_EQ(list.Count(), 2);
}

TEST_F(CrewList, ListOwnsItsMembers)
{
    // QPointer becomes null when its QObject is deleted, which shows that Remove and the list's
    // destructor delete the members.
    QPointer<TCrew> removed;
    QPointer<TCrew> kept;
    {
        TCrewList list;
        removed = list.NewItem();
        kept = list.NewItem();
        EXPECT_TRUE(list.Remove(removed));
        EXPECT_TRUE(removed.isNull());
        EXPECT_FALSE(kept.isNull());
    }
    EXPECT_TRUE(kept.isNull());
}

TEST_F(CrewList, AssignMakesADeepCopy)
{
    TCrewList source;
    TCrew* a = source.NewItem();
    a->FlugNr = QStringLiteral("LH400");
    // Raw day numbers only need to be distinct values, so the property loop below can detect a
    // field that was not copied.
    a->Datum = 43556;
    a->PkNr = QStringLiteral("A");
    a->Vorname = QStringLiteral("Anna");
    a->Name = QStringLiteral("MEIER");
    a->Fkt = QStringLiteral("CP");
    a->Von = QStringLiteral("LH401");
    a->Nach = QStringLiteral("LH402");
    a->Kommt = true;
    a->geht = true;
    a->Position = 3;
    a->Platz = QStringLiteral("1A");
    a->Geburtstag = 30000;
    a->Einstellung = 40000;
    a->Kurs = QStringLiteral("12/05");
    a->LetztGeflogenam = 43500;
    Fill(source, {{"B", "FO", "BAUER"}});

    TCrewList target;
    Fill(target, {{"X", "P1", "OLD"}, {"Y", "P2", "OLDER"}});
    // Assign replaces the target's two old members and copies the source's members as new objects.
    target.Assign(&source);
    ASSERT_EQ(target.Count(), 2);
    const TCrew* copy = target.Items()->Items(0);
    EXPECT_NE(copy, a);
    // Loops over the properties above QObject's own, such as objectName. Every copied property
    // must equal the source's, so a property added to TCrew is checked automatically.
    for (int i = QObject::staticMetaObject.propertyCount(); i < TCrew::staticMetaObject.propertyCount(); ++i) {
        const char* field = TCrew::staticMetaObject.property(i).name();
        EXPECT_EQ(copy->property(field), a->property(field)) << field;
    }
    EXPECT_EQ(target.Items()->Items(1)->PkNr, QStringLiteral("B"));

    // A change to the copy leaves the source unchanged, which shows the copy is deep.
    target.Items()->Items(0)->Name = QStringLiteral("CHANGED");
    EXPECT_EQ(a->Name, QStringLiteral("MEIER"));

    // Assigning the list to itself and assigning nullptr both leave the list as it is. An empty
    // source clears it.
    target.Assign(&target);   // onto itself: nothing lost
    EXPECT_EQ(target.Count(), 2);
    target.Assign(nullptr);
    EXPECT_EQ(target.Count(), 2);
    TCrewList empty;
    target.Assign(&empty);
    EXPECT_EQ(target.Count(), 0);

    // Assign of a member ignores other kinds of source.
    TCrew crew;
    crew.Name = QStringLiteral("KEEP");
    // A member assigned from a crew list keeps its own fields.
    crew.Assign(&source);
    EXPECT_EQ(crew.Name, QStringLiteral("KEEP"));
}

TEST_F(CrewList, ViewsBindByPropertyName)
{
    TCrewList list;
    Fill(list, {{"1", "CP", "MEIER"}, {"2", "FO", "BAUER"}});
    SetUser(QStringLiteral("2"), QString(), QString());
    // The property lookup by name reaches the same texts as the methods. User "2" is the only FO,
    // so "FO" gives "".
    EXPECT_EQ(list.property("Cpt").toString(), QStringLiteral("CP MEIER"));
    EXPECT_EQ(list.property("FO").toString(), QString());
    EXPECT_EQ(list.property("All").toString(), QStringLiteral("MEIER, BAUER"));
    EXPECT_EQ(list.property("Count").toInt(), 2);

    // The crew view's grid shows and edits the members' fields.
    auto* adapter = list.EnumerableAdapter();
    adapter->SetActive(true);
    const int name = adapter->FieldIndex(QStringLiteral("Name"));
    const int fkt = adapter->FieldIndex(QStringLiteral("Fkt"));
    ASSERT_GE(name, 0);
    ASSERT_GE(fkt, 0);
    EXPECT_GE(adapter->FieldIndex(QStringLiteral("LetztGeflogenam")), 0);
    EXPECT_EQ(adapter->FieldValue(1, name).toString(), QStringLiteral("BAUER"));
    // The edit reaches the member only after Post. Fkt then changes from CP to FO, so Cpt becomes
    // empty.
    ASSERT_TRUE(adapter->setData(adapter->index(0, fkt), QStringLiteral("FO")));
    adapter->Post();
    EXPECT_EQ(list.Items()->Items(0)->Fkt, QStringLiteral("FO"));
    EXPECT_EQ(list.Cpt(), QString());
}

}   // namespace
