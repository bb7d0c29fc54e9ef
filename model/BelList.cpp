/*
 * Keeps TFAPItem entries per place in lanes. Each lane is a doubly linked chain sorted by start
 * key, with a second chain through the same nodes sorted by end key. An index maps each item to
 * its entries. Keys are day numbers plus the fraction of the day, built by MakeKey. Insert links a
 * node into both chains, and Delete and DeleteItems unlink it from both and from the index. The
 * time queries set a per-lane cursor for each chain, which the argument-free GetNext, GetPrior and
 * their End forms then step from, so a positioning query must come first.
 */
#include "model/BelList.h"

#include "model/FertAuft.h"

#include <algorithm>

namespace {
constexpr qint64 kMsProTag = 86400000;
}

double MakeKey(int datum, int zeit)
{
    // A negative time has no time of day; it keys as the day's start.
    zeit = std::max(zeit, 0);
    int h = zeit / 3600;
    int m = (zeit % 3600) / 60;
    int s = zeit % 60;
    if (s > 59) {
        ++m;
        s = 0;
    }
    if (m > 59) {
        ++h;
        m = 0;
        s = 0;
    }
    // Times of a full day or more key as 23:59:59 of the same date: datum 45000, zeit 90000 gives
    // h 25, so the key is 45000 + 86399/86400.
    if (h > 23) {
        h = 23;
        m = 59;
        s = 59;
    }
    // Example: zeit 3661 splits into 01:01:01, so the key is datum + 3661/86400.
    return double(datum) + double(h * 3600 + m * 60 + s) / DateTimeConst::SecsPerDay;
}

void DecodeKey(double key, int& datum, int& zeit)
{
    const qint64 ms = DateTimeToMSecs(key);
    qint64 tag = ms / kMsProTag;
    qint64 rest = ms % kMsProTag;
    // This is floor division, so a key before day 0 gives the previous day and a positive time:
    // -1000 ms gives tag -1, rest 86399000, zeit 86399.
    if (rest < 0) {
        --tag;
        rest += kMsProTag;
    }
    datum = int(tag);
    zeit = int(rest / 1000);
}

TDateTime DatumZeitToDateTime(int datum, int zeit)
{
    // Unlike MakeKey, nothing is clamped here: zeit 90000 runs into the next day.
    return double(datum) + double(zeit) / DateTimeConst::SecsPerDay;
}

void DateTimeToDatumZeit(TDateTime value, int& datum, int& zeit)
{
    DecodeKey(value, datum, zeit);
}

void TBelegt::Assign(TFAPItem* aItem)
{
    // The pointer is always taken; a null item leaves the period and place copied earlier as they
    // were.
    FAPItem = aItem;
    if (!aItem)
        return;
    Startdatum = aItem->Startdatum();
    Startzeit = aItem->Startzeit();
    Enddatum = aItem->Enddatum();
    Endzeit = aItem->Endzeit();
    Platz = aItem->Platz;
}

TBelList::TBelList(int AAnzPlatz)
{
    SetAnzPlatz(AAnzPlatz);
}

TBelList::~TBelList()
{
    Clear();
}

void TBelList::SetAnzPlatz(int value)
{
    // The all-lane queries walk places 1 up to this clamped count.
    FAnzPlatz = std::clamp(value, 0, kMaxPlatz);
}

TBelList::TLane* TBelList::Lane(int aPlatz)
{
    // Places are 1-based, so place 1 is FLanes[0]. An invalid place yields nullptr, which every
    // caller here treats as an empty lane.
    return Gueltig(aPlatz) ? &FLanes[aPlatz - 1] : nullptr;
}

const TBelList::TLane* TBelList::Lane(int aPlatz) const
{
    return Gueltig(aPlatz) ? &FLanes[aPlatz - 1] : nullptr;
}

void TBelList::FreeLane(TLane& lane)
{
    // Every node sits in both chains, so freeing along the start chain frees each node once.
    // Resetting the lane then clears its ends and both cursors.
    TBelItem* e = lane.First;
    while (e) {
        TBelItem* next = e->Next;
        delete e;
        e = next;
    }
    lane = TLane{};
}

void TBelList::Clear()
{
    for (TLane& lane : FLanes)
        FreeLane(lane);
    FEintraege.clear();
}

// Both chains are patched, falling back to the lane's ends at the first or last node. Cursors are
// left alone, so callers must reset them, since one may point at the node freed here.
void TBelList::Unlink(TLane& lane, TBelItem* e)
{
    (e->Prior ? e->Prior->Next : lane.First) = e->Next;
    (e->Next ? e->Next->Prior : lane.Last) = e->Prior;
    (e->EndPrior ? e->EndPrior->EndNext : lane.EndFirst) = e->EndNext;
    (e->EndNext ? e->EndNext->EndPrior : lane.EndLast) = e->EndPrior;
    FEintraege.remove(e->Item.FAPItem, e);
    delete e;
}

void TBelList::DeleteItems(const QSet<const TFAPItem*>& items)
{
    if (items.isEmpty())
        return;
    for (TLane& lane : FLanes) {
        TBelItem* e = lane.First;
        while (e) {
            // Next is saved first because Unlink frees the node.
            TBelItem* next = e->Next;
            if (items.contains(e->Item.FAPItem))
                Unlink(lane, e);
            e = next;
        }
        // Cursors return to the chain heads because they may have pointed at a removed node.
        lane.AktPos = lane.First;
        lane.EndAktPos = lane.EndFirst;
    }
}

void TBelList::Insert(TFAPItem* aItem)
{
    if (!aItem)
        return;
    TLane* lane = Lane(aItem->Platz);
    // An item on a place outside the lanes gets neither a node nor an index row.
    if (!lane)
        return;
    auto* e = new TBelItem;
    e->Item.Assign(aItem);
    // The keys come from PlStartDatum/PLStartzeit and PlEndDatum/PlEndZeit, not from the
    // Startdatum fields copied into Item.
    e->Key = MakeKey(aItem->PlStartDatum, aItem->PLStartzeit);
    e->EndKey = MakeKey(aItem->PlEndDatum, aItem->PlEndZeit);
    FEintraege.insert(aItem, e);

    // Before the first entry whose key is not smaller, so that the newest of
    // equal keys comes first. The walk starts at the end: bookings mostly
    // come in the order of time.
    TBelItem* davor = lane->Last;
    while (davor && davor->Key >= e->Key)
        davor = davor->Prior;
    e->Prior = davor;
    // Example: with keys 1, 2, 2, 3 and a new 2, the walk stops at 1, so the new entry lands
    // between 1 and the older 2s.
    e->Next = davor ? davor->Next : lane->First;
    (e->Next ? e->Next->Prior : lane->Last) = e;
    (davor ? davor->Next : lane->First) = e;

    // The end chain is ordered the same way by EndKey, independent of the start order.
    TBelItem* endDavor = lane->EndLast;
    while (endDavor && endDavor->EndKey >= e->EndKey)
        endDavor = endDavor->EndPrior;
    e->EndPrior = endDavor;
    e->EndNext = endDavor ? endDavor->EndNext : lane->EndFirst;
    (e->EndNext ? e->EndNext->EndPrior : lane->EndLast) = e;
    (endDavor ? endDavor->EndNext : lane->EndFirst) = e;
}

void TBelList::Delete(TFAPItem* aItem)
{
    if (!aItem)
        return;
    TLane* lane = Lane(aItem->Platz);
    if (!lane || !lane->First)
        return;
    // Of several entries of the position in the lane, the first in start order.
    TBelItem* gefunden = nullptr;
    // The index may hold several entries for the item; only those on its current place qualify.
    for (auto it = FEintraege.constFind(aItem); it != FEintraege.cend() && it.key() == aItem; ++it) {
        TBelItem* e = it.value();
        if (e->Item.Platz != aItem->Platz)
            continue;
        if (!gefunden || e->Key < gefunden->Key)
            gefunden = e;
        else if (e->Key == gefunden->Key) {
            // On equal keys, gefunden is kept only if it lies before e in the start chain, which
            // walking e's equal-key predecessors decides.
            bool gefundenDavor = false;
            for (TBelItem* x = e->Prior; x && x->Key == e->Key && !gefundenDavor; x = x->Prior)
                gefundenDavor = x == gefunden;
            if (!gefundenDavor)
                gefunden = e;
        }
    }
    if (!gefunden)
        return;
    Unlink(*lane, gefunden);
    // The cursors are reset, since one may have pointed at the unlinked node.
    lane->AktPos = lane->First;
    lane->EndAktPos = lane->EndFirst;
}

TBelItem* TBelList::GetNext(int ADatum, int Azeit, int aPlatz)
{
    TLane* lane = Lane(aPlatz);
    if (!lane)
        return nullptr;
    // The first entry not before the point, found from the end (the chart
    // and the planning mostly ask near the latest bookings).
    const double key = MakeKey(ADatum, Azeit);
    TBelItem* result = nullptr;
    // The walk ends at the first key below the point, so the last entry visited is the earliest
    // with Key >= point. When there is none, nullptr also clears the cursor.
    for (TBelItem* e = lane->Last; e && e->Key >= key; e = e->Prior)
        result = e;
    lane->AktPos = result;
    return result;
}

TBelItem* TBelList::GetPrior(int ADatum, int Azeit, int aPlatz)
{
    TLane* lane = Lane(aPlatz);
    if (!lane)
        return nullptr;
    const double key = MakeKey(ADatum, Azeit);
    // Gives the last entry starting strictly before the point; an entry exactly at the point
    // counts as next, not prior.
    TBelItem* e = lane->Last;
    while (e && e->Key >= key)
        e = e->Prior;
    lane->AktPos = e;
    return e;
}

TBelItem* TBelList::GetEndNext(int ADatum, int Azeit, int aPlatz)
{
    TLane* lane = Lane(aPlatz);
    if (!lane)
        return nullptr;
    // The same search over end keys, setting the end cursor.
    const double key = MakeKey(ADatum, Azeit);
    TBelItem* result = nullptr;
    for (TBelItem* e = lane->EndLast; e && e->EndKey >= key; e = e->EndPrior)
        result = e;
    lane->EndAktPos = result;
    return result;
}

TBelItem* TBelList::GetEndPrior(int ADatum, int Azeit, int aPlatz)
{
    TLane* lane = Lane(aPlatz);
    if (!lane)
        return nullptr;
    const double key = MakeKey(ADatum, Azeit);
    TBelItem* e = lane->EndLast;
    while (e && e->EndKey >= key)
        e = e->EndPrior;
    lane->EndAktPos = e;
    return e;
}

TBelItem* TBelList::GetNext(int aPlatz)
{
    TLane* lane = Lane(aPlatz);
    // A cursor that ran off either end stays null until a time query sets it again.
    if (!lane || !lane->AktPos)
        return nullptr;
    lane->AktPos = lane->AktPos->Next;
    return lane->AktPos;
}

TBelItem* TBelList::GetPrior(int aPlatz)
{
    TLane* lane = Lane(aPlatz);
    if (!lane || !lane->AktPos)
        return nullptr;
    lane->AktPos = lane->AktPos->Prior;
    return lane->AktPos;
}

TBelItem* TBelList::GetEndNext(int aPlatz)
{
    TLane* lane = Lane(aPlatz);
    if (!lane || !lane->EndAktPos)
        return nullptr;
    lane->EndAktPos = lane->EndAktPos->EndNext;
    return lane->EndAktPos;
}

TBelItem* TBelList::GetEndPrior(int aPlatz)
{
    TLane* lane = Lane(aPlatz);
    if (!lane || !lane->EndAktPos)
        return nullptr;
    lane->EndAktPos = lane->EndAktPos->EndPrior;
    return lane->EndAktPos;
}

TBelItem* TBelList::GetNext(int ADatum, int Azeit)
{
    TBelItem* best = nullptr;
    // Each place's search also moves that place's cursor. The earliest start wins, and on equal
    // keys the lowest place wins, since only a strictly smaller key replaces best.
    for (int p = 1; p <= FAnzPlatz; ++p) {
        TBelItem* e = GetNext(ADatum, Azeit, p);
        if (e && (!best || e->Key < best->Key))
            best = e;
    }
    return best;
}

TBelItem* TBelList::GetPrior(int ADatum, int Azeit)
{
    TBelItem* best = nullptr;
    // The latest start before the point over all places; ties keep the lowest place.
    for (int p = 1; p <= FAnzPlatz; ++p) {
        TBelItem* e = GetPrior(ADatum, Azeit, p);
        if (e && (!best || e->Key > best->Key))
            best = e;
    }
    return best;
}

TBelItem* TBelList::GetEndNext(int ADatum, int Azeit)
{
    TBelItem* best = nullptr;
    for (int p = 1; p <= FAnzPlatz; ++p) {
        TBelItem* e = GetEndNext(ADatum, Azeit, p);
        if (e && (!best || e->EndKey < best->EndKey))
            best = e;
    }
    return best;
}

TBelItem* TBelList::GetEndPrior(int ADatum, int Azeit)
{
    TBelItem* best = nullptr;
    for (int p = 1; p <= FAnzPlatz; ++p) {
        TBelItem* e = GetEndPrior(ADatum, Azeit, p);
        if (e && (!best || e->EndKey > best->EndKey))
            best = e;
    }
    return best;
}

TBelItem* TBelList::First(int aPlatz) const
{
    const TLane* lane = Lane(aPlatz);
    return lane ? lane->First : nullptr;
}

TBelItem* TBelList::Last(int aPlatz) const
{
    const TLane* lane = Lane(aPlatz);
    return lane ? lane->Last : nullptr;
}

TBelItem* TBelList::EndFirst(int aPlatz) const
{
    const TLane* lane = Lane(aPlatz);
    return lane ? lane->EndFirst : nullptr;
}

TBelItem* TBelList::EndLast(int aPlatz) const
{
    const TLane* lane = Lane(aPlatz);
    return lane ? lane->EndLast : nullptr;
}

TBelItem* TBelList::AktPos(int aPlatz) const
{
    const TLane* lane = Lane(aPlatz);
    return lane ? lane->AktPos : nullptr;
}

TBelItem* TBelList::EndAktPos(int aPlatz) const
{
    const TLane* lane = Lane(aPlatz);
    return lane ? lane->EndAktPos : nullptr;
}

int TBelList::Count(int aPlatz) const
{
    int n = 0;
    // Counted by walking the start chain, so the cost grows with the lane's length; an invalid
    // place gives 0.
    for (TBelItem* e = First(aPlatz); e; e = e->Next)
        ++n;
    return n;
}
