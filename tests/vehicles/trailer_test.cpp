/*
 * Exercises a towed trailer, the hitch that joins it to a car and the pick-up area that swaps
 * cameras. One fixture builds a trailer with separate wheel colliders and models, the other a
 * trigger area with a tagged car and an untagged van. The tests move bodies by writing their
 * transforms and then run frames, because the results they check appear only after the engine has
 * stepped.
 */
#include "vehicles/city/trailer.h"

#include <gtest/gtest.h>

#include "kits/parking/camera_switcher.h"
#include "kits/parking/direction_indicator.h"
#include "platform/physics/joint.h"
#include "tests/platform/physics/physics_fixture.h"
#include "tests/vehicles/world_fixture.h"
#include "vehicles/city/trailer_camera.h"
#include "vehicles/city/trailer_hitch.h"

namespace ts {
namespace {

// A two-axle trailer on the ground at the origin, its kingpin 3 m ahead of its centre.
struct Yard : testing::World {
    // These pointers stay null until Build has run inside Boot, and they refer to objects owned by
    // the scene.
    GameObject* trailer_object = nullptr;
    Trailer* trailer = nullptr;
    BallJoint* joint = nullptr;
    std::vector<GameObject*> models;
    // Kept apart from the four colliders so that a test can ask for a surplus model; Build reads
    // it, so it has to be set before Boot.
    int wheel_models = 4;

    void Build(Scene& s) {
        testing::AddGround(s);
        trailer_object = &s.CreateObject("Trailer");
        trailer_object->transform().SetPosition({0, 0.8f, 0});
        auto& body = trailer_object->AddComponent<Rigidbody>();
        body.mass = 800.f;
        trailer_object->AddComponent<BoxCollider>().size = {2, 1, 5};
        trailer_object->AddComponent<DirectionIndicator>();
        joint = &trailer_object->AddComponent<BallJoint>();
        // With the trailer at the origin and unrotated, this puts the kingpin at z = 3.
        joint->anchor = {0, 0, 3};
        trailer = &trailer_object->AddComponent<Trailer>();
        trailer->centerOfMass = {0, -0.3f, 0.2f};
        for (glm::vec3 at : {glm::vec3{-1, -0.3f, -1.5f}, glm::vec3{1, -0.3f, -1.5f},
                             glm::vec3{-1, -0.3f, 1.5f}, glm::vec3{1, -0.3f, 1.5f}}) {
            GameObject& w = s.CreateObject("Wheel", &trailer_object->transform());
            w.transform().SetLocalPosition(at);
            trailer->Wheel_Colliders.push_back(&w.AddComponent<WheelCollider>());
        }
        for (int i = 0; i < wheel_models; ++i) {
            // The models get no parent, unlike the colliders, so they do not ride along with the
            // trailer: a model that matches its collider was moved there by code.
            models.push_back(&s.CreateObject("WheelModel"));
            trailer->Wheel_Transforms.push_back(models.back());
        }
    }
};

TEST(Trailer, StartSetsTheCentreOfMassAndSmoothsTheBody) {
    Yard t;
    t.Boot([&](Scene& s) { t.Build(s); });
    t.Frames();
    Rigidbody* body = t.trailer_object->GetComponent<Rigidbody>();
    EXPECT_EQ(body->centerOfMass(), glm::vec3(0, -0.3f, 0.2f));
    EXPECT_EQ(body->interpolation, RigidbodyInterpolation::Interpolate);
}

TEST(Trailer, WheelModelsFollowTheirCollidersAndExtraModelsStayPut) {
    Yard t;
    t.wheel_models = 5;
    t.Boot([&](Scene& s) { t.Build(s); });
    t.Frames(20);
    // Models and colliders pair up by index, so model 0 is compared with collider 0 and so on up
    // to 3.
    for (int i = 0; i < 4; ++i) {
        glm::vec3 p;
        glm::quat q;
        t.trailer->Wheel_Colliders[i]->GetWorldPose(p, q);
        EXPECT_NEAR(glm::distance(t.models[i]->transform().position(), p), 0.f, 1e-4f) << i;
    }
    // Index 4 has no collider to copy from, so this model must still be at the origin, where it
    // was created.
    EXPECT_EQ(t.models[4]->transform().position(), glm::vec3(0));
}

TEST(Trailer, HitchedGroundedWheelsRollAndAirborneOnesGetNoTorque) {
    Yard t;
    t.Boot([&](Scene& s) { t.Build(s); });
    // The trailer starts above its resting height, and the torque check below needs wheels that
    // touch the ground.
    t.Frames(30);  // settled on its wheels
    t.trailer->SetActive(true);
    t.Frames();
    for (auto& w : t.trailer->Wheel_Colliders) EXPECT_EQ(w->motorTorque, Trailer::kRollingTorque);
    EXPECT_TRUE(t.trailer_object->GetComponent<DirectionIndicator>()->isOn());
    EXPECT_TRUE(t.joint->enableCollision);

    // Gravity goes off first so that the lifted trailer stays at 10 m instead of falling back
    // while the frames run.
    t.trailer_object->GetComponent<Rigidbody>()->useGravity = false;
    t.trailer_object->transform().SetPosition({0, 10, 0});
    t.Frames(2);
    for (auto& w : t.trailer->Wheel_Colliders) EXPECT_EQ(w->motorTorque, 0.f);

    t.trailer->SetActive(false);
    // A marker torque written by hand after the release. If it survives the frame, the inactive
    // trailer writes nothing to its wheels, not even zero.
    for (auto& w : t.trailer->Wheel_Colliders) w->motorTorque = 7.f;
    t.Frames();
    for (auto& w : t.trailer->Wheel_Colliders) EXPECT_EQ(w->motorTorque, 7.f);  // left alone
    EXPECT_FALSE(t.trailer_object->GetComponent<DirectionIndicator>()->isOn());
    EXPECT_FALSE(t.joint->enableCollision);
}

// Follows one tow from start to end: refusal while the car is far off, hitching at close range,
// pulling, and a delivery that releases the joint. Deliver succeeds only between a successful
// Hitch and the delivery itself.
TEST(TrailerHitch, HitchesToANearbyPlayerCarAndDeliversOnlyWhileHitched) {
    Yard t;
    TrailerHitch* hitch = nullptr;
    GameObject* car = nullptr;
    t.Boot([&](Scene& s) {
        t.Build(s);
        // The kingpin is at z = 3, so a car at z = 20 is about 17 m from it; the later move to z =
        // 5.5 brings that down to about 2.5 m.
        car = &testing::AddBody(s, "Car", {0, 0.8f, 20}, "Player");
        hitch = &s.CreateObject("Hitch").AddComponent<TrailerHitch>();
        hitch->trailer = t.trailer;
        hitch->joint = t.joint;
    });
    t.Frames();
    EXPECT_FALSE(t.joint->enabled());
    int delivered = 0;
    // Counts the event separately from the hitch's own deliveries field, so both can be checked to
    // move together.
    hitch->onDelivered.AddListener([&] { ++delivered; });
    EXPECT_FALSE(hitch->Deliver());  // nothing towed yet
    EXPECT_FALSE(hitch->Hitch());    // too far away
    EXPECT_FALSE(hitch->hitched());

    car->transform().SetPosition({0, 0.8f, 5.5f});
    t.Frames();
    EXPECT_TRUE(hitch->Hitch());
    EXPECT_TRUE(hitch->hitched());
    EXPECT_TRUE(t.joint->enabled());
    EXPECT_EQ(t.joint->connectedBody.get(), car->GetComponent<Rigidbody>());

    // Towed: the car pulls the trailer along.
    car->GetComponent<Rigidbody>()->mass = 1500.f;
    for (int i = 0; i < 25; ++i) {
        // The car has no wheels or motor, and the trailer's mass slows it through the joint, so
        // its speed is set again before each frame.
        car->GetComponent<Rigidbody>()->SetVelocity({0, 0, 4});
        t.Frames();
    }
    EXPECT_GT(t.trailer_object->transform().position().z, 1.f);

    EXPECT_TRUE(hitch->Deliver());
    EXPECT_FALSE(hitch->hitched());
    EXPECT_FALSE(t.joint->enabled());
    EXPECT_EQ(hitch->deliveries, 1);
    EXPECT_EQ(delivered, 1);
    // The first delivery unhitched the trailer, so a repeat must fail and leave the count at 1.
    EXPECT_FALSE(hitch->Deliver());
    EXPECT_EQ(hitch->deliveries, 1);
}

// A pick-up area at the origin with two cameras, a help arrow and hidden checkpoints.
struct PickUp : testing::World {
    CameraSwitcher* switcher = nullptr;
    GameObject *car = nullptr, *other = nullptr, *arrow = nullptr, *points = nullptr;
    GameObject* cams[2] = {};

    PickUp() {
        Boot([this](Scene& s) {
            GameObject& rig = s.CreateObject("Cameras");
            switcher = &rig.AddComponent<CameraSwitcher>();
            for (int i = 0; i < 2; ++i) {
                cams[i] = &s.CreateObject("Cam" + std::to_string(i));
                switcher->cameras.push_back(cams[i]);
            }
            arrow = &s.CreateObject("HelpArrow");
            points = &s.CreateObject("CheckPoints");
            car = &testing::AddBody(s, "Car", {30, 0, 0}, "Player");
            other = &testing::AddBody(s, "Van", {-30, 0, 0});
            // The box is 6 m wide around the origin and so spans x from -3 to 3: a car at x = 1 is
            // inside, one at x = 30 is well outside.
            auto& area = testing::AddVolume(s, "PickUp", {0, 0, 0}, {6, 4, 6}).AddComponent<TrailerCamera>();
            area.cameraIndex = 1;
            area.helpArrow = arrow;
            area.checkPoints = points;
        });
        // One frame runs before a test body starts, so the checkpoints are already hidden by then.
        Frames();
    }
};

TEST(TrailerCamera, ThePlayersArrivalShowsTheJobCameraEveryTimeAndRemovesTheArrowOnce) {
    PickUp t;
    EXPECT_FALSE(t.points->activeSelf());
    // The van carries no Player tag. It is left in the area for the rest of the test, so the
    // camera must come back when the car leaves even with another body still inside.
    t.other->transform().SetPosition({0, 0, 0});  // not the player
    t.Frames();
    EXPECT_EQ(t.switcher->current(), 0);
    EXPECT_NE(t.scene().Find("HelpArrow"), nullptr);

    // The second visit finds the arrow already removed, so it also checks that entering works
    // without one.
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        t.car->transform().SetPosition({1, 0, 0});
        t.Frames();
        EXPECT_EQ(t.switcher->current(), 1);
        EXPECT_TRUE(t.cams[1]->activeSelf());
        EXPECT_FALSE(t.cams[0]->activeSelf());
        EXPECT_FALSE(t.switcher->allowChange);
        EXPECT_TRUE(t.points->activeSelf());
        EXPECT_EQ(t.scene().Find("HelpArrow"), nullptr);

        t.switcher->NextCamera();  // locked: the player cannot switch away
        EXPECT_EQ(t.switcher->current(), 1);

        t.car->transform().SetPosition({30, 0, 0});
        t.Frames();
        EXPECT_EQ(t.switcher->current(), 0);
        EXPECT_TRUE(t.switcher->allowChange);
        EXPECT_TRUE(t.points->activeSelf());
    }
}

}  // namespace
}  // namespace ts
