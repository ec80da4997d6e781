#pragma once
// Whether a collider belongs to a tagged vehicle: the tag sits on the vehicle's body, while the
// collider that touches a trigger is often a child of it.

#include <string_view>

#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace ts {

inline bool ColliderHasTag(Collider& collider, std::string_view tag) {
    if (collider.gameObject().CompareTag(tag)) return true;
    Rigidbody* body = collider.attachedRigidbody();
    return body && body->gameObject().CompareTag(tag);
}

}  // namespace ts
