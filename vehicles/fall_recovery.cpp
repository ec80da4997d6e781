#include "vehicles/fall_recovery.h"

#include <glm/geometric.hpp>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/physics/rigidbody.h"

namespace ts {

void FallRecovery::SetStart(glm::vec3 position, float yaw) {
    start_ = position;
    start_yaw_ = yaw;
    has_start_ = true;
}

void FallRecovery::Update() {
    GameObject* car = gameObject().scene().FindWithTag("Player");
    if (!car) return;
    Transform& t = car->transform();
    if (!has_start_) SetStart(t.position(), t.eulerAngles().y);
    const bool upside_down = glm::dot(t.up(), glm::vec3(0.f, 1.f, 0.f)) < 0.2f;
    upside_down_for_ = upside_down ? upside_down_for_ + engine().time().deltaTime : 0.f;
    if (t.position().y >= lowestHeight && upside_down_for_ < upsideDownSeconds) return;
    // Back on its wheels a little above where it started, at rest.
    t.SetPosition(start_ + glm::vec3(0.f, 0.3f, 0.f));
    t.SetEulerAngles({0.f, start_yaw_, 0.f});
    if (Rigidbody* body = car->GetComponent<Rigidbody>()) {
        body->SetVelocity(glm::vec3(0.f));
        body->SetAngularVelocity(glm::vec3(0.f));
    }
    upside_down_for_ = 0.f;
    ++recoveries;
    Log::Info("the player's car was set back at its start");
}

std::string FallRecovery::Describe() const {
    return Str("FallRecovery recoveries=", recoveries);
}

}  // namespace ts
