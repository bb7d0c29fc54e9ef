#pragma once
// The owning, sortable list of model objects and its interface.
//
//   class TCrewList : public TBaseModelList<TCrew> {
//   public:
//       TCrew* NewItem() override { auto* c = new TCrew; Add(c); return c; }
//   };
//
//   list.Remove(crew);          // out of the list and freed (the list owns its items)
//   list.SetOwnsObject(false);  // now it only refers to them
//   grid->setModel(list.EnumerableAdapter());
//
// Finding an item (Contains, Delete, Remove) goes by identity, or by the
// comparer for a list made with one: then the first item the comparer calls
// equal is the one found (and freed). Items must have no QObject parent
// while the list owns them.

#include "core/EnumerableBindSourceAdapter.h"
#include "core/ModelBase.h"
#include "core/ObjectList.h"

#include <memory>
#include <type_traits>

// NewItem of a list class that makes no items of its own.
class EAbstractError : public EQuarnException {
public:
    explicit EAbstractError(QString message) : EQuarnException(std::move(message)) { }
};

template<class T>
class IBaseModelList {
public:
    using TComparer = typename TObjectList<T>::TComparer;
    virtual ~IBaseModelList() = default;

    virtual TEnumerable<T>* GetEnumerable() const = 0;
    virtual bool Contains(const T* aItem) const = 0;
    virtual int Count() const = 0;
    virtual void Sort(const TComparer& Compare) = 0;
    virtual void Sort() = 0;
    virtual bool Add(T* aItem) = 0;
    virtual bool Delete(const T* aItem) = 0;
    virtual bool Remove(const T* aItem) = 0;
    virtual T* NewItem() = 0;
    virtual bool OwnsObject() const = 0;
    virtual void SetOwnsObject(bool value) = 0;
};

template<class T>
class TBaseModelList : public TModelBase, public IBaseModelList<T> {
    static_assert(std::is_base_of_v<QObject, T>, "list items are model objects");

public:
    using TComparer = typename IBaseModelList<T>::TComparer;

    explicit TBaseModelList(QObject* parent = nullptr)
        : TModelBase(parent), FItems(std::make_unique<TObjectList<T>>(true)) { }
    explicit TBaseModelList(TComparer aCompare, QObject* parent = nullptr)
        : TModelBase(parent), FItems(std::make_unique<TObjectList<T>>(std::move(aCompare), true)) { }
    ~TBaseModelList() override
    {
        // The adapter first, so that no grid is left showing items on their way out.
        FEnumerableAdapter.reset();
        FItems.reset();
    }

    TObjectList<T>* Items() const { return FItems.get(); }
    bool OwnsObject() const override { return FItems->OwnsObjects(); }
    void SetOwnsObject(bool value) override { FItems->SetOwnsObjects(value); }

    TEnumerable<T>* GetEnumerable() const override { return FItems.get(); }
    bool Contains(const T* aItem) const override { return FItems->Contains(aItem); }
    int Count() const override { return FItems->Count(); }
    void Sort(const TComparer& Compare) override { FItems->Sort(Compare); }
    void Sort() override { FItems->Sort(); }
    void Clear() { FItems->Clear(); }

    bool Add(T* aItem) override
    {
        FItems->Add(aItem);
        return true;
    }
    bool Delete(const T* aItem) override { return FItems->Remove(aItem) >= 0; }
    bool Remove(const T* aItem) override { return FItems->Remove(aItem) >= 0; }
    T* NewItem() override
    {
        throw EAbstractError(QStringLiteral("Abstrakter Fehler: %1 legt keine Einträge an")
                                 .arg(QString::fromLatin1(metaObject()->className())));
    }

    // The list adapter, made on the first call; it goes with the list.
    TEnumerableBindSourceAdapter<T>* EnumerableAdapter() { return CreateEnumerableAdapter(); }
    TEnumerableBindSourceAdapter<T>* CreateEnumerableAdapter()
    {
        if (!FEnumerableAdapter)
            FEnumerableAdapter = std::make_unique<TEnumerableBindSourceAdapter<T>>(nullptr, GetEnumerable());
        return FEnumerableAdapter.get();
    }

protected:
    std::unique_ptr<TEnumerableBindSourceAdapter<T>> FEnumerableAdapter;
    std::unique_ptr<TObjectList<T>> FItems;
};
