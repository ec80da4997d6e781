#pragma once
// On a car in a driving scene: shows the body kit, wheels and plate text the player fitted to this
// car in the garage. A car has a front and a rear plate; every plate label listed gets the text.
//
// Reads: 3FrontBumperSelected .. 3SpoilerSelected, WheelSelected (absent: stock, 0) and, with
// LoadPlate, Plate_Text3 (absent: "ZNK").

#include <string>
#include <vector>

#include "loaders/kit_parts.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/render/text_mesh.h"

namespace ts {

class TuningLoader : public Component, public BodyKitParts {
  public:
    int CarNumber = 0;  // catalogue car index
    bool LoadPlate = true;
    std::vector<Ref<TextMesh>> PlateText;
    int FrontBumperSelected = 0;
    int RearBumperSelected = 0;
    int SideSkirtSelected = 0;
    int HoodSelected = 0;
    int RoofSelected = 0;
    int SpoilerSelected = 0;
    int WheelSelected = 0;
    std::string PlateTextLoaded = "null";

    // Adds a loader for catalogue car `car_index` to `car`, a BuildCar tree, with every part list
    // and both plate labels filled in.
    static TuningLoader& SetUpFromBuiltCar(GameObject& car, int car_index);

    void Start() override;
    // Shows the given alternative in each category (an empty list skips its category; the wheels
    // need WheelFL listed) and, with LoadPlate, PlateTextLoaded on every plate.
    void UpdateTuning(int FrBump, int ReBump, int SiSk, int Ho, int Ro, int spo, int whe);

  private:
    std::vector<std::string> reported_;  // categories whose bad index was logged
};

}  // namespace ts
