/*
 * Ties a collider to the physics system and works out its body and extent. Awake stores the
 * system; disabling, destroying and deleting each report ColliderLeaving, so one collider can
 * report more than once. BelongsToTag goes through attachedRigidbody, which remembers its answer
 * per structure version.
 */
#include "platform/physics/collider.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh.h"

namespace ts {

Collider::~Collider() {
    if (system_) system_->ColliderLeaving(*this);
}

void Collider::Awake() {
    system_ = &engine().System<PhysicsSystem>();
}
void Collider::OnDisable() {
    if (system_) system_->ColliderLeaving(*this);
}
void Collider::OnDestroy() {
    if (system_) system_->ColliderLeaving(*this);
}

bool Collider::BelongsToTag(std::string_view tag) const {
    if (gameObject().CompareTag(tag)) return true;
    const Rigidbody* body = attachedRigidbody();
    return body && body->gameObject().CompareTag(tag);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (body_version_ == StructureVersion()) return body_;
    // A null result is remembered too, so a static collider climbs its ancestors only once per
    // structure version.
    body_ = nullptr;
    body_version_ = StructureVersion();
    // The nearest active object with a Rigidbody wins; inactive ones are passed over and the climb
    // goes on.
    for (const Transform* t = &transform(); t && !body_; t = t->parent())
        if (t->gameObject().activeInHierarchy()) body_ = t->gameObject().GetComponent<Rigidbody>();
    return body_;
}

Bounds Collider::bounds() const {
    ColliderShape s = shape();
    Bounds local;
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            local = {s.center, glm::abs(s.size) * 0.5f};
            break;
        case ColliderShape::Kind::Sphere:
            local = {s.center, glm::vec3(std::abs(s.radius))};
            break;
        case ColliderShape::Kind::Capsule: {
            glm::vec3 e(std::abs(s.radius));
            // The height includes the caps: radius 0.5 gives 1 along the axis for height 2, but
            // 0.5 for height 0.6.
            e[std::clamp(s.direction, 0, 2)] = std::max(std::abs(s.radius), std::abs(s.height) * 0.5f);
            local = {s.center, e};
            break;
        }
        case ColliderShape::Kind::Mesh:
            if (s.mesh) local = s.mesh->bounds();
            break;
    }
    return local.Transformed(transform().localToWorldMatrix());
}

}  // namespace ts
