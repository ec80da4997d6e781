/*
 * Rebuilds an indexed mesh triangle by triangle so that each corner gets atlas coordinates for the
 * region its triangle belongs to.
 */
#pragma once
// Template body of ApplyAtlasUvs (included by car_body.h).

#include <map>
#include <utility>

#include <glm/geometric.hpp>

namespace ts {

template <typename RegionOf>
void ApplyAtlasUvs(MeshData& mesh, const BodyAtlasFrame& frame, RegionOf&& region_of) {
    MeshData out;
    out.Reserve(mesh.positions.size(), mesh.indices.size());
    // Keyed by source vertex and region: a vertex used by Hood and Roof triangles becomes two,
    // while triangles of one region go on sharing it.
    std::map<std::pair<uint32_t, int>, uint32_t> remap;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const glm::vec3& a = mesh.positions[mesh.indices[t]];
        const glm::vec3& b = mesh.positions[mesh.indices[t + 1]];
        const glm::vec3& c = mesh.positions[mesh.indices[t + 2]];
        glm::vec3 n = glm::cross(b - a, c - a);
        float len = glm::length(n);
        // A triangle without area has no direction, so region_of is given straight up instead of a
        // division by zero.
        n = len > 1e-12f ? n / len : glm::vec3(0.f, 1.f, 0.f);
        const BodyRegion region = region_of((a + b + c) / 3.f, n);
        for (int k = 0; k < 3; ++k) {
            uint32_t src = mesh.indices[t + k];
            auto key = std::make_pair(src, static_cast<int>(region));
            auto it = remap.find(key);
            if (it == remap.end()) {
                uint32_t id = out.AddVertex(mesh.positions[src], mesh.normals[src],
                                            ProjectToAtlas(frame, region, mesh.positions[src]));
                it = remap.emplace(key, id).first;
            }
            out.indices.push_back(it->second);
        }
    }
    // Replaced at the end, because the loop still reads the old arrays.
    mesh = std::move(out);
}

}  // namespace ts
