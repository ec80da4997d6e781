#include "scenes/showroom.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "assets/meshes/car_builder.h"
#include "assets/meshes/car_model.h"
#include "assets/meshes/mesh_convert.h"
#include "assets/meshes/mesh_shapes.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/merged_parts.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"
#include "presentation/car_container_animation.h"

namespace ts {
namespace {

constexpr float kStandRadius = 3.1f;
constexpr float kStandHeight = 0.12f;

GameObject& MakeMeshObject(Scene& scene, const char* name, std::shared_ptr<Mesh> mesh,
                           std::shared_ptr<Material> material, Transform* parent = nullptr) {
    GameObject& object = scene.CreateObject(name, parent);
    object.AddComponent<MeshFilter>().mesh = std::move(mesh);
    object.AddComponent<MeshRenderer>().SetMaterial(std::move(material));
    return object;
}

std::shared_ptr<Material> Surface(const char* name, Color color, float gloss, float metal) {
    auto material = std::make_shared<Material>(shaders::kStandard, name);
    material->SetColor(color);
    material->SetFloat(props::kGlossiness, gloss);
    material->SetFloat(props::kMetallic, metal);
    return material;
}

void AddLight(Scene& scene, const char* name, LightType type, Color color, float intensity,
              glm::vec3 position, glm::vec3 euler, float range = 14.f) {
    GameObject& object = scene.CreateObject(name);
    object.transform().SetPosition(position);
    object.transform().SetEulerAngles(euler);
    Light& light = object.AddComponent<Light>();
    light.type = type;
    light.color = color;
    light.intensity = intensity;
    light.range = range;
    if (type == LightType::Directional) light.shadows = LightShadows::Soft;
}

// A studio's three lights, bright enough together to light a pale paint without washing it out:
// the key from high at the front left (the one that casts shadows), a soft cool fill from the
// other side, and a rim behind the car that draws its roof line and tail against the backdrop.
void AddStudioLights(Scene& scene) {
    AddLight(scene, "KeyLight", LightType::Directional, {1.f, 0.96f, 0.9f, 1.f}, 0.85f, {0.f, 6.f, 0.f},
             {52.f, -35.f, 0.f});
    AddLight(scene, "FillLight", LightType::Point, {0.78f, 0.86f, 1.f, 1.f}, 0.9f, {5.5f, 2.2f, 2.5f}, {});
    AddLight(scene, "RimLight", LightType::Point, {1.f, 0.98f, 0.95f, 1.f}, 2.f, {-1.5f, 3.6f, -5.f}, {});
}

// A soft dark patch the shape of the car's footprint, darkest under its middle: it sets the car
// on the stand at every quality level, with or without a shadow map.
std::shared_ptr<Texture> ContactShadowTexture(Resources& resources) {
    return resources.GetOrAdd<Texture>("Showroom/ContactShadow", [] {
        constexpr int kWide = 64, kLong = 128;
        auto texture = std::make_shared<Texture>(kWide, kLong, colors::kClear);
        texture->name = "Showroom/ContactShadow";
        texture->wrapMode = WrapMode::Clamp;
        for (int y = 0; y < kLong; ++y)
            for (int x = 0; x < kWide; ++x) {
                // Distance outside a rounded rectangle a little smaller than the quad, 0..1 at the edge.
                const float u = std::abs((x + 0.5f) / kWide * 2.f - 1.f);
                const float v = std::abs((y + 0.5f) / kLong * 2.f - 1.f);
                const float du = std::max(u - 0.45f, 0.f) / 0.55f, dv = std::max(v - 0.6f, 0.f) / 0.4f;
                const float out = std::min(std::sqrt(du * du + dv * dv), 1.f);
                const float a = (1.f - out) * (1.f - out) * (3.f - 2.f * (1.f - out)) * (1.f - out * 0.3f);
                texture->SetPixel(x, y, {1.f, 1.f, 1.f, std::clamp(a, 0.f, 1.f)});
            }
        return texture;
    });
}

void AddContactShadow(Scene& scene, GameObject& car, int car_index) {
    Resources& resources = scene.engine().resources();
    const CarModel& model = CarModelAt(car_index);
    auto mesh = resources.GetOrAdd<Mesh>("Showroom/ContactShadowQuad", [] {
        return ToMesh("ContactShadowQuad", MakeGrid({1.f, 1.f}, 1, 1));
    });
    auto material = resources.GetOrAdd<Material>("Showroom/ContactShadow", [&resources] {
        auto m = std::make_shared<Material>(shaders::kSprite, "Showroom/ContactShadow");
        m->SetColor({0.f, 0.f, 0.f, 0.78f});
        m->SetMainTexture(ContactShadowTexture(resources));
        return m;
    });
    GameObject& shadow = MakeMeshObject(scene, "ContactShadow", mesh, material, &car.transform());
    // A few millimetres over the stand, so it never flickers into it.
    shadow.transform().SetLocalPosition({0.f, 0.006f, (model.NoseZ() + model.TailZ()) * 0.5f});
    shadow.transform().SetLocalScale({model.width * 1.3f, 1.f, model.length * 1.14f});
}

// The car on the stand is the picture's subject, near the camera whatever the quality: it keeps its
// full detail, never the far, one-draw version.
void KeepFullDetail(GameObject& car) {
    if (Transform* merged = car.transform().Find("MergedParts"))
        if (auto* parts = merged->gameObject().GetComponent<MergedParts>()) parts->farDistance = 1.0e6f;
}

}  // namespace

Showroom BuildShowroom(Scene& scene, int car_index) {
    return BuildShowroom(scene, std::vector<int>{car_index});
}

Showroom BuildShowroom(Scene& scene, const std::vector<int>& car_indices) {
    Engine& engine = scene.engine();
    Resources& resources = engine.resources();
    RenderSettings& look = engine.System<RenderSystem>().settings();
    // A pale studio floor fading into a grey backdrop, lit from above: the car is the darkest and
    // the brightest thing in the picture.
    look.ambientLight = {0.2f, 0.21f, 0.23f, 1.f};
    look.fog = true;
    look.fogMode = FogMode::Linear;
    look.fogColor = {0.15f, 0.155f, 0.17f, 1.f};
    look.fogStartDistance = 10.f;
    look.fogEndDistance = 30.f;
    // What the room reflects is its soft boxes, not a sky: the renderer's studio, for the stand
    // car's paint, glass and rims as for everything else lit.
    look.environment = EnvironmentSource::Studio;

    Showroom room;
    GameObject& camera_object = scene.CreateObject("Main Camera");
    camera_object.SetTag("MainCamera");
    camera_object.transform().SetPosition({6.4f, 2.3f, 7.4f});
    camera_object.transform().LookAt({0.f, 0.45f, 0.f});
    room.camera = &camera_object.AddComponent<Camera>();
    room.camera->fieldOfView = 32.f;
    room.camera->clearFlags = CameraClearFlags::SolidColor;
    room.camera->backgroundColor = look.fogColor;

    AddStudioLights(scene);

    auto floor_mesh = resources.GetOrAdd<Mesh>("Showroom/Floor", [] {
        return ToMesh("Floor", MakeGrid({60.f, 60.f}, 1, 1));
    });
    MakeMeshObject(scene, "Floor", floor_mesh, Surface("Floor", {0.5f, 0.5f, 0.52f, 1.f}, 0.35f, 0.f));

    auto stand_mesh = resources.GetOrAdd<Mesh>(
        "Showroom/Stand", [] { return ToMesh("Stand", MakeCylinder(kStandRadius, kStandHeight, 64)); });
    GameObject& stand =
        MakeMeshObject(scene, "Stand", stand_mesh, Surface("Stand", {0.36f, 0.37f, 0.4f, 1.f}, 0.35f, 0.15f));
    stand.transform().SetPosition({0.f, kStandHeight * 0.5f, 0.f});
    stand.AddComponent<CarContainerAnimation>().RotationIntensity = 0.25f;
    room.stand = &stand;

    for (int index : car_indices) {
        GameObject& car = BuildCar(scene, index, &stand.transform());
        car.transform().SetLocalPosition({0.f, kStandHeight * 0.5f, 0.f});
        AddContactShadow(scene, car, index);
        KeepFullDetail(car);
        room.cars.push_back(&car);
    }
    if (!room.cars.empty()) room.car = room.cars.front();
    return room;
}

}  // namespace ts
