#include "scenes/showroom.h"

#include <memory>

#include "assets/meshes/car_builder.h"
#include "assets/meshes/mesh_convert.h"
#include "assets/meshes/mesh_shapes.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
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
              glm::vec3 position, glm::vec3 euler, float range = 12.f) {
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

}  // namespace

Showroom BuildShowroom(Scene& scene, int car_index) {
    return BuildShowroom(scene, std::vector<int>{car_index});
}

Showroom BuildShowroom(Scene& scene, const std::vector<int>& car_indices) {
    Engine& engine = scene.engine();
    Resources& resources = engine.resources();
    RenderSettings& look = engine.System<RenderSystem>().settings();
    look.ambientLight = {0.32f, 0.34f, 0.40f, 1.f};
    look.fog = true;
    look.fogMode = FogMode::Linear;
    look.fogColor = {0.07f, 0.08f, 0.10f, 1.f};
    look.fogStartDistance = 9.f;
    look.fogEndDistance = 30.f;
    // Paint reflects the room's soft boxes, not a sky.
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

    AddLight(scene, "Sun", LightType::Directional, {1.f, 0.95f, 0.88f, 1.f}, 1.05f, {0.f, 6.f, 0.f},
             {52.f, -35.f, 0.f});
    AddLight(scene, "WarmLight", LightType::Point, {1.f, 0.62f, 0.32f, 1.f}, 2.2f, {-3.5f, 2.6f, 2.5f}, {});
    AddLight(scene, "CoolLight", LightType::Point, {0.35f, 0.55f, 1.f, 1.f}, 2.f, {3.2f, 2.2f, -3.8f}, {});

    auto floor_mesh = resources.GetOrAdd<Mesh>("Showroom/Floor", [] {
        return ToMesh("Floor", MakeGrid({60.f, 60.f}, 1, 1));
    });
    MakeMeshObject(scene, "Floor", floor_mesh, Surface("Floor", {0.10f, 0.10f, 0.11f, 1.f}, 0.55f, 0.f));

    auto stand_mesh = resources.GetOrAdd<Mesh>(
        "Showroom/Stand", [] { return ToMesh("Stand", MakeCylinder(kStandRadius, kStandHeight, 64)); });
    GameObject& stand =
        MakeMeshObject(scene, "Stand", stand_mesh, Surface("Stand", {0.32f, 0.33f, 0.36f, 1.f}, 0.75f, 0.6f));
    stand.transform().SetPosition({0.f, kStandHeight * 0.5f, 0.f});
    stand.AddComponent<CarContainerAnimation>().RotationIntensity = 0.25f;
    room.stand = &stand;

    for (int index : car_indices) {
        GameObject& car = BuildCar(scene, index, &stand.transform());
        car.transform().SetLocalPosition({0.f, kStandHeight * 0.5f, 0.f});
        room.cars.push_back(&car);
    }
    if (!room.cars.empty()) room.car = room.cars.front();
    return room;
}

}  // namespace ts
