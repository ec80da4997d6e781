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

enum class DrivenAxle { Front, Rear, Both };

// One car's definition: what the garage sells and how the car drives, stock. Every field has its
// unit and a default; a row of content/cars.json names the car, its model, price and the three
// garage figures, and may leave the rest at these defaults.
struct CarContent {
    std::string name;   // catalogue name; prefixes the car's saved bought flags and statistics
    std::string model;  // the car model (body and chassis) built for this car index
    int price = 0;      // garage money

    float Torque = 300.f;       // N·m, the engine's peak torque
    float HorsePower = 180.f;   // hp, the engine's peak power
    float BrakeTorque = 1500.f; // N·m per wheel at full brake

    float mass = 1250.f;  // kg
    DrivenAxle drivenAxle = DrivenAxle::Rear;
    float wheelRadius = 0.31f;       // m; taken from the model, whose wheels the car rolls on
    float topSpeed = 200.f;          // km/h; the engine stops pulling here
    float reverseTopSpeed = 30.f;    // km/h
    float steerAngle = 32.f;         // degrees at full lock
    float spring = 38000.f;          // N/m per wheel
    float damper = 4200.f;           // N·s/m per wheel
    float suspensionTravel = 0.2f;   // m
    float rollingResistance = 0.015f;// share of the car's weight that holds it back on the road
    float dragArea = 0.7f;           // m²: drag coefficient × frontal area
    float engineBraking = 40.f;      // N·m at the engine with the throttle closed
};

// What the car model a row names offers the row: its name and its wheels' radius (m).
struct CarModelFacts {
    std::string name;
    float wheelRadius = 0.f;
};

// Entry 0 of every list is the stock part, free.
struct BodyKitContent {
    std::string CarName;
    std::array<std::vector<int>, kBodyKitCategories.size()> prices;  // per category, per entry
};

// A stage adds its bonus on the road to the figure its category tunes: an engine stage to the horse
// power, turbo, clutch and N2O stages to the torque, a brake stage to the brake torque.
struct StageContent {
    int price = 0;
    float bonus = 0.f;  // added to the stock figure the category tunes
    float pitch = 1.f;  // engine stages: the engine sound's pitch multiplier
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
