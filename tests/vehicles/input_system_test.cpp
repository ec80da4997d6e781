/*
 * Feeds keys, axes and tilt into a headless engine and checks the throttle, steering and handbrake
 * that reach the parking car. GlueScene stores a control type, boots a scene with the input
 * component and its neighbours, and runs a first frame; after that a test feeds input, steps a
 * frame and reads the car. Input state and the reversing flag persist between frames, so the order
 * of steps within a test matters. The last two tests boot their own engines for the key-driven
 * mover and for the horn, lid and control menu.
 */
#include "vehicles/parking_kit/input_system.h"

#include <optional>

#include <gtest/gtest.h>

#include "core/store_keys.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/input/input.h"
#include "platform/store/persistent_store.h"
#include "vehicles/parking_kit/car_controller.h"
#include "vehicles/parking_kit/controll_selection.h"
#include "vehicles/parking_kit/horn.h"
#include "vehicles/parking_kit/lauge_script.h"

namespace ts {
namespace {

// The glue object (horn, camera switcher, input) and a parking-kit car without wheels: the test
// reads the triple the car was last handed.
struct GlueScene {
    explicit GlueScene(std::optional<int> control_type, InputType type = InputType::Keyboard,
                       bool with_car = true) {
        // The store has to be written before Boot, because the control type is taken up while the
        // scene starts. With no value given the key stays unwritten, which lets a test cover the
        // default.
        if (control_type) engine.store().WriteInt(keys::kControlType, *control_type);
        // The two constructor parameters are captured by copy because the builder stays registered
        // with the engine after the constructor has returned; the rest goes through the fixture's
        // own members.
        engine.scenes().Register({"Test", [&, type, with_car](Scene& s) {
                                      sWheel = &s.CreateObject("SteeringGroup");
                                      arrows = &s.CreateObject("ArrowGroup");
                                      GameObject& glue = s.CreateObject("Glue");
                                      horn = &glue.AddComponent<ParkingHorn>();
                                      horn->clip = AudioClip::CreateSilent("Horn", 22050, 1, 2205);
                                      switcher = &glue.AddComponent<CameraSwitcher>();
                                      switcher->cameras = {&s.CreateObject("CamA"), &s.CreateObject("CamB")};
                                      input = &glue.AddComponent<InputSystem>();
                                      input->controllType = type;
                                      input->sWheel = sWheel;
                                      input->arrowKeys = arrows;
                                      input->steeringWheel =
                                          &s.CreateObject("Wheel").AddComponent<SteeringWheel>();
                                      // Without a car the input component finds no controller at
                                      // start-up, which is the situation the test for a missing
                                      // car needs.
                                      if (with_car)
                                          car = &s.CreateObject("Car").AddComponent<ParkingCarController>();
                                  }});
        engine.Boot("Test");
        Frame();
    }
    void Frame() { engine.Frame(1.f / 60.f); }
    Input& in() { return engine.input(); }
    // The key is down for exactly one frame. The release is fed afterwards and takes effect in the
    // next frame that the caller runs.
    void Press(KeyCode key) {
        in().FeedKey(key, true);
        Frame();
        in().FeedKey(key, false);
    }

    Engine engine{EngineConfig{3}};
    GameObject* sWheel = nullptr;
    GameObject* arrows = nullptr;
    ParkingHorn* horn = nullptr;
    CameraSwitcher* switcher = nullptr;
    InputSystem* input = nullptr;
    ParkingCarController* car = nullptr;
};

TEST(InputSystemTest, ControlTypePicksTheControlGroupsAndSteeringSource) {
    struct Case {
        std::optional<int> stored;
        bool wheel_shown, arrows_shown, wheel_steers, tilt_steers;
    };
    // An unwritten key behaves like 0: wheel group shown and wheel steering. Type 1 shows the
    // arrows, 2 shows both groups, and 3 hides both and steers by tilt. Types 1 and 2 use neither
    // wheel nor tilt as the steering source.
    for (const Case& c : {Case{std::nullopt, true, false, true, false}, Case{0, true, false, true, false},
                          Case{1, false, true, false, false}, Case{2, true, true, false, false},
                          Case{3, false, false, false, true}}) {
        GlueScene f(c.stored);
        // The -1 serves as a label for the unwritten case in failure messages; it is not stored.
        const int shown = c.stored.value_or(-1);
        EXPECT_EQ(f.sWheel->activeSelf(), c.wheel_shown) << shown;
        EXPECT_EQ(f.arrows->activeSelf(), c.arrows_shown) << shown;
        EXPECT_EQ(f.input->sWheelControl, c.wheel_steers) << shown;
        EXPECT_EQ(f.input->accelInput, c.tilt_steers) << shown;
        EXPECT_EQ(f.input->hornComponent.get(), f.horn);
        EXPECT_EQ(f.input->camManager.get(), f.switcher);
    }
}

TEST(InputSystemTest, ReverseFlagFlipsThrottleAndPullingBackOnlyBrakes) {
    GlueScene f(1);
    ASSERT_EQ(f.input->controller.get(), f.car);
    struct Case {
        bool reversing;
        float vertical;
        float motor;
        bool handbrake;
    };
    // Pushing forward gives motor 1, or -1 while reversing. Pulling back gives motor 0 with the
    // handbrake on in both directions, so it does not drive the car the other way.
    for (const Case& c : {Case{false, 1.f, 1.f, false}, Case{false, -1.f, 0.f, true},
                          Case{true, 1.f, -1.f, false}, Case{true, -1.f, 0.f, true}}) {
        // All four cases share one scene and R toggles the flag, so it is pressed just when the
        // flag differs, which happens once, at the third case.
        if (f.input->reversing != c.reversing) f.Press(KeyCode::R);
        f.in().FeedControlAxis("Vertical", c.vertical);
        f.Frame();
        EXPECT_EQ(f.car->throttle(), c.motor) << c.reversing << " " << c.vertical;
        EXPECT_EQ(f.car->handbrake(), c.handbrake) << c.reversing << " " << c.vertical;
    }
}

TEST(InputSystemTest, TiltInsideTheDeadBandKeepsTheLastSteering) {
    GlueScene f(3, InputType::Mobile);
    // The order of samples matters. 0.5 is taken; 0.1 and -0.15 fall in the dead band and keep
    // 0.5, where a reset to zero would show; -0.3 is outside the band again and replaces it.
    for (auto [x, steer] : {std::pair{0.5f, 0.5f}, {0.1f, 0.5f}, {-0.15f, 0.5f}, {-0.3f, -0.3f}}) {
        f.in().FeedAcceleration({x, -1.f, 0.f});
        f.Frame();
        EXPECT_FLOAT_EQ(f.car->steer(), steer) << x;
    }
}

TEST(InputSystemTest, KeyboardAxisOverridesTiltAndWheelEveryFrame) {
    // Type 0 steers by the wheel and type 3 by tilt, yet the axis wins in both.
    for (int control : {0, 3}) {
        GlueScene f(control);
        f.in().FeedAcceleration({0.6f, -1.f, 0.f});
        f.in().FeedControlAxis("Horizontal", -0.4f);
        f.Frame();
        EXPECT_FLOAT_EQ(f.car->steer(), -0.4f) << control;
        // A centred axis still counts as input: steering becomes 0 and does not fall back to the
        // tilt of 0.6 that is still being fed.
        f.in().FeedControlAxis("Horizontal", 0.f);
        f.Frame();
        EXPECT_FLOAT_EQ(f.car->steer(), 0.f) << control;
    }
}

TEST(InputSystemTest, SpaceReleaseSilencesTheHornUntilTheNextFrameOfH) {
    GlueScene f(1);
    f.in().FeedKey(KeyCode::H, true);
    f.Frame();
    EXPECT_TRUE(f.horn->isOn());
    // H stays down during this whole part. The frame that sees Space released turns the horn off,
    // and the frame after it turns the horn on again because H is still held.
    f.in().FeedKey(KeyCode::Space, true);
    f.Frame();
    f.in().FeedKey(KeyCode::Space, false);
    f.Frame();
    EXPECT_FALSE(f.horn->isOn());
    f.Frame();
    EXPECT_TRUE(f.horn->isOn());
    f.in().FeedKey(KeyCode::H, false);
    f.Frame();
    EXPECT_FALSE(f.horn->isOn());
}

TEST(InputSystemTest, CSwitchesCameraOnlyOnTheKeyboardPath) {
    GlueScene f(1);
    const int first = f.switcher->current();
    f.Press(KeyCode::C);
    EXPECT_NE(f.switcher->current(), first);
    GlueScene mobile(1, InputType::Mobile);
    const int mobile_first = mobile.switcher->current();
    mobile.Press(KeyCode::C);
    EXPECT_EQ(mobile.switcher->current(), mobile_first);
}

TEST(InputSystemTest, ButtonsSetTheTripleAndReleasesOnlyClearInMobile) {
    GlueScene f(1, InputType::Mobile);
    f.input->reverseImage = &f.sWheel->AddComponent<Image>();
    f.input->reverseOffSprite = "UI/Forward";
    f.input->reverseOnSprite = "UI/Reverse";
    f.input->ToggleReversing();
    EXPECT_EQ(f.input->reverseImage->sprite, "UI/Reverse");
    // Throttle runs after the reverse toggle, so it sets -1 instead of 1. Mobile mode does not
    // read the keyboard axes, so the button values are still there when the frame hands them to
    // the car.
    f.input->Throttle();
    f.input->Steer(false);
    f.input->Brake(true);
    f.Frame();
    EXPECT_EQ(f.car->throttle(), -1.f);
    EXPECT_EQ(f.car->steer(), -1.f);
    EXPECT_TRUE(f.car->handbrake());
    // The fields are read without another frame, so the release calls themselves must clear them.
    f.input->ThrottleRelease();
    f.input->SteerRelease();
    EXPECT_EQ(f.input->motorInput, 0.f);
    EXPECT_EQ(f.input->steerInput, 0.f);
    f.input->ToggleReversing();
    EXPECT_EQ(f.input->reverseImage->sprite, "UI/Forward");

    // In keyboard mode the release calls leave the values alone. No frame runs here, since the
    // keyboard axes would overwrite the hand-set values.
    f.input->controllType = InputType::Keyboard;
    f.input->motorInput = 1.f;
    f.input->steerInput = 1.f;
    f.input->ThrottleRelease();
    f.input->SteerRelease();
    EXPECT_EQ(f.input->motorInput, 1.f);
    EXPECT_EQ(f.input->steerInput, 1.f);
}

TEST(InputSystemTest, WithoutACarNothingIsSentAndNobodyLooksAgain) {
    GlueScene f(1, InputType::Keyboard, false);
    f.in().FeedControlAxis("Vertical", 1.f);
    f.Frame();
    EXPECT_EQ(f.input->motorInput, 0.f);  // the frame step did not run
    // The car is looked up at start-up and not again, so one added later stays unconnected however
    // many frames pass.
    ParkingCarController& late =
        f.engine.activeScene().CreateObject("LateCar").AddComponent<ParkingCarController>();
    f.Frame();
    f.Frame();
    EXPECT_FALSE(f.input->controller);
    EXPECT_EQ(late.throttle(), 0.f);
}

TEST(CarControllerTest, OpposingKeysCancelAndAmountsArePerFrame) {
    Engine engine{EngineConfig{5}};
    CarController* mover = nullptr;
    engine.scenes().Register({"Test", [&](Scene& s) {
                                  mover = &s.CreateObject("Mover").AddComponent<CarController>();
                                  mover->TuningSpeed = 0.4f;
                                  mover->TuningBrake = 1.9f;
                              }});
    engine.Boot("Test");
    struct Case {
        std::vector<KeyCode> keys;
        float dz;
        float yaw;
    };
    for (const Case& c : {Case{{KeyCode::W, KeyCode::S}, 0.f, 0.f}, Case{{KeyCode::A, KeyCode::D}, 0.f, 0.f},
                          Case{{KeyCode::W}, -0.5f, 0.f}, Case{{KeyCode::S}, 0.5f, 0.f},
                          Case{{KeyCode::D}, 0.f, 2.f}, Case{{KeyCode::A}, 0.f, -2.f}}) {
        // One mover serves all cases, so its pose is reset to keep one case's motion out of the
        // next.
        mover->transform().SetPosition({0.f, 0.f, 0.f});
        mover->transform().SetLocalEulerAngles({0.f, 0.f, 0.f});
        for (KeyCode k : c.keys) engine.input().FeedKey(k, true);
        // The two frames differ in length on purpose. W moves z by -0.5 in each, -1 in total, and
        // D turns 2 degrees in each, 4 in total; scaling by frame time would make the amounts
        // unequal.
        engine.Frame(1.f / 60.f);
        engine.Frame(1.f / 30.f);
        for (KeyCode k : c.keys) engine.input().FeedKey(k, false);
        EXPECT_NEAR(mover->transform().position().z, 2.f * c.dz, 1e-4f);
        const glm::vec3 ahead = mover->transform().forward();
        // The angle is taken from the forward vector because atan2 gives -4 for a left turn, where
        // an Euler angle may read 356.
        EXPECT_NEAR(glm::degrees(std::atan2(ahead.x, ahead.z)), 2.f * c.yaw, 1e-3f);
    }
}

TEST(DrivingButtonsTest, HornLaugeAndControlSelection) {
    Engine engine{EngineConfig{6}};
    Horn* horn = nullptr;
    LaugeScript* lid = nullptr;
    ControllSelection* menu = nullptr;
    GameObject* panel = nullptr;
    engine.scenes().Register({"Test", [&](Scene& s) {
                                  GameObject& car = s.CreateObject("Car");
                                  horn = &car.AddComponent<Horn>();
                                  horn->audio = &car.AddComponent<AudioSource>();
                                  horn->CLip = AudioClip::CreateSilent("Horn", 22050, 1, 22050);
                                  lid = &car.AddComponent<LaugeScript>();
                                  lid->animator = &car.AddComponent<TriggerAnimator>();
                                  // The animator has no poses here and refuses names it does not
                                  // know, so the two triggers must be listed or lastTrigger would
                                  // not change.
                                  lid->animator->extraTriggers = {"IsOpen", "IsClose"};
                                  menu = &s.CreateObject("Menu").AddComponent<ControllSelection>();
                                  panel = &s.CreateObject("Panel");
                              }});
    engine.Boot("Test");
    horn->Horny();
    // The second call checks that pressing again while the horn sounds does not switch it off.
    horn->Horny();
    EXPECT_TRUE(horn->audio->isPlaying());

    EXPECT_FALSE(lid->isOpen);
    // The calls alternate from closed, so after three of them the lid is open.
    for (const char* expected : {"IsOpen", "IsClose", "IsOpen"}) {
        lid->LaugeOpen();
        EXPECT_EQ(lid->animator->lastTrigger(), expected);
    }
    EXPECT_TRUE(lid->isOpen);

    // GlueScene writes this same key, so the number chosen in the menu is what picks the control
    // groups at the next start.
    menu->SelectControl(3);
    EXPECT_EQ(engine.store().ReadInt(keys::kControlType, 0), 3);
    menu->SetFalse(panel);
    menu->SetFalse(nullptr);
    EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
}  // namespace ts
