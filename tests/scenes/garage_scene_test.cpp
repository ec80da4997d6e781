/*
 * Drives the garage and menu scenes through their own buttons, sliders and keys, then reads the
 * outcome from manager fields, widgets and the key-value store. A test seeds the store first,
 * because the screens take the stored values when the scene starts, then boots and acts one step
 * at a time with frames run in between. Paint, parts and ownership are stored under the car's
 * index, suspension and damage under its name, so a test that changes the car order or names must
 * change its keys too. A second fixture boots the menu to see the same stored choices on its
 * stand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "assets/meshes/asset_textures.h"
#include "assets/meshes/car_builder.h"
#include "assets/meshes/car_model.h"
#include "cameras/camera_move.h"
#include "core/scene_names.h"
#include "garage/car_repair_system.h"
#include "garage/car_selector.h"
#include "garage/change_color.h"
#include "garage/details_tuning1.h"
#include "garage/performance_tuning.h"
#include "garage/tuning_controller.h"
#include "platform/engine/engine.h"
#include "platform/input/key_code.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_system.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/slider.h"
#include "scenes/game_scenes.h"
#include "scenes/garage/garage_screens.h"

namespace ts {
namespace {

// The real garage, built headless on an in-memory store that a test may fill first.
struct GarageScene : ::testing::Test {
    Engine engine{EngineConfig{7}};

    // CarSelector keeps static state that outlives an Engine, so it is cleared before each test;
    // otherwise a car picked in one test could carry over to the next in the same process.
    void SetUp() override { CarSelector::ResetStatics(); }

    // Kept out of SetUp so that a test can write the store first; values written after this call
    // are too late for what the screens load at the start. A failed ASSERT leaves only this
    // helper, and the test body goes on.
    void Boot() {
        RegisterGameScenes(engine);
        ASSERT_TRUE(engine.Boot(kGarageScene));
        Frames(2);
    }
    // The step is fixed at 1/60 s, so frame counts read as time: 60 frames are one second, 300 are
    // five.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.f / 60);
    }
    Scene& scene() { return engine.activeScene(); }
    // Searches inactive objects as well, since tests ask about closed panels. The name must exist
    // in the scene: the EXPECT reports it just before the pointer is dereferenced.
    GameObject& Object(const std::string& name) {
        GameObject* o = scene().FindIncludingInactive(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    // Looks on the named object itself and not on its children, so the name must be that of the
    // object that carries the component.
    template <typename T>
    T& Get(const std::string& name) {
        T* c = Object(name).GetComponent<T>();
        EXPECT_NE(c, nullptr) << name;
        return *c;
    }
    // The garage's managers sit together on one object; T has to be one of them, as the result is
    // dereferenced without a check.
    template <typename T>
    T& Manager() {
        return *Object("GarageManager").GetComponent<T>();
    }
    // Goes through the button's own Press, so a step fails when the player could not have made it.
    // The frame afterwards lets the click take effect before the next check.
    void Press(const std::string& name) {
        ASSERT_TRUE(Get<Button>(name).Press()) << name << " is hidden or not interactable";
        Frames(1);
    }
    // A refused value fails the test, which is why a slider on a closed tab or panel has to be
    // brought up before it is moved.
    void Slide(const std::string& name, float value) {
        ASSERT_TRUE(Get<Slider>(name).SetValue(value)) << name;
        Frames(1);
    }
    // Asks for the whole chain of parents: a widget whose own flag is on still counts as hidden
    // inside a closed panel.
    bool Active(const std::string& name) { return Object(name).activeInHierarchy(); }
    // Prefers the object's own Text and falls back to one below it, hidden or not, so the same
    // call reads plain text objects and button captions. An object with neither gives a marker
    // string, and the comparison fails with a readable message.
    std::string Label(const std::string& name) {
        GameObject& o = Object(name);
        Text* text = o.GetComponent<Text>() ? o.GetComponent<Text>() : o.GetComponentInChildren<Text>(true);
        return text ? text->text : "<no label>";
    }
    // The car models on the stand that are shown.
    std::vector<GameObject*> ShownCars() {
        // Reads each model's own flag, which is what tells one car from another here, and skips
        // catalogue rows without a model.
        std::vector<GameObject*> shown;
        for (const CarSelector::Cars& row : Manager<CarSelector>().car)
            if (row.carObj && row.carObj->activeSelf()) shown.push_back(row.carObj.get());
        return shown;
    }
};

TEST_F(GarageScene, EveryScreenStartsOnTheStoredCar) {
    // Car 2 is used because a screen that ignored the store and stayed on the default car 0 would
    // fail every check below.
    engine.store().WriteInt("CarSelected", 2);
    engine.store().WriteFloat("2RedMat", 0.5f);
    engine.store().WriteInt("2HoodSelected", 1);
    engine.store().WriteInt("2_TurboLevelSelected_", 1);
    engine.store().WriteFloat("Muscle_FrontCamber", 4.f);
    Boot();

    // Each manager holds its own copy of the selected index, so each is checked separately; one
    // left behind would edit another car's values.
    EXPECT_EQ(Manager<CarSelector>().CarSelected, 2);
    EXPECT_EQ(Manager<ChangeColor>().CarSelected, 2);
    EXPECT_EQ(Manager<TuningController>().TuningCarSelected, 2);
    EXPECT_EQ(Manager<PerformanceTuning>().CarSelected, 2);
    EXPECT_EQ(Manager<DetailsTuning1>().CarSelected, 2);
    EXPECT_EQ(Manager<CarRepairSystem>().CarSelected, 2);
    // Each screen loaded that car's stored values onto the model and the controls.
    GameObject* roadster = Manager<CarSelector>().car[2].carObj.get();
    ASSERT_NE(roadster, nullptr);
    auto* body = roadster->transform().Find("Body")->gameObject().GetComponent<MeshRenderer>();
    // The stored red has to reach both the material and the slider. If only one had loaded it, the
    // screen would show a colour that the car does not wear.
    EXPECT_FLOAT_EQ(body->material()->GetColor(props::kColor).r, 0.5f);
    EXPECT_FLOAT_EQ(Get<Slider>("PaintRedSlider").value(), 0.5f);
    EXPECT_EQ(Manager<TuningController>().HoodSelected, 1);
    EXPECT_EQ(Manager<PerformanceTuning>().TurboLevelSelected, 1);
    EXPECT_FLOAT_EQ(Get<Slider>("FrontCamberSlider").value(), 4.f);
    EXPECT_EQ(Label("CarNameText"), "Muscle");
}

TEST_F(GarageScene, BrowsingShowsExactlyOneCar) {
    Boot();
    const int cars = static_cast<int>(Manager<CarSelector>().car.size());
    ASSERT_GT(cars, 1);
    // Runs one step more than there are cars to cover the wrap: with 6 cars, step 6 expects row 6
    // % 6 = 0. The press that ends that last step leaves car 1 shown.
    for (int step = 0; step <= cars; ++step) {
        const std::vector<GameObject*> shown = ShownCars();
        ASSERT_EQ(shown.size(), 1u) << "after " << step << " presses";
        EXPECT_EQ(shown[0], Manager<CarSelector>().car[step % cars].carObj.get());
        EXPECT_EQ(Label("CarNameText"), Manager<CarSelector>().car[step % cars].name);
        Press("CarNextButton");
    }
    Press("CarListButton3");
    ASSERT_EQ(ShownCars().size(), 1u);
    EXPECT_EQ(Manager<CarSelector>().CarSelected, 3);
    // Every screen follows the shown car.
    EXPECT_EQ(Manager<TuningController>().TuningCarSelected, 3);
    EXPECT_EQ(Manager<ChangeColor>().CarSelected, 3);
    // Steps from 3 back to 2, then asks for the stored car. Nothing was written to the store, so 0
    // is expected: browsing alone does not change the player's stored choice.
    Press("CarPreviousButton");
    Press("CarStoredButton");
    EXPECT_EQ(Manager<CarSelector>().CarSelected, 0);
}

TEST_F(GarageScene, MenuBarOpensEachScreenAndItsBackButtonReturns) {
    Boot();
    struct Case {
        const char* open;
        const char* panel;
        const char* back;
        GarageScreen screen;
    };
    const Case cases[] = {
        {"MenuBodyKitButton", "BodyKitPanel", "KitBackButton", GarageScreen::BodyKit},
        {"MenuPaintButton", "PaintPanel", "PaintBackButton", GarageScreen::Paint},
        {"MenuSuspensionButton", "SuspensionPanel", "SuspensionBackButton", GarageScreen::Suspension},
        {"MenuPerformanceButton", "PerformancePanel", "StageBackButton", GarageScreen::Performance},
    };
    // All five panels are checked after every opening, so a screen that opens without closing the
    // one before it is caught.
    const char* panels[] = {"CataloguePanel", "BodyKitPanel", "PaintPanel", "SuspensionPanel",
                            "PerformancePanel"};
    ASSERT_TRUE(Active("CataloguePanel"));
    for (const Case& c : cases) {
        Press(c.open);
        // One side is made a std::string so that the text is compared; two const char pointers
        // would compare addresses.
        for (const char* panel : panels) EXPECT_EQ(Active(panel), std::string(panel) == c.panel) << c.open;
        EXPECT_FALSE(Active("GarageMenuBar")) << c.open;
        EXPECT_EQ(Get<GarageScreens>("GarageScreens").current(), c.screen);
        Press(c.back);
        EXPECT_TRUE(Active("CataloguePanel")) << c.back;
        EXPECT_TRUE(Active("GarageMenuBar")) << c.back;
    }
}

// The arrow keys page cars on the catalogue only: a tuning screen's unsaved work, and a text
// field's caret, belong to the car being edited.
TEST_F(GarageScene, ArrowKeysPageCarsOnTheCatalogueOnly) {
    Boot();
    auto& cat = Manager<CarSelector>();
    // The key is down for one frame and up for the next. Without the release, the second of two
    // taps on the same key would be a key still held rather than a new press.
    auto tap = [&](KeyCode key) {
        engine.input().FeedKey(key, true);
        Frames(1);
        engine.input().FeedKey(key, false);
        Frames(1);
    };
    const struct {
        const char* open;
        const char* back;
    } screens[] = {{"MenuBodyKitButton", "KitBackButton"},
                   {"MenuPaintButton", "PaintBackButton"},
                   {"MenuSuspensionButton", "SuspensionBackButton"},
                   {"MenuPerformanceButton", "StageBackButton"},
                   {"MenuLiveryButton", "LiveryDoneButton"}};
    for (const auto& s : screens) {
        Press(s.open);
        // One step right and two left do not cancel out. If the keys leaked through, the car would
        // go 0, 1, 0 and then wrap to the last one, whereas a single pair would end on 0 and hide
        // the leak.
        tap(KeyCode::RightArrow);
        tap(KeyCode::LeftArrow);
        tap(KeyCode::LeftArrow);
        EXPECT_EQ(cat.CarSelected, 0) << s.open;
        Press(s.back);
    }
    // Shows that the same taps do page cars here, without which the checks above would pass even
    // with dead keys. The step back matters too, as the rest of the test works on car 0.
    tap(KeyCode::RightArrow);
    EXPECT_EQ(cat.CarSelected, 1) << "the catalogue pages again";
    tap(KeyCode::LeftArrow);
    ASSERT_EQ(cat.CarSelected, 0);

    // Camber set, the keys tapped, the screen left: the camber is the one stored.
    Press("MenuSuspensionButton");
    // The right and left taps that follow would bring the same car back, so its index could not
    // reveal a page turn. The camber can: it is unsaved until the screen is left, and reloading
    // the car would lose it.
    Slide("FrontCamberSlider", 8.f);
    tap(KeyCode::RightArrow);
    tap(KeyCode::LeftArrow);
    Press("SuspensionBackButton");
    EXPECT_FLOAT_EQ(engine.store().ReadFloat(cat.car[0].name + "_FrontCamber", 0.f), 8.f);

    // Left in the plate field moves its caret; the car and the red preview stay.
    Press("MenuPaintButton");
    // The red is only a preview, as the confirm button is not pressed. One tap to the left would
    // then change both the car and the slider if the field let the key through.
    Slide("PaintRedSlider", 0.9f);
    Press("PaintSectionButton");
    InputField& plate = Get<InputField>("PlateTextInput");
    ASSERT_TRUE(plate.Focus());
    tap(KeyCode::LeftArrow);
    EXPECT_EQ(cat.CarSelected, 0);
    EXPECT_FLOAT_EQ(Get<Slider>("PaintRedSlider").value(), 0.9f);
    plate.SubmitText();
    Press("PaintBackButton");
}

// A screen change eases the orbit radius to its view; a zoom of the player's is then kept.
TEST_F(GarageScene, AZoomHoldsUntilTheNextScreenChange) {
    Boot();
    CameraMove& orbit = *Get<GarageScreens>("GarageScreens").Orbit;
    // Five seconds let the easing finish, so the distance read next is the settled view and not a
    // point on the way to it.
    Frames(300);
    const float view = orbit.distance;
    engine.input().FeedPointerPosition({640.f, 300.f});
    engine.input().FeedWheel({0.f, 1.f});
    Frames(1);
    const float zoomed = orbit.distance;
    ASSERT_GT(std::abs(zoomed - view), 0.2f) << "one wheel notch over the car zooms";
    // The same wait again: an easing still pulling towards the view would have undone the zoom by
    // now.
    Frames(300);
    EXPECT_FLOAT_EQ(orbit.distance, zoomed) << "held for 5 s";
    Press("MenuPaintButton");
    Frames(300);
    EXPECT_NE(orbit.distance, zoomed) << "a new screen brings its own view";
}

TEST_F(GarageScene, TuningWidgetsDriveTheirScreens) {
    // Enough money for every purchase below, so a failed check points at a widget and not at the
    // price.
    engine.store().WriteInt("Money", 100000);
    Boot();
    auto& kit = Manager<TuningController>();
    auto& paint = Manager<ChangeColor>();
    auto& perf = Manager<PerformanceTuning>();
    auto& details = Manager<DetailsTuning1>();

    Press("MenuBodyKitButton");
    // The order matters: 0 comes last because the steps after the loop work on the front bumper,
    // which is that category.
    for (int category : {6, 3, 0}) {
        Press("KitCategory" + std::to_string(category));
        EXPECT_EQ(kit.CategorySelected, category);
    }
    Press("KitNextButton");
    EXPECT_EQ(kit.FrontBumperSelected, 1);
    EXPECT_EQ(Label("KitEntryText"), "Kit 1");
    EXPECT_TRUE(Active("KitBuyButton"));
    Press("KitBuyButton");
    EXPECT_EQ(engine.store().ReadInt("0FrontBumperSelected", 0), 1);
    // Previews option 0 over the bought option 1. Leaving the screen must bring 1 back, and
    // without this step the check below could not tell a restored part from one that had not
    // moved.
    Press("KitPreviousButton");
    Press("KitBackButton");
    // The preview dropped: the fitted bumper is back on the car.
    EXPECT_EQ(kit.FrontBumperSelected, 1);

    Press("MenuPaintButton");
    Slide("PaintGreenSlider", 0.75f);
    EXPECT_FLOAT_EQ(paint.G, 0.75f);
    Slide("PaintMetalSlider", 0.3f);
    EXPECT_FLOAT_EQ(paint.Metallic, 0.3f);
    // The livery is read from the store straight after its button, while the paint colour is
    // looked up there only after the confirm button further down.
    Press("LiveryButton3");
    EXPECT_EQ(paint.SelectedLivery, 3);
    EXPECT_EQ(engine.store().ReadInt("0Livery", 0), 3);
    Press("PaintSectionButton");
    EXPECT_EQ(paint.Section, 2);
    EXPECT_TRUE(Active("PaintDetailsSection"));
    // The tabs show one part's colour at a time, glass first.
    EXPECT_FALSE(Active("NeonBlueSlider"));
    Press("PaintNeonTab");
    EXPECT_FALSE(Active("GlassRedSlider"));
    Slide("NeonBlueSlider", 1.f);
    EXPECT_FLOAT_EQ(paint.nB, 1.f);
    // The label shows the slider's 0 to 1 value on a 0 to 255 scale, so 1 reads 255.
    EXPECT_EQ(Label("NeonBlueValue"), "255");
    Press("PaintRimsTab");
    Slide("RimRedSlider", 0.2f);
    EXPECT_FLOAT_EQ(paint.w1R, 0.2f);
    Press("PaintGlassTab");
    Slide("GlassOpacitySlider", 0.4f);
    EXPECT_FLOAT_EQ(paint.gA, 0.4f);
    Press("PlateNextButton");
    EXPECT_EQ(paint.PlateIndex, 1);
    Press("DecalNextButton");
    EXPECT_EQ(paint.DecalsIndex, 1);
    ASSERT_TRUE(Get<InputField>("PlateTextInput").SetText("GRG 1"));
    ASSERT_TRUE(Get<InputField>("PlateTextInput").SubmitText());
    // Colour and plate text are both looked up in the store after this press, so the text has to
    // be submitted before it.
    Press("PaintConfirmButton");
    EXPECT_FLOAT_EQ(engine.store().ReadFloat("0GreenMat", 0.f), 0.75f);
    EXPECT_EQ(engine.store().ReadString("Plate_Text0", ""), "GRG 1");
    Press("PaintBackButton");

    Press("MenuSuspensionButton");
    const char* sliders[] = {"FrontCamberSlider", "RearCamberSlider",  "FrontOffsetSlider",
                             "RearOffsetSlider",  "FrontHeightSlider", "RearHeightSlider"};
    // A single small value lies within the range of all six sliders, as the fields below read it
    // back unchanged.
    for (const char* name : sliders) Slide(name, 0.05f);
    EXPECT_FLOAT_EQ(details.FrontCamber, 0.05f);
    EXPECT_FLOAT_EQ(details.BackCamber, 0.05f);
    EXPECT_FLOAT_EQ(details.FrontOffset, 0.05f);
    EXPECT_FLOAT_EQ(details.BackOffset, 0.05f);
    EXPECT_FLOAT_EQ(details.FrontHeight, 0.05f);
    EXPECT_FLOAT_EQ(details.BackHeight, 0.05f);
    Press("SuspensionBackButton");
    // Leaving the screen is what stores the suspension; there is no confirm step. The key takes
    // the car's name and says Back where the widget says Rear.
    EXPECT_FLOAT_EQ(engine.store().ReadFloat("Hatch_BackHeight", 0.f), 0.05f);

    Press("MenuPerformanceButton");
    // Ends on category 2, the brakes, because the meter and the store key checked below are
    // theirs.
    for (int category : {4, 2}) {
        Press("StageCategory" + std::to_string(category));
        EXPECT_EQ(perf.CategorySelected, category);
    }
    // Taken before any stage is previewed, as both later readings are compared with it.
    const std::string stock = Label("BrakeBarText");
    Press("StageNextButton");
    EXPECT_EQ(Label("StageLevelText"), "Stage 1");
    // The brake meter reads the stage's gain before it is bought, then the figure with it fitted.
    const std::string previewed = Label("BrakeBarText");
    // rfind from position 0 is a prefix test: the stock figure must still lead, followed by two
    // spaces and a plus. A stock label of 30 would have to become one that starts with 30, two
    // spaces and +.
    EXPECT_EQ(previewed.rfind(stock + "  +", 0), 0u) << previewed;
    Press("StageBuyButton");
    EXPECT_EQ(engine.store().ReadInt("0_BrakeLevelSelected_", 0), 1);
    const std::string fitted = Label("BrakeBarText");
    EXPECT_EQ(fitted.find('+'), std::string::npos) << fitted;
    // stof reads the leading number and stops at the first character that cannot belong to it, so
    // a unit after the figure does no harm. Both labels must start with a number, or it throws.
    EXPECT_GT(std::stof(fitted), std::stof(stock));
}

TEST_F(GarageScene, ShopsShareTheNotEnoughMoneyPanel) {
    engine.store().WriteInt("Money", 10);
    Boot();
    // Nothing is unlocked in this store, so the first car is still for sale and its price is above
    // the 10 held.
    Press("CarBuyButton");
    EXPECT_TRUE(Active("NotMoneyPanel"));
    Press("NotMoneyCloseButton");
    EXPECT_FALSE(Active("NotMoneyPanel"));

    Press("MenuPerformanceButton");
    Press("StageNextButton");
    Press("StageBuyButton");
    EXPECT_TRUE(Active("NotMoneyPanel"));
    // Escape closes the panel as its OK does, and goes no further: the screen behind stays.
    engine.input().FeedKey(KeyCode::Escape, true);
    Frames(1);
    engine.input().FeedKey(KeyCode::Escape, false);
    Frames(1);
    EXPECT_FALSE(Active("NotMoneyPanel"));
    EXPECT_TRUE(Active("PerformancePanel"));
    // Neither refused purchase may take anything, so the balance is still the one the test began
    // with.
    EXPECT_EQ(engine.store().ReadInt("Money", 0), 10);
}

TEST_F(GarageScene, TheScreensSayWhichCarAndWhichStageAreThePlayers) {
    engine.store().WriteInt("Money", 1000000);
    engine.store().WriteInt("0CarUnlocked", 1);
    Boot();
    EXPECT_TRUE(Active("CarYoursText"));
    // Moves to car 1, which is not owned; it has to be bought and then selected before the mark
    // returns.
    Press("CarNextButton");
    EXPECT_FALSE(Active("CarYoursText"));
    Press("CarBuyButton");
    Press("CarSelectButton");
    EXPECT_TRUE(Active("CarYoursText"));

    Press("MenuPerformanceButton");
    EXPECT_TRUE(Active("StageFittedText")) << "the stock stage is fitted";
    Press("StageNextButton");
    EXPECT_FALSE(Active("StageFittedText")) << "a stage only previewed";
    Press("StageBuyButton");
    EXPECT_TRUE(Active("StageFittedText"));
}

TEST_F(GarageScene, DamageNoticeHidesTheMenuBarUntilClosed) {
    // A life of 20 leaves 80 points to repair, for which the notice asks 4000 $; the 9000 held
    // covers it.
    engine.store().WriteFloat("Hatch_Life", 20.f);
    engine.store().WriteInt("Money", 9000);
    Boot();
    EXPECT_TRUE(Active("DamageNotice"));
    EXPECT_FALSE(Active("GarageMenuBar"));
    EXPECT_EQ(Label("RepairPriceText"), "4000 $");
    // The repair reaches the store on this press, and the notice is then closed by a button of its
    // own.
    Press("RepairButton");
    EXPECT_FLOAT_EQ(engine.store().ReadFloat("Hatch_Life", 0.f), 100.f);
    Press("RepairBackButton");
    EXPECT_FALSE(Active("DamageNotice"));
    EXPECT_TRUE(Active("GarageMenuBar"));
}

// The spray is a moment's mist: it shows while the paint goes on and has cleared from round the car
// within a second after the spraying stops.
TEST_F(GarageScene, PaintSprayClearsWithinASecondOfStopping) {
    Boot();
    Press("MenuPaintButton");
    auto& spray = Get<ParticleSystem>("PaintSpray");
    Press("PaintConfirmButton");
    Frames(6);
    EXPECT_GT(spray.particleCount(), 0) << "the confirmed paint is sprayed on";
    // Counts only the frames after the seven already run since the confirm press. The cap of 600,
    // ten seconds, turns a spray that does not stop into a failed test instead of an endless loop.
    int frames_to_stop = 0;
    while (spray.isEmitting() && frames_to_stop < 600) {
        Frames(1);
        ++frames_to_stop;
    }
    ASSERT_FALSE(spray.isEmitting()) << "the spray never stopped";
    EXPECT_LE(frames_to_stop, 60) << "spraying lasts a moment";
    // No new puffs appear now, so this second is the time left for the last ones to fade.
    Frames(60);
    EXPECT_EQ(spray.particleCount(), 0) << "puffs still hang round the car a second after spraying";
    EXPECT_FALSE(spray.isAlive());
}

TEST_F(GarageScene, BackButtonLoadsTheMenu) {
    Boot();
    Press("BackButton");
    Frames(2);
    EXPECT_EQ(engine.scenes().activeSceneName(), kMenuScene);
}

// The menu's stand turns the player's confirmed car, dressed as the garage left it.
struct MenuCar : ::testing::Test {
    Engine engine{EngineConfig{7}};
    void SetUp() override { CarSelector::ResetStatics(); }
    // Boots the menu and returns the first child of its stand, or null when the stand is absent or
    // empty, so callers must check. The store has to be filled before the call.
    GameObject* StandCar() {
        RegisterGameScenes(engine);
        EXPECT_TRUE(engine.Boot(kMenuScene));
        for (int i = 0; i < 2; ++i) engine.Frame(1.f / 60);
        GameObject* stand = engine.activeScene().Find("Stand");
        if (!stand || stand->transform().children().empty()) return nullptr;
        return &stand->transform().children().front()->gameObject();
    }
};

TEST_F(MenuCar, TheStandShowsTheConfirmedCarOrElseTheFirstOwned) {
    struct Case {
        const char* what;
        int selected;
        std::vector<int> owned;
        int shown;
    };
    const Case cases[] = {{"a fresh save: the catalogue's first car", -1, {}, 0},
                          {"the selection, owned", 3, {1, 3}, 3},
                          {"a selection not owned: the first car owned", 4, {2, 5}, 2},
                          {"a selection outside the catalogue", 99, {}, 0}};
    // Asks the selection rule directly, without booting a scene. With 4 selected but only 2 and 5
    // owned, the answer is 2, the lowest index owned.
    for (const Case& c : cases) {
        // Clears the unlocks of the case before; the cars 1 and 3 of the second case would
        // otherwise count as owned in the third.
        engine.store().DeleteAll();
        // A negative selection stands for a save without the key, so nothing is written for it.
        if (c.selected >= 0) engine.store().WriteInt("CarSelected", c.selected);
        for (int car : c.owned) engine.store().WriteInt(std::to_string(car) + "CarUnlocked", 1);
        EXPECT_EQ(CarSelector::ConfirmedCar(engine.store(), CarCount()), c.shown) << c.what;
    }
}

TEST_F(MenuCar, WearsItsStoredPaintKitAndLivery) {
    engine.store().WriteInt("CarSelected", 2);
    engine.store().WriteInt("2CarUnlocked", 1);
    engine.store().WriteFloat("2RedMat", 0.2f);
    engine.store().WriteFloat("2GreenMat", 0.4f);
    engine.store().WriteFloat("2BlueMat", 0.9f);
    engine.store().WriteInt("2Livery", 2);
    engine.store().WriteInt("2HoodSelected", 1);
    GameObject* car = StandCar();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->name(), CarModelAt(2).name);
    auto* body = car->transform().Find("Body")->gameObject().GetComponent<MeshRenderer>();
    const Color paint = body->material()->GetColor(props::kColor);
    EXPECT_FLOAT_EQ(paint.r, 0.2f);
    EXPECT_FLOAT_EQ(paint.b, 0.9f);
    // The stored number indexes the livery list directly: 2 under car 2's key expects entry 2.
    EXPECT_EQ(body->material()->mainTexture(), LiveryTextures(engine.resources())[2]);
    // The body-kit's hood 1 shows, the stock hood does not.
    const std::vector<GameObject*> hoods = BodyKitOptions(*car, KitSlot::Hood, "WheelFL");
    ASSERT_GT(hoods.size(), 1u);
    EXPECT_FALSE(hoods[0]->activeSelf());
    EXPECT_TRUE(hoods[1]->activeSelf());
}

// The menu's and the garage's stand car reflects the renderer's studio, the one the whole room
// reflects: no picture of its own on its paint, glass or rims.
TEST_F(MenuCar, TheStandCarMirrorsTheRenderersStudio) {
    for (const char* name : {kMenuScene, kGarageScene}) {
        SCOPED_TRACE(name);
        // Each scene gets an engine of its own, so the garage is judged on its own render settings
        // and not on what the menu left behind.
        Engine fresh{EngineConfig{7}};
        RegisterGameScenes(fresh);
        ASSERT_TRUE(fresh.Boot(name));
        fresh.Frame(1.f / 60);
        const RenderSettings& look = fresh.System<RenderSystem>().settings();
        EXPECT_EQ(look.environment, EnvironmentSource::Studio);
        EXPECT_EQ(look.reflection, nullptr);
        GameObject* stand = fresh.activeScene().Find("Stand");
        ASSERT_TRUE(stand && !stand->transform().children().empty());
        // Hidden children are included, so kit parts that are not fitted are held to the same
        // rule. An empty material slot passes, as it has no cubemap to show.
        for (const MeshRenderer* r : stand->GetComponentsInChildren<MeshRenderer>(true))
            for (const auto& material : r->materials)
                EXPECT_FALSE(material && material->GetCubemap(props::kCube)) << r->gameObject().name();
    }
}

}  // namespace
}  // namespace ts
