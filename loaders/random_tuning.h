#pragma once
// On a car that is not the player's (traffic, rivals): fits a random body kit and wheel set, drawn
// from the engine's random source when the car starts. A category with no parts listed is skipped
// and draws nothing.

#include <string>
#include <vector>

#include "loaders/kit_parts.h"
#include "platform/engine/component.h"

namespace ts {

class RandomTuning : public Component, public BodyKitParts {
  public:
    int FrontBumperSelected = 0;
    int RearBumperSelected = 0;
    int SideSkirtSelected = 0;
    int HoodSelected = 0;
    int RoofSelected = 0;
    int SpoilerSelected = 0;
    int WheelSelected = 0;

    // Adds a random look to `car`, a BuildCar tree, with every part list filled in.
    static RandomTuning& SetUpFromBuiltCar(GameObject& car);

    void Start() override;
    // Shows the given alternative in each category; the wheel set on all four corners.
    void UpdateTuning(int FrBump, int ReBump, int SiSk, int Ho, int Ro, int spo, int whe);

  private:
    std::vector<std::string> reported_;  // categories whose bad index was logged
};

}  // namespace ts
