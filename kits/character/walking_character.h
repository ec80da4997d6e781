#pragma once
// The player on foot: a capsule on a Rigidbody (its rotation frozen so it stays upright) that walks
// with the "Horizontal" / "Vertical" axes (WASD, arrows, gamepad, or an on-screen joystick that
// feeds them) or with its own joystick, relative to the camera's heading, turns to face where it
// walks, and keeps its camera behind it. Hiding its object (SetActive(false)) while the player
// drives stops all of that; its camera is a separate object the scene shows and hides with it.

#include <string>

#include <glm/vec3.hpp>

#include "kits/joystick/joystick.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace ts {

class Rigidbody;

class WalkingCharacter : public Component {
  public:
    float walkSpeed = 4.f;    // m/s at full stick
    float turnSpeed = 540.f;  // degrees per second towards the walking direction
    Ref<Joystick> joystick;   // takes over from the axes while held
    Ref<GameObject> followCamera;
    glm::vec3 cameraOffset{0.f, 2.5f, -5.f};  // behind and above, in the character's heading
    float cameraFollow = 6.f;                 // 1/s: how quickly the camera catches up

    // Builds a 1.8 m capsule character named `name` (body, collider and this component).
    static WalkingCharacter& Create(Scene& scene, const std::string& name, Transform* parent = nullptr);

    // The walking direction wanted this frame in world space (length 0..1).
    glm::vec3 wish() const { return wish_; }

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDisable() override;
    std::string Describe() const override;

  private:
    Rigidbody* body_ = nullptr;
    glm::vec3 wish_{0.f};
};

}  // namespace ts
