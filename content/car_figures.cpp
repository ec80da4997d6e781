/*
 * Adds the fitted stages to a car's figures and derives wheel torque, engine torque and air drag
 * from them. FiguresWith works on a copy of the row, so the loaded tables stay as they are and
 * bonuses don't pile up from call to call.
 */
#include "content/car_figures.h"


namespace ts {

namespace {

constexpr float kAirDensity = 1.225f;  // kg/m³ at sea level

// Stage 0 is stock and gives null, as does an index outside the list: with four entries, 1 to 3
// count as fitted.
const StageContent* FittedStage(const PerformanceContent& row, size_t category, int stage) {
    const std::vector<StageContent>& list = row.stages[category];
    if (stage <= 0 || static_cast<size_t>(stage) >= list.size()) return nullptr;
    return &list[static_cast<size_t>(stage)];
}

}  // namespace

CarFigures FiguresWith(const GarageContent& content, int car, const FittedStages& stages) {
    CarFigures figures;
    if (car < 0 || static_cast<size_t>(car) >= content.cars.size()) return figures;
    figures.car = content.cars[static_cast<size_t>(car)];
    if (static_cast<size_t>(car) >= content.performance.size()) return figures;
    const PerformanceContent& row = content.performance[static_cast<size_t>(car)];
    CarContent& c = figures.car;
    for (size_t category = 0; category < stages.size(); ++category) {
        const StageContent* stage = FittedStage(row, category, stages[category]);
        if (!stage) continue;
        // Categories in kStageCategories order: engine, turbo, brake, clutch, N2O.
        if (category == 0) {
            c.HorsePower += stage->bonus;
            figures.enginePitch = stage->pitch;
        } else if (category == 2) {
            c.BrakeTorque += stage->bonus;
        } else {
            c.Torque += stage->bonus;
        }
    }
    return figures;
}

float Watts(float horse_power) { return horse_power * 745.7f; }

int DrivenWheels(DrivenAxle axle) { return axle == DrivenAxle::Both ? 4 : 2; }

float WheelTorqueOf(const CarContent& car) {
    // With 600 N·m, two driven wheels get 600 * 3 / 2 = 900 each and four get 450.
    return car.Torque * kSimpleGearRatio / static_cast<float>(DrivenWheels(car.drivenAxle));
}

float EngineTorqueOfWheel(const CarContent& car, float wheel_torque) {
    return wheel_torque * static_cast<float>(DrivenWheels(car.drivenAxle)) / kSimpleGearRatio;
}

// A drag area of 0.6 m² gives 0.3675, which is 588 N at 40 m/s.
float AirDragOf(const CarContent& car) { return 0.5f * kAirDensity * car.dragArea; }

}  // namespace ts
