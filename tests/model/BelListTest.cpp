// Points and keys of the planning engine, and the two chains of an
// occupancy list: order among equal keys, the searches around a point,
// removal and the lanes that do not exist.
#include "model/BelList.h"
#include "model/FertAuft.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr int d = 45000;

// Times past the end of a day are not carried into the next date but clamped to 86399 on the same
// date. So 86400 and 90000 both decode as (d, 86399), and that key still sorts before (d + 1, 0).
TEST(PlanPunkt, KeysClampTheEndOfADayToItsLastSecond)
{
    struct Fall {
        int zeit;
        int erwarteteSekunde;   // of the key's time of day
    };
    const Fall faelle[] = {
        {0, 0}, {1, 1}, {3600, 3600}, {86399, 86399}, {86400, 86399}, {90000, 86399},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.zeit);
        int datum = 0;
        int zeit = 0;
        DecodeKey(MakeKey(d, f.zeit), datum, zeit);
        EXPECT_EQ(datum, d);
        EXPECT_EQ(zeit, f.erwarteteSekunde);
    }
    EXPECT_EQ(MakeKey(d, 86400), MakeKey(d, 86399));
    EXPECT_LT(MakeKey(d, 86400), MakeKey(d + 1, 0));
}

// Unlike keys, date-times carry over. 90000 s is one day plus 3600 s, so the result is d + 1 +
// 1/24.
TEST(PlanPunkt, DateTimesCarryIntoTheNextDays)
{
    EXPECT_EQ(DatumZeitToDateTime(d, 86400), double(d + 1));
    EXPECT_EQ(DatumZeitToDateTime(d, 90000), double(d + 1) + 1.0 / 24.0);
    int datum = 0;
    int zeit = 0;
    // Half a day is 43200 s, and the added 0.4 s must not reach the next second, so the time is
    // 43200, not 43201.
    DateTimeToDatumZeit(d + 0.5 + 0.4 / 86400.0, datum, zeit);   // 12:00:00.400
    EXPECT_EQ(datum, d);
    EXPECT_EQ(zeit, 43200);
}

// The list entries point at these positions through Item.FAPItem, so positionen keeps each one
// alive until the fixture ends.
class BelListTest : public ::testing::Test {
protected:
    // Creates a position on lane platz, running from (sd, sz) to (ed, ez). Its name numbers it by
    // creation order (F0, F1, …), and the remaining arguments are fixed.
    TFAPItem* Pos(int platz, int sd, int sz, int ed, int ez)
    {
        auto p = std::make_unique<TFAPItem>(QStringLiteral("F%1").arg(positionen.size()), 0,
                                            QStringLiteral("AP"), QString(), platz, sd, sz, ed, ez, 0, 0);
        positionen.push_back(std::move(p));
        return positionen.back().get();
    }
    std::vector<std::unique_ptr<TFAPItem>> positionen;
    // A list of two lanes: LanesOutsideTheListHoldNothing shows that 0 and 3 hold nothing, so only
    // lanes 1 and 2 take entries.
    TBelList list{2};
};

// The start chain orders by start key, and among equal starts the later insert comes first. So c
// (100) comes before b, and b before a, because b was inserted after a with the same start 3600.
// The end chain is ordered separately, by end key.
TEST_F(BelListTest, TheNewestOfEqualStartsComesFirst)
{
    TFAPItem* a = Pos(1, d, 3600, d, 7200);
    TFAPItem* b = Pos(1, d, 3600, d, 5400);
    TFAPItem* c = Pos(1, d, 100, d, 9000);
    list.Insert(a);
    list.Insert(b);
    list.Insert(c);
    ASSERT_EQ(list.Count(1), 3);
    EXPECT_EQ(list.First(1)->Item.FAPItem, c);
    EXPECT_EQ(list.First(1)->Next->Item.FAPItem, b);
    EXPECT_EQ(list.Last(1)->Item.FAPItem, a);
    // The end chain: 5400, 7200, 9000.
    EXPECT_EQ(list.EndFirst(1)->Item.FAPItem, b);
    EXPECT_EQ(list.EndFirst(1)->EndNext->Item.FAPItem, a);
    EXPECT_EQ(list.EndLast(1)->Item.FAPItem, c);
}

TEST_F(BelListTest, SearchesAroundAPointLeaveTheCursorThere)
{
    TFAPItem* a = Pos(1, d, 3600, d, 7200);
    TFAPItem* b = Pos(1, d, 10000, d, 12000);
    list.Insert(a);
    list.Insert(b);
    EXPECT_EQ(list.GetNext(d, 3600, 1)->Item.FAPItem, a);    // at the point counts as next
    // GetPrior wants a start strictly before the point, and nothing starts before 3600.
    EXPECT_EQ(list.GetPrior(d, 3600, 1), nullptr);
    EXPECT_EQ(list.GetPrior(d, 3601, 1)->Item.FAPItem, a);
    // The GetPrior call just before left the cursor on a, so one step forward gives b.
    EXPECT_EQ(list.GetNext(1)->Item.FAPItem, b);             // one step from the cursor
    EXPECT_EQ(list.GetNext(1), nullptr);
    EXPECT_EQ(list.GetNext(1), nullptr);                     // an empty cursor stays empty
    // End searches walk the end chain. b ends exactly at 12000, so it is not prior, and a with end
    // 7200 is.
    EXPECT_EQ(list.GetEndPrior(d, 12000, 1)->Item.FAPItem, a);
    EXPECT_EQ(list.GetEndNext(d, 7201, 1)->Item.FAPItem, b);
}

// Without a lane argument, every lane is searched. a and b both start at 3600, and lane 1 wins the
// tie. GetEndNext(5001) finds a, which ends at 7200 on lane 2, before c, which ends at 9500 on
// lane 1.
TEST_F(BelListTest, AllLanesGiveTheNearestAndTiesToTheLowerLane)
{
    TFAPItem* a = Pos(2, d, 3600, d, 7200);
    TFAPItem* b = Pos(1, d, 3600, d, 5000);
    TFAPItem* c = Pos(1, d, 9000, d, 9500);
    list.Insert(a);
    list.Insert(b);
    list.Insert(c);
    EXPECT_EQ(list.GetNext(d, 0)->Item.FAPItem, b);
    EXPECT_EQ(list.GetPrior(d, 86400)->Item.FAPItem, c);
    EXPECT_EQ(list.GetEndNext(d, 5001)->Item.FAPItem, a);
}

TEST_F(BelListTest, DeleteFindsThePositionInItsLaneOnly)
{
    TFAPItem* a = Pos(1, d, 3600, d, 7200);
    TFAPItem* b = Pos(2, d, 3600, d, 7200);
    list.Insert(a);
    list.Insert(b);
    a->Platz = 2;   // moved without a release: not found where it now claims to be
    // Delete searches only the lane in Platz. Lane 2 holds only b, so nothing is removed.
    list.Delete(a);
    EXPECT_EQ(list.Count(1), 1);
    EXPECT_EQ(list.Count(2), 1);
    a->Platz = 1;
    list.Delete(a);
    EXPECT_EQ(list.Count(1), 0);
    // Removing the last entry of a lane empties both chains and the cursor.
    EXPECT_EQ(list.EndFirst(1), nullptr);
    EXPECT_EQ(list.AktPos(1), nullptr);
    list.Delete(b);
    EXPECT_EQ(list.Last(2), nullptr);
}

// The same pointer inserted twice gives two entries. Delete takes the first in the start chain,
// which is the newer entry (end 9000). The EndKey left behind is still from 7200, so it was fixed
// at insert time rather than read from the item later.
TEST_F(BelListTest, APositionBookedTwiceLeavesWithItsFirstEntry)
{
    TFAPItem* a = Pos(1, d, 3600, d, 7200);
    list.Insert(a);
    a->PlEndZeit = 9000;
    list.Insert(a);   // same start, newer: first in the chain
    list.Delete(a);
    ASSERT_EQ(list.Count(1), 1);
    EXPECT_EQ(list.First(1)->EndKey, MakeKey(d, 7200));
    list.Delete(a);
    EXPECT_EQ(list.Count(1), 0);
}

TEST_F(BelListTest, LanesOutsideTheListHoldNothing)
{
    // Out-of-range lanes are ignored on insert and on look-up. The all-lanes search after the loop
    // finds nothing either, and Insert(nullptr) is expected to return without effect.
    for (int platz : {0, -1, 3, kMaxPlatz + 1}) {
        SCOPED_TRACE(platz);
        list.Insert(Pos(platz, d, 0, d, 100));
        EXPECT_EQ(list.First(platz), nullptr);
        EXPECT_EQ(list.GetNext(d, 0, platz), nullptr);
    }
    EXPECT_EQ(list.GetNext(d, 0), nullptr);
    list.Insert(nullptr);
}

TEST_F(BelListTest, DeleteItemsTakesTheirEntriesFromEveryLane)
{
    TFAPItem* a = Pos(1, d, 0, d, 100);
    TFAPItem* b = Pos(2, d, 0, d, 100);
    TFAPItem* c = Pos(1, d, 200, d, 300);
    for (TFAPItem* p : {a, b, c})
        list.Insert(p);
    // DeleteItems removes the entries of a and b from both chains of whichever lanes hold them.
    // That leaves c as both first and end-last on lane 1.
    list.DeleteItems({a, b});
    EXPECT_EQ(list.Count(2), 0);
    ASSERT_EQ(list.Count(1), 1);
    EXPECT_EQ(list.First(1)->Item.FAPItem, c);
    EXPECT_EQ(list.EndLast(1)->Item.FAPItem, c);
}

}   // namespace
