#include "scenes/menu_scene.h"

#include "core/main_menu.h"
#include "core/quit.h"
#include "core/store_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "assets/audio/music_library.h"
#include "presentation/song_streamer.h"
#include "scenes/game_scenes.h"
#include "scenes/showroom.h"
#include "scenes/ui_builder.h"

namespace ts {

using namespace ui_builder;

void BuildMenuScene(Scene& scene) {
    GameObject& root = scene.CreateObject("MenuRoot");
    MainMenu& menu = root.AddComponent<MainMenu>();
    root.AddComponent<Quit>().esc = KeyCode::Escape;

    // A car on show behind the menu, the one the player last confirmed.
    BuildShowroom(scene, scene.engine().store().ReadInt(keys::kCarSelected, 0));

    GameObject& music = scene.CreateObject("Music");
    AudioSource& source = music.AddComponent<AudioSource>();
    source.playOnAwake = false;
    source.volume = scene.engine().store().ReadFloat(keys::kMusicVolume, 1.f);
    SongStreamer& song = music.AddComponent<SongStreamer>();
    song.Source = &source;
    song.Song = std::string(TuningSongs().front().name);

    GameObject& canvas = MakeCanvas(scene, "Canvas");
    // Darkens the top and bottom of the picture so the title and buttons read over the car.
    GameObject& top_shade = MakePanel(scene, canvas, "TopShade", {0.02f, 0.02f, 0.03f, 0.3f});
    Place(top_shade, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, 0.f}, {4000.f, 300.f});
    top_shade.GetComponent<Image>()->raycastTarget = false;
    MakeLabel(scene, canvas, "Title", "TORQUE STREET", 72.f, {0.5f, 1.f}, {0.f, -110.f}, {1000.f, 100.f}).bold = true;
    Text& subtitle = MakeLabel(scene, canvas, "Subtitle", "Buy it. Tune it. Paint it. Drive it.", 24.f, {0.5f, 1.f},
                               {0.f, -190.f}, {900.f, 40.f});
    subtitle.color = {0.7f, 0.7f, 0.7f, 1.f};
    Button& garage = MakeButton(scene, canvas, "GarageButton", "Garage", {0.5f, 0.f}, {-180.f, 90.f}, {320.f, 64.f},
                                nullptr);
    Ref<MainMenu> menu_ref = &menu;
    garage.onClick.AddListener([menu_ref] {
        if (menu_ref) menu_ref->LoadLevel(kGarageScene);
    });
    Button& exit = MakeButton(scene, canvas, "ExitButton", "Quit", {0.5f, 0.f}, {180.f, 90.f}, {320.f, 64.f}, nullptr);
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
