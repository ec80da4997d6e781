#pragma once
// Tyres and rims. Both are built round the X axis with the outer face towards +X (a right-hand
// wheel); left-hand wheels use the mirror image so their face points outward too.

#include "assets/meshes/mesh_data.h"

namespace ts {

inline constexpr int kRimDesignCount = 5;

// 0 FiveSpoke (stock), 1 MultiSpoke, 2 SplitSpoke, 3 Turbine, 4 SteelDish.
const char* RimDesignName(int design);

struct RimMeshes {
    MeshData metal;  // the rim material: colour set by the paint screen
    MeshData dark;   // holes, centre cap and nuts
};

MeshData MakeTyre(float radius, float width);
RimMeshes MakeRim(int design, float tyre_radius, float tyre_width);
// The rim fits inside a tyre of that size: this is its outer radius.
float RimRadius(float tyre_radius);

}  // namespace ts
