/*
 * Holds triangle geometry on the CPU, keeps its bounds, derives normals and tangents from it,
 * checks it and joins several meshes into one. Data comes in through the setters, which replace a
 * whole array and take a new version number, or through UpdateVertices, which overwrites a run of
 * vertices and remembers which run it was. A user holding a copy compares versions and asks
 * ChangedOnlyVertices whether that run is enough to catch up. Setters accept arrays of any length,
 * so attributes may disagree with the vertices until all are set; Validate reports that. Tangents
 * depend on normals and UVs, so they are computed last.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>

#include "platform/render/texture.h"

namespace ts {

namespace {
// Lets triangles() return a reference even for a submesh that does not exist.
const std::vector<uint32_t> kNoTriangles;
}

// Records a change that a vertex range cannot describe. Zeroing range_base_ drops any pending
// range, so ChangedOnlyVertices answers false until the next UpdateVertices; otherwise a new UV
// array or index list could be missed by a user that copies only the range.
void Mesh::MarkChanged() {
    version_ = NextRenderVersion();
    range_base_ = 0;
}

// Everything is checked before the first write, so a rejected call leaves data and version
// untouched. Empty normals are allowed and leave the stored ones as they are; given normals need
// one per vertex and a full normal array to write into.
bool Mesh::UpdateVertices(int first, std::span<const glm::vec3> vertices, std::span<const glm::vec3> normals) {
    const size_t end = static_cast<size_t>(first) + vertices.size();
    if (first < 0 || end > vertices_.size() || (!normals.empty() && normals.size() != vertices.size()) ||
        (!normals.empty() && normals_.size() != vertices_.size()))
        return false;
    std::copy(vertices.begin(), vertices.end(), vertices_.begin() + first);
    std::copy(normals.begin(), normals.end(), normals_.begin() + first);
    // The old positions are not taken out of the bounds, so these can become larger than the mesh.
    // RecalculateBounds makes them tight again.
    for (const glm::vec3& v : vertices) bounds_.Encapsulate(v);
    const int count = static_cast<int>(vertices.size());
    // The first update since a full change starts a range and keeps the version before it, the
    // oldest copy that the range can bring up to date.
    if (range_base_ == 0) {
        range_base_ = version_;
        range_ = {first, count};
    } else {
        // One range covers all updates, including untouched vertices between them: vertices 10 to
        // 13 followed by 20 and 21 turn {10, 4} into {10, 12}.
        const int lo = std::min(range_.first, first);
        const int hi = std::max(range_.first + range_.count, first + count);
        range_ = {lo, hi - lo};
    }
    version_ = NextRenderVersion();
    return true;
}

// A copy older than range_base_ lacks changes made before the range began, so it needs everything.
// A copy taken in the middle of the updates gets the whole range, which may be more than it lacks
// but never less.
bool Mesh::ChangedOnlyVertices(uint64_t uploaded, VertexRange& range) const {
    if (range_base_ == 0 || uploaded < range_base_) return false;
    range = range_;
    return true;
}

void Mesh::SetVertices(std::vector<glm::vec3> vertices) {
    vertices_ = std::move(vertices);
    RecalculateBounds();
    MarkChanged();
}
void Mesh::SetNormals(std::vector<glm::vec3> normals) {
    normals_ = std::move(normals);
    MarkChanged();
}
void Mesh::SetUv(std::vector<glm::vec2> uv) {
    uv_ = std::move(uv);
    MarkChanged();
}
void Mesh::SetUv2(std::vector<glm::vec2> uv2) {
    uv2_ = std::move(uv2);
    MarkChanged();
}
void Mesh::SetColors(std::vector<Color> colors) {
    colors_ = std::move(colors);
    MarkChanged();
}
void Mesh::SetTangents(std::vector<glm::vec4> tangents) {
    tangents_ = std::move(tangents);
    MarkChanged();
}

void Mesh::SetSubMeshCount(int count) {
    submeshes_.resize(static_cast<size_t>(std::max(count, 0)));
    MarkChanged();
}

// A negative submesh is ignored without a new version. Indices are not compared with the vertex
// count here, so triangles may be set before the vertices; the recalculations skip triangles that
// point outside.
void Mesh::SetTriangles(std::vector<uint32_t> indices, int submesh) {
    if (submesh < 0) return;
    if (static_cast<size_t>(submesh) >= submeshes_.size()) submeshes_.resize(submesh + 1);
    submeshes_[submesh] = std::move(indices);
    MarkChanged();
}

// The reference points into the submesh list, so it must not be kept across a call that resizes or
// clears that list.
const std::vector<uint32_t>& Mesh::triangles(int submesh) const {
    if (submesh < 0 || static_cast<size_t>(submesh) >= submeshes_.size()) return kNoTriangles;
    return submeshes_[submesh];
}

std::vector<uint32_t> Mesh::AllTriangles() const {
    std::vector<uint32_t> out;
    size_t total = 0;
    for (auto& s : submeshes_) total += s.size();
    out.reserve(total);
    for (auto& s : submeshes_) out.insert(out.end(), s.begin(), s.end());
    return out;
}

// Divides per submesh, so leftover indices in one do not combine with those of the next: two
// submeshes of 4 indices give 2 triangles, not 8 / 3.
int Mesh::triangleCount() const {
    size_t n = 0;
    for (auto& s : submeshes_) n += s.size() / 3;
    return static_cast<int>(n);
}

int Mesh::triangleCount(int submesh) const {
    return static_cast<int>(triangles(submesh).size() / 3);
}

void Mesh::RecalculateNormals() {
    std::vector<glm::vec3> sum(vertices_.size(), glm::vec3(0.f));
    const uint32_t n = static_cast<uint32_t>(vertices_.size());
    for (auto& s : submeshes_) {
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            uint32_t ia = s[i], ib = s[i + 1], ic = s[i + 2];
            if (ia >= n || ib >= n || ic >= n) continue;
            // The unnormalised cross product weights each face by its area.
            glm::vec3 face = glm::cross(vertices_[ib] - vertices_[ia], vertices_[ic] - vertices_[ia]);
            sum[ia] += face;
            sum[ib] += face;
            sum[ic] += face;
        }
    }
    // A vertex with no usable face, or whose faces cancel out, has no direction to normalise; it
    // gets straight up instead of a division by zero.
    for (auto& v : sum) {
        float len = glm::length(v);
        v = len > 0.f ? v / len : glm::vec3(0.f, 1.f, 0.f);
    }
    normals_ = std::move(sum);
    MarkChanged();
}

// Solves each triangle's edges for the directions in which u and v grow, sums them per vertex,
// then makes the tangent perpendicular to the normal. Without a UV and a normal for each vertex it
// returns and leaves the old tangents in place.
void Mesh::RecalculateTangents() {
    const size_t n = vertices_.size();
    if (uv_.size() != n || normals_.size() != n) return;
    std::vector<glm::vec3> tan(n, glm::vec3(0.f)), bitan(n, glm::vec3(0.f));
    for (auto& s : submeshes_) {
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            uint32_t ia = s[i], ib = s[i + 1], ic = s[i + 2];
            if (ia >= n || ib >= n || ic >= n) continue;
            glm::vec3 e1 = vertices_[ib] - vertices_[ia], e2 = vertices_[ic] - vertices_[ia];
            glm::vec2 d1 = uv_[ib] - uv_[ia], d2 = uv_[ic] - uv_[ia];
            float det = d1.x * d2.y - d2.x * d1.y;
            // The triangle has almost no area in UV space, so u and v have no direction on it and
            // 1 / det would blow up.
            if (std::fabs(det) < 1e-12f) continue;
            float r = 1.f / det;
            glm::vec3 t = (e1 * d2.y - e2 * d1.y) * r;
            glm::vec3 b = (e2 * d1.x - e1 * d2.x) * r;
            for (uint32_t k : {ia, ib, ic}) {
                tan[k] += t;
                bitan[k] += b;
            }
        }
    }
    // Vertices that end up without a usable tangent keep this default, which need not be
    // perpendicular to their normal.
    tangents_.assign(n, glm::vec4(1.f, 0.f, 0.f, 1.f));
    for (size_t i = 0; i < n; ++i) {
        glm::vec3 nn = normals_[i];
        glm::vec3 t = tan[i] - nn * glm::dot(nn, tan[i]);
        float len = glm::length(t);
        if (len < 1e-12f) continue;
        t /= len;
        // The sign tells mirrored UVs apart. With normal (0,0,1), edges along x and y and u
        // growing along +x, the cross product and the bitangent are both (0,1,0), so w is 1. With
        // u growing along -x the cross product becomes (0,-1,0) and w is -1.
        float w = glm::dot(glm::cross(nn, t), bitan[i]) < 0.f ? -1.f : 1.f;
        tangents_[i] = glm::vec4(t, w);
    }
    MarkChanged();
}

// Takes in every vertex, whether or not a triangle uses it. The version stays as it is.
void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds{};
        return;
    }
    glm::vec3 mn = vertices_[0], mx = vertices_[0];
    for (auto& v : vertices_) {
        mn = glm::min(mn, v);
        mx = glm::max(mx, v);
    }
    bounds_.SetMinMax(mn, mx);
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    uv2_.clear();
    colors_.clear();
    tangents_.clear();
    submeshes_.clear();
    bounds_ = Bounds{};
    MarkChanged();
}

// Stops at the first problem and writes it to `why`, which may be null and is left alone on
// success.
bool Mesh::Validate(std::string* why) const {
    auto fail = [why](std::string text) {
        if (why) *why = std::move(text);
        return false;
    };
    const size_t n = vertices_.size();
    auto check_len = [n](size_t len) { return len == 0 || len == n; };
    if (!check_len(normals_.size())) return fail("normals do not match the vertex count");
    if (!check_len(uv_.size())) return fail("uv does not match the vertex count");
    if (!check_len(uv2_.size())) return fail("uv2 does not match the vertex count");
    if (!check_len(colors_.size())) return fail("colors do not match the vertex count");
    if (!check_len(tangents_.size())) return fail("tangents do not match the vertex count");
    for (size_t i = 0; i < n; ++i)
        if (!std::isfinite(vertices_[i].x) || !std::isfinite(vertices_[i].y) ||
            !std::isfinite(vertices_[i].z))
            return fail("vertex " + std::to_string(i) + " is not a finite position");
    for (size_t s = 0; s < submeshes_.size(); ++s) {
        if (submeshes_[s].size() % 3 != 0)
            return fail("submesh " + std::to_string(s) + " has an index count that is not a multiple of 3");
        for (uint32_t idx : submeshes_[s])
            if (idx >= n)
                return fail("submesh " + std::to_string(s) + " has index " + std::to_string(idx) +
                            " beyond " + std::to_string(n) + " vertices");
    }
    return true;
}

// Runs over the pieces twice: first to learn which attributes occur and how much to reserve, then
// to append. Pieces without a mesh are skipped and add no submesh, so without merging the later
// submeshes move up by one place for each list a skipped piece would have given.
Mesh Mesh::Combine(std::span<const CombineInstance> pieces, bool merge_submeshes) {
    bool any_normals = false, any_uv = false, any_uv2 = false, any_colors = false, any_tangents = false;
    size_t total = 0;
    for (auto& p : pieces) {
        if (!p.mesh) continue;
        total += p.mesh->vertices_.size();
        any_normals |= !p.mesh->normals_.empty();
        any_uv |= !p.mesh->uv_.empty();
        any_uv2 |= !p.mesh->uv2_.empty();
        any_colors |= !p.mesh->colors_.empty();
        any_tangents |= !p.mesh->tangents_.empty();
    }
    std::vector<glm::vec3> verts, norms;
    std::vector<glm::vec2> uv, uv2;
    std::vector<Color> cols;
    std::vector<glm::vec4> tans;
    verts.reserve(total);
    if (any_normals) norms.reserve(total);
    if (any_uv) uv.reserve(total);
    if (any_uv2) uv2.reserve(total);
    if (any_colors) cols.reserve(total);
    if (any_tangents) tans.reserve(total);
    std::vector<std::vector<uint32_t>> subs;
    if (merge_submeshes) {
        size_t indices = 0;
        for (auto& p : pieces)
            if (p.mesh)
                for (int s = 0; s < p.mesh->subMeshCount(); ++s)
                    if (p.subMeshIndex < 0 || s == p.subMeshIndex) indices += p.mesh->submeshes_[static_cast<size_t>(s)].size();
        subs.resize(1);
        subs[0].reserve(indices);
    }
    for (auto& p : pieces) {
        if (!p.mesh) continue;
        const Mesh& m = *p.mesh;
        const uint32_t base = static_cast<uint32_t>(verts.size());
        // Keeps normals perpendicular under uneven scale. Scaling x by 2 turns the surface
        // direction (1,-1,0) into (2,-1,0); the normal (1,1,0) becomes (0.5,1,0), whose dot
        // product with it is still 0.
        const glm::mat3 normal_matrix = glm::inverseTranspose(glm::mat3(p.transform));
        const size_t n = m.vertices_.size();
        auto add_vertex = [&](size_t i) {
            verts.push_back(glm::vec3(p.transform * glm::vec4(m.vertices_[i], 1.f)));
            if (any_normals) {
                glm::vec3 nn = m.normals_.size() == n ? normal_matrix * m.normals_[i] : glm::vec3(0.f);
                float len = glm::length(nn);
                norms.push_back(len > 0.f ? nn / len : nn);
            }
            if (any_uv) uv.push_back(m.uv_.size() == n ? m.uv_[i] : glm::vec2(0.f));
            if (any_uv2) uv2.push_back(m.uv2_.size() == n ? m.uv2_[i] : glm::vec2(0.f));
            if (any_colors) cols.push_back(m.colors_.size() == n ? m.colors_[i] : colors::kWhite);
            if (any_tangents) {
                glm::vec4 t = m.tangents_.size() == n ? m.tangents_[i] : glm::vec4(0.f);
                // Tangents lie in the surface, so they follow the plain matrix, unlike normals.
                // The bitangent sign in w is passed through.
                glm::vec3 d = glm::mat3(p.transform) * glm::vec3(t);
                float len = glm::length(d);
                tans.push_back(glm::vec4(len > 0.f ? d / len : d, t.w));
            }
        };
        auto out_list = [&]() -> std::vector<uint32_t>& {
            if (merge_submeshes) return subs[0];
            subs.emplace_back();
            return subs.back();
        };
        if (p.subMeshIndex >= 0 && m.subMeshCount() > 1) {
            // One submesh of several (one material of a piece of scenery): only the vertices it
            // uses, so a mesh of three materials is not copied three times over.
            if (p.subMeshIndex >= m.subMeshCount()) continue;
            constexpr uint32_t kUnused = ~0u;
            // Maps each source vertex to its place in the output, so shared vertices stay shared.
            // With 100 vertices already written, indices 5, 7, 5 become 100, 101, 100 and two
            // vertices are added.
            std::vector<uint32_t> remap(n, kUnused);
            std::vector<uint32_t>& out = out_list();
            for (uint32_t idx : m.submeshes_[static_cast<size_t>(p.subMeshIndex)]) {
                if (idx >= n) {  // a broken mesh stays as broken as it came (Validate tells)
                    out.push_back(idx + base);
                    continue;
                }
                if (remap[idx] == kUnused) {
                    remap[idx] = static_cast<uint32_t>(verts.size());
                    add_vertex(idx);
                }
                out.push_back(remap[idx]);
            }
            continue;
        }
        for (size_t i = 0; i < n; ++i) add_vertex(i);
        for (int s = 0; s < m.subMeshCount(); ++s) {
            if (p.subMeshIndex >= 0 && s != p.subMeshIndex) continue;
            std::vector<uint32_t>& out = out_list();
            for (uint32_t idx : m.submeshes_[s]) out.push_back(idx + base);
        }
    }
    Mesh result;
    result.vertices_ = std::move(verts);
    result.normals_ = std::move(norms);
    result.uv_ = std::move(uv);
    result.uv2_ = std::move(uv2);
    result.colors_ = std::move(cols);
    result.tangents_ = std::move(tans);
    result.submeshes_ = std::move(subs);
    // The arrays were moved in without the setters, so bounds and version have to be brought up to
    // date here.
    result.RecalculateBounds();
    result.MarkChanged();
    return result;
}

}  // namespace ts
