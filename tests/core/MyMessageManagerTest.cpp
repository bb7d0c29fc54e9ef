/*
 * Tests the message bus, where listeners subscribe to one exact message class and receive ids from
 * a single rising counter. Send and SendMessage call that class's listeners in subscription order.
 * A message handed over as a unique_ptr is freed after the send, while one passed by reference
 * stays with the caller. Other groups cover unsubscribing by id, by listener or by object method,
 * exceptions that end a send, listeners that change subscriptions mid-send, and the shared
 * instance. Each test gets a fresh bus and a log from the MessageBus fixture, and most groups are
 * gtest tables.
 */
#include "core/DetailMessage.h"
#include "core/Messages.h"
#include "core/MyMessageManager.h"
#include "core/QuarnException.h"

#include <QObject>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>
#include <utility>

namespace {

// A message that reports its end, so that a test sees when the bus frees it.
class TProbeMessage : public TMyMessage {
public:
    // freed may be null, in which case the destructor reports nothing.
    explicit TProbeMessage(bool* freed = nullptr) : m_freed(freed) { }
    ~TProbeMessage() override
    {
        if (m_freed)
            *m_freed = true;
    }
    // The throw tests dereference it inside listeners, so they always build the message with a
    // flag.
    bool* m_freed;
};
// A subclass without listeners of its own, used to show that delivery does not reach listeners of
// the base class.
class TProbeChild : public TProbeMessage {
public:
    using TProbeMessage::TProbeMessage;
};
// No test subscribes to or registers this class.
class TNeverRegistered : public TMyMessage { };

// A fresh bus and a log of the listener calls.
class MessageBus : public ::testing::Test {
protected:
    template <class M>
    int Listen(const QString& name)
    {
        // The listener only appends name to log; the tests compare the returned id.
        return bus.SubscribeToMessage<M>([this, name](const QObject*, M&) { log << name; });
    }

    TMyMessageManager bus;
    QStringList log;
};

// --- ids ------------------------------------------------------------------

struct IdCase {
    const char* name;
    // each step subscribes to a class ('R' reload, 'L' layover, 'C' check)
    // or, as '-', removes the subscription made just before
    const char* steps;
    std::vector<int> ids;   // ids returned by the subscribing steps
};

void PrintTo(const IdCase& c, std::ostream* os) { *os << c.name; }

class MessageBusIds : public MessageBus, public ::testing::WithParamInterface<IdCase> { };

TEST_P(MessageBusIds, CountFromTwoOverAllClassesAndAreNeverReused)
{
    std::vector<int> ids;
    // Holds the base class only so the variable starts with a value; in every table a '-' follows
    // a subscribing step.
    TMyMessageClass lastClass = MessageClassOf<TMyMessage>();
    for (const char* s = GetParam().steps; *s; ++s) {
        switch (*s) {
        case 'R': ids.push_back(Listen<TReloadMessage>("R")); lastClass = MessageClassOf<TReloadMessage>(); break;
        case 'L': ids.push_back(Listen<TLayoverMessage>("L")); lastClass = MessageClassOf<TLayoverMessage>(); break;
        case 'C': ids.push_back(Listen<TCheckMessage>("C")); lastClass = MessageClassOf<TCheckMessage>(); break;
        // Removes the id just returned, under the class it was made for.
        case '-': bus.Unsubscribe(lastClass, ids.back()); break;
        }
    }
    EXPECT_EQ(ids, GetParam().ids);
}

// In FreedIdStaysUsed, R gets 2, '-' drops it, the next R gets 3 rather than 2, '-' drops that,
// and L gets 4.
INSTANTIATE_TEST_SUITE_P(Table, MessageBusIds, ::testing::Values(
    IdCase{"FirstIsTwo", "R", {2}},
    IdCase{"NextIsThreeWhateverTheClass", "RL", {2, 3}},
    IdCase{"OneCounterForAllClasses", "RLCRL", {2, 3, 4, 5, 6}},
    IdCase{"FreedIdStaysUsed", "R-R-L", {2, 3, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessageBus, SameListenerTwiceGetsTwoIdsAndIsCalledTwice)
{
    auto listener = TMyMessageListener::Create<TReloadMessage>(
        [this](const QObject*, TReloadMessage&) { log << "A"; });
    // The same listener may be subscribed twice; it gets ids 2 and 3 and is called once per
    // subscription.
    const int first = bus.SubscribeToMessage(MessageClassOf<TReloadMessage>(), listener);
    const int second = bus.SubscribeToMessage(MessageClassOf<TReloadMessage>(), listener);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 3);
    // Send builds the TReloadMessage from the arguments that follow the sender.
    bus.Send<TReloadMessage>(nullptr, 45000.0);
    EXPECT_EQ(log, QStringList({"A", "A"}));
}

// --- delivery by exact class ------------------------------------------------

struct DeliveryCase {
    const char* name;
    std::function<std::unique_ptr<TMyMessage>()> make;
    QStringList called;
};

void PrintTo(const DeliveryCase& c, std::ostream* os) { *os << c.name; }

class MessageBusDelivery : public MessageBus, public ::testing::WithParamInterface<DeliveryCase> {
protected:
    // One listener each for several classes, including the base class and TProbeMessage;
    // TInfoMessage is registered but has no listener.
    void SetUp() override
    {
        Listen<TMyMessage>("base");
        Listen<TReloadMessage>("reload");
        Listen<TCheckUpdatesPending>("pending");
        Listen<TDetailMessage>("detail");
        Listen<TDruckMessage>("druck");
        Listen<TLayoverMessage>("layover");
        Listen<TProbeMessage>("probe");
        bus.RegisterMessageClass<TInfoMessage>();   // known, but nobody listens
    }
};

TEST_P(MessageBusDelivery, ReachesOnlyListenersOfTheExactClass)
{
    // SendMessage takes over the unique_ptr; a null one is accepted and reaches nobody.
    bus.SendMessage(nullptr, GetParam().make());
    EXPECT_EQ(log, GetParam().called);
}

// Each message reaches only its own class's listener: the base listener hears only a plain
// TMyMessage, and TProbeChild, though it derives from TProbeMessage, reaches no one.
INSTANTIATE_TEST_SUITE_P(Table, MessageBusDelivery, ::testing::Values(
    DeliveryCase{"Reload", [] { return std::make_unique<TReloadMessage>(45000.0); }, {"reload"}},
    DeliveryCase{"CheckUpdatesPendingNotItsBase",
                 [] { return std::make_unique<TCheckUpdatesPending>(45000.0); }, {"pending"}},
    DeliveryCase{"Detail", [] { return std::make_unique<TDetailMessage>(nullptr); }, {"detail"}},
    DeliveryCase{"DruckNotItsBase", [] { return std::make_unique<TDruckMessage>(nullptr); }, {"druck"}},
    DeliveryCase{"Layover",
                 [] { return std::make_unique<TLayoverMessage>(TLayoverState::ly_Show, "JFK"); }, {"layover"}},
    DeliveryCase{"BaseClassItself", [] { return std::make_unique<TMyMessage>(); }, {"base"}},
    DeliveryCase{"ChildOfProbeHasNoListener", [] { return std::make_unique<TProbeChild>(); }, {}},
    DeliveryCase{"RegisteredWithoutListeners", [] { return std::make_unique<TInfoMessage>("Start"); }, {}},
    DeliveryCase{"NeverRegistered", [] { return std::make_unique<TNeverRegistered>(); }, {}},
    DeliveryCase{"NullMessage", [] { return std::unique_ptr<TMyMessage>(); }, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessageBus, HandedOverMessageIsFreedAfterTheSendKeptOneIsNot)
{
    // Starts true, so the check fails if the listener never runs.
    bool freedDuringSend = true;
    bool freed = false;
    // Copies the freed flag while the listener runs, which proves the message is still alive
    // during delivery.
    bus.SubscribeToMessage<TProbeMessage>([&](const QObject*, TProbeMessage&) { freedDuringSend = freed; });
    bus.SendMessage(nullptr, std::make_unique<TProbeMessage>(&freed));
    EXPECT_FALSE(freedDuringSend);
    EXPECT_TRUE(freed);

    bool unheardFreed = false;
    bus.SendMessage(nullptr, std::make_unique<TProbeChild>(&unheardFreed));
    EXPECT_TRUE(unheardFreed) << "a message nobody listens to is still freed";

    bool keptFreed = false;
    {
        TProbeMessage kept(&keptFreed);
        // Passed by reference, the message stays with the caller; the bus does not free it, and
        // only the end of the block does.
        bus.SendMessage(nullptr, kept);
        EXPECT_FALSE(keptFreed);
    }
}

TEST_F(MessageBus, ListenerGetsSenderAndTheSameMessageAndMayAnswerInIt)
{
    QObject sender;
    const QObject* seen = nullptr;
    bus.SubscribeToMessage<TDirSelectMessage>([&](const QObject* s, TDirSelectMessage& m) {
        seen = s;
        // The listener gets the caller's own message object, so an answer set in it is visible
        // after the send; value(1) picks the second folder.
        m.SetSelected(m.Dirs().value(1));
    });
    TDirSelectMessage frage({"C:/export", "D:/daten"}, "C:/export");
    bus.SendMessage(&sender, frage);
    EXPECT_EQ(seen, &sender);
    EXPECT_EQ(frage.Selected(), "D:/daten");
}

TEST_F(MessageBus, MessageClassesAreRegisteredOnFirstSubscription)
{
    // A fresh bus knows no class until something subscribes to it.
    EXPECT_FALSE(bus.IsRegistered(MessageClassOf<TCheckMessage>()));
    const int id = Listen<TCheckMessage>("check");
    EXPECT_TRUE(bus.IsRegistered(MessageClassOf<TCheckMessage>()));
    // After the last unsubscribe, the class stays registered with zero subscriptions.
    bus.Unsubscribe<TCheckMessage>(id);
    EXPECT_TRUE(bus.IsRegistered(MessageClassOf<TCheckMessage>())) << "the class stays known";
    EXPECT_EQ(bus.SubscriptionCount(MessageClassOf<TCheckMessage>()), 0);
}

TEST_F(MessageBus, ListenerMadeForAnotherClassIsRefused)
{
    auto forLayover = TMyMessageListener::Create<TLayoverMessage>([](const QObject*, TLayoverMessage&) { });
    // A listener made for another class is refused with std::invalid_argument, as is an empty one,
    // and no subscription is left behind.
    EXPECT_THROW(bus.SubscribeToMessage(MessageClassOf<TReloadMessage>(), forLayover), std::invalid_argument);
    EXPECT_THROW(bus.SubscribeToMessage(MessageClassOf<TReloadMessage>(), TMyMessageListener()),
                 std::invalid_argument);
    EXPECT_EQ(bus.SubscriptionCount(MessageClassOf<TReloadMessage>()), 0);

    // One made for the base class reads any message.
    auto forAny = TMyMessageListener::Create<TMyMessage>([this](const QObject*, TMyMessage&) { log << "any"; });
    // A listener made for the base class is accepted under the reload class and runs for a reload
    // send.
    bus.SubscribeToMessage(MessageClassOf<TReloadMessage>(), forAny);
    bus.Send<TReloadMessage>(nullptr, 1.0);
    EXPECT_EQ(log, QStringList({"any"}));
}

// --- unsubscribe --------------------------------------------------------------

struct UnsubscribeCase {
    const char* name;
    // reload listeners A (id 2), B (3), C (4); layover listener L (5)
    std::function<void(TMyMessageManager&)> action;
    QStringList reloadCalls;
    int layoverSubscriptions;
};

void PrintTo(const UnsubscribeCase& c, std::ostream* os) { *os << c.name; }

class MessageBusUnsubscribe : public MessageBus, public ::testing::WithParamInterface<UnsubscribeCase> { };

TEST_P(MessageBusUnsubscribe, RemovesOnlyThatSubscription)
{
    ASSERT_EQ(Listen<TReloadMessage>("A"), 2);
    ASSERT_EQ(Listen<TReloadMessage>("B"), 3);
    ASSERT_EQ(Listen<TReloadMessage>("C"), 4);
    ASSERT_EQ(Listen<TLayoverMessage>("L"), 5);
    GetParam().action(bus);
    bus.Send<TReloadMessage>(nullptr, 45000.0);
    EXPECT_EQ(log, GetParam().reloadCalls);
    EXPECT_EQ(bus.SubscriptionCount(MessageClassOf<TLayoverMessage>()), GetParam().layoverSubscriptions);
}

// ById removes only B. Removing the same id again, an unknown id, another class's id, or a valid
// id under the wrong or an unregistered class all change nothing. EveryOne tries every id under
// both classes and empties both.
INSTANTIATE_TEST_SUITE_P(Table, MessageBusUnsubscribe, ::testing::Values(
    UnsubscribeCase{"ById", [](auto& b) { b.template Unsubscribe<TReloadMessage>(3); }, {"A", "C"}, 1},
    UnsubscribeCase{"TwiceIsHarmless",
                    [](auto& b) { b.template Unsubscribe<TReloadMessage>(3); b.template Unsubscribe<TReloadMessage>(3); },
                    {"A", "C"}, 1},
    UnsubscribeCase{"UnknownId", [](auto& b) { b.template Unsubscribe<TReloadMessage>(99); }, {"A", "B", "C"}, 1},
    UnsubscribeCase{"IdOfAnotherClass", [](auto& b) { b.template Unsubscribe<TReloadMessage>(5); },
                    {"A", "B", "C"}, 1},
    UnsubscribeCase{"WrongClassForTheId", [](auto& b) { b.template Unsubscribe<TLayoverMessage>(3); },
                    {"A", "B", "C"}, 1},
    UnsubscribeCase{"UnknownClass", [](auto& b) { b.template Unsubscribe<TNeverRegistered>(3); },
                    {"A", "B", "C"}, 1},
    UnsubscribeCase{"EveryOne",
                    [](auto& b) { for (int id : {2, 3, 4, 5}) { b.template Unsubscribe<TReloadMessage>(id); b.template Unsubscribe<TLayoverMessage>(id); } },
                    {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessageBus, UnsubscribeByListenerRemovesItsOldestSubscription)
{
    const TMyMessageClass reload = MessageClassOf<TReloadMessage>();
    auto a = TMyMessageListener::Create<TReloadMessage>([this](const QObject*, TReloadMessage&) { log << "A"; });
    auto same = a;   // a copy is the same listener
    auto lookAlike = TMyMessageListener::Create<TReloadMessage>([this](const QObject*, TReloadMessage&) { log << "A"; });
    bus.SubscribeToMessage(reload, a);                 // 2
    Listen<TReloadMessage>("M");                       // 3
    bus.SubscribeToMessage(reload, a);                 // 4

    bus.Unsubscribe(reload, lookAlike);                // an equal closure is another listener
    bus.Send<TReloadMessage>(nullptr, 1.0);
    EXPECT_EQ(log, QStringList({"A", "M", "A"}));

    log.clear();
    bus.Unsubscribe(reload, same);                     // removes id 2
    bus.Unsubscribe(reload, 4);
    bus.Send<TReloadMessage>(nullptr, 1.0);
    EXPECT_EQ(log, QStringList({"M"})) << "id 4 was still there, so the oldest one went first";
}

TEST_F(MessageBus, UnsubscribeByMethodComparesObjectAndMethod)
{
    struct TPanel {
        QStringList* log;
        QString name;
        void OnReload(const QObject*, TReloadMessage&) { *log << name + ".reload"; }
        void OnOther(const QObject*, TReloadMessage&) { *log << name + ".other"; }
    };
    TPanel eins{&log, "eins"};
    TPanel zwei{&log, "zwei"};
    const TMyMessageClass reload = MessageClassOf<TReloadMessage>();
    // A method subscribes together with its object, and the class comes from the method's message
    // parameter; the first id is 2.
    EXPECT_EQ(bus.SubscribeToMessage(&eins, &TPanel::OnReload), 2);
    bus.SubscribeToMessage(&zwei, &TPanel::OnReload);
    bus.SubscribeToMessage(&eins, &TPanel::OnOther);

    // Only the pair of eins and OnReload matches, so zwei with the same method and eins with the
    // other method both stay.
    bus.Unsubscribe(reload, TMyMessageListenerMethod(&eins, &TPanel::OnReload));
    bus.Send<TReloadMessage>(nullptr, 1.0);
    EXPECT_EQ(log, QStringList({"zwei.reload", "eins.other"}));

    log.clear();
    bus.Unsubscribe(reload, TMyMessageListenerMethod(&eins, &TPanel::OnReload));   // none left: nothing
    // The right object and method under the wrong class removes nothing.
    bus.Unsubscribe(MessageClassOf<TLayoverMessage>(), TMyMessageListenerMethod(&zwei, &TPanel::OnReload));
    bus.Send<TReloadMessage>(nullptr, 1.0);
    EXPECT_EQ(log, QStringList({"zwei.reload", "eins.other"}));
}

// --- order ----------------------------------------------------------------------

TEST_F(MessageBus, ListenersOfAClassAreCalledInSubscriptionOrder)
{
    struct TView {
        QStringList* log;
        void OnReload(const QObject*, TReloadMessage&) { *log << "method"; }
    } view{&log};

    Listen<TReloadMessage>("1");
    Listen<TLayoverMessage>("x");
    const int zwei = Listen<TReloadMessage>("2");
    bus.SubscribeToMessage(&view, &TView::OnReload);
    Listen<TReloadMessage>("3");
    // After 2 is removed, the next subscription goes to the end rather than into the freed place,
    // and the layover listener is never called.
    bus.Unsubscribe<TReloadMessage>(zwei);
    Listen<TReloadMessage>("2 again");

    bus.Send<TReloadMessage>(nullptr, 1.0);
    EXPECT_EQ(log, QStringList({"1", "method", "3", "2 again"}));
}

// --- exceptions -------------------------------------------------------------------

struct ThrowCase {
    const char* name;
    int thrower;           // index of the listener that throws (0..2)
    QStringList called;
};

void PrintTo(const ThrowCase& c, std::ostream* os) { *os << c.name; }

class MessageBusThrow : public MessageBus, public ::testing::WithParamInterface<ThrowCase> {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 3; ++i) {
            // Each listener logs its index and notes whether the message is still alive; the one
            // at index thrower raises EModelException.
            bus.SubscribeToMessage<TProbeMessage>([this, i](const QObject*, TProbeMessage& m) {
                log << QString::number(i);
                aliveWhenThrown = !*m.m_freed;
                if (i == GetParam().thrower)
                    throw EModelException("Fehler in Hörer " + QString::number(i));
            });
        }
    }
    bool aliveWhenThrown = false;
};

TEST_P(MessageBusThrow, StopsTheSendFreesTheMessageAndReachesTheSender)
{
    bool freed = false;
    bool freedAtCatch = false;
    QString caught;
    try {
        // The exception leaves SendMessage, and freedAtCatch shows the message was already freed
        // when the catch ran.
        bus.SendMessage(nullptr, std::make_unique<TProbeMessage>(&freed));
    } catch (const EModelException& e) {
        freedAtCatch = freed;
        caught = e.Message();
    }
    EXPECT_EQ(caught, "Fehler in Hörer " + QString::number(GetParam().thrower));
    // The message was still alive when the listener threw.
    EXPECT_TRUE(aliveWhenThrown);
    EXPECT_TRUE(freedAtCatch);
    // Listeners after the one that threw are not called.
    EXPECT_EQ(log, GetParam().called);
}

TEST_P(MessageBusThrow, KeptMessageStaysWithTheSenderAndTheBusGoesOn)
{
    bool freed = false;
    TProbeMessage kept(&freed);
    // A message passed by reference is not freed, even when a listener throws.
    EXPECT_THROW(bus.SendMessage(nullptr, kept), EModelException);
    EXPECT_FALSE(freed);
    EXPECT_EQ(log, GetParam().called);

    // the failed send left the subscriptions as they were
    EXPECT_EQ(bus.SubscriptionCount(MessageClassOf<TProbeMessage>()), 3);
}

// In Middle, listeners 0 and 1 run, 1 throws and 2 never runs.
INSTANTIATE_TEST_SUITE_P(Table, MessageBusThrow, ::testing::Values(
    ThrowCase{"First", 0, {"0"}},
    ThrowCase{"Middle", 1, {"0", "1"}},
    ThrowCase{"Last", 2, {"0", "1", "2"}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- changing subscriptions during a send --------------------------------------------

class MessageBusReentry;

struct ReentryCase {
    const char* name;
    // Listeners A, B, C of the probe class; B runs this once, on the first send.
    std::function<void(MessageBusReentry&)> duringB;
    QStringList firstSend;
    QStringList secondSend;
};

void PrintTo(const ReentryCase& c, std::ostream* os) { *os << c.name; }

class MessageBusReentry : public MessageBus, public ::testing::WithParamInterface<ReentryCase> {
public:
    int Add(const QString& name) { return Listen<TProbeMessage>(name); }
    void Drop(int id) { bus.Unsubscribe<TProbeMessage>(id); }
    void SendAgain() { bus.Send<TProbeMessage>(nullptr); }
    void Note(const QString& s) { log << s; }
    int a = 0, b = 0, c = 0;

protected:
    void SetUp() override
    {
        a = Add("A");
        // B keeps a once flag in its mutable closure, so duringB runs only on the first send, even
        // when duringB sends again and reaches B.
        b = bus.SubscribeToMessage<TProbeMessage>([this, once = true](const QObject*, TProbeMessage&) mutable {
            log << "B";
            if (std::exchange(once, false))
                GetParam().duringB(*this);
        });
        c = Add("C");
    }
};

TEST_P(MessageBusReentry, EachSendSeesTheSubscriptionsAsTheyWereWhenItBegan)
{
    bus.Send<TProbeMessage>(nullptr);
    EXPECT_EQ(log, GetParam().firstSend);
    log.clear();
    bus.Send<TProbeMessage>(nullptr);
    EXPECT_EQ(log, GetParam().secondSend);
}

// Removing a listener during a send stops it in that same send if it has not yet run, as with C. A
// listener added during a send first runs on the next one, as with D. A nested send uses the
// current list, so in SendsTheSameClassAgain it runs A, B, C inside the brackets before the outer
// send goes on to C.
INSTANTIATE_TEST_SUITE_P(Table, MessageBusReentry, ::testing::Values(
    ReentryCase{"UnsubscribesItself", [](auto& t) { t.Drop(t.b); },
                {"A", "B", "C"}, {"A", "C"}},
    ReentryCase{"UnsubscribesOneNotYetCalled", [](auto& t) { t.Drop(t.c); },
                {"A", "B"}, {"A", "B"}},
    ReentryCase{"UnsubscribesOneAlreadyCalled", [](auto& t) { t.Drop(t.a); },
                {"A", "B", "C"}, {"B", "C"}},
    ReentryCase{"UnsubscribesEveryone", [](auto& t) { t.Drop(t.a); t.Drop(t.b); t.Drop(t.c); },
                {"A", "B"}, {}},
    ReentryCase{"SubscribesANewOne", [](auto& t) { t.Add("D"); },
                {"A", "B", "C"}, {"A", "B", "C", "D"}},
    ReentryCase{"SendsTheSameClassAgain", [](auto& t) { t.Note("["); t.SendAgain(); t.Note("]"); },
                {"A", "B", "[", "A", "B", "C", "]", "C"}, {"A", "B", "C"}},
    ReentryCase{"ReplacesOneAndSendsAgain",
                [](auto& t) { t.Drop(t.c); t.Add("D"); t.Note("["); t.SendAgain(); t.Note("]"); },
                {"A", "B", "[", "A", "B", "D", "]"}, {"A", "B", "D"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessageBus, ListenerThatUnsubscribesItselfKeepsItsClosureUntilItReturns)
{
    auto state = std::make_shared<QString>("noch da");
    std::weak_ptr<QString> watch = state;
    int id = 0;
    // After the reset below, this closure holds the only copy of state, so unsubscribing itself
    // must not destroy it while it is still running.
    id = bus.SubscribeToMessage<TProbeMessage>([this, &id, state](const QObject*, TProbeMessage&) {
        bus.Unsubscribe<TProbeMessage>(id);
        log << *state;   // the closure that holds state is still alive here
    });
    // Drops the test's own reference, leaving the closure as the only owner.
    state.reset();
    bus.Send<TProbeMessage>(nullptr);
    EXPECT_EQ(log, QStringList({"noch da"}));
    EXPECT_TRUE(watch.expired()) << "the closure goes once the send is over";
}

// --- the process-wide bus ------------------------------------------------------------

TEST(MessageBusInstance, IsOneBusWithTheProgramsMessageClasses)
{
    TMyMessageManager& bus = TMyMessageManager::Instance();
    // Instance returns the same bus on every call.
    EXPECT_EQ(&bus, &TMyMessageManager::Instance());
    EXPECT_TRUE(bus.IsRegistered(MessageClassOf<TReloadMessage>()));
    EXPECT_TRUE(bus.IsRegistered(MessageClassOf<TCheckUpdatesPending>()));
    EXPECT_TRUE(bus.IsRegistered(MessageClassOf<TDruckMessage>()));

    TMyMessageManager fresh;
    // Registering the program's classes uses no ids, so the first subscription afterwards still
    // gets 2; TCheckMessage and TLOAShowMessage are not among those classes.
    RegisterProgramMessageClasses(fresh);
    EXPECT_FALSE(fresh.IsRegistered(MessageClassOf<TCheckMessage>()));
    EXPECT_FALSE(fresh.IsRegistered(MessageClassOf<TLOAShowMessage>()));
    EXPECT_EQ(fresh.SubscribeToMessage<TReloadMessage>([](const QObject*, TReloadMessage&) { }), 2)
        << "registering classes uses no ids";
}

#ifndef QT_NO_DEBUG
TEST(MessageBusDeathTest, SendingFromAWorkerThreadIsCaughtInDebugBuilds)
{
    // The threadsafe style runs the death statement in a newly started process, which suits a
    // statement that starts a thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In debug builds, a send from another thread must end the process with a message that
    // contains "GUI thread".
    EXPECT_DEATH(
        {
            TMyMessageManager bus;
            std::thread worker([&] { bus.Send<TInfoMessage>(nullptr, "Start"); });
            worker.join();
        },
        "GUI thread");
}
#endif

}   // namespace
