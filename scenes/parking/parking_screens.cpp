/*
 * Builds the parking scene's canvas: status texts, driving controls, the result panels, the level
 * list and the shop. Buttons talk to the rest of the game in two ways: the driving ones call the
 * components passed in the set-up, and the menu ones write to the store, after which a scene load
 * makes the choice count. The HUD component is created first and handed its labels and panels as
 * they are made. Dialogs are built hidden, then looked up by name for the buttons that open them,
 * so their names and the order of the build calls matter.
 */
#include "scenes/parking/parking_screens.h"

#include <string>

#include "assets/meshes/asset_textures.h"
#include "assets/meshes/car_model.h"
#include "core/scene_names.h"
#include "core/store_keys.h"
#include "garage/color_picker.h"
#include "kits/parking/camera_switcher.h"
#include "kits/parking/direction_indicator.h"
#include "kits/parking/parking_car_controller.h"
#include "kits/parking/parking_horn.h"
#include "kits/parking/parking_level.h"
#include "kits/parking/parking_progress.h"
#include "kits/parking/parking_shop.h"
#include "kits/parking/steering_wheel.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "scenes/common/ui_builder.h"
#include "scenes/driving/race_hud.h"
#include "scenes/parking/parking_car.h"
#include "scenes/parking/parking_hud.h"
#include "scenes/parking/parking_scene.h"
#include "platform/ui/hud_layout.h"
#include "platform/ui/modal_panel.h"
#include "platform/ui/show_for_touch.h"
#include "vehicles/drive_pedals.h"
#include "vehicles/parking_kit/input_system.h"

namespace ts {
namespace {

using namespace ui_builder;
using keys::ParkingUpgrade;

// Anchors as fractions of the parent, x from left to right and y from bottom to top. Offsets count
// from the anchor, so a widget at the bottom right moves inwards with a negative x and a positive
// y.
constexpr glm::vec2 kTopLeft{0.f, 1.f}, kTopRight{1.f, 1.f}, kBottomLeft{0.f, 0.f}, kBottomRight{1.f, 0.f},
    kCentre{0.5f, 0.5f};

// Rebuilds the scene from the store. Next level, Try again, a picked level and a changed car all
// go through here; what differs is what was stored beforehand.
void Reload(Engine& engine) {
    engine.scenes().LoadScene(kParkingScene);
}

// A panel over the driving screen with a title; hidden until shown.
GameObject& Dialog(Scene& scene, GameObject& canvas, const std::string& name, const std::string& title,
                   glm::vec2 size) {
    // The shade is what callers show and hide, and the box inside it holds the content. The box
    // must remain the shade's first child, since Box finds it by that position.
    GameObject& shade = MakePanel(scene, canvas, name, {0.f, 0.f, 0.f, 0.45f});
    GameObject& box = MakePanel(scene, shade, name + "Box");
    Place(box, kCentre, kCentre, {0.f, 0.f}, size);
    MakeLabel(scene, box, name + "Title", title, 34.f, {0.5f, 1.f}, {0.f, -20.f}, {size.x - 40.f, 50.f})
        .bold = true;
    shade.AddComponent<ModalPanel>();
    shade.SetActive(false);
    return shade;
}

// Takes only what Dialog returned: the first child is read without a check, so an object with no
// children must not be passed.
GameObject& Box(GameObject& dialog) {
    return dialog.transform().children().front()->gameObject();
}

// Creates the touch controls and connects them to the input system, horn and cameras. Each of
// those may be null: the widgets are still made, and the handlers then do nothing.
void BuildDrivingControls(Scene& scene, GameObject& canvas, const ParkingScreensSetup& setup) {
    // Steering: the wheel or the arrow buttons, as the stored control scheme says (InputSystem).
    GameObject& wheel_group = scene.CreateObject("SteeringWheelGroup", &canvas.transform());
    // The result is not used; the call is made for its effect on the resources, ahead of the image
    // that names the same texture.
    AssetTexture(scene.engine().resources(), "Icon/SteeringWheel");
    Image& wheel_image = MakeImage(scene, wheel_group, "SteeringWheel", "Icon/SteeringWheel", kBottomLeft,
                                   {40.f, 40.f}, {220.f, 220.f}, {0.95f, 0.95f, 0.97f, 0.9f});
    wheel_image.raycastTarget = true;
    SteeringWheel& wheel = wheel_image.gameObject().AddComponent<SteeringWheel>();
    // The arrows take the same corner as the wheel, both starting at {40, 40}, because only one of
    // the two groups is meant to be in use at a time.
    GameObject& arrows = scene.CreateObject("ArrowKeys", &canvas.transform());
    Image& left = MakeImage(scene, arrows, "LeftArrow", "", kBottomLeft, {40.f, 40.f}, {120.f, 120.f},
                            {0.2f, 0.22f, 0.27f, 1.f});
    Image& right = MakeImage(scene, arrows, "RightArrow", "", kBottomLeft, {180.f, 40.f}, {120.f, 120.f},
                             {0.2f, 0.22f, 0.27f, 1.f});
    MakeLabel(scene, left.gameObject(), "Text", "<", 48.f, kCentre, {0.f, 0.f}, {120.f, 120.f});
    MakeLabel(scene, right.gameObject(), "Text", ">", 48.f, kCentre, {0.f, 0.f}, {120.f, 120.f});
    // Pedals feed the engine's axes, which the input system reads on the keyboard path too.
    GameObject& pedals = scene.CreateObject("Pedals", &canvas.transform());
    Image& gas = MakeImage(scene, pedals, "GasPedal", "", kBottomRight, {-40.f, 40.f}, {110.f, 170.f},
                           {0.15f, 0.6f, 0.25f, 1.f});
    Image& brake = MakeImage(scene, pedals, "BrakePedal", "", kBottomRight, {-170.f, 40.f}, {110.f, 110.f},
                             {0.75f, 0.15f, 0.12f, 1.f});
    MakeLabel(scene, gas.gameObject(), "Text", "GAS", 22.f, kCentre, {0.f, 0.f}, {110.f, 40.f});
    MakeLabel(scene, brake.gameObject(), "Text", "BRAKE", 22.f, kCentre, {0.f, 0.f}, {110.f, 40.f});
    // Plain images have to be made targets for presses; buttons made by MakeButton are not in this
    // list.
    for (Image* pedal : {&left, &right, &gas, &brake}) pedal->raycastTarget = true;
    // One component handles all four, though left and right sit in the ArrowKeys group and not
    // under the pedals.
    DrivePedals& feed = pedals.AddComponent<DrivePedals>();
    feed.Gas = &gas.gameObject();
    feed.Brake = &brake.gameObject();
    feed.Left = &left.gameObject();
    feed.Right = &right.gameObject();
    // The input system gets the wheel itself to read, and both groups so that it can switch
    // between them.
    if (setup.input) {
        setup.input->steeringWheel = &wheel;
        setup.input->sWheel = &wheel_group;
        setup.input->arrowKeys = &arrows;
    }
    // Copied out because `setup` is a reference to the caller's object, which is gone by the time
    // a button is pressed. The handlers capture the pointer by value; the horn and the cameras
    // below are handled the same way.
    InputSystem* input = setup.input;
    Button& reverse =
        MakeButton(scene, canvas, "ReverseButton", "R", kBottomRight, {-300.f, 40.f}, {80.f, 80.f}, [input] {
            if (input) input->ToggleReversing();
        });
    ParkingHorn* horn = setup.horn;
    Button& honk =
        MakeButton(scene, canvas, "HornButton", "HORN", kBottomRight, {-300.f, 140.f}, {80.f, 64.f}, nullptr);
    honk.ownSound = true;
    // A tap sounds the horn for a moment.
    honk.onClick.AddListener([horn, &honk] {
        if (!horn) return;
        horn->On();
        // The delay is run by the button, and the horn goes off 0.35 s after the tap however long
        // the finger stays down.
        honk.Invoke([horn] { horn->Off(); }, 0.35f);
    });
    // Shown to a player who touches; keys and gamepads drive without them.
    canvas.AddComponent<ShowForTouch>().targets = {&wheel_group, &arrows, &pedals, &reverse.gameObject(),
                                                   &honk.gameObject()};
    CameraSwitcher* cameras = setup.cameras;
    // HudLayout::Of needs the layout that BuildParkingScreens builds before it calls this
    // function. The row at the top left reads Back from 0 to 150, this button from 160 to 260,
    // then pause from 270, with gaps of 10.
    MakeButton(scene, HudLayout::Of(scene)->Region(HudRegion::TopLeft), "CameraButton", "CAM", kTopLeft,
               {160.f, -22.f}, {100.f, 60.f}, [cameras] {
                   if (cameras) cameras->NextCamera();
               });
}

// The handlers capture `dialog` and `engine` by reference. Both are references to objects that
// outlive this call, not to locals, so they still hold when a button is pressed.
void BuildLevelSelect(Scene& scene, GameObject& canvas, int level_count) {
    GameObject& dialog = Dialog(scene, canvas, "LevelSelect", "Choose a level", {760.f, 360.f});
    GameObject& box = Box(dialog);
    Engine& engine = scene.engine();
    for (int i = 0; i < level_count; ++i) {
        // One row of four columns at x = -270, -90, 90 and 270. Buttons 150 wide on a step of 180
        // leave gaps of 30.
        const float x = -270.f + 180.f * static_cast<float>(i % 4);
        Button& b = MakeButton(scene, box, "Level" + std::to_string(i + 1) + "Button", std::to_string(i + 1),
                               kCentre, {x, 10.f}, {150.f, 110.f}, [&engine, i, level_count] {
                                   if (parking::SelectLevel(engine.store(), i, level_count)) Reload(engine);
                               });
        // Read once, while the screen is built. A level that opens during play has its button
        // enabled after the next scene load. The press goes through SelectLevel as well, and
        // nothing reloads if that refuses.
        b.interactable = parking::LevelUnlocked(engine.store(), i);
        if (!b.interactable)
            b.label()->text = std::to_string(i + 1) + " (locked)", b.label()->fontSize = 18.f;
    }
    MakeButton(scene, box, "LevelSelectClose", "Close", {0.5f, 0.f}, {0.f, 24.f}, {200.f, 60.f},
               [&dialog] { dialog.SetActive(false); });
}

// Makes both end panels and gives them to the HUD, which fills in the text and shows one when the
// level ends. Next level and Try again run the same reload: passing has already moved the stored
// level on, while failing leaves it alone.
void BuildResultPanels(Scene& scene, GameObject& canvas, ParkingHud& hud) {
    Engine& engine = scene.engine();
    GameObject& done = Dialog(scene, canvas, "LevelComplete", "Level complete", {640.f, 320.f});
    hud.completePanel = &done;
    hud.completeText =
        &MakeLabel(scene, Box(done), "CompleteText", "", 26.f, kCentre, {0.f, 20.f}, {600.f, 60.f});
    MakeButton(scene, Box(done), "NextButton", "Next level", {0.5f, 0.f}, {-130.f, 30.f}, {220.f, 64.f},
               [&engine] { Reload(engine); });
    MakeButton(scene, Box(done), "CompleteGarageButton", "Garage", {0.5f, 0.f}, {130.f, 30.f}, {220.f, 64.f},
               [&engine] { engine.scenes().LoadScene(kGarageScene); });
    GameObject& lost = Dialog(scene, canvas, "LevelFailed", "Level failed", {640.f, 320.f});
    hud.failedPanel = &lost;
    hud.failedText =
        &MakeLabel(scene, Box(lost), "FailedText", "", 26.f, kCentre, {0.f, 20.f}, {600.f, 60.f});
    MakeButton(scene, Box(lost), "RetryButton", "Try again", {0.5f, 0.f}, {-130.f, 30.f}, {220.f, 64.f},
               [&engine] { Reload(engine); });
    MakeButton(scene, Box(lost), "FailedGarageButton", "Garage", {0.5f, 0.f}, {130.f, 30.f}, {220.f, 64.f},
               [&engine] { engine.scenes().LoadScene(kGarageScene); });
}

// A negative price means that there is no further level to buy. At level 1 with a next price of
// 500 the engine reads "Engine 1 > 2: 500"; with nothing left at level 3 it reads "Engine 3
// (max)". Level and price belong to the selected car, so the caption is right only for the car it
// was made for.
std::string UpgradeCaption(const PersistentStore& store, ParkingUpgrade upgrade, const char* name) {
    const int car = store.ReadInt(keys::kCarId, 0);
    const int price = parking::NextUpgradePrice(store, parking::DefaultUpgradePrices(), upgrade, car);
    const int level = parking::UpgradeLevel(store, upgrade, car);
    return price < 0 ? Str(name, " ", level, " (max)") : Str(name, " ", level, " > ", level + 1, ": ", price);
}

// Everything here acts on the store, but at different times: changing the car reloads at once, a
// colour goes straight to the picker, and upgrades and controls wait for the next level.
void BuildShop(Scene& scene, GameObject& canvas, const ParkingScreensSetup& setup) {
    Engine& engine = scene.engine();
    GameObject& dialog = Dialog(scene, canvas, "Shop", "Parking shop", {900.f, 560.f});
    GameObject& box = Box(dialog);
    Text& note = MakeLabel(scene, box, "ShopNote", "Upgrades apply from the next level.", 20.f, {0.5f, 1.f},
                           {0.f, -70.f}, {820.f, 30.f});
    note.color = kMutedTextColor;
    struct Row {
        const char* widget;
        const char* name;
        ParkingUpgrade upgrade;
        float y;
    };
    // Each row is a copy, and the handler below captures it by value, because the loop variable is
    // gone when the button is pressed.
    for (const Row row : {Row{"BuyEngine", "Engine", ParkingUpgrade::Engine, 140.f},
                          Row{"BuySpeed", "Speed", ParkingUpgrade::Speed, 70.f},
                          Row{"BuyBrake", "Brake", ParkingUpgrade::Brake, 0.f}}) {
        // Made without a handler, since the handler needs a reference to the button to rewrite its
        // caption.
        Button& buy =
            MakeButton(scene, box, row.widget, UpgradeCaption(engine.store(), row.upgrade, row.name), kCentre,
                       {-200.f, row.y}, {380.f, 60.f}, nullptr);
        buy.label()->fontSize = 20.f;
        // The caption is rebuilt from the store whatever the result, so it shows the new level and
        // price after a purchase and stays as it was after a refusal. Only a lack of coins is
        // announced.
        buy.onClick.AddListener([&engine, &buy, row] {
            const parking::BuyResult r =
                parking::BuyUpgrade(engine.store(), parking::DefaultUpgradePrices(), row.upgrade);
            if (r == parking::BuyResult::NotEnoughCoins) engine.Notify("Not enough coins");
            buy.label()->text = UpgradeCaption(engine.store(), row.upgrade, row.name);
        });
    }
    // Must be at least 1, because the next car is worked out modulo this number.
    const int car_count = CarCount();
    MakeButton(scene, box, "NextCar",
               Str("Car ", parking::SelectedCar(engine.store(), car_count) + 1, " / ", car_count, "  >"),
               kCentre, {230.f, 140.f}, {320.f, 60.f}, [&engine, car_count] {
                   // Read again at each press and wrapped round: with 5 cars, index 4 is followed
                   // by (4 + 1) % 5 = 0. The caption counts from 1, so that car shows as "Car 1 /
                   // 5". The reload is needed because the car is built along with the scene.
                   const int next = (parking::SelectedCar(engine.store(), car_count) + 1) % car_count;
                   if (parking::SelectCar(engine.store(), next, car_count)) Reload(engine);
               });
    // The colour picker paints the kit's car and keeps its colour under the kit's car number.
    ColorPicker& picker = box.AddComponent<ColorPicker>();
    const auto& colors = ParkingCarColors();
    // The picker's list must keep the order of ParkingCarColors, since a swatch passes on nothing
    // but its index.
    for (const glm::vec4& c : colors) picker.Colors.push_back({c.r, c.g, c.b, c.a});
    // Held as a Ref so that the swatches can test it before use.
    Ref<ColorPicker> picker_ref = &picker;
    for (size_t i = 0; i < colors.size(); ++i) {
        const int index = static_cast<int>(i);
        // Four to a row on a step of 74, which leaves 10 between swatches of 64. Swatch 0 is at
        // (100, 60), swatch 3 at (322, 60), and swatch 4 starts the second row at (100, -14).
        Button& swatch =
            MakeButton(scene, box, "Color" + std::to_string(i), "", kCentre,
                       {100.f + 74.f * static_cast<float>(i % 4), 60.f - 74.f * static_cast<float>(i / 4)},
                       {64.f, 64.f}, [picker_ref, index] {
                           if (picker_ref) picker_ref->SetColor(index);
                       });
        swatch.GetComponent<Image>()->color = colors[i];
    }
    struct Scheme {
        const char* widget;
        const char* caption;
        parking::ControlType type;
        float x;
    };
    MakeLabel(scene, box, "ControlsTitle", "Controls (from the next level)", 20.f, kCentre, {0.f, -100.f},
              {600.f, 30.f});
    // The choice is only stored. There is no reload, so the level being played keeps its present
    // controls, as the title above the buttons says.
    for (const Scheme s : {Scheme{"ControlWheel", "Wheel", parking::ControlType::SteeringWheel, -220.f},
                           Scheme{"ControlArrows", "Arrows", parking::ControlType::Arrows, 0.f},
                           Scheme{"ControlTilt", "Tilt", parking::ControlType::Tilt, 220.f}})
        MakeButton(scene, box, s.widget, s.caption, kCentre, {s.x, -160.f}, {200.f, 60.f},
                   [&engine, s] { parking::SelectControl(engine.store(), s.type); });
    MakeButton(scene, box, "ShopClose", "Close", {0.5f, 0.f}, {0.f, 20.f}, {200.f, 60.f},
               [&dialog] { dialog.SetActive(false); });
}

}  // namespace

// Runs once while the scene is built, after the level, car, input, horn and cameras exist. A
// set-up without a level still gives a full canvas, headed "Level 1".
void BuildParkingScreens(Scene& scene, const ParkingScreensSetup& setup) {
    Engine& engine = scene.engine();
    GameObject& canvas = MakeCanvas(scene, "ParkingCanvas");
    ParkingHud& hud = canvas.AddComponent<ParkingHud>();
    // Has to be set before the HUD's Start runs: that is where it subscribes to the level's
    // results, and with no level it returns without doing so.
    hud.level = setup.level;
    hud.levelCount = setup.levelCount;
    const int shown = setup.level ? setup.level->level : 0;
    // Comes before anything that asks for a region, including BuildDrivingControls, which fetches
    // the layout again through the scene.
    const HudLayout& layout = HudLayout::Build(scene, canvas);
    GameObject& bar = layout.Region(HudRegion::TopBar);
    MakeLabel(scene, bar, "LevelText", Str("Level ", shown + 1), 28.f, kTopLeft, {0.f, -22.f}, {150.f, 50.f},
              TextAlignment::MiddleLeft)
        .bold = true;
    // The timer and coin labels start empty because ParkingHud writes both of them every frame.
    hud.timer = &MakeLabel(scene, bar, "TimerText", "", 28.f, {0.5f, 1.f}, {0.f, -22.f}, {130.f, 50.f});
    hud.coins = &MakeLabel(scene, bar, "CoinsText", "", 24.f, kTopRight, {0.f, -22.f}, {140.f, 50.f},
                           TextAlignment::MiddleRight);
    MakeButton(scene, layout.Region(HudRegion::TopLeft), "BackButton", "< Garage", kTopLeft, {0.f, -22.f},
               {150.f, 60.f}, [&engine] { engine.scenes().LoadScene(kGarageScene); });
    // The pause menu has to be built before the next step, which looks for its button in the
    // top-left region and moves it if it is there.
    BuildPauseMenu(scene, canvas, [&engine](const std::string& name) { engine.scenes().LoadScene(name); });
    // Beside the Back and camera buttons.
    if (Transform* pause = layout.Region(HudRegion::TopLeft).transform().Find("PauseButton"))
        Place(pause->gameObject(), kTopLeft, kTopLeft, {270.f, -22.f}, {60.f, 60.f});
    // The way to the bay, relative to the car's heading.
    if (DirectionIndicator* indicator = setup.car ? setup.car->GetComponent<DirectionIndicator>() : nullptr) {
        AssetTexture(engine.resources(), "Icon/Arrow");
        Image& arrow = MakeImage(scene, canvas, "BayArrow", "Icon/Arrow", {0.5f, 1.f}, {0.f, -120.f},
                                 {76.f, 76.f}, {0.2f, 1.f, 0.45f, 0.95f});
        // Purely a pointer, so it must not catch presses meant for what lies beneath it.
        arrow.raycastTarget = false;
        // The indicator works on the image's rectangle. A car without an indicator gets no arrow
        // at all.
        indicator->arrow = arrow.GetComponent<UiRect>();
    }
    BuildDrivingControls(scene, canvas, setup);
    BuildResultPanels(scene, canvas, hud);
    BuildLevelSelect(scene, canvas, setup.levelCount);
    BuildShop(scene, canvas, setup);
    // Both names must match the ones passed to Dialog, and both dialogs must have been built by
    // now, since the results are used unchecked. The lookup also relies on Find returning inactive
    // children, because Dialog leaves them hidden.
    GameObject* levels = &canvas.transform().Find("LevelSelect")->gameObject();
    GameObject* shop = &canvas.transform().Find("Shop")->gameObject();
    GameObject& corner = layout.Region(HudRegion::TopRight);
    // Shop takes the 140 nearest the edge, and Levels starts 150 in, which leaves a gap of 10. The
    // handlers copy the pointers, so they do not depend on this function's locals.
    MakeButton(scene, corner, "LevelsButton", "Levels", kTopRight, {-150.f, -22.f}, {140.f, 60.f},
               [levels] { levels->SetActive(true); });
    MakeButton(scene, corner, "ShopButton", "Shop", kTopRight, {0.f, -22.f}, {140.f, 60.f},
               [shop] { shop->SetActive(true); });
}

}  // namespace ts
