#pragma once
// On the player's car in a driving scene: gives the car the power of the performance stages the
// player fitted in the garage. Engine and turbo stages add to the motor torque, brake stages to the
// brakes' torque; the engine stage also raises the engine sound's pitch. Clutch and nitrous stages
// have no effect on the road yet.
//
// Reads: 3_EngineLevelSelected_, 3_TurboLevelSelected_, 3_BrakeLevelSelected_ (absent: stage 0).

#include "platform/engine/component.h"
#include "vehicles/smart_car_controller.h"

namespace ts {

class PerformancesLoader : public Component {
  public:
    int CarNumber = 0;                   // catalogue car index
    Ref<SmartCarController> controller;  // taken from this object at start when unset
    // Torque added per stage, N·m; stage 0 is stock. Brake stages are percent added to the stock
    // brakes' torque: those already stop the car near its tyres' grip, so each stage shortens the
    // stop by a metre or so until the anti-lock holds the tyres at their peak.
    int EngineStage0 = 0;
    int EngineStage1 = 200;
    int EngineStage2 = 400;
    int EngineStage3 = 800;
    int TurboStage0 = 0;
    int TurboStage1 = 300;
    int TurboStage2 = 500;
    int TurboStage3 = 900;
    int BrakeStage0 = 0;
    int BrakeStage1 = 3;
    int BrakeStage2 = 6;
    int BrakeStage3 = 9;
    int ClutchStage0 = 0;
    int ClutchStage1 = 400;
    int ClutchStage2 = 1000;
    int ClutchStage3 = 1600;
    int N2oStage0 = 0;
    int N2oStage1 = 400;
    int N2oStage2 = 1000;
    int N2oStage3 = 1600;

    void Start() override;
};

}  // namespace ts
