/*
 * Sets up the day and dusk environments, the lamp controls, the rain, the clock label and a panel
 * of buttons that drives them. AddEnvironments runs before AddLampControls, and the component that
 * collects the lamps for dusk is attached to the holder object it returns. The lamp managers then
 * serve two users: DuskLights receives their lights, and the on and off buttons call the managers
 * directly. Button callbacks hold Ref handles and test them before use, so a missing target makes
 * a press do nothing.
 */
#include "scenes/driving/atmosphere.h"

#include <memory>
#include <string>
#include <vector>

#include "assets/meshes/asset_textures.h"
#include "assets/meshes/car_builder.h"
#include "platform/engine/engine.h"
#include "platform/render/light.h"
#include "platform/render/render_system.h"
#include "platform/ui/button.h"
#include "platform/ui/hud_layout.h"
#include "platform/ui/modal_panel.h"
#include "platform/ui/text.h"
#include "scenes/common/ui_builder.h"
#include "scenes/driving/outdoor.h"
#include "scenes/driving/rain_setup.h"
#include "world/change_environment.h"
#include "world/date_hour.h"
#include "world/dusk_lights.h"
#include "world/environment_look.h"
#include "world/light_manager.h"
#include "world/light_optimization.h"
#include "world/shadow_manager.h"

namespace ts {

using namespace ui_builder;

namespace {

constexpr float kLampLodDistance = 60.f;

// One row per environment. The row's position is the index that ChangeEnvironmentVoid takes, here
// and in the Day (0) and Dusk (1) buttons, so reordering the rows means changing those numbers
// too.
struct Variant {
    const char* name;
    const char* cube;
    glm::vec3 sun_angles;
    Color sun_color;
    float sun_intensity;
    Color ambient;
    Color fog;
    Color sky_tint;  // alpha 0: the renderer's own daylight sky
    float sky_exposure;
};

// Builds both variants whatever `dusk` says, so the buttons can switch later, and leaves just the
// chosen one active. The environment and Reflection lists are filled in the same pass and must
// stay parallel: entry i of each belongs to row i.
ChangeEnvironment& AddEnvironments(Scene& scene, bool dusk) {
    Engine& engine = scene.engine();
    RenderSettings& look = engine.System<RenderSystem>().settings();
    const Variant variants[] = {
        {"DayEnvironment",
         "Env/DayCube",
         {50.f, -35.f, 0.f},
         {1.f, 0.96f, 0.9f, 1.f},
         1.15f,
         {0.42f, 0.45f, 0.5f, 1.f},
         {0.62f, 0.72f, 0.82f, 1.f},
         {0.f, 0.f, 0.f, 0.f},
         1.f},
        // A low sun, a warm dim sky going violet overhead, and fog to match: the lamps carry the road.
        {"DuskEnvironment",
         "Env/DuskCube",
         {9.f, -60.f, 0.f},
         {1.f, 0.55f, 0.34f, 1.f},
         0.55f,
         {0.22f, 0.19f, 0.25f, 1.f},
         {0.36f, 0.26f, 0.29f, 1.f},
         {0.5f, 0.3f, 0.36f, 1.f},
         0.45f},
    };
    GameObject& holder = scene.CreateObject("Environments");
    ChangeEnvironment& change = holder.AddComponent<ChangeEnvironment>();
    // The scene's own look chose its variant.
    const int chosen = dusk ? 1 : 0;
    for (const Variant& v : variants) {
        GameObject& variant = scene.CreateObject(v.name, &holder.transform());
        // The sun is a child of its variant, the object that the selection below switches on or
        // off.
        Light& light = AddSun(scene, std::string(v.name) + "Sun", &variant.transform(), v.sun_angles,
                              v.sun_color, v.sun_intensity);
        EnvironmentLook& variant_look = variant.AddComponent<EnvironmentLook>();
        variant_look.sun = &light;
        variant_look.ambientLight = v.ambient;
        variant_look.fogColor = v.fog;
        // Alpha serves as a flag here. The day row has 0 and leaves the skybox unset; the dusk row
        // has 1 and gets its own sky material, tinted and at exposure 0.45.
        if (v.sky_tint.a > 0.f) {
            auto sky = std::make_shared<Material>(shaders::kSky, std::string(v.name) + "Sky");
            sky->SetColor(props::kSkyTint, v.sky_tint);
            sky->SetFloat(props::kExposure, v.sky_exposure);
            variant_look.skybox = std::move(sky);
        }
        change.environment.push_back(&variant);
        // The cube map is fetched when the stored function is called, not during this loop. The
        // lambda copies two pointers: the engine's resources, and a string literal that outlives
        // the local table.
        Resources* resources = &engine.resources();
        const char* cube = v.cube;
        change.Reflection.push_back([resources, cube] { return AssetCubemap(*resources, cube); });
    }
    // The variants bring their own suns.
    if (GameObject* track_sun = scene.Find("Sun")) track_sun->SetActive(false);
    // With dusk chosen, index 0 goes inactive and index 1 active.
    for (size_t i = 0; i < change.environment.size(); ++i)
        change.environment[i]->SetActive(static_cast<int>(i) == chosen);
    // The render settings must point at the chosen variant's sun, as the track's own has just been
    // switched off.
    look.sun = change.environment[static_cast<size_t>(chosen)]->GetComponent<EnvironmentLook>()->sun;
    change.ChangeEnvironmentVoid(chosen);
    return change;
}

// Gives every non-directional light a distance limit, and a switch as well if it hangs under a
// parent. The result lists only the switchable ones, so a light without a parent is reached
// neither by the buttons nor by DuskLights.
std::vector<Ref<LightManager>> AddLampControls(Scene& scene) {
    std::vector<Ref<LightManager>> lamps;
    for (Light* light : scene.Tracked<Light>()) {
        // A directional light shines the same everywhere, so a distance limit means nothing for
        // it.
        if (light->type == LightType::Directional) continue;
        GameObject& lamp = light->gameObject();
        lamp.AddComponent<LightOptimization>().LodDistance = kLampLodDistance;
        Transform* pole = lamp.transform().parent();
        if (!pole) continue;
        // The manager goes on the parent, not on the lamp it controls, so its own object is not
        // the one being switched.
        LightManager& manager = pole->gameObject().AddComponent<LightManager>();
        manager.Light = &lamp;
        lamps.push_back(&manager);
    }
    return lamps;
}

}  // namespace

std::vector<std::function<void()>> DrivingScenePreparation(Engine& engine) {
    // The sky reflections are drawn from the scene's own sky once it is built, so only the car
    // meshes are made ahead.
    return CarMeshPreparation(engine.resources());
}

void BuildAtmosphere(Scene& scene, bool at_dusk) {
    AddRain(scene);
    ChangeEnvironment& environments = AddEnvironments(scene, at_dusk);
    std::vector<Ref<LightManager>> lamps = AddLampControls(scene);
    DuskLights& dusk = environments.gameObject().AddComponent<DuskLights>();
    dusk.environments = &environments;
    // DuskLights works on Light components, so each manager's lamp object is resolved to its light
    // here, and empty handles are passed over.
    for (const Ref<LightManager>& lamp : lamps)
        if (lamp && lamp->Light)
            if (Light* light = lamp->Light->GetComponent<Light>()) dusk.lamps.push_back(light);
    // Stays null when no object is tagged MainCamera; the shadow and view buttons are still made,
    // but do nothing.
    ShadowManager* shadows = nullptr;
    if (GameObject* camera = scene.FindWithTag("MainCamera"))
        shadows = &camera->AddComponent<ShadowManager>();

    GameObject& canvas = MakeCanvas(scene, "AtmosphereCanvas", 5);
    // Beside the pause button, when the scene has a driving HUD.
    const HudLayout* layout = HudLayout::Of(scene);
    // Without a HUD layout the clock and the World button hang from the top left of this canvas
    // instead, with the same offsets.
    GameObject& corner = layout ? layout->Region(HudRegion::TopLeft) : canvas;
    Text& clock = MakeLabel(scene, corner, "ClockText", "", 16.f, {0.f, 1.f}, {0.f, -72.f}, {300.f, 32.f},
                            TextAlignment::MiddleLeft);
    clock.color = {1.f, 1.f, 1.f, 0.85f};
    DateHour& date_hour = canvas.AddComponent<DateHour>();
    date_hour.Stamp = &clock;

    // The set-up buttons wait behind one button so they keep off the driving view.
    GameObject& panel = scene.CreateObject("AtmospherePanel", &canvas.transform());
    Place(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {420.f, 460.f});
    panel.AddComponent<Image>().color = kPanelBoxColor;
    panel.AddComponent<ModalPanel>();
    // A copied handle, tested at each press, because the callbacks run long after this function's
    // locals are gone.
    Ref<GameObject> panel_ref = &panel;
    MakeButton(scene, corner, "AtmosphereButton", "World", {0.f, 1.f}, {76.f, -6.f}, {120.f, 52.f},
               [panel_ref] {
                   if (panel_ref) panel_ref->SetActive(true);
               });
    MakeButton(scene, panel, "AtmosphereDoneButton", "Done", {0.5f, 0.f}, {0.f, 44.f}, {190.f, 56.f},
               [panel_ref] {
                   if (panel_ref) panel_ref->SetActive(false);
               });

    Ref<ChangeEnvironment> change = &environments;
    Ref<ShadowManager> shadow = shadows;
    // A button's place in the panel follows from its place in the table, so entries that belong
    // together are kept as pairs.
    struct Entry {
        const char* name;
        const char* label;
        std::function<void()> action;
    };
    const std::vector<Entry> entries = {
        {"DayButton", "Day",
         [change] {
             if (change) change->ChangeEnvironmentVoid(0);
         }},
        {"DuskButton", "Dusk",
         [change] {
             if (change) change->ChangeEnvironmentVoid(1);
         }},
        {"LightsOnButton", "Lights on",
         [lamps] {
             for (auto& l : lamps)
                 if (l) l->LightOn();
         }},
        {"LightsOffButton", "Lights off",
         [lamps] {
             for (auto& l : lamps)
                 if (l) l->LightOff();
         }},
        {"ShadowOnButton", "Shadows on",
         [shadow] {
             if (shadow) shadow->ShadowOn();
         }},
        {"ShadowOffButton", "Shadows off",
         [shadow] {
             if (shadow) shadow->ShadowOff();
         }},
        {"View150Button", "View 150",
         [shadow] {
             if (shadow) shadow->ViewDistance150();
         }},
        {"View250Button", "View 250",
         [shadow] {
             if (shadow) shadow->ViewDistance250();
         }},
        {"View300Button", "View 300",
         [shadow] {
             if (shadow) shadow->ViewDistance300();
         }},
        {"View350Button", "View 350",
         [shadow] {
             if (shadow) shadow->ViewDistance350();
         }},
    };
    // Two columns, filled row by row, with the integer division giving the row. Entry 5 lands at x
    // = 100, y = -44 - 62 * 2 = -168, and the last row, entries 8 and 9, at y = -292. Steps of 200
    // and 62 leave gaps of 10 and 6 between buttons of 190 by 56.
    for (size_t i = 0; i < entries.size(); ++i) {
        const float x = i % 2 == 0 ? -100.f : 100.f;
        const float y = -44.f - 62.f * static_cast<float>(i / 2);
        MakeButton(scene, panel, entries[i].name, entries[i].label, {0.5f, 1.f}, {x, y}, {190.f, 56.f},
                   entries[i].action);
    }
    // Starts closed; the World button opens it and Done closes it again.
    panel.SetActive(false);
}

}  // namespace ts
