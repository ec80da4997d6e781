/*
 * Works wholly on the persistent store, so nothing is remembered between calls. A purchase reads
 * the selected car, uses its current level to find the price, then writes back the coins and the
 * raised level. Colour and upgrade keys are built from the car id, so choosing another car
 * switches to that car's own values.
 */
#include "kits/parking/parking_shop.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/saturating.h"

namespace ts::parking {

const std::vector<int>& UpgradePrices::Of(keys::ParkingUpgrade upgrade) const {
    switch (upgrade) {
        case keys::ParkingUpgrade::Engine:
            return engine;
        case keys::ParkingUpgrade::Speed:
            return speed;
        case keys::ParkingUpgrade::Brake:
            return brake;
    }
    // A value that matches no case gets the engine table, so the returned reference still points
    // at a member of this object.
    return engine;
}

UpgradePrices DefaultUpgradePrices() {
    return {{300, 700, 1500}, {250, 600, 1200}, {200, 500, 1000}};
}

int UpgradeLevel(const PersistentStore& store, keys::ParkingUpgrade upgrade, int car) {
    return std::max(store.ReadInt(keys::ParkingUpgradeLevel(upgrade, car), 0), 0);
}

int NextUpgradePrice(const PersistentStore& store, const UpgradePrices& prices, keys::ParkingUpgrade upgrade,
                     int car) {
    const std::vector<int>& table = prices.Of(upgrade);
    const int level = UpgradeLevel(store, upgrade, car);
    // The current level is the index of the next price. With the default engine table, level 0
    // costs 300, level 2 costs 1500, and level 3 is past the end, giving -1.
    return level < static_cast<int>(table.size()) ? table[static_cast<size_t>(level)] : -1;
}

BuyResult BuyUpgrade(PersistentStore& store, const UpgradePrices& prices, keys::ParkingUpgrade upgrade) {
    const int car = store.ReadInt(keys::kCarId, 0);
    const int price = NextUpgradePrice(store, prices, upgrade, car);
    if (price < 0) return BuyResult::MaxedOut;
    const int coins = store.ReadInt(keys::kCoins, 0);
    if (coins < price) return BuyResult::NotEnoughCoins;  // exactly the price is enough
    store.WriteInt(keys::kCoins, SaturatingSubtract(coins, price));
    // UpgradeLevel floors the stored value, so a stored -2 counts as 0 and becomes 1, the level
    // just paid for.
    store.WriteInt(keys::ParkingUpgradeLevel(upgrade, car), UpgradeLevel(store, upgrade, car) + 1);
    return BuyResult::Bought;
}

int SelectedCar(const PersistentStore& store, int car_count) {
    // std::clamp needs an upper bound no lower than 0, so zero cars must leave first. With 3 cars,
    // a stored 7 gives 2 and the store keeps its 7.
    if (car_count <= 0) return 0;
    return std::clamp(store.ReadInt(keys::kCarId, 0), 0, car_count - 1);
}

bool SelectCar(PersistentStore& store, int car, int car_count) {
    if (car < 0 || car >= car_count) {
        Log::Warn(Str("Parking: no car ", car, " among ", car_count));
        return false;
    }
    store.WriteInt(keys::kCarId, car);
    return true;
}

int CarColor(const PersistentStore& store, int fallback) {
    return store.ReadInt(keys::ParkingCarColor(store.ReadInt(keys::kCarId, 0)), fallback);
}

bool SelectColor(PersistentStore& store, int color, int color_count) {
    if (color < 0 || color >= color_count) {
        Log::Warn(Str("Parking: no colour ", color, " among ", color_count));
        return false;
    }
    store.WriteInt(keys::ParkingCarColor(store.ReadInt(keys::kCarId, 0)), color);
    return true;
}

void SelectControl(PersistentStore& store, ControlType type) {
    store.WriteInt(keys::kControlType, static_cast<int>(type));
}

bool FirstRunSetUp(PersistentStore& store) {
    if (store.Peek(keys::kFirstRun)) return false;
    store.WriteInt(keys::kAmbientSound, 3);
    store.WriteInt(keys::kFirstRun, 3);
    return true;
}

}  // namespace ts::parking
