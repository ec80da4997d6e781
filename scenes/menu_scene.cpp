#include "scenes/menu_scene.h"

#include "core/main_menu.h"
#include "core/quit.h"
#include "scenes/game_scenes.h"
#include "scenes/ui_builder.h"

namespace ts {

using namespace ui_builder;

void BuildMenuScene(Scene& scene) {
    GameObject& root = scene.CreateObject("MenuRoot");
    MainMenu& menu = root.AddComponent<MainMenu>();
    root.AddComponent<Quit>().esc = KeyCode::Escape;

    GameObject& canvas = MakeCanvas(scene, "Canvas");
    MakePanel(scene, canvas, "Background", {0.08f, 0.09f, 0.12f, 1.f});
    MakeLabel(scene, canvas, "Title", "TORQUE STREET", 72.f, {0.5f, 1.f}, {0.f, -140.f}, {1000.f, 100.f}).bold = true;
    Text& subtitle = MakeLabel(scene, canvas, "Subtitle", "Buy it. Tune it. Paint it. Drive it.", 24.f, {0.5f, 1.f},
                               {0.f, -225.f}, {900.f, 40.f});
    subtitle.color = {0.7f, 0.7f, 0.7f, 1.f};
    Button& garage = MakeButton(scene, canvas, "GarageButton", "Garage", {0.5f, 0.5f}, {0.f, -20.f}, {320.f, 64.f},
                                nullptr);
    Ref<MainMenu> menu_ref = &menu;
    garage.onClick.AddListener([menu_ref] {
        if (menu_ref) menu_ref->LoadLevel(kGarageScene);
    });
    Button& exit = MakeButton(scene, canvas, "ExitButton", "Quit", {0.5f, 0.5f}, {0.f, -100.f}, {320.f, 64.f}, nullptr);
    exit.onClick.AddListener([menu_ref] {
        if (menu_ref) menu_ref->Exit();
    });

    // Shown by MainMenu while the garage loads; the new scene replaces it.
    GameObject& loading = MakePanel(scene, canvas, "Loading", {0.02f, 0.02f, 0.03f, 0.95f});
    MakeLabel(scene, loading, "LoadingText", "Loading...", 40.f, {0.5f, 0.5f}, {0.f, 0.f}, {600.f, 60.f});
    loading.SetActive(false);
    menu.Loading = &loading;
}

}  // namespace ts
