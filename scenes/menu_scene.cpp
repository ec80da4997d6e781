/*
 * Assembles the main menu: the player's car in a showroom, a canvas with the title and buttons,
 * and the statistics, options and loading panels over it. Buttons that change scene or quit go
 * through the MainMenu component on the root, while the other panels are switched on and off in
 * place. The order matters, as the showroom comes before the options, which look for a camera, and
 * the loading panel comes last so that it covers the rest. The statistics labels are made here but
 * filled by Statistics when the panel opens.
 */
#include "scenes/menu_scene.h"

#include "core/scene_names.h"
#include "presentation/click_sounds.h"

#include "activities/statistics.h"
#include "assets/audio/music_library.h"
#include "core/main_menu.h"
#include "core/quit.h"
#include "core/store_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/ui/ui_system.h"
#include "presentation/scene_music.h"
#include "scenes/common/pointer_setup.h"
#include "scenes/common/ui_builder.h"
#include "scenes/menu_options.h"
#include "scenes/music_panel.h"
#include "scenes/presentation_scene.h"
#include "scenes/showroom.h"
#include "scenes/driving/drivable_car.h"
#include "assets/meshes/car_model.h"
#include "garage/car_selector.h"
#include "platform/render/camera.h"
#include "scenes/driving/track_catalogue.h"
#include "platform/ui/modal_panel.h"

namespace ts {

using namespace ui_builder;

namespace {

// The stand seen from a little higher and further than the showroom's own view, and aimed above it,
// so the turning car sits in the band between the subtitle and the buttons at every window shape:
// the title reads on the studio's backdrop, never on the car.
void FrameMenuCar(Showroom& room) {
    if (!room.camera) return;
    Transform& camera = room.camera->transform();
    // The position goes first because LookAt turns the camera from where it stands. It ends up
    // about 11.6 away along the ground and 2.05 above its target, looking down by roughly 10
    // degrees.
    camera.SetPosition({7.6f, 3.1f, 8.8f});
    camera.LookAt({0.f, 1.05f, 0.f});
}

}  // namespace

void BuildMenuScene(Scene& scene) {
    GameObject& root = scene.CreateObject("MenuRoot");
    MainMenu& menu = root.AddComponent<MainMenu>();
    root.AddComponent<Quit>().esc = KeyCode::Escape;

    // The player's own car on show behind the menu, as the garage and the road show it.
    const int car = CarSelector::ConfirmedCar(scene.engine().store(), CarCount());
    Showroom room = BuildShowroom(scene, car);
    if (room.car) ShowStoredLooks(*room.car, car);
    FrameMenuCar(room);

    AddSceneMusic(scene, "Tuning");

    GameObject& canvas = MakeCanvas(scene, "Canvas");
    MakeLabel(scene, canvas, "Title", "TORQUE STREET", 72.f, {0.5f, 1.f}, {0.f, -110.f}, {1000.f, 100.f})
        .bold = true;
    Text& subtitle = MakeLabel(scene, canvas, "Subtitle", "Buy it. Tune it. Paint it. Drive it.", 24.f,
                               {0.5f, 1.f}, {0.f, -214.f}, {900.f, 40.f});
    subtitle.color = {0.7f, 0.7f, 0.7f, 1.f};
    // The buttons form two centred rows. Garage covers -320 to -20 and Quit 20 to 320; below them
    // Statistics covers -250 to -10 and Credits 10 to 250. The lower row ends at 28 + 56 = 84,
    // which leaves 20 under the upper one at 104.
    Button& garage = MakeButton(scene, canvas, "GarageButton", "Garage", {0.5f, 0.f}, {-170.f, 104.f},
                                {300.f, 64.f}, nullptr);
    // The first press of an arrow key or the D-pad lands on the way into the game.
    scene.engine().System<UiSystem>().SetFirstSelected(&garage);
    // The click handlers run long after this function has returned, so they hold a Ref and not the
    // local reference.
    Ref<MainMenu> menu_ref = &menu;
    garage.onClick.AddListener([menu_ref] {
        if (menu_ref) menu_ref->LoadLevel(kGarageScene);
    });
    Button& credits = MakeButton(scene, canvas, "CreditsButton", "Credits", {0.5f, 0.f}, {130.f, 28.f},
                                 {240.f, 56.f}, nullptr);
    credits.onClick.AddListener([menu_ref] {
        if (menu_ref) menu_ref->LoadLevel(kCreditsScene);
    });
    BuildMusicPanel(scene, canvas, {1.f, 1.f}, {-20.f, -20.f});
    Button& exit =
        MakeButton(scene, canvas, "ExitButton", "Quit", {0.5f, 0.f}, {170.f, 104.f}, {300.f, 64.f}, nullptr);
    exit.onClick.AddListener([menu_ref] {
        if (menu_ref) menu_ref->Exit();
    });

    // The driver's record: what the parking levels have counted so far on the left, the track
    // races on the right.
    GameObject& stats_panel = MakePanel(scene, canvas, "StatisticsPanel", {0.f, 0.f, 0.f, 0.6f});
    GameObject& stats_box = scene.CreateObject("StatisticsBox", &stats_panel.transform());
    Place(stats_box, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {960.f, 540.f});
    stats_panel.AddComponent<ModalPanel>();
    stats_box.AddComponent<Image>().color = kPanelBoxColor;
    MakeLabel(scene, stats_box, "StatisticsTitle", "STATISTICS", 36.f, {0.5f, 1.f}, {0.f, -36.f},
              {500.f, 54.f})
        .bold = true;
    // Sits on the box inside the panel, so it is inactive along with the panel until the player
    // opens it.
    Statistics& stats = stats_box.AddComponent<Statistics>();
    constexpr float kColumn = 450.f;  // each column's width; the left one starts at the box's edge
    auto heading = [&](const char* name, const char* text, float x) {
        Text& label = MakeLabel(scene, stats_box, name, text, 26.f, {0.f, 1.f}, {x + 30.f, -98.f},
                                {kColumn - 60.f, 36.f}, TextAlignment::MiddleLeft);
        label.bold = true;
    };
    // Makes a caption and its value, and returns only the value, for Statistics to write into.
    // With x = 0 the caption covers 30 to 290 and the value 300 to 420; with x = 480 the value
    // ends at 900, inside the box's 960. The "0" stands until the state is loaded.
    auto row = [&](const std::string& name, const std::string& caption, float x, float top) -> Text& {
        Text& label = MakeLabel(scene, stats_box, name + "Caption", caption, 22.f, {0.f, 1.f}, {x + 30.f, -top},
                                {260.f, 34.f}, TextAlignment::MiddleLeft);
        label.color = kMutedTextColor;
        return MakeLabel(scene, stats_box, name, "0", 22.f, {0.f, 1.f}, {x + kColumn - 150.f, -top},
                         {120.f, 34.f}, TextAlignment::MiddleRight);
    };
    heading("StatisticsParkingHeading", "Parking levels", 0.f);
    // The member pointer says which Statistics label a row feeds, so one loop can build the rows
    // and bind them. A new figure needs a line in the table and a Ref<Text> field.
    struct Row {
        const char* caption;
        const char* name;
        Ref<Text> Statistics::*field;
    };
    const Row rows[] = {{"Total passed", "TotalPassedText", &Statistics::TotalPassed},
                        {"Total failed", "TotalFailedText", &Statistics::TotalFailed},
                        {"Passed levels", "PassedLevelsText", &Statistics::PassedLevels},
                        {"Total collisions", "TotalCollisionsText", &Statistics::TotalCollisions},
                        {"Coins", "TotalScoresText", &Statistics::TotalScores},
                        {"Experience", "LevelXpText", &Statistics::levelXpTXT}};
    float top = 140.f;
    for (const Row& r : rows) {
        stats.*r.field = &row(r.name, r.caption, 0.f, top);
        top += 40.f;
    }
    // Six rows of 40 leave top at 140 + 240 = 380, so the bar starts at 384 and moves down by
    // itself when a row is added. It only displays: it takes no input and its callback does
    // nothing.
    Slider& xp = MakeSlider(scene, stats_box, "LevelXpSlider", {0.f, 1.f}, {30.f, -(top + 4.f)},
                            {kColumn - 60.f, 26.f}, 0.f, 1000.f, [](float) {});
    xp.interactable = false;
    stats.levelXP = &xp;

    heading("StatisticsRacesHeading", "Track races", kColumn + 30.f);
    stats.RacesFinished = &row("RacesFinishedText", "Races finished", kColumn + 30.f, 140.f);
    // Starts one row below "Races finished" at 140. The sixth track's row starts at 380 and ends
    // at 414, clear of the Back button's top edge at 540 - 28 - 60 = 452; a seventh would end at
    // 454.
    top = 180.f;
    const std::vector<TrackInfo>& tracks = TrackCatalogue();
    for (size_t i = 0; i < tracks.size(); ++i) {
        const std::string name = "BestTime" + std::to_string(i) + "Text";
        // Stores the catalogue index beside the label, so a best time is matched to its track by
        // position in TrackCatalogue().
        stats.BestTimes.push_back({static_cast<int>(i), &row(name, "Best on " + tracks[i].name, kColumn + 30.f, top)});
        top += 40.f;
    }
    Ref<GameObject> stats_ref = &stats_panel;
    MakeButton(scene, stats_box, "StatisticsBackButton", "Back", {0.5f, 0.f}, {0.f, 28.f}, {220.f, 60.f},
               [stats_ref] {
                   if (stats_ref) stats_ref->SetActive(false);
               });
    stats_panel.SetActive(false);
    Ref<Statistics> stats_component = &stats;
    // Reloads the figures on every opening, so the panel does not show those of an earlier visit.
    // The panel is made active before LoadState is called on the component inside it.
    MakeButton(scene, canvas, "StatisticsButton", "Statistics", {0.5f, 0.f}, {-130.f, 28.f}, {240.f, 56.f},
               [stats_ref, stats_component] {
                   if (stats_ref) stats_ref->SetActive(true);
                   if (stats_component) stats_component->LoadState();
               });

    // Looks up the main camera once to attach the blur, so this has to come after the showroom is
    // built.
    AddMenuOptions(scene, canvas);
    AddClickSounds(scene);
    AddPointerPictures(scene);

    // Shown by MainMenu while the garage loads; the new scene replaces it.
    GameObject& loading = MakePanel(scene, canvas, "Loading", {0.02f, 0.02f, 0.03f, 0.95f});
    // Cancel must not dismiss this panel, or the menu's buttons would be within reach again during
    // the load.
    loading.AddComponent<ModalPanel>().closesOnCancel = false;
    MakeLabel(scene, loading, "LoadingText", "Loading...", 40.f, {0.5f, 0.5f}, {0.f, 0.f}, {600.f, 60.f});
    loading.SetActive(false);
    menu.Loading = &loading;
}

}  // namespace ts
