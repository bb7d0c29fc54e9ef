#include "core/MyMessageManager.h"

#include <QCoreApplication>
#include <QThread>

#include <stdexcept>
#include <vector>

namespace {

// The bus has no lock: a subscription changed or a message sent from a worker
// thread would race with the GUI thread's sends.
void AssertGuiThread()
{
#ifndef QT_NO_DEBUG
    const QCoreApplication* app = QCoreApplication::instance();
    Q_ASSERT_X(!app || QThread::currentThread() == app->thread(), "TMyMessageManager",
               "the message bus is used on the GUI thread only");
#endif
}

bool Accepts(TMyMessageClass subscribed, TMyMessageClass expected)
{
    return expected == subscribed || expected == MessageClassOf<TMyMessage>();
}

}   // namespace

TMyMessageManager::TMyMessageManager() = default;

TMyMessageManager::~TMyMessageManager()
{
    // A send that outlives the bus would be a fault of its own; marking the
    // subscriptions keeps any snapshot from calling into freed owners.
    for (auto& [messageClass, subscriptions] : m_listeners)
        for (auto& [id, subscription] : subscriptions)
            subscription->Active = false;
}

void TMyMessageManager::RegisterMessageClass(TMyMessageClass messageClass)
{
    AssertGuiThread();
    m_listeners.try_emplace(messageClass);
}

bool TMyMessageManager::IsRegistered(TMyMessageClass messageClass) const
{
    return m_listeners.find(messageClass) != m_listeners.end();
}

int TMyMessageManager::SubscriptionCount(TMyMessageClass messageClass) const
{
    auto it = m_listeners.find(messageClass);
    return it == m_listeners.end() ? 0 : int(it->second.size());
}

int TMyMessageManager::Add(TMyMessageClass messageClass, TListenerWithId data)
{
    AssertGuiThread();
    auto& subscriptions = m_listeners[messageClass];
    data.Id = ++m_lastId;
    auto subscription = std::make_shared<TSubscription>();
    subscription->Data = std::move(data);
    subscriptions.emplace(subscription->Data.Id, std::move(subscription));
    return m_lastId;
}

int TMyMessageManager::SubscribeToMessage(TMyMessageClass messageClass, const TMyMessageListener& listener)
{
    if (!listener)
        throw std::invalid_argument("TMyMessageManager: empty listener");
    if (!Accepts(messageClass, listener.MessageClass()))
        throw std::invalid_argument("TMyMessageManager: listener made for another message class");
    TListenerWithId data;
    data.Listener = listener;
    return Add(messageClass, std::move(data));
}

int TMyMessageManager::SubscribeToMessage(TMyMessageClass messageClass, const TMyMessageListenerMethod& method)
{
    if (method.IsEmpty())
        throw std::invalid_argument("TMyMessageManager: empty listener method");
    if (!Accepts(messageClass, method.MessageClass()))
        throw std::invalid_argument("TMyMessageManager: listener method made for another message class");
    TListenerWithId data;
    data.ListenerMethod = method;
    return Add(messageClass, std::move(data));
}

void TMyMessageManager::Remove(TSubscriptions& subscriptions, TSubscriptions::iterator it)
{
    // A send running now still holds the subscription in its snapshot; the
    // mark keeps it from calling a listener that is gone.
    it->second->Active = false;
    subscriptions.erase(it);
}

void TMyMessageManager::Unsubscribe(TMyMessageClass messageClass, int id)
{
    AssertGuiThread();
    auto cls = m_listeners.find(messageClass);
    if (cls == m_listeners.end())
        return;
    auto it = cls->second.find(id);
    if (it != cls->second.end())
        Remove(cls->second, it);
}

void TMyMessageManager::Unsubscribe(TMyMessageClass messageClass, const TMyMessageListener& listener)
{
    AssertGuiThread();
    auto cls = m_listeners.find(messageClass);
    if (cls == m_listeners.end() || !listener)
        return;
    for (auto it = cls->second.begin(); it != cls->second.end(); ++it) {
        if (it->second->Data.Listener == listener) {
            Remove(cls->second, it);
            return;
        }
    }
}

void TMyMessageManager::Unsubscribe(TMyMessageClass messageClass, const TMyMessageListenerMethod& method)
{
    AssertGuiThread();
    auto cls = m_listeners.find(messageClass);
    if (cls == m_listeners.end() || method.IsEmpty())
        return;
    for (auto it = cls->second.begin(); it != cls->second.end(); ++it) {
        if (!it->second->Data.ListenerMethod.IsEmpty() && it->second->Data.ListenerMethod == method) {
            Remove(cls->second, it);
            return;
        }
    }
}

void TMyMessageManager::Deliver(const QObject* sender, TMyMessage& message)
{
    AssertGuiThread();
    auto cls = m_listeners.find(MessageClassOf(message));
    if (cls == m_listeners.end() || cls->second.empty())
        return;

    // Listeners may subscribe and unsubscribe while we call them; the
    // snapshot keeps this loop and the running closure valid.
    std::vector<std::shared_ptr<TSubscription>> snapshot;
    snapshot.reserve(cls->second.size());
    for (const auto& [id, subscription] : cls->second)
        snapshot.push_back(subscription);

    for (const auto& subscription : snapshot) {
        if (!subscription->Active)
            continue;
        const TListenerWithId& data = subscription->Data;
        if (data.Listener)
            data.Listener(sender, message);
        else if (!data.ListenerMethod.IsEmpty())
            data.ListenerMethod(sender, message);
    }
}

void TMyMessageManager::SendMessage(const QObject* sender, std::unique_ptr<TMyMessage> message)
{
    // The message dies with this frame, also when a listener throws, so the
    // sender's handler never sees it again.
    if (message)
        Deliver(sender, *message);
}

void TMyMessageManager::SendMessage(const QObject* sender, TMyMessage& message)
{
    Deliver(sender, message);
}
