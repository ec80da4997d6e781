#pragma once
// Pieces the city's areas (harbour, airfield, trailer job) are built from: where their buttons
// sit, an object placed in the area, a vehicle on its body, and the on-screen sailing/flying
// controls.

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace ts {

class GameObject;
class Joystick;
class Rigidbody;
class Scene;
class TouchField;
class Transform;

namespace area {

constexpr glm::vec2 kButton{180.f, 64.f};  // touch-sized
constexpr float kRow = 74.f;               // a button and the gap above it
// A place's buttons stand in a column at the bottom centre of the screen, where the HUD keeps the
// buttons of the place the car is at, clear of the steering and the pedals in the corners: slots
// -2 .. 1 from the bottom up, a lone button at the bottom.
constexpr glm::vec2 kTop{0.5f, 0.f};
constexpr glm::vec2 kMiddle{0.f, 0.f};
inline glm::vec2 Slot(int slot) {
    return {0.f, kRow * static_cast<float>(slot + 2)};
}

// Registers a place's button, or a group holding a column of `rows` buttons, with the HUD's bottom
// centre, where one place's buttons show at a time.
void AsPlaceButton(Scene& scene, GameObject& object, int rows = 0);

GameObject& Place(Scene& scene, const std::string& name, Transform& parent, glm::vec3 at, float yaw = 0.f);
// A vehicle the area has built, named and standing at `at` in its parent, on a rigid body of
// `mass` kg; the caller adds its colliders and whatever else moves it.
Rigidbody& PlaceOnBody(GameObject& vehicle, const std::string& name, glm::vec3 at, float mass);

// An on-screen stick at the lower left and a drag area over the right half of the screen.
struct SailControls {
    GameObject* group = nullptr;
    Joystick* stick = nullptr;
    TouchField* drag = nullptr;
};

SailControls MakeSailControls(Scene& scene, GameObject& canvas, const std::string& prefix);

}  // namespace area
}  // namespace ts
