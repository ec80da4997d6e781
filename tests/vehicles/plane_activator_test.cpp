/*
 * Starts a parked plane by trigger or by direct call and counts frames until it shuts down, then
 * checks which placed vehicle a stored choice leaves visible. The trigger path sets a start flag
 * that lets the countdown run, while the direct call switches the same flight components on and
 * leaves that flag alone. Shutdown depends on the countdown landing on zero, so the tests step
 * exact numbers of frames.
 */
#include "vehicles/city/plane_activator.h"

#include <gtest/gtest.h>

#include "garage/car_selector.h"
#include "tests/vehicles/world_fixture.h"
#include "vehicles/city/car_s_pawner.h"

namespace ts {
namespace {

// A parked plane (no gravity) with its trigger, and a marker body tagged "PlaneActivator".
struct Airfield : testing::World {
    GameObject* plane = nullptr;
    PlaneActivator* activator = nullptr;
    TriggerAnimator* wings = nullptr;
    GameObject* marker = nullptr;
    GameObject* stranger = nullptr;

    // The parameter is the countdown in frames, not seconds; a test passes a small or fractional
    // value to reach the edge cases.
    explicit Airfield(float frames = 7500.f) {
        Boot([this, frames](Scene& s) {
            plane = &testing::AddVolume(s, "Plane", {0, 0, 0}, {6, 3, 6});
            plane->AddComponent<Rigidbody>().isKinematic = true;
            // Both flight components start disabled, so flying() is false until the activator
            // enables them.
            plane->AddComponent<AirplaneController>().SetEnabled(false);
            plane->AddComponent<AirplaneAxis>().SetEnabled(false);
            wings = &plane->AddComponent<TriggerAnimator>();
            wings->extraTriggers = {"WingOn", "WingOff"};
            activator = &plane->AddComponent<PlaneActivator>();
            activator->anim = wings;
            activator->time = frames;
            marker = &testing::AddBody(s, "Pilot", {0, 0, 30}, "PlaneActivator");
            stranger = &testing::AddBody(s, "Walker", {0, 0, -30});
        });
        Frames();
    }
    // Both components must be on, so a start that enabled just one of them would fail the checks.
    bool flying() const {
        return plane->GetComponent<AirplaneController>()->enabled() &&
               plane->GetComponent<AirplaneAxis>()->enabled();
    }
};

TEST(PlaneActivator, TheTriggerStartsAFlightThatEndsExactly7500FramesLater) {
    Airfield t;
    t.stranger->transform().SetPosition({0, 0, 0});  // untagged: nothing happens
    t.Frames();
    EXPECT_FALSE(t.flying());
    EXPECT_FALSE(t.activator->start);

    t.marker->transform().SetPosition({0, 0, 1});
    t.Frames();  // the trigger comes before this frame's countdown step
    EXPECT_TRUE(t.flying());
    EXPECT_TRUE(t.activator->start);
    EXPECT_EQ(t.wings->lastTrigger(), "WingOn");
    // The trigger frame already took 7500 to 7499, so 7498 more leave 1. The next frame reaches 0
    // and shuts the plane down.
    t.Frames(7498);
    EXPECT_TRUE(t.flying());
    EXPECT_EQ(t.activator->time, 1.f);
    t.Frames();
    EXPECT_FALSE(t.flying());
    EXPECT_EQ(t.wings->lastTrigger(), "WingOff");
    EXPECT_EQ(t.plane->GetComponent<Rigidbody>()->angularDrag, PlaneActivator::kParkedAngularDrag);

    // Counting on below zero: a second activation is never shut down.
    t.activator->PlaneActivate();
    // The start flag is still set, so time goes on from 0 to below zero. It does not meet zero
    // again, and the plane stays up.
    t.Frames(50);
    EXPECT_TRUE(t.flying());
    EXPECT_LT(t.activator->time, 0.f);
}

TEST(PlaneActivator, AHalfFrameCountdownNeverShutsDown) {
    Airfield t(0.5f);
    // The countdown goes from 0.5 to -0.5 and steps over zero, so no shutdown comes. A trigger
    // count of 1 shows that WingOn was sent and WingOff was not.
    t.marker->transform().SetPosition({0, 0, 1});
    t.Frames(200);
    EXPECT_TRUE(t.flying());
    EXPECT_EQ(t.wings->triggerCount(), 1);
}

TEST(PlaneActivator, TheButtonFliesWithoutACountdown) {
    Airfield t(3.f);
    testing::LogLines log;
    t.activator->PlaneActivate();
    // Ten frames are more than the countdown of 3, so a running timer would have ended the flight
    // by now.
    t.Frames(10);
    EXPECT_TRUE(t.flying());
    EXPECT_FALSE(t.activator->start);
    EXPECT_EQ(t.activator->time, 3.f);
    EXPECT_EQ(log.Count("OK"), 1);
}

TEST(CarSPawner, ShowsTheChosenPlacedVehicle) {
    struct Case {
        int choice;
        bool hino, hyundai, truck, trailer;
    };
    // 2 shows the truck with its trailer; an unknown value leaves the scene as built (all shown).
    for (Case c : {Case{0, true, false, false, false}, Case{1, false, true, false, false},
                   Case{2, false, false, true, true}, Case{5, true, true, true, true}}) {
        SCOPED_TRACE(c.choice);
        // The choice must be set before Boot, which is when the spawner copies it into
        // CarSelected. The statics are reset right after Boot, and the copy still has to match the
        // choice.
        CarSelector::ToLevelCar = c.choice;
        testing::World t;
        GameObject *hino = nullptr, *hyundai = nullptr, *truck = nullptr, *trailer = nullptr;
        CarSPawner* spawner = nullptr;
        t.Boot([&](Scene& s) {
            hino = &s.CreateObject("Hino");
            hyundai = &s.CreateObject("Hyundai");
            truck = &s.CreateObject("Truck");
            trailer = &s.CreateObject("TruckTrailer");
            spawner = &s.CreateObject("Spawner").AddComponent<CarSPawner>();
            spawner->Hino1j = hino;
            spawner->Hundai = hyundai;
            spawner->Truck = truck;
            spawner->TruckTrailer = trailer;
        });
        CarSelector::ResetStatics();
        t.Frames();
        EXPECT_EQ(spawner->CarSelected, c.choice);
        EXPECT_EQ(hino->activeSelf(), c.hino);
        EXPECT_EQ(hyundai->activeSelf(), c.hyundai);
        EXPECT_EQ(truck->activeSelf(), c.truck);
        EXPECT_EQ(trailer->activeSelf(), c.trailer);
    }
}

}  // namespace
}  // namespace ts
