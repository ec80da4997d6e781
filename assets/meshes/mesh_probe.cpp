/*
 * Casts axis-aligned lines at a mesh and lays new surface pieces where they land. A cast flattens
 * the mesh along its axis through Across, looks up one grid cell, tests the triangles listed there
 * and keeps the hit nearest to the viewer. Grids are built per axis on the first cast that needs
 * them and then reused, which is why the mesh must not change. ProjectPatch and ProjectOutline
 * sample the probe at many points, join the points that hit into triangles, and finally turn the
 * winding toward the viewer.
 */
#include "assets/meshes/mesh_probe.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace ts {

namespace {

// Cells along each side of a grid, so one axis uses 48 x 48 = 2304 buckets whatever the mesh size.
constexpr int kGridCells = 48;

// Unit vectors right and up for a viewer looking along the cast, in the cast's (a, b) coordinates:
// returns whether `a` grows to the viewer's right.
bool AGrowsRight(int axis, float sign) {
    // Looking along -Z the viewer's right is -X; along +Z it is +X. Looking along -X, right is +Z;
    // along +X it is -Z. Looking down (-Y) with the car's front up, right is +X.
    switch (axis) {
        case 0:
            return sign < 0.f;
        case 1:
            return sign < 0.f;
        default:
            return sign > 0.f;
    }
}

}  // namespace

// Drops the coordinate along the cast. Build and Cast both go through this mapping, so its order
// must match the (a, b) that callers pass; for X and Z casts the second value is the height.
glm::vec2 MeshProbe::Across(int axis, const glm::vec3& p) {
    switch (axis) {
        case 0:
            return {p.z, p.y};
        case 1:
            return {p.x, p.z};
        default:
            return {p.x, p.y};
    }
}

MeshProbe::MeshProbe(const MeshData& mesh) : mesh_(mesh) {}

void MeshProbe::Build(int axis) const {
    Grid& g = grids_[axis];
    // Set before the empty check, so a mesh without vertices is not examined again; its cell list
    // stays empty, which Cast reports as a miss.
    g.built = true;
    if (mesh_.positions.empty()) return;
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const auto& p : mesh_.positions) {
        glm::vec2 q = Across(axis, p);
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    }
    g.nx = g.ny = kGridCells;
    g.min = lo;
    // The lower limit keeps a mesh that is flat across one direction from giving a zero cell size,
    // which the code divides by. A mesh 2.4 wide gets cells of 0.05.
    g.cell = glm::max((hi - lo) / static_cast<float>(kGridCells), glm::vec2(1e-5f));
    g.cells.assign(static_cast<size_t>(g.nx * g.ny), {});
    for (uint32_t t = 0; t + 2 < mesh_.indices.size(); t += 3) {
        glm::vec2 a = Across(axis, mesh_.positions[mesh_.indices[t]]);
        glm::vec2 b = Across(axis, mesh_.positions[mesh_.indices[t + 1]]);
        glm::vec2 c = Across(axis, mesh_.positions[mesh_.indices[t + 2]]);
        glm::vec2 tmin = glm::min(a, glm::min(b, c)), tmax = glm::max(a, glm::max(b, c));
        // A triangle is listed in each cell its bounding rectangle touches, so a cast has to look
        // in just one cell. The clamp matters at the far edge, where the division can give 48 and
        // the last cell is 47.
        int x0 = std::clamp(static_cast<int>((tmin.x - g.min.x) / g.cell.x), 0, g.nx - 1);
        int x1 = std::clamp(static_cast<int>((tmax.x - g.min.x) / g.cell.x), 0, g.nx - 1);
        int y0 = std::clamp(static_cast<int>((tmin.y - g.min.y) / g.cell.y), 0, g.ny - 1);
        int y1 = std::clamp(static_cast<int>((tmax.y - g.min.y) / g.cell.y), 0, g.ny - 1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) g.cells[static_cast<size_t>(y * g.nx + x)].push_back(t);
    }
}

std::optional<ProbeHit> MeshProbe::Cast(int axis, float sign, float a, float b) const {
    if (!grids_[axis].built) Build(axis);
    const Grid& g = grids_[axis];
    if (g.cells.empty()) return std::nullopt;
    // Rounds down rather than toward zero: a point slightly before the grid gives -1 and is
    // rejected, where a plain cast to int would put it in cell 0.
    int cx = static_cast<int>(std::floor((a - g.min.x) / g.cell.x));
    int cy = static_cast<int>(std::floor((b - g.min.y) / g.cell.y));
    if (cx < 0 || cy < 0 || cx >= g.nx || cy >= g.ny) return std::nullopt;
    std::optional<ProbeHit> best;
    float best_depth = 0.f;
    const glm::vec2 q(a, b);
    for (uint32_t t : g.cells[static_cast<size_t>(cy * g.nx + cx)]) {
        const uint32_t i0 = mesh_.indices[t], i1 = mesh_.indices[t + 1], i2 = mesh_.indices[t + 2];
        glm::vec2 p0 = Across(axis, mesh_.positions[i0]);
        glm::vec2 p1 = Across(axis, mesh_.positions[i1]);
        glm::vec2 p2 = Across(axis, mesh_.positions[i2]);
        // Twice the signed area of the flattened triangle. Near zero it is seen edge-on and has no
        // usable weights. The weights below are divided by this value, so its sign cancels and
        // triangles of either winding can be hit.
        float det = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
        if (std::abs(det) < 1e-12f) continue;
        float w1 = ((q.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (q.y - p0.y)) / det;
        float w2 = ((p1.x - p0.x) * (q.y - p0.y) - (q.x - p0.x) * (p1.y - p0.y)) / det;
        float w0 = 1.f - w1 - w2;
        // Slightly negative weights still count as inside, so a line through an edge shared by two
        // triangles does not slip between them through rounding.
        constexpr float kEdge = -1e-5f;
        if (w0 < kEdge || w1 < kEdge || w2 < kEdge) continue;
        glm::vec3 p = mesh_.positions[i0] * w0 + mesh_.positions[i1] * w1 + mesh_.positions[i2] * w2;
        // Casting in direction `sign` from far away, the first surface has the largest -sign * depth.
        float depth = -sign * p[axis];
        // Casting down (sign -1), depth equals the height, so a surface at 1.4 replaces one at
        // 0.3. On equal depth the earlier triangle stays.
        if (best && depth <= best_depth) continue;
        // Blends the three vertex normals, so the mesh needs a normal for each position before it
        // is probed. Normals that cancel out fall back to straight up.
        glm::vec3 n = mesh_.normals[i0] * w0 + mesh_.normals[i1] * w1 + mesh_.normals[i2] * w2;
        float len = glm::length(n);
        best = ProbeHit{p, len > 1e-6f ? n / len : glm::vec3(0.f, 1.f, 0.f)};
        best_depth = depth;
    }
    return best;
}

MeshData ProjectPatch(const MeshProbe& probe, int axis, float sign, glm::vec2 lo, glm::vec2 hi, int nx,
                      int ny, float lift, float min_facing) {
    MeshData mesh;
    nx = std::max(nx, 1);
    ny = std::max(ny, 1);
    const bool right = AGrowsRight(axis, sign);
    // Maps each grid point to its vertex in the patch; -1 means the point was dropped and has no
    // vertex.
    std::vector<int> index(static_cast<size_t>((nx + 1) * (ny + 1)), -1);
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i) {
            float fa = static_cast<float>(i) / nx, fb = static_cast<float>(j) / ny;
            float a = lo.x + (hi.x - lo.x) * fa, b = lo.y + (hi.y - lo.y) * fb;
            auto hit = probe.Cast(axis, sign, a, b);
            // The product is 1 where the surface faces the viewer squarely and 0 where it is
            // edge-on. The default limit of 0.3 drops surfaces tilted by more than about 72
            // degrees.
            if (!hit || -sign * hit->normal[axis] < min_facing) continue;
            // Seen from the top, "up" in the picture is the +Z end; otherwise it is +Y (b).
            glm::vec2 uv(right ? fa : 1.f - fa, fb);
            index[static_cast<size_t>(j * (nx + 1) + i)] =
                static_cast<int>(mesh.AddVertex(hit->point + hit->normal * lift, hit->normal, uv));
        }
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            int v00 = index[static_cast<size_t>(j * (nx + 1) + i)];
            int v10 = index[static_cast<size_t>(j * (nx + 1) + i + 1)];
            int v01 = index[static_cast<size_t>((j + 1) * (nx + 1) + i)];
            int v11 = index[static_cast<size_t>((j + 1) * (nx + 1) + i + 1)];
            // A cell needs all four corners, so the patch border follows whole cells; a finer grid
            // follows the edge of the body more closely.
            if (v00 < 0 || v10 < 0 || v01 < 0 || v11 < 0) continue;
            mesh.AddQuad(static_cast<uint32_t>(v00), static_cast<uint32_t>(v01), static_cast<uint32_t>(v11),
                         static_cast<uint32_t>(v10));
        }
    // The winding above faces a viewer for whom `a` grows to the right; turn it for the others.
    glm::vec3 toward_viewer(0.f);
    toward_viewer[axis] = -sign;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const glm::vec3& p0 = mesh.positions[mesh.indices[t]];
        glm::vec3 n =
            glm::cross(mesh.positions[mesh.indices[t + 1]] - p0, mesh.positions[mesh.indices[t + 2]] - p0);
        if (glm::dot(n, toward_viewer) < 0.f) std::swap(mesh.indices[t + 1], mesh.indices[t + 2]);
    }
    return mesh;
}

MeshData ProjectOutline(const MeshProbe& probe, int axis, float sign, const std::vector<glm::vec2>& outline,
                        int rings, float lift, float min_facing) {
    MeshData mesh;
    // Fewer than three points enclose no area, so the result is an empty mesh.
    if (outline.size() < 3) return mesh;
    rings = std::max(rings, 1);
    glm::vec2 center(0.f), lo(1e30f), hi(-1e30f);
    for (const auto& p : outline) {
        center += p;
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // The average of the outline points, not the middle of their bounding box. Straight lines from
    // here to the outline must stay inside it, or the rings would overlap.
    center /= static_cast<float>(outline.size());
    const glm::vec2 span = glm::max(hi - lo, glm::vec2(1e-6f));
    const bool right = AGrowsRight(axis, sign);
    const size_t n = outline.size();
    // index[r][k]: ring r (0 = the centre, one vertex) point k.
    std::vector<std::vector<int>> index(static_cast<size_t>(rings + 1));
    for (int r = 0; r <= rings; ++r) {
        float f = static_cast<float>(r) / rings;
        size_t count = r == 0 ? 1 : n;
        for (size_t k = 0; k < count; ++k) {
            // Each ring is the outline shrunk toward the centre: with two rings, f is 0, 0.5 and
            // 1, so the last ring lies on the outline itself.
            glm::vec2 q = r == 0 ? center : center + (outline[k] - center) * f;
            auto hit = probe.Cast(axis, sign, q.x, q.y);
            int id = -1;
            if (hit && -sign * hit->normal[axis] >= min_facing) {
                // Uvs are measured over the bounding box of the outline, so the picture keeps its
                // layout and the outline cuts a shape out of it.
                glm::vec2 t = (q - lo) / span;
                glm::vec2 uv(right ? t.x : 1.f - t.x, t.y);
                id = static_cast<int>(mesh.AddVertex(hit->point + hit->normal * lift, hit->normal, uv));
            }
            index[static_cast<size_t>(r)].push_back(id);
        }
    }
    // Skips a triangle when one of its corners was dropped. Unlike in ProjectPatch, the other half
    // of a ring cell can survive.
    auto tri = [&](int a, int b, int c) {
        if (a >= 0 && b >= 0 && c >= 0)
            mesh.AddTriangle(static_cast<uint32_t>(a), static_cast<uint32_t>(b), static_cast<uint32_t>(c));
    };
    // The innermost ring is a fan around the centre vertex; with one ring this is the whole mesh.
    // The modulo joins the last point back to the first.
    for (size_t k = 0; k < n; ++k) tri(index[0][0], index[1][k], index[1][(k + 1) % n]);
    for (int r = 1; r < rings; ++r)
        for (size_t k = 0; k < n; ++k) {
            int a = index[static_cast<size_t>(r)][k], b = index[static_cast<size_t>(r)][(k + 1) % n];
            int c = index[static_cast<size_t>(r + 1)][(k + 1) % n], d = index[static_cast<size_t>(r + 1)][k];
            tri(a, d, c);
            tri(a, c, b);
        }
    glm::vec3 toward_viewer(0.f);
    toward_viewer[axis] = -sign;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const glm::vec3& p0 = mesh.positions[mesh.indices[t]];
        glm::vec3 nrm =
            glm::cross(mesh.positions[mesh.indices[t + 1]] - p0, mesh.positions[mesh.indices[t + 2]] - p0);
        // Settled per triangle, so the outline may be listed in either direction.
        if (glm::dot(nrm, toward_viewer) < 0.f) std::swap(mesh.indices[t + 1], mesh.indices[t + 2]);
    }
    return mesh;
}

}  // namespace ts
