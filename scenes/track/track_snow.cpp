#include "scenes/track/track_snow.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "assets/meshes/mesh_convert.h"
#include "assets/meshes/mesh_shapes.h"
#include "assets/meshes/world_materials.h"
#include "assets/meshes/world_pieces.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/driving/outdoor.h"
#include "world/snow_trigger.h"

namespace ts {

namespace {

constexpr float kShoulderHeight = 30.f;
constexpr float kVergeStart = kRoadWidth * 0.5f + 0.45f;  // just past the kerb

// A repeatable number in [0, 1): the field keeps off the scene's random so the rest of the track
// (the parked cars) comes out as it did without it.
float Hash01(int i, int salt) {
    uint32_t h = static_cast<uint32_t>(i) * 0x9E3779B1u ^ (static_cast<uint32_t>(salt) + 1u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return static_cast<float>(h >> 8) / 16777216.f;
}

float Range(int i, int salt, float lo, float hi) {
    return lo + (hi - lo) * Hash01(i, salt);
}

float Smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

struct Stretch {
    size_t first = 0;
    size_t count = 0;
};

// The longest run of straights, leaving out the start line's run so the grid stays clear.
Stretch LongestStraightRun(const std::vector<LaidPiece>& laid) {
    Stretch best;
    for (size_t i = 0; i < laid.size();) {
        if (laid[i].kind != 'S') {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < laid.size() && laid[j].kind == 'S') ++j;
        if (i > 0 && j - i > best.count) best = {i, j - i};
        i = j;
    }
    return best;
}

// The field's own frame: `a` runs along the stretch from its middle, `d` away from the road's
// centre line on the outside of the loop. The field's root sits `depth` out, so a point of the
// field is at local (a, y, d - depth).
struct Field {
    float halfLength = 0.f;
    float depth = 0.f;

    glm::vec3 Local(float a, float d, float y = 0.f) const { return {a, y, d - depth}; }

    // The shoulder's surface: under the ground near the road, rising to a ridge and falling away
    // at its back and ends, with bumps that leave rocky faces where they steepen it.
    float Height(float a, float d) const {
        const float rise = Smooth(10.f, 62.f, d);
        const float back = 1.f - Smooth(100.f, 128.f, d);
        const float ends = 1.f - Smooth(halfLength + 8.f, halfLength + 48.f, std::abs(a));
        const float bumps = 2.6f * std::sin(a * 0.11f + 1.3f) * std::cos(d * 0.085f - 0.4f) +
                            1.3f * std::sin(a * 0.23f - d * 0.17f + 0.5f) +
                            0.6f * std::sin(a * 0.5f + d * 0.41f);
        const float shape = std::max(kShoulderHeight * rise + bumps * Smooth(14.f, 40.f, d), 0.f);
        return shape * back * ends - 0.4f;
    }
};

GameObject& MeshObject(Scene& scene, Transform* parent, const char* name, std::shared_ptr<Mesh> mesh,
                       std::vector<std::shared_ptr<Material>> materials) {
    GameObject& go = scene.CreateObject(name, parent);
    go.AddComponent<MeshFilter>().mesh = std::move(mesh);
    go.AddComponent<MeshRenderer>().materials = std::move(materials);
    return go;
}

std::shared_ptr<Mesh> ShoulderMesh(const Field& field) {
    const float front = 6.f, rear = 132.f;
    const float width = 2.f * (field.halfLength + 50.f);
    const float mid = (front + rear) * 0.5f;
    MeshData ground =
        MakeGrid({width, rear - front}, static_cast<int>(width / 3.f), static_cast<int>((rear - front) / 3.f),
                 0.08f, [&](float x, float z) { return field.Height(x, z + mid); });
    ground.Transform(TranslateRotateScale(field.Local(0.f, mid)));
    return ToMesh("SnowShoulder", ground);
}

// Snow along both verges: a thin layer beside the kerb (where parked cars stand) rising to a bank
// the ploughs left. The inner verge stops with the straight, since the curves at its ends bend
// across it; the outer one runs on a little into the shoulder's foot.
std::shared_ptr<Mesh> VergeMesh(const Field& field) {
    struct Point {
        float d, y;
    };
    const Point profile[] = {{kVergeStart, 0.02f}, {5.5f, 0.05f},  {6.9f, 0.07f},  {7.8f, 0.32f},
                             {9.f, 0.55f},         {10.6f, 0.42f}, {12.5f, 0.12f}, {15.f, -0.3f}};
    MeshData verges;
    for (float side : {-1.f, 1.f}) {
        std::vector<Point> across(std::begin(profile), std::end(profile));
        if (side < 0.f) {
            across.pop_back();
            std::reverse(across.begin(), across.end());
            for (Point& p : across) p.d = -p.d;
        }
        const float end = field.halfLength + (side > 0.f ? 5.f : -1.f);
        const int steps = static_cast<int>(std::ceil(2.f * end / 1.5f));
        const uint32_t first = static_cast<uint32_t>(verges.VertexCount());
        for (int i = 0; i <= steps; ++i) {
            const float a = -end + 2.f * end * static_cast<float>(i) / static_cast<float>(steps);
            const float taper = Smooth(end, end - 6.f, std::abs(a));
            const float lumps = 1.f + 0.25f * std::sin(a * 0.45f + side) + 0.12f * std::sin(a * 1.3f);
            for (const Point& p : across) {
                const float bank = Smooth(6.9f, 8.5f, std::abs(p.d));
                const float y = p.y * (1.f + (lumps - 1.f) * bank);
                verges.AddVertex(field.Local(a, p.d, (y + 0.1f) * taper - 0.1f), {0.f, 1.f, 0.f},
                                 {a * 0.25f, p.d * 0.25f});
            }
        }
        const uint32_t n = static_cast<uint32_t>(across.size());
        for (uint32_t i = 0; i < static_cast<uint32_t>(steps); ++i)
            for (uint32_t j = 0; j + 1 < n; ++j) {
                const uint32_t at = first + i * n + j;
                verges.AddQuad(at, at + 1, at + n + 1, at + n);
            }
    }
    verges.ComputeSmoothNormals();
    return ToMesh("SnowVerges", verges);
}

// A faceted boulder: a sphere pushed in and out per vertex (keyed by position, so the seam
// stays closed), flat shaded.
std::shared_ptr<Mesh> RockMesh(Resources& resources, int variant) {
    return resources.GetOrAdd<Mesh>("World/SnowRock" + std::to_string(variant), [variant] {
        MeshData rock = MakeSphere(1.f, 9, 6);
        for (glm::vec3& p : rock.positions) {
            const glm::ivec3 key = glm::ivec3(glm::round(p * 100.f));
            // Unsigned: the hash wraps by design.
            const uint32_t hash = static_cast<uint32_t>(key.x) * 73856093u ^
                                  static_cast<uint32_t>(key.y) * 19349663u ^
                                  static_cast<uint32_t>(key.z) * 83492791u;
            const int seed = static_cast<int>(hash);
            p *= Range(seed, variant, 0.72f, 1.12f);
        }
        rock.MakeFlat();
        return ToMesh("World/SnowRock" + std::to_string(variant), rock);
    });
}

std::shared_ptr<Mesh> BankMesh(Resources& resources) {
    return resources.GetOrAdd<Mesh>("World/Snowbank",
                                    [] { return ToMesh("World/Snowbank", MakeSphere(1.f, 14, 7)); });
}

// The materials every piece of the field shares, and nothing outside it.
struct FieldMaterials {
    std::shared_ptr<Material> rock, snow, bark, needles;

    explicit FieldMaterials(Resources& resources) {
        rock = WorldMaterial(resources, WorldPaint::Concrete)->Clone();
        rock->name = "SnowRock";
        rock->SetColor({0.5f, 0.48f, 0.47f, 1.f});
        snow = std::make_shared<Material>(shaders::kStandard, "Snowbank");
        snow->SetColor({0.86f, 0.9f, 0.96f, 1.f});
        snow->SetFloat(props::kGlossiness, 0.15f);
        bark = WorldMaterial(resources, WorldPaint::Bark)->Clone();
        needles = WorldMaterial(resources, WorldPaint::Pine)->Clone();
        bark->name = "SnowBark";
        needles->name = "SnowPine";
    }
};

// Scenery trees standing where the shoulder or the verges' snow would bury them.
void ClearGround(Scene& scene, Transform* parent, const Transform& root, const Field& field) {
    for (Transform* child : parent->children()) {
        if (child == &root || child->gameObject().name() != "Tree") continue;
        const glm::vec3 p = root.InverseTransformPoint(child->position());
        const float a = p.x, d = p.z + field.depth;
        const bool on_verge = std::abs(d) < 13.f && std::abs(a) < field.halfLength + 6.f;
        if (on_verge || field.Height(a, d) > -0.1f) scene.Destroy(child->gameObject());
    }
}

void AddPines(Scene& scene, Transform* root, const Field& field, const FieldMaterials& paint, float reach) {
    constexpr float kSpacing = 6.5f;
    int n = 0;
    for (float d = 13.f; d < field.depth + reach; d += kSpacing)
        for (float a = -reach; a <= reach; a += kSpacing, ++n) {
            if (Hash01(n, 1) > 0.62f) continue;
            const float pa = a + Range(n, 2, -2.5f, 2.5f), pd = d + Range(n, 3, -2.5f, 2.5f);
            const glm::vec3 p = field.Local(pa, pd, field.Height(pa, pd) - 0.3f);
            if (glm::length(p) > reach - 1.f || pd < 12.f) continue;
            GameObject& tree = BuildTree(scene, TreeKind::Pine, root);
            tree.SetName("SnowPine");
            tree.GetComponent<MeshRenderer>()->materials = {paint.bark, paint.needles};
            tree.transform().SetLocalPosition(p);
            tree.transform().SetLocalEulerAngles({0.f, Range(n, 4, 0.f, 360.f), 0.f});
            tree.transform().SetLocalScale(glm::vec3(Range(n, 5, 0.9f, 1.6f)));
            AddBoxCollider(tree, {0.6f, 4.f, 0.6f}, {0.f, 2.f, 0.f});
        }
}

void AddRocksAndBanks(Scene& scene, Transform* root, const Field& field, const FieldMaterials& paint,
                      float reach) {
    Resources& resources = scene.engine().resources();
    // The trigger measures in three dimensions, so high up the slope is further off.
    auto fits = [&](glm::vec3 p) { return glm::length(p) <= reach - 1.f; };
    // Boulders: a row at the shoulder's foot, seen close from the road, and more up the slope.
    for (int i = 0; i < 22; ++i) {
        const bool foot = i < 7;
        const float a =
            foot ? Range(i, 10, -field.halfLength, field.halfLength) : Range(i, 10, -reach, reach);
        const float d = foot ? Range(i, 11, 13.f, 16.f) : Range(i, 11, 18.f, field.depth + reach);
        const float size = foot ? Range(i, 12, 1.2f, 2.2f) : Range(i, 12, 1.f, 3.2f);
        const glm::vec3 scale =
            size * glm::vec3(Range(i, 13, 1.f, 1.6f), Range(i, 14, 0.6f, 1.f), Range(i, 15, 0.9f, 1.4f));
        const glm::vec3 p = field.Local(a, d, field.Height(a, d) - 0.2f * scale.y);
        if (!fits(p)) continue;
        GameObject& rock = MeshObject(scene, root, "SnowRock", RockMesh(resources, i % 3), {paint.rock});
        rock.transform().SetLocalPosition(p);
        rock.transform().SetLocalEulerAngles({Range(i, 16, -8.f, 8.f), Range(i, 17, 0.f, 360.f), 0.f});
        rock.transform().SetLocalScale(scale);
        AddBoxCollider(rock, glm::vec3(1.5f), glm::vec3(0.f));
    }
    // Drifts: heaped along the outer bank and against the slope.
    for (int i = 0; i < 18; ++i) {
        const bool bank = i < 8;
        const float a = bank ? -field.halfLength + (static_cast<float>(i) + Range(i, 20, 0.2f, 0.8f)) *
                                                       (2.f * field.halfLength / 8.f)
                             : Range(i, 20, -reach, reach);
        const float d = bank ? Range(i, 21, 10.f, 12.f) : Range(i, 21, 15.f, field.depth + reach * 0.6f);
        const glm::vec3 p = field.Local(a, d, (bank ? 0.f : field.Height(a, d)) - 0.25f);
        if (!fits(p)) continue;
        GameObject& drift = MeshObject(scene, root, "Snowbank", BankMesh(resources), {paint.snow});
        drift.transform().SetLocalPosition(p);
        drift.transform().SetLocalEulerAngles({0.f, Range(i, 22, -25.f, 25.f), 0.f});
        drift.transform().SetLocalScale(
            {Range(i, 23, 2.5f, 4.5f), Range(i, 24, 0.7f, 1.1f), Range(i, 25, 1.4f, 2.2f)});
    }
}

// Renderers not of the field that stand within the trigger's reach get their own copies of their
// materials (one copy per shared original), so the snow written into them stays on them.
void OwnMaterialsInReach(Scene& scene, const Transform& root, glm::vec3 centre, float reach) {
    std::map<const Material*, std::shared_ptr<Material>> copies;
    for (Renderer* renderer : scene.Tracked<Renderer>()) {
        if (!dynamic_cast<MeshRenderer*>(renderer) || renderer->transform().IsChildOf(root)) continue;
        if (glm::distance(renderer->transform().position(), centre) > reach) continue;
        for (std::shared_ptr<Material>& material : renderer->materials) {
            if (!material) continue;
            std::shared_ptr<Material>& copy = copies[material.get()];
            if (!copy) copy = material->Clone();
            material = copy;
        }
    }
}

}  // namespace

GameObject* AddSnowField(Scene& scene, Transform* parent, const std::vector<LaidPiece>& laid) {
    const Stretch stretch = LongestStraightRun(laid);
    if (stretch.count == 0) {
        Log::Warn("Snow field: the course has no straight run besides the start line's; no snow");
        return nullptr;
    }
    const RoadPose& start = laid[stretch.first].start;
    const glm::vec3 middle = (start.position + laid[stretch.first + stretch.count - 1].end.position) * 0.5f;
    glm::vec3 loop_centre(0.f);
    for (const LaidPiece& piece : laid) loop_centre += piece.middle.position;
    loop_centre /= static_cast<float>(laid.size());
    const glm::vec3 out = start.right() * (glm::dot(start.right(), middle - loop_centre) >= 0.f ? 1.f : -1.f);

    Field field;
    field.halfLength = static_cast<float>(stretch.count) * kRoadLength * 0.5f;
    field.depth = 1.8f * field.halfLength;
    const glm::vec3 centre = middle + out * field.depth;

    // The reach stops short of every road piece, so the asphalt keeps its shared, snowless
    // material; the verges and the shoulder hang off the field's centre and are reached anyway.
    float reach = field.depth + field.halfLength;
    for (GameObject* road : scene.FindGameObjectsWithTag("Road"))
        reach = std::min(reach, glm::distance(road->transform().position(), centre) - 1.f);

    GameObject& root = scene.CreateObject("SnowField", parent);
    root.transform().SetPosition(centre);
    root.transform().SetEulerAngles({0.f, glm::degrees(std::atan2(out.x, out.z)), 0.f});
    Transform* at = &root.transform();
    ClearGround(scene, parent, *at, field);

    FieldMaterials paint(scene.engine().resources());
    GameObject& shoulder = MeshObject(scene, at, "SnowShoulder", ShoulderMesh(field), {paint.rock});
    MakeSolid(shoulder);
    MeshObject(scene, at, "SnowVerges", VergeMesh(field), {paint.snow});
    AddPines(scene, at, field, paint, reach);
    AddRocksAndBanks(scene, at, field, paint, reach);

    GameObject& marker = scene.CreateObject("SnowTrigger", at);
    marker.transform().SetLocalScale(glm::vec3(reach / 3.f));
    SnowTrigger& trigger = marker.AddComponent<SnowTrigger>();
    OwnMaterialsInReach(scene, *at, centre, trigger.radius());
    ApplySnow(scene, trigger);
    return &root;
}

}  // namespace ts
