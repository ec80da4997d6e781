#pragma once
// Body-kit parts: the alternatives of each slot for one car, fitted to its body. Entry 0 of
// every slot is the stock part. Painted pieces carry atlas UVs (the livery runs on over them).

#include <string>
#include <vector>

#include "assets/meshes/body_loft.h"
#include "assets/meshes/car_body.h"
#include "assets/meshes/mesh_data.h"

namespace ts {

enum class KitSlot { FrontBumper, RearBumper, SideSkirt, Hood, Roof, Spoiler, Wheels };
inline constexpr int kKitSlotCount = 7;

// The slot's object name ("FrontBumper"); alternatives are named slot name + index.
const char* KitSlotName(KitSlot slot);
// How many alternatives the slot offers on every car (at least four).
int KitOptionCount(KitSlot slot);

// One alternative as submeshes, in the material order paint, trim, chrome, glow.
struct KitPart {
    MeshData paint;
    MeshData trim;
    MeshData chrome;
    MeshData glow;
    size_t TriangleCount() const {
        return paint.TriangleCount() + trim.TriangleCount() + chrome.TriangleCount() + glow.TriangleCount();
    }
};

// Alternative `option` of `slot` (not Wheels: rims are in wheel_mesh.h). `body` is the car's built
// body, which parts are laid onto.
KitPart BuildKitPart(const BodyLoft& loft, const CarBodyMeshes& body, KitSlot slot, int option);

}  // namespace ts
