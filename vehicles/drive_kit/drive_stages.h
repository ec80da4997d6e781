#pragma once
// On a drive-kit car: gives it the performance stages the player fitted in the garage, the way
// PerformancesLoader does for the simple car model. Engine and turbo stages raise the engine's
// peak torque by a share of the stock value, brake stages the brakes' torque; clutch and nitrous
// stages have no effect on the road yet. A stage outside 1..3 (a bad save) counts as stock.
//
// Reads: <car>_EngineLevelSelected_, <car>_TurboLevelSelected_, <car>_BrakeLevelSelected_.

#include <array>
#include <string>

#include "platform/core/ref.h"
#include "platform/engine/component.h"

namespace ts {

class DriveController;

class DriveStages : public Component {
  public:
    int CarNumber = 0;
    Ref<DriveController> car;  // taken from this object at start when unset
    // Added share of the stock value per stage; entry 0 is stock.
    std::array<float, 4> engineGain{0.f, 0.12f, 0.25f, 0.45f};
    std::array<float, 4> turboGain{0.f, 0.10f, 0.20f, 0.35f};
    std::array<float, 4> brakeGain{0.f, 0.15f, 0.30f, 0.50f};

    void Start() override;
    std::string Describe() const override;

  private:
    int engine_ = 0, turbo_ = 0, brake_ = 0;
};

}  // namespace ts
