/*
 * Builds meshes by placing a 2D outline at a series of stations and joining neighbouring stations
 * with quads. Extrusion, lathe and sweep turn their outline into a Ring, which settles normals and
 * creases once, and give EmitRingSurface a callback that puts the ring in space; a tube is a sweep
 * of a circle. The loft joins its sections point by point instead and computes its normals from
 * the finished triangles. Caps get their own vertices from AddCap after the sides, so they can
 * keep flat normals. Outline direction matters throughout, since both normals and triangle winding
 * follow from it.
 */
#include "assets/meshes/profile_mesh.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

namespace ts {

namespace {

// One vertex of an outline as the surface sees it: creases split a point into two entries.
struct RingEntry {
    glm::vec2 p;
    glm::vec2 n;
    float s;  // distance along the outline, 0..1
};
// Indices into Ring::entries, running from a to b in the direction of the outline.
struct RingEdge {
    uint32_t a, b;
};
struct Ring {
    std::vector<RingEntry> entries;
    std::vector<RingEdge> edges;
};

// Each point is compared with the last one kept, so a run of equal points leaves one. A closed
// outline also loses a last point that equals the first: a square given with five points comes
// back with four.
std::vector<glm::vec2> WithoutRepeats(std::span<const glm::vec2> points, bool closed) {
    std::vector<glm::vec2> out;
    out.reserve(points.size());
    for (const auto& p : points)
        if (out.empty() || glm::distance(out.back(), p) > 1e-6f) out.push_back(p);
    if (closed && out.size() > 1 && glm::distance(out.front(), out.back()) <= 1e-6f) out.pop_back();
    return out;
}

// Turns the direction by 90 degrees clockwise. The bottom edge of a counter-clockwise square runs
// along (1, 0) and gets (0, -1), which points out of the shape. An edge without length gets (0, 1)
// rather than a division by zero.
glm::vec2 EdgeNormal(const glm::vec2& a, const glm::vec2& b) {
    glm::vec2 d = b - a;
    glm::vec2 n(d.y, -d.x);
    float len = glm::length(n);
    return len > 0.f ? n / len : glm::vec2(0.f, 1.f);
}

// The surface normal lies to the right of the direction of travel along the outline.
Ring BuildRing(std::span<const glm::vec2> raw, bool closed, float crease_degrees) {
    Ring ring;
    std::vector<glm::vec2> pts = WithoutRepeats(raw, closed);
    const size_t n = pts.size();
    if (n < 2) return ring;
    // A closed outline has an extra edge from the last point back to the first.
    const size_t edge_count = closed ? n : n - 1;
    std::vector<glm::vec2> edge_n(edge_count);
    std::vector<float> length_at(n + 1, 0.f);
    for (size_t e = 0; e < edge_count; ++e) {
        edge_n[e] = EdgeNormal(pts[e], pts[(e + 1) % n]);
        length_at[e + 1] = length_at[e] + glm::distance(pts[e], pts[(e + 1) % n]);
    }
    // The lower limit keeps the division by total below from dividing by zero.
    const float total = std::max(length_at[edge_count], 1e-6f);
    // Angles are compared through their cosines: 40 degrees gives about 0.77, and the normals at a
    // square corner have a dot product of 0, so that corner is split.
    const float cos_crease = std::cos(glm::radians(crease_degrees));

    // For each point: the entry used by the edge arriving at it and by the edge leaving it.
    std::vector<uint32_t> arrive(n, UINT32_MAX), leave(n, UINT32_MAX);
    for (size_t i = 0; i < n; ++i) {
        const bool has_in = closed || i > 0;
        const bool has_out = closed || i + 1 < n;
        const float s = (i == 0 ? 0.f : length_at[i]) / total;
        // Edge i leaves point i and edge i - 1 arrives at it. The modulo makes the last edge
        // arrive at point 0 of a closed outline.
        glm::vec2 nin = has_in ? edge_n[(i + edge_count - 1) % edge_count] : glm::vec2(0.f);
        glm::vec2 nout = has_out ? edge_n[i % edge_count] : glm::vec2(0.f);
        // On a gentle bend both edges share one entry with the averaged normal, which makes the
        // shading run smoothly across the point.
        if (has_in && has_out && glm::dot(nin, nout) >= cos_crease) {
            glm::vec2 avg = glm::normalize(nin + nout);
            arrive[i] = leave[i] = static_cast<uint32_t>(ring.entries.size());
            ring.entries.push_back({pts[i], avg, s});
        } else {
            // A hard corner gets two entries at the same place, one for each edge's normal. An end
            // of an open outline has one edge and so gets one entry.
            if (has_in) {
                arrive[i] = static_cast<uint32_t>(ring.entries.size());
                ring.entries.push_back({pts[i], nin, s});
            }
            if (has_out) {
                leave[i] = static_cast<uint32_t>(ring.entries.size());
                ring.entries.push_back({pts[i], nout, s});
            }
        }
    }
    for (size_t e = 0; e < edge_count; ++e) {
        // An edge starts at the entry its first point uses for leaving and ends at the one its
        // second point uses for arriving, so each side of a crease keeps its own normal.
        uint32_t a = leave[e];
        uint32_t b = arrive[(e + 1) % n];
        ring.edges.push_back({a, b});
    }
    // The closing edge of a closed ring ends at s = 1, not back at 0.
    if (closed) {
        // Point 0 was stored with s = 0, so without this the closing edge would run the texture
        // backwards over the whole outline. The entry is copied, not changed, because on a smooth
        // corner the first edge uses it too. A square with four hard corners ends up with 8 + 1
        // entries.
        uint32_t b = ring.edges.back().b;
        if (ring.entries[b].s == 0.f) {
            RingEntry copy = ring.entries[b];
            copy.s = 1.f;
            ring.edges.back().b = static_cast<uint32_t>(ring.entries.size());
            ring.entries.push_back(copy);
        }
    }
    return ring;
}

// Emits the ring at every station and joins consecutive stations with quads.
template <typename Place>
void EmitRingSurface(MeshData& mesh, const Ring& ring, int stations, Place&& place) {
    // The mesh may already hold vertices, so all indices are offset by the count found on entry.
    const auto base = static_cast<uint32_t>(mesh.positions.size());
    const auto count = static_cast<uint32_t>(ring.entries.size());
    for (int k = 0; k < stations; ++k)
        for (const auto& entry : ring.entries) {
            glm::vec3 p, n;
            glm::vec2 uv;
            place(k, entry, p, n, uv);
            mesh.AddVertex(p, n, uv);
        }
    for (int k = 0; k + 1 < stations; ++k)
        for (const auto& edge : ring.edges) {
            // Corners a and b lie on station k, with c and d opposite b and a on the next one.
            // This order makes the triangles face along the ring normals when a counter-clockwise
            // ring moves towards +Z, and when a lathe profile going up turns from +X towards +Z.
            uint32_t a = base + k * count + edge.a, b = base + k * count + edge.b;
            uint32_t c = base + (k + 1) * count + edge.b, d = base + (k + 1) * count + edge.a;
            // Ends of a lathe sit on the axis: skip the triangle that has no area.
            bool ab_same = mesh.positions[a] == mesh.positions[d];
            // When b and c coincide the triangle a, b, c collapses; when a and d coincide it is a,
            // c, d. A point at radius 0 lands on the same spot at every station, so the exact
            // comparison finds it.
            bool cd_same = mesh.positions[b] == mesh.positions[c];
            if (!cd_same) mesh.AddTriangle(a, b, c);
            if (!ab_same) mesh.AddTriangle(a, c, d);
        }
}

// Fills the outline with triangles on the plane given by place. The vertices are new ones, not
// shared with the sides, so the rim stays a hard edge. The triangles face +Z of place, and reverse
// turns them round for a cap that looks the other way; normal has to agree with that choice.
void AddCap(MeshData& mesh, std::span<const glm::vec2> outline, const glm::mat4& place,
            const glm::vec3& normal, bool reverse) {
    std::vector<uint32_t> tris = TriangulatePolygon(outline);
    if (tris.empty()) return;
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const auto& p : outline) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // UVs stretch the bounding box of the outline to 0..1 on each axis. The lower limit avoids
    // dividing by zero for an outline without width or height.
    glm::vec2 span = glm::max(hi - lo, glm::vec2(1e-6f));
    const auto base = static_cast<uint32_t>(mesh.positions.size());
    for (const auto& p : outline)
        mesh.AddVertex(glm::vec3(place * glm::vec4(p.x, p.y, 0.f, 1.f)), normal, (p - lo) / span);
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        if (reverse)
            mesh.AddTriangle(base + tris[i], base + tris[i + 2], base + tris[i + 1]);
        else
            mesh.AddTriangle(base + tris[i], base + tris[i + 1], base + tris[i + 2]);
    }
}

}  // namespace

// The shoelace sum: for the unit square (0,0), (1,0), (1,1), (0,1) the terms are 0, 1, 1 and 0,
// and half of their sum is 1. An empty outline gives 0.
float PolygonArea(std::span<const glm::vec2> polygon) {
    float area = 0.f;
    for (size_t i = 0, n = polygon.size(); i < n; ++i) {
        const glm::vec2& a = polygon[i];
        const glm::vec2& b = polygon[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    return area * 0.5f;
}

// Repeatedly cuts off a convex corner that holds no other remaining vertex, until three are left.
// The result indexes the points as they were passed in and adds none, so callers must emit
// vertices in the same order. Fewer than three points give an empty list.
std::vector<uint32_t> TriangulatePolygon(std::span<const glm::vec2> polygon) {
    std::vector<uint32_t> out;
    const size_t n = polygon.size();
    if (n < 3) return out;
    std::vector<uint32_t> remaining(n);
    for (size_t i = 0; i < n; ++i) remaining[i] = static_cast<uint32_t>(i);
    // The direction is measured once; clockwise input is handled by swapping corners below, so its
    // indices stay valid.
    const bool ccw = PolygonArea(polygon) >= 0.f;
    auto cross = [](const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    };
    // A point on the ear's edges blocks it too (a reflex vertex touching the diagonal), unless it
    // is one of the ear's own corners repeated.
    auto inside = [&](const glm::vec2& p, const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
        if (p == a || p == b || p == c) return false;
        float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
        return d1 >= -1e-9f && d2 >= -1e-9f && d3 >= -1e-9f;
    };
    size_t guard = 0;
    // Every pass removes exactly one vertex, by clipping, dropping or forcing a cut, so n - 3
    // passes are enough and the guard is only a backstop.
    while (remaining.size() > 3 && guard < n * n) {
        ++guard;
        bool clipped = false;
        const size_t m = remaining.size();
        for (size_t i = 0; i < m; ++i) {
            uint32_t ia = remaining[(i + m - 1) % m], ib = remaining[i], ic = remaining[(i + 1) % m];
            glm::vec2 a = polygon[ia], b = polygon[ib], c = polygon[ic];
            // With the outer corners swapped, the tests below can treat a clockwise outline as
            // counter-clockwise.
            if (!ccw) std::swap(a, c);
            if (cross(a, b, c) <= 1e-12f) continue;  // reflex or flat corner
            bool empty = true;
            for (uint32_t j : remaining)
                if (j != ia && j != ib && j != ic && inside(polygon[j], a, b, c)) {
                    empty = false;
                    break;
                }
            if (!empty) continue;
            if (ccw) {
                out.insert(out.end(), {ia, ib, ic});
            } else {
                // Written in reverse so the triangle comes out counter-clockwise although the
                // outline is not.
                out.insert(out.end(), {ic, ib, ia});
            }
            remaining.erase(remaining.begin() + static_cast<long>(i));
            clipped = true;
            // The erase has shifted the positions after i, so the search starts again from the
            // shortened list.
            break;
        }
        // A flat or self-touching remainder: drop a vertex so the loop always ends.
        if (!clipped) {
            bool dropped = false;
            for (size_t i = 0; i < m && !dropped; ++i) {
                uint32_t ia = remaining[(i + m - 1) % m], ib = remaining[i], ic = remaining[(i + 1) % m];
                // A flat corner encloses no area and can go without emitting a triangle.
                if (std::abs(cross(polygon[ia], polygon[ib], polygon[ic])) <= 1e-12f) {
                    remaining.erase(remaining.begin() + static_cast<long>(i));
                    dropped = true;
                }
            }
            // With no ear and no flat corner left, the corner at position 0 is cut without a test,
            // which keeps the loop moving on outlines that cross themselves.
            if (!dropped) {
                uint32_t ia = remaining[m - 1], ib = remaining[0], ic = remaining[1];
                if (ccw)
                    out.insert(out.end(), {ia, ib, ic});
                else
                    out.insert(out.end(), {ic, ib, ia});
                remaining.erase(remaining.begin());
            }
        }
    }
    if (remaining.size() == 3) {
        const glm::vec2 &a = polygon[remaining[0]], &b = polygon[remaining[1]], &c = polygon[remaining[2]];
        // Three points on a line add nothing, so a fully flat outline can return an empty list,
        // and AddCap then adds no vertices.
        if (std::abs(cross(a, b, c)) > 1e-12f) {
            if (ccw)
                out.insert(out.end(), {remaining[0], remaining[1], remaining[2]});
            else
                out.insert(out.end(), {remaining[2], remaining[1], remaining[0]});
        }
    }
    return out;
}

MeshData MakeExtrusion(std::span<const glm::vec2> outline, float depth, bool caps, CreaseOptions crease) {
    MeshData mesh;
    std::vector<glm::vec2> pts = WithoutRepeats(outline, true);
    if (pts.size() < 3) return mesh;
    // A clockwise outline would get normals pointing inwards, so it is turned round before the
    // ring is built.
    if (PolygonArea(pts) < 0.f) std::reverse(pts.begin(), pts.end());
    Ring ring = BuildRing(pts, true, crease.crease_degrees);
    const float z0 = -depth * 0.5f;
    EmitRingSurface(mesh, ring, 2, [&](int k, const RingEntry& e, glm::vec3& p, glm::vec3& n, glm::vec2& uv) {
        // The two stations are k = 0 at -depth / 2 and k = 1 at +depth / 2; k also serves as v, so
        // the texture spans the depth once.
        p = glm::vec3(e.p.x, e.p.y, z0 + depth * static_cast<float>(k));
        n = glm::vec3(e.n.x, e.n.y, 0.f);
        uv = glm::vec2(e.s, static_cast<float>(k));
    });
    if (caps) {
        // glm matrices are stored by column, so column 3 holds the translation.
        glm::mat4 front(1.f), back(1.f);
        front[3] = glm::vec4(0.f, 0.f, depth * 0.5f, 1.f);
        back[3] = glm::vec4(0.f, 0.f, -depth * 0.5f, 1.f);
        AddCap(mesh, pts, front, glm::vec3(0.f, 0.f, 1.f), false);
        AddCap(mesh, pts, back, glm::vec3(0.f, 0.f, -1.f), true);
    }
    return mesh;
}

// Here an outline point means radius and height. A profile going from bottom to top has its
// right-hand normals pointing away from the axis; one going down would be inside out.
MeshData MakeLathe(std::span<const glm::vec2> profile, int segments, float sweep_degrees,
                   CreaseOptions crease) {
    MeshData mesh;
    segments = std::max(segments, 3);
    Ring ring = BuildRing(profile, false, crease.crease_degrees);
    if (ring.edges.empty()) return mesh;
    const float sweep = glm::radians(sweep_degrees);
    // One more station than segments, because the seam needs its own vertices: t is 0 at the first
    // station and 1 at the last. Four segments over 180 degrees put stations at 0, 45, 90, 135 and
    // 180.
    EmitRingSurface(mesh, ring, segments + 1,
                    [&](int k, const RingEntry& e, glm::vec3& p, glm::vec3& n, glm::vec2& uv) {
                        float t = static_cast<float>(k) / static_cast<float>(segments);
                        float a = sweep * t;
                        // The seam of a full turn reuses angle 0 exactly so the ring closes.
                        float c = (k == segments && sweep_degrees >= 360.f) ? 1.f : std::cos(a);
                        float s = (k == segments && sweep_degrees >= 360.f) ? 0.f : std::sin(a);
                        p = glm::vec3(e.p.x * c, e.p.y, e.p.x * s);
                        n = glm::vec3(e.n.x * c, e.n.y, e.n.x * s);
                        uv = glm::vec2(t, e.s);
                    });
    return mesh;
}

// Gives each path point its own sideways and up axes and places the section on them. Fewer than
// three distinct section points or fewer than two path points give an empty mesh.
MeshData MakeSweep(std::span<const glm::vec2> section, std::span<const glm::vec3> path, const glm::vec3& up,
                   bool caps, CreaseOptions crease) {
    MeshData mesh;
    std::vector<glm::vec2> pts = WithoutRepeats(section, true);
    if (pts.size() < 3 || path.size() < 2) return mesh;
    if (PolygonArea(pts) < 0.f) std::reverse(pts.begin(), pts.end());
    Ring ring = BuildRing(pts, true, crease.crease_degrees);

    const size_t count = path.size();
    std::vector<glm::vec3> side(count), upv(count);
    std::vector<float> dist(count, 0.f);
    for (size_t k = 0; k < count; ++k) {
        // The direction at an inner point goes from its previous neighbour to its next, so the
        // section at a bend faces halfway between the two stretches. At the ends the clamped
        // indices leave just the one stretch.
        glm::vec3 t = path[std::min(k + 1, count - 1)] - path[k > 0 ? k - 1 : 0];
        // The neighbours coincide where a path doubles straight back, and a zero vector cannot be
        // normalized.
        if (glm::length(t) < 1e-9f) t = glm::vec3(0.f, 0.f, 1.f);
        t = glm::normalize(t);
        glm::vec3 s = glm::cross(up, t);
        // Needed where the path runs parallel to up and the cross product vanishes. With both
        // along +Y the sideways axis becomes +Z.
        if (glm::length(s) < 1e-6f) s = glm::cross(glm::vec3(1.f, 0.f, 0.f), t);
        side[k] = glm::normalize(s);
        // Recomputed from the other two axes so the section stays square to the path even where up
        // leans against it. For a path along +Z with up +Y, section x and y land on X and Y.
        upv[k] = glm::normalize(glm::cross(t, side[k]));
        if (k > 0) dist[k] = dist[k - 1] + glm::distance(path[k], path[k - 1]);
    }
    EmitRingSurface(mesh, ring, static_cast<int>(count),
                    [&](int k, const RingEntry& e, glm::vec3& p, glm::vec3& n, glm::vec2& uv) {
                        p = path[k] + side[k] * e.p.x + upv[k] * e.p.y;
                        n = glm::normalize(side[k] * e.n.x + upv[k] * e.n.y);
                        uv = glm::vec2(e.s, dist[k]);
                    });
    if (caps) {
        auto frame = [&](size_t k) {
            // side and upv are unit vectors at right angles, so their cross product gives the path
            // direction back without storing it.
            glm::vec3 t = glm::cross(side[k], upv[k]);
            glm::mat4 m(1.f);
            m[0] = glm::vec4(side[k], 0.f);
            m[1] = glm::vec4(upv[k], 0.f);
            m[2] = glm::vec4(t, 0.f);
            m[3] = glm::vec4(path[k], 1.f);
            return std::pair{m, t};
        };
        auto [end_m, end_t] = frame(count - 1);
        auto [start_m, start_t] = frame(0);
        AddCap(mesh, pts, end_m, end_t, false);
        // The start cap looks back against the path, so both its normal and its winding are
        // reversed.
        AddCap(mesh, pts, start_m, -start_t, true);
    }
    return mesh;
}

// Point j of one section is joined to point j of the next, so the outlines must start at matching
// places as well as have equal counts. Creases do not apply here.
MeshData MakeLoft(std::span<const LoftSection> sections, bool caps) {
    MeshData mesh;
    if (sections.size() < 2) return mesh;
    const size_t n = sections.front().outline.size();
    if (n < 3) return mesh;
    std::vector<const LoftSection*> used;
    for (const auto& s : sections)
        if (s.outline.size() == n) used.push_back(&s);
    if (used.size() < 2) return mesh;
    const auto rings = static_cast<uint32_t>(used.size());
    for (uint32_t k = 0; k < rings; ++k)
        for (size_t j = 0; j < n; ++j) {
            const glm::vec2 p = used[k]->outline[j];
            // The zero normals are placeholders until ComputeSmoothNormals runs below.
            mesh.AddVertex(
                {p.x, p.y, used[k]->z}, glm::vec3(0.f),
                {static_cast<float>(j) / static_cast<float>(n), static_cast<float>(k) / (rings - 1)});
        }
    for (uint32_t k = 0; k + 1 < rings; ++k)
        for (uint32_t j = 0; j < n; ++j) {
            const uint32_t j1 = (j + 1) % static_cast<uint32_t>(n);
            const uint32_t a = k * static_cast<uint32_t>(n) + j, b = k * static_cast<uint32_t>(n) + j1;
            const uint32_t c = (k + 1) * static_cast<uint32_t>(n) + j1,
                           d = (k + 1) * static_cast<uint32_t>(n) + j;
            mesh.AddTriangle(a, b, c);
            mesh.AddTriangle(a, c, d);
        }
    // Degenerate triangles (a section shrunk to a line) are dropped before the normals.
    std::vector<uint32_t> kept;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const glm::vec3& a = mesh.positions[mesh.indices[t]];
        glm::vec3 nrm =
            glm::cross(mesh.positions[mesh.indices[t + 1]] - a, mesh.positions[mesh.indices[t + 2]] - a);
        // The cross product is twice the triangle's area and the dot product squares it, so the
        // limit drops areas up to about 5e-8.
        if (glm::dot(nrm, nrm) > 1e-14f)
            kept.insert(kept.end(), mesh.indices.begin() + t, mesh.indices.begin() + t + 3);
    }
    mesh.indices = std::move(kept);
    // Has to run after the index list is cleaned and before the caps are added, whose flat normals
    // it must not smooth into the sides.
    mesh.ComputeSmoothNormals();
    if (caps) {
        for (int end = 0; end < 2; ++end) {
            const LoftSection& s = end == 0 ? *used.front() : *used.back();
            std::vector<glm::vec2> outline = WithoutRepeats(s.outline, true);
            // A section shrunk to a point or line has no opening to close; the other end is still
            // tried.
            if (outline.size() < 3 || std::abs(PolygonArea(outline)) < 1e-8f) continue;
            glm::mat4 place(1.f);
            place[3] = glm::vec4(0.f, 0.f, s.z, 1.f);
            AddCap(mesh, outline, place, glm::vec3(0.f, 0.f, end == 0 ? -1.f : 1.f), end == 0);
        }
    }
    return mesh;
}

// The fixed up axis is +Y unless the line from start to end is within about 26 degrees of
// vertical, where +Z takes over so the two are not nearly parallel.
MeshData MakeTube(std::span<const glm::vec3> path, float radius, int sides, bool caps) {
    glm::vec3 along = path.size() >= 2 ? path.back() - path.front() : glm::vec3(0.f, 0.f, 1.f);
    glm::vec3 up =
        std::abs(glm::normalize(along).y) > 0.9f ? glm::vec3(0.f, 0.f, 1.f) : glm::vec3(0.f, 1.f, 0.f);
    std::vector<glm::vec2> circle = CircleOutline(radius, sides);
    // Neighbouring sides of the circle turn by 360 / sides degrees, and the extra degree keeps
    // that under the crease limit. Eight sides turn by 45 with a limit of 46, so the tube shades
    // as round; the default of 40 would split them.
    return MakeSweep(circle, path, up, caps, CreaseOptions{360.f / static_cast<float>(sides) + 1.f});
}

// The first point is not repeated at the end. Four segments with a phase of 45 degrees give an
// upright square whose corners lie at 0.707 of the radius on each axis.
std::vector<glm::vec2> CircleOutline(float radius, int segments, float phase_degrees) {
    std::vector<glm::vec2> out;
    segments = std::max(segments, 3);
    out.reserve(segments);
    for (int i = 0; i < segments; ++i) {
        float a = glm::radians(phase_degrees) + glm::two_pi<float>() * static_cast<float>(i) / segments;
        out.emplace_back(radius * std::cos(a), radius * std::sin(a));
    }
    return out;
}

std::vector<glm::vec2> RoundedRectOutline(const glm::vec2& size, float radius, int corner_segments) {
    std::vector<glm::vec2> out;
    glm::vec2 h = size * 0.5f;
    // Larger radii would make the corner arcs overlap. A 4 by 2 rectangle asked for 3 gets 1, and
    // its short sides become half circles.
    radius = std::clamp(radius, 0.f, std::min(h.x, h.y));
    const glm::vec2 centers[4] = {{h.x - radius, -h.y + radius},
                                  {h.x - radius, h.y - radius},
                                  {-h.x + radius, h.y - radius},
                                  {-h.x + radius, -h.y + radius}};
    for (int c = 0; c < 4; ++c) {
        float start = -90.f + 90.f * static_cast<float>(c);
        // A sharp corner is one point; the loop below would repeat it corner_segments + 1 times.
        if (radius <= 0.f) {
            out.push_back(centers[c]);
            continue;
        }
        // Both ends of the arc are included, so three segments give four points per corner. Where
        // two arcs meet they produce the same point twice, which the mesh builders remove.
        for (int i = 0; i <= corner_segments; ++i) {
            float a =
                glm::radians(start + 90.f * static_cast<float>(i) / static_cast<float>(corner_segments));
            out.push_back(centers[c] + radius * glm::vec2(std::cos(a), std::sin(a)));
        }
    }
    return out;
}

}  // namespace ts
