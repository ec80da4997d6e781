/*
 * Covers a car that turns into a boat inside water volumes, the movement and camera of that boat,
 * and several separate boat parts: floating, key and mobile controls, stick input and an object
 * that follows a target. Each test builds a small world in a Boot callback, feeds input or moves
 * objects, runs frames and then reads poses, velocities or events. The Amphibious fixture records
 * the control changes sent by BoatChanger in order, and KeyBoat gives a physical body whose speeds
 * can be worked out by hand.
 */
#include "vehicles/city/boat.h"

#include <gtest/gtest.h>

#include <memory>

#include <cmath>
#include <numbers>

#include "platform/render/camera.h"
#include "tests/vehicles/world_fixture.h"
#include "kits/driver/player_driver.h"
#include "vehicles/city/boat_changer.h"
#include "vehicles/city/boat_controls.h"
#include "vehicles/city/boat_input.h"
#include "vehicles/city/boat_mobile_controller.h"
#include "vehicles/city/boat_placeholder.h"
#include "vehicles/city/water_float.h"

namespace ts {
namespace {

using testing::World;

// An amphibious car at x = -10 beside two overlapping water volumes (x -4..4 and 0..8).
struct Amphibious : World {
    GameObject* car = nullptr;
    BoatChanger* changer = nullptr;
    boat* motion = nullptr;
    WaterFloat* bob = nullptr;
    // Shared with the listener, which the engine may still call while this fixture is torn down
    // (the world's last exits come when the scene unloads).
    std::shared_ptr<std::vector<bool>> changes = std::make_shared<std::vector<bool>>();
    // Has to stay declared after changes: members are initialised in declaration order, and this
    // reference binds to the vector that changes points to.
    std::vector<bool>& canControl = *changes;

    explicit Amphibious(bool second_volume = false) {
        Boot([this, second_volume](Scene& s) {
            car = &testing::AddBody(s, "Car", {-10, 0, 0}, "Player");
            car->AddComponent<PlayerDriver>();
            motion = &car->AddComponent<boat>();
            // Both boat behaviours start disabled, as on land, so finding them enabled later shows
            // that the changer did it.
            motion->SetEnabled(false);
            motion->turnSpeed = 90.f;
            motion->accellerateSpeed = 5.f;
            bob = &car->AddComponent<WaterFloat>();
            bob->SetEnabled(false);
            changer = &car->AddComponent<BoatChanger>();
            changer->canControlChanged.AddListener([changes = changes](bool on) { changes->push_back(on); });
            testing::AddVolume(s, "Sea", {0, 0, 0}, {8, 4, 8}, "Water");
            if (second_volume) testing::AddVolume(s, "Bay", {4, 0, 0}, {8, 4, 8}, "Water");
            // Spans x -7 to -5, so a car placed at -6 is in this volume but short of the sea,
            // which begins at -4.
            testing::AddVolume(s, "Fog", {-6, 0, 0}, {2, 4, 8});  // untagged: ignored
        });
        Frames();
    }
    // Jumps straight to the new place instead of driving there, then runs frames so that the enter
    // and exit events have arrived before the caller checks anything.
    void MoveTo(float x) {
        car->transform().SetPosition({x, 0, 0});
        Frames();
    }
};

TEST(BoatChanger, DrivingIntoWaterMakesABoatAndLeavingMakesACarAgain) {
    Amphibious t;
    testing::LogLines log;
    t.MoveTo(-6);  // the untagged volume
    EXPECT_FALSE(t.changer->boatMode());
    EXPECT_TRUE(t.canControl.empty());

    t.MoveTo(0);
    EXPECT_TRUE(t.changer->boatMode());
    EXPECT_TRUE(t.motion->enabled());
    EXPECT_TRUE(t.bob->enabled());
    // A single false entry shows that entering water took control from the car exactly once, and
    // that the untagged volume before it added nothing.
    EXPECT_EQ(t.canControl, std::vector<bool>{false});

    t.MoveTo(-10);
    EXPECT_FALSE(t.changer->boatMode());
    EXPECT_FALSE(t.motion->enabled());
    EXPECT_FALSE(t.bob->enabled());
    EXPECT_EQ(t.canControl, (std::vector<bool>{false, true}));
    // Two matching log lines for the whole trip, which enters the water once and leaves it once.
    EXPECT_EQ(log.Count("Water"), 2);
}

// Leaving any one water volume ends boat mode; the number of volumes still around the car does not
// matter. At x = 7 the car is past the sea's edge at 4 but inside the bay, which runs from 0 to 8.
TEST(BoatChanger, LeavingOneOfTwoOverlappingVolumesMakesACarWhileStillInTheOther) {
    Amphibious t(true);
    t.MoveTo(-3);  // only the first volume
    t.MoveTo(2);   // both
    t.MoveTo(7);   // left the first, still in the second
    EXPECT_FALSE(t.changer->boatMode());
    EXPECT_EQ(t.canControl.back(), true);
}

TEST(BoatChanger, InBoatModeTheStickOrKeysMoveTheCarAlongItsNose) {
    Amphibious t;
    // The boat component is disabled until the car is in water, so this move has to come before
    // the key press.
    t.MoveTo(0);
    t.car->transform().SetEulerAngles({0, 90, 0});  // nose along +x
    // Stops the float from swaying the car, which would otherwise mix with the driven distance
    // measured below.
    t.bob->MovingDistances = {0, 0, 0};
    t.input().FeedKey(KeyCode::W, true);
    for (int i = 0; i < 50; ++i) t.Frames();
    t.input().FeedKey(KeyCode::W, false);
    // About a second at up to 5 m/s (the key axis ramps up), along +x only.
    const glm::vec3 p = t.car->transform().position();
    EXPECT_GT(p.x, 2.f);
    // accellerateSpeed is 5, so one second covers 5 m at most; the extra half metre is tolerance.
    EXPECT_LT(p.x, 5.5f);
    EXPECT_NEAR(p.z, 0.f, 1e-3f);
}

TEST(boat, TurnsByTurnSpeedAndOrbitsTheMainCamera) {
    World t;
    boat* motion = nullptr;
    GameObject* camera = nullptr;
    t.Boot([&](Scene& s) {
        camera = &s.CreateObject("Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<Camera>();
        // There is no BoatChanger on this hull, so its boat component keeps its default enabled
        // state and runs from the start.
        GameObject& hull = s.CreateObject("Hull");
        hull.transform().SetPosition({5, 0, 5});
        hull.AddComponent<PlayerDriver>();
        motion = &hull.AddComponent<boat>();
        motion->turnSpeed = 90.f;
        // Without forward speed the hull stays at (5, 0, 5), which gives the camera checks a fixed
        // centre.
        motion->accellerateSpeed = 0.f;
        motion->Camera1 = {0, 3, -8};
        motion->CameraAngle = 90.f;
    });
    t.input().FeedStick("Horizontal", 1.f);
    for (int i = 0; i < 50; ++i) t.Frames();  // one second at full right stick
    // 90 degrees a second for one second gives 90. The tolerance of 2 is a little more than the
    // 1.8 degrees turned in one frame of 0.02 s.
    EXPECT_NEAR(motion->transform().eulerAngles().y, 90.f, 2.f);
    // The offset (0, 3, -8) turned 90 degrees about the vertical is (-8, 3, 0).
    const glm::vec3 c = camera->transform().position();
    EXPECT_NEAR(c.x, 5.f - 8.f, 1e-3f);
    EXPECT_NEAR(c.y, 3.f, 1e-3f);
    EXPECT_NEAR(c.z, 5.f, 1e-3f);
    // The camera aims at a point 2 above the hull's origin. Both vectors have unit length, so a
    // dot product of 1 means that they point the same way.
    const glm::vec3 towards = glm::normalize(glm::vec3{5, 2, 5} - c);
    EXPECT_NEAR(glm::dot(camera->transform().forward(), towards), 1.f, 1e-4f);
}

TEST(WaterFloat, ReturnsNearItsStartEveryTwoPiSeconds) {
    World t;
    WaterFloat* bob = nullptr;
    t.Boot([&](Scene& s) {
        GameObject& go = s.CreateObject("Buoy");
        go.transform().SetPosition({1, 2, 3});
        bob = &go.AddComponent<WaterFloat>();
    });
    t.Frames();
    // Measured after the first frames instead of assuming (1, 2, 3), since the float may already
    // have moved the object a little.
    const glm::vec3 start = bob->transform().position();
    float highest = start.y;
    // 2 pi / 0.02 is 314.16, rounded to 314 frames. The missing fraction of a frame is covered by
    // the 0.01 tolerance below.
    const int period = static_cast<int>(std::lround(2.f * std::numbers::pi_v<float> / 0.02f));
    for (int i = 0; i < period; ++i) {
        t.Frames();
        // The peak has to be tracked, because comparing only start and end would also pass for a
        // buoy that never moved.
        highest = std::max(highest, bob->transform().position().y);
    }
    const glm::vec3 end = bob->transform().position();
    EXPECT_NEAR(end.x, start.x, 0.01f);
    EXPECT_NEAR(end.y, start.y, 0.01f);
    // Compared exactly, as the bobbing must not touch z at all.
    EXPECT_EQ(end.z, start.z);
    // Half a period of 0.001 per frame at 50 frames a second sways it by about 0.03 m.
    EXPECT_GT(highest - start.y, 0.02f);
}

// A physical boat without gravity or drag, facing +z, yawed 0.
struct KeyBoat : World {
    Rigidbody* body = nullptr;
    KeyBoat() {
        Boot([this](Scene& s) {
            GameObject& go = testing::AddBody(s, "Boat", {0, 0, 0});
            body = go.GetComponent<Rigidbody>();
            body->mass = 500.f;
            body->angularDrag = 0.f;
            go.AddComponent<BoatControls>();
        });
        Frames();
    }
    // The keys are released only after the last frame, so they act for exactly the given number of
    // frames, and the caller reads the speeds before the release has had any effect.
    void Hold(std::initializer_list<KeyCode> keys, int frames) {
        for (KeyCode k : keys) input().FeedKey(k, true);
        Frames(frames);
        for (KeyCode k : keys) input().FeedKey(k, false);
    }
};

TEST(BoatControls, WPushesAlongTheFlattenedNoseAndPitches) {
    KeyBoat t;
    t.body->transform().SetEulerAngles({-20, 0, 0});  // bow up: the push stays horizontal
    t.Frames();
    t.Hold({KeyCode::W}, 10);
    const glm::vec3 v = t.body->velocity();
    // The expected speed is 3 m/s, from 10 frames of 0.02 s each.
    EXPECT_NEAR(v.z, 15.f * 0.2f, 0.2f);  // 15 m/s^2 for 0.2 s, whatever the mass
    EXPECT_NEAR(v.y, 0.f, 1e-3f);
    // Raising the bow is a turn about the negative right axis, so the angular velocity is
    // projected onto that axis. A result of 0.2 after 0.2 s means a gain of 1 per second.
    EXPECT_NEAR(glm::dot(t.body->angularVelocity(), -t.body->transform().right()), 0.2f, 0.03f);
}

// The two pushes are opposite and cancel, but both keys pitch the boat in the same direction:
// twice the 0.2 of the W test gives 0.4.
TEST(BoatControls, WAndSTogetherPushNowhereButPitchTwiceAsHard) {
    KeyBoat t;
    t.Hold({KeyCode::W, KeyCode::S}, 10);
    EXPECT_NEAR(glm::length(t.body->velocity()), 0.f, 1e-3f);
    EXPECT_NEAR(glm::dot(t.body->angularVelocity(), -t.body->transform().right()), 0.4f, 0.05f);
}

TEST(BoatControls, DAndATurnWithATorqueThatDependsOnMass) {
    float rates[2];
    for (int i = 0; i < 2; ++i) {
        KeyBoat t;
        // The second boat is four times as heavy. With a torque that ignores mass it turns more
        // slowly, and the check below asks for less than half the rate.
        t.body->mass = i == 0 ? 500.f : 2000.f;
        t.Hold({KeyCode::D}, 5);
        rates[i] = t.body->angularVelocity().y;
    }
    EXPECT_GT(rates[0], 0.f);  // right
    EXPECT_GT(rates[0], rates[1] * 2.f);
    KeyBoat left;
    left.Hold({KeyCode::A}, 5);
    EXPECT_LT(left.body->angularVelocity().y, 0.f);
}

TEST(BoatMobileController, MovesRelativeToTheMainCameraOrTheWorld) {
    for (bool with_camera : {false, true}) {
        SCOPED_TRACE(with_camera);
        World t;
        BoatMobileController* control = nullptr;
        t.Boot([&](Scene& s) {
            if (with_camera) {
                GameObject& cam = s.CreateObject("Camera");
                cam.SetTag("MainCamera");
                cam.AddComponent<Camera>();
                // The downward pitch of 30 degrees must be flattened out of the result; only the
                // yaw of 90 counts.
                cam.transform().SetEulerAngles({30, 90, 0});  // looking down towards +x
            }
            control = &s.CreateObject("Boat").AddComponent<BoatMobileController>();
        });
        control->VInput = 1.f;
        control->HInput = 0.5f;
        t.Frames(2);
        // With the camera, forward is +x and right is -z, so 1 forward and 0.5 right give (1, 0,
        // -0.5). Without it, forward is +z and right is +x. Either vector is longer than 1, so the
        // inputs are not normalised.
        const glm::vec3 expected = with_camera ? glm::vec3{1, 0, -0.5f} : glm::vec3{0.5f, 0, 1};
        EXPECT_NEAR(glm::distance(control->moveVector(), expected), 0.f, 1e-4f);
    }
}

TEST(BoatInput, CopiesTheStickIntoTheMobileControls) {
    World t;
    BoatInput* in = nullptr;
    Joystick* stick = nullptr;
    t.Boot([&](Scene& s) {
        stick = &s.CreateObject("Stick").AddComponent<Joystick>();
        GameObject& go = s.CreateObject("Boat");
        go.AddComponent<BoatMobileController>();
        in = &go.AddComponent<BoatInput>();
        in->LeftJoystick = stick;
    });
    t.Frames();
    stick->SetEnabled(false);  // holds its value for the test
    // The two values differ in size and sign, so swapped or flipped axes would show. Both are
    // exact in binary, which allows the EXPECT_EQ checks.
    stick->value = {-0.25f, 0.75f};
    t.Frames();
    // The test never sets Control; the component has to find the controller on its own object.
    EXPECT_EQ(in->Control->HInput, -0.25f);
    EXPECT_EQ(in->Control->VInput, 0.75f);
}

TEST(BoatPlaceholder, FollowsItsTargetAndKeepsItsRotation) {
    World t;
    GameObject* target = nullptr;
    BoatPlaceholder* glue = nullptr;
    t.Boot([&](Scene& s) {
        target = &s.CreateObject("Target");
        GameObject& go = s.CreateObject("Glued");
        // The target keeps a yaw of 0, so a glued object that also copied rotation would lose its
        // 45 degrees.
        go.transform().SetEulerAngles({0, 45, 0});
        glue = &go.AddComponent<BoatPlaceholder>();
        glue->target = target;
    });
    target->transform().SetPosition({3, 1, -2});
    t.Frames();
    EXPECT_EQ(glue->transform().position(), glm::vec3(3, 1, -2));
    EXPECT_NEAR(glue->transform().eulerAngles().y, 45.f, 1e-3f);
    t.scene().Destroy(*target);
    t.Frames(2);  // an absent target leaves it where it is
    EXPECT_EQ(glue->transform().position(), glm::vec3(3, 1, -2));
}

}  // namespace
}  // namespace ts
