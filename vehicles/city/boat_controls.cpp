#include "vehicles/city/boat_controls.h"

#include <glm/geometric.hpp>

#include "platform/core/log.h"
#include "platform/engine/engine.h"

namespace ts {

void BoatControls::Start() {
    RB = GetComponent<Rigidbody>();
}

void BoatControls::FixedUpdate() {
    if (!RB) return;
    const Input& input = engine().input();
    const Transform& t = transform();
    glm::vec3 ahead = t.forward();
    ahead.y = 0.f;
    ahead = glm::length(ahead) > 1e-5f ? glm::normalize(ahead) : glm::vec3{0.f};
    // W and S each pitch the same way, so both held push nowhere but pitch twice as hard.
    for (auto [key, sign] : {std::pair{KeyCode::W, 1.f}, std::pair{KeyCode::S, -1.f}}) {
        if (!input.GetKey(key)) continue;
        RB->AddForce(ahead * (sign * Speed), ForceMode::Acceleration);
        RB->AddTorque(-t.right() * kPitch, ForceMode::Acceleration);
    }
    if (input.GetKey(KeyCode::D)) RB->AddTorque(t.up() * kTurn);
    if (input.GetKey(KeyCode::A)) RB->AddTorque(t.up() * -kTurn);
}

std::string BoatControls::Describe() const {
    return Str("speed ", Speed);
}

}  // namespace ts
