/*
 * Finds the nearest triangle a world-space ray meets and works out the point, normal and texture
 * coordinates there. The ray is moved into mesh space once, so the vertices need no transforming;
 * the bounds are tried first, then the triangles submesh by submesh. The winner's indices and
 * weights drive the interpolation, and point and normal are given in world space. The MeshFilter
 * overload supplies mesh and matrix and hands over to the first.
 */
#include "platform/render/mesh_raycast.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>

#include "platform/engine/transform.h"
#include "platform/render/mesh_filter.h"

namespace ts {

std::optional<MeshHit> RaycastMesh(const Mesh& mesh, const glm::mat4& local_to_world, const Ray& world_ray,
                                   float max_distance) {
    const float dir_len = glm::length(world_ray.direction);
    // The negated test turns away a NaN length as well as a zero one, before the division below.
    if (!(dir_len > 0.f) || mesh.vertexCount() == 0) return std::nullopt;
    // Work in mesh space: the direction keeps its length there so t maps back through the matrix.
    const glm::mat4 to_local = glm::inverse(local_to_world);
    const glm::vec3 world_dir = world_ray.direction / dir_len;
    Ray local{glm::vec3(to_local * glm::vec4(world_ray.origin, 1.f)),
              glm::vec3(to_local * glm::vec4(world_dir, 0.f))};
    // A little slack so a flat mesh is not missed through rounding in the inverse matrix.
    Bounds slack = mesh.bounds();
    // The constant term keeps the margin above zero even for a box of no size; a diagonal of 5
    // gives 0.00051.
    slack.Expand(glm::length(slack.size()) * 1e-4f + 1e-5f);
    if (slack.IntersectRay(local) < 0.f) return std::nullopt;

    const auto& verts = mesh.vertices();
    const uint32_t n = static_cast<uint32_t>(verts.size());
    std::optional<RayTriangleHit> best;
    int best_tri = -1, best_sub = -1;
    uint32_t best_idx[3] = {0, 0, 0};
    int tri_base = 0;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& idx = mesh.triangles(s);
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            const uint32_t a = idx[i], b = idx[i + 1], c = idx[i + 2];
            // A skipped triangle still takes up its number, since best_tri comes from the place in
            // the index list: after 10 triangles in submesh 0, the third of submesh 1 is 12.
            if (a >= n || b >= n || c >= n) continue;
            auto hit = RayTriangle(local, verts[a], verts[b], verts[c]);
            if (hit && (!best || hit->t < best->t)) {
                best = hit;
                best_tri = tri_base + static_cast<int>(i / 3);
                best_sub = s;
                best_idx[0] = a;
                best_idx[1] = b;
                best_idx[2] = c;
            }
        }
        tri_base += static_cast<int>(idx.size() / 3);
    }
    if (!best) return std::nullopt;

    MeshHit out;
    // local.direction is world_dir mapped into mesh space, so t is already in world units.
    out.distance = best->t;
    if (out.distance > max_distance) return std::nullopt;
    out.point = world_ray.origin + world_dir * out.distance;
    out.triangleIndex = best_tri;
    out.subMeshIndex = best_sub;
    const float w0 = 1.f - best->u - best->v;
    out.barycentric = {w0, best->u, best->v};
    auto interpolate2 = [&](const std::vector<glm::vec2>& attr) {
        if (attr.size() != n) return glm::vec2(0.f);
        return attr[best_idx[0]] * w0 + attr[best_idx[1]] * best->u + attr[best_idx[2]] * best->v;
    };
    out.uv = interpolate2(mesh.uv());
    out.uv2 = interpolate2(mesh.uv2());
    // The inverse transpose keeps normals square to the surface under uneven scale. With x
    // doubled, normal (1,1,0) becomes (0.5,1,0) and the edge (1,-1,0) becomes (2,-1,0), whose dot
    // product is still 0.
    const glm::mat3 normal_matrix = glm::inverseTranspose(glm::mat3(local_to_world));
    glm::vec3 nrm;
    const auto& normals = mesh.normals();
    if (normals.size() == n) {
        nrm = normals[best_idx[0]] * w0 + normals[best_idx[1]] * best->u + normals[best_idx[2]] * best->v;
    } else {
        nrm = glm::cross(verts[best_idx[1]] - verts[best_idx[0]], verts[best_idx[2]] - verts[best_idx[0]]);
    }
    nrm = normal_matrix * nrm;
    const float len = glm::length(nrm);
    out.normal = len > 0.f ? nrm / len : -world_dir;
    return out;
}

std::optional<MeshHit> RaycastMesh(const MeshFilter& filter, const Ray& world_ray, float max_distance) {
    if (!filter.mesh) return std::nullopt;
    return RaycastMesh(*filter.mesh, filter.transform().localToWorldMatrix(), world_ray, max_distance);
}

}  // namespace ts
