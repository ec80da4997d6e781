#pragma once
// The city's harbour: the water, two boats to take out and the ferry.
// Built around `origin` under `parent` with its own canvas. It works with the player's car found
// by the tag "Player" once it exists, so the city may build it before or after its car spawner.
//
// Names the city's scripts rely on (all unique in the scene):
//   HarbourWaterVolume (trigger, tag "Water"), HarbourWater (surface), HarbourCanvas with
//   HarbourJoystick / HarbourJoystickKnob / HarbourTouchField (shown while sailing),
//   HarbourToBoatButton, HarbourToCarButton, HarbourBoat1Button, HarbourBoat2Button,
//   HarbourLeaveBoatButton; boats HarbourBoat1, HarbourBoat2 with markers HarbourBoat1Dock,
//   HarbourBoat2Dock; the ferry: Ferry (boat motion, deck trigger), FerryCamera, FerryBoardTrigger,
//   FerryLeave (FeriActivator), FerryStartMarker, FerryDoor1, FerryDoor2, FerryCanvas with
//   FerryJoystick, FerryTouchField, FerryLeaveButton.

#include <functional>
#include <string>

#include <glm/vec3.hpp>

#include "platform/engine/game_object.h"

namespace ts {

class Scene;
class Transform;

// What the city wires into the harbour.
struct HarbourHooks {
    // Called with the car whenever the amphibious switch turns its driving controls off (boat
    // mode) or on again (car mode): the city sets the car's DriveController can-control flag here.
    std::function<void(GameObject& car, bool can_control)> setCanControl;
    // The player's own driving controls, shown again when the player leaves the ferry or a boat.
    Ref<GameObject> playerControls;
};

// The harbour's water, north of the quay line through `origin`: a square this wide, its surface
// this high over the quay (the bed lies at the ground's level, 0.4 m under it).
inline constexpr float kHarbourWaterSize = 80.f;
inline constexpr float kHarbourWaterLevel = 0.35f;

void BuildHarbour(Scene& scene, Transform* parent, glm::vec3 origin, HarbourHooks hooks = {});
// A boat of catalogue `style` held on the water line (nothing floats it: its height, pitch and roll
// are held), with its keys (BoatControls) off until someone takes it.
GameObject& BuildWaterLineBoat(Scene& scene, const std::string& name, int style, Transform& parent,
                               glm::vec3 at);

}  // namespace ts
