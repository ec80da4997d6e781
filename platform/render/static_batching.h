#pragma once
// Merges the scenery under one object into a few meshes: every submesh drawn with the same
// material, on the same layer and with the same shadow flags, within one square cell of the
// ground, becomes part of one mesh on a new child of the root. The originals keep their objects,
// colliders and meshes; only their renderers are switched off. Culling still works per cell.
//
// For what never moves after the scene is built (roads, buildings, trees, lamp posts): a merged
// piece no longer follows its object's transform, activity or material list, though a change to
// a shared material itself still shows (a lamp's glass lit at dusk). Lights and colliders are not
// renderers and stay as they are. Anything transparent keeps its renderer, to stay sorted. The
// shadow map gets one stand-in per cell ("StaticShadow", shadows only) for every casting piece in
// it, whatever their materials.

#include <functional>

#include "platform/engine/game_object.h"

namespace ts {

struct StaticBatchResult {
    int batches = 0;    // merged renderers made
    int renderers = 0;  // renderers switched off in their favour
};

// `cell_size` in metres (x and z of each renderer's bounds centre, in the root's space). Objects
// for which `leave` says true are left as they are, with everything below them.
using StaticBatchFilter = std::function<bool(const GameObject&)>;
StaticBatchResult CombineStatic(GameObject& root, const StaticBatchFilter& leave = {}, float cell_size = 256.f);

}  // namespace ts
