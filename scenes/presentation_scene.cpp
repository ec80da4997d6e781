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

// What built each part of the game, one slide each: a heading beside the slide's picture and the
// lines under it.
struct CreditSlide {
    const char* picture;
    const char* title;
    const char* body;
};

const std::vector<CreditSlide>& CreditSlides() {
    static const std::vector<CreditSlide> slides = {
        {"Icon/SteeringWheel", "TORQUE STREET",
         "A car game made by the Torque Street team.\n"
         "Design, code, cars, tracks, sounds and music\n"
         "were all made for this game."},
        {"Icon/Engine", "ENGINE AND LIBRARIES",
         "SDL2: window, input, sound (zlib licence)\n"
         "libepoxy: OpenGL loading (MIT licence)\n"
         "Dear ImGui: interface drawing (MIT licence)\n"
         "Bullet Physics: bodies and wheels (zlib licence)\n"
         "SQLite: the save file (public domain)\n"
         "libspng: PNG images (BSD 2-clause licence)\n"
         "GLM: maths (MIT licence)\n"
         "nlohmann/json: content tables (MIT licence)"},
        {"Icon/Paint", "FONTS",
         "DejaVu Sans: Bitstream Vera licence,\n"
         "DejaVu changes in the public domain\n"
         "Roboto: Apache licence 2.0\n"
         "Dear ImGui's built-in font, when neither is installed"},
        {"Icon/Livery", "GENERATED ASSETS",
         "Cars, buildings, roads, boats and planes:\n"
         "meshes built by code as the game runs\n"
         "Liveries, icons, skies and road surfaces:\n"
         "textures painted by code\n"
         "Engines, crashes, rain and horns: synthesised\n"
         "Songs: composed and rendered by code while they play"},
        {"Icon/Race", "BUILT AND TESTED WITH",
         "CMake, GCC and Clang, ccache\n"
         "GoogleTest and Google Benchmark (BSD 3-clause / Apache 2.0)\n"
         "Mesa's llvmpipe for offscreen pictures\n"
         "\n"
         "Thanks for playing!"},
    };
    return slides;
}

// Follows the slideshow: the card shows the slide's heading and lines, and the showroom beside it
// turns a different car of the catalogue for each slide.
class SlideCaption : public Component {
  public:
    Ref<Slideshow1> show;
    Ref<Text> title, body, page;
    std::vector<Ref<GameObject>> cars;

    void Update() override {
        if (!show) return;
        const std::vector<CreditSlide>& slides = CreditSlides();
        const size_t slide = static_cast<size_t>(std::max(show->currentImage, 0)) % slides.size();
        if (title) title->text = slides[slide].title;
        if (body) body->text = slides[slide].body;
        if (page) page->text = std::to_string(slide + 1) + " / " + std::to_string(slides.size());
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
    for (size_t i = 1; i < showroom.cars.size(); ++i) showroom.cars[i]->SetActive(false);

    GameObject& canvas = MakeCanvas(scene, "Canvas");
    MakeLabel(scene, canvas, "CreditsTitle", "CREDITS", 44.f, {0.5f, 1.f}, {0.f, -42.f}, {900.f, 60.f}).bold =
        true;
    // The card on the left, the turning car on the right.
    GameObject& card = MakePanel(scene, canvas, "CreditsCard", {0.07f, 0.08f, 0.11f, 0.9f});
    Place(card, {0.f, 0.5f}, {0.f, 0.5f}, {60.f, -10.f}, {600.f, 440.f});
    std::vector<std::string> pictures;
    for (const CreditSlide& slide : CreditSlides()) {
        AssetTexture(engine.resources(), slide.picture);
        pictures.push_back(slide.picture);
    }
    Image& picture = MakeImage(scene, card, "SlideImage", pictures.front(), {0.f, 1.f}, {30.f, -30.f},
                               {84.f, 84.f}, {1.f, 0.55f, 0.2f, 1.f});
    picture.raycastTarget = false;
    Slideshow1& show = canvas.AddComponent<Slideshow1>();
    show.image1 = &picture;
    show.SpriteArray = pictures;
    SlideCaption& captions = canvas.AddComponent<SlideCaption>();
    captions.show = &show;
    Text& heading = MakeLabel(scene, card, "CreditsCaption", "", 30.f, {0.f, 1.f}, {134.f, -47.f}, {440.f, 50.f},
                              TextAlignment::MiddleLeft);
    heading.bold = true;
    captions.title = &heading;
    Text& body = MakeLabel(scene, card, "CreditsBody", "", 21.f, {0.f, 1.f}, {30.f, -140.f}, {540.f, 270.f},
                           TextAlignment::UpperLeft);
    body.color = {0.86f, 0.88f, 0.92f, 1.f};
    captions.body = &body;
    Text& page = MakeLabel(scene, card, "CreditsPage", "", 18.f, {1.f, 0.f}, {-24.f, 16.f}, {120.f, 30.f},
                           TextAlignment::MiddleRight);
    page.color = {0.6f, 0.63f, 0.7f, 1.f};
    captions.page = &page;
    for (GameObject* car : showroom.cars) captions.cars.push_back(car);
    MakeLabel(scene, canvas, "CreditsLine", "Space or Right: next   Left: back   P: pause", 20.f, {0.5f, 0.f},
              {0.f, 36.f}, {900.f, 36.f})
        .color = {0.75f, 0.78f, 0.85f, 1.f};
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
