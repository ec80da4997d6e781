/*
 * Drives the boat dock through parking, walking, sailing and going back to the car. SetUp builds
 * the scene and passes the dock hooks for what to switch off while the car is parked; the tests
 * then place the car, feed keys and look up the dock's objects by name. Parking needs the car to
 * stand in the bay for a while, and after BackToCar it has to leave the bay before it can be
 * parked again. Each test gets a fresh engine.
 */
#include "scenes/city/boat_dock.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "kits/character/walking_character.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "vehicles/city/switch_mode.h"

namespace ts {
namespace {

// The dock on flat ground with a stand-in for the player's car: a body tagged "Player", the
// city's camera and a canvas the car brings along.
struct Dock : ::testing::Test {
    Engine engine{EngineConfig{3}};
    BoatDock* dock = nullptr;
    GameObject* car = nullptr;
    GameObject* car_camera = nullptr;
    GameObject* car_buttons = nullptr;
    GameObject* controls = nullptr;
    bool can_control = true;

    void SetUp() override {
        engine.scenes().Register({"Test", [this](Scene& s) {
                                      // One unit thick and centred at -0.5, so its top lies at
                                      // height zero.
                                      GameObject& ground = s.CreateObject("Ground");
                                      ground.transform().SetPosition({0.f, -0.5f, 0.f});
                                      ground.AddComponent<BoxCollider>().size = {200.f, 1.f, 200.f};
                                      car_camera = &s.CreateObject("Main Camera");
                                      car_camera->SetTag("MainCamera");
                                      car_camera->AddComponent<Camera>();
                                      car_buttons = &s.CreateObject("CarButtons");
                                      controls = &s.CreateObject("Controls");
                                      car = &s.CreateObject("Car");
                                      car->SetTag("Player");
                                      // Well away from the dock, so no test begins with the car in
                                      // the bay.
                                      car->transform().SetPosition({0.f, 0.f, -60.f});
                                      Rigidbody& body = car->AddComponent<Rigidbody>();
                                      // Without gravity the car stays at the height where a test
                                      // puts it.
                                      body.useGravity = false;
                                      GameObject& root = s.CreateObject("Harbour");
                                      BoatDockHooks hooks;
                                      // Only records the flag, so a test can tell whether the dock
                                      // has taken control from the driver or given it back.
                                      hooks.setCanControl = [this](GameObject&, bool on) {
                                          can_control = on;
                                      };
                                      hooks.hideWhileDocked = {controls};
                                      // Objects can be given by name as well as by pointer; the
                                      // second name matches nothing and must do no harm.
                                      hooks.hideNamedWhileDocked = {"CarButtons", "NoSuchObject"};
                                      dock = &BuildBoatDock(s, root.transform(), {10.f, 0.f, 0.f}, hooks);
                                  }});
        // A fatal failure in SetUp makes GoogleTest skip the test body, which would otherwise use
        // null pointers.
        ASSERT_TRUE(engine.Boot("Test"));
        Frames(3);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(0.02f);
    }
    GameObject& Named(const char* name) {
        // Much of what the tests look up is switched off at the time, such as the cameras not in
        // use, so inactive objects have to be found too.
        GameObject* object = engine.activeScene().FindIncludingInactive(name);
        EXPECT_NE(object, nullptr) << name;
        return *object;
    }
    // Holds the car in the bay at `speed` along its heading for `frames` frames.
    void InBay(int frames, float speed = 0.f) {
        for (int i = 0; i < frames; ++i) {
            // Put back every frame, so the car stays in the bay even with a speed; the dock then
            // sees a moving car that never leaves.
            car->transform().SetPosition(Named("DockBay").transform().position());
            car->GetComponent<Rigidbody>()->SetVelocity({0.f, 0.f, speed});
            Frames(1);
        }
    }
    void Away(int frames) {
        car->transform().SetPosition({0.f, 0.f, -60.f});
        car->GetComponent<Rigidbody>()->SetVelocity({0.f, 0.f, 0.f});
        Frames(frames);
    }
    void Hold(KeyCode key, int frames) {
        engine.input().FeedKey(key, true);
        Frames(frames);
        engine.input().FeedKey(key, false);
        // One frame with the key up, so the release is seen before the next press.
        Frames(1);
    }
};

TEST_F(Dock, StoppingInTheBayParksTheCarAndTheKeysSwitchBetweenWalkingAndTheBoat) {
    EXPECT_FALSE(dock->docked());
    EXPECT_FALSE(Named("DockWalker").GetComponent<WalkingCharacter>()->enabled())
        << "no walking while driving";
    Hold(KeyCode::Alpha1, 3);
    EXPECT_TRUE(Named("DockBoat").GetComponent<Rigidbody>()->isKinematic) << "the switch waits for the dock";

    // 40 frames of 0.02 seconds: standing for 0.8 seconds is enough to park.
    InBay(40);
    ASSERT_TRUE(dock->docked());
    EXPECT_FALSE(can_control);
    EXPECT_FALSE(car_camera->activeSelf());
    EXPECT_FALSE(car_buttons->activeSelf());
    EXPECT_FALSE(controls->activeSelf());
    EXPECT_TRUE(Named("DockWalkCamera").activeSelf());
    EXPECT_EQ(Camera::Main(engine.activeScene()), Named("DockWalkCamera").GetComponent<Camera>());
    EXPECT_TRUE(Named("DockBackButton").activeSelf());
    EXPECT_TRUE(Named("DockWalker").GetComponent<WalkingCharacter>()->enabled());

    Hold(KeyCode::Alpha1, 3);
    // The boat is kinematic while moored and is handed to the physics only when the player takes
    // it.
    EXPECT_FALSE(Named("DockBoat").GetComponent<Rigidbody>()->isKinematic);
    EXPECT_TRUE(Named("DockBoatCamera").activeSelf());
    EXPECT_FALSE(Named("DockWalkCamera").activeSelf()) << "one view at a time";
    EXPECT_FALSE(Named("DockWalker").activeSelf());

    // Sail off a little, then go back to the car from the boat.
    engine.input().FeedKey(KeyCode::W, true);
    Frames(50);
    engine.input().FeedKey(KeyCode::W, false);
    const glm::vec3 berth = Named("DockMooring").transform().position();
    // Makes sure the boat really left its berth; otherwise the later check that it is moored again
    // would prove nothing.
    EXPECT_GT(glm::distance(Named("DockBoat").transform().position(), berth), 1.f);
    dock->BackToCar();
    Frames(2);
    EXPECT_FALSE(dock->docked());
    EXPECT_TRUE(can_control);
    EXPECT_TRUE(car_camera->activeSelf());
    EXPECT_TRUE(car_buttons->activeSelf());
    EXPECT_TRUE(controls->activeSelf());
    EXPECT_FALSE(Named("DockBoatCamera").activeSelf());
    EXPECT_FALSE(Named("DockWalkCamera").activeSelf());
    EXPECT_FALSE(Named("DockBackButton").activeSelf());
    EXPECT_TRUE(Named("DockBoat").GetComponent<Rigidbody>()->isKinematic);
    EXPECT_LT(glm::distance(Named("DockBoat").transform().position(), berth), 0.01f) << "moored again";
    EXPECT_TRUE(Named("DockWalker").activeSelf());
    EXPECT_LT(glm::distance(Named("DockWalker").transform().position(),
                            Named("DockStartMarker").transform().position()),
              0.1f);
    // With the switch off, the keys cannot change to the boat while the player drives.
    EXPECT_FALSE(Named("DockSwitch").GetComponent<switchMode>()->enabled());

    // Still stopped in the bay after getting back in: driving on, not parked again.
    InBay(60);
    EXPECT_FALSE(dock->docked());
    Away(5);
    InBay(40);
    EXPECT_TRUE(dock->docked()) << "parked again after leaving the bay and coming back";
}

TEST_F(Dock, ACarDrivingThroughTheBayIsNotParked) {
    // Longer than the 40 frames that park a standing car, so it is the speed that prevents
    // parking.
    InBay(60, 4.f);
    EXPECT_FALSE(dock->docked());
    EXPECT_TRUE(car_camera->activeSelf());
    EXPECT_TRUE(Named("DockHint").activeSelf()) << "the hint tells the player to stop";
    Away(3);
    EXPECT_FALSE(Named("DockHint").activeSelf());
}

TEST_F(Dock, GoingBackWithTheCarAndTheBoatGoneKeepsTheDockWorking) {
    InBay(40);
    ASSERT_TRUE(dock->docked());
    // Both are removed while docked, so going back must cope with neither a car to return to nor a
    // boat to moor.
    engine.activeScene().Destroy(*car);
    engine.activeScene().Destroy(Named("DockBoat"));
    Frames(2);
    // Asks for the boat that no longer exists; the dock must still be able to go back afterwards.
    Hold(KeyCode::Alpha1, 2);
    dock->BackToCar();
    Frames(2);
    EXPECT_FALSE(dock->docked());
    EXPECT_TRUE(car_camera->activeSelf());
    EXPECT_TRUE(Named("DockWalker").activeSelf());
}

}  // namespace
}  // namespace ts
