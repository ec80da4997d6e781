#pragma once
// Ray casts against render meshes, without physics: the livery painter finds the texture
// coordinate under a tap on the car body this way.

#include <limits>
#include <optional>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/render/mesh.h"
#include "platform/render/ray.h"

namespace ts {

class MeshFilter;

struct MeshHit {
    glm::vec3 point{0.f};    // world space
    glm::vec3 normal{0.f};   // world space, unit: interpolated vertex normals, else the face's
    float distance = 0.f;    // world units from the ray origin
    int triangleIndex = -1;  // across every submesh in order (Mesh::AllTriangles() / 3)
    int subMeshIndex = -1;
    glm::vec3 barycentric{0.f};  // weights of the triangle's three vertices
    glm::vec2 uv{0.f};           // interpolated first UV set (zero when the mesh has none)
    glm::vec2 uv2{0.f};
};

// The nearest hit of a world-space ray on `mesh` placed by `local_to_world` (scale allowed),
// both faces counted, within `max_distance` world units.
std::optional<MeshHit> RaycastMesh(const Mesh& mesh, const glm::mat4& local_to_world, const Ray& world_ray,
                                   float max_distance = std::numeric_limits<float>::infinity());
// The same for a MeshFilter's mesh at its object's transform; none without a mesh.
std::optional<MeshHit> RaycastMesh(const MeshFilter& filter, const Ray& world_ray,
                                   float max_distance = std::numeric_limits<float>::infinity());

}  // namespace ts
