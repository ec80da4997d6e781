/*
 * Builds the credits scene: one canvas with a picture, a title and a caption, in front of a
 * showroom stand that carries every car of the catalogue. The slideshow holds the current image
 * number, and the caption component reads it each frame to choose both the line of text and the
 * one visible car. The picture list and the caption list are separate and are matched by position.
 */
#include "scenes/presentation_scene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "assets/meshes/asset_textures.h"
#include "assets/meshes/car_model.h"
#include "core/main_menu.h"
#include "core/scene_names.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/text.h"
#include "presentation/click_sounds.h"
#include "presentation/scene_music.h"
#include "presentation/slideshow.h"
#include "scenes/common/ui_builder.h"
#include "scenes/showroom.h"

namespace ts {

using namespace ui_builder;

namespace {

// Follows the slideshow: the line under it names what the slide stands for, and the showroom
// behind it turns a different car of the catalogue for each slide.
class SlideCaption : public Component {
  public:
    Ref<Slideshow1> show;
    Ref<Text> text;
    std::vector<std::string> lines;
    std::vector<Ref<GameObject>> cars;

    void Update() override {
        if (!show) return;
        // Clamped before the cast, because a negative int would become a huge size_t and pick an
        // arbitrary line and car.
        const size_t slide = static_cast<size_t>(std::max(show->currentImage, 0));
        if (text && !lines.empty()) text->text = lines[slide % lines.size()];
        for (size_t i = 0; i < cars.size(); ++i)
            if (cars[i]) cars[i]->SetActive(i == slide % cars.size());
    }
};

}  // namespace

void BuildPresentationScene(Scene& scene) {
    Engine& engine = scene.engine();
    GameObject& root = scene.CreateObject("CreditsRoot");
    MainMenu& menu = root.AddComponent<MainMenu>();
    std::vector<int> every_car;
    for (int i = 0; i < CarCount(); ++i) every_car.push_back(i);
    const Showroom showroom = BuildShowroom(scene, every_car);
    // The showroom puts all its cars at the same spot on the stand, so the others are hidden
    // before the first Update. Each contact shadow is a child of its car and goes with it.
    for (size_t i = 1; i < showroom.cars.size(); ++i) showroom.cars[i]->SetActive(false);

    GameObject& canvas = MakeCanvas(scene, "Canvas");
    const std::vector<std::string> slides = {"Livery/Flames", "Livery/Checks", "Livery/Stripes",
                                             "Livery/Sponsor", "Livery/Lightning"};
    for (const std::string& name : slides) AssetTexture(engine.resources(), name);
    Image& picture =
        MakeImage(scene, canvas, "SlideImage", slides.front(), {0.f, 0.5f}, {150.f, 30.f}, {230.f, 230.f});
    Slideshow1& show = canvas.AddComponent<Slideshow1>();
    show.image1 = &picture;
    show.SpriteArray = slides;

    MakeLabel(scene, canvas, "CreditsTitle", "TORQUE STREET", 44.f, {0.5f, 1.f}, {0.f, -42.f}, {900.f, 60.f})
        .bold = true;
    Text& caption =
        MakeLabel(scene, canvas, "CreditsCaption", "", 26.f, {0.5f, 0.f}, {0.f, 88.f}, {1000.f, 44.f});
    SlideCaption& captions = canvas.AddComponent<SlideCaption>();
    captions.show = &show;
    captions.text = &caption;
    for (GameObject* car : showroom.cars) captions.cars.push_back(car);
    // One line per entry of slides, in the same order; a sixth slide without a line of its own
    // would wrap round to the first.
    captions.lines = {"Cars, garage and paint shop: the Torque Street team",
                      "Liveries, decals and body kits: the Torque Street team",
                      "Tracks, the city and the harbour: the Torque Street team",
                      "Physics, traffic and the driving school: the Torque Street team",
                      "Music, weather and lights: the Torque Street team. Thanks for playing!"};
    MakeLabel(scene, canvas, "CreditsLine", "Space or Right: next   Left: back   P: pause", 20.f, {0.5f, 0.f},
              {0.f, 36.f}, {900.f, 36.f})
        .color = {0.75f, 0.78f, 0.85f, 1.f};
    // The click handler outlives this function, so it keeps a Ref and tests it.
    Ref<MainMenu> menu_ref = &menu;
    MakeButton(scene, canvas, "CreditsBackButton", "Back", {0.f, 1.f}, {100.f, -50.f}, {160.f, 64.f},
               [menu_ref] {
                   if (menu_ref) menu_ref->LoadLevel(kMenuScene);
               });
    AddSceneMusic(scene, "Tuning");
    AddClickSounds(scene);
}

void RegisterPresentationScene(Engine& engine) {
    engine.scenes().Register({kCreditsScene, BuildPresentationScene});
}

}  // namespace ts
