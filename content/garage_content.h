#pragma once
// The garage's tables as plain data: the cars of the catalogue, and per car its body-kit prices,
// performance stages and repair prices. Row i of every table belongs to car index i and carries the
// same car name, which prefixes the car's saved bought flags, statistics and life.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace ts {

// Category order of the body-kit lists, as the body-kit screen numbers them.
inline constexpr std::array<std::string_view, 7> kBodyKitCategories = {
    "FrontBumper", "RearBumper", "SideSkirt", "Hood", "Roof", "Spoiler", "Wheels"};
// Category order of the stage lists, as the performance screen numbers them.
inline constexpr std::array<std::string_view, 5> kStageCategories = {"Engine", "Turbo", "Brake", "Clutch",
                                                                     "N2O"};
// Each category's bonus field: horse power, torque, brake torque, torque, torque.
inline constexpr std::array<std::string_view, 5> kStageBonusFields = {"HP", "NM", "BNM", "NM", "NM"};
inline constexpr int kDamageLevels = 3;

struct CarContent {
    std::string name;
    int price = 0;
    float Torque = 0.f;
    float HorsePower = 0.f;
    float BrakeTorque = 0.f;
};

// Entry 0 of every list is the stock part, free.
struct BodyKitContent {
    std::string CarName;
    std::array<std::vector<int>, kBodyKitCategories.size()> prices;  // per category, per entry
};

struct StageContent {
    int price = 0;
    float bonus = 0.f;  // added to the stock figure the category tunes
};

// Stage 0 of every list is the stock state, free.
struct PerformanceContent {
    std::string CarName;
    std::array<std::vector<StageContent>, kStageCategories.size()> stages;  // per category, per stage
};

struct RepairContent {
    std::string CarName;
    std::array<int, kDamageLevels> DamagePrice{};  // light, medium, heavy
};

struct GarageContent {
    std::vector<CarContent> cars;
    std::vector<BodyKitContent> body_kits;
    std::vector<PerformanceContent> performance;
    std::vector<RepairContent> repair;
};

}  // namespace ts
