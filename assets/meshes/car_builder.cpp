/*
 * Makes the meshes of each car model once and assembles cars in a scene from them. A mesh set is
 * found in Resources, taken from a job that a worker pool was given earlier, or built on the spot,
 * and cars of the same model then share it. BuildCar hangs those meshes under a fixed tree of
 * named objects, with every kit option present and one per slot active. The selection functions at
 * the end find the options again by those names, so names and paths have to agree between the two.
 */
#include "assets/meshes/car_builder.h"

#include <algorithm>
#include <map>
#include <string>

#include "assets/meshes/asset_textures.h"
#include "assets/meshes/mesh_convert.h"
#include "assets/meshes/mesh_shapes.h"
#include "assets/meshes/wheel_mesh.h"
#include "platform/core/log.h"
#include "platform/core/work_ahead.h"
#include "platform/engine/engine.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/merged_parts.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/projector.h"
#include "platform/render/text_mesh.h"

namespace ts {

namespace {

// The order matters: BuildCar uses the index for the wheel positions and treats 0 and 2 as left.
// The common prefix is what its merge filter looks for, so a renamed wheel would no longer be
// recognised there.
constexpr const char* kWheelNames[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};

// The colour each model leaves the factory in.
Color FactoryPaint(int index) {
    static const Color paints[] = {{0.75f, 0.08f, 0.07f, 1.f}, {0.08f, 0.22f, 0.7f, 1.f},
                                   {0.95f, 0.55f, 0.05f, 1.f}, {0.12f, 0.4f, 0.22f, 1.f},
                                   {0.92f, 0.92f, 0.9f, 1.f},  {0.32f, 0.33f, 0.36f, 1.f}};
    // The index wraps round the list, so the seventh model, index 6, gets the first colour again.
    return paints[static_cast<size_t>(index) % (sizeof(paints) / sizeof(paints[0]))];
}

// The first request makes the material and stores it under its name; later ones get the same
// object, so changing it shows on every car that uses it. make is a plain function pointer, so the
// lambdas passed in cannot capture anything and receive the resources as an argument.
std::shared_ptr<Material> Shared(Resources& resources, const char* name,
                                 std::shared_ptr<Material> (*make)(Resources&)) {
    if (auto found = resources.Load<Material>(name)) return found;
    auto made = make(resources);
    made->name = name;
    resources.Add<Material>(name, made);
    return made;
}

std::shared_ptr<Material> Lit(Color color, float gloss, float metal) {
    auto m = std::make_shared<Material>(shaders::kStandard);
    m->SetColor(color);
    m->SetFloat(props::kGlossiness, gloss);
    m->SetFloat(props::kMetallic, metal);
    return m;
}

std::shared_ptr<Material> TrimMaterial(Resources& r) {
    return Shared(r, "Material/CarTrim", [](Resources&) {
        return Lit({0.05f, 0.05f, 0.055f, 1.f}, 0.35f, 0.f);
    });
}
std::shared_ptr<Material> ChromeMaterial(Resources& r) {
    return Shared(r, "Material/CarChrome", [](Resources&) {
        return Lit({0.86f, 0.86f, 0.9f, 1.f}, 0.92f, 1.f);
    });
}
std::shared_ptr<Material> HeadLampMaterial(Resources& r) {
    return Shared(r, "Material/HeadLamp", [](Resources&) {
        auto m = Lit({1.f, 1.f, 0.96f, 1.f}, 0.9f, 0.f);
        m->SetColor(props::kEmissionColor, {1.f, 0.95f, 0.82f, 1.f});
        return m;
    });
}
std::shared_ptr<Material> TailLampMaterial(Resources& r) {
    return Shared(r, "Material/TailLamp", [](Resources&) {
        auto m = Lit({0.6f, 0.03f, 0.03f, 1.f}, 0.9f, 0.f);
        m->SetColor(props::kEmissionColor, {0.85f, 0.05f, 0.03f, 1.f});
        return m;
    });
}
std::shared_ptr<Material> TyreMaterial(Resources& r) {
    return Shared(r, "Material/Tyre", [](Resources&) {
        return Lit({0.06f, 0.06f, 0.065f, 1.f}, 0.15f, 0.f);
    });
}
std::shared_ptr<Material> InteriorMaterial(Resources& r) {
    return Shared(r, "Material/CarInterior", [](Resources&) {
        return Lit({0.07f, 0.07f, 0.075f, 1.f}, 0.1f, 0.f);
    });
}
std::shared_ptr<Material> PlateMaterial(Resources& r) {
    return Shared(r, "Material/Plate", [](Resources& res) {
        auto m = Lit(colors::kWhite, 0.5f, 0.f);
        m->SetMainTexture(AssetTexture(res, "Plate/Euro"));
        return m;
    });
}

// The order of the parts has to match the order of the materials BuildCar gives the object, for
// example paint then trim for the body.
std::shared_ptr<Mesh> Convert(const std::string& name, std::initializer_list<const MeshData*> parts) {
    std::vector<const MeshData*> list(parts);
    return ToMesh(name, list);
}

GameObject& MeshObject(Scene& scene, const char* name, Transform* parent, std::shared_ptr<Mesh> mesh,
                       std::vector<std::shared_ptr<Material>> materials) {
    GameObject& go = scene.CreateObject(name, parent);
    go.AddComponent<MeshFilter>().mesh = std::move(mesh);
    go.AddComponent<MeshRenderer>().materials = std::move(materials);
    return go;
}

// Preparation, lookup and storage all go through this key. It is built from the model's name, so
// two models with one name would share a mesh set.
std::string MeshSetKey(int car_index) { return "CarMeshes/" + CarModelAt(car_index).name; }

using CarMeshJob = MadeAhead<std::shared_ptr<CarMeshSet>>;

// The car mesh sets being made ahead, by key. Kept in Resources, so the workers stop with the
// engine; the jobs are declared after the pool and go first, the tasks keep theirs alive.
struct CarMeshWorkers {
    WorkerPool pool{3};
    std::map<std::string, std::shared_ptr<CarMeshJob>, std::less<>> jobs;  // caller's thread only
};

// Rims hang under their own wheel, as in WheelFL/Rim, and the other slots under Tuning, where the
// wheel argument is ignored. These paths repeat the object names given in BuildCar.
Transform* SlotTransform(GameObject& car, KitSlot slot, const char* wheel) {
    if (slot == KitSlot::Wheels) return car.transform().Find(std::string(wheel) + "/Rim");
    return car.transform().Find(std::string("Tuning/") + KitSlotName(slot));
}

}  // namespace

// PrepareCarMeshes runs this on worker threads, so it works from the car index alone and touches
// neither Resources nor the scene. The index is used as it comes; callers clamp it or take it from
// the list.
CarMeshSet BuildCarMeshSet(int car_index) {
    const CarModel& car = CarModelAt(car_index);
    const BodyLoft loft(car);
    CarBodyMeshes body = BuildCarBody(loft);
    CarMeshSet set;
    const std::string prefix = car.name + "/";
    set.body = Convert(prefix + "Body", {&body.paint, &body.trim});
    set.glass = ToMesh(prefix + "Glass", body.glass);
    set.interior = ToMesh(prefix + "Interior", body.interior);
    set.head_lamps = ToMesh(prefix + "HeadLights", body.head_lamps);
    set.tail_lamps = ToMesh(prefix + "TailLights", body.tail_lamps);
    // The strip shows the banner part of a windscreen picture.
    for (auto& uv : body.windshield_decal.uvs) uv.y = 1.f - (1.f - uv.y) * 0.25f;
    // The UVs must be squeezed before this conversion. v from 0 to 1 becomes 0.75 to 1, with 0.5
    // landing on 0.875, so the strip shows the top quarter of the picture.
    set.windshield_decal = ToMesh(prefix + "WindshieldDecal", body.windshield_decal);
    set.plate = ToMesh(prefix + "Plate", MakeQuad({kPlateWidth, kPlateHeight}));
    // The slot number indexes set.kit directly, so the slots on the body must be the first values
    // of KitSlot. Options are pushed in order, which makes the position in the list the option
    // number.
    for (int s = 0; s < kBodyKitSlotsOnBody; ++s) {
        const auto slot = static_cast<KitSlot>(s);
        for (int o = 0; o < KitOptionCount(slot); ++o) {
            // Parts are fitted to this car's loft and finished body, so the body has to be built
            // first.
            KitPart part = BuildKitPart(loft, body, slot, o);
            set.kit[static_cast<size_t>(s)].push_back(
                Convert(prefix + KitSlotName(slot) + std::to_string(o),
                        {&part.paint, &part.trim, &part.chrome, &part.glow}));
        }
    }
    // The tyre and rims are made for the right side and mirrored for the left, so their outer
    // faces point away from the car on both.
    MeshData tyre = MakeTyre(car.wheel_radius, car.wheel_width);
    set.tyre_right = ToMesh(prefix + "TyreR", tyre);
    set.tyre_left = ToMesh(prefix + "TyreL", MirroredX(tyre));
    for (int d = 0; d < kRimDesignCount; ++d) {
        RimMeshes rim = MakeRim(d, car.wheel_radius, car.wheel_width);
        set.rim_right.push_back(Convert(prefix + "RimR" + std::to_string(d), {&rim.metal, &rim.dark}));
        MeshData metal_l = MirroredX(rim.metal), dark_l = MirroredX(rim.dark);
        set.rim_left.push_back(Convert(prefix + "RimL" + std::to_string(d), {&metal_l, &dark_l}));
    }
    set.plate_front = body.plate_front;
    set.plate_rear = body.plate_rear;
    set.atlas = body.atlas;
    return set;
}

// Starts the mesh sets of the listed cars on the worker pool and returns without waiting for them.
// The sets reach Resources later, when CarMeshes collects them on the calling side.
void PrepareCarMeshes(Resources& resources, std::span<const int> cars) {
    auto workers = resources.GetOrAdd<CarMeshWorkers>("CarMeshWorkers", [] { return std::make_shared<CarMeshWorkers>(); });
    // Queued from the last, so the workers start at the far end of the list while the scene's
    // build, which asks from the first, makes those nobody has begun itself.
    for (auto it = cars.rbegin(); it != cars.rend(); ++it) {
        // Clamping can turn different entries into the same car: with 5 cars, 4 and 9 both become
        // 4. The check on the jobs below then skips the second, as it skips sets that are already
        // stored.
        const int car_index = std::clamp(*it, 0, CarCount() - 1);
        std::string key = MeshSetKey(car_index);
        if (resources.Load<CarMeshSet>(key) || workers->jobs.count(key)) continue;
        // The job captures just the index, by value, because it may run after this loop and its
        // variables are gone.
        auto job = std::make_shared<CarMeshJob>(
            [car_index] { return std::make_shared<CarMeshSet>(BuildCarMeshSet(car_index)); });
        CarMeshJob::QueueOn(workers->pool, job);
        workers->jobs.emplace(std::move(key), std::move(job));
    }
}

// Returns one step per car, so a caller can spread the work out. The steps hold a reference to the
// resources, which must outlive them.
std::vector<std::function<void()>> CarMeshPreparation(Resources& resources) {
    std::vector<std::function<void()>> steps;
    for (int car = 0; car < CarCount(); ++car)
        steps.push_back([&resources, car] {
            // Queueing waits until the first step runs, so merely asking for the list starts no
            // work. Each step then fetches its own car, and if the steps ran in another order
            // CarMeshes would still build whatever is not there.
            if (car == 0) {
                std::vector<int> all(static_cast<size_t>(CarCount()));
                for (int i = 0; i < CarCount(); ++i) all[static_cast<size_t>(i)] = i;
                PrepareCarMeshes(resources, all);
            }
            CarMeshes(resources, car);
        });
    return steps;
}

// Tries the stored set, then a prepared job, then builds the set itself, so it works with or
// without earlier preparation. It uses the job map without a lock and must therefore run on the
// same thread as PrepareCarMeshes.
std::shared_ptr<const CarMeshSet> CarMeshes(Resources& resources, int car_index) {
    const std::string key = MeshSetKey(car_index);
    if (auto found = resources.Load<CarMeshSet>(key)) return found;
    std::shared_ptr<CarMeshSet> made;
    // Load instead of GetOrAdd: if nothing was prepared, no worker pool is started just to find it
    // empty.
    if (auto workers = resources.Load<CarMeshWorkers>("CarMeshWorkers"))
        if (auto it = workers->jobs.find(key); it != workers->jobs.end()) {
            // The job is removed once its result is taken. The set is stored under the same key
            // below, so a later preparation finds it there and does not queue it again.
            made = it->second->Take();
            workers->jobs.erase(it);
        }
    // Covers a car that was never queued and a job that handed back nothing.
    if (!made) made = std::make_shared<CarMeshSet>(BuildCarMeshSet(car_index));
    resources.Add<CarMeshSet>(key, made);
    return made;
}

// Builds the object tree of one car: Body with its panes, lamps and plates, Tuning with a child
// per kit slot, four wheels and the neon projector. An index out of range is logged and clamped,
// so a usable car still comes back. Merging the parts comes last, when the whole tree exists.
GameObject& BuildCar(Scene& scene, int car_index, Transform* parent) {
    if (car_index < 0 || car_index >= CarCount()) {
        Log::Warn(
            Str("car index ", car_index, " is not in the list of ", CarCount(), " cars; using the nearest"));
        car_index = std::clamp(car_index, 0, CarCount() - 1);
    }
    Resources& res = scene.engine().resources();
    const CarModel& car = CarModelAt(car_index);
    std::shared_ptr<const CarMeshSet> meshes = CarMeshes(res, car_index);

    // Paint, glass, rim, neon and decal materials are made anew for this car, so recolouring it
    // leaves other cars alone. Trim, chrome and lamp materials come from the shared store and
    // should not be changed per car.
    auto paint = Lit(FactoryPaint(car_index), 0.8f, 0.3f);
    paint->name = car.name + " Paint";
    paint->SetMainTexture(AssetTexture(res, "Livery/Plain"));
    // Factory varnish over whatever colour and gloss the player picks.
    paint->SetFloat(props::kClearCoat, 1.f);
    paint->SetFloat(props::kClearCoatGloss, 0.92f);
    auto glass = std::make_shared<Material>(shaders::kGlass, car.name + " Glass");
    glass->SetColor({0.06f, 0.08f, 0.11f, 0.6f});
    glass->SetFloat(props::kGlossiness, 0.95f);
    glass->SetTexture(props::kDecalsLayer, AssetTexture(res, "Windshield/None"));
    auto rim = Lit({0.8f, 0.8f, 0.82f, 1.f}, 0.75f, 0.8f);
    rim->name = car.name + " Rim";
    auto neon = std::make_shared<Material>(shaders::kProjector, car.name + " Neon");
    neon->SetColor(colors::kBlack);
    neon->SetMainTexture(AssetTexture(res, "Env/NeonGlow"));
    auto decal = std::make_shared<Material>(shaders::kSprite, car.name + " WindshieldDecal");
    decal->SetMainTexture(AssetTexture(res, "Windshield/None"));
    const auto trim = TrimMaterial(res), chrome = ChromeMaterial(res), glow = HeadLampMaterial(res);

    GameObject& root = scene.CreateObject(car.name, parent);
    Transform* r = &root.transform();
    GameObject& body = MeshObject(scene, "Body", r, meshes->body, {paint, trim});
    Transform* b = &body.transform();
    MeshObject(scene, "Glass", b, meshes->glass, {glass});
    MeshObject(scene, "Interior", b, meshes->interior, {InteriorMaterial(res)});
    MeshObject(scene, "HeadLights", b, meshes->head_lamps, {glow});
    MeshObject(scene, "TailLights", b, meshes->tail_lamps, {TailLampMaterial(res)});
    for (auto [name, place] :
         {std::pair{"PlateFront", meshes->plate_front}, std::pair{"PlateRear", meshes->plate_rear}}) {
        // Both plates use one mesh and one material; they differ in placement and in the text
        // object below them.
        GameObject& plate = MeshObject(scene, name, b, meshes->plate, {PlateMaterial(res)});
        plate.SetTag("Plate");
        plate.transform().SetLocalPosition(place.position);
        plate.transform().SetLocalEulerAngles(place.euler);
        GameObject& text_go = scene.CreateObject("PlateText", &plate.transform());
        // Text faces its object's -Z; the plate faces its +Z.
        text_go.transform().SetLocalPosition({0.f, -0.004f, 0.003f});
        // The rotation is relative to the plate, so the half turn of the rear plate carries its
        // text along and both ends need no separate case.
        text_go.transform().SetLocalEulerAngles({0.f, 180.f, 0.f});
        auto& text = text_go.AddComponent<TextMesh>();
        text.text = "ZNK";
        text.color = {0.05f, 0.05f, 0.06f, 1.f};
        text.characterSize = 0.085f;
        text.bold = true;
    }
    MeshObject(scene, "WindshieldDecal", b, meshes->windshield_decal, {decal});

    GameObject& tuning = scene.CreateObject("Tuning", r);
    for (int s = 0; s < kBodyKitSlotsOnBody; ++s) {
        const auto slot = static_cast<KitSlot>(s);
        GameObject& slot_go = scene.CreateObject(KitSlotName(slot), &tuning.transform());
        const auto& options = meshes->kit[static_cast<size_t>(s)];
        for (size_t o = 0; o < options.size(); ++o) {
            std::string name = std::string(KitSlotName(slot)) + std::to_string(o);
            GameObject& part = MeshObject(scene, name.c_str(), &slot_go.transform(), options[o],
                                          {paint, trim, chrome, glow});
            // Option 0 starts active and the rest hidden. SelectBodyKit switches between them
            // later without building anything.
            part.SetActive(o == 0);
        }
    }

    const auto wheel_positions = WheelPositions(car);
    for (int w = 0; w < 4; ++w) {
        const bool left = w == 0 || w == 2;
        GameObject& wheel = scene.CreateObject(kWheelNames[w], r);
        wheel.transform().SetLocalPosition(wheel_positions[static_cast<size_t>(w)]);
        MeshObject(scene, "Tyre", &wheel.transform(), left ? meshes->tyre_left : meshes->tyre_right,
                   {TyreMaterial(res)});
        // This level holds nothing but the rim designs, which lets SlotTransform treat its
        // children as the options of the Wheels slot; the tyre stays outside as a sibling.
        GameObject& rim_slot = scene.CreateObject("Rim", &wheel.transform());
        const auto& rims = left ? meshes->rim_left : meshes->rim_right;
        for (size_t d = 0; d < rims.size(); ++d) {
            std::string name = std::string(KitSlotName(KitSlot::Wheels)) + std::to_string(d);
            GameObject& set = MeshObject(scene, name.c_str(), &rim_slot.transform(), rims[d], {rim, trim});
            // The tyre around it casts the wheel's shadow.
            set.GetComponent<MeshRenderer>()->castShadows = false;
            set.SetActive(d == 0);
        }
    }

    GameObject& neon_go = scene.CreateObject("NeonProjector", r);
    neon_go.transform().SetLocalPosition({0.f, car.ride_height + 0.2f, 0.f});
    // Tilted by 90 degrees so that the projector, placed just above the car's underside, points at
    // the ground.
    neon_go.transform().SetLocalEulerAngles({90.f, 0.f, 0.f});
    auto& projector = neon_go.AddComponent<Projector>();
    projector.material = neon;
    projector.orthographic = true;
    // The size is half the projected length, and the aspect ratio sets the width from it. A car
    // 4.3 by 1.8 gives 2.5 and 0.5, an area 5.0 long and 2.5 wide, which is 0.35 beyond the car on
    // each side.
    projector.orthographicSize = car.length * 0.5f + 0.35f;
    projector.aspectRatio = (car.width + 0.7f) / (car.length + 0.7f);
    projector.nearClipPlane = 0.05f;
    projector.farClipPlane = 1.5f;
    // The car's root stands on the ground: the glow lies there, a couple of centimetres up.
    projector.groundDistance = car.ride_height + 0.18f;
    // The body, kit parts, lamps and plates draw as one mesh per material; the wheels turn.
    MergedParts::AddTo(root, [](const GameObject& o) { return o.name().rfind("Wheel", 0) == 0; });
    return root;
}

// Lists the children in the order BuildCar made them, so the position in the result is the option
// number. A slot that is not found gives an empty list.
std::vector<GameObject*> BodyKitOptions(GameObject& car, KitSlot slot, const char* wheel) {
    std::vector<GameObject*> out;
    if (Transform* t = SlotTransform(car, slot, wheel))
        for (Transform* child : t->children()) out.push_back(&child->gameObject());
    return out;
}

// Activates one option of a slot and hides the others. An option out of range falls back to 0 and
// still counts as success, so with 4 options a request for 9 selects the first; false means the
// slot has no options at all.
bool SelectBodyKit(GameObject& car, KitSlot slot, int option) {
    const int count = static_cast<int>(BodyKitOptions(car, slot).size());
    if (count == 0) return false;
    if (option < 0 || option >= count) option = 0;
    const bool wheels = slot == KitSlot::Wheels;
    // Rims are switched on all four wheels to keep them alike. Other slots exist once, so a single
    // pass is enough and the wheel name has no effect.
    for (int w = 0; w < (wheels ? 4 : 1); ++w) {
        std::vector<GameObject*> options = BodyKitOptions(car, slot, kWheelNames[w]);
        for (size_t i = 0; i < options.size(); ++i) options[i]->SetActive(static_cast<int>(i) == option);
    }
    return true;
}

// Reads the choice back from the active flags, as it is stored nowhere else here. For rims it
// looks at one wheel, relying on SelectBodyKit to keep the four in step. The result is -1 when the
// slot is empty or nothing in it is active.
int SelectedBodyKit(GameObject& car, KitSlot slot) {
    std::vector<GameObject*> options = BodyKitOptions(car, slot);
    for (size_t i = 0; i < options.size(); ++i)
        if (options[i]->activeSelf()) return static_cast<int>(i);
    return -1;
}

}  // namespace ts
