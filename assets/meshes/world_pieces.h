#pragma once
// Low-poly pieces of the world, each built as a small object tree with shared meshes (kept in
// the engine's Resources as "World/<piece>") and the materials of world_materials.h. Sizes are
// metres; every piece stands on y = 0 at its root's origin unless said otherwise.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/engine/scene.h"

namespace ts {

// The garage: Floor, Walls (a 16 x 16 m room, 5 m high), Turntable (radius 3 m, spun by the
// garage camera's stand), CeilingLights (emissive panels with point lights).
GameObject& BuildGarageRoom(Scene& scene, Transform* parent = nullptr);

// Road pieces, 8 m wide (two lanes), with lane markings and kerbs, tagged "Road". Straight runs
// kRoadLength along +Z from the origin; Curve turns right through 90 degrees on a centre-line
// radius of kCurveRadius (ending at (kCurveRadius, 0, kCurveRadius) heading +X); Junction is a
// square crossing centred on the origin with arms of kRoadWidth.
enum class RoadPiece { Straight, Curve, Junction };
inline constexpr float kRoadWidth = 8.f;
inline constexpr float kRoadLength = 20.f;
inline constexpr float kCurveRadius = 20.f;
GameObject& BuildRoad(Scene& scene, RoadPiece piece, Transform* parent = nullptr);

// A sea bed sunk into the terrain east of `shoreX` (none while `depth` is 0): from the shore the
// ground falls `depth` metres over `shelf` metres, and climbs back to the rim near the world's edge.
struct SeaBed {
    float shoreX = 0.f;
    float depth = 0.f;
    float shelf = 30.f;
};
// Rolling grass, `size` metres square, flat within a quarter of its size of the centre.
GameObject& BuildTerrain(Scene& scene, Transform* parent = nullptr, uint32_t seed = 1, float size = 100.f,
                         const SeaBed& sea = {});
// The terrain's height at (x, z), for scenery that stands on it.
float TerrainHeight(uint32_t seed, float size, float x, float z, const SeaBed& sea = {});
// A band of pines seen from afar as one mesh: each tree is x, y, z (its foot) and w (its scale).
// `key` names the cached mesh (one per world and side).
GameObject& BuildForestLine(Scene& scene, Transform* parent, const std::string& key,
                            const std::vector<glm::vec4>& trees);
// Hills round the world: from the square `inner_half` metres either side of its centre (starting
// below the ground) they climb over `depth` metres to crests 25 to 65 m high, the horizon that
// closes every outdoor world.
GameObject& BuildDistantHills(Scene& scene, Transform* parent, uint32_t seed, float inner_half, float depth);
// A flat water surface, tagged "Water".
GameObject& BuildWater(Scene& scene, float size, Transform* parent = nullptr);

struct BuildingStyle {
    int floors = 4;
    float width = 12.f;
    float depth = 10.f;
    int colour = 0;
    bool roof_box = true;  // a plant room on the roof
};
inline constexpr int kBuildingPresetCount = 6;
BuildingStyle BuildingPreset(int index);
GameObject& BuildBuilding(Scene& scene, const BuildingStyle& style, Transform* parent = nullptr);

// A 7 m pole with its arm and an emissive head carrying a point Light ("Lamp").
GameObject& BuildStreetLight(Scene& scene, Transform* parent = nullptr);
enum class TreeKind { Round, Pine };
GameObject& BuildTree(Scene& scene, TreeKind kind, Transform* parent = nullptr);

// Race checkpoints spanning a road: an arch 10 m wide or a ring 9 m across, with glowing strips.
enum class CheckpointKind { Arch, Ring };
GameObject& BuildCheckpoint(Scene& scene, CheckpointKind kind, Transform* parent = nullptr);
// A glowing gate 10 m wide and 1 m tall standing on its root's origin, made to be stretched in
// height (a race's due checkpoint pulses it): two pillars, a bar over the top and a strip across
// the road.
GameObject& BuildCheckpointBeacon(Scene& scene, Transform* parent = nullptr);
// A glowing arrow 1.2 m long pointing along +Z, lying flat, centred on its origin: the driver's
// guide to the next checkpoint.
GameObject& BuildGuideArrow(Scene& scene, Transform* parent = nullptr);
// A door in its frame; the "DoorPanel" child turns about its hinge (the child's origin).
GameObject& BuildDoor(Scene& scene, Transform* parent = nullptr);
// A barrier gate; the "GateBar" child turns about the post it is mounted on (its origin).
GameObject& BuildGate(Scene& scene, Transform* parent = nullptr);
GameObject& BuildCone(Scene& scene, Transform* parent = nullptr);
// A wooden crate, 1.2 m wide and 0.8 m high, standing on its origin: a load to deliver.
GameObject& BuildCrate(Scene& scene, Transform* parent = nullptr);
enum class BarrierKind { Concrete, Striped };
GameObject& BuildBarrier(Scene& scene, BarrierKind kind, Transform* parent = nullptr);

}  // namespace ts
