#pragma once
// Pieces the city's harbour and airfield areas are both built from: where their buttons sit, an
// object placed in the area, and the on-screen sailing/flying controls.

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace ts {

class GameObject;
class Joystick;
class Scene;
class TouchField;
class Transform;

namespace area {

constexpr glm::vec2 kButton{180.f, 64.f};  // touch-sized
// The area's buttons sit in a row along the top middle, clear of the driving controls in the
// corners: slots -2 .. 1 from left to right (left of centre: the city keeps the top-right
// corner), a lone button in the middle.
constexpr glm::vec2 kTop{0.5f, 1.f};
constexpr glm::vec2 kMiddle{0.f, -60.f};
inline glm::vec2 Slot(int slot) {
    return {35.f + 190.f * static_cast<float>(slot), -60.f};
}

GameObject& Place(Scene& scene, const std::string& name, Transform& parent, glm::vec3 at, float yaw = 0.f);

// An on-screen stick at the lower left and a drag area over the right half of the screen.
struct SailControls {
    GameObject* group = nullptr;
    Joystick* stick = nullptr;
    TouchField* drag = nullptr;
};

SailControls MakeSailControls(Scene& scene, GameObject& canvas, const std::string& prefix);

}  // namespace area
}  // namespace ts
