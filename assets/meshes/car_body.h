#pragma once
// The body of a car as meshes: painted panels (with the atlas UVs of body_atlas.h), dark trim
// (underbody, wheel wells, grille), glass, the dark cabin seen through it, lamp lenses, and where
// the plates and the windscreen banner go.

#include "assets/meshes/body_atlas.h"
#include "assets/meshes/body_loft.h"
#include "assets/meshes/mesh_data.h"

namespace ts {

struct PartPlacement {
    glm::vec3 position{0.f};
    glm::vec3 euler{0.f};  // degrees
};

struct CarBodyMeshes {
    MeshData paint;
    MeshData trim;
    // The windscreen maps the glass decal layer over 0..1 (banner at the top of the picture); the
    // other panes sample the picture's bottom-left corner, which decal pictures keep clear.
    MeshData glass;
    MeshData interior;
    MeshData head_lamps;
    MeshData tail_lamps;
    // A strip over the top of the windscreen, UV 0..1 as seen from in front of the car.
    MeshData windshield_decal;
    // Plates are quads facing their placement's +Z.
    PartPlacement plate_front;
    PartPlacement plate_rear;
    BodyAtlasFrame atlas;
};

inline constexpr float kPlateWidth = 0.52f;
inline constexpr float kPlateHeight = 0.12f;

CarBodyMeshes BuildCarBody(const BodyLoft& loft);

// Gives each triangle texture coordinates from the body atlas, the region chosen per triangle by
// `region_of(centroid, face normal)`. Vertices shared by triangles of different regions are split.
template <typename RegionOf>
void ApplyAtlasUvs(MeshData& mesh, const BodyAtlasFrame& frame, RegionOf&& region_of);

}  // namespace ts

#include "assets/meshes/car_body_inl.h"
