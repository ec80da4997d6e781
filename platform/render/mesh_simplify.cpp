/*
 * Makes a coarser mesh by merging vertices that share a grid cube. A first pass puts vertices in
 * cubes and sums their positions; a second splits each cube by normal and colour and creates the
 * output vertices. The triangles are then rewritten through two tables from the first passes:
 * cube_of tells which have collapsed, out_of gives the new indices. The passes can't be joined,
 * because a cube's centre is known just when its last vertex has been added.
 */
#include "platform/render/mesh_simplify.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include <glm/geometric.hpp>

namespace ts {

namespace {

uint64_t Pack(int x, int y, int z) {
    // 21 bits a component: a car a few metres across needs far fewer cells than that.
    auto bits = [](int v) { return static_cast<uint64_t>(static_cast<uint32_t>(v) & 0x1FFFFFu); };
    return bits(x) | (bits(y) << 21) | (bits(z) << 42);
}

uint32_t PackColor(const Color& c) {
    // Rounding to 8 bits lets colours that differ by less than a step merge: 0.5 gives 128, and
    // (1, 0.5, 0, 1) packs to 0xFF0080FF.
    auto byte = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return byte(c.r) | (byte(c.g) << 8) | (byte(c.b) << 16) | (byte(c.a) << 24);
}

// Each normal component in five steps: normals in one step are within about 30 degrees.
uint32_t NormalBucket(const glm::vec3& n) {
    // Maps -1, 0 and 1 to steps 0, 2 and 4, so the bucket is a base-5 number from 0 to 124:
    // (0,1,0) gives 2 + 5*4 + 25*2 = 72.
    auto step = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, -1.f, 1.f) * 2.f) + 2); };
    return step(n.x) + 5 * step(n.y) + 25 * step(n.z);
}

struct SplitKey {
    uint32_t cell;
    uint32_t normal;
    uint32_t color;
    bool operator==(const SplitKey&) const = default;
};

struct SplitKeyHash {
    size_t operator()(const SplitKey& k) const {
        return (static_cast<size_t>(k.cell) * 0x9E3779B97F4A7C15ull) ^ (static_cast<size_t>(k.normal) << 32) ^
               (static_cast<size_t>(k.color) * 0xC2B2AE3D27D4EB4Full);
    }
};

struct TriangleHash {
    size_t operator()(const std::array<uint32_t, 3>& t) const {
        return (static_cast<size_t>(t[0]) * 0x9E3779B97F4A7C15ull) ^ (static_cast<size_t>(t[1]) * 0xC2B2AE3D27D4EB4Full) ^
               t[2];
    }
};

}  // namespace

Mesh ClusterVertices(const Mesh& mesh, float cell) {
    if (!(cell > 0.f) || mesh.vertexCount() == 0) return mesh;
    const auto& positions = mesh.vertices();
    const auto& normals = mesh.normals();
    const auto& colors = mesh.colors();
    const auto& uvs = mesh.uv();
    const size_t n = positions.size();

    // Which grid cube each vertex falls in, and the cubes' centres of mass.
    std::unordered_map<uint64_t, uint32_t> cube_index;
    std::vector<uint32_t> cube_of(n);
    std::vector<glm::vec3> cube_sum;
    std::vector<float> cube_count;
    const float inv = 1.f / cell;
    for (size_t i = 0; i < n; ++i) {
        // Floor, not a plain cast, keeps the cubes around zero the same size: with a cell of 0.5,
        // x = -0.1 falls in cube -1, where a cast would put it in cube 0.
        const glm::vec3 q = glm::floor(positions[i] * inv);
        const uint64_t key = Pack(static_cast<int>(q.x), static_cast<int>(q.y), static_cast<int>(q.z));
        auto [it, added] = cube_index.try_emplace(key, static_cast<uint32_t>(cube_sum.size()));
        if (added) {
            cube_sum.emplace_back(0.f);
            cube_count.push_back(0.f);
        }
        cube_of[i] = it->second;
        cube_sum[it->second] += positions[i];
        cube_count[it->second] += 1.f;
    }

    // Vertices of one cube merge when they face the same way and have the same colour.
    std::unordered_map<SplitKey, uint32_t, SplitKeyHash> out_index;
    std::vector<uint32_t> out_of(n);
    std::vector<glm::vec3> out_positions, out_normals;
    std::vector<Color> out_colors;
    std::vector<glm::vec2> out_uvs;
    for (size_t i = 0; i < n; ++i) {
        // Without normals, the zero vector puts the vertices in one bucket, so just cube and
        // colour split them.
        const glm::vec3 normal = normals.empty() ? glm::vec3(0.f) : normals[i];
        const SplitKey key{cube_of[i], NormalBucket(normal), colors.empty() ? 0u : PackColor(colors[i])};
        auto [it, added] = out_index.try_emplace(key, static_cast<uint32_t>(out_positions.size()));
        if (added) {
            out_positions.push_back(cube_sum[cube_of[i]] / cube_count[cube_of[i]]);
            out_normals.emplace_back(0.f);
            if (!colors.empty()) out_colors.push_back(colors[i]);
            // The UV and the colour come from the first vertex of the group; the normals are
            // summed and evened out below.
            if (!uvs.empty()) out_uvs.push_back(uvs[i]);
        }
        out_of[i] = it->second;
        out_normals[it->second] += normal;
    }
    for (glm::vec3& normal : out_normals) {
        const float length = glm::length(normal);
        // A zero sum, as from zero normals in the source, becomes straight up instead of dividing
        // by zero.
        normal = length > 0.f ? normal / length : glm::vec3(0.f, 1.f, 0.f);
    }

    Mesh out(mesh.name);
    out.SetVertices(std::move(out_positions));
    if (!normals.empty()) out.SetNormals(std::move(out_normals));
    if (!colors.empty()) out.SetColors(std::move(out_colors));
    if (!uvs.empty()) out.SetUv(std::move(out_uvs));
    out.SetSubMeshCount(mesh.subMeshCount());
    std::unordered_set<std::array<uint32_t, 3>, TriangleHash> seen;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const std::vector<uint32_t>& in = mesh.triangles(s);
        std::vector<uint32_t> kept;
        // Duplicates are looked for within one submesh, so a triangle that two submeshes share
        // stays in both.
        seen.clear();
        for (size_t t = 0; t + 2 < in.size(); t += 3) {
            const uint32_t a = in[t], b = in[t + 1], c = in[t + 2];
            // A triangle with two corners in one cube has collapsed to a line or a point.
            if (cube_of[a] == cube_of[b] || cube_of[b] == cube_of[c] || cube_of[a] == cube_of[c]) continue;
            std::array<uint32_t, 3> tri{out_of[a], out_of[b], out_of[c]};
            // The same triangle twice (the same winding, from any corner) draws once.
            std::array<uint32_t, 3> key = tri;
            while (key[0] > key[1] || key[0] > key[2]) key = {key[1], key[2], key[0]};
            // The key is turned until its smallest index leads: (7,2,5) becomes (2,5,7). The
            // reverse (7,5,2) becomes (2,7,5), so a back face laid on a front face is kept.
            if (!seen.insert(key).second) continue;
            kept.insert(kept.end(), tri.begin(), tri.end());
        }
        out.SetTriangles(std::move(kept), s);
    }
    return out;
}

}  // namespace ts
