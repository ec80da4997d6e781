/*
 * Builds the harbour, the trailer job or the airfield alone on bare ground and plays each through
 * as a driver would. A test sets the car down at a spot, lets frames run so the area can react,
 * presses on-screen buttons or holds keys, then reads back which objects are active and where they
 * stand. Boarding a craft deactivates the car and leaving reactivates it at a marker, so the car's
 * active state is the main sign of who is being driven. Builders run before the car exists, so an
 * area has to find the car later, while frames run.
 */
#include "scenes/city/airfield.h"
#include "scenes/city/harbour.h"
#include "scenes/city/trailer_job.h"

#include <gtest/gtest.h>

#include "kits/notify/notification.h"
#include "kits/parking/camera_switcher.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "tests/platform/physics/physics_fixture.h"
#include "tests/vehicles/world_fixture.h"
#include "vehicles/city/boat_changer.h"
#include "vehicles/city/plane_activator.h"
#include "vehicles/city/trailer.h"
#include "vehicles/city/trailer_hitch.h"
#include "vehicles/city/trigger_animator.h"

namespace ts {
namespace {

// Ground, a city camera on a rig, and a stand-in player car (a floating 1500 kg box) far south.
struct City : testing::World {
    GameObject* car = nullptr;
    // Every value the harbour passed to its control hook, in call order, so a test can catch a
    // repeated call as well as a wrong one.
    std::vector<bool> canControl;

    explicit City(const std::function<void(Scene&, City&)>& build) {
        Boot([&](Scene& s) {
            testing::AddGround(s);
            GameObject& rig = s.CreateObject("CameraRig");
            GameObject& cam = s.CreateObject("Main Camera", &rig.transform());
            cam.SetTag("MainCamera");
            cam.AddComponent<Camera>();
            build(s, *this);
            // Created after `build`, so `car` is still null while an area is being built; a hook
            // that needs it must keep the City and read the member later.
            car = &testing::AddBody(s, "Car", {0, 0.8f, -60}, "Player");
            car->GetComponent<Rigidbody>()->mass = 1500.f;
        });
        Frames(2);
    }
    // Sets the car down at the spot instead of driving it there, so nothing between the two places
    // is touched. Speed is cleared so that the car does not drift on from the new spot, and two
    // frames let the area notice it.
    void DriveTo(glm::vec3 at) {
        car->transform().SetPosition(at);
        car->GetComponent<Rigidbody>()->SetVelocity({0, 0, 0});
        Frames(2);
    }
    // Finds hidden objects too, since many checks are about panels that are switched off. The name
    // must exist: a null result is reported and then dereferenced.
    GameObject& Get(const char* name) {
        GameObject* o = scene().FindIncludingInactive(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    // False when the object has no button or the button is not visible, so expecting true also
    // checks that the player could see it.
    bool Press(const char* name) {
        Button* b = Get(name).GetComponent<Button>();
        return b && b->Visible() && b->Press();
    }
};

City Harbour() {
    // The hook keeps a reference to this City, which holds because the returned temporary is
    // constructed directly in the caller's variable. Naming it as a local first and returning that
    // could leave the hook pointing at a dead object.
    return City([](Scene& s, City& c) {
        HarbourHooks hooks;
        hooks.setCanControl = [&c](GameObject&, bool on) { c.canControl.push_back(on); };
        BuildHarbour(s, nullptr, {0, 0, 0}, hooks);
    });
}

TEST(Harbour, DrivingIntoTheWaterSailsTheCarAndDrivingOutDrivesItAgain) {
    City t = Harbour();
    EXPECT_FALSE(t.Get("HarbourSailControls").activeSelf());
    t.DriveTo({0, 0.8f, 30});
    BoatChanger* changer = t.car->GetComponent<BoatChanger>();
    ASSERT_NE(changer, nullptr);
    EXPECT_TRUE(changer->boatMode());
    // Exactly one entry: the two frames spent in the water must not call the hook twice.
    EXPECT_EQ(t.canControl, std::vector<bool>{false});
    EXPECT_TRUE(t.Get("HarbourSailControls").activeSelf());
    t.Frames(5);  // sailing orbits the city camera round the car
    // The camera is a child of the rig, so a local position of zero means it sits on the rig and
    // anything else means it has been taken over.
    EXPECT_NE(t.Get("Main Camera").transform().localPosition(), glm::vec3(0));
    t.DriveTo({-30, 0.8f, -20});
    EXPECT_EQ(t.Get("Main Camera").transform().localPosition(), glm::vec3(0));  // back on its rig
    EXPECT_FALSE(changer->boatMode());
    EXPECT_EQ(t.canControl, (std::vector<bool>{false, true}));
    EXPECT_FALSE(t.Get("HarbourSailControls").activeSelf());
    // The harbour's buttons switch too, and only show near the harbour.
    EXPECT_TRUE(t.Press("HarbourToBoatButton"));
    // The car is still ashore at (-30, -20), so the button alone is enough to switch it.
    EXPECT_TRUE(changer->boatMode());
    t.DriveTo({0, 0.8f, -200});
    EXPECT_FALSE(t.Get("HarbourButtons").activeSelf());
}

TEST(Harbour, BoardingTheFerryHidesTheCarAndLeavingPutsItAtTheStartMarker) {
    City t = Harbour();
    GameObject& ferry = t.Get("Ferry");
    // Reaching this spot is enough to board; no button is pressed.
    t.DriveTo({20, 0.8f, -4});
    EXPECT_FALSE(t.car->activeSelf());
    EXPECT_TRUE(t.Get("FerryCanvas").activeSelf());
    EXPECT_EQ(t.Get("FerryDoor1").GetComponent<TriggerAnimator>()->lastTrigger(), "Close");
    EXPECT_FALSE(ferry.GetComponent<Rigidbody>()->isKinematic);

    // Sail a little with the keys: the ferry moves, its camera orbit follows it.
    t.input().FeedKey(KeyCode::W, true);
    t.Frames(50);
    t.input().FeedKey(KeyCode::W, false);
    EXPECT_GT(ferry.transform().position().z, 26.f);

    EXPECT_TRUE(t.Press("FerryLeaveButton"));
    t.Frames();
    EXPECT_TRUE(t.car->activeSelf());
    EXPECT_FALSE(t.Get("FerryCanvas").activeSelf());
    EXPECT_TRUE(ferry.GetComponent<Rigidbody>()->isKinematic);
    const glm::vec3 marker = t.Get("FerryStartMarker").transform().position();
    EXPECT_LT(glm::distance(t.car->transform().position(), marker), 0.5f);
    EXPECT_EQ(t.Get("FerryDoor2").GetComponent<TriggerAnimator>()->lastTrigger(), "Open");
}

TEST(Harbour, ABoatIsTakenAndLeftAtItsDock) {
    City t = Harbour();
    t.DriveTo({-10, 0.8f, -12});
    EXPECT_TRUE(t.Press("HarbourBoat1Button"));
    // Checked with no frame in between, so the swap has to happen within the press itself.
    EXPECT_FALSE(t.car->activeSelf());
    GameObject& hull = t.Get("HarbourBoat1");
    const glm::vec3 moored = hull.transform().position();
    t.input().FeedKey(KeyCode::W, true);
    t.Frames(25);
    t.input().FeedKey(KeyCode::W, false);
    EXPECT_GT(hull.transform().position().z, moored.z + 1.f);
    EXPECT_TRUE(t.Press("HarbourLeaveBoatButton"));
    EXPECT_TRUE(t.car->activeSelf());
    EXPECT_LT(glm::distance(t.car->transform().position(), t.Get("HarbourBoat1Dock").transform().position()),
              0.5f);
    // Ashore, the keys no longer push the boat, which stays moored where it was left.
    const glm::vec3 left = hull.transform().position();
    t.input().FeedKey(KeyCode::W, true);
    t.Frames(25);
    t.input().FeedKey(KeyCode::W, false);
    EXPECT_LT(glm::distance(hull.transform().position(), left), 0.5f);
}

TEST(TrailerJob, ThePickUpShowsTheRouteAndTheHitchedTrailerIsDelivered) {
    City t([](Scene& s, City&) { BuildTrailerJob(s, nullptr, {0, 0, 0}); });
    t.Frames(30);  // the trailer settles
    EXPECT_FALSE(t.Get("TrailerCheckpoints").activeSelf());
    EXPECT_FALSE(t.Get("TrailerHitchButton").activeSelf());
    t.DriveTo({0, 0.8f, 5});
    EXPECT_TRUE(t.Get("TrailerCheckpoints").activeSelf());
    // Get would record a failure for a null result, which is the result wanted here.
    EXPECT_EQ(t.scene().Find("TrailerHelpArrow"), nullptr);
    EXPECT_TRUE(t.Get("TrailerJobCamera").activeSelf());
    EXPECT_FALSE(t.Get("CameraRig").activeSelf());
    EXPECT_TRUE(t.Get("TrailerHitchButton").activeSelf());

    EXPECT_TRUE(t.Press("TrailerHitchButton"));
    EXPECT_TRUE(t.Get("JobTrailer").GetComponent<Trailer>()->isActive);
    // The hitch takes effect within the press, but its button is only expected to hide after a
    // frame.
    t.Frames();
    EXPECT_FALSE(t.Get("TrailerHitchButton").activeSelf());

    // Tow it north to the drop-off, 120 m away.
    Rigidbody* body = t.car->GetComponent<Rigidbody>();
    TrailerHitch* hitch = t.Get("TrailerJob").GetComponent<TrailerHitch>();
    for (int i = 0; i < 100; ++i) {
        // Set again each frame so the trailer's drag cannot slow the car: it holds 8 m/s, and 120
        // m takes about 15 s.
        body->SetVelocity({0, 0, 8});
        t.Frames();
    }
    EXPECT_TRUE(t.Get("CameraRig").activeSelf());  // left the pick-up: the city's view again
    EXPECT_GT(t.Get("JobTrailer").transform().position().z, 8.f);
    // Stops at the first delivery. The frame limit keeps a trailer that never arrives from hanging
    // the test, and the count below then fails.
    for (int i = 0; i < 1000 && hitch->deliveries == 0; ++i) {
        body->SetVelocity({0, 0, 8});
        t.Frames();
    }
    EXPECT_EQ(hitch->deliveries, 1);
    EXPECT_FALSE(hitch->hitched());
    Notification* notice = t.Get("TrailerJobNotice").GetComponent<Notification>();
    EXPECT_TRUE(notice->isOpen());
    EXPECT_EQ(notice->title, "Delivered");
}

TEST(Airfield, DrivingUpToThePlaneStartsItsTimedFlight) {
    City t([](Scene& s, City&) { BuildAirfield(s, nullptr, {0, 0, 0}); });
    PlaneActivator* plane = t.Get("AirfieldPlane").GetComponent<PlaneActivator>();
    EXPECT_FALSE(plane->start);
    t.DriveTo({5, 0.8f, 0});
    EXPECT_TRUE(plane->start);
    // The timed flight runs on AirplaneController; the player's own flight in the next test is
    // checked through AirplaneAxis.
    EXPECT_TRUE(t.Get("AirfieldPlane").GetComponent<AirplaneController>()->enabled());
    EXPECT_LT(plane->time, 7500.f);
}

TEST(Airfield, TheFlyButtonSeatsThePlayerAndLeavingPutsThemBack) {
    City t([](Scene& s, City&) { BuildAirfield(s, nullptr, {0, 0, 0}); });
    t.DriveTo({0, 0.8f, -20});
    EXPECT_TRUE(t.Press("AirfieldFlyButton"));
    EXPECT_FALSE(t.car->activeSelf());
    EXPECT_TRUE(t.Get("AirfieldPlaneCamera").activeSelf());
    EXPECT_TRUE(t.Get("AirfieldPlane").GetComponent<AirplaneAxis>()->enabled());
    EXPECT_TRUE(t.Press("AirfieldLandButton"));
    EXPECT_TRUE(t.car->activeSelf());
    EXPECT_FALSE(t.Get("AirfieldPlane").GetComponent<AirplaneAxis>()->enabled());
    EXPECT_LT(
        glm::distance(t.car->transform().position(), t.Get("AirfieldStartMarker").transform().position()),
        0.5f);
}

}  // namespace
}  // namespace ts
