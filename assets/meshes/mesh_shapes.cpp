/*
 * Generates basic solids and surfaces centred on the origin. The boxes are built face by face from
 * one table of directions, and the rounded box falls back to the plain one when its radius
 * vanishes. Cone, cylinder, sphere and torus only describe a profile of (radius, height) points,
 * running from the bottom up, and leave the turning to MakeLathe; the torus then replaces the
 * normals it gets back. The quad and the grid add their vertices directly.
 */
#include "assets/meshes/mesh_shapes.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "assets/meshes/profile_mesh.h"

namespace ts {

namespace {

// Outward normal and the two in-plane directions, each a unit vector along a coordinate axis;
// Along depends on that.
struct Face {
    glm::vec3 n, right, up;
};
// Right and up as a viewer outside the face sees them, so every face reads unmirrored.
constexpr Face kFaces[6] = {
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {-1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
};

float Along(const glm::vec3& axis, const glm::vec3& v) {
    // Picks the half size that belongs to a face direction. The absolute value is needed because
    // half of the faces point along negative axes: (-1, 0, 0) with half size (2, 1, 1) gives 2.
    return std::abs(glm::dot(axis, v));
}

}  // namespace

MeshData MakeBox(const glm::vec3& size, float uv_per_meter) {
    MeshData mesh;
    // Six faces of four vertices: corners are not shared between faces, so each face keeps its own
    // flat normal and uvs.
    mesh.Reserve(24, 36);
    const glm::vec3 h = size * 0.5f;
    for (const Face& f : kFaces) {
        float hr = Along(f.right, h), hu = Along(f.up, h), hn = Along(f.n, h);
        glm::vec3 c = f.n * hn;
        // With a density, uvs follow the real size: a side of 2 at 0.5 per metre spans 0 to 1.
        // Otherwise each face shows the picture once.
        glm::vec2 uv_max = uv_per_meter > 0.f ? glm::vec2(hr, hu) * 2.f * uv_per_meter : glm::vec2(1.f);
        uint32_t a = mesh.AddVertex(c - f.right * hr - f.up * hu, f.n, {0.f, 0.f});
        uint32_t b = mesh.AddVertex(c - f.right * hr + f.up * hu, f.n, {0.f, uv_max.y});
        uint32_t d = mesh.AddVertex(c + f.right * hr + f.up * hu, f.n, uv_max);
        uint32_t e = mesh.AddVertex(c + f.right * hr - f.up * hu, f.n, {uv_max.x, 0.f});
        mesh.AddQuad(a, b, d, e);
    }
    return mesh;
}

MeshData MakeRoundedBox(const glm::vec3& size, float radius, int segments) {
    const glm::vec3 h = size * 0.5f;
    // A radius above the smallest half size would turn the inner box inside out. The size must not
    // be negative, since the upper limit has to be at least 0.
    radius = std::clamp(radius, 0.f, std::min({h.x, h.y, h.z}));
    if (radius <= 1e-5f) return MakeBox(size);
    segments = std::max(segments, 1);
    const glm::vec3 inner = h - glm::vec3(radius);
    MeshData mesh;
    // Face coordinates crowd into the rounded bands: tan spacing gives equal angles on the arc.
    auto coords = [&](float half) {
        std::vector<float> c;
        for (int k = 0; k <= segments; ++k) {
            float phi = glm::quarter_pi<float>() * static_cast<float>(segments - k) / segments;
            // For half 0.5, radius 0.1 and two segments this gives -0.5, -0.441 and -0.4: from the
            // face edge to the start of the flat part.
            c.push_back(-half + radius - radius * std::tan(phi));
        }
        if (half - radius > 1e-5f)
            for (int k = segments; k >= 0; --k) {
                float phi = glm::quarter_pi<float>() * static_cast<float>(segments - k) / segments;
                c.push_back(half - radius + radius * std::tan(phi));
            }
        else
            for (int k = segments - 1; k >= 0; --k) {
                // Without a flat part both bands meet at one coordinate, so this loop starts one
                // step later and avoids a row of cells without width.
                float phi = glm::quarter_pi<float>() * static_cast<float>(segments - k) / segments;
                c.push_back(half - radius + radius * std::tan(phi));
            }
        return c;
    };
    for (const Face& f : kFaces) {
        float hr = Along(f.right, h), hu = Along(f.up, h), hn = Along(f.n, h);
        std::vector<float> cr = coords(hr), cu = coords(hu);
        const auto base = static_cast<uint32_t>(mesh.positions.size());
        for (float v : cu)
            for (float u : cr) {
                glm::vec3 p = f.n * hn + f.right * u + f.up * v;
                // The nearest point of the inner box is the centre of the rounding. Since p lies
                // on the outer face, it is at least one radius away and the normalize never sees
                // zero. Neighbouring faces compute the same position and normal along their common
                // edge, so the seam stays smooth.
                glm::vec3 q = glm::clamp(p, -inner, inner);
                glm::vec3 n = glm::normalize(p - q);
                mesh.AddVertex(q + n * radius, n, {(u + hr) / (2.f * hr), (v + hu) / (2.f * hu)});
            }
        const auto w = static_cast<uint32_t>(cr.size());
        for (uint32_t j = 0; j + 1 < cu.size(); ++j)
            for (uint32_t i = 0; i + 1 < w; ++i) {
                uint32_t a = base + j * w + i;
                // The second corner is one row up and the last one column right, the same turning
                // sense as in MakeBox.
                mesh.AddQuad(a, a + w, a + w + 1, a + 1);
            }
    }
    return mesh;
}

MeshData MakeCone(float bottom_radius, float top_radius, float height, int segments, bool caps) {
    std::vector<glm::vec2> profile;
    const float y0 = -height * 0.5f, y1 = height * 0.5f;
    // A cap is a profile step from the axis out to the rim; an end with radius 0 is already closed
    // and gets none.
    if (caps && bottom_radius > 0.f) profile.emplace_back(0.f, y0);
    profile.emplace_back(bottom_radius, y0);
    profile.emplace_back(top_radius, y1);
    if (caps && top_radius > 0.f) profile.emplace_back(0.f, y1);
    return MakeLathe(profile, segments, 360.f, CreaseOptions{30.f});
}

MeshData MakeCylinder(float radius, float height, int segments, bool caps) {
    return MakeCone(radius, radius, height, segments, caps);
}

MeshData MakeSphere(float radius, int segments, int rings) {
    rings = std::max(rings, 2);
    std::vector<glm::vec2> profile;
    for (int i = 0; i <= rings; ++i) {
        float a = -glm::half_pi<float>() + glm::pi<float>() * static_cast<float>(i) / rings;
        // The poles are set to exactly 0 because the cosine of a rounded half pi is not quite zero
        // and would leave a tiny hole.
        profile.emplace_back(i == 0 || i == rings ? 0.f : radius * std::cos(a), radius * std::sin(a));
    }
    return MakeLathe(profile, segments, 360.f, CreaseOptions{179.f});
}

MeshData MakeTorus(float major, float minor, int segments, int sides) {
    sides = std::max(sides, 3);
    std::vector<glm::vec2> profile;
    // Goes full circle, so the last point repeats the first.
    for (int i = 0; i <= sides; ++i) {
        float a = -glm::half_pi<float>() + glm::two_pi<float>() * static_cast<float>(i) / sides;
        profile.emplace_back(major + minor * std::cos(a), minor * std::sin(a));
    }
    MeshData mesh = MakeLathe(profile, segments, 360.f, CreaseOptions{179.f});
    // The profile's two ends meet at the inner bottom: give them the same normal.
    for (size_t v = 0; v < mesh.positions.size(); ++v) {
        glm::vec3 p = mesh.positions[v];
        glm::vec3 ring_center = glm::length(glm::vec2(p.x, p.z)) > 0.f
                                    ? glm::vec3(glm::normalize(glm::vec2(p.x, p.z)).x * major, 0.f,
                                                glm::normalize(glm::vec2(p.x, p.z)).y * major)
                                    : glm::vec3(0.f);
        // The normal points away from the nearest point on the ring's centre circle: for major 1,
        // the point (1.2, 0, 0) has its centre at (1, 0, 0) and gets (1, 0, 0). It depends on
        // position alone, so coinciding vertices agree.
        mesh.normals[v] = glm::normalize(p - ring_center);
    }
    return mesh;
}

MeshData MakeQuad(const glm::vec2& size) {
    MeshData mesh;
    const glm::vec2 h = size * 0.5f;
    const glm::vec3 n(0.f, 0.f, 1.f);
    // The quad faces +Z, and its viewer sees -X on the right, so u starts at the +X side to keep
    // pictures unmirrored.
    uint32_t a = mesh.AddVertex({h.x, -h.y, 0.f}, n, {0.f, 0.f});
    uint32_t b = mesh.AddVertex({h.x, h.y, 0.f}, n, {0.f, 1.f});
    uint32_t c = mesh.AddVertex({-h.x, h.y, 0.f}, n, {1.f, 1.f});
    uint32_t d = mesh.AddVertex({-h.x, -h.y, 0.f}, n, {1.f, 0.f});
    mesh.AddQuad(a, b, c, d);
    return mesh;
}

MeshData MakeGrid(const glm::vec2& size, int nx, int nz, float uv_per_meter,
                  const std::function<float(float, float)>& height) {
    MeshData mesh;
    nx = std::max(nx, 1);
    nz = std::max(nz, 1);
    mesh.Reserve(static_cast<size_t>(nx + 1) * (nz + 1), static_cast<size_t>(nx) * nz * 6);
    const float dx = size.x / nx, dz = size.y / nz;
    auto h = [&](float x, float z) { return height ? height(x, z) : 0.f; };
    for (int i = 0; i <= nx; ++i)
        for (int j = 0; j <= nz; ++j) {
            float x = -size.x * 0.5f + dx * i, z = -size.y * 0.5f + dz * j;
            glm::vec3 n(0.f, 1.f, 0.f);
            if (height) {
                // The slope is taken between points a quarter cell to either side, so on the
                // border `height` is also asked for values just outside the grid and must accept
                // them. A height of 0.5 * x gives the direction (-0.5, 1, 0).
                float ex = 0.25f * dx, ez = 0.25f * dz;
                n = glm::normalize(glm::vec3((h(x - ex, z) - h(x + ex, z)) / (2.f * ex), 1.f,
                                             (h(x, z - ez) - h(x, z + ez)) / (2.f * ez)));
            }
            glm::vec2 uv = uv_per_meter > 0.f
                               ? glm::vec2(x + size.x * 0.5f, z + size.y * 0.5f) * uv_per_meter
                               : glm::vec2(static_cast<float>(i) / nx, static_cast<float>(j) / nz);
            mesh.AddVertex({x, h(x, z), z}, n, uv);
        }
    // Vertices run along z first, so the next step in x is nz + 1 further on: with nz = 4, vertex
    // 0 has neighbours 1 in z and 5 in x.
    const auto w = static_cast<uint32_t>(nz + 1);
    for (uint32_t i = 0; i < static_cast<uint32_t>(nx); ++i)
        for (uint32_t j = 0; j < static_cast<uint32_t>(nz); ++j) {
            uint32_t a = i * w + j;
            mesh.AddQuad(a, a + 1, a + w + 1, a + w);
        }
    return mesh;
}

}  // namespace ts
