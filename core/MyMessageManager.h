#pragma once
// The program's synchronous message bus. Parts that must learn of an event
// subscribe by message class; a sender hands a message object to the bus,
// which calls every listener of exactly that class, in the sender's thread and
// before SendMessage returns. There is one bus for the whole process
// (TMyMessageManager::Instance()); tests may create buses of their own.
//
//   auto& bus = TMyMessageManager::Instance();
//
//   // subscribe: keep the id, unsubscribe with it before the owner dies
//   m_subId = bus.SubscribeToMessage<TReloadMessage>(
//       [this](const QObject*, TReloadMessage& m) { DoReload(m.RebuildDate()); });
//
//   // send and hand the message over: the bus frees it when the send ends,
//   // also when a listener throws (the exception then reaches the sender
//   // after the message is gone)
//   bus.SendMessage(this, std::make_unique<TReloadMessage>(ab));
//   bus.Send<TReloadMessage>(this, ab);                          // the same, shorter
//
//   // send and keep the message, to read what a listener wrote into it
//   TDirSelectMessage frage(ordner, gewaehlt);
//   bus.SendMessage(this, frage);
//   gewaehlt = frage.Selected();
//
//   // unsubscribe (unknown ids and classes are ignored, twice is harmless)
//   bus.Unsubscribe<TReloadMessage>(m_subId);
//
// Ownership is in the type: a std::unique_ptr passed to SendMessage gives the
// message to the bus, a reference leaves it with the sender. Nobody frees a
// message the other one still holds.
//
// Delivery goes by the message object's exact class: a TCheckUpdatesPending
// reaches the TCheckUpdatesPending listeners only, never those of its base
// TReloadMessage. Listeners of one class are called in the order they
// subscribed. Ids are unique over all classes for the life of a bus; the
// first subscription gets 2.
//
// Changing subscriptions from inside a listener is allowed. Every send works
// on the subscriptions as they were when it began, so during a send
//   - a listener subscribed meanwhile is not called by this send (it hears the
//     next one, also a send started from inside a listener);
//   - a listener unsubscribed meanwhile and not yet called is not called any
//     more; one may unsubscribe itself, and its closure stays alive until it
//     returns.
// A listener may send further messages; each send has its own snapshot.
//
// Every subscribe, unsubscribe and send happens on the GUI thread; the bus
// has no lock. Debug builds assert it.

#include <QtGlobal>

#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <type_traits>
#include <utility>

class QObject;

// Base of every message. Messages are plain objects owned by whoever holds
// them; the class is polymorphic so that the bus can see the exact class.
class TMyMessage {
public:
    TMyMessage() = default;
    virtual ~TMyMessage() = default;
    Q_DISABLE_COPY_MOVE(TMyMessage)
};

// A message class as a value (the key of the subscriptions).
using TMyMessageClass = std::type_index;

template <class M>
TMyMessageClass MessageClassOf()
{
    static_assert(std::is_base_of_v<TMyMessage, M>, "a message class derives from TMyMessage");
    return TMyMessageClass(typeid(M));
}

inline TMyMessageClass MessageClassOf(const TMyMessage& message)
{
    return TMyMessageClass(typeid(message));
}

// A reference-counted callable (usually a closure capturing its owner).
// Copies share the callable, and two listeners are equal when they share it,
// which is what Unsubscribe by listener compares.
class TMyMessageListener {
public:
    using Function = std::function<void(const QObject* sender, TMyMessage& message)>;

    TMyMessageListener() = default;

    // A listener for messages of class M: f is called as f(sender, M&).
    template <class M, class F>
    static TMyMessageListener Create(F f)
    {
        static_assert(std::is_base_of_v<TMyMessage, M>, "a message class derives from TMyMessage");
        TMyMessageListener l;
        l.m_class = MessageClassOf<M>();
        l.m_fn = std::make_shared<const Function>(
            [f = std::move(f)](const QObject* sender, TMyMessage& message) mutable {
                f(sender, static_cast<M&>(message));
            });
        return l;
    }

    explicit operator bool() const { return m_fn != nullptr; }
    // The class the callable expects; TMyMessage accepts any class.
    TMyMessageClass MessageClass() const { return m_class; }
    void operator()(const QObject* sender, TMyMessage& message) const { (*m_fn)(sender, message); }
    friend bool operator==(const TMyMessageListener& a, const TMyMessageListener& b)
    {
        return a.m_fn == b.m_fn;
    }

private:
    std::shared_ptr<const Function> m_fn;
    TMyMessageClass m_class = MessageClassOf<TMyMessage>();
};

// A method of an object: the object and the method. Two values are equal
// when both are equal.
class TMyMessageListenerMethod {
public:
    TMyMessageListenerMethod() = default;

    template <class T, class M>
    TMyMessageListenerMethod(T* object, void (T::*method)(const QObject*, M&))
        : m_impl(object && method ? std::make_shared<const Impl<T, M>>(object, method) : nullptr)
    {
        static_assert(std::is_base_of_v<TMyMessage, M>, "a message class derives from TMyMessage");
    }

    bool IsEmpty() const { return m_impl == nullptr; }
    TMyMessageClass MessageClass() const
    {
        return m_impl ? m_impl->MessageClass() : MessageClassOf<TMyMessage>();
    }
    void operator()(const QObject* sender, TMyMessage& message) const { m_impl->Call(sender, message); }
    friend bool operator==(const TMyMessageListenerMethod& a, const TMyMessageListenerMethod& b)
    {
        if (!a.m_impl || !b.m_impl)
            return a.m_impl == b.m_impl;
        return a.m_impl->Equals(*b.m_impl);
    }

private:
    struct Base {
        virtual ~Base() = default;
        virtual void Call(const QObject* sender, TMyMessage& message) const = 0;
        virtual bool Equals(const Base& other) const = 0;
        virtual TMyMessageClass MessageClass() const = 0;
    };
    template <class T, class M>
    struct Impl final : Base {
        Impl(T* o, void (T::*m)(const QObject*, M&)) : object(o), method(m) { }
        void Call(const QObject* sender, TMyMessage& message) const override
        {
            (object->*method)(sender, static_cast<M&>(message));
        }
        bool Equals(const Base& other) const override
        {
            auto* o = dynamic_cast<const Impl*>(&other);
            return o && o->object == object && o->method == method;
        }
        TMyMessageClass MessageClass() const override { return MessageClassOf<M>(); }
        T* object;
        void (T::*method)(const QObject*, M&);
    };
    std::shared_ptr<const Base> m_impl;
};

// One subscription: exactly one of Listener and ListenerMethod is set.
struct TListenerWithId {
    int Id = 0;
    TMyMessageListener Listener;
    TMyMessageListenerMethod ListenerMethod;
};

class TMyMessageManager {
public:
    TMyMessageManager();
    ~TMyMessageManager();
    Q_DISABLE_COPY_MOVE(TMyMessageManager)

    // The bus of the process, created on first use with the message classes
    // of the program registered. Defined beside those classes (Messages.cpp):
    // the bus itself includes none of them.
    static TMyMessageManager& Instance();

    // Adds the class with no subscriptions; nothing when it is known already.
    void RegisterMessageClass(TMyMessageClass messageClass);
    template <class M>
    void RegisterMessageClass() { RegisterMessageClass(MessageClassOf<M>()); }
    bool IsRegistered(TMyMessageClass messageClass) const;
    int SubscriptionCount(TMyMessageClass messageClass) const;

    // Registers the class when needed and returns the new subscription's id.
    // The same listener may be subscribed several times, with a new id each
    // time. A listener made for another class than messageClass is refused
    // with std::invalid_argument (it would be handed messages it cannot read).
    int SubscribeToMessage(TMyMessageClass messageClass, const TMyMessageListener& listener);
    int SubscribeToMessage(TMyMessageClass messageClass, const TMyMessageListenerMethod& method);

    // The usual forms: f(sender, M&) or object->method(sender, M&).
    template <class M, class F>
    int SubscribeToMessage(F f)
    {
        return SubscribeToMessage(MessageClassOf<M>(), TMyMessageListener::Create<M>(std::move(f)));
    }
    template <class M, class T>
    int SubscribeToMessage(T* object, void (T::*method)(const QObject*, M&))
    {
        return SubscribeToMessage(MessageClassOf<M>(), TMyMessageListenerMethod(object, method));
    }

    // Removes the subscription with that id; unknown classes and ids are ignored.
    void Unsubscribe(TMyMessageClass messageClass, int id);
    template <class M>
    void Unsubscribe(int id) { Unsubscribe(MessageClassOf<M>(), id); }
    // Removes the first (oldest) subscription of the class with this
    // listener, or with this method; nothing when there is none.
    void Unsubscribe(TMyMessageClass messageClass, const TMyMessageListener& listener);
    void Unsubscribe(TMyMessageClass messageClass, const TMyMessageListenerMethod& method);

    // Delivers the message and frees it when the send ends, whether the
    // listeners return or one of them throws. A listener's exception stops
    // the send (later listeners are not called) and passes on to the sender.
    // A null message is ignored.
    void SendMessage(const QObject* sender, std::unique_ptr<TMyMessage> message);
    // Delivers the message and leaves it with the sender, who may read what
    // the listeners wrote into it.
    void SendMessage(const QObject* sender, TMyMessage& message);
    // Creates an M from the arguments and sends it, handing it to the bus.
    template <class M, class... Args>
    void Send(const QObject* sender, Args&&... args)
    {
        SendMessage(sender, std::unique_ptr<TMyMessage>(new M(std::forward<Args>(args)...)));
    }

private:
    struct TSubscription {
        TListenerWithId Data;
        bool Active = true;
    };
    using TSubscriptions = std::map<int, std::shared_ptr<TSubscription>>;   // by id: subscription order

    int Add(TMyMessageClass messageClass, TListenerWithId data);
    void Remove(TSubscriptions& subscriptions, TSubscriptions::iterator it);
    void Deliver(const QObject* sender, TMyMessage& message);

    std::map<TMyMessageClass, TSubscriptions> m_listeners;
    int m_lastId = 1;
};
