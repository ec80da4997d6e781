/*
 * Checks the conventions that other code builds on: the axes and rotation order of transforms,
 * what a change of hierarchy does to activity and component lookups, and how raw input becomes
 * keys, axes and touches. The transform and hierarchy tests work in a booted but empty scene. The
 * input tests need no engine: they feed events, call BeginFrame, read the state and close with
 * EndFrame, and that order decides what counts as new in a frame.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "tests/platform/engine/engine_fixture.h"

namespace ts {
namespace {

// Compares component by component with an absolute tolerance of 1e-4, which absorbs the rounding
// of quaternion products.
void ExpectVec(glm::vec3 a, glm::vec3 b, const char* what) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, 1e-4f))) << what << ": " << a.x << "," << a.y << "," << a.z;
}

TEST(Transform, AxesAndEulerOrderZThenXThenY) {
    testing::EngineFixture f;
    f.Boot([](Scene&) {});
    Transform& t = f.scene().CreateObject("t").transform();
    ExpectVec(t.forward(), {0, 0, 1}, "forward is +Z");
    t.SetEulerAngles({0, 90, 0});
    ExpectVec(t.forward(), {1, 0, 0}, "yaw 90 turns forward to +X (left-handed)");
    t.SetEulerAngles({90, 0, 0});
    ExpectVec(t.forward(), {0, -1, 0}, "pitch 90 looks down");
    // Z then X then Y: roll first, so the up vector ends up leaning along the yawed right axis.
    t.SetEulerAngles({30, 40, 50});
    // A quaternion product acts from right to left, so the 50 degree roll is applied first, then
    // the 30 degree pitch, then the 40 degree yaw.
    glm::quat expected = glm::angleAxis(glm::radians(40.f), glm::vec3(0, 1, 0)) *
                         glm::angleAxis(glm::radians(30.f), glm::vec3(1, 0, 0)) *
                         glm::angleAxis(glm::radians(50.f), glm::vec3(0, 0, 1));
    ExpectVec(t.up(), expected * glm::vec3(0, 1, 0), "composition order");
    // Pitch is the middle angle and lies within 90 degrees of zero, so the same three angles can
    // come back.
    ExpectVec(t.eulerAngles(), {30, 40, 50}, "euler round trip");
}

struct Part : Component {};

// Both answers are kept between structure changes: each change below must reach them at once.
TEST(Hierarchy, ActivityAndChildComponentsFollowEveryStructureChange) {
    testing::EngineFixture f;
    f.Boot([](Scene&) {});
    GameObject& car = f.scene().CreateObject("car");
    GameObject& axle = f.scene().CreateObject("axle", &car.transform());
    GameObject& wheel = f.scene().CreateObject("wheel", &axle.transform());
    GameObject& shed = f.scene().CreateObject("shed");
    wheel.AddComponent<Part>();
    // One lookup object serves the whole test, so an answer kept from an earlier call would show
    // up as a wrong count.
    ChildComponents<Part> parts;
    EXPECT_EQ(parts.Of(car).size(), 1u);
    EXPECT_TRUE(wheel.activeInHierarchy());

    car.SetActive(false);
    EXPECT_FALSE(wheel.activeInHierarchy());
    EXPECT_TRUE(parts.Of(car).empty());
    car.SetActive(true);
    EXPECT_TRUE(wheel.activeInHierarchy());
    axle.AddComponent<Part>();
    EXPECT_EQ(parts.Of(car).size(), 2u);

    shed.SetActive(false);
    // The wheel takes on the inactivity of its new parent, and the car keeps just the axle's part.
    wheel.transform().SetParent(&shed.transform());
    EXPECT_FALSE(wheel.activeInHierarchy());
    EXPECT_EQ(parts.Of(car).size(), 1u);
    wheel.transform().SetParent(&axle.transform());
    EXPECT_TRUE(wheel.activeInHierarchy());
    EXPECT_EQ(parts.Of(car).size(), 2u);
    EXPECT_TRUE(parts.Of(shed).empty()) << "another root is its own answer";

    // The destroyed part drops out of the count at once, before a frame has ended, and the count
    // is the same after the frame.
    f.scene().Destroy(*wheel.GetComponent<Part>());
    EXPECT_EQ(parts.Of(car).size(), 1u);
    f.Frames(1);
    EXPECT_EQ(parts.Of(car).size(), 1u);
}

TEST(Transform, ReparentingKeepsTheWorldPoseAndChildrenFollow) {
    testing::EngineFixture f;
    f.Boot([](Scene&) {});
    Transform& parent = f.scene().CreateObject("p").transform();
    Transform& child = f.scene().CreateObject("c").transform();
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    child.SetPosition({10, 0, 5});
    child.SetParent(&parent);
    ExpectVec(child.position(), {10, 0, 5}, "world stays");
    // The child lies 5 m along world +Z from the parent. A yaw of 90 turns the parent's own +X to
    // world -Z, so the offset reads as -5 on local X.
    ExpectVec(child.localPosition(), {-5, 0, 0}, "local in the turned parent");
    // World space matters here: along the parent's own axes the same step would go to world +X.
    parent.Translate({0, 0, 1}, Space::World);
    ExpectVec(child.position(), {10, 0, 6}, "child follows");
    child.SetParent(&child);  // refused
    EXPECT_EQ(child.parent(), &parent);
    parent.SetParent(&child);  // refused: would make a loop
    EXPECT_EQ(parent.parent(), nullptr);
}

TEST(Input, KeysReadDownForExactlyOneFrameAndAxesRampAndSnap) {
    Input input;
    input.FeedKey(KeyCode::RightArrow, true);
    input.BeginFrame(0.1f);
    EXPECT_TRUE(input.GetKeyDown(KeyCode::RightArrow));
    EXPECT_TRUE(input.GetKey(KeyCode::RightArrow));
    // The axis climbs by 3 per second: 0.1 s gives 0.3, and the next 0.5 s would give 1.8 but is
    // held at 1.
    EXPECT_NEAR(input.GetAxis("Horizontal"), 0.3f, 1e-5);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 1.f);
    input.EndFrame();
    input.BeginFrame(0.5f);
    EXPECT_FALSE(input.GetKeyDown(KeyCode::RightArrow));
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 1.f);
    input.EndFrame();
    input.FeedKey(KeyCode::RightArrow, false);
    input.FeedKey(KeyCode::LeftArrow, true);
    // The axis stood at 1. Without the snap it would only have come down to 0.7 in this frame.
    input.BeginFrame(0.1f);
    EXPECT_TRUE(input.GetKeyUp(KeyCode::RightArrow));
    EXPECT_NEAR(input.GetAxis("Horizontal"), -0.3f, 1e-5) << "reversing snaps through zero";
    input.EndFrame();
    // Stick and on-screen values count as soon as they are fed, without a new BeginFrame. The
    // order is stick, then on-screen control, then keys, and a source at zero gives way to the
    // next.
    input.FeedStick("Horizontal", 0.1f);
    EXPECT_NEAR(input.GetAxis("Horizontal"), -0.3f, 1e-5) << "inside the dead zone the keys win";
    input.FeedStick("Horizontal", 0.8f);
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.8f);
    input.FeedControlAxis("Horizontal", 0.5f);
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.8f) << "the gamepad wins over an on-screen control";
    input.FeedStick("Horizontal", 0.f);
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.5f) << "an on-screen control wins over the keys";
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 0.5f);
    input.FeedControlAxis("Horizontal", 0.f);
    EXPECT_NEAR(input.GetAxis("Horizontal"), -0.3f, 1e-5);
    EXPECT_FLOAT_EQ(input.GetAxis("No Such Axis"), 0.f);
}

TEST(Input, TapBetweenFramesStillReadsAsDownAndTouchesHavePhases) {
    Input input;
    input.FeedKey(KeyCode::Return, true);
    // Press and release both arrive before the frame begins, so the key is down for this frame yet
    // not held.
    input.FeedKey(KeyCode::Return, false);
    input.BeginFrame(0.016f);
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Return));
    EXPECT_FALSE(input.GetKey(KeyCode::Return));
    input.EndFrame();

    input.FeedTouch(0, TouchPhase::Began, {100, 200});
    input.BeginFrame(0.016f);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(input.GetMouseButtonDown(0)) << "a finger drives the pointer";
    input.EndFrame();
    input.FeedTouch(0, TouchPhase::Moved, {110, 190});
    input.BeginFrame(0.016f);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    // The finger went from (100, 200) to (110, 190). Screen y shrinks upwards, so the delta of -10
    // becomes +1 on the axis, a scale of 0.1.
    EXPECT_EQ(input.GetTouch(0).deltaPosition, glm::vec2(10, -10));
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), 1.f) << "moving up the screen is positive";
    input.EndFrame();
    input.BeginFrame(0.016f);
    // No touch event was fed for this frame, and the finger still counts as present.
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    input.EndFrame();
    // An ended touch stays readable for one frame, so its release can be seen, and is gone in the
    // next.
    input.FeedTouch(0, TouchPhase::Ended, {110, 190});
    input.BeginFrame(0.016f);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    input.EndFrame();
    input.BeginFrame(0.016f);
    EXPECT_EQ(input.touchCount(), 0);
}

TEST(Input, KeyNamesRoundTripWithAliases) {
    // Starts at 1, so the value 0 is left out of the round trip.
    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k) {
        auto key = static_cast<KeyCode>(k);
        EXPECT_EQ(KeyFromName(KeyName(key)), key) << KeyName(key);
    }
    EXPECT_EQ(KeyFromName("enter"), KeyCode::Return);
    EXPECT_EQ(KeyFromName("Left"), KeyCode::LeftArrow);
    EXPECT_EQ(KeyFromName("7"), KeyCode::Alpha7);
    EXPECT_EQ(KeyFromName("Nope"), std::nullopt);
}

}  // namespace
}  // namespace ts
