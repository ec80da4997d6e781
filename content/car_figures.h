#pragma once
// A car's figures as it drives: its definition row with the performance stages the player fitted
// (StoredStages, core/stages.h, reads them from the store). The garage's performance bars, the race
// tracks' simple car model and the city's drive-kit car all take their figures from FiguresWith,
// so what the garage shows is what drives.
//
// A stage adds its bonus to the figure its category tunes: engine stages the horse power (and the
// engine sound's pitch), turbo, clutch and N2O stages the torque, brake stages the brake torque.
// A fitted stage outside the car's list (a bad save) counts as stock.

#include <array>

#include "content/garage_content.h"

namespace ts {

// Fitted stage per category, in kStageCategories order.
using FittedStages = std::array<int, kStageCategories.size()>;

struct CarFigures {
    CarContent car;           // the definition row; Torque, HorsePower and BrakeTorque with the stages
    float enginePitch = 1.f;  // the engine sound's pitch multiplier
};

// The figures of car index `car` with `stages` fitted. An index without a row gives the
// definition's defaults; callers have checked the index against the table.
CarFigures FiguresWith(const GarageContent& content, int car, const FittedStages& stages);

// Watts from horse power (the mechanical horse power, 745.7 W).
float Watts(float horse_power);

// The race tracks' simple car model has one fixed gear: per driven wheel it turns this much of the
// engine's torque into wheel torque (ratio with the final drive, times the drivetrain's efficiency,
// shared between the driven wheels).
inline constexpr float kSimpleGearRatio = 3.0f;
int DrivenWheels(DrivenAxle axle);
float WheelTorqueOf(const CarContent& car);        // N·m per driven wheel at full throttle
float EngineTorqueOfWheel(const CarContent& car, float wheel_torque);  // the inverse

// N per (m/s)²: half the air's density (1.225 kg/m³) times the drag area.
float AirDragOf(const CarContent& car);

}  // namespace ts
