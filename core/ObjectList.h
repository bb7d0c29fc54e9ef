#pragma once
// An ordered list of object pointers that may own its items, and the
// read-only "enumerable" face that list adapters take a snapshot from.
//
//   TObjectList<TCrew> list;              // owns its items
//   list.Add(new TCrew);
//   list.Remove(crew);                    // found by identity, freed
//
//   TObjectList<TDruckUml> byKey(cmp);    // found by the comparer instead:
//   byKey.Contains(&probe);               // true when cmp(item, &probe) == 0
//
// An enumerable hands out a weak "alive" token, so that an adapter that reads
// it can tell when the list behind it is gone and read nothing instead.

#include <QList>

#include <algorithm>
#include <functional>
#include <memory>

template<class T>
class TEnumerable {
public:
    virtual ~TEnumerable() = default;
    // The items in enumeration order, as they stand now.
    virtual QList<T*> ToArray() const = 0;
    std::weak_ptr<const int> AliveToken() const { return m_alive; }

protected:
    TEnumerable() = default;

private:
    std::shared_ptr<const int> m_alive = std::make_shared<const int>(0);
};

template<class T>
class TObjectList : public TEnumerable<T> {
public:
    // Negative, zero or positive, as the first item sorts before, equal to or after the second.
    using TComparer = std::function<int(const T*, const T*)>;

    explicit TObjectList(bool ownsObjects = true) : m_owns(ownsObjects) { }
    explicit TObjectList(TComparer comparer, bool ownsObjects = true)
        : m_owns(ownsObjects), m_comparer(std::move(comparer)) { }
    ~TObjectList() override { Clear(); }
    TObjectList(const TObjectList&) = delete;
    TObjectList& operator=(const TObjectList&) = delete;

    bool OwnsObjects() const { return m_owns; }
    void SetOwnsObjects(bool owns) { m_owns = owns; }
    const TComparer& Comparer() const { return m_comparer; }

    int Count() const { return int(m_items.size()); }
    bool IsEmpty() const { return m_items.isEmpty(); }
    T* operator[](int index) const { return m_items.at(index); }
    T* Items(int index) const { return m_items.at(index); }
    T* First() const { return m_items.isEmpty() ? nullptr : m_items.first(); }
    T* Last() const { return m_items.isEmpty() ? nullptr : m_items.last(); }
    auto begin() const { return m_items.cbegin(); }
    auto end() const { return m_items.cend(); }
    QList<T*> ToArray() const override { return m_items; }

    int Add(T* item)
    {
        m_items.append(item);
        return Count() - 1;
    }
    void Insert(int index, T* item) { m_items.insert(index, item); }

    // The first item equal to the given one: by the comparer when the list has
    // one, by identity otherwise. -1 when there is none.
    int IndexOf(const T* item) const
    {
        for (int i = 0; i < Count(); ++i) {
            if (m_comparer ? m_comparer(m_items.at(i), item) == 0 : m_items.at(i) == item)
                return i;
        }
        return -1;
    }
    bool Contains(const T* item) const { return IndexOf(item) >= 0; }

    // Takes the item at the index out of the list, freeing it when the list owns its items.
    void Delete(int index)
    {
        T* item = m_items.takeAt(index);
        if (m_owns)
            delete item;
    }
    // Takes the first item equal to the given one out (see IndexOf); its index or -1.
    int Remove(const T* item)
    {
        const int index = IndexOf(item);
        if (index >= 0)
            Delete(index);
        return index;
    }
    // Takes the item out without freeing it; the caller owns it then.
    T* Extract(int index) { return m_items.takeAt(index); }

    void Clear()
    {
        QList<T*> items;
        items.swap(m_items);
        if (m_owns)
            qDeleteAll(items);
    }

    // Stable, so that equal items keep their order.
    void Sort(const TComparer& comparer)
    {
        if (!comparer)
            return;
        std::stable_sort(m_items.begin(), m_items.end(),
                         [&comparer](const T* a, const T* b) { return comparer(a, b) < 0; });
    }
    // With the list's own comparer; a list without one keeps its order.
    void Sort() { Sort(m_comparer); }

private:
    QList<T*> m_items;
    bool m_owns = true;
    TComparer m_comparer;
};
