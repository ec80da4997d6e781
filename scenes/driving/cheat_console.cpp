/*
 * Builds two hidden panels on one canvas, a code entry field and a small menu with scene buttons,
 * and hands both to a CheatController. Nothing here shows them again: that is left to the
 * controller, which gets pointers to the console, its field and the menu.
 */
#include "scenes/driving/cheat_console.h"

#include "activities/cheat_controller.h"
#include "core/scene_names.h"
#include "platform/engine/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/input_field.h"
#include "scenes/common/ui_builder.h"

namespace ts {

namespace ub = ui_builder;

void BuildCheatConsole(Scene& scene) {
    GameObject& canvas = ub::MakeCanvas(scene, "CheatCanvas", 60);
    GameObject& console = ub::MakePanel(scene, canvas, "CheatConsole");
    // MakePanel fills the parent, so Place must follow it to shrink the panel to 720 by 120, its
    // top edge 20 below the screen's.
    ub::Place(console, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -20.f}, {720.f, 120.f});
    InputField& field = ub::MakeInputField(scene, console, "CheatField", "Type a code, then Return",
                                           {0.5f, 0.5f}, {0.f, 0.f}, {680.f, 64.f}, {});
    // Codes are short: a long paste is cut rather than kept.
    field.characterLimit = 64;
    console.SetActive(false);

    GameObject& menu = ub::MakePanel(scene, canvas, "CheatMenu");
    ub::Place(menu, {1.f, 0.5f}, {1.f, 0.5f}, {-20.f, 0.f}, {300.f, 240.f});
    Engine* engine = &scene.engine();
    ub::MakeButton(scene, menu, "CheatMenuGarage", "Garage", {0.5f, 0.5f}, {0.f, 50.f}, {240.f, 64.f},
                   [engine] { engine->scenes().LoadScene(kGarageScene); });
    ub::MakeButton(scene, menu, "CheatMenuMain", "Main menu", {0.5f, 0.5f}, {0.f, -40.f}, {240.f, 64.f},
                   [engine] { engine->scenes().LoadScene(kMenuScene); });
    menu.SetActive(false);

    // Sits on the canvas, which stays active while both panels are switched off.
    CheatController& cheats = canvas.AddComponent<CheatController>();
    cheats.CheatUI = &console;
    cheats.CheatField = &field;
    cheats.MenuCanvas = &menu;
}

}  // namespace ts
