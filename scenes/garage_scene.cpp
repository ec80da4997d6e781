#include "scenes/garage_scene.h"

#include "core/button_setup.h"
#include "scenes/ui_builder.h"

namespace ts {

using namespace ui_builder;

void BuildGarageScene(Scene& scene) {
    GameObject& root = scene.CreateObject("GarageRoot");
    ButtonSetup& exit = root.AddComponent<ButtonSetup>();

    GameObject& canvas = MakeCanvas(scene, "Canvas");
    MakeLabel(scene, canvas, "Title", "GARAGE", 48.f, {0.5f, 1.f}, {0.f, -60.f}, {600.f, 70.f});
    Ref<ButtonSetup> exit_ref = &exit;
    MakeButton(scene, canvas, "BackButton", "Menu", {0.f, 1.f}, {110.f, -50.f}, {180.f, 56.f}, [exit_ref] {
        if (exit_ref) exit_ref->ExitButton();
    });
}

}  // namespace ts
