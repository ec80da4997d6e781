#include "scenes/city/city_scene.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "assets/audio/sound_library.h"
#include "assets/meshes/asset_textures.h"
#include "assets/meshes/car_builder.h"
#include "assets/meshes/car_model.h"
#include "assets/meshes/world_pieces.h"
#include "core/scene_names.h"
#include "kits/drive/drive_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/light.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/render_system.h"
#include "platform/render/static_batching.h"
#include "scenes/city/airfield.h"
#include "scenes/city/city_activities.h"
#include "scenes/city/city_layout.h"
#include "scenes/city/city_map.h"
#include "scenes/city/city_player.h"
#include "scenes/city/harbour.h"
#include "scenes/city/trailer_job.h"
#include "scenes/common/pointer_setup.h"
#include "scenes/common/ui_builder.h"
#include "scenes/driving/cheat_console.h"
#include "scenes/driving/drivable_car.h"
#include "scenes/driving/money_pickup.h"
#include "scenes/driving/outdoor.h"
#include "scenes/driving/race_hud.h"
#include "scenes/driving/rain_setup.h"
#include "scenes/driving/track_settings.h"
#include "vehicles/fall_recovery.h"
#include "vehicles/traffic_car.h"

namespace ts {

using ui_builder::Place;

namespace {

constexpr float kGroundSize = 900.f;

void BuildStreets(Scene& scene) {
    GameObject& roads = scene.CreateObject("Streets");
    Transform* parent = &roads.transform();
    auto solid_road = [&](RoadPiece piece, glm::vec3 at, float yaw) {
        GameObject& road = BuildRoad(scene, piece, parent);
        road.transform().SetPosition(at);
        road.transform().SetEulerAngles({0.f, yaw, 0.f});
        MakeSolid(road);
    };
    const int n = city::kJunctionsPerSide;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const glm::vec3 junction = city::JunctionAt(i, j);
            solid_road(RoadPiece::Junction, junction, 0.f);
            for (int k = 0; k < city::kStraightsPerStreet; ++k) {
                const float along = kRoadWidth * 0.5f + k * kRoadLength;
                if (i + 1 < n) solid_road(RoadPiece::Straight, junction + glm::vec3(along, 0.f, 0.f), 90.f);
                if (j + 1 < n) solid_road(RoadPiece::Straight, junction + glm::vec3(0.f, 0.f, along), 0.f);
            }
        }
    CombineStatic(roads);
}

void AddLamps(Scene& scene, Transform* parent) {
    const int n = city::kJunctionsPerSide;
    for (int i = 0; i + 1 < n; ++i)
        for (int j = 0; j < n; ++j) {
            const glm::vec3 a = city::JunctionAt(i, j);
            const glm::vec3 mid = a + glm::vec3(city::Pitch() * 0.5f, 0.f, kRoadWidth * 0.5f + 1.2f);
            GameObject& lamp = BuildStreetLight(scene, parent);
            lamp.transform().SetPosition(mid);
            lamp.transform().SetEulerAngles({0.f, 180.f, 0.f});
            AddBoxCollider(lamp, {0.3f, 7.f, 0.3f}, {0.f, 3.5f, 0.f});
        }
}

// Buildings stand along the four sides of a block facing the streets; the middle block is a park.
void BuildBlocks(Scene& scene) {
    Random& random = scene.engine().random();
    GameObject& root = scene.CreateObject("Blocks");
    Transform* parent = &root.transform();
    const int blocks = city::kJunctionsPerSide - 1;
    const float h = city::BlockHalfSize();
    for (int i = 0; i < blocks; ++i)
        for (int j = 0; j < blocks; ++j) {
            const glm::vec3 c = city::BlockCentre(i, j);
            // The job depot's block keeps its middle free.
            if (i == 2 && j == 0) continue;
            if (i == 1 && j == 1) {
                for (int t = 0; t < 14; ++t) {
                    GameObject& tree = BuildTree(scene, t % 3 ? TreeKind::Round : TreeKind::Pine, parent);
                    tree.transform().SetPosition(
                        c + glm::vec3(random.Range(-h + 4.f, h - 4.f), 0.f, random.Range(-h + 4.f, h - 4.f)));
                    AddBoxCollider(tree, {0.6f, 4.f, 0.6f}, {0.f, 2.f, 0.f});
                }
                continue;
            }
            // Two buildings on each side, set back from the kerb, their fronts to the street.
            for (int side = 0; side < 4; ++side) {
                const float yaw = 90.f * side;
                const float t = glm::radians(yaw);
                const glm::vec3 out{std::sin(t), 0.f, std::cos(t)};
                const glm::vec3 along{std::cos(t), 0.f, -std::sin(t)};
                for (float s : {-0.5f, 0.5f}) {
                    BuildingStyle style = BuildingPreset(random.Range(0, kBuildingPresetCount));
                    style.width = std::min(style.width, h * 0.8f);
                    style.depth = std::min(style.depth, h * 0.7f);
                    const glm::vec3 p = c + out * (h - style.depth * 0.5f - 2.f) + along * (s * h);
                    GameObject& house = BuildBuilding(scene, style, parent);
                    house.transform().SetPosition(p);
                    house.transform().SetEulerAngles({0.f, yaw, 0.f});
                    const float height = static_cast<float>(std::max(style.floors, 1)) * 3.2f;
                    AddBoxCollider(house, {style.width, height, style.depth}, {0.f, height * 0.5f, 0.f});
                }
            }
        }
    AddLamps(scene, parent);
    CombineStatic(root);
}

// Cars going round the blocks, each dressed at random; half the blocks have two.
void BuildTraffic(Scene& scene) {
    Random& random = scene.engine().random();
    GameObject& root = scene.CreateObject("Traffic");
    const int blocks = city::kJunctionsPerSide - 1;
    int made = 0;
    for (int i = 0; i < blocks; ++i)
        for (int j = 0; j < blocks; ++j) {
            const std::vector<glm::vec3> loop = city::LoopRoundBlock(i, j);
            const int cars = (i + j) % 2 == 0 ? 2 : 1;
            for (int k = 0; k < cars; ++k) {
                const int start = (k * 2 + i) % 4;
                const glm::vec3 from = loop[static_cast<size_t>(start)];
                const glm::vec3 to = loop[static_cast<size_t>((start + 1) % 4)];
                GameObject& car = BuildCar(scene, random.Range(0, CarCount()), &root.transform());
                car.SetName("TrafficCar" + std::to_string(made++));
                DressAtRandom(car);
                const glm::vec3 heading = glm::normalize(to - from);
                car.transform().SetPosition(from + heading * 6.f);
                car.transform().SetEulerAngles({0.f, glm::degrees(std::atan2(heading.x, heading.z)), 0.f});
                Rigidbody& body = car.AddComponent<Rigidbody>();
                body.isKinematic = true;
                body.mass = 1300.f;
                AddBoxCollider(car, {1.8f, 1.2f, 4.3f}, {0.f, 0.8f, 0.f});
                TrafficCar& driver = car.AddComponent<TrafficCar>();
                driver.waypoints = loop;
                driver.nextWaypoint = (start + 1) % 4;
                driver.cruiseSpeed = random.Range(7.f, 11.f);
            }
        }
}

}  // namespace

void BuildCityScene(Scene& scene) {
    Engine& engine = scene.engine();
    OutdoorLook look;
    look.fogStart = 140.f;
    look.fogEnd = 460.f;
    look.fog = {0.64f, 0.72f, 0.8f, 1.f};
    look.sunAngles = {48.f, -30.f, 0.f};
    SetOutdoorLook(scene, look);
    GameObject& ground = BuildTerrain(scene, nullptr, 5, kGroundSize);
    MakeSolid(ground);
    BuildStreets(scene);
    BuildBlocks(scene);
    BuildTraffic(scene);
    // The player starts at the south-west corner of the grid, heading north up the first street.
    const glm::vec3 start = city::PlayerStart();
    const DrivingHud hud = BuildCityPlayer(scene, start, 0.f);

    GameObject& places = scene.CreateObject("CityPlaces");
    Transform* around = &places.transform();
    HarbourHooks hooks;
    hooks.setCanControl = [](GameObject& car, bool can_control) {
        if (DriveController* drive = car.GetComponent<DriveController>()) drive->canControl = can_control;
    };
    hooks.playerControls = hud.controls;
    BuildHarbour(scene, around, city::HarbourOrigin(), hooks);
    BuildAirfield(scene, around, city::AirfieldOrigin());
    BuildTrailerJob(scene, around, city::TrailerJobOrigin());
    BuildJobDepot(scene, around, city::JobDepotOrigin(), 0.f);
    BuildCityDoors(scene, around, city::CityDoorsOrigin());
    BuildMoneyPickup(scene, around, city::MoneyPickupAt());
    BuildCityMap(scene, *hud.canvas);
    BuildCheatConsole(scene);
    AddTrackSettings(scene);
    AddRain(scene);
    AddDrivingTips(scene, "The city",
                   "Start the engine first.    W S / Up Down: gas, brake    A D: steer\n"
                   "Space: handbrake    E Q: gears    Esc: pause");
    // Room in the pause menu for the settings and the control schemes under the usual buttons.
    if (hud.pauseBox) Place(*hud.pauseBox, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {420.f, 520.f});
    scene.CreateObject("FallRecovery").AddComponent<FallRecovery>().SetStart(start, 0.f);
    AddPointerPictures(scene);

    GameObject& ambience = scene.CreateObject("CityAmbience");
    AudioSource& hum = ambience.AddComponent<AudioSource>();
    hum.clip = LoadSound(engine, SoundId::CityAmbience);
    hum.loop = true;
    hum.volume = 0.35f;
    hum.playOnAwake = true;
}

void RegisterCityScene(Engine& engine) {
    std::vector<std::function<void()>> steps;
    for (int car = 0; car < CarCount(); ++car)
        steps.push_back([&engine, car] { CarMeshes(engine.resources(), car); });
    engine.scenes().Register({kCityScene, BuildCityScene, std::move(steps)});
}

}  // namespace ts
