#pragma once
// The list adapter: shows a list of model objects to grids, one row per item,
// one column per Qt property of T.
//
//   auto* adapter = new TEnumerableBindSourceAdapter<TCrew>(nullptr, &crewList);
//   adapter->SetActive(true);
//   tableView->setModel(adapter);
//   crewList.Add(new TCrew);    // not seen yet ...
//   adapter->Reload();          // ... now it is
//
// The adapter shows the list as it stood at the last Reload. It holds its
// snapshot through guarded pointers, so an item the list has freed since
// shows as an empty row and is never reached; a list that is gone reads as
// empty at the next Reload.

#include "core/BindSourceAdapter.h"
#include "core/ObjectList.h"

#include <QList>
#include <QPointer>

#include <memory>
#include <type_traits>

// The part of the list adapter that does not depend on the item type.
class TBaseEnumerableBindSourceAdapter : public TBindSourceAdapter {
    Q_OBJECT
public:
    explicit TBaseEnumerableBindSourceAdapter(QObject* owner = nullptr);

    // One field per property of the item type.
    virtual void FillFields(const QMetaObject* type);
    // Takes a new snapshot of the list.
    virtual void Reload() { }

    // Cancels the edits of the bind sources attached, then its own.
    void Cancel() override;
    // Does nothing while there are no items.
    void Edit(bool force = false) override;
    // Only with at least one item.
    bool CanModify() const override;
    bool CanActivate() const override { return true; }

protected:
    // Keeps the row of an item that goes empty in every view that shows it.
    void WatchItems(const QList<QObject*>& items);

private:
    QList<QMetaObject::Connection> FWatches;
};

template<class T>
class TEnumerableBindSourceAdapter : public TBaseEnumerableBindSourceAdapter {
    static_assert(std::is_base_of_v<QObject, T>, "list items are model objects");

public:
    TEnumerableBindSourceAdapter(QObject* owner, TEnumerable<T>* enumerable)
        : TBaseEnumerableBindSourceAdapter(owner)
    {
        FillFields(&T::staticMetaObject);
        SetEnumerable(enumerable);
    }

    void SetEnumerable(TEnumerable<T>* enumerable)
    {
        FEnumerable = enumerable;
        FAlive = enumerable ? enumerable->AliveToken() : std::weak_ptr<const int>();
        Reload();
    }
    // nullptr once the list behind it is gone.
    TEnumerable<T>* GetEnumerable() const { return FAlive.expired() ? nullptr : FEnumerable; }
    T* Current() const { return static_cast<T*>(CurrentObject()); }

    int ItemCount() const override { return int(FArray.size()); }
    QObject* ItemAt(int index) const override
    {
        return index >= 0 && index < FArray.size() ? FArray.at(index).data() : nullptr;
    }
    const QMetaObject* ObjectType() const override { return &T::staticMetaObject; }

    void Reload() override
    {
        Cancel();
        ReplaceItems([this] {
            FArray.clear();
            QList<QObject*> watched;
            if (TEnumerable<T>* e = GetEnumerable()) {
                for (T* item : e->ToArray()) {
                    FArray.append(QPointer<T>(item));
                    watched.append(item);
                }
            }
            WatchItems(watched);
        });
    }

private:
    QList<QPointer<T>> FArray;
    TEnumerable<T>* FEnumerable = nullptr;
    std::weak_ptr<const int> FAlive;
};
