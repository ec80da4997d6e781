#pragma once
// On the player's car in a driving scene: gives the car the performance stages the player fitted in
// the garage, from the car's figures (FiguresWith), so the car drives as the garage's bars say. The
// torque the stages add (turbo, clutch, N2O) goes onto the motor torque the model was set up with,
// through the simple model's one gear; the horse power the engine stages add onto its power; the
// engine stage also sets the engine sound's pitch multiplier.
//
// Reads: 3_EngineLevelSelected_, 3_TurboLevelSelected_, 3_BrakeLevelSelected_,
// 3_ClutchLevelSelected_, 3_N2OLevelSelected_ (absent: stage 0).

#include <string>

#include "content/garage_content.h"
#include "platform/engine/component.h"
#include "vehicles/smart_car_controller.h"

namespace ts {

class PerformancesLoader : public Component {
  public:
    int CarNumber = 0;                   // catalogue car index
    Ref<SmartCarController> controller;  // taken from this object at start when unset
    // The tables the figures come from (owned by the engine's resources), set up by the scene.
    const GarageContent* content = nullptr;

    void Start() override;
    std::string Describe() const override;

  private:
    float added_torque_ = 0.f;  // N·m per driven wheel
};

}  // namespace ts
