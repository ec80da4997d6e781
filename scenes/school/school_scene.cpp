/*
 * Builds the bus driving test as a playable scene: a fenced yard, a gate across the road, a bus on
 * sprung wheels, two rows of cones, a finish trigger and the panels for passing and failing. The
 * helpers return what they make and BuildSchoolScene wires the pieces together, so its order
 * follows who needs whom. The driving test component is the hub: the cones point to it, and it
 * holds the bus, the licence card, the fail panel and the bounds of the course. The finish trigger
 * is given the same bus and the same card.
 */
#include "scenes/school/school_scene.h"

#include "core/scene_names.h"
#include "presentation/click_sounds.h"

#include <array>
#include <string>

#include <glm/vec3.hpp>

#include "activities/control_tips.h"
#include "activities/course_cone.h"
#include "activities/door_animator.h"
#include "activities/driving_test.h"
#include "activities/licence_pass.h"
#include "activities/open_gate_traning.h"
#include "activities/start_intruction.h"
#include "assets/audio/sound_library.h"
#include "assets/meshes/world_pieces.h"
#include "assets/meshes/world_vehicles.h"
#include "kits/drive/drive_camera.h"
#include "kits/drive/drive_controller.h"
#include "kits/driver/player_driver.h"
#include "kits/notify/notification.h"
#include "platform/audio/audio_listener.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/render_system.h"
#include "scenes/common/ui_builder.h"
#include "scenes/driving/cheat_console.h"
#include "scenes/driving/money_pickup.h"
#include "scenes/driving/outdoor.h"
#include "scenes/driving/race_hud.h"
#include "scenes/driving/track_settings.h"

namespace ts {
namespace {

namespace ub = ui_builder;

// The course runs along the middle of the yard's road, which goes along +Z from 20 m behind the
// origin: the bus waits behind the gate, then drives between two rows of cones to the licence
// line.
constexpr float kLaneX = 0.f;
// The bus's start (8 m before it), the lamp and the first cones (6 m after it) are all placed from
// this value, so moving the gate shifts them too.
constexpr float kGateZ = 10.f;
constexpr float kLicenceLineZ = 47.f;  // room behind it to stop before the barriers
constexpr int kRoadPieces = 4;  // the first one behind the gate, where the bus waits
// With a bus 2.5 m wide and cone boxes 0.5 m wide, a centred bus has 3.4 - 0.25 - 1.25 = 1.9 m
// free on either side.
constexpr float kConeX = 3.4f;  // the cone rows either side of the course's middle
// Feeds both the rigid body and the spring sag worked out in BuildTestBus, so a new mass keeps the
// resting height as long as the sag stays within the suspension travel.
constexpr float kBusMass = 9000.f;

void SetTheLook(Scene& scene) {
    RenderSettings& look = scene.engine().System<RenderSystem>().settings();
    // These settings belong to the engine's render system, not to this scene, and other builders
    // write to the same object; the showroom, for one, selects a studio environment. Starting from
    // the defaults keeps such values out of the yard.
    look = RenderSettings{};
    look.fog = true;
    look.fogMode = FogMode::Linear;
    // Linear fog: none up to 90 m, half at 195 m and full at 300 m. That is inside the camera's
    // 500 m far plane, so distant things fade out before they are clipped.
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
    // The collider shares the mesh that is drawn, so the wheels meet the ground exactly where it
    // is seen.
    if (MeshFilter* filter = ground.GetComponent<MeshFilter>())
        ground.AddComponent<MeshCollider>().sharedMesh = filter->mesh;
    // 112 m, which is 8 m short of half the terrain's 240 m; the two sizes have to change
    // together.
    AddWorldFence(scene, 240.f * 0.5f - 8.f);
    GameObject& yard = scene.CreateObject("Yard");
    for (int i = 0; i < kRoadPieces; ++i) {
        GameObject& road = BuildRoad(scene, RoadPiece::Straight, &yard.transform());
        // Two centimetres above the yard's origin, to keep the road's surface apart from the
        // ground. The i - 1 puts the first piece one road length behind the origin, under the
        // waiting bus.
        road.transform().SetLocalPosition({0.f, 0.02f, kRoadLength * static_cast<float>(i - 1)});
        MakeSolid(road);
    }
    // Barriers at the end of the road.
    for (int i = 0; i < 3; ++i) {
        // Centres at x = -3, 0 and 3 with boxes 2.8 m wide leave gaps of only 0.2 m, far too
        // narrow for the bus to slip through.
        GameObject& barrier = BuildBarrier(scene, BarrierKind::Striped, &yard.transform());
        barrier.transform().SetLocalPosition(
            {-3.f + 3.f * static_cast<float>(i), 0.f, kRoadLength * (kRoadPieces - 1) + 1.f});
        AddBoxCollider(barrier, {2.8f, 1.2f, 0.4f}, {0.f, 0.6f, 0.f});
    }
    // The first two trees stand at x = -14 and the other two at x = 14; on each side a round one
    // is at z = 12 and a pine at z = 34.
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
    // The gate's origin is at the road's edge, not its middle, because the bar reaches from there
    // towards +X.
    gate.transform().SetPosition({-kRoadWidth * 0.5f, 0.f, kGateZ});
    // Across the whole road; the bar stops the bus until it swings up.
    gate.transform().SetLocalScale({kRoadWidth / 4.f, 1.f, 1.f});
    DoorAnimator& anim = gate.AddComponent<DoorAnimator>();
    if (Transform* bar = gate.transform().Find("GateBar")) {
        anim.hinge = &bar->gameObject();
        // Sizes here are in the bar's own space, before the gate's scale: the box runs from 0 to 4
        // along X, and the factor kRoadWidth / 4 stretches it to the full road. It sits on the bar
        // object, which is also the hinge, so the obstacle turns away together with the bar.
        AddBoxCollider(bar->gameObject(), {4.f, 0.4f, 0.4f}, {2.f, 0.f, 0.f});
    }
    anim.openAngles = {0.f, 0.f, 80.f};
    // At this rate the 80 degree swing takes about 1.3 seconds.
    anim.degreesPerSecond = 60.f;
    return anim;
}

// The test bus: a nine-tonne body on four wheel colliders, driven by the player through the drive
// kit's controller (W/S or the arrow keys, Space for the handbrake).
DriveController& BuildTestBus(Scene& scene) {
    GameObject& bus = BuildBus(scene);
    bus.SetName("TestBus");
    // The bus's origin is at z = 2 and its shell reaches 5.9 m ahead, to z = 7.9, so it starts
    // about 2 m short of the closed bar.
    bus.transform().SetPosition({kLaneX, 0.05f, kGateZ - 8.f});
    Rigidbody& body = bus.AddComponent<Rigidbody>();
    body.mass = kBusMass;
    body.drag = 0.02f;
    body.angularDrag = 0.5f;
    body.interpolation = RigidbodyInterpolation::Interpolate;
    body.SetCenterOfMass({0.f, 1.1f, 0.f});
    BoxCollider& shell = bus.AddComponent<BoxCollider>();
    shell.size = {2.5f, 2.7f, 11.8f};
    shell.center = {0.f, 1.85f, 0.f};  // its skirt half a metre up, level with a cone's top
    shell.material.friction = 0.3f;

    // Springs that carry a quarter of the bus each with the wheel centres one radius up at rest.
    constexpr float kRadius = 0.5f, kTravel = 0.25f, kSpring = 220000.f;
    // How far each spring is compressed by its share of the weight: 9000 * 9.81 / (4 * 220000) is
    // about 0.10 m, well within the 0.25 m of travel.
    const float sag = kBusMass * 9.81f / (4.f * kSpring);
    std::array<WheelCollider*, 4> wheels{};
    const char* corners[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (int i = 0; i < 4; ++i) {
        Transform* model = bus.transform().Find(corners[i]);
        const glm::vec3 centre = model ? model->localPosition() : glm::vec3(0.f);
        GameObject& holder = scene.CreateObject(std::string(corners[i]) + "Collider", &bus.transform());
        // The suspension hangs down from this point: 0.5 + 0.25 - 0.10 = 0.65 m up, and at rest
        // the wheel centre is 0.15 m lower, at 0.5 m, which is one radius. Changing the radius,
        // travel or spring rate keeps that balance because all three enter the sum.
        holder.transform().SetLocalPosition({centre.x, kRadius + kTravel - sag, centre.z});
        WheelCollider& wheel = holder.AddComponent<WheelCollider>();
        wheel.radius = kRadius;
        wheel.mass = 60.f;
        wheel.suspensionDistance = kTravel;
        wheel.suspensionSpring.spring = kSpring;
        wheel.suspensionSpring.damper = 16000.f;
        wheel.forceAppPointDistance = 0.1f;
        // The wheel's mesh moves under its collider's holder only after its position was read
        // above; from here on its local position is relative to the holder, no longer to the bus.
        if (model) model->SetParent(&holder.transform(), true);
        wheels[static_cast<size_t>(i)] = &wheel;
    }
    bus.AddComponent<PlayerDriver>();  // the player's keys, pedals or pad drive it
    DriveController& drive = bus.AddComponent<DriveController>();
    // Wheels 0 and 1 are the front pair and 2 and 3 the rear, following the order of corners. The
    // flags are positional and opposite on the two axles, so swapping the pairs would change how
    // the bus drives.
    drive.axles.push_back({wheels[0], wheels[1], false, true, false});
    drive.axles.push_back({wheels[2], wheels[3], true, false, true});
    drive.idleRpm = 700.f;
    drive.maxEngineTorque = 760.f;
    drive.gearRatios = {4.6f, 2.9f, 1.9f, 1.35f, 1.f};
    drive.reverseRatio = 4.8f;
    drive.finalDrive = 4.3f;
    drive.brakeTorque = 9000.f;
    drive.handbrakeTorque = 12000.f;
    drive.maxSteerAngle = 36.f;
    drive.airDrag = 3.f;
    AudioSource& sound = bus.AddComponent<AudioSource>();
    // Not spatial: the listener rides on the chase camera some 15 m behind, and the engine should
    // not fade with that distance.
    sound.spatialBlend = 0.f;
    sound.volume = 0.5f;
    sound.loop = true;
    drive.engineSound = &sound;
    drive.engineClip = LoadSound(scene.engine(), SoundId::EngineIdle);
    drive.minPitch = 0.45f;
    drive.maxPitch = 1.3f;
    return drive;
}

// The card shown at the line; its button takes the new licence holder back to the garage.
GameObject& BuildLicence(Scene& scene) {
    GameObject& canvas = ub::MakeCanvas(scene, "LicenceCanvas", 40);
    GameObject& card = ub::MakePanel(scene, canvas, "Licence", {0.93f, 0.9f, 0.8f, 0.96f});
    ub::Place(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {560.f, 340.f});
    Text& title = ub::MakeLabel(scene, card, "LicenceTitle", "DRIVING LICENCE", 40.f, {0.5f, 1.f},
                                {0.f, -56.f}, {520.f, 60.f});
    title.color = {0.12f, 0.2f, 0.45f, 1.f};
    title.bold = true;
    Text& line = ub::MakeLabel(scene, card, "LicenceText", "Bus test passed. Class D", 26.f, {0.5f, 0.5f},
                               {0.f, 20.f}, {520.f, 40.f});
    line.color = {0.15f, 0.15f, 0.18f, 1.f};
    // The handler runs long after this function has returned, so it captures a pointer to the
    // engine, which carries on while scenes are replaced.
    Engine* engine = &scene.engine();
    ub::MakeButton(scene, card, "LicenceContinueButton", "Continue", {0.5f, 0.f}, {0.f, 56.f}, {240.f, 64.f},
                   [engine] { engine->scenes().LoadScene(kGarageScene); });
    // Only the card is hidden and returned; its canvas stays active, so activating the card alone
    // is enough to show it.
    card.SetActive(false);
    return card;
}

// Why the test failed, and the way to try again.
GameObject& BuildFailPanel(Scene& scene, DrivingTest& test) {
    GameObject& canvas = ub::MakeCanvas(scene, "TestFailCanvas", 40);
    GameObject& panel = ub::MakePanel(scene, canvas, "TestFailed", {0.12f, 0.05f, 0.05f, 0.94f});
    ub::Place(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {520.f, 300.f});
    ub::MakeLabel(scene, panel, "TestFailedTitle", "TEST FAILED", 40.f, {0.5f, 1.f}, {0.f, -56.f},
                  {480.f, 60.f})
        .bold = true;
    // Besides returning the panel, this function hands the test its reason label, left empty here
    // because the text depends on how the attempt failed.
    test.FailReason =
        &ub::MakeLabel(scene, panel, "TestFailedReason", "", 26.f, {0.5f, 0.5f}, {0.f, 16.f}, {480.f, 40.f});
    Ref<DrivingTest> test_ref = &test;
    ub::MakeButton(scene, panel, "TestRetryButton", "Try again", {0.5f, 0.f}, {0.f, 56.f}, {240.f, 64.f},
                   [test_ref] {
                       if (test_ref) test_ref->Retry();
                   });
    panel.SetActive(false);
    return panel;
}

// Two rows of cones either side of the course, each a trigger the bus must not touch.
void BuildCones(Scene& scene, DrivingTest& test) {
    GameObject& row = scene.CreateObject("Cones");
    int made = 0;
    // Rows at z = 16, 21, 26 and so on up to 46, the last value below the line at 47: seven rows,
    // fourteen cones. Even numbers are on the negative X side and odd ones on the positive side.
    for (float z = kGateZ + 6.f; z < kLicenceLineZ; z += 5.f)
        for (float side : {-1.f, 1.f}) {
            GameObject& cone = BuildCone(scene, &row.transform());
            cone.SetName("Cone" + std::to_string(made++));
            cone.transform().SetLocalPosition({kLaneX + side * kConeX, 0.02f, z});
            BoxCollider& touch = cone.AddComponent<BoxCollider>();
            // Taller than the cone itself on purpose: the bus's shell starts about half a metre
            // up, and a box 1.2 m high reaches well into it, so a touch is noticed even when the
            // skirt would pass over the cone.
            touch.size = {0.5f, 1.2f, 0.5f};
            touch.center = {0.f, 0.6f, 0.f};
            // A trigger reports the overlap without pushing back, so a touched cone does not stop
            // or deflect the bus.
            touch.isTrigger = true;
            cone.AddComponent<CourseCone>().test = &test;
        }
}

// The kit's chase camera behind the bus: the player drives from where a driver sits.
void BuildCamera(Scene& scene, GameObject& bus) {
    GameObject& camera_object = scene.CreateObject("Main Camera");
    camera_object.SetTag("MainCamera");
    DriveCamera& chase = camera_object.AddComponent<DriveCamera>();
    chase.target = &bus;
    chase.distance = 15.f;
    chase.height = 6.f;
    chase.follow = 4.f;
    const Transform& t = bus.transform();
    // Starts the camera at the chase distance and height, so the first frames do not swing in from
    // the origin: with the bus at (0, 0.05, 2) facing +Z this gives (0, 6.05, -13). The bus must
    // already be in its place when this runs.
    camera_object.transform().SetPosition(t.position() - t.forward() * chase.distance +
                                          glm::vec3(0.f, chase.height, 0.f));
    camera_object.transform().LookAt(t.position() + glm::vec3(0.f, 1.f, 0.f));
    Camera& camera = camera_object.AddComponent<Camera>();
    camera.fieldOfView = 58.f;
    camera.farClipPlane = 500.f;
    camera_object.AddComponent<AudioListener>();
}

void BuildSchoolUi(Scene& scene, OpenGateTraning& gate) {
    GameObject& canvas = ub::MakeCanvas(scene, "SchoolCanvas", 10);
    Ref<OpenGateTraning> gate_ref = &gate;
    // Made without a handler, since the handler has to hide this very button and can only refer to
    // it once it exists.
    Button& open = ub::MakeButton(scene, canvas, "GateButton", "Open gate", {1.f, 0.f}, {-170.f, 90.f},
                                  {260.f, 80.f}, nullptr);
    // The gate stays open once opened, so its button goes.
    Ref<GameObject> button_ref = &open.gameObject();
    open.onClick.AddListener([gate_ref, button_ref] {
        if (gate_ref) gate_ref->Kutta();
        if (button_ref) button_ref->SetActive(false);
    });
    Engine* engine = &scene.engine();
    ub::MakeButton(scene, canvas, "BackButton", "Back", {0.f, 1.f}, {100.f, -60.f}, {160.f, 64.f},
                   [engine] { engine->scenes().LoadScene(kGarageScene); });
    BuildPauseMenu(scene, canvas, [engine](const std::string& name) { engine->scenes().LoadScene(name); });
    // Beside the Back button.
    if (Transform* pause = canvas.transform().Find("PauseButton"))
        ub::Place(pause->gameObject(), {0.f, 1.f}, {0.f, 1.f}, {280.f, -60.f}, {64.f, 64.f});
}

}  // namespace

// The gate and the bus come first because later parts take references to them; the licence card is
// made for the finish line and then reused by the test, and the test must exist before the fail
// panel and the cones, which both keep hold of it.
void BuildSchoolScene(Scene& scene) {
    SetTheLook(scene);
    BuildYard(scene);

    DoorAnimator& gate_anim = BuildSchoolGate(scene);
    GameObject& school = scene.CreateObject("DrivingSchool");
    OpenGateTraning& gate = school.AddComponent<OpenGateTraning>();
    gate.OpenDoorAnimator = &gate_anim.gameObject();

    DriveController& bus = BuildTestBus(scene);
    BuildCamera(scene, bus.gameObject());
    GameObject& line = scene.CreateObject("LicenceLine");
    line.transform().SetPosition({0.f, 0.f, kLicenceLineZ});
    BoxCollider& volume = line.AddComponent<BoxCollider>();
    // The trigger spans the road's width, from the ground to 4 m up and from z = 46.5 to 47.5. The
    // front of the shell is 5.9 m ahead of the bus's origin, so it enters when the origin is at
    // about z = 40.6, just after the nose has passed the last cones.
    volume.size = {kRoadWidth, 4.f, 1.f};
    volume.center = {0.f, 2.f, 0.f};
    volume.isTrigger = true;
    LicencePass& pass = line.AddComponent<LicencePass>();
    pass.Licence = &BuildLicence(scene);
    pass.Bus = &bus;

    DrivingTest& test = school.AddComponent<DrivingTest>();
    test.Bus = &bus;
    // The same card that the finish line holds, not a second one, so both components refer to one
    // state of passing.
    test.Licence = pass.Licence;
    test.FailPanel = &BuildFailPanel(scene, test);
    // The road's width with a little give, from behind the bus's start to the barriers.
    test.courseMin = {-kRoadWidth * 0.5f - 0.5f, -kRoadLength};
    // The barriers are placed with the same expression plus 1 m, so the course's bounds end just
    // before them; a change in the number of road pieces moves both.
    test.courseMax = {kRoadWidth * 0.5f + 0.5f, kRoadLength * (kRoadPieces - 1)};
    BuildCones(scene, test);

    Notification& instructions = Notification::Create(scene, "Instructions");
    instructions.title = "Bus driving test";
    instructions.seconds = 8.f;
    ControlTips& keys = instructions.gameObject().AddComponent<ControlTips>();
    keys.notice = &instructions;
    keys.tips = {{"Open the gate, then drive between the cones to the line."},
                 {{{Action::Throttle, Action::Brake}, "gas, brake"},
                  {{Action::SteerLeft, Action::SteerRight}, "steer"},
                  {{Action::Handbrake}, "handbrake"}},
                 {}};
    // The starter gets the notice after its title, duration and tips have been filled in.
    school.AddComponent<StartIntruction>().noti = &instructions;

    BuildSchoolUi(scene, gate);
    AddTrackSettings(scene);
    // At x = 12, well outside the cone rows at 3.4 m, so the pickup never lies in the path of the
    // test.
    BuildMoneyPickup(scene, nullptr, {12.f, 0.f, 30.f});
    BuildCheatConsole(scene);
    AddClickSounds(scene);
}

// Hands over the builder under the scene's name instead of calling it, so nothing of the yard is
// made at this point.
void RegisterSchoolScene(Engine& engine) {
    engine.scenes().Register({kSchoolScene, BuildSchoolScene});
}

}  // namespace ts
