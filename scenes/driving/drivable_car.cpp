#include "scenes/driving/drivable_car.h"

#include <algorithm>
#include <array>
#include <memory>

#include "assets/audio/sound_library.h"
#include "assets/meshes/asset_textures.h"
#include "assets/meshes/car_builder.h"
#include "assets/meshes/car_model.h"
#include "cameras/camera_shake.h"
#include "content/car_figures.h"
#include "core/wrap_step.h"
#include "kits/driver/player_driver.h"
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
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/projector.h"
#include "platform/render/text_mesh.h"
#include "scenes/driving/game_content.h"
#include "vehicles/crash_sound.h"
#include "vehicles/skid_marks.h"
#include "vehicles/skid_templates.h"
#include "vehicles/smart_car_controller.h"

namespace ts {

namespace {

constexpr std::array<const char*, 4> kCorners = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
constexpr float kGravity = 9.81f;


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
    // Paint on concrete slides; a knock gives a little back, so a car that hits a post at a
    // crawl rolls off it instead of staying pressed to it.
    box.material.friction = 0.25f;
    box.material.bounciness = 0.15f;
}

std::array<WheelCollider*, 4> AddWheels(Scene& scene, GameObject& car, const CarModel& model,
                                        const CarContent& def, bool parked) {
    std::array<WheelCollider*, 4> wheels{};
    // At rest the springs carry the car with the wheel centres one radius above the ground, so the
    // model sits on its own origin just as in the garage.
    const float sag = def.mass * kGravity / (4.f * def.spring);
    for (size_t i = 0; i < kCorners.size(); ++i) {
        GameObject* model_wheel = Child(car, kCorners[i]);
        const glm::vec3 centre = model_wheel ? model_wheel->transform().localPosition()
                                             : WheelPositions(model)[i];
        GameObject& holder = scene.CreateObject(std::string(kCorners[i]) + "Collider", &car.transform());
        holder.transform().SetLocalPosition({centre.x, def.wheelRadius + def.suspensionTravel - sag, centre.z});
        WheelCollider& wheel = holder.AddComponent<WheelCollider>();
        wheel.radius = def.wheelRadius;
        wheel.mass = 20.f;
        wheel.suspensionDistance = def.suspensionTravel;
        wheel.suspensionSpring.spring = def.spring;
        wheel.suspensionSpring.damper = def.damper;
        wheel.forceAppPointDistance = 0.1f;
        // A parked car stands on its handbrake.
        wheel.brakeTorque = parked ? 3000.f : 0.f;
        // The model's wheel rides on the collider from now on (the wheel's first child).
        if (model_wheel) model_wheel->transform().SetParent(&holder.transform(), true);
        wheels[i] = &wheel;
    }
    return wheels;
}

Rigidbody& AddBody(GameObject& car, const CarModel& model, const CarContent& def) {
    Rigidbody& body = car.AddComponent<Rigidbody>();
    body.mass = def.mass;
    // No damping of its own: the tyres' rolling resistance, the engine's braking and the air slow
    // the car, so it coasts as far as a car does.
    body.drag = 0.f;
    body.angularDrag = 0.3f;
    body.interpolation = RigidbodyInterpolation::Interpolate;
    // Low and a little forward, as an engine in the nose puts it: the car stays on its wheels in
    // hard corners.
    body.SetCenterOfMass({0.f, model.ride_height + 0.25f, model.wheelbase * 0.05f});
    return body;
}

AudioSource& AddEngineSound(GameObject& car) {
    AudioSource& engine_sound = car.AddComponent<AudioSource>();
    engine_sound.spatialBlend = 0.f;
    engine_sound.volume = 0.55f;
    return engine_sound;
}

std::array<GameObject*, 2> AddBrakeLights(Scene& scene, GameObject& car, const CarModel& model) {
    const float tail = model.TailZ() + 0.15f, lamp_y = model.height * 0.55f;
    std::array<GameObject*, 2> lamps{};
    for (size_t i = 0; i < lamps.size(); ++i) {
        const float side = i == 0 ? -1.f : 1.f;
        lamps[i] = &AddLamp(scene, car, i == 0 ? "BrakeLightL" : "BrakeLightR",
                            {side * model.width * 0.35f, lamp_y, tail}, {1.f, 0.08f, 0.05f, 1.f}, 4.f)
                        .gameObject();
    }
    return lamps;
}

// The race tracks' car model: the simple car with traction control and the definition's drag,
// power and top speed, and the garage's stages on top.
void FitSimpleModel(const CarBody& body) {
    GameObject& car = *body.car;
    const CarContent& def = *body.definition;
    car.AddComponent<PlayerDriver>();
    SmartCarController& controller = car.AddComponent<SmartCarController>();
    controller.axleInfos.push_back({body.wheels[0], body.wheels[1], DrivenWheel(def, 0), true});
    controller.axleInfos.push_back({body.wheels[2], body.wheels[3], DrivenWheel(def, 2), false});
    controller.maxMotorTorque = WheelTorqueOf(def);
    controller.maxPower = Watts(def.HorsePower);
    controller.topSpeed = def.topSpeed;
    controller.maxSteeringAngle = def.steerAngle;
    controller.tractionControl = true;
    controller.airDrag = AirDragOf(def);
    controller.brakeTorque = def.BrakeTorque;
    // The closed throttle holds back through the one gear, shared by the driven wheels.
    controller.engineBraking = def.engineBraking * kSimpleGearRatio / static_cast<float>(DrivenWheels(def.drivenAxle));
    controller.rollingResistance = def.rollingResistance;
    controller.reverseTopSpeed = def.reverseTopSpeed;
    controller.source = body.engineSound;
    controller.EngineSound = LoadSound(car.engine(), SoundId::EngineIdle);
    for (GameObject* lamp : body.brakeLights)
        if (lamp) controller.BrakeLights.push_back(lamp->GetComponent<Light>());
    // The stages raise the torque and power the controller was just given.
    PerformancesLoader& stages = car.AddComponent<PerformancesLoader>();
    stages.CarNumber = body.index;
    stages.content = &GameContent(car.engine());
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

void FitRideHeight(GameObject& car, const CarContent& def, const std::array<WheelCollider*, 4>& wheels) {
    DetailsLoader& details = car.AddComponent<DetailsLoader>();
    details.CarName = def.name;
    // The garage model and this car share metres, so a ride height goes onto the springs as it is.
    details.heightScale = 1.f;
    for (WheelCollider* wheel : wheels) details.colliers.push_back(wheel);
}

}  // namespace

void ShowStoredLooks(GameObject& car, int car_index) {
    TuningLoader::SetUpFromBuiltCar(car, car_index);
    PaintLoader::SetUpFromBuiltCar(car, car_index);
    LoadNeon& neon = car.AddComponent<LoadNeon>();
    neon.CarNumber = car_index;
    neon.Neon = Child(car, "NeonProjector");
}

void DressAtRandom(GameObject& car) {
    RandomTuning::SetUpFromBuiltCar(car);
    GameObject* body = Child(car, "Body");
    if (!body) return;
    Engine& engine = car.engine();
    // The body rolls the look; every painted kit part copies it, so the car is one colour.
    RandomColor& look = body->AddComponent<RandomColor>();
    look.MatIndex = 0;
    look.LiveryTexture = LiveryTextures(engine.resources());
    // Any of them may show as traffic comes into view: made ahead, so none is drawn inside a frame.
    std::vector<std::string> liveries;
    for (const auto& livery : look.LiveryTexture) liveries.push_back(livery->name);
    PrepareTextures(engine.resources(), liveries);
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

bool DrivenWheel(const CarContent& car, size_t wheel) {
    const bool front = wheel < 2;
    return car.drivenAxle == DrivenAxle::Both || (car.drivenAxle == DrivenAxle::Front) == front;
}

CarBody BuildCarBody(Scene& scene, int car_index, CarRole role, Transform* parent) {
    const GarageContent& content = GameContent(scene.engine());
    // The tables were checked against the models at start: row i is model i.
    const int rows = std::min(static_cast<int>(content.cars.size()), CarCount());
    const int index = IndexOrFirst(car_index, rows);
    if (index != car_index) Log::Warn(Str("Car index ", car_index, " is not in the catalogue; car ", index, " drives"));
    const CarModel& model = CarModelAt(index);
    CarBody body;
    body.index = index;
    body.definition = &content.cars[static_cast<size_t>(index)];
    const CarContent& def = *body.definition;
    GameObject& car = BuildCar(scene, index, parent);
    body.car = &car;
    const bool player = role == CarRole::Player;
    // Kit parts and rims are found by their place in the model, so the loaders take them before
    // the wheels move onto their colliders.
    if (player) {
        car.SetTag("Player");
        ShowStoredLooks(car, index);
    } else {
        DressAtRandom(car);
    }
    AddBody(car, model, def);
    AddBodyCollider(scene, car, model);
    body.wheels = AddWheels(scene, car, model, def, !player);
    if (player) {
        FitRideHeight(car, def, body.wheels);
        body.engineSound = &AddEngineSound(car);
        body.brakeLights = AddBrakeLights(scene, car, model);
        FitIndicators(scene, car, model);
        FitCrashSound(scene, car, model);
        FitSkidMarks(scene, body.wheels);
    }
    return body;
}

GameObject& BuildDrivableCar(Scene& scene, int car_index, CarRole role, Transform* parent) {
    const CarBody body = BuildCarBody(scene, car_index, role, parent);
    if (role == CarRole::Player) FitSimpleModel(body);
    return *body.car;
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
