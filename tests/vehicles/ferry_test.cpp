/*
 * Boards and leaves a ferry inside a small booted world and checks what that does to the player,
 * camera, canvases, doors and rigidbody. The fixture points a quay trigger, a leave handler and a
 * deck trigger at the same ferry and player, so a test moves a body or calls the handler, runs
 * frames and reads the shared objects back. A frame has to run after a move for the triggers to
 * react. The last case builds its own door and follows a single turning part.
 */
#include <gtest/gtest.h>

#include "tests/vehicles/world_fixture.h"
#include "kits/driver/player_driver.h"
#include "vehicles/city/boat.h"
#include "vehicles/city/enable_boat.h"
#include "vehicles/city/feri_activator.h"
#include "vehicles/city/ferry_issue.h"
#include "vehicles/city/trigger_animator.h"

namespace ts {
namespace {

// A ferry with a deck trigger and two doors, a boarding trigger on the quay at x = 20, the player
// (a floating body) at x = 30 and the start marker on land at (40, 0, 5) facing west.
struct Harbour : testing::World {
    GameObject *ferry = nullptr, *camera = nullptr, *controls = nullptr, *own_controls = nullptr;
    GameObject* player = nullptr;
    GameObject* marker = nullptr;
    TriggerAnimator *door = nullptr, *door2 = nullptr;
    EnableBoat* boarding = nullptr;
    FeriActivator* leaving = nullptr;

    Harbour() {
        Boot([this](Scene& s) {
            ferry = &s.CreateObject("Ferry");
            auto& body = ferry->AddComponent<Rigidbody>();
            // Boarding makes this body dynamic. With gravity on it would start to fall, while the
            // boarding test expects y to be exactly 0 after the trip.
            body.useGravity = false;
            ferry->AddComponent<BoxCollider>().size = {6, 1, 12};
            ferry->AddComponent<PlayerDriver>();
            ferry->AddComponent<boat>().SetEnabled(false);
            // The hull box fills y from -0.5 to 0.5 and this trigger y from 0.5 to 3.5 (centre 2,
            // height 3), so a player centred at y = 2 is inside the trigger and above the hull.
            auto& deck = ferry->AddComponent<BoxCollider>();
            deck.size = {6, 3, 12};
            deck.center = {0, 2, 0};
            deck.isTrigger = true;
            ferry->AddComponent<FerryIssue>();
            camera = &s.CreateObject("FerryCamera");
            controls = &s.CreateObject("FerryCanvas");
            own_controls = &s.CreateObject("PlayerCanvas");
            own_controls->SetActive(false);
            auto make_door = [&](const char* name) {
                GameObject& d = s.CreateObject(name, &ferry->transform());
                auto& a = d.AddComponent<TriggerAnimator>();
                a.poses = {{"Open", {0, -90, 0}}, {"Close", {0, 0, 0}}};
                return &d;
            };
            GameObject* d1 = make_door("Door");
            GameObject* d2 = make_door("Door2");
            door = d1->GetComponent<TriggerAnimator>();
            door2 = d2->GetComponent<TriggerAnimator>();
            player = &testing::AddBody(s, "Player", {30, 0, 0}, "Player");
            marker = &s.CreateObject("StartMarker");
            marker->transform().SetPosition({40, 0, 5});
            marker->transform().SetEulerAngles({0, 270, 0});

            // The volume is centred 10 units short of the player, who therefore starts outside it;
            // the boarding test moves the player to x = 20 to set it off.
            GameObject& quay = testing::AddVolume(s, "BoardTrigger", {20, 0, 0}, {4, 4, 4});
            boarding = &quay.AddComponent<EnableBoat>();
            boarding->boat = ferry;
            boarding->boatCamera = camera;
            boarding->player = player;
            boarding->FeriCanvas = controls;
            boarding->Door = d1;
            boarding->Door2 = d2;
            ferry->GetComponent<FerryIssue>()->Player = player;

            leaving = &s.CreateObject("LeaveButton").AddComponent<FeriActivator>();
            leaving->boat = ferry;
            leaving->boatCamera = camera;
            leaving->player = player;
            leaving->playerStartPos = marker;
            leaving->CharecterCanvas = own_controls;
            leaving->FeriCanvas = controls;
            leaving->Door = d1;
            leaving->Door2 = d2;
        });
        // One frame lets the components finish starting up, so each test begins from the docked
        // state.
        Frames();
    }
    Rigidbody& ferryBody() { return *ferry->GetComponent<Rigidbody>(); }
};

TEST(Ferry, StartsDockedWithItsCameraAndControlsHidden) {
    Harbour t;
    EXPECT_TRUE(t.ferryBody().isKinematic);
    EXPECT_FALSE(t.camera->activeSelf());
    EXPECT_FALSE(t.controls->activeSelf());
    EXPECT_TRUE(t.player->activeSelf());
    // The fixture assigned just the two door objects, so the component has looked up their
    // animators itself: FerriDoor comes from Door and FerriDoorAnimator from Door2.
    EXPECT_EQ(t.boarding->FerriDoor.get(), t.door);
    EXPECT_EQ(t.boarding->FerriDoorAnimator.get(), t.door2);
}

TEST(Ferry, BoardingHidesThePlayerAndLeavingPutsThemAtTheStartMarker) {
    Harbour t;
    t.player->transform().SetPosition({20, 0, 0});
    t.Frames();
    EXPECT_FALSE(t.player->activeSelf());
    EXPECT_TRUE(t.controls->activeSelf());
    EXPECT_FALSE(t.camera->activeSelf());  // the boat motion orbits the main camera instead
    EXPECT_FALSE(t.ferryBody().isKinematic);
    EXPECT_TRUE(t.ferry->GetComponent<boat>()->enabled());
    EXPECT_EQ(t.door->lastTrigger(), "Close");
    EXPECT_EQ(t.door2->lastTrigger(), "Close");

    // Moving the ferry away first proves that leaving uses the marker's position and not a spot
    // beside the ferry.
    t.ferry->transform().SetPosition({0, 0, -50});  // sailed away
    t.Frames();
    t.leaving->FeriDeactivatory();
    t.Frames();
    EXPECT_TRUE(t.player->activeSelf());
    EXPECT_TRUE(t.own_controls->activeSelf());
    EXPECT_FALSE(t.controls->activeSelf());
    EXPECT_TRUE(t.ferryBody().isKinematic);
    EXPECT_FALSE(t.ferry->GetComponent<boat>()->enabled());
    EXPECT_NEAR(glm::distance(t.player->transform().position(), glm::vec3(40, 0, 5)), 0.f, 1e-3f);
    EXPECT_NEAR(t.player->transform().eulerAngles().y, 270.f, 1e-2f);
    EXPECT_EQ(t.door->lastTrigger(), "Open");
    EXPECT_EQ(t.door2->lastTrigger(), "Open");
    EXPECT_EQ(t.ferry->transform().position(), glm::vec3(0, 0, -50));  // docked where it is
}

TEST(FerryIssue, ThePlayerRidesOnDeckAndIsLetGoOnLeavingIt) {
    Harbour t;
    testing::LogLines log;
    t.player->transform().SetPosition({0, 2, 0});
    t.Frames();
    EXPECT_EQ(t.player->transform().parent(), &t.ferry->transform());
    EXPECT_EQ(log.Count("Meww"), 1);
    // No frame runs between this move and the check, so the player's z can reach 3 through the
    // parent link alone.
    t.ferry->transform().SetPosition({0, 0, 3});
    EXPECT_NEAR(t.player->transform().position().z, 3.f, 1e-4f);  // carried along
    // The deck now ends at z = 9 (ferry at 3 plus half of 12), so z = 30 is well outside the
    // trigger and the next frame drops the parent.
    t.player->transform().SetPosition({0, 2, 30});
    t.Frames();
    EXPECT_EQ(t.player->transform().parent(), nullptr);
}

TEST(TriggerAnimator, TurnsThePartToTheTriggersPoseAndRefusesUnknownTriggers) {
    testing::World t;
    TriggerAnimator* anim = nullptr;
    GameObject* panel = nullptr;
    t.Boot([&](Scene& s) {
        GameObject& door = s.CreateObject("Door");
        panel = &s.CreateObject("DoorPanel", &door.transform());
        anim = &door.AddComponent<TriggerAnimator>();
        anim->part = panel;
        // At 90 degrees per second, 25 frames of 0.02 s turn the part 45 degrees. The 30 frames
        // after that would bring it to 99, so the check for 90 also shows that it stops at the
        // pose.
        anim->speed = 90.f;
        anim->poses = {{"Open", {0, 90, 0}}, {"Close", {0, 0, 0}}};
    });
    anim->SetTrigger("Open");
    t.Frames(25);  // half a second: half way
    EXPECT_NEAR(panel->transform().localEulerAngles().y, 45.f, 1.f);
    EXPECT_FALSE(anim->settled());
    t.Frames(30);
    EXPECT_TRUE(anim->settled());
    EXPECT_NEAR(panel->transform().localEulerAngles().y, 90.f, 1e-3f);
    testing::LogLines log;
    // A misspelt name must leave the last trigger and the count as they were and write exactly one
    // log line.
    anim->SetTrigger("Opne");
    EXPECT_EQ(anim->lastTrigger(), "Open");
    EXPECT_EQ(anim->triggerCount(), 1);
    EXPECT_EQ(log.lines.size(), 1u);
}

}  // namespace
}  // namespace ts
