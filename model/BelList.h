#pragma once
// The occupancy of a work place (TArbeitsplatz, model/Arbeitsplatz.h): per
// lane the booked intervals (TBelegt) in two chains, one sorted by start and
// one by end, and the point arithmetic the planning engine counts in.
//
// A point is a (date, time) pair: the date a whole day number (days since
// 30.12.1899), the time seconds since the start of that day, 0 to 86400
// (86400 ends a full day). Keys turn points into date-time values for
// sorting and comparing:
//
//   MakeKey(45000, 3600)   45000 + 01:00:00
//   MakeKey(45000, 86399)  45000 + 23:59:59
//   MakeKey(45000, 86400)  45000 + 23:59:59 as well (the time is clamped to
//                          its own day, so a day's end never keys as the next day)
//   DatumZeitToDateTime(45000, 86400) = 45001.0, and 90000 s gives 45001 01:00
//
// A lane holds its entries twice: in the start chain (First ... Last, by Key;
// among equal keys the newest comes first) and in the end chain (EndFirst ...
// EndLast, by EndKey). The list owns its entries, an entry its TBelegt. At
// most 20 lanes; lanes outside 1..AnzPlatz hold nothing and every operation
// ignores them.

#include "core/DateTime.h"

#include <QMultiHash>
#include <QSet>

#include <array>

class TFAPItem;

// The highest lane number of a work place.
constexpr int kMaxPlatz = 20;
// The date of an open end (a gap that nothing closes).
constexpr int kOffenesDatum = 2147483647;

double MakeKey(int datum, int zeit);
// Whole part and seconds of the time of day (after rounding to the millisecond).
void DecodeKey(double key, int& datum, int& zeit);
// Times of 86400 s and more carry into the following days.
TDateTime DatumZeitToDateTime(int datum, int zeit);
// Whole part and hours × 3600 + minutes × 60 + seconds; milliseconds dropped.
void DateTimeToDatumZeit(TDateTime value, int& datum, int& zeit);

// A free interval of one lane.
class TFreiplatz {
public:
    virtual ~TFreiplatz() = default;
    int Startdatum = 0;
    int Startzeit = 0;
    int Enddatum = 0;
    int Endzeit = 0;
    int Platz = 0;
};

// A booked interval: the position booked there (not owned) and its effective
// span and lane when it was booked.
class TBelegt : public TFreiplatz {
public:
    TFAPItem* FAPItem = nullptr;
    void Assign(TFAPItem* aItem);
};

// One entry of an occupancy list.
class TBelItem {
public:
    TBelegt Item;
    double Key = 0;      // planned start
    double EndKey = 0;   // planned end
    TBelItem* Next = nullptr;
    TBelItem* Prior = nullptr;
    TBelItem* EndNext = nullptr;
    TBelItem* EndPrior = nullptr;
};

class TBelList {
public:
    explicit TBelList(int AAnzPlatz = 1);
    ~TBelList();
    TBelList(const TBelList&) = delete;
    TBelList& operator=(const TBelList&) = delete;

    int AnzPlatz() const { return FAnzPlatz; }
    // Clamped to 1..20 by the work place; entries of lanes beyond stay owned
    // but are no longer seen.
    void SetAnzPlatz(int value);

    // Books the position in its lane (Platz) at its planned span; nil and
    // lanes outside 1..AnzPlatz insert nothing.
    void Insert(TFAPItem* aItem);
    // Removes the entry of that position object from its lane; the lane's
    // cursors return to the first entries.
    void Delete(TFAPItem* aItem);
    // Frees every entry of every lane.
    void Clear();
    // Removes the entries of these positions from every lane in one pass
    // (before the positions themselves are freed).
    void DeleteItems(const QSet<const TFAPItem*>& items);

    // The first entry of the lane whose Key is not before the point; the
    // lane's cursor is left on it. nil when none.
    TBelItem* GetNext(int ADatum, int Azeit, int aPlatz);
    // The last entry whose Key lies before the point.
    TBelItem* GetPrior(int ADatum, int Azeit, int aPlatz);
    // The same on EndKey and the end chain.
    TBelItem* GetEndNext(int ADatum, int Azeit, int aPlatz);
    TBelItem* GetEndPrior(int ADatum, int Azeit, int aPlatz);

    // One step of the lane's cursor along its chain; nil at the end or when
    // the cursor is empty.
    TBelItem* GetNext(int aPlatz);
    TBelItem* GetPrior(int aPlatz);
    TBelItem* GetEndNext(int aPlatz);
    TBelItem* GetEndPrior(int aPlatz);

    // Over all lanes: the smallest key for the Next forms, the largest for the
    // Prior forms; ties go to the lower lane.
    TBelItem* GetNext(int ADatum, int Azeit);
    TBelItem* GetPrior(int ADatum, int Azeit);
    TBelItem* GetEndNext(int ADatum, int Azeit);
    TBelItem* GetEndPrior(int ADatum, int Azeit);

    // Chains of a lane; nil for an empty lane or one outside 1..AnzPlatz.
    TBelItem* First(int aPlatz) const;
    TBelItem* Last(int aPlatz) const;
    TBelItem* EndFirst(int aPlatz) const;
    TBelItem* EndLast(int aPlatz) const;
    TBelItem* AktPos(int aPlatz) const;
    TBelItem* EndAktPos(int aPlatz) const;
    // Entries of the lane.
    int Count(int aPlatz) const;

private:
    struct TLane {
        TBelItem* First = nullptr;
        TBelItem* Last = nullptr;
        TBelItem* AktPos = nullptr;
        TBelItem* EndFirst = nullptr;
        TBelItem* EndLast = nullptr;
        TBelItem* EndAktPos = nullptr;
    };
    bool Gueltig(int aPlatz) const { return aPlatz >= 1 && aPlatz <= FAnzPlatz; }
    TLane* Lane(int aPlatz);
    const TLane* Lane(int aPlatz) const;
    void FreeLane(TLane& lane);
    void Unlink(TLane& lane, TBelItem* e);

    int FAnzPlatz = 1;
    std::array<TLane, kMaxPlatz> FLanes;
    // The entries of each position, so that a release does not walk the lane.
    QMultiHash<const TFAPItem*, TBelItem*> FEintraege;
};
