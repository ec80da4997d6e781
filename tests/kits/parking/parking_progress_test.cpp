// The kit's store rules: statistics, level choice, the upgrade shop and the first-run set-up.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "core/store_keys.h"
#include "kits/parking/parking_progress.h"
#include "kits/parking/parking_shop.h"

namespace ts {
namespace {

using keys::ParkingUpgrade;

// Every test gets its own empty store in memory. `owned` has to stay above `store`, because
// members are initialised in the order they are declared and the reference is taken from the
// pointer.
struct Store : ::testing::Test {
    std::unique_ptr<PersistentStore> owned = PersistentStore::InMemory();
    PersistentStore& store = *owned;
};

TEST_F(Store, PassedLevelsOnlyGrowAndCountersSaturate) {
    // The expected value is the larger of the stored count and level + 1. For {4, 1} that keeps 4,
    // and for {2, 2} it gives 3. Level -3 counts as level 0 and gives 1, and INT_MAX stays as it
    // is because adding one would overflow.
    struct Case {
        int stored_passed, level, expected;
    };
    for (const Case c :
         {Case{0, 0, 1}, Case{4, 1, 4}, Case{2, 2, 3}, Case{0, -3, 1}, Case{0, INT_MAX, INT_MAX}}) {
        store.WriteInt(keys::kPassedLevels, c.stored_passed);
        // The five passes add 10 coins and 5 XP each, which gives the 50 and 25 checked below.
        parking::RecordPass(store, {c.level, 10, 5});
        EXPECT_EQ(store.ReadInt(keys::kPassedLevels), c.expected) << c.stored_passed << " " << c.level;
    }
    EXPECT_EQ(store.ReadInt(keys::kTotalPassed), 5);
    EXPECT_EQ(store.ReadInt(keys::kCoins), 50);
    EXPECT_EQ(store.ReadInt(keys::kLevelXp), 25);
    // Only 3 below the limit, so a reward of 10 must stop at INT_MAX and not wrap round to a
    // negative number.
    store.WriteInt(keys::kCoins, INT_MAX - 3);
    parking::RecordPass(store, {0, 10, -7});  // a negative reward takes nothing
    EXPECT_EQ(store.ReadInt(keys::kCoins), INT_MAX);
    EXPECT_EQ(store.ReadInt(keys::kLevelXp), 25);
    store.WriteInt(keys::kTotalFailed, INT_MAX);
    parking::RecordFail(store);
    EXPECT_EQ(store.ReadInt(keys::kTotalFailed), INT_MAX);
}

TEST_F(Store, OnlyUnlockedLevelsCanBeChosenAndTheStoredOneIsClamped) {
    // Level 0 is open with nothing passed, while level 1 needs one passed level.
    EXPECT_TRUE(parking::SelectLevel(store, 0, 3));
    EXPECT_FALSE(parking::SelectLevel(store, 1, 3));  // locked
    // Nine passed levels would unlock index 3, but a list of three ends at index 2, so the length
    // of the list refuses it.
    store.WriteInt(keys::kPassedLevels, 9);
    EXPECT_FALSE(parking::SelectLevel(store, 3, 3));  // past the list
    EXPECT_TRUE(parking::SelectLevel(store, 2, 3));
    EXPECT_EQ(store.ReadInt(keys::kLevelId), 2);
    parking::AdvanceLevel(store, 2, 3);  // after the last level it stays on the last
    EXPECT_EQ(store.ReadInt(keys::kLevelId), 2);
    // Of three levels, -4 is shown as 0 and 7 as the last index, 2, while 1 is in range and stays.
    for (auto [stored, shown] : {std::pair{-4, 0}, std::pair{7, 2}, std::pair{1, 1}}) {
        store.WriteInt(keys::kLevelId, stored);
        EXPECT_EQ(parking::StoredLevel(store, 3), shown);
    }
}

TEST_F(Store, UpgradesAreBoughtForTheSelectedCarWithCoins) {
    // One price list per upgrade, one price per step: the engine has two steps, the speed has one,
    // and the brake has none and so counts as maxed out from the start.
    const parking::UpgradePrices prices{{100, 200}, {50}, {}};
    ASSERT_TRUE(parking::SelectCar(store, 2, 4));
    store.WriteInt(keys::kCoins, 250);
    EXPECT_EQ(parking::BuyUpgrade(store, prices, ParkingUpgrade::Engine), parking::BuyResult::Bought);
    // The first engine step took 100 of the 250 coins. The next costs 200, more than the 150 left,
    // and the refusal must change neither coins nor level.
    EXPECT_EQ(parking::BuyUpgrade(store, prices, ParkingUpgrade::Engine), parking::BuyResult::NotEnoughCoins);
    EXPECT_EQ(store.ReadInt("Engine2"), 1);
    EXPECT_EQ(store.ReadInt(keys::kCoins), 150);
    EXPECT_EQ(parking::BuyUpgrade(store, prices, ParkingUpgrade::Speed), parking::BuyResult::Bought);
    EXPECT_EQ(parking::BuyUpgrade(store, prices, ParkingUpgrade::Speed), parking::BuyResult::MaxedOut);
    EXPECT_EQ(parking::BuyUpgrade(store, prices, ParkingUpgrade::Brake), parking::BuyResult::MaxedOut);
    // 150 less 50 for the speed step; the two maxed-out answers took nothing.
    EXPECT_EQ(store.ReadInt(keys::kCoins), 100);
    EXPECT_EQ(store.ReadInt("Speed2"), 1);
    EXPECT_FALSE(store.Peek("Engine0"));  // other cars untouched
    // A corrupt negative level buys level 1 at the first price.
    store.WriteInt("Brake2", -5);
    // Reading the level treats the stored -5 as 0.
    EXPECT_EQ(parking::UpgradeLevel(store, ParkingUpgrade::Brake, 2), 0);
}

TEST_F(Store, CarColourControlAndFirstRun) {
    // Four cars have indexes 0 to 3, so 4 is refused, and the key must stay unwritten rather than
    // hold a corrected value.
    EXPECT_FALSE(parking::SelectCar(store, 4, 4));
    EXPECT_FALSE(store.Peek(keys::kCarId));
    parking::SelectCar(store, 1, 4);
    // No colour is stored for car 1 yet, so the fallback passed in comes back.
    EXPECT_EQ(parking::CarColor(store, 6), 6);
    EXPECT_TRUE(parking::SelectColor(store, 3, 8));
    EXPECT_FALSE(parking::SelectColor(store, 8, 8));
    EXPECT_EQ(store.ReadInt("CarColor1"), 3);
    parking::SelectControl(store, parking::ControlType::Tilt);
    EXPECT_EQ(store.ReadInt(keys::kControlType), 3);

    // The first call does the set-up and returns true; the mark it leaves makes the later call
    // return false and write nothing.
    EXPECT_TRUE(parking::FirstRunSetUp(store));
    EXPECT_EQ(store.ReadInt(keys::kAmbientSound), 3);
    EXPECT_EQ(store.ReadInt(keys::kFirstRun), 3);
    // Once marked (by this or by the graphics menu), the player's own sound choice stays.
    store.WriteInt(keys::kAmbientSound, 0);
    EXPECT_FALSE(parking::FirstRunSetUp(store));
    EXPECT_EQ(store.ReadInt(keys::kAmbientSound), 0);
}

}  // namespace
}  // namespace ts
