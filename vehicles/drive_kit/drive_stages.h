#pragma once
// On a drive-kit car: gives it the performance stages the player fitted in the garage, from the
// car's figures (FiguresWith), as PerformancesLoader does for the simple car model: the torque, power
// and brake torque the stages add go onto what the car was set up with.
//
// Reads: <car>_EngineLevelSelected_, <car>_TurboLevelSelected_, <car>_BrakeLevelSelected_,
// <car>_ClutchLevelSelected_, <car>_N2OLevelSelected_.

#include <string>

#include "content/garage_content.h"
#include "platform/core/ref.h"
#include "platform/engine/component.h"

namespace ts {

class DriveController;

class DriveStages : public Component {
  public:
    int CarNumber = 0;
    Ref<DriveController> car;  // taken from this object at start when unset
    // The tables the figures come from (owned by the engine's resources), set up by the scene.
    const GarageContent* content = nullptr;

    void Start() override;
    std::string Describe() const override;

  private:
    float added_torque_ = 0.f, added_brake_ = 0.f;
};

}  // namespace ts
