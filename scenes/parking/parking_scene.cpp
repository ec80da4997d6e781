/*
 * Builds the whole parking scene from what the store holds: the lot and its surroundings, every
 * level, the car, the cameras and the screens. Each part needs the ones before it. The chosen
 * level must exist before the car, which reports its knocks to it and starts at its spawn point;
 * the cameras need the car; and the screens are given pointers to all of them. A change of level
 * or car takes effect by loading the scene again, which runs the builder afresh.
 */
#include "scenes/parking/parking_scene.h"

#include "core/scene_names.h"
#include "presentation/click_sounds.h"

#include <functional>
#include <vector>

#include "assets/audio/sound_library.h"
#include "assets/meshes/asset_textures.h"
#include "assets/meshes/car_builder.h"
#include "assets/meshes/car_model.h"
#include "assets/meshes/world_piece_helpers.h"
#include "assets/meshes/world_pieces.h"
#include "cameras/smart_camera_controller.h"
#include "core/level_loader.h"
#include "core/store_keys.h"
#include "kits/parking/camera_switcher.h"
#include "kits/parking/direction_indicator.h"
#include "kits/parking/parking_horn.h"
#include "kits/parking/parking_level.h"
#include "kits/parking/parking_progress.h"
#include "kits/parking/parking_shop.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/render_system.h"
#include "scenes/driving/outdoor.h"
#include "scenes/driving/track_settings.h"
#include "scenes/parking/parking_car.h"
#include "scenes/parking/parking_levels.h"
#include "scenes/parking/parking_screens.h"
#include "vehicles/parking_kit/input_system.h"

namespace ts {
namespace {

// Half sizes of the lot, which is 28 by 52 m. The slab, its collider, the edge barriers, the side
// buildings and the street lights are placed from these. The painted rows and the level layouts
// use fixed positions and do not follow a change here.
constexpr float kLotHalfWidth = 14.f;   // x
constexpr float kLotHalfLength = 26.f;  // z

// The asphalt lot with its painted rows of bays, the lane through the middle (road pieces), a
// wall of barriers round it and buildings beyond.
void BuildCarPark(Scene& scene) {
    GameObject& ground = BuildTerrain(scene, nullptr, 7, 240.f);
    ground.SetTag("Ground");
    // The collider uses the same mesh that is drawn, so the ground that is hit matches the ground
    // that is seen.
    if (MeshFilter* filter = ground.GetComponent<MeshFilter>())
        ground.AddComponent<MeshCollider>().sharedMesh = filter->mesh;
    // Half of the terrain's 240 less 8, which is 112. The 240 here and the one passed to
    // BuildTerrain have to change together.
    AddWorldFence(scene, 240.f * 0.5f - 8.f);
    GameObject& lot = scene.CreateObject("CarPark");
    lot.SetTag("Ground");
    world::Piece(scene, &lot.transform(), "Asphalt", "ParkingLot",
                 [] {
                     // The slab is 0.1 m thick and centred on y = 0, so its top lies at 0.05. The
                     // heights of the lane, the row lines and the car's start are chosen against
                     // that figure.
                     MeshData slab;
                     world::AddBox(slab, {kLotHalfWidth * 2.f, 0.1f, kLotHalfLength * 2.f}, {0.f, 0.f, 0.f},
                                   {}, 0.25f);
                     return std::vector<MeshData>{slab};
                 },
                 {WorldPaint::Asphalt});
    // The same box as the drawn slab, so wheels meet the surface at y = 0.05.
    AddBoxCollider(lot, {kLotHalfWidth * 2.f, 0.1f, kLotHalfLength * 2.f}, {0.f, 0.f, 0.f});
    // The lane the levels start on.
    GameObject& roads = scene.CreateObject("Lane", &lot.transform());
    roads.SetTag("Ground");
    for (int i = 0; i < 2; ++i) {
        GameObject& road = BuildRoad(scene, RoadPiece::Straight, &roads.transform());
        // The two pieces sit at z = -kRoadLength and z = 0. At 0.055 they are 5 mm above the
        // slab's top, which keeps the two surfaces from coinciding.
        road.transform().SetPosition({0.f, 0.055f, -kRoadLength + kRoadLength * static_cast<float>(i)});
    }
    // Empty painted bays along both rows.
    world::Piece(scene, &lot.transform(), "BayRows", "ParkingBayRows",
                 [] {
                     // Dividers between bays, 14 a side, at z = -21.6, -18.4 and so on up to 20.
                     // Each is 5.5 m long and centred at x = ±7.5, so it covers 4.75 to 10.25 m
                     // from the middle. They are centred at y = 0.06 so that they show above the
                     // slab.
                     MeshData lines;
                     for (float side : {-1.f, 1.f})
                         for (float z = -20.f; z <= 22.f; z += 3.2f)
                             world::AddBox(lines, {5.5f, 0.02f, 0.12f}, {side * 7.5f, 0.06f, z - 1.6f});
                     return std::vector<MeshData>{lines};
                 },
                 {WorldPaint::LaneWhite});
    // Barriers along the edge keep the car on the lot.
    GameObject& edge = scene.CreateObject("Edge", &lot.transform());
    // Barriers are 3 m long, so starting half a length in and stepping by 3 sets them end to end:
    // 17 a side, at z = -24.5 to 23.5. The 0.4 m inset keeps their 0.6 m thickness on the slab.
    for (float z = -kLotHalfLength + 1.5f; z < kLotHalfLength; z += 3.f)
        for (float side : {-1.f, 1.f}) {
            GameObject& barrier = BuildBarrier(scene, BarrierKind::Concrete, &edge.transform());
            barrier.SetTag("Obstacle");
            barrier.transform().SetPosition({side * (kLotHalfWidth - 0.4f), 0.f, z});
            AddBoxCollider(barrier, {0.6f, 1.f, 3.f}, {0.f, 0.5f, 0.f});
        }
    // The two short ends, nine barriers each, at x = -12.5 to 11.5. They are turned 90 degrees so
    // that the long side runs along x; the collider is given in the barrier's own space and turns
    // with it.
    for (float x = -kLotHalfWidth + 1.5f; x < kLotHalfWidth; x += 3.f)
        for (float side : {-1.f, 1.f}) {
            GameObject& barrier = BuildBarrier(scene, BarrierKind::Concrete, &edge.transform());
            barrier.SetTag("Obstacle");
            barrier.transform().SetPosition({x, 0.f, side * (kLotHalfLength - 0.4f)});
            barrier.transform().SetEulerAngles({0.f, 90.f, 0.f});
            AddBoxCollider(barrier, {0.6f, 1.f, 3.f}, {0.f, 0.5f, 0.f});
        }
    GameObject& town = scene.CreateObject("Buildings");
    Random& random = scene.engine().random();
    // Five buildings a side: odd numbers go to +x and even ones to -x, and the integer i / 2 gives
    // each pair the same z, from -36 to 28 in steps of 16.
    for (int i = 0; i < 10; ++i) {
        BuildingStyle style = BuildingPreset(random.Range(0, kBuildingPresetCount));
        GameObject& house = BuildBuilding(scene, style, &town.transform());
        const float side = i % 2 ? 1.f : -1.f;
        // Adding half the depth puts the near face 6 m from the lot whatever the style. This
        // counts on the quarter turn below, which lays the building's depth along x.
        house.transform().SetPosition({side * (kLotHalfWidth + 6.f + style.depth * 0.5f), 0.f,
                                       -36.f + 16.f * static_cast<float>(i / 2)});
        house.transform().SetEulerAngles({0.f, side > 0 ? -90.f : 90.f, 0.f});
    }
    for (float z : {-24.f, 0.f, 24.f})
        for (float side : {-1.f, 1.f}) {
            GameObject& lamp = BuildStreetLight(scene, &town.transform());
            lamp.transform().SetPosition({side * (kLotHalfWidth + 1.5f), 0.f, z});
            lamp.transform().SetEulerAngles({0.f, side > 0 ? -90.f : 90.f, 0.f});
        }
}

// Two views: the chase camera and one high above the car for lining up in the bay.
CameraSwitcher& BuildCameras(Scene& scene, GameObject& controls, GameObject& car) {
    // The rig starts in the car's pose, so the chase view does not have to travel from the origin.
    // The controller moves the rig, and the camera keeps its fixed offset beneath it, 3.2 m up and
    // 7 m back.
    GameObject& rig = scene.CreateObject("ChaseCamera");
    rig.transform().SetPosition(car.transform().position());
    rig.transform().SetRotation(car.transform().rotation());
    SmartCameraController& follow = rig.AddComponent<SmartCameraController>();
    follow.Car = &car;
    follow.PositionLerpTime = 6.f;
    follow.RotationLerpTime = 3.f;
    GameObject& chase = scene.CreateObject("Main Camera", &rig.transform());
    chase.SetTag("MainCamera");
    chase.transform().SetLocalPosition({0.f, 3.2f, -7.f});
    chase.transform().SetLocalEulerAngles({16.f, 0.f, 0.f});
    Camera& camera = chase.AddComponent<Camera>();
    camera.fieldOfView = 60.f;
    // Farther than the fog's end at 300 set in BuildParkingScene, so scenery has faded out before
    // this view cuts it off.
    camera.farClipPlane = 400.f;
    // A child of the car, so it moves and turns with it rigidly, without the smoothing of the
    // chase rig.
    GameObject& top = scene.CreateObject("TopCamera", &car.transform());
    top.transform().SetLocalPosition({0.f, 15.f, -3.f});
    top.transform().SetLocalEulerAngles({78.f, 0.f, 0.f});
    top.AddComponent<Camera>().fieldOfView = 55.f;
    // The listener rides on the car and not on a camera, so changing the view does not move the
    // point of hearing.
    GameObject& ears = scene.CreateObject("Listener", &car.transform());
    ears.AddComponent<AudioListener>();
    CameraSwitcher& switcher = controls.AddComponent<CameraSwitcher>();
    switcher.cameras = {&rig, &top};
    return switcher;
}

}  // namespace

void BuildParkingScene(Scene& scene) {
    Engine& engine = scene.engine();
    PersistentStore& store = engine.store();
    // Has to come before the store is read for the level below and for the car.
    parking::FirstRunSetUp(store);
    OutdoorLook look;
    look.fogStart = 80.f;
    look.fogEnd = 300.f;
    look.ambient = {0.45f, 0.47f, 0.52f, 1.f};
    look.sunAngles = {55.f, -30.f, 0.f};
    look.sunIntensity = 1.1f;
    SetOutdoorLook(scene, look);
    BuildCarPark(scene);

    const std::vector<ParkingLevelLayout>& layouts = ParkingLevelLayouts();
    const int count = static_cast<int>(layouts.size());
    GameObject& levels_root = scene.CreateObject("Levels");
    LevelLoader& loader = levels_root.AddComponent<LevelLoader>();
    std::vector<GameObject*> levels;
    // Every level is built, not just the stored one, and pushed in table order, so that a position
    // in the loader's list is also the level index.
    for (int i = 0; i < count; ++i) {
        GameObject& level = BuildParkingLevel(scene, layouts[static_cast<size_t>(i)], i);
        level.transform().SetParent(&levels_root.transform(), true);
        loader.Levels.push_back(&level);
        levels.push_back(&level);
    }
    // The level loader shows the same one when it starts; showing it now lets its rules wake with the scene.
    const int shown = LevelLoader::LevelToShow(store.ReadInt(keys::kLevelId, 0), count);
    // `shown` must lie between 0 and count - 1. It picks the object here, and its number completes
    // the names looked up below.
    GameObject& level_object = *levels[static_cast<size_t>(shown)];
    level_object.SetActive(true);
    ParkingLevel* level = level_object.GetComponent<ParkingLevel>();

    GameObject& car = BuildParkingCar(scene, level);
    // The names must match those given in BuildParkingLevel: for index 2 they are "SpawnPoint2"
    // and "ParkingBay2", both direct children of the level's root. The spawn point is required;
    // the car has no other starting pose.
    const Transform& spawn = *level_object.transform().Find("SpawnPoint" + std::to_string(shown));
    // The lift of 0.08 starts the car 0.03 above the slab's top at 0.05, so it settles onto the
    // surface and does not begin inside it.
    car.transform().SetPosition(spawn.position() + glm::vec3(0.f, 0.08f, 0.f));
    car.transform().SetRotation(spawn.rotation());
    if (DirectionIndicator* indicator = car.GetComponent<DirectionIndicator>()) {
        indicator->SetTarget(level_object.transform().Find("ParkingBay" + std::to_string(shown)));
        indicator->SetOn(true);
    }

    GameObject& controls = scene.CreateObject("ParkingControls");
    AudioSource& horn_source = controls.AddComponent<AudioSource>();
    // Silent until ParkingHorn is switched on.
    horn_source.playOnAwake = false;
    ParkingHorn& horn = controls.AddComponent<ParkingHorn>();
    horn.source = &horn_source;
    horn.clip = LoadSound(engine, SoundId::Horn);
    CameraSwitcher& cameras = BuildCameras(scene, controls, car);
    InputSystem& input = controls.AddComponent<InputSystem>();
    input.controllType = InputType::Keyboard;

    // The set-up is a temporary, but the button handlers keep the pointers in it, so the
    // components must last as long as the canvas. They all belong to this scene.
    BuildParkingScreens(scene, {level, count, &input, &horn, &cameras, &car});
    AddTrackSettings(scene);
    AddClickSounds(scene);
}

// Ties the scene name to its builder, so a LoadScene with kParkingScene ends up in
// BuildParkingScene.
void RegisterParkingScene(Engine& engine) {
    // The car meshes are the heavy part of the set-up.
    engine.scenes().Register({kParkingScene, BuildParkingScene, CarMeshPreparation(engine.resources())});
}

}  // namespace ts
