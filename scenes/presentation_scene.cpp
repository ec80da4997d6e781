#include "scenes/presentation_scene.h"

#include <string>
#include <vector>

#include "assets/meshes/asset_textures.h"
#include "core/main_menu.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "presentation/scene_music.h"
#include "presentation/slideshow.h"
#include "scenes/game_scenes.h"
#include "scenes/ui_builder.h"

namespace ts {

using namespace ui_builder;

void BuildPresentationScene(Scene& scene) {
    Engine& engine = scene.engine();
    GameObject& root = scene.CreateObject("CreditsRoot");
    MainMenu& menu = root.AddComponent<MainMenu>();
    GameObject& camera_object = scene.CreateObject("Main Camera");
    camera_object.SetTag("MainCamera");
    Camera& camera = camera_object.AddComponent<Camera>();
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = {0.03f, 0.03f, 0.05f, 1.f};

    GameObject& canvas = MakeCanvas(scene, "Canvas");
    const std::vector<std::string> slides = {"Env/SkyDay", "Livery/Flames", "Env/SkyDusk", "Livery/Checks",
                                             "Livery/Lightning"};
    for (const std::string& name : slides) AssetTexture(engine.resources(), name);
    Image& picture =
        MakeImage(scene, canvas, "SlideImage", slides.front(), {0.5f, 0.5f}, {0.f, 20.f}, {960.f, 540.f});
    Slideshow1& show = canvas.AddComponent<Slideshow1>();
    show.image1 = &picture;
    show.SpriteArray = slides;

    MakeLabel(scene, canvas, "CreditsTitle", "TORQUE STREET", 48.f, {0.5f, 1.f}, {0.f, -50.f}, {900.f, 70.f})
        .bold = true;
    MakeLabel(scene, canvas, "CreditsLine", "Made by the Torque Street team. Space: next  P: pause", 22.f,
              {0.5f, 0.f}, {0.f, 40.f}, {900.f, 40.f});
    Ref<MainMenu> menu_ref = &menu;
    MakeButton(scene, canvas, "CreditsBackButton", "Back", {0.f, 1.f}, {100.f, -50.f}, {160.f, 64.f},
               [menu_ref] {
                   if (menu_ref) menu_ref->LoadLevel(kMenuScene);
               });
    AddSceneMusic(scene, "Tuning");
}

void RegisterPresentationScene(Engine& engine) {
    engine.scenes().Register({kCreditsScene, BuildPresentationScene});
}

}  // namespace ts
