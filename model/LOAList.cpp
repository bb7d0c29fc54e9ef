/*
 * Holds every airport record that has operating information, in one list for the run. m_all owns
 * the records, and m_items is a sorted, filtered view of raw pointers into them. LoadLOAList reads
 * the airports of status 1 with their loalh rows, each record loading its runways and alternates,
 * then sorts them by IATA code. A new key goes through SortList, while a new filter type needs
 * refresh, which passes the type into every record before computing keys, filter and the letter
 * index.
 */
#include "model/LOAList.h"

#include "core/Datacom.h"
#include "core/SqlQuery.h"
#include "model/LOA.h"

#include <algorithm>

namespace {

// A function-local static holds the single list; LOAListe lends its raw pointer, and FreeLOAList
// destroys it.
std::unique_ptr<TLOAList>& Liste()
{
    static std::unique_ptr<TLOAList> liste;
    return liste;
}

}   // namespace

const QStringList& TLOAList::SortKeyNames()
{
    static const QStringList names{QStringLiteral("AIRPKurz"), QStringLiteral("AIRPLang"), QStringLiteral("Name"),
                                   QStringLiteral("QUALI")};
    return names;
}

TLOAList::TLOAList() = default;
TLOAList::~TLOAList() = default;

void TLOAList::AddLoa(std::unique_ptr<TLOA> aLoa)
{
    TLOA* loa = aLoa.get();
    m_all.push_back(std::move(aLoa));
    // The record is kept in m_all even when its key is empty, and it is not filtered or sorted
    // into place until the next refresh.
    const QString key = GetKey(loa);
    if (!key.isEmpty())
        m_items.emplace_back(key, loa);
}

QString TLOAList::GetKey(const TLOA* aLoa) const
{
    // Any other key, including the empty one before the first SortList, gives the IATA code.
    if (fkey == QLatin1String("AIRPLang"))
        return aLoa->Lang;
    if (fkey == QLatin1String("Name"))
        return aLoa->fName;
    // When the filter type is not in the record's type list, PresetIdx is -1 and the mark is
    // empty, so the key becomes "-FRA".
    if (fkey == QLatin1String("QUALI"))
        return aLoa->Getqualification(aLoa->PresetIdx()) + QLatin1Char('-') + aLoa->Kurz;
    return aLoa->Kurz;
}

bool TLOAList::FilterOk(const TLOA* aLoa) const
{
    if (ftype.isEmpty())
        return true;
    const QString m = aLoa->Getqualification(aLoa->PresetIdx());
    return !m.isEmpty() && m != QLatin1String(" ");
}

void TLOAList::refresh()
{
    m_items.clear();
    for (const auto& loa : m_all) {
        // The filter type must reach every record first, because GetKey and FilterOk read its
        // preset position.
        loa->SetPresetAirType(ftype);
        const QString key = GetKey(loa.get());
        if (FilterOk(loa.get()) && !key.isEmpty())
            m_items.emplace_back(key, loa.get());
    }
    // The stable sort keeps keys that differ only in letter case in the order they were added.
    std::stable_sort(m_items.begin(), m_items.end(), [](const auto& a, const auto& b) {
        return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
    });
    // The letters of every record, the filter not applied, in key order, so
    // that each letter gets one tab.
    QStringList keys;
    for (const auto& loa : m_all)
        keys << GetKey(loa.get());
    std::stable_sort(keys.begin(), keys.end(),
                     [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    m_shortCutList.clear();
    for (const QString& k : keys) {
        if (k.isEmpty())
            continue;
        const QString c = k.left(1);
        if (m_shortCutList.isEmpty() || m_shortCutList.last() != c)
            m_shortCutList << c;
    }
}

bool TLOAList::SortList(const QString& aKey)
{
    // For the same key nothing is refreshed, so a changed filter needs an explicit refresh.
    if (aKey == fkey)
        return false;
    fkey = aKey;
    refresh();
    return true;
}

int TLOAList::IndexOf(const QString& key) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (QString::compare(m_items[i].first, key, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

TLOAList* LOAListe()
{
    return Liste().get();
}

void LoadLOAList()
{
    // A second call keeps the existing list; only FreeLOAList allows it to be built again.
    if (Liste())
        return;
    auto liste = std::make_unique<TLOAList>();
    TSqlQuery q(TDatacom::Instance()->Connection(),
                {QStringLiteral("select * from airports, loalh"),
                 QStringLiteral("where (status = :pStatus) and (airports.airplang=loalh.airplang)")});
    q.Bind(QStringLiteral("pStatus"), 1).Exec();
    while (q.Next()) {
        auto loa = std::make_unique<TLOA>();
        loa->LoadLOA(q.Record());
        liste->AddLoa(std::move(loa));
    }
    liste->SortList(QStringLiteral("AIRPKurz"));
    // The list is published only once it is fully read and sorted; if a query throws, LOAListe
    // stays nullptr.
    Liste() = std::move(liste);
}

void FreeLOAList()
{
    // Destroys every record, so any pointer obtained from Objects or all() is left dangling.
    Liste().reset();
}
