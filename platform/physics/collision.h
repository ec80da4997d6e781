#pragma once
// What OnCollisionEnter/Stay/Exit receive: the other side of a touching pair, seen from the
// receiving object. Valid during the callback only; keep a Ref to anything needed later.

#include <vector>

#include <glm/vec3.hpp>

namespace ts {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f};   // unit, pointing from the other collider towards the receiver
    float separation = 0.f;  // negative while penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // its body, null when it is static
    GameObject* gameObject = nullptr;
    glm::vec3 relativeVelocity{0.f};     // other's velocity minus the receiver's, at the contacts
    glm::vec3 impulse{0.f};              // total impulse the solver applied to the receiver this step (N·s)
    std::vector<ContactPoint> contacts;  // empty on exit
};

}  // namespace ts
