/*
 * Appends new legs and looks them up by index, giving nullptr for any index outside the list.
 */
#include "model/FlugList.h"

TFlugList::TFlugList(QObject* parent) : TBaseModelList<TFlugbuchitem>(parent) { }

TFlugbuchitem* TFlugList::NewItem()
{
    auto* flug = new TFlugbuchitem;
    Add(flug);
    return flug;
}

TFlugbuchitem* TFlugList::GetFlug(int idx) const
{
    if (idx < 0 || idx >= Count())
        return nullptr;
    return FItems->Items(idx);
}
