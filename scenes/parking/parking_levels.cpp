/*
 * Keeps the table of level layouts and turns one entry into a tree of scene objects: a bay with
 * its outline, light, trigger and rules, a spawn marker, and tagged obstacles. Everything is
 * placed in world coordinates under a root that stays at the origin. The level's rules go on the
 * root last, because they point at the ParkingBay component that building the bay creates. The
 * finished tree is handed back switched off, and the caller decides which one to show.
 */
#include "scenes/parking/parking_levels.h"

#include <string>

#include "assets/meshes/car_model.h"
#include "assets/meshes/world_piece_helpers.h"
#include "assets/meshes/world_pieces.h"
#include "kits/parking/parking_bay.h"
#include "kits/parking/parking_level.h"
#include "platform/engine/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/render/light.h"
#include "scenes/driving/drivable_car.h"

namespace ts {
namespace {

// Width in the bay's own x and length in its own z. The lines, the glow, the trigger and the
// ParkingBay rules all take their size from here, so they change together.
constexpr glm::vec2 kBaySize{3.f, 5.5f};

ParkingObstacle Cone(float x, float z) {
    return {ParkingObstacleKind::Cone, {x, z}};
}
ParkingObstacle Barrier(float x, float z, float yaw = 0.f) {
    return {ParkingObstacleKind::Barrier, {x, z}, yaw};
}
ParkingObstacle Parked(float x, float z, float yaw) {
    return {ParkingObstacleKind::ParkedCar, {x, z}, yaw};
}

// The box is in the object's own space. A centre at half the height stands it on the ground: the
// cone's 0.7 m box centred at 0.35 spans 0 to 0.7.
void Solid(GameObject& object, glm::vec3 size, glm::vec3 centre) {
    BoxCollider& box = object.AddComponent<BoxCollider>();
    box.size = size;
    box.center = centre;
}

// The painted lines and, a hand above them, the glowing outline the player aims for.
void BuildBayLines(Scene& scene, GameObject& bay) {
    world::Piece(scene, &bay.transform(), "BayLines", "ParkingBayLines",
                 [] {
                     MeshData lines;
                     // Only the +z end gets a cross line, which leaves the -z end open. That line
                     // is w + t = 3.12 m long, so it reaches the outer edges of the side lines at
                     // x = ±1.56.
                     const float w = kBaySize.x, l = kBaySize.y, t = 0.12f;
                     world::AddBox(lines, {t, 0.02f, l}, {-w * 0.5f, 0.01f, 0.f});
                     world::AddBox(lines, {t, 0.02f, l}, {w * 0.5f, 0.01f, 0.f});
                     world::AddBox(lines, {w + t, 0.02f, t}, {0.f, 0.01f, l * 0.5f});
                     return std::vector<MeshData>{lines};
                 },
                 {WorldPaint::LaneWhite});
    world::Piece(scene, &bay.transform(), "BayGlow", "ParkingBayGlow",
                 [] {
                     MeshData glow;
                     // Drawn 0.3 m smaller than the bay each way, 2.7 by 5.2 m, and closed on all
                     // four sides, unlike the painted lines.
                     const float w = kBaySize.x - 0.3f, l = kBaySize.y - 0.3f, t = 0.2f, y = 0.05f;
                     world::AddBox(glow, {t, 0.02f, l}, {-w * 0.5f, y, 0.f});
                     world::AddBox(glow, {t, 0.02f, l}, {w * 0.5f, y, 0.f});
                     world::AddBox(glow, {w, 0.02f, t}, {0.f, y, l * 0.5f});
                     world::AddBox(glow, {w, 0.02f, t}, {0.f, y, -l * 0.5f});
                     return std::vector<MeshData>{glow};
                 },
                 {WorldPaint::CheckpointGlow});
    GameObject& lamp = scene.CreateObject("BayLight", &bay.transform());
    lamp.transform().SetLocalPosition({0.f, 1.5f, 0.f});
    Light& light = lamp.AddComponent<Light>();
    light.type = LightType::Point;
    light.color = {0.2f, 1.f, 0.45f, 1.f};
    light.range = 5.f;
    light.intensity = 1.2f;
    BoxCollider& zone = bay.AddComponent<BoxCollider>();
    // A trigger, so the car can drive into it instead of being stopped. It is 2 m tall and centred
    // at 1 m, so it reaches from the bay's ground level up to 2 m.
    zone.isTrigger = true;
    zone.size = {kBaySize.x, 2.f, kBaySize.y};
    zone.center = {0.f, 1.f, 0.f};
    ParkingBay& rules = bay.AddComponent<ParkingBay>();
    rules.size = kBaySize;
}

// Only parked cars use `car_index`. It is wrapped to the catalogue size, so the caller may pass
// any index from 0 up.
void BuildObstacle(Scene& scene, Transform* parent, const ParkingObstacle& o, int car_index) {
    GameObject* object = nullptr;
    switch (o.kind) {
        case ParkingObstacleKind::Cone:
            object = &BuildCone(scene, parent);
            Solid(*object, {0.4f, 0.7f, 0.4f}, {0.f, 0.35f, 0.f});
            break;
        case ParkingObstacleKind::Barrier:
            object = &BuildBarrier(scene, BarrierKind::Striped, parent);
            Solid(*object, {0.6f, 1.f, 3.f}, {0.f, 0.5f, 0.f});
            break;
        case ParkingObstacleKind::ParkedCar:
            object = &BuildDrivableCar(scene, car_index % CarCount(), CarRole::Parked, parent);
            break;
    }
    object->SetTag("Obstacle");
    // The layout's second coordinate is world z, not height.
    object->transform().SetPosition({o.at.x, 0.f, o.at.y});
    object->transform().SetEulerAngles({0.f, o.yaw, 0.f});
}

}  // namespace

const std::vector<ParkingLevelLayout>& ParkingLevelLayouts() {
    // Bays sit in the two rows either side of the lane (x = ±7.5); the lane runs along z.
    static const std::vector<ParkingLevelLayout> levels = {
        // 1: straight ahead, into an empty row.
        {{0.f, -14.f}, 0.f, {0.f, 6.f}, 0.f, 60.f, 100, 20, {Cone(-2.2f, 0.f), Cone(2.2f, 0.f)}},
        // 2: a right turn into a bay between two parked cars.
        {{0.f, -16.f},
         0.f,
         {7.5f, 4.f},
         90.f,
         75.f,
         150,
         30,
         {Parked(7.5f, 0.8f, 90.f), Parked(7.5f, 7.2f, 90.f), Barrier(11.5f, 4.f, 0.f), Cone(3.5f, -4.f)}},
        // 3: reverse in on the left, a slalom of cones on the way.
        {{0.f, -18.f},
         0.f,
         {-7.5f, 10.f},
         90.f,
         90.f,
         220,
         45,
         {Cone(-1.5f, -10.f), Cone(1.5f, -5.f), Cone(-1.5f, 0.f), Parked(-7.5f, 6.8f, -90.f),
          Parked(-7.5f, 13.2f, -90.f), Barrier(-11.5f, 10.f, 0.f)}},
        // 4: the far corner, past a row of barriers.
        {{0.f, -18.f},
         0.f,
         {7.5f, 16.f},
         -90.f,
         90.f,
         300,
         60,
         {Barrier(3.f, 2.f, 90.f), Barrier(-3.f, 8.f, 90.f), Parked(7.5f, 12.8f, 90.f),
          Parked(7.5f, 19.2f, 90.f), Cone(0.f, 14.f)}},
    };
    return levels;
}

GameObject& BuildParkingLevel(Scene& scene, const ParkingLevelLayout& layout, int index) {
    const std::string n = std::to_string(index);
    GameObject& root = scene.CreateObject("Level" + n);
    GameObject& bay = scene.CreateObject("ParkingBay" + n, &root.transform());
    bay.transform().SetPosition({layout.bay.x, 0.f, layout.bay.y});
    bay.transform().SetEulerAngles({0.f, layout.bayYaw, 0.f});
    BuildBayLines(scene, bay);
    GameObject& spawn = scene.CreateObject("SpawnPoint" + n, &root.transform());
    spawn.transform().SetPosition({layout.spawn.x, 0.f, layout.spawn.y});
    spawn.transform().SetEulerAngles({0.f, layout.spawnYaw, 0.f});
    GameObject& obstacles = scene.CreateObject("Obstacles", &root.transform());
    // Counts on for every obstacle, cones and barriers included, so that cars differ within a
    // level and between levels. For index 2 the three cones use up 2, 3 and 4, and the two parked
    // cars get 5 and 6 before wrapping.
    int parked = index;
    for (const ParkingObstacle& o : layout.obstacles)
        BuildObstacle(scene, &obstacles.transform(), o, parked++);
    ParkingLevel& level = root.AddComponent<ParkingLevel>();
    level.level = index;
    level.timeLimit = layout.timeLimit;
    level.reward = layout.reward;
    level.xp = layout.xp;
    // Found on the bay because BuildBayLines has already added it; the bay has to be built before
    // this line.
    level.bay = bay.GetComponent<ParkingBay>();
    root.SetActive(false);
    return root;
}

}  // namespace ts
