#pragma once
// A small boat dock by the harbour: a jetty with a walking character on it and a boat moored
// beside it. When the player's car stops in the dock's bay, the car is parked (no driving input,
// its camera off, its controls hidden) and the dock's keyboard switch takes over: hold 2 to walk,
// 1 to take the boat. "Back to car" hands everything back; the car must leave the bay before it is
// parked there again, so stopping to get back in does not park it at once.
//
// Names (unique in the scene): BoatDock (this component), DockJetty, DockBay, DockStartMarker,
// DockWalker (WalkingCharacter), DockWalkCamera, DockBoat (BoatControls), DockBoatCamera,
// DockMooring, DockSwitch (switchMode), DockCanvas with DockHint / DockHintText and DockBackButton.

#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace ts {

class Scene;
class Text;
class Transform;
class WalkingCharacter;
class switchMode;

struct BoatDockHooks {
    // Turns the car's driving input off while the player is at the dock, and on again after.
    std::function<void(GameObject& car, bool can_control)> setCanControl;
    // Hidden while the player is at the dock (the car's touch controls, nearby places' buttons).
    std::vector<Ref<GameObject>> hideWhileDocked;
    // The same for objects the car brings along when it spawns, found by name at the hand-over.
    std::vector<std::string> hideNamedWhileDocked;
};

class BoatDock : public Component {
  public:
    Ref<GameObject> bay;  // the car is in the bay within bayHalfSize (x, z) of it
    glm::vec2 bayHalfSize{3.5f, 4.5f};
    float stopSpeed = 0.6f;  // m/s: slower counts as stopped
    float stopTime = 0.5f;   // seconds stopped in the bay before the car is parked
    Ref<switchMode> modes;
    Ref<WalkingCharacter> character;
    Ref<GameObject> walkCamera;  // shown while the character is, at the dock
    Ref<GameObject> mooring;     // where the boat goes back when the player returns
    Ref<GameObject> hint;
    Ref<Text> hintText;
    Ref<GameObject> backButton;
    Ref<GameObject> walkStick;  // the on-screen stick the character walks with, shown while it walks
    BoatDockHooks hooks;

    bool docked() const { return docked_; }
    // Whether `car`'s position lies in the bay (heights ignored).
    bool InBay(const GameObject& car) const;
    // Parks the car and hands the player to the dock (nothing if already docked).
    void HandOver();
    // Moors the boat, puts the character back on the jetty and gives the player the car again.
    void BackToCar();

    void Update() override;
    void LateUpdate() override;
    std::string Describe() const override;

  private:
    Ref<GameObject> car_;
    Ref<GameObject> car_camera_;
    std::vector<Ref<GameObject>> hidden_;
    bool docked_ = false;
    bool armed_ = true;  // false from a return until the car has left the bay
    bool in_bay_ = false;
    float stopped_for_ = 0.f;
};

// Builds the dock under `parent` at `origin` (local): the quay edge at z = 0, the water towards +z.
BoatDock& BuildBoatDock(Scene& scene, Transform& parent, glm::vec3 origin, BoatDockHooks hooks = {});

}  // namespace ts
