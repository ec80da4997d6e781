#include <gtest/gtest.h>

#include <string>

#include <glm/geometric.hpp>

#include "garage/car_selector.h"
#include "kits/drive/drive_controller.h"
#include "platform/engine/engine.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/button.h"
#include "core/scene_names.h"
#include "scenes/game_scenes.h"
#include "vehicles/city/trailer_hitch.h"

namespace ts {
namespace {

// The real city, built headless on an in-memory store, with the player's car on the drive kit.
struct CityScene : ::testing::Test {
    Engine engine{EngineConfig{11}};

    void SetUp() override { CarSelector::ResetStatics(); }
    void Boot() {
        RegisterGameScenes(engine);
        ASSERT_TRUE(engine.Boot(kCityScene));
        Frames(30);
        ASSERT_NE(Car(), nullptr);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.f / 60);
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }
    Scene& scene() { return engine.activeScene(); }
    GameObject& Object(const std::string& name) {
        GameObject* o = scene().FindIncludingInactive(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    GameObject* Car() { return scene().FindWithTag("Player"); }
    DriveController& Drive() { return *Car()->GetComponent<DriveController>(); }
    void Press(const std::string& name) {
        Button* b = Object(name).GetComponent<Button>();
        ASSERT_TRUE(b && b->Press()) << name;
        Frames(1);
    }
    // Puts the car, at rest, at an object's place and heading.
    void PlaceCar(const std::string& at) {
        Transform& place = Object(at).transform();
        Car()->transform().SetPositionAndRotation(place.position() + glm::vec3(0.f, 0.3f, 0.f), place.rotation());
        Rigidbody* body = Car()->GetComponent<Rigidbody>();
        body->SetVelocity(glm::vec3(0.f));
        body->SetAngularVelocity(glm::vec3(0.f));
        Frames(30);
    }
    void StartEngine() {
        Press("EngineStartButton");
        Seconds(1.5f);
        ASSERT_TRUE(Drive().engineRunning());
    }
};

// A car towing the job's trailer pulls away at a walking pace within a second and reaches town
// speed; the trailer stays on its short coupling behind the car.
TEST_F(CityScene, AHitchedTrailerIsTowedAwayAtTownSpeed) {
    Boot();
    StartEngine();
    PlaceCar("TrailerPickUp");
    Press("TrailerHitchButton");
    TrailerHitch& hitch = *Object("TrailerJob").GetComponent<TrailerHitch>();
    ASSERT_TRUE(hitch.hitched());
    Frames(10);
    engine.input().FeedKey(KeyCode::W, true);
    Seconds(1.f);
    EXPECT_GE(Drive().speedKmh(), 5.f) << "a walking pace within a second";
    Seconds(4.f);  // the street ahead ends in a kerb some 40 m on
    EXPECT_GE(Drive().speedKmh(), 25.f) << "town speed within five seconds";
    engine.input().FeedKey(KeyCode::W, false);
    Joint& joint = *Object("JobTrailer").GetComponent<Joint>();
    const glm::vec3 kingpin = joint.transform().TransformPoint(joint.anchor);
    const glm::vec3 tow = Car()->transform().TransformPoint(joint.connectedAnchor);
    EXPECT_LT(glm::distance(kingpin, tow), 0.3f) << "held on the coupling";
    EXPECT_LT(glm::distance(kingpin, Car()->transform().position()), 4.f) << "right behind the car";
}

}  // namespace
}  // namespace ts
