#pragma once
// Scene queries against the physics world of an engine. Directions need not be unit length.
// `layer_mask` has bit N set for objects on layer N. Triggers are hit only when asked for.

#include <cstdint>
#include <limits>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace ts {

class Collider;
class Engine;
class Rigidbody;

inline constexpr uint32_t kAllLayers = 0xffffffffu;

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the body the collider belongs to, if any
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f};
    float distance = 0.f;
    int triangleIndex = -1;       // MeshCollider: across all submeshes in order
    glm::vec2 textureCoord{0.f};  // MeshCollider: interpolated first UV set
};

namespace Physics {

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

bool Raycast(Engine& engine, const glm::vec3& origin, const glm::vec3& direction,
             float max_distance = kInfinity, uint32_t layer_mask = kAllLayers, RaycastHit* hit = nullptr,
             bool hit_triggers = false);
// Every hit along the ray, nearest first.
std::vector<RaycastHit> RaycastAll(Engine& engine, const glm::vec3& origin, const glm::vec3& direction,
                                   float max_distance = kInfinity, uint32_t layer_mask = kAllLayers,
                                   bool hit_triggers = false);
// Whether the ray meets a collider of some body other than `except` (triggers never count). Static
// things are not tested at all, so a look ahead along a street costs the boxes of the cars near it,
// not the street's triangles.
bool RaycastBodies(Engine& engine, const glm::vec3& origin, const glm::vec3& direction,
                   float max_distance = kInfinity, const Rigidbody* except = nullptr);
// A sphere swept along the ray; `hit->distance` is how far its centre travelled.
bool SphereCast(Engine& engine, const glm::vec3& origin, float radius, const glm::vec3& direction,
                RaycastHit* hit = nullptr, float max_distance = kInfinity, uint32_t layer_mask = kAllLayers,
                bool hit_triggers = false);
// Colliders touching or inside the sphere, each once.
std::vector<Collider*> OverlapSphere(Engine& engine, const glm::vec3& center, float radius,
                                     uint32_t layer_mask = kAllLayers, bool hit_triggers = false);

}  // namespace Physics

}  // namespace ts
