/*
 * Builds a playable race track from one catalogue entry and registers such a builder per entry.
 * The road is laid first and boiled down to a list of centre line points; scenery, lamps, barriers
 * and parked cars are then tested against that list so that they stay off the asphalt. Random
 * placement draws from the engine's one shared generator, so the order of the placing steps is
 * part of the result. The sea's shoreline is worked out once and handed to the terrain, the water
 * and the car's recovery, which must agree on it. Gates, spawner, camera and interface come after
 * the world, and each later step takes references the earlier ones returned.
 */
#include "scenes/track/track_scene.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "activities/checkpoint.h"
#include "activities/checkpoint_manager.h"
#include "activities/race_finish.h"
#include "activities/race_timer.h"
#include "assets/audio/music_library.h"
#include "assets/meshes/asset_textures.h"
#include "assets/meshes/car_builder.h"
#include "assets/meshes/car_model.h"
#include "assets/meshes/world_pieces.h"
#include "cameras/camera_shake.h"
#include "cameras/smart_camera_controller.h"
#include "core/loading_screen.h"
#include "core/store_keys.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/render_system.h"
#include "platform/render/static_batching.h"
#include "presentation/scene_music.h"
#include "scenes/common/pointer_setup.h"
#include "scenes/driving/cheat_console.h"
#include "scenes/driving/drivable_car.h"
#include "scenes/driving/outdoor.h"
#include "scenes/driving/race_ghost.h"
#include "scenes/driving/race_hud.h"
#include "scenes/driving/road_chain.h"
#include "scenes/driving/track_catalogue.h"
#include "scenes/driving/track_settings.h"
#include "scenes/driving/atmosphere.h"
#include "scenes/track/track_snow.h"
#include "vehicles/car_spawner.h"
#include "vehicles/drive_pedals.h"
#include "vehicles/fall_recovery.h"

namespace ts {

namespace {

constexpr float kGroundSize = 900.f;  // flat within a quarter of that round the centre

// The road as built. Both lists describe the same poses, so `line` has to be sampled again
// whenever `laid` changes.
struct Course {
    std::vector<LaidPiece> laid;
    std::vector<glm::vec3> line;  // centre line points, for keeping scenery off the road
    // True when no centre line point lies nearer than `clearance`, seen from above: height is
    // ignored. It measures to the sampled points and not to the segments between them, so a coarse
    // sampling lets things creep in between two points. A spot exactly at `clearance` passes, and
    // so does any spot while `line` is empty.
    bool Clear(glm::vec3 p, float clearance) const {
        for (const glm::vec3& q : line)
            if (glm::length(glm::vec2(p.x - q.x, p.z - q.z)) < clearance) return false;
        return true;
    }
};

// Starts the course so that its middle sits on the origin, where the ground is flat.
RoadPose CentredStart(const TrackInfo& info) {
    // A trial lay without a start pose, used for its extent alone; the real road is laid later
    // from the pose returned here.
    const std::vector<glm::vec3> line = CentreLine(LayRoad(info.layout), 4);
    // Started inside out, so the first point sets both corners.
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const glm::vec3& p : line) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const glm::vec3 mid = (lo + hi) * 0.5f;
    // Shifting the start shifts the whole course by as much. If the trial spans x 0 to 120 and z
    // -40 to 100, its middle is (60, 30) and the start goes to (-60, 0, -30). Height and heading
    // stay 0.
    return {{-mid.x, 0.f, -mid.z}, 0.f};
}

// Puts at most one lamp beside each `every`-th piece. `every` is the loop's step, so it must be at
// least 1 or the loop never ends.
void AddStreetLights(Scene& scene, Transform* parent, const Course& course, int every) {
    for (size_t i = 0; i < course.laid.size(); i += static_cast<size_t>(every)) {
        const RoadPose& at = course.laid[i].middle;
        // The left side is tried first; the right gets the lamp when the left is too close to
        // another stretch of road. The break below stops a second lamp.
        for (float side : {-1.f, 1.f}) {
            const glm::vec3 p = at.position + at.right() * (side * (kRoadWidth * 0.5f + 1.2f));
            // The lamp stands 1.2 m off the road's edge and the test asks for 0.8 m, so its own
            // piece does not rule it out but a neighbouring one can. Raising the test above the
            // offset would remove every lamp.
            if (!course.Clear(p, kRoadWidth * 0.5f + 0.8f)) continue;
            GameObject& lamp = BuildStreetLight(scene, parent);
            lamp.transform().SetPosition(p);
            // The arm (the piece's +x) reaches over the road.
            lamp.transform().SetEulerAngles({0.f, at.yaw + (side > 0 ? 180.f : 0.f), 0.f});
            AddBoxCollider(lamp, {0.3f, 7.f, 0.3f}, {0.f, 3.5f, 0.f});
            break;
        }
    }
}

// Tries `per_piece` houses on both sides of each piece, curves included, and drops those that
// would reach into any part of the road.
void AddBuildings(Scene& scene, Transform* parent, const Course& course, Random& random, float setback,
                  int per_piece) {
    for (const LaidPiece& piece : course.laid)
        for (float side : {-1.f, 1.f})
            for (int k = 0; k < per_piece; ++k) {
                // Drawn before the spot is tested, because the test needs the style's size; a
                // rejected spot has therefore used up its number too.
                BuildingStyle style = BuildingPreset(random.Range(0, kBuildingPresetCount));
                // Centres the houses in equal shares of the piece: one house gives 0, two give
                // -0.25 and 0.25 of the road length from the middle.
                const float along = (static_cast<float>(k) + 0.5f) / per_piece - 0.5f;
                const glm::vec3 p = piece.middle.position + piece.middle.forward() * (along * kRoadLength) +
                                    piece.middle.right() * (side * (setback + style.depth * 0.5f));
                // Half the longer side, whichever way the house faces, plus half the road and 2 m
                // to spare.
                const float reach = std::max(style.width, style.depth) * 0.5f + kRoadWidth * 0.5f + 2.f;
                if (!course.Clear(p, reach)) continue;
                GameObject& house = BuildBuilding(scene, style, parent);
                house.transform().SetPosition(p);
                house.transform().SetEulerAngles({0.f, piece.middle.yaw, 0.f});
                // 3.2 m a floor with at least one floor: four floors make a box 12.8 m high,
                // centred at 6.4 m so that it stands on the ground.
                const float height = static_cast<float>(std::max(style.floors, 1)) * 3.2f;
                AddBoxCollider(house, {style.width, height, style.depth}, {0.f, height * 0.5f, 0.f});
            }
}

// Scatters up to `count` trees over a square of half-size `spread`. Trees left out for quality
// still count as placed, so each quality level walks through the same spots.
void AddTrees(Scene& scene, Transform* parent, const Course& course, Random& random, int count, float spread,
              TreeKind main_kind) {
    const float density = scene.engine().System<RenderSystem>().quality().current().propDensity;
    // Six tries per tree at most, so a course that fills the square cannot hang the loop: 160
    // trees stop after 960 tries, perhaps with fewer standing.
    for (int placed = 0, tries = 0; placed < count && tries < count * 6; ++tries) {
        // Braces fix the order of the two draws, x before z; plain call arguments would leave it
        // to the compiler.
        const glm::vec3 p{random.Range(-spread, spread), 0.f, random.Range(-spread, spread)};
        if (!course.Clear(p, kRoadWidth * 0.5f + 5.f)) continue;
        // Lower quality levels leave some out; the rest stand where they always do.
        if (!KeepProp(placed, density)) {
            // The draws the tree would have taken, so that what comes after stays put.
            (void)random.Range(0, 4);
            (void)random.Range(0.f, 360.f);
            (void)random.Range(0.8f, 1.35f);
            ++placed;
            continue;
        }
        // One tree in four is round whatever the main kind. This draw, the turn and the scale
        // below must match the three discarded draws above in order, type and range; change one
        // and change the other.
        GameObject& tree = BuildTree(scene, random.Range(0, 4) == 0 ? TreeKind::Round : main_kind, parent);
        tree.transform().SetPosition(p);
        tree.transform().SetEulerAngles({0.f, random.Range(0.f, 360.f), 0.f});
        const float scale = random.Range(0.8f, 1.35f);
        tree.transform().SetLocalScale(glm::vec3(scale));
        // Covers the trunk alone, so a car can pass under the branches.
        AddBoxCollider(tree, {0.6f, 4.f, 0.6f}, {0.f, 2.f, 0.f});
        ++placed;
    }
}

// Barriers on the outside of the curves, where a car that runs wide ends up.
void AddCurveBarriers(Scene& scene, Transform* parent, const Course& course, BarrierKind kind) {
    for (const LaidPiece& piece : course.laid) {
        if (piece.kind == 'S') continue;
        // The side away from the bend's centre: left (-1) on a right-hand curve, right (+1) on any
        // other curve.
        const float outside = piece.kind == 'R' ? -1.f : 1.f;
        for (float t : {-0.35f, 0.f, 0.35f}) {
            RoadPose at = piece.middle;
            // Three barriers along the bend, at -31.5, 0 and 31.5 degrees from its middle. Just
            // the yaw of this copy matters; its position is not used.
            at.yaw += t * 90.f;
            const float radius = kCurveRadius + kRoadWidth * 0.5f + 1.5f;
            // Around the curve's centre, which lies on the inside of the middle pose.
            const glm::vec3 centre = piece.middle.position - piece.middle.right() * (outside * kCurveRadius);
            // The turned right vector sweeps round the centre, which puts each barrier 1.5 m
            // beyond the road's outer edge and lets it run along the curve there.
            const glm::vec3 p = centre + at.right() * (outside * radius);
            if (!course.Clear(p, kRoadWidth * 0.5f + 0.9f)) continue;
            GameObject& barrier = BuildBarrier(scene, kind, parent);
            barrier.transform().SetPosition(p);
            barrier.transform().SetEulerAngles({0.f, at.yaw, 0.f});
            AddBoxCollider(barrier, {0.6f, 1.f, 3.f}, {0.f, 0.5f, 0.f});
        }
    }
}

constexpr float kSeaSurface = 0.04f;  // a hand over the flat ground at the shore
constexpr float kSeaSize = 1200.f;    // reaches the hills round the world, its far shore

// The harbour track's sea: east of the course beyond a strip of quay, as deep as a harbour a few
// metres out, so a car that drives in sinks instead of rolling along under the surface.
std::optional<SeaBed> SeaFor(const TrackInfo& info, const Course& course) {
    if (info.scenery != TrackScenery::Harbour) return std::nullopt;
    float east = std::numeric_limits<float>::lowest();
    for (const glm::vec3& p : course.line) east = std::max(east, p.x);
    return SeaBed{east + 30.f, 3.f, 25.f};
}

// Dresses the course by its scenery kind. The cases differ in what they draw from the shared
// generator, so adding or reordering a step that draws moves whatever is placed after it, the
// parked cars too.
void AddScenery(Scene& scene, const TrackInfo& info, const Course& course, const std::optional<SeaBed>& sea) {
    Random& random = scene.engine().random();
    GameObject& root = scene.CreateObject("Scenery");
    Transform* parent = &root.transform();
    switch (info.scenery) {
        case TrackScenery::Harbour: {
            // The sea along the east side, quays and warehouses on the land. The hills round the
            // world rise out of it as its far shore; the rim's own hills make the bay's curved
            // shores north and south.
            const float shore = sea ? sea->shoreX : 0.f;
            GameObject& water = BuildWater(scene, kSeaSize, parent);
            // Half its size east of the shore, so its west edge lies on the shoreline: a shore at
            // 140 puts the centre at 740. The recovery's water area repeats this sum and must
            // change with it.
            water.transform().SetPosition({shore + kSeaSize * 0.5f, kSeaSurface, 0.f});
            AddWorldEdge(scene, info.seed, kGroundSize, kGroundSize * 0.5f - 15.f,
                         [shore](glm::vec3 p) { return p.x > shore - 10.f && p.y < 1.f; });
            AddBuildings(scene, parent, course, random, 14.f, 1);
            AddStreetLights(scene, parent, course, 2);
            AddTrees(scene, parent, course, random, 30, 150.f, TreeKind::Round);
            AddCurveBarriers(scene, parent, course, BarrierKind::Concrete);
            break;
        }
        case TrackScenery::Forest:
            AddWorldEdge(scene, info.seed, kGroundSize, kGroundSize * 0.5f - 15.f);
            AddTrees(scene, parent, course, random, 160, 190.f, TreeKind::Pine);
            AddCurveBarriers(scene, parent, course, BarrierKind::Striped);
            for (const LaidPiece& piece : course.laid)
                if (piece.kind != 'S')
                    for (float t : {-0.4f, 0.4f}) {
                        GameObject& cone = BuildCone(scene, parent);
                        // Cones 4.8 m before and after the curve's middle, on the inside of the
                        // bend, opposite the barriers.
                        cone.transform().SetPosition(
                            piece.middle.position + piece.middle.forward() * (t * 12.f) +
                            piece.middle.right() * (piece.kind == 'R' ? 4.6f : -4.6f));
                    }
            // Last in this case, since it removes trees already standing where its snow would bury
            // them, and before the batching below, which works on what hangs under the root.
            AddSnowField(scene, parent, course.laid);
            break;
        case TrackScenery::Downtown:
            AddWorldEdge(scene, info.seed, kGroundSize, kGroundSize * 0.5f - 15.f);
            AddBuildings(scene, parent, course, random, 9.f, 2);
            AddStreetLights(scene, parent, course, 1);
            AddCurveBarriers(scene, parent, course, BarrierKind::Concrete);
            AddTrees(scene, parent, course, random, 12, 120.f, TreeKind::Round);
            break;
    }
    // The sea keeps its own renderer (the water's look may move); the rest never moves.
    CombineStatic(root, [](const GameObject& o) { return o.tag() == "Water"; });
}

// Cars parked along the straights, every one dressed at random.
void AddParkedCars(Scene& scene, const Course& course, int count) {
    Random& random = scene.engine().random();
    GameObject& root = scene.CreateObject("ParkedCars");
    std::vector<int> spots;
    // Starts at 1 to keep the start piece free of parked cars.
    for (size_t i = 1; i < course.laid.size(); ++i)
        if (course.laid[i].kind == 'S') spots.push_back(static_cast<int>(i));
    // `count` is the number of attempts: a spot rejected below uses one up, so fewer cars may
    // stand.
    for (int placed = 0; placed < count && !spots.empty(); ++placed) {
        const size_t pick = static_cast<size_t>(random.Range(0, static_cast<int>(spots.size())));
        const LaidPiece& piece = course.laid[static_cast<size_t>(spots[pick])];
        // A spot is taken out once drawn, so two cars never share a piece.
        spots.erase(spots.begin() + static_cast<std::ptrdiff_t>(pick));
        const float side = random.Range(0, 2) == 0 ? -1.f : 1.f;
        const glm::vec3 p =
            piece.middle.position + piece.middle.right() * (side * (kRoadWidth * 0.5f + 1.8f));
        if (!course.Clear(p, kRoadWidth * 0.5f + 1.f)) continue;
        GameObject& car =
            BuildDrivableCar(scene, random.Range(0, CarCount()), CarRole::Parked, &root.transform());
        car.transform().SetPosition(p);
        // Cars on the right face along the course, those on the left against it.
        car.transform().SetEulerAngles({0.f, piece.middle.yaw + (side > 0 ? 0.f : 180.f), 0.f});
    }
}

// Creates the gates in the order they are to be passed, with the finish last; the recovery relies
// on that order when it indexes them. The course must have at least one piece.
CheckpointManager& AddCheckpoints(Scene& scene, const TrackInfo& info, const Course& course) {
    GameObject& root = scene.CreateObject("Checkpoints");
    CheckpointManager& manager = root.AddComponent<CheckpointManager>();
    auto add = [&](const RoadPose& at, int number) {
        GameObject& gate = scene.CreateObject("Checkpoint" + std::to_string(number), &root.transform());
        gate.transform().SetPosition(at.position);
        gate.transform().SetEulerAngles({0.f, at.yaw, 0.f});
        GameObject& beacon = BuildCheckpointBeacon(scene, &gate.transform());
        beacon.transform().SetLocalScale({1.f, 2.f, 1.f});
        Checkpoint& point = gate.AddComponent<Checkpoint>();
        point.trans = &beacon.transform();
        // As tall as the beacon at its highest.
        BoxCollider& zone = gate.AddComponent<BoxCollider>();
        zone.isTrigger = true;
        // Reaches a metre past the road's edge on both sides, so a car with its wheels on the
        // verge still counts.
        zone.size = {kRoadWidth + 2.f, point.maxSize, 2.f};
        zone.center = {0.f, point.maxSize * 0.5f, 0.f};
        manager.checkpoints.push_back(&gate);
    };
    int number = 0;
    // Pieces outside the course are skipped without using a number: {3, 99, 8} on a 20-piece
    // course gives Checkpoint0 at piece 3, Checkpoint1 at piece 8 and the finish as Checkpoint2.
    for (int piece : info.checkpointPieces)
        if (piece >= 0 && static_cast<size_t>(piece) < course.laid.size())
            add(course.laid[static_cast<size_t>(piece)].middle, number++);
    // The finish: back at the start line.
    add(course.laid.back().end, number);
    // The start and finish arch stands over the line for good.
    GameObject& arch = BuildCheckpoint(scene, CheckpointKind::Arch);
    arch.SetName("StartArch");
    arch.transform().SetPosition(course.laid.front().start.position);
    arch.transform().SetEulerAngles({0.f, course.laid.front().start.yaw, 0.f});
    // One box per leg leaves the way through open, 10 m between the inner faces.
    for (float side : {-1.f, 1.f}) {
        GameObject& post = scene.CreateObject("StartArchPost", &arch.transform());
        post.transform().SetLocalPosition({side * 5.3f, 0.f, 0.f});
        AddBoxCollider(post, {0.6f, 5.f, 0.6f}, {0.f, 2.5f, 0.f});
    }
    return manager;
}

// Splits the work in two: the rig starts at the car's place and follows, while the camera hangs on
// it at a fixed offset above and behind.
GameObject& AddCamera(Scene& scene, const RoadPose& start) {
    GameObject& rig = scene.CreateObject("CameraRig");
    rig.transform().SetPosition(start.position);
    rig.transform().SetEulerAngles({0.f, start.yaw, 0.f});
    SmartCameraController& follow = rig.AddComponent<SmartCameraController>();
    follow.PositionLerpTime = 8.f;
    follow.RotationLerpTime = 4.f;
    GameObject& camera_object = scene.CreateObject("Main Camera", &rig.transform());
    camera_object.SetTag("MainCamera");
    camera_object.transform().SetLocalPosition({0.f, 2.4f, -6.2f});
    camera_object.transform().SetLocalEulerAngles({11.f, 0.f, 0.f});
    Camera& camera = camera_object.AddComponent<Camera>();
    camera.fieldOfView = 62.f;
    camera.farClipPlane = 600.f;
    camera.nearClipPlane = 0.2f;
    camera_object.AddComponent<AudioListener>();
    camera_object.AddComponent<CameraShake>();
    return rig;
}

// A car that cannot go on comes back at the last checkpoint it passed (the start before the
// first), facing along the road.
void AddRecovery(Scene& scene, const DrivingHud& hud, CheckpointManager& checkpoints, const RoadPose& start,
                 const std::optional<SeaBed>& sea) {
    FallRecovery& recovery = scene.CreateObject("FallRecovery").AddComponent<FallRecovery>();
    // The same square as the harbour's water: centre and half size in x and z, then the surface
    // height.
    if (sea)
        recovery.waters.push_back(
            {{sea->shoreX + kSeaSize * 0.5f, 0.f}, glm::vec2(kSeaSize * 0.5f), kSeaSurface});
    recovery.SetStart(start.position, start.yaw);
    // 415 m from the centre, 20 m inside the world fence at 435.
    recovery.areaHalfSize = glm::vec2(kGroundSize * 0.5f - 35.f);
    recovery.notice = hud.notice;
    // Before the first checkpoint the car goes back to the start, and the notice says so.
    recovery.noticeText = "Back at the start";
    // The callback runs long after this function returns, so it holds a Ref and tests it before
    // use.
    Ref<CheckpointManager> manager = &checkpoints;
    recovery.placeFor = [manager](glm::vec3, float) -> std::optional<FallRecovery::Place> {
        if (!manager || manager->currentCheckpoint <= 0) return std::nullopt;
        // `currentCheckpoint` counts the gates passed, so the last one passed is one below it: 1
        // gives gate 0. With 4 gates, 4 or more gives gate 3, the finish.
        const int passed = std::min(manager->currentCheckpoint, manager->count()) - 1;
        const Ref<GameObject>& gate = manager->checkpoints[static_cast<size_t>(passed)];
        if (!gate) return std::nullopt;
        return FallRecovery::Place{gate->transform().position(), gate->transform().eulerAngles().y, gate->name(),
                                   "Back at the last checkpoint"};
    };
}

void AddMusic(Scene& scene, int /*track_index*/) {
    AddSceneMusic(scene, "Race");
}

}  // namespace

// The order matters: templates before the spawner reads them, the road before anything tested
// against it, the gates before the interface, and the interface before the recovery and the ghost
// that use what it returns.
void BuildTrackScene(Scene& scene, int track_index) {
    Engine& engine = scene.engine();
    const auto& tracks = TrackCatalogue();
    // An index out of range falls to the nearest track: with 4 tracks, 7 becomes 3 and -1 becomes
    // 0. The catalogue must not be empty.
    const int index = std::clamp(track_index, 0, static_cast<int>(tracks.size()) - 1);
    const TrackInfo& info = tracks[static_cast<size_t>(index)];
    RegisterPlayerCarTemplates(engine);

    OutdoorLook look;
    if (info.scenery == TrackScenery::Downtown) {
        look.dusk = true;
        look.fog = {0.42f, 0.36f, 0.42f, 1.f};
        look.ambient = {0.36f, 0.32f, 0.38f, 1.f};
        look.sunAngles = {18.f, -60.f, 0.f};
        look.sunColor = {1.f, 0.72f, 0.5f, 1.f};
        look.sunIntensity = 0.9f;
    }
    SetOutdoorLook(scene, look);
    ApplyStoredQuality(scene.engine());
    Course course;
    GameObject& roads = scene.CreateObject("Roads");
    course.laid = BuildRoadChain(scene, &roads.transform(), info.layout, CentredStart(info));
    // Sampled twice as finely as the trial lay, since the clearance test sees nothing but these
    // points.
    course.line = CentreLine(course.laid, 8);
    CombineStatic(roads);
    const std::optional<SeaBed> sea = SeaFor(info, course);
    GameObject& ground = BuildTerrain(scene, nullptr, info.seed, kGroundSize, sea.value_or(SeaBed{}));
    MakeSolid(ground);
    AddWorldFence(scene, kGroundSize * 0.5f - 15.f);
    AddScenery(scene, info, course, sea);
    AddParkedCars(scene, course, 10);
    CheckpointManager& checkpoints = AddCheckpoints(scene, info, course);

    // The player's car comes from the garage, a few metres behind the start line's first gate.
    RoadPose start = course.laid.front().start;
    // A copy, so the course keeps its line. The 6 m forward put the car clear of the finish gate's
    // trigger, which is 2 m deep, and the 5 cm lift keeps it from starting inside the road.
    // Spawner, camera and recovery share this pose.
    start.position += start.forward() * 6.f + glm::vec3(0.f, 0.05f, 0.f);
    GameObject& spawner_object = scene.CreateObject("CarSpawner");
    spawner_object.transform().SetPosition(start.position);
    spawner_object.transform().SetEulerAngles({0.f, start.yaw, 0.f});
    CarSpawner& spawner = spawner_object.AddComponent<CarSpawner>();
    // Filled in car order, so a position in this list is the car's index.
    for (int i = 0; i < CarCount(); ++i) spawner.ObjSelected.push_back(PlayerCarTemplate(i));

    AddCamera(scene, start);
    const DrivingHud hud = BuildRaceHud(scene, spawner, checkpoints, index,
                                        TrackCatalogue()[static_cast<size_t>(index)].name,
                                        {{},
                                         {{{Action::Throttle, Action::Brake}, "gas, brake"},
                                          {{Action::SteerLeft, Action::SteerRight}, "steer"},
                                          {{Action::Handbrake}, "handbrake"},
                                          {{Action::Pause}, "pause"}},
                                         {"The arrow points to the next glowing gate."}});
    AddRecovery(scene, hud, checkpoints, start, sea);
    BuildCheatConsole(scene);
    AddTrackSettings(scene);
    AddRaceGhost(scene, hud, spawner, checkpoints, index);
    AddPointerPictures(scene);
    AddMusic(scene, index);
    // Comes after the camera and the outdoor look, which it builds on, and is told whether the
    // look is dusk.
    BuildAtmosphere(scene, look.dusk);
}

void RegisterTrackScenes(Engine& engine) {
    const auto& tracks = TrackCatalogue();
    for (size_t i = 0; i < tracks.size(); ++i) {
        // Copied into the builder by value, because the builder runs when the scene is loaded,
        // after this loop has ended.
        const int index = static_cast<int>(i);
        // The car meshes are the heavy part of a track's set-up, made while the loading bar moves.
        engine.scenes().Register({tracks[i].sceneName, [index](Scene& scene) { BuildTrackScene(scene, index); },
                                  DrivingScenePreparation(engine)});
    }
}

}  // namespace ts
