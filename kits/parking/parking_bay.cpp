/*
 * Tracks the player's car through trigger events and tests its origin against the bay's rectangle
 * on request. Enter and exit keep a count of the car's colliders, and Holds needs that count above
 * zero before it measures.
 */
#include "kits/parking/parking_bay.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/engine/transform.h"
#include "platform/physics/collider.h"

namespace ts {

GameObject* ParkingBay::PlayerRoot(Collider& other) const {
    for (Transform* t = &other.transform(); t; t = t->parent())
        if (t->gameObject().CompareTag(playerTag)) return &t->gameObject();
    return nullptr;
}

void ParkingBay::OnTriggerEnter(Collider& other) {
    GameObject* root = PlayerRoot(other);
    if (!root) return;
    // A different car starts its own count, so colliders of the previous one are not carried over.
    if (car_.get() != root) inside_ = 0;
    car_ = root;
    ++inside_;
}

void ParkingBay::OnTriggerExit(Collider& other) {
    if (!car_ || PlayerRoot(other) != car_.get()) return;
    if (inside_ > 0) --inside_;
}

bool ParkingBay::Holds() const {
    if (!car_ || inside_ <= 0) return false;
    const glm::vec3 local = transform().InverseTransformPoint(car_->transform().position());
    // In bay space, the default 3 by 5.5 bay with margin 0.6 accepts x within 0.9 and z within
    // 2.15.
    return std::abs(local.x) <= size.x * 0.5f - margin && std::abs(local.z) <= size.y * 0.5f - margin;
}

std::string ParkingBay::Describe() const {
    return Str("holds=", Holds() ? 1 : 0, " inside=", inside_);
}

}  // namespace ts
