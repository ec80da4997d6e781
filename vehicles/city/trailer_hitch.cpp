#include "vehicles/city/trailer_hitch.h"

#include <glm/geometric.hpp>

#include "platform/core/log.h"
#include "platform/engine/scene.h"
#include "platform/physics/rigidbody.h"

namespace ts {

void TrailerHitch::Start() {
    if (joint && !hitched()) joint->SetEnabled(false);
}

Rigidbody* TrailerHitch::PlayerInReach() const {
    if (!joint) return nullptr;
    GameObject* player = scene().FindWithTag("Player");
    Rigidbody* body = player ? player->GetComponent<Rigidbody>() : nullptr;
    if (!body) return nullptr;
    const glm::vec3 kingpin = joint->transform().TransformPoint(joint->anchor);
    return glm::distance(kingpin, player->transform().position()) <= reach ? body : nullptr;
}

bool TrailerHitch::Hitch() {
    if (!trailer || !joint || hitched()) return false;
    Rigidbody* body = PlayerInReach();
    if (!body) {
        Log::Info("TrailerHitch: no player car in reach of the trailer");
        return false;
    }
    joint->connectedBody = body;
    joint->SetEnabled(true);
    trailer->SetActive(true);
    return true;
}

void TrailerHitch::Update() {
    if (hitchButton) hitchButton->SetActive(!hitched() && PlayerInReach());
}

void TrailerHitch::Unhitch() {
    if (joint) joint->SetEnabled(false);
    if (trailer && trailer->isActive) trailer->SetActive(false);
}

bool TrailerHitch::Deliver() {
    if (!hitched()) return false;
    Unhitch();
    ++deliveries;
    onDelivered.Invoke();
    return true;
}

std::string TrailerHitch::Describe() const {
    return Str(hitched() ? "hitched" : "free", " deliveries ", deliveries);
}

}  // namespace ts
