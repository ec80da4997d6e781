#include "scenes/school/school_scene.h"

#include "core/scene_names.h"
#include "presentation/click_sounds.h"

#include <glm/vec3.hpp>

#include "activities/bus_driver.h"
#include "activities/door_animator.h"
#include "activities/licence_pass.h"
#include "activities/open_gate_traning.h"
#include "activities/start_intruction.h"
#include "assets/meshes/world_pieces.h"
#include "assets/meshes/world_vehicles.h"
#include "kits/notify/notification.h"
#include "platform/audio/audio_listener.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/render_system.h"
#include "scenes/common/ui_builder.h"
#include "scenes/driving/cheat_console.h"
#include "scenes/driving/money_pickup.h"

namespace ts {
namespace {

namespace ub = ui_builder;

// The bus drives the right-hand lane of the yard's road, which runs along +Z from 20 m behind the
// origin.
constexpr float kLaneX = -2.f;
constexpr float kGateZ = 10.f;
constexpr float kLicenceLineZ = 52.f;
constexpr int kRoadPieces = 4;  // the first one behind the gate, where the bus waits

void SetTheLook(Scene& scene) {
    RenderSettings& look = scene.engine().System<RenderSystem>().settings();
    look = RenderSettings{};
    look.fog = true;
    look.fogMode = FogMode::Linear;
    look.fogStartDistance = 90.f;
    look.fogEndDistance = 300.f;
    look.fogColor = Color{0.66f, 0.75f, 0.84f, 1.f};
    look.ambientLight = Color{0.44f, 0.46f, 0.5f, 1.f};
    GameObject& sun = scene.CreateObject("Sun");
    sun.transform().SetEulerAngles({48.f, -30.f, 0.f});
    Light& light = sun.AddComponent<Light>();
    light.type = LightType::Directional;
    light.intensity = 1.1f;
    light.shadows = LightShadows::Soft;
    look.sun = &light;
}

void BuildYard(Scene& scene) {
    GameObject& ground = BuildTerrain(scene, nullptr, 7, 240.f);
    if (MeshFilter* filter = ground.GetComponent<MeshFilter>())
        ground.AddComponent<MeshCollider>().sharedMesh = filter->mesh;
    GameObject& yard = scene.CreateObject("Yard");
    for (int i = 0; i < kRoadPieces; ++i) {
        GameObject& road = BuildRoad(scene, RoadPiece::Straight, &yard.transform());
        road.transform().SetLocalPosition({0.f, 0.02f, kRoadLength * static_cast<float>(i - 1)});
    }
    // A slalom of cones either side of the course, barriers at its end.
    for (int i = 0; i < 8; ++i) {
        GameObject& cone = BuildCone(scene, &yard.transform());
        const float side = i % 2 ? 4.6f : -4.6f;
        cone.transform().SetLocalPosition({side, 0.f, 16.f + 5.f * static_cast<float>(i)});
    }
    for (int i = 0; i < 3; ++i) {
        GameObject& barrier = BuildBarrier(scene, BarrierKind::Striped, &yard.transform());
        barrier.transform().SetLocalPosition(
            {-3.f + 3.f * static_cast<float>(i), 0.f, kRoadLength * (kRoadPieces - 1) + 1.f});
    }
    for (int i = 0; i < 4; ++i) {
        GameObject& tree = BuildTree(scene, i % 2 ? TreeKind::Pine : TreeKind::Round, &yard.transform());
        tree.transform().SetLocalPosition(
            {i < 2 ? -14.f : 14.f, 0.f, 12.f + 22.f * static_cast<float>(i % 2)});
    }
    BuildingStyle office = BuildingPreset(2);
    office.floors = 2;
    GameObject& school = BuildBuilding(scene, office, &yard.transform());
    school.transform().SetLocalPosition({-16.f, 0.f, -2.f});
    GameObject& lamp = BuildStreetLight(scene, &yard.transform());
    lamp.transform().SetLocalPosition({5.f, 0.f, kGateZ - 2.f});
}

DoorAnimator& BuildSchoolGate(Scene& scene) {
    GameObject& gate = BuildGate(scene);
    gate.SetName("SchoolGate");
    gate.transform().SetPosition({-4.f, 0.f, kGateZ});
    DoorAnimator& anim = gate.AddComponent<DoorAnimator>();
    if (Transform* bar = gate.transform().Find("GateBar")) anim.hinge = &bar->gameObject();
    anim.openAngles = {0.f, 0.f, 80.f};
    anim.degreesPerSecond = 60.f;
    return anim;
}

BusDriver& BuildTestBus(Scene& scene) {
    GameObject& bus = BuildBus(scene);
    bus.SetName("TestBus");
    bus.transform().SetPosition({kLaneX, 0.f, kGateZ - 8.f});
    Rigidbody& body = bus.AddComponent<Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
    BoxCollider& shell = bus.AddComponent<BoxCollider>();
    shell.size = {2.6f, 3.f, 12.f};
    shell.center = {0.f, 1.6f, 0.f};
    BusDriver& driver = bus.AddComponent<BusDriver>();
    driver.route = {{kLaneX, 0.f, kGateZ + 4.f}, {kLaneX, 0.f, kLicenceLineZ + 4.f}};
    driver.speed = 7.f;
    return driver;
}

GameObject& BuildLicence(Scene& scene) {
    GameObject& canvas = ub::MakeCanvas(scene, "LicenceCanvas", 40);
    GameObject& card = ub::MakePanel(scene, canvas, "Licence", {0.93f, 0.9f, 0.8f, 0.96f});
    ub::Place(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {560.f, 320.f});
    Text& title = ub::MakeLabel(scene, card, "LicenceTitle", "DRIVING LICENCE", 40.f, {0.5f, 1.f},
                                {0.f, -56.f}, {520.f, 60.f});
    title.color = {0.12f, 0.2f, 0.45f, 1.f};
    title.bold = true;
    Text& line = ub::MakeLabel(scene, card, "LicenceText", "Bus test passed. Class D", 26.f, {0.5f, 0.5f},
                               {0.f, -10.f}, {520.f, 40.f});
    line.color = {0.15f, 0.15f, 0.18f, 1.f};
    card.SetActive(false);
    return card;
}

void BuildCamera(Scene& scene) {
    GameObject& camera_object = scene.CreateObject("Main Camera");
    camera_object.SetTag("MainCamera");
    camera_object.transform().SetPosition({14.f, 14.f, -12.f});
    camera_object.transform().LookAt({kLaneX, 0.f, 26.f});
    Camera& camera = camera_object.AddComponent<Camera>();
    camera.fieldOfView = 58.f;
    camera.farClipPlane = 500.f;
    camera_object.AddComponent<AudioListener>();
}

void BuildSchoolUi(Scene& scene, OpenGateTraning& gate, BusDriver& bus) {
    GameObject& canvas = ub::MakeCanvas(scene, "SchoolCanvas", 10);
    Ref<OpenGateTraning> gate_ref = &gate;
    Ref<BusDriver> bus_ref = &bus;
    // Opening the gate is the start of the test: the bus sets off through it.
    ub::MakeButton(scene, canvas, "GateButton", "Open gate", {1.f, 0.f}, {-170.f, 90.f}, {260.f, 80.f},
                   [gate_ref, bus_ref] {
                       if (gate_ref) gate_ref->Kutta();
                       if (bus_ref) bus_ref->StartEngine();
                   });
    Engine* engine = &scene.engine();
    ub::MakeButton(scene, canvas, "BackButton", "Back", {0.f, 1.f}, {100.f, -60.f}, {160.f, 64.f},
                   [engine] { engine->scenes().LoadScene(kGarageScene); });
}

}  // namespace

void BuildSchoolScene(Scene& scene) {
    SetTheLook(scene);
    BuildYard(scene);
    BuildCamera(scene);

    DoorAnimator& gate_anim = BuildSchoolGate(scene);
    GameObject& school = scene.CreateObject("DrivingSchool");
    OpenGateTraning& gate = school.AddComponent<OpenGateTraning>();
    gate.OpenDoorAnimator = &gate_anim.gameObject();

    BusDriver& bus = BuildTestBus(scene);
    GameObject& line = scene.CreateObject("LicenceLine");
    line.transform().SetPosition({0.f, 0.f, kLicenceLineZ});
    BoxCollider& volume = line.AddComponent<BoxCollider>();
    volume.size = {kRoadWidth, 4.f, 1.f};
    volume.center = {0.f, 2.f, 0.f};
    volume.isTrigger = true;
    LicencePass& pass = line.AddComponent<LicencePass>();
    pass.Licence = &BuildLicence(scene);
    pass.Bus = &bus;

    Notification& instructions = Notification::Create(scene, "Instructions");
    instructions.title = "Bus driving test";
    instructions.text = "Open the gate and take the bus through the cones to the finish line.";
    instructions.seconds = 6.f;
    school.AddComponent<StartIntruction>().noti = &instructions;

    BuildSchoolUi(scene, gate, bus);
    BuildMoneyPickup(scene, nullptr, {10.f, 0.f, 30.f});
    BuildCheatConsole(scene);
    AddClickSounds(scene);
}

void RegisterSchoolScene(Engine& engine) {
    engine.scenes().Register({kSchoolScene, BuildSchoolScene});
}

}  // namespace ts
