#pragma once
// Basic solids. All are centred on the origin unless said otherwise, with outward normals and UVs.
// `uv_per_meter` > 0 gives world-scaled UVs (tiling textures such as asphalt or windows);
// otherwise each face or the whole surface spans 0..1.

#include <functional>

#include "assets/meshes/mesh_data.h"

namespace ts {

MeshData MakeBox(const glm::vec3& size, float uv_per_meter = 0.f);
// A box whose edges are rounded with `radius` (clamped to half the smallest side), `segments` per
// quarter arc. Smooth normals, per-face UVs.
MeshData MakeRoundedBox(const glm::vec3& size, float radius, int segments = 3);
// Along Y from -height/2 to +height/2. UV u runs around, v up; caps map a disc into 0..1.
MeshData MakeCylinder(float radius, float height, int segments, bool caps = true);
// A cone or a cut cone along Y from -height/2 (bottom_radius) to +height/2 (top_radius).
MeshData MakeCone(float bottom_radius, float top_radius, float height, int segments, bool caps = true);
MeshData MakeSphere(float radius, int segments, int rings);
// A ring around the Y axis: `major` is the distance to the tube's centre, `minor` the tube radius.
MeshData MakeTorus(float major, float minor, int segments, int sides);
// A flat rectangle in the XY plane facing +Z; a viewer in front of it sees the picture unmirrored.
MeshData MakeQuad(const glm::vec2& size);
// A flat rectangle in the XZ plane facing +Y, split into nx * nz cells; `height(x, z)` lifts each
// vertex (terrain, water). Normals follow the heights.
MeshData MakeGrid(const glm::vec2& size, int nx, int nz, float uv_per_meter = 0.f,
                  const std::function<float(float, float)>& height = {});

}  // namespace ts
