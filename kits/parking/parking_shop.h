#pragma once
// The car-parking kit's upgrade menu and car choice, paid in the kit's own "Coins": each parking
// car has an engine, a speed and a brake upgrade level, bought one level at a time.
//
// Writes: Engine2, Speed2, Brake2 (car id 2), Coins, CarID, CarColor2, ControlType, AmbientSound, FirstRun.

#include <vector>

#include "kits/parking/parking_keys.h"
#include "platform/store/persistent_store.h"

namespace ts::parking {

// Price of each next level: prices[0] buys level 1, prices[1] level 2; the table's length is the
// highest level.
struct UpgradePrices {
    std::vector<int> engine, speed, brake;
    const std::vector<int>& Of(keys::ParkingUpgrade upgrade) const;
};
UpgradePrices DefaultUpgradePrices();

int UpgradeLevel(const PersistentStore& store, keys::ParkingUpgrade upgrade, int car);
// The price of the next level, or -1 when the upgrade is at its highest level.
int NextUpgradePrice(const PersistentStore& store, const UpgradePrices& prices, keys::ParkingUpgrade upgrade,
                     int car);
enum class BuyResult { Bought, NotEnoughCoins, MaxedOut };
// Raises the selected car's level by one and takes the price from "Coins" (re-read now).
BuyResult BuyUpgrade(PersistentStore& store, const UpgradePrices& prices, keys::ParkingUpgrade upgrade);

int SelectedCar(const PersistentStore& store, int car_count);
// Refused (false, nothing written) outside 0..car_count-1.
bool SelectCar(PersistentStore& store, int car, int car_count);
// The selected car's colour index, `fallback` while none is stored.
int CarColor(const PersistentStore& store, int fallback);
bool SelectColor(PersistentStore& store, int color, int color_count);

enum class ControlType { SteeringWheel = 0, Arrows = 1, Tilt = 3 };
void SelectControl(PersistentStore& store, ControlType type);

// Once per save: ambient sound on and the first run marked, unless "FirstRun" is stored already.
// True when it wrote them.
bool FirstRunSetUp(PersistentStore& store);

}  // namespace ts::parking
