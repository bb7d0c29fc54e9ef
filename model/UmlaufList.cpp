/*
 * Holds the rotations and hands out new empty ones, appended to the list. ListeStart and ListeEnde
 * scan every rotation for the earliest local start and the latest local end, and give 0 for an
 * empty list.
 */
#include "model/UmlaufList.h"

TUmlaufList::TUmlaufList(QObject* parent) : TBaseModelList<TUmlObj>(parent) { }

TUmlObj* TUmlaufList::NewItem()
{
    auto* uml = new TUmlObj;
    Add(uml);
    return uml;
}

TDateTime TUmlaufList::ListeStart() const
{
    if (Count() == 0)
        return 0;
    // The scan is seeded with the first rotation, so it needs no sentinel value; times are
    // compared through DurationToMSecs.
    TDateTime result = FItems->First()->Datum()->LTStart();
    for (const TUmlObj* u : *FItems) {
        const TDateTime s = u->Datum()->LTStart();
        if (DurationToMSecs(s) < DurationToMSecs(result))
            result = s;
    }
    return result;
}

TDateTime TUmlaufList::ListeEnde() const
{
    if (Count() == 0)
        return 0;
    TDateTime result = FItems->First()->Datum()->LTEnde();
    for (const TUmlObj* u : *FItems) {
        const TDateTime e = u->Datum()->LTEnde();
        if (DurationToMSecs(e) > DurationToMSecs(result))
            result = e;
    }
    return result;
}

TUmlObj* TUmlaufList::GetUml(int idx) const
{
    if (idx < 0 || idx >= Count())
        return nullptr;
    return FItems->Items(idx);
}
