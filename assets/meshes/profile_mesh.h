#pragma once
// Meshes made from 2D outlines: extrusion, revolution (lathe) and sweeping a cross-section along
// a path. Outline convention: counter-clockwise in (x right, y up).

#include <span>
#include <vector>

#include "assets/meshes/mesh_data.h"

namespace ts {

// Triangles of a simple (possibly concave) polygon by ear clipping, counter-clockwise. Repeated
// points are tolerated; a polygon that is not simple still yields triangles, never hangs.
std::vector<uint32_t> TriangulatePolygon(std::span<const glm::vec2> polygon);
// Signed area: positive for counter-clockwise outlines.
float PolygonArea(std::span<const glm::vec2> polygon);

// Edges meeting at more than `crease_degrees` get separate normals (a hard edge).
struct CreaseOptions {
    float crease_degrees = 40.f;
};

// The outline in the XY plane pushed along Z from -depth/2 to +depth/2, with both caps.
MeshData MakeExtrusion(std::span<const glm::vec2> outline, float depth, bool caps = true,
                       CreaseOptions crease = {});
// `profile` holds (radius, y) points from bottom to top, revolved around Y over `sweep_degrees`
// starting at +X towards +Z. Radii of 0 close the ends.
MeshData MakeLathe(std::span<const glm::vec2> profile, int segments, float sweep_degrees = 360.f,
                   CreaseOptions crease = {});
// A closed cross-section (x = sideways, y = up) swept along a path. `up` is the section's up
// direction, held fixed; the sideways axis is cross(up, tangent). UV u runs around the section,
// v along the path in metres.
MeshData MakeSweep(std::span<const glm::vec2> section, std::span<const glm::vec3> path, const glm::vec3& up,
                   bool caps = true, CreaseOptions crease = {});
// One cross-section of a loft: a closed outline (counter-clockwise in x, y) at depth z.
struct LoftSection {
    float z = 0.f;
    std::vector<glm::vec2> outline;
};
// Skins sections (in increasing z, all with the same number of points) into a closed surface
// with smooth normals; `caps` closes both ends. Sections with fewer points than the first are
// skipped.
MeshData MakeLoft(std::span<const LoftSection> sections, bool caps = true);

// A round tube of `radius` along a path (pipes, bars, rails).
MeshData MakeTube(std::span<const glm::vec3> path, float radius, int sides, bool caps = true);

// A circle or regular polygon outline (counter-clockwise), starting at angle `phase_degrees`.
std::vector<glm::vec2> CircleOutline(float radius, int segments, float phase_degrees = 0.f);
// A rectangle outline with rounded corners, centred at the origin.
std::vector<glm::vec2> RoundedRectOutline(const glm::vec2& size, float radius, int corner_segments = 3);

}  // namespace ts
