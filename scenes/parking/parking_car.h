#pragma once
// The player's car in the parking levels: the selected catalogue car ("CarID", clamped to the
// catalogue) driven by the parking kit's controller with its upgrade levels, collision
// sensing for the level, and the colour chosen in the parking shop ("CarColor" + car id).

#include <vector>

#include <glm/vec4.hpp>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace ts {

class ParkingLevel;
class Scene;

// The parking shop's body colours, by colour index.
const std::vector<glm::vec4>& ParkingCarColors();

// Paints the car's body with the stored parking colour once it starts (after the garage paint,
// so the shop's choice shows); nothing while no colour is stored.
class ParkingCarPaint : public Component {
  public:
    void Start() override;
    // Paints now with colour `index` of ParkingCarColors (the shop's colour buttons).
    void Apply(int index);
};

// Tagged "Player"; `level` receives its knocks.
GameObject& BuildParkingCar(Scene& scene, ParkingLevel* level);

}  // namespace ts
