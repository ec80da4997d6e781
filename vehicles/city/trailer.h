#pragma once
// A trailer on its own wheel colliders, joined to its towing vehicle by the joint on its object.
// Its wheel models follow the colliders; while hitched each grounded wheel gets a small motor
// torque so the trailer rolls freely behind the towing vehicle instead of dragging.

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

namespace ts {

class Trailer : public Component {
  public:
    std::vector<Ref<WheelCollider>> Wheel_Colliders;
    // The wheel models, in the colliders' order; extra models beyond the colliders are left alone.
    std::vector<Ref<GameObject>> Wheel_Transforms;
    Ref<Rigidbody> rigid;  // its own, taken at start
    glm::vec3 centerOfMass{0.f};
    bool isActive = false;

    static constexpr float kRollingTorque = 0.5f;  // N m per grounded wheel while hitched

    // Hitches (true) or unhitches: the direction indicator on the trailer follows, and so does
    // whether the two bodies held by the joint collide with each other.
    void SetActive(bool state);

    void Start() override;
    void Update() override;
    std::string Describe() const override;
};

}  // namespace ts
