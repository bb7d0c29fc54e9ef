#pragma once
// The airports that have operating information (model/LOA.h), sorted by a
// key and filtered by an aircraft type, with the first letters of the keys
// for the letter tabs of the airport page. One list of the run, LOAListe(),
// is built on first use (LoadLOAList) and not rebuilt during the run.
//
// Key names, in the order of the page's sort choices:
//   "AIRPKurz" IATA code (also for an empty or unknown name), "AIRPLang" ICAO
//   code, "Name" airport name, "QUALI" the qualification mark for the filter
//   type, "-" and the IATA code ("X-FRA"), so that the airports group by mark.
//
//   Filter("A380"); refresh():  only airports whose A380 mark is set remain.

#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

class TLOA;

class TLOAList {
public:
    static const QStringList& SortKeyNames();   // "AIRPKurz", "AIRPLang", "Name", "QUALI"

    TLOAList();
    ~TLOAList();
    TLOAList(const TLOAList&) = delete;
    TLOAList& operator=(const TLOAList&) = delete;

    // Takes the record into all; listed when its key is not empty.
    void AddLoa(std::unique_ptr<TLOA> aLoa);
    QString GetKey(const TLOA* aLoa) const;

    const QString& Key() const { return fkey; }
    // Sets the key and sorts anew; false (and nothing done) for the key in use.
    bool SortList(const QString& aKey);
    // The type filter; empty: none. Takes effect with refresh.
    void Filter(const QString& aType) { ftype = aType; }
    const QString& FilterTyp() const { return ftype; }
    bool FilterOk(const TLOA* aLoa) const;
    // Lists the records of all that pass the filter, sorted by key (letter
    // case ignored), and builds the letter index.
    void refresh();

    int Count() const { return int(m_items.size()); }
    const QString& Keys(int index) const { return m_items.at(size_t(index)).first; }
    TLOA* Objects(int index) const { return m_items.at(size_t(index)).second; }
    // The index of the first entry of that key (letter case ignored); -1 when none.
    int IndexOf(const QString& key) const;
    const QStringList& ShortCutList() const { return m_shortCutList; }
    const std::vector<std::unique_ptr<TLOA>>& all() const { return m_all; }

private:
    QString fkey;
    QString ftype;
    QStringList m_shortCutList;
    std::vector<std::pair<QString, TLOA*>> m_items;   // not owned
    std::vector<std::unique_ptr<TLOA>> m_all;
};

// The list of the run; nullptr until LoadLOAList built it.
TLOAList* LOAListe();
// Builds the list from the common database once, sorted by IATA code.
void LoadLOAList();
// Drops the list (a test, or a new common database).
void FreeLOAList();
