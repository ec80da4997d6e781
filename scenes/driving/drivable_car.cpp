#include "scenes/driving/drivable_car.h"

#include <algorithm>
#include <array>
#include <memory>

#include "assets/audio/sound_library.h"
#include "assets/meshes/asset_textures.h"
#include "assets/meshes/car_builder.h"
#include "assets/meshes/car_model.h"
#include "cameras/camera_shake.h"
#include "content/content_loader.h"
#include "kits/parking/direction_indicator.h"
#include "loaders/details_loader.h"
#include "loaders/load_neon.h"
#include "loaders/paint_loader.h"
#include "loaders/performances_loader.h"
#include "loaders/random_color.h"
#include "loaders/random_neon_color.h"
#include "loaders/random_tuning.h"
#include "loaders/tuning_loader.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/projector.h"
#include "platform/render/text_mesh.h"
#include "vehicles/crash_sound.h"
#include "vehicles/skid_marks.h"
#include "vehicles/skid_templates.h"
#include "vehicles/smart_car_controller.h"

namespace ts {

namespace {

constexpr std::array<const char*, 4> kCorners = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
constexpr float kGravity = 9.81f;

const GarageContent& Content(Engine& engine) {
    return *engine.resources().GetOrAdd<GarageContent>(
        "Content/Garage", [] { return std::make_shared<GarageContent>(LoadGarageContent()); });
}

std::string CarName(Engine& engine, int car_index) {
    const GarageContent& content = Content(engine);
    if (car_index >= 0 && static_cast<size_t>(car_index) < content.body_kits.size())
        return content.body_kits[static_cast<size_t>(car_index)].CarName;
    return CarModelAt(std::clamp(car_index, 0, CarCount() - 1)).name;
}

GameObject* Child(GameObject& car, const char* path) {
    Transform* t = car.transform().Find(path);
    return t ? &t->gameObject() : nullptr;
}

Light& AddLamp(Scene& scene, GameObject& car, const char* name, glm::vec3 at, Color color, float range) {
    GameObject& lamp = scene.CreateObject(name, &car.transform());
    lamp.transform().SetLocalPosition(at);
    Light& light = lamp.AddComponent<Light>();
    light.type = LightType::Point;
    light.color = color;
    light.range = range;
    light.intensity = 0.f;
    return light;
}

// The body: a box from the sills to the roof line, the length of the car.
void AddBodyCollider(Scene& scene, GameObject& car, const CarModel& model) {
    GameObject& body = scene.CreateObject("BodyCollider", &car.transform());
    BoxCollider& box = body.AddComponent<BoxCollider>();
    const float bottom = model.ride_height + 0.05f;
    const float top = model.height * 0.92f;
    box.size = {model.width * 0.96f, top - bottom, model.length * 0.97f};
    box.center = {0.f, (top + bottom) * 0.5f, (model.NoseZ() + model.TailZ()) * 0.5f};
    box.material.friction = 0.3f;
}

std::array<WheelCollider*, 4> AddWheels(Scene& scene, GameObject& car, const CarModel& model,
                                        const DriveTuning& tuning, bool parked) {
    std::array<WheelCollider*, 4> wheels{};
    // At rest the springs carry the car with the wheel centres one radius above the ground, so the
    // model sits on its own origin just as in the garage.
    const float sag = tuning.mass * kGravity / (4.f * tuning.spring);
    for (size_t i = 0; i < kCorners.size(); ++i) {
        GameObject* model_wheel = Child(car, kCorners[i]);
        const glm::vec3 centre = model_wheel ? model_wheel->transform().localPosition()
                                             : WheelPositions(model)[i];
        GameObject& holder = scene.CreateObject(std::string(kCorners[i]) + "Collider", &car.transform());
        holder.transform().SetLocalPosition({centre.x, model.wheel_radius + tuning.travel - sag, centre.z});
        WheelCollider& wheel = holder.AddComponent<WheelCollider>();
        wheel.radius = model.wheel_radius;
        wheel.mass = 20.f;
        wheel.suspensionDistance = tuning.travel;
        wheel.suspensionSpring.spring = tuning.spring;
        wheel.suspensionSpring.damper = tuning.damper;
        wheel.forceAppPointDistance = 0.1f;
        // A parked car stands on its handbrake.
        wheel.brakeTorque = parked ? 3000.f : 0.f;
        // The model's wheel rides on the collider from now on (the wheel's first child).
        if (model_wheel) model_wheel->transform().SetParent(&holder.transform(), true);
        wheels[i] = &wheel;
    }
    return wheels;
}

Rigidbody& AddBody(GameObject& car, const CarModel& model, const DriveTuning& tuning) {
    Rigidbody& body = car.AddComponent<Rigidbody>();
    body.mass = tuning.mass;
    body.drag = 0.02f;  // rolling losses; the controller adds the air's
    body.angularDrag = 0.3f;
    body.interpolation = RigidbodyInterpolation::Interpolate;
    // Low and a little forward, as an engine in the nose puts it: the car stays on its wheels in
    // hard corners.
    body.SetCenterOfMass({0.f, model.ride_height + 0.25f, model.wheelbase * 0.05f});
    return body;
}

void FitController(Scene& scene, GameObject& car, const CarModel& model, const DriveTuning& tuning,
                   const std::array<WheelCollider*, 4>& wheels) {
    Engine& engine = scene.engine();
    AudioSource& engine_sound = car.AddComponent<AudioSource>();
    engine_sound.spatialBlend = 0.f;
    engine_sound.volume = 0.55f;
    SmartCarController& controller = car.AddComponent<SmartCarController>();
    controller.axleInfos.push_back({wheels[0], wheels[1], tuning.frontDrive, true});
    controller.axleInfos.push_back({wheels[2], wheels[3], !tuning.frontDrive, false});
    controller.maxMotorTorque = tuning.motorTorque;
    controller.maxSteeringAngle = tuning.steerAngle;
    controller.tractionControl = true;
    controller.airDrag = 0.42f;
    controller.source = &engine_sound;
    controller.EngineSound = LoadSound(engine, SoundId::EngineIdle);
    const float tail = model.TailZ() + 0.15f, lamp_y = model.height * 0.55f;
    for (float side : {-1.f, 1.f})
        controller.BrakeLights.push_back(&AddLamp(scene, car, side < 0 ? "BrakeLightL" : "BrakeLightR",
                                                  {side * model.width * 0.35f, lamp_y, tail},
                                                  {1.f, 0.08f, 0.05f, 1.f}, 4.f));
}

void FitIndicators(Scene& scene, GameObject& car, const CarModel& model) {
    DirectionIndicator& indicator = car.AddComponent<DirectionIndicator>();
    const float y = model.height * 0.5f;
    struct Corner {
        const char* name;
        float x, z;
        bool left;
    };
    const Corner corners[] = {{"IndicatorFL", -1.f, model.NoseZ() - 0.1f, true},
                              {"IndicatorRL", -1.f, model.TailZ() + 0.1f, true},
                              {"IndicatorFR", 1.f, model.NoseZ() - 0.1f, false},
                              {"IndicatorRR", 1.f, model.TailZ() + 0.1f, false}};
    for (const Corner& c : corners) {
        Light& lamp = AddLamp(scene, car, c.name, {c.x * model.width * 0.44f, y, c.z}, {1.f, 0.55f, 0.05f, 1.f}, 3.f);
        (c.left ? indicator.leftLights : indicator.rightLights).push_back(&lamp);
    }
}

void FitCrashSound(Scene& scene, GameObject& car, const CarModel& model) {
    Engine& engine = scene.engine();
    GameObject& trigger = scene.CreateObject("CrashTrigger", &car.transform());
    BoxCollider& box = trigger.AddComponent<BoxCollider>();
    box.isTrigger = true;
    // Clear of the road and its kerbs, a hand's width round the body.
    const float bottom = model.ride_height + 0.25f, top = model.height;
    box.size = {model.width + 0.2f, top - bottom, model.length + 0.3f};
    box.center = {0.f, (top + bottom) * 0.5f, (model.NoseZ() + model.TailZ()) * 0.5f};
    AudioSource& source = trigger.AddComponent<AudioSource>();
    source.playOnAwake = false;
    CrashSound& crash = trigger.AddComponent<CrashSound>();
    crash.source = &source;
    crash.crashs = {LoadSound(engine, SoundId::Crash1), LoadSound(engine, SoundId::Crash2),
                    LoadSound(engine, SoundId::Crash3)};
    ShakeOnCrash(crash);
}

void FitSkidMarks(Scene& scene, const std::array<WheelCollider*, 4>& wheels) {
    Engine& engine = scene.engine();
    RegisterSkidTemplates(engine);
    // One skid sound for the car, on the rear wheels where a slide is heard.
    std::shared_ptr<AudioClip> skid_clip = LoadSound(engine, SoundId::Skid);
    for (WheelCollider* wheel : wheels) {
        AudioSource& sound = wheel->gameObject().AddComponent<AudioSource>();
        sound.playOnAwake = false;
        sound.loop = true;
        sound.clip = skid_clip;
        sound.volume = 0.35f;
        SkidMarks& marks = wheel->gameObject().AddComponent<SkidMarks>();
        marks.CorrespondingCollider = wheel;
        marks.skidSound = &sound;
        marks.skidTemplate = "SkidTrail";
        marks.roadFX = "SkidSmoke";
    }
}

void FitGarageWork(GameObject& car, int car_index) {
    Engine& engine = car.engine();
    TuningLoader::SetUpFromBuiltCar(car, car_index);
    PaintLoader::SetUpFromBuiltCar(car, car_index);
    LoadNeon& neon = car.AddComponent<LoadNeon>();
    neon.CarNumber = car_index;
    neon.Neon = Child(car, "NeonProjector");
}

void FitRideHeight(GameObject& car, int car_index, const std::array<WheelCollider*, 4>& wheels) {
    DetailsLoader& details = car.AddComponent<DetailsLoader>();
    details.CarName = CarName(car.engine(), car_index);
    // The garage model and this car share metres, so a ride height goes onto the springs as it is.
    details.heightScale = 1.f;
    for (WheelCollider* wheel : wheels) details.colliers.push_back(wheel);
}

}  // namespace

void DressAtRandom(GameObject& car) {
    RandomTuning::SetUpFromBuiltCar(car);
    GameObject* body = Child(car, "Body");
    if (!body) return;
    Engine& engine = car.engine();
    // The body rolls the look; every painted kit part copies it, so the car is one colour.
    RandomColor& look = body->AddComponent<RandomColor>();
    look.MatIndex = 0;
    look.LiveryTexture = LiveryTextures(engine.resources());
    for (Transform* slot : car.transform().Find("Tuning") ? car.transform().Find("Tuning")->children()
                                                          : std::vector<Transform*>{})
        for (Transform* part : slot->children()) {
            RandomColor& copy = part->gameObject().AddComponent<RandomColor>();
            copy.Controller = false;
            copy.script = &look;
            copy.MatIndex = 0;
            copy.LiveryTexture = look.LiveryTexture;
        }
    if (GameObject* neon = Child(car, "NeonProjector")) {
        RandomNeonColor& glow = neon->AddComponent<RandomNeonColor>();
        glow.texture = AssetTexture(engine.resources(), "Env/NeonGlow");
    }
}

DriveTuning DriveTuningOf(int car_index) {
    DriveTuning t;
    const CarModel& model = CarModelAt(std::clamp(car_index, 0, CarCount() - 1));
    const std::string& name = model.name;
    if (name == "Hatchback") {
        t.mass = 1050.f, t.motorTorque = 450.f, t.frontDrive = true, t.spring = 32000.f;
    } else if (name == "SUV" || name == "Pickup") {
        t.mass = 1750.f, t.motorTorque = 760.f, t.spring = 52000.f, t.damper = 5600.f, t.travel = 0.26f;
    } else if (name == "Sports") {
        t.mass = 1200.f, t.motorTorque = 600.f, t.spring = 45000.f, t.travel = 0.16f;
    } else if (name == "Muscle") {
        t.mass = 1500.f, t.motorTorque = 620.f, t.spring = 42000.f;
    }
    return t;
}

GameObject& BuildDrivableCar(Scene& scene, int car_index, CarRole role, Transform* parent) {
    const int index = std::clamp(car_index, 0, CarCount() - 1);
    const CarModel& model = CarModelAt(index);
    const DriveTuning tuning = DriveTuningOf(index);
    GameObject& car = BuildCar(scene, index, parent);
    const bool player = role == CarRole::Player;
    // Kit parts and rims are found by their place in the model, so the loaders take them before
    // the wheels move onto their colliders.
    if (player) {
        car.SetTag("Player");
        FitGarageWork(car, car_index);
    } else {
        DressAtRandom(car);
    }
    AddBody(car, model, tuning);
    AddBodyCollider(scene, car, model);
    const std::array<WheelCollider*, 4> wheels = AddWheels(scene, car, model, tuning, !player);
    if (player) {
        FitRideHeight(car, car_index, wheels);
        FitController(scene, car, model, tuning, wheels);
        // The stages raise the torque the controller was just given.
        car.AddComponent<PerformancesLoader>().CarNumber = car_index;
        FitIndicators(scene, car, model);
        FitCrashSound(scene, car, model);
        FitSkidMarks(scene, wheels);
    }
    return car;
}

std::string PlayerCarTemplate(int car_index) { return "PlayerCar" + std::to_string(car_index); }

void RegisterPlayerCarTemplates(Engine& engine) {
    for (int i = 0; i < CarCount(); ++i) {
        const std::string name = PlayerCarTemplate(i);
        if (engine.templates().Has(name)) continue;
        engine.templates().Register(name, [i](Scene& scene, Transform* parent) -> GameObject& {
            return BuildDrivableCar(scene, i, CarRole::Player, parent);
        });
    }
}

}  // namespace ts
