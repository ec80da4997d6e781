/*
 * Assembles the interface of a driving scene and wires it to the components that make it work.
 * BuildDrivingHud makes the canvas, loading overlay, pads, speed label and pause menu and returns
 * Refs to them; BuildRaceHud calls it first, because the race parts look up the HudLayout it
 * built. Little is decided here after building: components are pointed at their labels and at one
 * another, and the buttons run lambdas holding their own copies of what they need. Leaving the
 * scene goes through DrivingHud::Go to the loading screen, while listeners on the countdown and
 * the checkpoint manager switch the car's input.
 */
#include "scenes/driving/race_hud.h"

#include "activities/checkpoint_manager.h"
#include "activities/race_finish.h"
#include "activities/race_countdown.h"
#include "activities/race_progress.h"
#include "activities/race_timer.h"
#include "activities/split_times.h"
#include "activities/start_intruction.h"
#include "assets/audio/sound_library.h"
#include "assets/meshes/world_pieces.h"
#include "core/loading_screen.h"
#include "core/scene_names.h"
#include "kits/notify/notification.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/ui/hud_layout.h"
#include "platform/ui/modal_panel.h"
#include "platform/ui/show_for_touch.h"
#include "presentation/button_sound.h"
#include "presentation/click_sounds.h"
#include "scenes/common/ui_builder.h"
#include "scenes/driving/settings_panel.h"
#include "scenes/driving/track_catalogue.h"
#include "vehicles/car_spawner.h"
#include "vehicles/drive_pedals.h"
#include "vehicles/pause_hold.h"
#include "vehicles/smart_car_controller.h"
#include "vehicles/ui_dashboard.h"

namespace ts {

using namespace ui_builder;

namespace {

// Height of the menu buttons and both sides of the corner pause button, so they stay large enough
// for a finger.
constexpr float kTouch = 64.f;

// MakeLabel with bold switched on. It returns the Text so that a caller can go on to set the
// colour in the same statement.
Text& Label(Scene& scene, GameObject& parent, const char* name, const char* text, float size,
            glm::vec2 anchor, glm::vec2 position, glm::vec2 box,
            TextAlignment alignment = TextAlignment::MiddleCenter) {
    Text& label = MakeLabel(scene, parent, name, text, size, anchor, position, box, alignment);
    label.bold = true;
    return label;
}

// Draws the pad as an image with its caption centred on it in a box of the same size. The caption
// is a child of the pad, so it moves and hides with it. The pad's object is returned because that
// is what DrivePedals is given.
GameObject& Pedal(Scene& scene, GameObject& parent, const char* name, const char* caption, glm::vec2 anchor,
                  glm::vec2 position, glm::vec2 size, glm::vec4 color) {
    Image& pad = MakeImage(scene, parent, name, "", anchor, position, size, color);
    MakeLabel(scene, pad.gameObject(), std::string(name) + "Label", caption, 30.f, {0.5f, 0.5f}, {0.f, 0.f},
              size)
        .bold = true;
    return pad.gameObject();
}

}  // namespace

// Builds in an order that matters: the loading screen comes before the pause menu, whose buttons
// need it to leave, and the layout comes before the pause button and the notices, which are placed
// in its regions.
DrivingHud BuildDrivingHud(Scene& scene, CarSpawner& spawner) {
    DrivingHud hud;
    GameObject& canvas = MakeCanvas(scene, "DrivingCanvas");

    // Every button of the scene clicks, the ones built after the HUD too.
    ButtonSound& clicks = *AddClickSounds(scene).sounds;

    // --- Loading overlay, on top of everything.
    GameObject& overlay_canvas = MakeCanvas(scene, "LoadingCanvas", 20);
    LoadingScreen& loading = overlay_canvas.AddComponent<LoadingScreen>();
    MakeLoadingOverlay(scene, overlay_canvas, "Loading", loading);
    // A partial HUD for the menu's callbacks, made before the full one exists. Go reads only
    // `loading`, so the empty Refs do no harm. The values follow the field order of DrivingHud, so
    // a field added ahead of `loading` there must be matched here.
    const DrivingHud exits{nullptr, nullptr, nullptr, nullptr, &loading, &clicks};

    HudLayout& layout = HudLayout::Build(scene, canvas);

    // --- Driving controls: steering on the left thumb, pedals on the right.
    GameObject& controls = scene.CreateObject("DriveControls", &canvas.transform());
    controls.AddComponent<UiRect>();
    GameObject& steer = HudLayout::MakeRegion(scene, controls, HudRegion::BottomLeft, "SteerPads");
    GameObject& feet = HudLayout::MakeRegion(scene, controls, HudRegion::BottomRight, "PedalPads");
    const glm::vec4 pad{0.12f, 0.13f, 0.16f, 0.75f};
    // The steering pads are 130 wide and 150 apart, which leaves a gap of 20 between them. On the
    // other side the pedals are 140 wide and 155 apart, which leaves 15.
    GameObject& left = Pedal(scene, steer, "SteerLeft", "<", {0.f, 0.f}, {0.f, 0.f}, {130.f, 130.f}, pad);
    GameObject& right = Pedal(scene, steer, "SteerRight", ">", {0.f, 0.f}, {150.f, 0.f}, {130.f, 130.f}, pad);
    GameObject& brake = Pedal(scene, feet, "BrakePedal", "BRAKE", {1.f, 0.f}, {-155.f, 0.f}, {140.f, 110.f},
                              {0.55f, 0.1f, 0.08f, 0.8f});
    GameObject& gas = Pedal(scene, feet, "GasPedal", "GAS", {1.f, 0.f}, {0.f, 0.f}, {140.f, 170.f},
                            {0.1f, 0.45f, 0.16f, 0.8f});
    DrivePedals& pedals = controls.AddComponent<DrivePedals>();
    pedals.Gas = &gas;
    pedals.Brake = &brake;
    pedals.Left = &left;
    pedals.Right = &right;
    // The targets are the two pad regions and not `controls` itself, so the object that carries
    // this component and DrivePedals is not among the things it switches.
    ShowForTouch& touch_only = controls.AddComponent<ShowForTouch>();
    touch_only.targets = {&steer, &feet};

    // Parented to the layout's own region and not to `controls`, so hiding the pads, as on a
    // screen without touch, leaves the speed readable.
    Text& speed = Label(scene, layout.Region(HudRegion::BottomRight), "SpeedText", "0 Km/h", 40.f, {1.f, 1.f},
                        {0.f, 0.f}, {300.f, 56.f}, TextAlignment::MiddleRight);
    UIdashboard& dashboard = speed.gameObject().AddComponent<UIdashboard>();
    dashboard.speed = &speed;

    // --- Pause menu: the pause button, Escape, or the gamepad's start button (the spawner).
    Ref<CarSpawner> spawner_ref = &spawner;
    // Opening and closing is left to the spawner here. The callback goes through a Ref and does
    // nothing once the spawner is gone.
    const PauseMenu menu = BuildPauseMenu(
        scene, canvas, [exits](const std::string& name) { exits.Go(name); },
        [spawner_ref] {
            if (spawner_ref) spawner_ref->PauseTheGame();
        });
    // The spawner needs the menu object to show and hide it, and PauseTheGame is what the menu's
    // buttons call, so each side ends up knowing the other.
    spawner.PauseUI = menu.menu;
    GameObject& pause = *menu.menu;
    GameObject& pause_box = *menu.box;

    // Stacked with the tips, the countdown and the splits under the top bar.
    Text& notice = Label(scene, layout.Region(HudRegion::Notices), "RecoveryText", "", 34.f, {0.5f, 1.f},
                         {0.f, 0.f}, {540.f, 56.f});
    notice.color = {1.f, 0.85f, 0.3f, 1.f};
    // Starts hidden with no text; whoever has a message sets the text and activates it through
    // `hud.notice`.
    notice.gameObject().SetActive(false);
    hud.notice = &notice;
    hud.canvas = &canvas;
    hud.controls = &controls;
    hud.pause = &pause;
    hud.pauseBox = &pause_box;
    hud.loading = &loading;
    hud.clicks = &clicks;
    return hud;
}

// One `toggle` serves the Resume button, the corner pause button and the modal's close action, so
// all of them take the same path in and out of the pause. It is settled before any button is made,
// because each button copies it.
PauseMenu BuildPauseMenu(Scene& scene, GameObject& canvas, std::function<void(const std::string&)> go,
                         std::function<void()> toggle) {
    GameObject& pause = MakePanel(scene, canvas, "PauseMenu", {0.f, 0.f, 0.f, 0.6f});
    GameObject& pause_box = scene.CreateObject("PauseBox", &pause.transform());
    Place(pause_box, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {420.f, 440.f});
    pause_box.AddComponent<Image>().color = kPanelBoxColor;
    Label(scene, pause_box, "PauseTitle", "PAUSED", 40.f, {0.5f, 1.f}, {0.f, -44.f}, {380.f, 56.f});
    // The hold sits on the canvas, which stays active while the menu comes and goes.
    PauseHold& hold = canvas.AddComponent<PauseHold>();
    hold.menu = &pause;
    Ref<PauseHold> hold_ref = &hold;
    // With no toggle from the caller, the hold takes over both jobs: it listens for its own keys
    // and supplies the toggle. When a toggle is given, `useKeys` is left alone, so that one key
    // press is not answered by two owners.
    if (!toggle) {
        hold.useKeys = true;
        toggle = [hold_ref] {
            if (hold_ref) hold_ref->Toggle();
        };
    }
    // Copied so that Restart can name the scene later without reaching back into it.
    const std::string this_scene = scene.name();
    // The four buttons sit 80 apart, at -130, -210, -290 and -370. At 64 high that leaves 16
    // between neighbours, and another row would need a taller box than 440.
    MakeButton(scene, pause_box, "ResumeButton", "Resume", {0.5f, 1.f}, {0.f, -130.f}, {320.f, kTouch}, toggle);
    MakeButton(scene, pause_box, "PauseRestartButton", "Restart", {0.5f, 1.f}, {0.f, -210.f}, {320.f, kTouch},
               [go, this_scene] { go(this_scene); });
    MakeButton(scene, pause_box, "PauseGarageButton", "Garage", {0.5f, 1.f}, {0.f, -290.f}, {320.f, kTouch},
               [go] { go(kGarageScene); });
    // Built once along with the menu and kept hidden; the Settings button only activates it. The
    // pause menu stays open meanwhile, so closing the settings leads back to it.
    Ref<GameObject> settings = &BuildSettingsPanel(scene, canvas);
    MakeButton(scene, pause_box, "PauseSettingsButton", "Settings", {0.5f, 1.f}, {0.f, -370.f},
               {320.f, kTouch}, [settings] {
                   if (settings) settings->SetActive(true);
               });
    // Escape, B or Start close it as the Resume button does.
    Ref<GameObject> pause_ref = &pause;
    // The toggle works both ways, so it runs only while the menu is still active. Without this
    // test a close request arriving after the menu had been hidden would open it again.
    pause.AddComponent<ModalPanel>().onClose = [pause_ref, toggle] {
        if (pause_ref && pause_ref->activeSelf()) toggle();
    };
    // Hidden only after everything inside it has been built and wired.
    pause.SetActive(false);
    if (const HudLayout* layout = HudLayout::Of(scene))
        MakeButton(scene, layout->Region(HudRegion::TopLeft), "PauseButton", "II", {0.f, 1.f}, {0.f, 0.f},
                   {kTouch, kTouch}, toggle);
    else
        MakeButton(scene, canvas, "PauseButton", "II", {0.f, 1.f}, {52.f, -46.f}, {kTouch, kTouch}, toggle);
    // The hold is returned with the menu so that a caller without a spawner can still reach the
    // pause itself.
    return {&pause, &pause_box, &hold};
}

// LoadScene's result is handed to StartSequence on the loading screen, which runs the change of
// scene. If the loading screen is missing or already gone, the call does nothing and the scene
// stays.
void DrivingHud::Go(const std::string& scene_name) const {
    if (loading) loading->StartSequence(loading->LoadScene(scene_name));
}

// The notification shows the text, while a ControlTips on the same object holds the lead, controls
// and tail it is made from. The returned reference lets the race countdown decide when the tips
// appear.
Notification& AddDrivingTips(Scene& scene, std::string title, TipsText text, bool openAtStart) {
    Notification& tips = Notification::Create(scene, "DrivingTips");
    tips.title = std::move(title);
    tips.seconds = 6.f;
    ControlTips& keys = tips.gameObject().AddComponent<ControlTips>();
    keys.notice = &tips;
    keys.tips = std::move(text);
    // Read-only: taps go through it to the buttons beneath.
    if (tips.panel)
        for (Image* image : tips.panel->GetComponentsInChildren<Image>(true)) image->raycastTarget = false;
    // The opener gets an object of its own and points at the notification. With `openAtStart` off
    // nothing here opens the tips, and that is left to the caller.
    if (openAtStart) scene.CreateObject("DrivingTipsAtStart").AddComponent<StartIntruction>().noti = &tips;
    return tips;
}

// Runs BuildDrivingHud, then adds clock, splits, progress, finish panel and countdown, all linked
// to the same CheckpointManager or Timer. `track_index` must be a valid place in TrackCatalogue:
// it is used as an index directly, and it also selects the track for the split times and the
// finish.
DrivingHud BuildRaceHud(Scene& scene, CarSpawner& spawner, CheckpointManager& checkpoints, int track_index,
                        std::string tips_title, TipsText tips_text) {
    // Has to come first: the layout fetched below with HudLayout::Of is dereferenced without a
    // test, which holds only because this call has just built it.
    const DrivingHud hud = BuildDrivingHud(scene, spawner);
    // Made after the HUD, so they join its notices.
    const bool no_tips = tips_text.lead.empty() && tips_text.controls.empty() && tips_text.tail.empty();
    // `no_tips` is worked out above, before the texts are moved away. When there are none, the
    // countdown gets a null pointer. The final `false` keeps the tips from opening by themselves,
    // since the countdown has charge of them.
    Notification* tips =
        no_tips ? nullptr : &AddDrivingTips(scene, std::move(tips_title), std::move(tips_text), false);
    GameObject& canvas = *hud.canvas;
    GameObject& controls = *hud.controls;
    GameObject& pause = *hud.pause;
    // The lambdas of the finish buttons take a copy of these Refs, because the local HUD is gone
    // by the time they are pressed.
    const DrivingHud exits = hud;
    const std::string this_scene = scene.name();
    // --- The race's own labels.
    const HudLayout& layout = *HudLayout::Of(scene);
    GameObject& top = scene.CreateObject("RaceTopBar", &layout.Region(HudRegion::TopBar).transform());
    Place(top, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, 0.f}, {420.f, 64.f});
    top.AddComponent<Image>().color = {0.02f, 0.02f, 0.03f, 0.6f};
    Text& clock =
        Label(scene, top, "TimerText", "00 : 00 : 00", 38.f, {0.5f, 0.5f}, {0.f, 0.f}, {400.f, 60.f});
    // One object outside the canvas carries the timer, splits, finish, countdown and beeps. None
    // of them stops when a panel or label is hidden.
    GameObject& timer_object = scene.CreateObject("RaceTimer");
    Timer& timer = timer_object.AddComponent<Timer>();
    timer.timerLabel = &clock;

    // The split against the best run, for two seconds at each checkpoint, stacked with the race's
    // other notices under the clock.
    GameObject& notice = scene.CreateObject("SplitNotice", &layout.Region(HudRegion::Notices).transform());
    Place(notice, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, 0.f}, {200.f, 52.f});
    notice.AddComponent<Image>().color = {0.02f, 0.02f, 0.03f, 0.6f};
    Text& split_text = Label(scene, notice, "SplitText", "", 36.f, {0.5f, 0.5f}, {0.f, 0.f}, {190.f, 50.f});
    // The splits need the manager for the checkpoints, the timer for the time and the track index
    // for the run to compare with. The finish panel reads the same component later for its list.
    SplitTimes& splits = timer_object.AddComponent<SplitTimes>();
    splits.manager = &checkpoints;
    splits.timer = &timer;
    splits.label = &split_text;
    splits.notice = &notice;
    splits.trackIndex = track_index;

    Text& progress_text = Label(scene, layout.Region(HudRegion::TopRight), "CheckpointText", "", 26.f,
                                {1.f, 1.f}, {0.f, -10.f}, {300.f, 44.f}, TextAlignment::MiddleRight);
    RaceProgress& progress = progress_text.gameObject().AddComponent<RaceProgress>();
    progress.manager = &checkpoints;
    progress.label = &progress_text;
    // The guide floats over the car: the camera rig carries it along.
    if (GameObject* rig = scene.Find("CameraRig")) {
        // Made only when the scene has a "CameraRig". Being the rig's child, the arrow keeps its
        // place 1.75 up and 0.4 ahead in the rig's own frame. Without a rig `progress.arrow` is
        // not set, and the checkpoint label works alone.
        GameObject& arrow = BuildGuideArrow(scene, &rig->transform());
        arrow.transform().SetLocalPosition({0.f, 1.75f, 0.4f});
        progress.arrow = &arrow;
    }

    // --- Finish panel.
    GameObject& finish = MakePanel(scene, canvas, "FinishPanel", {0.f, 0.f, 0.f, 0.55f});
    // The race is over: the panel's buttons are the only ways on.
    finish.AddComponent<ModalPanel>().closesOnCancel = false;
    GameObject& box = scene.CreateObject("FinishBox", &finish.transform());
    // Wide enough for two columns: the results are centred 150 left of the middle and the splits
    // 250 right of it. A new line has to be placed in one of the two by hand, since nothing here
    // is laid out automatically.
    Place(box, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {860.f, 500.f});
    box.AddComponent<Image>().color = kPanelBoxColor;
    Label(scene, box, "FinishTitle", "FINISH", 48.f, {0.5f, 1.f}, {-150.f, -50.f}, {300.f, 64.f}).color =
        kButtonColor;
    Text& time = Label(scene, box, "FinishTimeText", "", 40.f, {0.5f, 1.f}, {-150.f, -125.f}, {500.f, 56.f});
    Text& best = MakeLabel(scene, box, "FinishBestText", "", 26.f, {0.5f, 1.f}, {-150.f, -180.f}, {500.f, 40.f});
    best.color = kMutedTextColor;
    Text& new_best =
        Label(scene, box, "NewBestText", "New best time!", 28.f, {0.5f, 1.f}, {-150.f, -225.f}, {500.f, 40.f});
    new_best.color = {0.45f, 0.9f, 0.45f, 1.f};
    Text& score = Label(scene, box, "FinishScoreText", "", 26.f, {0.5f, 1.f}, {-150.f, -268.f}, {500.f, 40.f});
    Text& reward = Label(scene, box, "FinishRewardText", "", 30.f, {0.5f, 1.f}, {-150.f, -310.f}, {500.f, 44.f});
    reward.color = kButtonColor;
    Text& split_list = MakeLabel(scene, box, "FinishSplitsText", "", 20.f, {0.5f, 1.f}, {250.f, -130.f},
                                 {320.f, 260.f}, TextAlignment::UpperLeft);
    split_list.color = kMutedTextColor;
    Label(scene, box, "FinishSplitsCaption", "Splits", 24.f, {0.5f, 1.f}, {250.f, -90.f}, {320.f, 36.f},
          TextAlignment::MiddleLeft)
        .color = kMutedTextColor;
    // On an object that stays active: the panel itself is hidden until the finish.
    RaceFinish& finisher = timer_object.AddComponent<RaceFinish>();
    // The two buttons are 260 apart and 230 wide, which leaves 30 between them. Both leave through
    // the loading overlay, and "Race again" simply loads this same scene anew.
    MakeButton(scene, box, "FinishRestartButton", "Race again", {0.5f, 0.f}, {-130.f, 56.f}, {230.f, kTouch},
               [exits, this_scene] { exits.Go(this_scene); });
    MakeButton(scene, box, "FinishGarageButton", "Garage", {0.5f, 0.f}, {130.f, 56.f}, {230.f, kTouch},
               [exits] { exits.Go(kGarageScene); });
    finisher.manager = &checkpoints;
    finisher.timer = &timer;
    finisher.panel = &finish;
    finisher.TimeText = &time;
    finisher.BestTimeText = &best;
    finisher.NewBestText = &new_best;
    finisher.trackIndex = track_index;
    finisher.ScoreText = &score;
    finisher.RewardText = &reward;
    finisher.splits = &splits;
    finisher.SplitsText = &split_list;
    // Par time, prize and bonus all come from the track's catalogue entry, the last two from its
    // price, so changing a price also changes what its races pay.
    const TrackInfo& info = TrackCatalogue()[static_cast<size_t>(track_index)];
    finisher.parSeconds = ParSeconds(info);
    finisher.prize = FinishPrize(info.price);
    finisher.bestBonus = NewBestBonus(info.price);
    // What has to give way to the finish panel: the pads, the pause menu in case it is open, and a
    // split notice that may still be showing from the last checkpoint.
    finisher.hideOnFinish = {&controls, &pause, &notice};
    finish.SetActive(false);
    // --- The start: tips, then 3-2-1-GO! under the clock, where the tips were; the car waits for it.
    Text& count = Label(scene, layout.Region(HudRegion::Notices), "CountdownText", "", 150.f, {0.5f, 1.f},
                        {0.f, 0.f}, {420.f, 190.f});
    count.color = kButtonColor;
    // The figures are large and would otherwise catch taps meant for what lies beneath them.
    count.raycastTarget = false;
    RaceCountdown& countdown = timer_object.AddComponent<RaceCountdown>();
    // May be null, when the race has no tips to show before the count.
    countdown.tips = tips;
    countdown.clock = &top;
    countdown.timer = &timer;
    countdown.label = &count;
    AudioSource& beeps = timer_object.AddComponent<AudioSource>();
    // Silent until the countdown plays a clip, and with no spatial blend, so the beeps are equally
    // loud wherever the camera is.
    beeps.playOnAwake = false;
    beeps.spatialBlend = 0.f;
    countdown.source = &beeps;
    countdown.countClip = LoadSound(scene.engine(), SoundId::CountdownBeep);
    countdown.goClip = LoadSound(scene.engine(), SoundId::CountdownGo);
    // Holding means refusing input, hence the negation: a hold of true sets `acceptInput` to
    // false, and the release sets it back to true. The player is looked up on each event and not
    // while building, so a car spawned after the HUD is found too. With no player, or one without
    // a SmartCarController, nothing happens.
    countdown.onHold.AddListener([&scene](bool hold) {
        if (GameObject* player = scene.FindWithTag("Player"))
            if (SmartCarController* car = player->GetComponent<SmartCarController>()) car->acceptInput = !hold;
    });
    // The car rolls to a stop under the finish panel.
    checkpoints.onFinished.AddListener([&scene] {
        if (GameObject* player = scene.FindWithTag("Player"))
            if (SmartCarController* car = player->GetComponent<SmartCarController>())
                car->acceptInput = false;
    });
    return hud;
}

}  // namespace ts
