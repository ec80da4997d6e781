/*
 * Picks a random alternative for each body kit category and for the wheels when the car starts,
 * then shows the picks. Start stores each draw in its field and passes them all to UpdateTuning.
 */
#include "loaders/random_tuning.h"

#include "platform/engine/engine.h"

namespace ts {

RandomTuning& RandomTuning::SetUpFromBuiltCar(GameObject& car) {
    auto& look = car.AddComponent<RandomTuning>();
    look.FillFrom(car);
    return look;
}

void RandomTuning::Start() {
    Random& random = engine().random();
    // An empty list draws nothing, so the draws of the other categories stay as they were.
    auto draw = [&random](const PartList& parts) {
        return parts.empty() ? 0 : random.Range(0, static_cast<int>(parts.size()));
    };
    // The categories share one random source, so changing the order of these draws gives a
    // different look from the same random state.
    FrontBumperSelected = draw(FrontBumpers);
    RearBumperSelected = draw(RearBumpers);
    SideSkirtSelected = draw(SideSkirts);
    HoodSelected = draw(Hoods);
    RoofSelected = draw(Roofs);
    SpoilerSelected = draw(spoilers);
    // One draw from the front right list serves all four corners.
    WheelSelected = draw(WheelFR);
    UpdateTuning(FrontBumperSelected, RearBumperSelected, SideSkirtSelected, HoodSelected, RoofSelected,
                 SpoilerSelected, WheelSelected);
}

void RandomTuning::UpdateTuning(int FrBump, int ReBump, int SiSk, int Ho, int Ro, int spo, int whe) {
    // The two lists pair up by position, so both must keep the same category order.
    ShowBodyKit({FrontBumpers, RearBumpers, SideSkirts, Hoods, Roofs, spoilers},
                {FrBump, ReBump, SiSk, Ho, Ro, spo}, reported_, "RandomTuning");
    ShowWheelSet({WheelFR, WheelRR, WheelFL, WheelRL}, whe, reported_, "RandomTuning");
}

}  // namespace ts
