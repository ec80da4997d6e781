/*
 * Builds the open city in code: ground and fence, the street grid, the blocks, traffic, the
 * player, then the activities, menus and sound. BuildCityScene runs the helpers in an order that
 * matters: the stored quality is applied before the blocks, which read their prop density from it,
 * and the player is built before the places, because the harbour needs the driving controls from
 * its HUD. Streets, blocks, traffic loops and rescue places take their positions from the city
 * layout functions, so they share one grid. RegisterCityScene hands the builder to the engine
 * under the city's scene name.
 */
#include "scenes/city/city_scene.h"

#include <cmath>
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
#include "scenes/driving/track_settings.h"
#include "scenes/driving/atmosphere.h"
#include "vehicles/city/boat_changer.h"
#include "vehicles/fall_recovery.h"
#include "vehicles/traffic_car.h"

namespace ts {

using ui_builder::Place;

namespace {

// Metres along one side of the square ground. The fence and the rescue area are derived from it:
// half is 450, so the fence stands at 435 and the rescue area reaches 415, 20 m inside the fence.
constexpr float kGroundSize = 900.f;
constexpr uint32_t kTerrainSeed = 5;

// The fortune lies in a clearing among the park's trees, away from every lane, where only a
// player who leaves the streets finds it.
glm::vec3 FortuneSpot() {
    // Block (1, 1) is the park. BuildBlocks keeps trees away from this point and the money pickup
    // is placed on it, so a change here moves both together.
    return city::BlockCentre(1, 1) + glm::vec3(9.f, 0.f, 9.f);
}
// Radius in metres kept free of trees round the fortune. It has to stay below the fortune's
// distance from the block's centre (about 12.7 m), or the mirroring in BuildBlocks could put a
// tree back inside the clearing.
constexpr float kClearing = 7.f;

// Lays a junction at each grid point and, from it, only the straights going east and north. The
// streets to the west and south come from the neighbouring junctions, so no stretch is laid twice.
void BuildStreets(Scene& scene) {
    GameObject& roads = scene.CreateObject("Streets");
    Transform* parent = &roads.transform();
    auto solid_road = [&](RoadPiece piece, glm::vec3 at, float yaw) {
        GameObject& road = BuildRoad(scene, piece, parent);
        road.transform().SetPosition(at);
        road.transform().SetEulerAngles({0.f, yaw, 0.f});
        // Made solid after it is placed and turned, piece by piece, before the streets are
        // combined.
        MakeSolid(road);
    };
    const int n = city::kJunctionsPerSide;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const glm::vec3 junction = city::JunctionAt(i, j);
            solid_road(RoadPiece::Junction, junction, 0.f);
            for (int k = 0; k < city::kStraightsPerStreet; ++k) {
                // Distance from the junction's middle: half a road width clears the junction
                // piece, then each straight starts where the one before it ended.
                const float along = kRoadWidth * 0.5f + k * kRoadLength;
                // The last column has no street going on to the east, and the last row none to the
                // north. The yaw of 90 turns a straight from running along z to running along x.
                if (i + 1 < n) solid_road(RoadPiece::Straight, junction + glm::vec3(along, 0.f, 0.f), 90.f);
                if (j + 1 < n) solid_road(RoadPiece::Straight, junction + glm::vec3(0.f, 0.f, along), 0.f);
            }
        }
    // Combining comes last, once all the pieces hang under the root in their final places.
    CombineStatic(roads);
}

// One lamp for each east-west stretch, halfway between its two junctions and 1.2 m beyond the
// road's edge. The lamps go under the parent passed in, so BuildBlocks combines them with its own
// pieces.
void AddLamps(Scene& scene, Transform* parent) {
    const int n = city::kJunctionsPerSide;
    for (int i = 0; i + 1 < n; ++i)
        for (int j = 0; j < n; ++j) {
            const glm::vec3 a = city::JunctionAt(i, j);
            const glm::vec3 mid = a + glm::vec3(city::Pitch() * 0.5f, 0.f, kRoadWidth * 0.5f + 1.2f);
            GameObject& lamp = BuildStreetLight(scene, parent);
            lamp.transform().SetPosition(mid);
            // On the street's north side, the arm (the piece's +x) reaching south over the road.
            lamp.transform().SetEulerAngles({0.f, 90.f, 0.f});
            // A thin post 7 m high; the centre is at half the height so that the box stands on the
            // ground.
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
    // Read once from the current quality level, so a later change of quality does not add or
    // remove trees in a city already built.
    const float density = scene.engine().System<RenderSystem>().quality().current().propDensity;
    for (int i = 0; i < blocks; ++i)
        for (int j = 0; j < blocks; ++j) {
            const glm::vec3 c = city::BlockCentre(i, j);
            // The job depot's block keeps its middle free.
            if (i == 2 && j == 0) continue;
            if (i == 1 && j == 1) {
                for (int t = 0; t < 14; ++t) {
                    // The position is drawn before KeepProp decides, so a lower density skips
                    // trees without shifting the random numbers used for the remaining trees and
                    // the buildings. The 4 m margin keeps trunks off the block's edge.
                    glm::vec3 at = c + glm::vec3(random.Range(-h + 4.f, h - 4.f), 0.f, random.Range(-h + 4.f, h - 4.f));
                    // Mirrors the tree through the block's centre. With the fortune at (9, 9) from
                    // the centre, a tree at (10, 8) goes to (-10, -8), about 25 m away from it.
                    if (glm::distance(at, FortuneSpot()) < kClearing) at = c - (at - c);  // out of the clearing
                    if (!KeepProp(t, density)) continue;
                    // Every third index, starting at 0, is a pine: 5 of the 14 before thinning.
                    GameObject& tree = BuildTree(scene, t % 3 ? TreeKind::Round : TreeKind::Pine, parent);
                    tree.transform().SetPosition(at);
                    AddBoxCollider(tree, {0.6f, 4.f, 0.6f}, {0.f, 2.f, 0.f});
                }
                continue;
            }
            // Two buildings on each side, set back from the kerb, their fronts to the street.
            for (int side = 0; side < 4; ++side) {
                const float yaw = 90.f * side;
                const float t = glm::radians(yaw);
                // Unit vector from the block's centre to this side: north for side 0, then east,
                // south and west. The one below runs along the side's length, and both match the
                // building's yaw.
                const glm::vec3 out{std::sin(t), 0.f, std::cos(t)};
                const glm::vec3 along{std::cos(t), 0.f, -std::sin(t)};
                for (float s : {-0.5f, 0.5f}) {
                    BuildingStyle style = BuildingPreset(random.Range(0, kBuildingPresetCount));
                    // The two buildings on a side have their centres h apart, so a width of at
                    // most 0.8 h leaves a gap of at least 0.2 h between them.
                    style.width = std::min(style.width, h * 0.8f);
                    style.depth = std::min(style.depth, h * 0.7f);
                    // Puts the front 2 m inside the block's edge whatever the depth. With h = 20
                    // and a depth of 10 the centre is 13 m out and the front 18 m.
                    const glm::vec3 p = c + out * (h - style.depth * 0.5f - 2.f) + along * (s * h);
                    GameObject& house = BuildBuilding(scene, style, parent);
                    house.transform().SetPosition(p);
                    house.transform().SetEulerAngles({0.f, yaw, 0.f});
                    // Counts 3.2 m a floor and at least one floor, so the collider never ends up
                    // flat. Four floors give a box 12.8 m high, centred at 6.4 m.
                    const float height = static_cast<float>(std::max(style.floors, 1)) * 3.2f;
                    AddBoxCollider(house, {style.width, height, style.depth}, {0.f, height * 0.5f, 0.f});
                }
            }
        }
    // Has to come before the combine below, which takes in the lamps as well.
    AddLamps(scene, parent);
    CombineStatic(root);
}

// Cars going round the blocks, each dressed at random; half the blocks have two (times `density`,
// spread evenly round each block).
void BuildTraffic(Scene& scene, int density) {
    Random& random = scene.engine().random();
    GameObject& root = scene.CreateObject("Traffic");
    const int blocks = city::kJunctionsPerSide - 1;
    int made = 0;
    for (int i = 0; i < blocks; ++i)
        for (int j = 0; j < blocks; ++j) {
            const std::vector<glm::vec3> loop = city::LoopRoundBlock(i, j);
            const int base = (i + j) % 2 == 0 ? 2 : 1;
            // A density of zero or less counts as 1, so the base cars are there in any case.
            const int cars = base * std::max(density, 1);
            for (int k = 0; k < cars; ++k) {
                // The first cars start 6 m past a corner; any more are spread evenly round the
                // block, away from the corners.
                int start = (k * 2 + i) % 4;
                // With two base cars the start corners are i and i + 2 (mod 4), opposite corners
                // of the block, so they do not start on top of each other.
                float along = 6.f;
                if (k >= base) {
                    const float side = glm::length(loop[1] - loop[0]);
                    // Runs from 0 up to but not including 4, one unit for each side of the block.
                    // The divisor cannot be zero, because k reaches base only when cars is greater
                    // than base.
                    const float u = static_cast<float>(k - base) / static_cast<float>(cars - base) * 4.f;
                    start = static_cast<int>(u) % 4;
                    // The half added puts a whole u in the middle of its side. With density 3 and
                    // two base cars there are four extra ones: u is 0, 1, 2 and 3, one car in the
                    // middle of each side. The clamp keeps 3 m from either corner.
                    along = std::clamp(std::fmod(u - std::floor(u) + 0.5f, 1.f) * side, 3.f, side - 3.f);
                }
                const glm::vec3 from = loop[static_cast<size_t>(start)];
                const glm::vec3 to = loop[static_cast<size_t>((start + 1) % 4)];
                GameObject& car = BuildCar(scene, random.Range(0, CarCount()), &root.transform());
                car.SetName("TrafficCar" + std::to_string(made++));
                DressAtRandom(car);
                const glm::vec3 heading = glm::normalize(to - from);
                car.transform().SetPosition(from + heading * along);
                // The arguments are x, then z, because yaw 0 looks along +z: a heading of +x gives
                // 90 degrees.
                car.transform().SetEulerAngles({0.f, glm::degrees(std::atan2(heading.x, heading.z)), 0.f});
                Rigidbody& body = car.AddComponent<Rigidbody>();
                // Kinematic: the physics does not push the car about, and its movement is left to
                // scripts.
                body.isKinematic = true;
                body.mass = 1300.f;
                AddBoxCollider(car, {1.8f, 1.2f, 4.3f}, {0.f, 0.8f, 0.f});
                TrafficCar& driver = car.AddComponent<TrafficCar>();
                driver.waypoints = loop;
                // The corner at the end of the side the car stands on, so that it drives on in the
                // direction it already faces.
                driver.nextWaypoint = (start + 1) % 4;
                driver.cruiseSpeed = random.Range(7.f, 11.f);
            }
        }
}

}  // namespace

// Must run on an empty scene from top to bottom, since later steps use what earlier ones return,
// above all the player's HUD.
void BuildCityScene(Scene& scene, int traffic_density) {
    Engine& engine = scene.engine();
    OutdoorLook look;
    look.fogStart = 140.f;
    look.fogEnd = 460.f;
    look.fog = {0.64f, 0.72f, 0.8f, 1.f};
    look.sunAngles = {48.f, -30.f, 0.f};
    SetOutdoorLook(scene, look);
    GameObject& ground = BuildTerrain(scene, nullptr, kTerrainSeed, kGroundSize);
    MakeSolid(ground);
    AddWorldFence(scene, kGroundSize * 0.5f - 15.f);
    // Takes the same seed, size and fence distance as the terrain and fence above; change them
    // together so that the edge still belongs to this ground.
    AddWorldEdge(scene, kTerrainSeed, kGroundSize, kGroundSize * 0.5f - 15.f);
    BuildStreets(scene);
    ApplyStoredQuality(scene.engine());
    BuildBlocks(scene);
    BuildTraffic(scene, traffic_density);
    // The player starts at the south-west corner of the grid, heading north up the first street.
    const glm::vec3 start = city::PlayerStart();
    const DrivingHud hud = BuildCityPlayer(scene, start, 0.f);

    // Stays at the world's origin, unturned. The places get layout positions as local ones, while
    // FallRecovery below uses the same harbour position as a world one, so moving this object
    // would set the two apart.
    GameObject& places = scene.CreateObject("CityPlaces");
    Transform* around = &places.transform();
    HarbourHooks hooks;
    // Lets the harbour switch driving on and off without knowing the drive kit. A car without a
    // DriveController is left as it is.
    hooks.setCanControl = [](GameObject& car, bool can_control) {
        if (DriveController* drive = car.GetComponent<DriveController>()) drive->canControl = can_control;
    };
    hooks.playerControls = hud.controls;
    BuildHarbour(scene, around, city::HarbourOrigin(), hooks);
    BuildAirfield(scene, around, city::AirfieldOrigin());
    BuildTrailerJob(scene, around, city::TrailerJobOrigin());
    // The depot's loads go to the far side of the grid, halfway up its western street.
    BuildJobDepot(scene, around, city::JobDepotOrigin(), 0.f,
                  city::JunctionAt(0, 2) + glm::vec3(0.f, 0.f, city::Pitch() * 0.5f));
    BuildCityDoors(scene, around, city::CityDoorsOrigin());
    BuildMoneyPickup(scene, around, FortuneSpot());
    BuildCityMap(scene, *hud.canvas);
    BuildCheatConsole(scene);
    AddTrackSettings(scene);
    // Rain, day and dusk, the lamps, the clock, shadows and view distance, as on the tracks.
    BuildAtmosphere(scene);
    AddDrivingTips(scene, "The city",
                   {{"Start the engine first."},
                    {{{Action::Throttle, Action::Brake}, "gas, brake"},
                     {{Action::SteerLeft, Action::SteerRight}, "steer"},
                     {{Action::Engine}, "engine"},
                     {{Action::Handbrake}, "handbrake"},
                     {{Action::GearUp, Action::GearDown}, "gears"},
                     {{Action::Pause}, "pause"}},
                    {}});
    // Room in the pause menu for the settings and the control schemes under the usual buttons.
    if (hud.pauseBox) Place(*hud.pauseBox, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {420.f, 520.f});
    // A car that cannot go on comes back on the nearest street; the ground's rim and a fence close
    // the world.
    FallRecovery& recovery = scene.CreateObject("FallRecovery").AddComponent<FallRecovery>();
    recovery.SetStart(start, 0.f);
    recovery.lowestHeight = -15.f;
    const glm::vec3 harbour = city::HarbourOrigin();
    // Centre, half size and surface height of the sea. They repeat how BuildHarbour lays its
    // water: from the quay line at the harbour's origin towards +z, so the centre lies half a
    // width north.
    recovery.waters.push_back({{harbour.x, harbour.z + kHarbourWaterSize * 0.5f},
                               glm::vec2(kHarbourWaterSize * 0.5f),
                               harbour.y + kHarbourWaterLevel});
    // The player's car is amphibious: in boat mode it floats instead of sinking.
    recovery.afloat = [](const GameObject& car) {
        // The harbour adds the BoatChanger once it finds the player's car. Until then there is
        // none, and the car counts as not afloat.
        const BoatChanger* changer = car.GetComponent<BoatChanger>();
        return changer && changer->boatMode();
    };
    recovery.areaHalfSize = glm::vec2(kGroundSize * 0.5f - 35.f);
    recovery.notice = hud.notice;
    recovery.placeFor = [](glm::vec3 from, float yaw) -> std::optional<FallRecovery::Place> {
        const glm::vec3 at = city::NearestStreet(from, yaw);
        // Set 5 cm above the street so that the car does not start inside the road's collider. A
        // place is returned in every case, never an empty answer.
        return FallRecovery::Place{at + glm::vec3(0.f, 0.05f, 0.f), yaw, "street", {}};
    };
    AddPointerPictures(scene);

    GameObject& ambience = scene.CreateObject("CityAmbience");
    AudioSource& hum = ambience.AddComponent<AudioSource>();
    hum.clip = LoadSound(engine, SoundId::CityAmbience);
    hum.loop = true;
    hum.volume = 0.35f;
    hum.playOnAwake = true;
}

void RegisterCityScene(Engine& engine) {
    engine.scenes().Register({kCityScene, [](Scene& scene) { BuildCityScene(scene); }, DrivingScenePreparation(engine)});
}

}  // namespace ts
