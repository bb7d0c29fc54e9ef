#pragma once
// A list of (key, object) pairs kept sorted by key, letter case ignored, in
// text order: "10" comes before "2", as the planning engine has always kept
// its work places, orders and positions. A key is held once; adding it again
// is refused and the list keeps its first object.
//
//   TStringObjectList<TFAPItem> list(true);   // owns its objects
//   list.Add("2", p2);  list.Add("10", p10);  // Keys(0) == "10"
//   list.Delete(0);                           // p10 leaves the list, alive
//   list.Clear();                             // p2 is freed
//
// Removing or replacing an entry never frees its object (its holder decides);
// only Clear and the destructor free, and only when the list owns them.

#include <QList>
#include <QString>

#include <iterator>
#include <utility>

template<class T>
class TStringObjectList {
public:
    explicit TStringObjectList(bool ownsObjects = true) : m_owns(ownsObjects) { }
    ~TStringObjectList() { Clear(); }
    TStringObjectList(const TStringObjectList&) = delete;
    TStringObjectList& operator=(const TStringObjectList&) = delete;

    int Count() const { return int(m_items.size()); }
    bool IsEmpty() const { return m_items.isEmpty(); }
    const QString& Keys(int index) const { return m_items.at(index).first; }
    T* Objects(int index) const { return m_items.at(index).second; }
    void SetObject(int index, T* object) { m_items[index].second = object; }

    // True and the index of the key; false and the index where it would go.
    bool Find(const QString& key, int& index) const
    {
        int lo = 0;
        int hi = Count() - 1;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            const int c = QString::compare(m_items.at(mid).first, key, Qt::CaseInsensitive);
            if (c < 0) {
                lo = mid + 1;
            } else if (c > 0) {
                hi = mid - 1;
            } else {
                index = mid;
                return true;
            }
        }
        index = lo;
        return false;
    }
    int IndexOf(const QString& key) const
    {
        int i = 0;
        return Find(key, i) ? i : -1;
    }
    T* Get(const QString& key) const
    {
        int i = 0;
        return Find(key, i) ? m_items.at(i).second : nullptr;
    }
    int IndexOfObject(const T* object) const
    {
        for (int i = 0; i < Count(); ++i) {
            if (m_items.at(i).second == object)
                return i;
        }
        return -1;
    }

    // The index of the new entry; -1 when the key is present (nothing changes).
    int Add(const QString& key, T* object)
    {
        int i = 0;
        if (Find(key, i))
            return -1;
        m_items.insert(i, {key, object});
        return i;
    }
    // Stores the object under the key, replacing the object held there.
    void Put(const QString& key, T* object)
    {
        int i = 0;
        if (Find(key, i))
            m_items[i].second = object;
        else
            m_items.insert(i, {key, object});
    }
    // Adds many entries at once: keys in the list's order, none of them held
    // yet. One pass over the list, where each Add would shift the entries
    // after its place (a long list that grows in its middle took a time
    // growing with the square of its length).
    template<class It>
    void AddSortiert(It first, It last)
    {
        if (first == last)
            return;
        QList<std::pair<QString, T*>> items;
        items.reserve(m_items.size() + qsizetype(std::distance(first, last)));
        auto alt = m_items.cbegin();
        for (; first != last; ++first) {
            while (alt != m_items.cend() && QString::compare(alt->first, first->first, Qt::CaseInsensitive) < 0)
                items.push_back(*alt++);
            items.push_back({first->first, first->second});
        }
        for (; alt != m_items.cend(); ++alt)
            items.push_back(*alt);
        m_items = std::move(items);
    }
    void Delete(int index) { m_items.removeAt(index); }
    // Frees the objects when the list owns them, then empties it.
    void Clear()
    {
        auto items = std::exchange(m_items, {});
        if (m_owns) {
            for (auto& item : items)
                delete item.second;
        }
    }

private:
    bool m_owns;
    QList<std::pair<QString, T*>> m_items;
};
