/*
 * Assembles the garage in one pass: the stand with its cars, the orbiting camera, the tuning
 * components on one manager object, the paint mist, the sounds and the screens. The per-car lists
 * filled here share one index, so a car that lacks a part gets a null entry rather than none. The
 * components are added and filled first; the screen builders then receive them through GarageUi
 * and connect their widgets. GarageScreens comes last, because it is given the finished panels,
 * the camera parts and the cars.
 */
#include "scenes/garage_scene.h"

#include <algorithm>
#include <string_view>

#include "assets/audio/music_library.h"
#include "assets/audio/sound_library.h"
#include "assets/meshes/asset_textures.h"
#include "assets/meshes/car_builder.h"
#include "assets/meshes/car_model.h"
#include "cameras/camera_zoom.h"
#include "cameras/drag_camera.h"
#include "core/money_label.h"
#include "core/store_keys.h"
#include "garage/content_fill.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/projector.h"
#include "platform/render/text_mesh.h"
#include "scenes/driving/game_content.h"
#include "presentation/scene_music.h"
#include "scenes/common/pointer_setup.h"
#include "scenes/common/ui_builder.h"
#include "scenes/garage/arrow_keys_hold.h"
#include "scenes/garage/damage_look.h"
#include "scenes/garage/garage_panels.h"
#include "scenes/garage/garage_views.h"
#include "scenes/garage/livery_panel.h"
#include "scenes/garage/orbit_drag_gate.h"
#include "scenes/showroom.h"

namespace ts {

using namespace ui_builder;

namespace {

// The pictures the interface draws by name (the drawer only finds what Resources already holds),
// then the full liveries a livery button puts on the car: all made by background workers in this
// order, so none is drawn inside a frame. First the livery every car leaves the factory in, which
// the livery canvas composes in the garage's first frame, then the first screen's icons.
void RegisterInterfacePictures(Resources& resources) {
    std::vector<std::string> wanted = {"Livery/Plain"};
    // The outer loop runs over the prefixes, so all icons are queued before the first category
    // picture, whatever order the names come in. The slash belongs to the prefix, which keeps
    // LiverySwatch/ names out of the Livery/ round.
    for (std::string_view prefix : {"Icon/", "Category/", "LiverySwatch/", "Livery/"})
        for (const std::string& name : AssetTextureNames())
            if (std::string_view(name).starts_with(prefix)) wanted.push_back(name);
    PrepareTextures(resources, wanted);
}

// The path starts at the car, as in Body/Glass. The result is null when nothing lies at the path
// or the object there has no MeshRenderer, so callers can store it without first asking whether
// the car has the part.
std::shared_ptr<Material> FirstMaterial(Transform& car, std::string_view path) {
    Transform* t = car.Find(path);
    MeshRenderer* renderer = t ? t->gameObject().GetComponent<MeshRenderer>() : nullptr;
    return renderer ? renderer->material() : nullptr;
}

// Finds the car's objects for one entry of one body-kit part. Wheels give a list of four places,
// with null where a wheel lacks that option; another part gives one object, or an empty list when
// the entry does not exist.
std::vector<GameObject*> KitPartObjects(GameObject& car, keys::BodyPart part, int entry) {
    // Converted by number, so KitSlot and BodyPart have to list the parts in the same order.
    const auto slot = static_cast<KitSlot>(static_cast<int>(part));
    auto pick = [&](const char* wheel) -> GameObject* {
        // The options are gathered afresh for each pick, and a negative or too large entry gives
        // null: with three options, entries 0 to 2 are found and 3 is not.
        std::vector<GameObject*> options = BodyKitOptions(car, slot, wheel);
        return entry >= 0 && entry < static_cast<int>(options.size()) ? options[static_cast<size_t>(entry)]
                                                                      : nullptr;
    };
    // Wheel sets come in the order the body-kit rows keep them: front right, rear right, front left,
    // rear left.
    if (part == keys::BodyPart::Wheels)
        return {pick("WheelFR"), pick("WheelRR"), pick("WheelFL"), pick("WheelRL")};
    // BodyKitOptions takes a wheel name for any slot, so the parts other than wheels pass the
    // front left one.
    GameObject* object = pick("WheelFL");
    return object ? std::vector<GameObject*>{object} : std::vector<GameObject*>{};
}

// Adds one entry per car to each of the per-car lists, null where the car lacks the part, so index
// i stays car i in all of them. Skipping a missing part instead would shift the cars after it. The
// textures and sounds below are shared by the whole garage.
void FillPaint(ChangeColor& paint, Engine& engine, const std::vector<GameObject*>& cars) {
    Resources& res = engine.resources();
    for (GameObject* car : cars) {
        Transform& t = car->transform();
        paint.Mat.push_back(FirstMaterial(t, "Body"));
        paint.GMat.push_back(FirstMaterial(t, "Body/Glass"));
        paint.w1Mat.push_back(FirstMaterial(t, "WheelFL/Rim/Wheels0"));
        Transform* neon = t.Find("NeonProjector");
        // The neon material hangs on a Projector and not on a MeshRenderer, so FirstMaterial
        // cannot fetch it.
        Projector* projector = neon ? neon->gameObject().GetComponent<Projector>() : nullptr;
        paint.Nmat.push_back(projector ? projector->material : nullptr);
        Transform* plate = t.Find("Body/PlateRear/PlateText");
        paint.PlateTexts.push_back(plate ? plate->gameObject().GetComponent<TextMesh>() : nullptr);
        // One plate material serves the garage: the first car found with a rear plate supplies it,
        // and later cars no longer change it.
        if (!paint.PlateMaterial) paint.PlateMaterial = FirstMaterial(t, "Body/PlateRear");
    }
    paint.Livery = LiveryTextures(res);
    paint.Plates = PlateTextures(res);
    paint.Decals = WindshieldDecalTextures(res);
    paint.CompleteAlpha = AssetTexture(res, "Windshield/None");
    // Without a data directory the folder stays an empty path. Joining the name to an empty path
    // would give a relative Livery folder, which depends on where the program was started.
    paint.LiveryFolder =
        engine.dataDirectory().empty() ? std::filesystem::path{} : engine.dataDirectory() / "Livery";
    paint.ButtonSound = LoadSound(engine, "ButtonClick");
    paint.SprayLoadSound = LoadSound(engine, "Spray");
}

// Records each car's movable parts together with the local position each has at this moment. It
// has to run before anything shifts a wheel or body, or the shifted place would be taken for
// stock.
void FillDetails(DetailsTuning1& details, const GarageContent& content,
                 const std::vector<GameObject*>& cars) {
    for (size_t i = 0; i < cars.size(); ++i) {
        Transform& t = cars[i]->transform();
        DetailsTuning1::Cars& row = details.car.emplace_back();
        // The body-kit table supplies the name when it has a row for this car, otherwise the
        // catalogue does. The second case needs a catalogue row for each car; BuildGarageScene
        // asks for no more models than there are rows.
        row.name = i < content.body_kits.size() ? content.body_kits[i].CarName : content.cars[i].name;
        auto part = [&t](const char* name) -> GameObject* {
            Transform* found = t.Find(name);
            return found ? &found->gameObject() : nullptr;
        };
        row.WheelFL = part("WheelFL");
        row.WheelFR = part("WheelFR");
        row.WheelRL = part("WheelRL");
        row.WheelRR = part("WheelRR");
        row.Body = part("Body");
        row.Tuning = part("Tuning");
        // Stock is where the builder put each part.
        auto stock = [](GameObject* object) {
            // A missing part gets zero as its stock position, and its reference in the same row is
            // null, so the reference tells whether the position means anything.
            return object ? object->transform().localPosition() : glm::vec3(0.f);
        };
        row.StockWheelFL = stock(row.WheelFL.get());
        row.StockWheelFR = stock(row.WheelFR.get());
        row.StockWheelRL = stock(row.WheelRL.get());
        row.StockWheelRR = stock(row.WheelRR.get());
        row.StockBody = stock(row.Body.get());
        row.StockTuning = stock(row.Tuning.get());
    }
    details.UpIsY = true;
}

// The front wheel on the side the close-up faces, averaged over the cars: the stand holds every car
// at the same angle.
glm::vec3 CloseUpWheel(const std::vector<GameObject*>& cars) {
    glm::vec3 sum{0.f};
    int count = 0;
    for (GameObject* car : cars)
        for (const char* name : {"WheelFL", "WheelFR"}) {
            Transform* wheel = car->transform().Find(name);
            if (!wheel) continue;
            // Only local positions are summed and no world position is read, so a turn of the
            // car's parent does not enter the result.
            const glm::vec3 p = car->transform().localPosition() + wheel->localPosition();
            // The close-up looks at the side with negative x. Front wheels at x -0.8 and -0.9
            // average to -0.85, while those at zero or above are left out.
            if (p.x < 0.f) {
                sum += p;
                ++count;
            }
        }
    // With no cars, or no front wheel on that side, the count is 0 and the division is avoided by
    // falling back to a fixed point.
    return count > 0 ? sum / static_cast<float>(count) : glm::vec3(-0.8f, 0.35f, 1.3f);
}

// Fits any screen with these four sound members; the body-kit and performance components use it.
// The catalogue and the repair system take other sets of sounds and are given theirs one by one in
// BuildGarageScene.
template <typename Screen>
void GiveShopSounds(Screen& screen, Engine& engine) {
    screen.ButtonSound = LoadSound(engine, "ButtonClick");
    screen.BuySound = LoadSound(engine, "Buy");
    screen.NotMoneySound = LoadSound(engine, "NotEnoughMoney");
    screen.FitSound = {LoadSound(engine, "Fit"), LoadSound(engine, "Fit2"), LoadSound(engine, "Fit3")};
}

}  // namespace

// Hands back the loading work as separate steps, the car meshes first and the interface pictures
// last, for the caller to run. The last step holds the engine by reference, so it must run while
// the engine is alive.
std::vector<std::function<void()>> GarageScenePreparation(Engine& engine) {
    std::vector<std::function<void()>> steps = CarMeshPreparation(engine.resources());
    steps.push_back([&engine] { RegisterInterfacePictures(engine.resources()); });
    return steps;
}

void BuildGarageScene(Scene& scene) {
    Engine& engine = scene.engine();
    Resources& res = engine.resources();
    const GarageContent& content = GameContent(engine);
    // Also the last of the preparation steps; asking again here means a garage built without those
    // steps still gets its pictures.
    RegisterInterfacePictures(res);

    // --- The stand, every catalogue car on it, and each car's damaged look.
    // The tables were checked against the models: row i is model i.
    std::vector<int> models;
    // Stops at the shorter of the two lists: with 12 catalogue rows and 10 models the indices are
    // 0 to 9, so none runs past either list.
    for (int i = 0; i < std::min(static_cast<int>(content.cars.size()), CarCount()); ++i) models.push_back(i);
    Showroom room = BuildShowroom(scene, models);
    std::vector<GameObject*> damage_looks;
    // Built in the order of room.cars, so that look i belongs to car i when the list goes to
    // FillRepair.
    for (GameObject* car : room.cars) damage_looks.push_back(&BuildDamageLook(scene, *car));

    // --- The camera: an orbit round a pivot that glides to each screen's view.
    GameObject& pivot = scene.CreateObject("CameraPivot", &room.stand->transform());
    pivot.transform().SetLocalPosition(ShowcasePivot());
    GameObject& orbit_target = scene.CreateObject("OrbitTarget");
    // The orbit follows this separate object and not the pivot itself. It copies the pivot's world
    // position, so the pivot has to be placed on the stand first.
    orbit_target.transform().SetPosition(pivot.transform().position());
    GameObject& camera = room.camera->gameObject();
    room.camera->fieldOfView = CameraZoom::kNormalFieldOfView;
    CameraMove& orbit = camera.AddComponent<CameraMove>();
    orbit.isGarage = true;
    orbit.target = &orbit_target;
    // Only the distance of this view is read, so it is made without a panel or title. It is the
    // same car view as the first entry of screens.views, which starts the camera at that screen's
    // distance.
    orbit.distance = ViewOf(CarView::Showcase, PanelSide::Both, nullptr, "").distance;
    orbit.minDistance = 2.8f;
    orbit.maxDistance = 11.f;
    orbit.cameraSpeed = 1;
    orbit.pinchSpeed = 0.4f;
    orbit.yMinLimit = 3;
    orbit.yMaxLimit = 55;
    camera.AddComponent<CameraZoom>();
    GameObject& rig = scene.CreateObject("CameraRig");
    MoveCameraPivot& glide = rig.AddComponent<MoveCameraPivot>();
    glide.CameraPivot = &pivot;
    // The wheel view is worked out from where the front wheels are, so the cars have to be on the
    // stand by now.
    glide.Positions = CarViewPivotPresets(CloseUpWheel(room.cars));
    glide.Smooth = 2.5f;
    DragCamera& drag = rig.AddComponent<DragCamera>();
    drag.cm = &orbit;
    rig.AddComponent<OrbitDragGate>().Drag = &drag;

    // --- The garage object: the catalogue first, so every screen that starts after it reads the
    // stored car from it.
    GameObject& manager = scene.CreateObject("GarageManager");
    AudioSource& source = manager.AddComponent<AudioSource>();
    source.playOnAwake = false;
    CarSelector& catalogue = manager.AddComponent<CarSelector>();
    ChangeColor& paint = manager.AddComponent<ChangeColor>();
    TuningController& body_kit = manager.AddComponent<TuningController>();
    DetailsTuning1& details = manager.AddComponent<DetailsTuning1>();
    PerformanceTuning& performance = manager.AddComponent<PerformanceTuning>();
    CarRepairSystem& repair = manager.AddComponent<CarRepairSystem>();

    FillCatalogue(catalogue, content, room.cars);
    catalogue.CanKeyboardChange = true;
    catalogue.ButtonSound = LoadSound(engine, "ButtonClick");
    catalogue.BuySound = LoadSound(engine, "Buy");
    catalogue.NotMoneySound = LoadSound(engine, "NotEnoughMoney");
    // The catalogue links to four of the tuning components, which is why all of them are added to
    // the manager before any is filled.
    catalogue.ColorScript = &paint;
    catalogue.BodyScript = &body_kit;
    catalogue.PerformanceScript = &performance;
    catalogue.DetailsScript = &details;

    // The function holds room by reference, and room is a local of this builder, so it may be
    // called only while the scene is being built and must not be kept.
    FillBodyKits(body_kit, content, [&room](int car, keys::BodyPart part, int entry) {
        // A table row without a car on the stand gets an empty list. This can happen when the
        // content has more rows than there are models.
        if (car < 0 || car >= static_cast<int>(room.cars.size())) return std::vector<GameObject*>{};
        return KitPartObjects(*room.cars[static_cast<size_t>(car)], part, entry);
    });
    GiveShopSounds(body_kit, engine);
    FillPerformance(performance, content);
    // Keeps the address of the content and not a copy, so the content has to outlive the scene.
    performance.content = &content;
    GiveShopSounds(performance, engine);
    FillRepair(repair, content, damage_looks);
    repair.ButtonSound = LoadSound(engine, "ButtonClick");
    repair.RepairSound = LoadSound(engine, "Fit");
    repair.NotMoneySound = LoadSound(engine, "NotEnoughMoney");
    FillDetails(details, content, room.cars);
    details.ButtonSound = LoadSound(engine, "ButtonClick");
    FillPaint(paint, engine, room.cars);

    // A short mist of the paint's colour over the car when a colour or livery goes on. Every puff
    // thins out over its life and is gone within a second after the spraying stops, so nothing
    // hangs round the freshly painted car.
    GameObject& spray = scene.CreateObject("PaintSpray");
    spray.transform().SetPosition({0.f, 2.2f, 0.f});
    spray.transform().SetEulerAngles({90.f, 0.f, 0.f});
    ParticleSystem& puffs = spray.AddComponent<ParticleSystem>();
    // The mist neither starts by itself nor repeats; ChangeColor is handed it through
    // PaintParticles below.
    puffs.playOnAwake = false;
    puffs.looping = false;
    puffs.duration = 0.45f;
    // One burst makes about 50 puffs, 0.45 s at 110 a second. That is far under the limit of 200,
    // so a second burst soon after the first still has room.
    puffs.rateOverTime = 110.f;
    puffs.startLifetime = {0.35f, 0.7f};
    puffs.startSpeed = {2.f, 2.8f};
    puffs.startSize = {0.3f, 0.45f};
    puffs.endSize = 2.f;
    puffs.endColor = {1.f, 1.f, 1.f, 0.f};
    puffs.angle = 40.f;
    puffs.radius = 1.2f;
    puffs.maxParticles = 200;
    // A thin mist rather than solid blobs: the material halves each puff's cover.
    auto mist = std::make_shared<Material>(shaders::kParticle, "PaintSpray");
    mist->SetColor({1.f, 1.f, 1.f, 0.5f});
    mist->SetMainTexture(AssetTexture(res, "Env/NeonGlow"));
    puffs.material = mist;
    paint.PaintParticles = &puffs;

    // --- Interface sounds for plain clicks, on a source of their own.
    GameObject& ui_sounds = scene.CreateObject("InterfaceSounds");
    AudioSource& click_source = ui_sounds.AddComponent<AudioSource>();
    click_source.playOnAwake = false;
    ButtonSound& clicks = ui_sounds.AddComponent<ButtonSound>();
    clicks.Source = &click_source;
    clicks.Clips = {LoadSound(engine, "ButtonClick"), LoadSound(engine, "ButtonClick2")};

    // --- The screens.
    GameObject& canvas = MakeCanvas(scene, "Canvas");
    GameObject& screens_object = scene.CreateObject("GarageScreens");
    GarageScreens& screens = screens_object.AddComponent<GarageScreens>();
    // A bundle of references that the builders share and add to. It is a local, so their callbacks
    // must not capture it; they copy Refs out of it instead.
    GarageUi ui{scene, canvas, catalogue, body_kit, paint, details, performance, repair, clicks, screens};
    // Comes before the other builders because it supplies ui.notMoney, which the performance and
    // race panels copy while they are being built. Built later, it would leave them with an unset
    // reference.
    BuildNotMoneyPanel(ui);
    catalogue.NotMoney = ui.notMoney;
    BuildGarageTopBar(ui).gameObject().AddComponent<MoneyLabel>();

    GameObject& catalogue_panel = BuildCataloguePanel(ui);
    GameObject& body_kit_panel = BuildBodyKitPanel(ui);
    GameObject& paint_panel = BuildPaintPanel(ui);
    GameObject& suspension_panel = BuildSuspensionPanel(ui);
    GameObject& performance_panel = BuildPerformancePanel(ui);
    const LiveryScreen livery = BuildLiveryPanel(ui, room.cars);
    BuildRacePanel(ui);
    BuildDrivePanel(ui);
    GameObject& menu_bar = BuildGarageMenuBar(ui);
    GameObject& notice = BuildDamageNotice(ui);
    // Set here and not with the other repair fields, because the menu bar does not exist until the
    // screens are built.
    repair.MainMenu = &menu_bar;

    // Each entry ties a panel to its car view, panel side and title. The race and drive panels
    // have no entry, so switching between these views does not involve them.
    screens.views = {ViewOf(CarView::Showcase, PanelSide::Both, &catalogue_panel, "GARAGE"),
                     ViewOf(CarView::Side, PanelSide::Left, &body_kit_panel, "BODY KIT"),
                     ViewOf(CarView::Front, PanelSide::Right, &paint_panel, "PAINT"),
                     ViewOf(CarView::Wheel, PanelSide::Left, &suspension_panel, "SUSPENSION"),
                     ViewOf(CarView::Rear, PanelSide::Left, &performance_panel, "PERFORMANCE"),
                     ViewOf(CarView::Side, PanelSide::Both, livery.panel, "LIVERY")};
    // The arrow keys page cars on the catalogue only: a tuning screen's unsaved work belongs to
    // the car it was started on.
    for (GameObject* panel : {&body_kit_panel, &paint_panel, &suspension_panel, &performance_panel, livery.panel})
        if (panel) panel->AddComponent<ArrowKeysHold>().catalogue = &catalogue;
    screens.OrbitTarget = &orbit_target;
    screens.MenuBar = &menu_bar;
    screens.MenuBlocker = &notice;
    // The canvas must already hold an object named GarageTitle with a Text on it, since the lookup
    // is used directly. Keep this after the builders that fill the canvas.
    screens.Title = canvas.transform().Find("GarageTitle")->gameObject().GetComponent<Text>();
    screens.Pivot = &glide;
    screens.Orbit = &orbit;
    screens.Stand = room.stand;
    screens.StandTurn = room.stand->GetComponent<CarContainerAnimation>();
    // Added in stand order, so index i is the same car here as in the catalogue and the tuning
    // lists.
    for (GameObject* car : room.cars) screens.Cars.push_back(car);
    screens.ViewCamera = room.camera;
    // The same constant the camera was given above; change both together, so that the screens and
    // the camera start from one field of view.
    screens.FieldOfView = CameraZoom::kNormalFieldOfView;

    // --- Music.
    AddSceneMusic(scene, "Tuning");
    AddPointerPictures(scene);
}

}  // namespace ts
