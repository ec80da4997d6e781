#pragma once
// The keys the car-parking kit keeps in the store: its statistics, its own "Coins", the chosen car
// and level, its control and sound choices, and each car's upgrades. The game reads them through
// core/store_keys.h; saved games rely on these exact texts.

#include <string>
#include <string_view>

namespace ts::keys {

inline constexpr std::string_view kAmbientSound = "AmbientSound";
inline constexpr std::string_view kControlType = "ControlType";
inline constexpr std::string_view kLevelId = "LevelID";
inline constexpr std::string_view kCarId = "CarID";
inline constexpr std::string_view kFirstRun = "FirstRun";
inline constexpr std::string_view kTotalPassed = "TotalPassed";
inline constexpr std::string_view kTotalFailed = "TotalFailed";
inline constexpr std::string_view kPassedLevels = "PassedLevels";
inline constexpr std::string_view kTotalCollisions = "TotalCollisions";
inline constexpr std::string_view kCoins = "Coins";
inline constexpr std::string_view kLevelXp = "LevelXP";

enum class ParkingUpgrade { Engine, Speed, Brake };
// Engine2, Speed2, Brake2: the upgrade's level for the kit's car `parking_car`.
inline std::string ParkingUpgradeLevel(ParkingUpgrade upgrade, int parking_car) {
    static constexpr std::string_view kName[] = {"Engine", "Speed", "Brake"};
    return std::string(kName[static_cast<int>(upgrade)]) + std::to_string(parking_car);
}
// CarColor2
inline std::string ParkingCarColor(int parking_car) {
    return "CarColor" + std::to_string(parking_car);
}

}  // namespace ts::keys
