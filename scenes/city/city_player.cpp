#include "scenes/city/city_player.h"

#include "assets/audio/sound_library.h"
#include "assets/meshes/asset_textures.h"
#include "assets/meshes/car_model.h"
#include "cameras/camera_controller.h"
#include "cameras/camera_shake.h"
#include "cameras/smart_camera_controller.h"
#include "core/scene_names.h"
#include "kits/drive/drive_controller.h"
#include "kits/drive/drive_controls.h"
#include "kits/drive/drive_dashboard.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/action_button.h"
#include "platform/ui/hud_layout.h"
#include "scenes/city/drive_car.h"
#include "scenes/common/ui_builder.h"
#include "scenes/driving/drivable_car.h"
#include "vehicles/car_spawner.h"
#include "vehicles/drive_kit/engine_setup.h"
#include "vehicles/drive_kit/gear_and_control.h"
#include "vehicles/parking_kit/horn.h"

namespace ts {

using namespace ui_builder;

namespace {

constexpr float kTouch = 60.f;

std::string CityCarTemplate(int car_index) {
    return "CityCar" + std::to_string(car_index);
}

// The car the city's spawner makes: the catalogue car on the vehicle physics package, with its
// engine off until the start button, its horn, and the package's own touch controls.
GameObject& BuildCityCar(Scene& scene, int car_index, Transform* parent) {
    Engine& engine = scene.engine();
    GameObject& car = BuildDriveCar(scene, car_index, parent);
    GameObject& canvas = MakeCanvas(scene, "CarButtons", 2);
    HudLayout* layout = HudLayout::Of(scene);
    EngineSetup& setup = car.AddComponent<EngineSetup>();
    Ref<EngineSetup> engine_ref = &setup;
    // Starting the engine is what the car's place asks for first; a place the car stops at later
    // (a door, the ferry) takes the bottom centre while it is there.
    Button& start = MakeButton(scene, canvas, "EngineStartButton", "Start engine", {0.5f, 0.f}, {0.f, 150.f},
                               {260.f, 72.f}, [engine_ref] {
                                   if (engine_ref) engine_ref->EngineOn();
                               });
    start.GetComponent<Image>()->color = {0.1f, 0.5f, 0.18f, 1.f};
    start.gameObject().AddComponent<ActionButton>().action = Action::Engine;
    if (layout) layout->AddPlaceButton(start.gameObject());
    // In the top-right corner, left of the way back to the garage.
    Button& stop = MakeButton(scene, canvas, "EngineStopButton", "Stop", {1.f, 1.f}, {-186.f, -32.f},
                              {130.f, 56.f}, [engine_ref] {
                                  if (engine_ref) engine_ref->EngineKill();
                              });
    stop.gameObject().AddComponent<ActionButton>().action = Action::Engine;
    stop.gameObject().SetActive(false);
    setup.EngineStart = &start.gameObject();
    setup.EngineOff = &stop.gameObject();

    AudioSource& horn_source = car.AddComponent<AudioSource>();
    horn_source.playOnAwake = false;
    Horn& horn = car.AddComponent<Horn>();
    horn.audio = &horn_source;
    horn.CLip = LoadSound(engine, SoundId::Horn);
    Ref<Horn> horn_ref = &horn;
    // Above the steering, in the bottom-left corner.
    Button& horn_button = MakeButton(scene, canvas, "HornButton", "Horn", {0.f, 0.f}, {16.f, 16.f + 244.f},
                                     {120.f, 56.f}, [horn_ref] {
                                         if (horn_ref) horn_ref->Horny();
                                     });
    horn_button.ownSound = true;
    horn_button.gameObject().AddComponent<ActionButton>().action = Action::Horn;
    if (DriveController* controller = car.GetComponent<DriveController>()) {
        GameObject& controls = BuildDriveControls(scene, *controller);
        // The package draws its wheel as a plain disc; ours has a rim, spokes and a mark on top.
        if (Transform* wheel = controls.transform().Find("Steering/Wheel"))
            if (Image* rim = wheel->gameObject().GetComponent<Image>()) {
                AssetTexture(engine.resources(), "Icon/SteeringWheel");
                rim->sprite = "Icon/SteeringWheel";
            }
    }
    return car;
}

}  // namespace

DrivingHud BuildCityPlayer(Scene& scene, glm::vec3 start, float yaw) {
    Engine& engine = scene.engine();
    for (int i = 0; i < CarCount(); ++i)
        if (!engine.templates().Has(CityCarTemplate(i)))
            engine.templates().Register(CityCarTemplate(i), [i](Scene& s, Transform* parent) -> GameObject& {
                return BuildCityCar(s, i, parent);
            });
    GameObject& spawner_object = scene.CreateObject("CarSpawner");
    spawner_object.transform().SetPosition(start);
    spawner_object.transform().SetEulerAngles({0.f, yaw, 0.f});
    CarSpawner& spawner = spawner_object.AddComponent<CarSpawner>();
    for (int i = 0; i < CarCount(); ++i) spawner.ObjSelected.push_back(CityCarTemplate(i));

    GameObject& rig = scene.CreateObject("CameraRig");
    rig.transform().SetPosition(start);
    rig.transform().SetEulerAngles({0.f, yaw, 0.f});
    SmartCameraController& follow = rig.AddComponent<SmartCameraController>();
    follow.PositionLerpTime = 8.f;
    follow.RotationLerpTime = 4.f;
    GameObject& camera_object = scene.CreateObject("Main Camera", &rig.transform());
    camera_object.SetTag("MainCamera");
    camera_object.transform().SetLocalPosition({0.f, 2.6f, -6.8f});
    camera_object.transform().SetLocalEulerAngles({12.f, 0.f, 0.f});
    Camera& camera = camera_object.AddComponent<Camera>();
    camera.fieldOfView = 62.f;
    camera.farClipPlane = 650.f;
    camera.nearClipPlane = 0.2f;
    camera_object.AddComponent<AudioListener>();
    camera_object.AddComponent<CameraShake>();

    DrivingHud hud = BuildDrivingHud(scene, spawner);
    // The package's own touch controls drive this car; the shared pedals stand aside, the speed
    // and gear come from the package's car.
    for (const char* pad : {"SteerPads", "PedalPads"})
        if (Transform* t = hud.controls->transform().Find(pad)) t->gameObject().SetActive(false);
    const HudLayout& layout = *HudLayout::Of(scene);
    if (GameObject* speed = scene.FindIncludingInactive("SpeedText")) {
        DriveDashboard& dash = speed->AddComponent<DriveDashboard>();
        dash.speed = speed->GetComponent<Text>();
        // Up in the top bar: the package's pedals and shift buttons take the bottom-right corner.
        GameObject& bar = layout.Region(HudRegion::TopBar);
        speed->transform().SetParent(&bar.transform(), false);
        Place(*speed, {0.5f, 1.f}, {0.5f, 1.f}, {-50.f, -4.f}, {260.f, 56.f});
        Text& gear = MakeLabel(scene, bar, "GearText", "1", 34.f, {0.5f, 1.f}, {130.f, -4.f}, {80.f, 56.f},
                               TextAlignment::MiddleLeft);
        gear.bold = true;
        dash.gear = &gear;
    }
    // The package's gearbox is the player's to shift, and its control scheme is chosen here.
    GameObject& gearbox = scene.CreateObject("GearAndControl");
    GearAndControl& gears = gearbox.AddComponent<GearAndControl>();
    Ref<GearAndControl> gears_ref = &gears;
    struct Scheme {
        const char* name;
        const char* label;
        void (GearAndControl::*pick)();
    };
    const Scheme schemes[] = {{"ControlWheelButton", "Wheel", &GearAndControl::Number1},
                              {"ControlWheel2Button", "Wheel 2", &GearAndControl::Number2},
                              {"ControlButtonsButton", "Buttons", &GearAndControl::Number3}};
    float x = -120.f;
    for (const Scheme& scheme : schemes) {
        auto pick = scheme.pick;
        MakeButton(scene, *hud.pauseBox, scheme.name, scheme.label, {0.5f, 0.f}, {x, 24.f}, {112.f, 48.f},
                   [gears_ref, pick] {
                       if (gears_ref) ((*gears_ref).*pick)();
                   });
        x += 120.f;
    }
    // A view from high above that follows the car without turning with it: the streets read
    // like a map. The button switches between it and the chase view.
    GameObject& overhead = scene.CreateObject("OverheadRig");
    overhead.transform().SetPosition(start);
    overhead.AddComponent<CameraController>().FollowIntensity = 2.5f;
    GameObject& overhead_camera = scene.CreateObject("OverheadCamera", &overhead.transform());
    overhead_camera.transform().SetLocalPosition({0.f, 38.f, -22.f});
    overhead_camera.transform().SetLocalEulerAngles({58.f, 0.f, 0.f});
    Camera& top = overhead_camera.AddComponent<Camera>();
    top.fieldOfView = 55.f;
    top.farClipPlane = 400.f;
    top.depth = 1.f;  // over the chase view while shown
    overhead.SetActive(false);
    Ref<GameObject> overhead_ref = &overhead;
    // Under the clock of day, in the top-left corner with the pause and world buttons.
    MakeButton(scene, layout.Region(HudRegion::TopLeft), "TopViewButton", "Top view", {0.f, 1.f}, {0.f, -112.f},
               {160.f, 52.f},
               [overhead_ref] {
                   if (overhead_ref) overhead_ref->SetActive(!overhead_ref->activeSelf());
               })
        .gameObject()
        .AddComponent<ActionButton>()
        .action = Action::Camera;
    // The way home without pausing first.
    MakeButton(scene, layout.Region(HudRegion::TopRight), "BackToGarageButton", "Garage", {1.f, 1.f},
               {0.f, -24.f}, {150.f, 56.f}, [hud] { hud.Go(kGarageScene); });
    return hud;
}

}  // namespace ts
