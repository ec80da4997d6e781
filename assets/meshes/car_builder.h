#pragma once
// Builds a car as an object tree. Meshes are made once per car model and shared by every
// instance (kept in the engine's Resources); materials that the garage recolours are made per
// instance.
//
//   <car name>                  root, at the car's origin (ground, midway between the axles)
//     Body                      painted body: submesh 0 paint (the livery atlas, body_atlas.h),
//                               submesh 1 dark trim. The ride-height screen moves it.
//       Glass                   "Glass" material; its _DecalsLayer shows the windscreen decal
//       Interior
//       HeadLights, TailLights  emissive lenses
//       PlateFront, PlateRear   plate quads (one "Plate" material shared by every car), each with
//         PlateText             a TextMesh child for the plate text
//       WindshieldDecal         a strip over the top of the windscreen (Sprite material)
//     Tuning                    moved together with the body
//       FrontBumper/FrontBumper0..3, RearBumper/RearBumper0..3, SideSkirt/SideSkirt0..3,
//       Hood/Hood0..4, Roof/Roof0..4, Spoiler/Spoiler0..4: one alternative active, entry 0 stock
//     WheelFL, WheelFR, WheelRL, WheelRR   at the wheel centres, no rotation of their own
//       Tyre
//       Rim/Wheels0..4          the wheel sets (rim designs), one active; one rim material per car
//     NeonProjector             a Projector looking down for the underglow (black = off)

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "assets/meshes/body_atlas.h"
#include "assets/meshes/body_kit.h"
#include "assets/meshes/car_body.h"
#include "assets/meshes/car_model.h"
#include "platform/engine/object_templates.h"
#include "platform/engine/scene.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace ts {

inline constexpr int kBodyKitSlotsOnBody = 6;  // every slot but Wheels lives under Tuning

struct CarMeshSet {
    std::shared_ptr<Mesh> body;  // submeshes: paint, trim
    std::shared_ptr<Mesh> glass;
    std::shared_ptr<Mesh> interior;
    std::shared_ptr<Mesh> head_lamps;
    std::shared_ptr<Mesh> tail_lamps;
    std::shared_ptr<Mesh> windshield_decal;
    std::shared_ptr<Mesh> plate;
    // [slot][option]; submeshes paint, trim, chrome, glow.
    std::array<std::vector<std::shared_ptr<Mesh>>, kBodyKitSlotsOnBody> kit;
    std::shared_ptr<Mesh> tyre_right, tyre_left;
    // [design]; submeshes metal, dark.
    std::vector<std::shared_ptr<Mesh>> rim_right, rim_left;
    PartPlacement plate_front, plate_rear;
    BodyAtlasFrame atlas;
};

// Generates every mesh of car `car_index` (no caching).
CarMeshSet BuildCarMeshSet(int car_index);
// The car's meshes, generated on first use and kept in `resources` as "CarMeshes/<name>": every
// car of that model shares them, in every scene of the engine's run.
std::shared_ptr<const CarMeshSet> CarMeshes(Resources& resources, int car_index);
// Starts making the meshes of `cars` that are not made yet on background threads and returns at
// once; CarMeshes then takes a finished set, waits for one being made, or makes one nobody has
// begun. A scene's first preparation step asks for every model it will build.
void PrepareCarMeshes(Resources& resources, std::span<const int> cars);
// A scene's preparation steps for every catalogue car: the first starts them all on background
// threads, then one step per car takes its set (an asynchronous load's bar moves as they arrive).
std::vector<std::function<void()>> CarMeshPreparation(Resources& resources);

// Builds car `car_index` under `parent` (a root object when null). An index out of range is
// clamped to the list with a log line.
GameObject& BuildCar(Scene& scene, int car_index, Transform* parent = nullptr);

// Shows alternative `option` of `slot` and hides the others (Wheels: on all four wheels). An
// option out of range shows the stock part. False when `car` is not a built car.
bool SelectBodyKit(GameObject& car, KitSlot slot, int option);
// The alternative shown, or -1 when none is (or `car` is not a built car).
int SelectedBodyKit(GameObject& car, KitSlot slot);
// The slot's alternatives in order (for Wheels, the sets of one corner: "WheelFL", "WheelFR",
// "WheelRL" or "WheelRR").
std::vector<GameObject*> BodyKitOptions(GameObject& car, KitSlot slot, const char* wheel = "WheelFL");

}  // namespace ts
