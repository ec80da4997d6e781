/*
 * Couples the trailer to the player's car and lets it go again by switching one joint on and off.
 * Whether it is hitched is not stored here: hitched() reads the trailer's isActive, which Hitch()
 * and Unhitch() switch. PlayerInReach() finds the car through TowPoint(), and both Update() and
 * Hitch() ask it, so the button shows under the same distance test that hitching has to pass.
 */
#include "vehicles/city/trailer_hitch.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/core/log.h"
#include "platform/engine/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"

namespace ts {

void TrailerHitch::Start() {
    if (joint && !hitched()) joint->SetEnabled(false);
}

// The joint must be set; both callers check it first. `rear` starts at 0, so boxes that end ahead
// of the car's origin are ignored. With the rearmost face at z = -2.1 the tow point lies at z =
// -2.4.
glm::vec3 TrailerHitch::TowPoint(const GameObject& car) const {
    const glm::vec3 kingpin = joint->transform().TransformPoint(joint->anchor);
    // The rearmost face of the car's solid boxes, on its own object or a child.
    float rear = 0.f;
    for (const BoxCollider* box : boxes_.Of(car)) {
        if (box->isTrigger) continue;
        const glm::vec3 back = box->transform().TransformPoint(box->center - glm::vec3(0.f, 0.f, box->size.z * 0.5f));
        rear = std::min(rear, car.transform().InverseTransformPoint(back).z);
    }
    return {0.f, car.transform().InverseTransformPoint(kingpin).y, rear - 0.3f};
}

Rigidbody* TrailerHitch::PlayerInReach() const {
    if (!joint) return nullptr;
    GameObject* player = scene().FindWithTag("Player");
    Rigidbody* body = player ? player->GetComponent<Rigidbody>() : nullptr;
    if (!body) return nullptr;
    const glm::vec3 kingpin = joint->transform().TransformPoint(joint->anchor);
    const glm::vec3 tow = player->transform().TransformPoint(TowPoint(*player));
    return glm::distance(kingpin, tow) <= reach ? body : nullptr;
}

bool TrailerHitch::Hitch() {
    if (!trailer || !joint || hitched()) return false;
    Rigidbody* body = PlayerInReach();
    if (!body) {
        Log::Info("TrailerHitch: no player car in reach of the trailer");
        return false;
    }
    const GameObject& car = body->gameObject();
    const glm::vec3 tow_local = TowPoint(car);
    const glm::vec3 tow = car.transform().TransformPoint(tow_local);
    const glm::vec3 kingpin = joint->transform().TransformPoint(joint->anchor);
    // The trailer is drawn up to the tow point, at rest, before the joint holds the two.
    Transform& t = joint->transform();
    // Moving by the gap between the two points puts the kingpin, not the trailer's origin, on the
    // tow point. The trailer's rotation is kept.
    t.SetPosition(t.position() + (tow - kingpin));
    if (Rigidbody* own = joint->GetComponent<Rigidbody>()) {
        // Matching the car's velocity leaves the joint no difference in linear speed to pull out
        // when it is enabled.
        own->SetVelocity(body->velocity());
        own->SetAngularVelocity(glm::vec3(0.f));
    }
    joint->connectedBody = body;
    joint->autoConfigureConnectedAnchor = false;
    joint->connectedAnchor = tow_local;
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
    // Raised after the release and the count, so listeners read the new total.
    onDelivered.Invoke();
    return true;
}

std::string TrailerHitch::Describe() const {
    return Str(hitched() ? "hitched" : "free", " deliveries ", deliveries);
}

}  // namespace ts
