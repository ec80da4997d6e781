/*
 * Exercises doors, job offers, notices and the bus licence test, at three levels of realism. Depot
 * calls the trigger and button methods directly and counts the commands that reach one shared
 * door. LicenceLine lets kinematic vehicles move into a trigger volume, so the physics has to
 * deliver the events. SchoolTest places the bus by hand and runs a few frames to let contacts and
 * course limits be noticed. In each fixture the scene builder fills the raw pointers during Boot,
 * so SetUp has to succeed before a test touches them.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <memory>

#include "activities/close_door_trigger.h"
#include "activities/course_cone.h"
#include "activities/door.h"
#include "activities/door_animator.h"
#include "activities/door_garage.h"
#include "activities/door_script.h"
#include "activities/driving_test.h"
#include "activities/get_job.h"
#include "activities/licence_pass.h"
#include "activities/open_gate_traning.h"
#include "activities/start_intruction.h"
#include "kits/drive/drive_controller.h"
#include "kits/notify/notification.h"
#include "platform/engine/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"

namespace ts {
namespace {

// A depot door with its hinge, a job point offering a hidden button, the closing trigger with its
// notice, and three visitors: the player's car (tag on the body, collider on a child), a stranger's
// car and the bus.
struct Depot : ::testing::Test {
    Engine engine{EngineConfig{4}};
    DoorAnimator* door = nullptr;
    GameObject* button = nullptr;
    GetJob* job = nullptr;
    CloseDoorTrigger* closer = nullptr;
    Notification* notice = nullptr;
    BoxCollider *player = nullptr, *stranger = nullptr, *bus = nullptr;

    // Returns the child's collider, which is what a trigger callback receives. The tag sits on the
    // parent with the body, so code that looked at the collider's own object alone would not
    // recognise the player. Gravity is off because the scene has no ground to hold the car.
    BoxCollider& Vehicle(Scene& s, const char* name, const char* tag) {
        GameObject& car = s.CreateObject(name);
        car.SetTag(tag);
        car.AddComponent<Rigidbody>().useGravity = false;
        return s.CreateObject("Shell", &car.transform()).AddComponent<BoxCollider>();
    }

    void SetUp() override {
        engine.scenes().Register({"Test", [this](Scene& s) {
                                      GameObject& frame = s.CreateObject("DepotDoor");
                                      GameObject& panel = s.CreateObject("DoorPanel", &frame.transform());
                                      door = &frame.AddComponent<DoorAnimator>();
                                      door->hinge = &panel;
                                      button = &s.CreateObject("GetJobButton");
                                      job = &s.CreateObject("JobPoint").AddComponent<GetJob>();
                                      job->GetJobButton = button;
                                      // The job is given the object that carries the DoorAnimator,
                                      // not the component itself.
                                      job->OpenDoorAnimator = &frame;
                                      notice = &Notification::Create(s, "JobNotice");
                                      closer = &s.CreateObject("Inside").AddComponent<CloseDoorTrigger>();
                                      closer->Job = job;
                                      closer->noti = notice;
                                      player = &Vehicle(s, "Car", "Player");
                                      stranger = &Vehicle(s, "Taxi", "Untagged");
                                      bus = &Vehicle(s, "Bus", "Bus");
                                  }});
        ASSERT_TRUE(engine.Boot("Test"));
        // The builder leaves the button active, yet the tests expect it hidden from the outset, so
        // the components need this chance to start before a test begins.
        engine.Frame(1.f / 60);
    }
    // Runs whole frames at 60 a second, with any fraction cut off: 1.5 s is 90 frames.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) engine.Frame(1.f / 60);
    }
};

TEST_F(Depot, OnlyThePlayerIsOfferedTheJobAndLeavingKeepsTheOffer) {
    EXPECT_FALSE(button->activeSelf()) << "hidden at start";
    // Called directly, without physics, so the result depends on the job's own check of who
    // entered.
    job->OnTriggerEnter(*stranger);
    job->OnTriggerEnter(*bus);
    EXPECT_FALSE(button->activeSelf());
    job->OnTriggerEnter(*player);
    EXPECT_TRUE(button->activeSelf());
    job->OnTriggerExit(*player);
    // Leaving the job point does not withdraw the offer; taking the job is what hides the button.
    EXPECT_TRUE(button->activeSelf());
}

TEST_F(Depot, TakingTheJobOpensTheDoorOnceAndTheDoorClosesBehindTheCarEveryTime) {
    job->OnTriggerEnter(*player);
    // The button hides on the first press, so a second press cannot reach it.
    job->OpenDoor();
    EXPECT_FALSE(button->activeSelf());
    // `opens` counts commands to the door, not finished swings: no frame has run since the press.
    EXPECT_EQ(door->opens, 1);
    Run(1.5f);
    EXPECT_FLOAT_EQ(door->openness(), 1.f) << "swung fully open";
    // The hinge turns by -100 degrees, and the angle reads back in the 0 to 360 range as 260.
    EXPECT_NEAR(door->hinge->transform().localEulerAngles().y, 360.f - 100.f, 0.01f);

    closer->OnTriggerEnter(*stranger);
    EXPECT_EQ(door->closes, 0);
    EXPECT_FALSE(notice->isOpen());
    // Two entries with no frame between them: each one sends its own close command and adds to
    // `entries`, even though the door has not started to move.
    closer->OnTriggerEnter(*player);
    closer->OnTriggerEnter(*player);
    EXPECT_EQ(door->closes, 2);
    EXPECT_EQ(closer->entries, 2);
    EXPECT_TRUE(notice->isOpen());
    Run(1.5f);
    EXPECT_FLOAT_EQ(door->openness(), 0.f);

    // A later arrival is offered the job again.
    job->OnTriggerEnter(*player);
    EXPECT_TRUE(button->activeSelf());
    // A second way to open the door. It adds to the same count, which makes two openings with the
    // one above.
    job->OpenGate();
    EXPECT_EQ(door->opens, 2);
}

TEST_F(Depot, AnUnknownTriggerNameIsASetupErrorAndLeavesTheDoorAlone) {
    // The door reports a bad trigger name as a test failure. This macro catches that failure and
    // passes only if there is exactly one and its message contains the given text.
    EXPECT_NONFATAL_FAILURE(door->SetTrigger("open"), "no trigger named \"open\"");
    // Half a second gives a swing started by mistake time to show in `openness`.
    Run(0.5f);
    EXPECT_EQ(door->opens, 0);
    EXPECT_FLOAT_EQ(door->openness(), 0.f);
}

TEST_F(Depot, EachKindOfDoorOpensOnItsOwnCue) {
    Scene& s = engine.activeScene();
    GameObject& space = s.CreateObject("Space");
    Door& walk_in = space.AddComponent<Door>();
    // Both door scripts drive the depot's one animator, so its `opens` count adds up the cues from
    // the two of them.
    walk_in.Doorgarage = &door->gameObject();
    GameObject& leaf = s.CreateObject("Leaf");
    DoorGarage& bump = leaf.AddComponent<DoorGarage>();
    bump.Doorgarage = &door->gameObject();
    // These objects join a scene that is already running, so they get a frame before being used.
    engine.Frame(1.f / 60);

    walk_in.OnTriggerEnter(*stranger);  // anything at all opens it
    EXPECT_EQ(door->opens, 1);
    bump.OnTriggerEnter(*player);  // a garage door ignores things passing beside it
    EXPECT_EQ(door->opens, 1);
    // An empty collision is enough to open this door: the touch itself is the cue, whoever made
    // it. The count rises although the door was already told to open.
    Collision hit{};
    bump.OnCollisionEnter(hit);
    EXPECT_EQ(door->opens, 2);
}

TEST_F(Depot, AButtonDoorAlternatesAndThreePressesLeaveItOpen) {
    DoorScript& script = engine.activeScene().CreateObject("Buzzer").AddComponent<DoorScript>();
    script.animator = door;
    EXPECT_FALSE(script.isOpen);
    // The presses give open, close, open, which is why the door counts two openings and one
    // closing and ends open.
    script.DoorOpen();
    script.DoorOpen();
    script.DoorOpen();
    EXPECT_TRUE(script.isOpen);
    EXPECT_EQ(door->opens, 2);
    EXPECT_EQ(door->closes, 1);
    EXPECT_TRUE(door->open);
}

TEST_F(Depot, TheSchoolGateOpensFromItsButtonAndTheInstructionsOpenAtStart) {
    Scene& s = engine.activeScene();
    Notification& instructions = Notification::Create(s, "Instructions");
    // With `seconds` at 0 the notice is expected to be still open after a frame has run.
    instructions.seconds = 0.f;
    s.CreateObject("School").AddComponent<StartIntruction>().noti = &instructions;
    OpenGateTraning& gate = s.CreateObject("Gate").AddComponent<OpenGateTraning>();
    gate.OpenDoorAnimator = &door->gameObject();
    // The gate must respond without any set-up that waits for its first frame.
    gate.Kutta();  // pressed before its first frame
    EXPECT_EQ(door->opens, 1);
    engine.Frame(1.f / 60);
    EXPECT_TRUE(instructions.isOpen());
    // A second press is no toggle, unlike DoorScript: the door stays open and receives no close
    // command.
    gate.Kutta();
    EXPECT_TRUE(door->open);
    EXPECT_EQ(door->closes, 0);
}

// Moves a kinematic vehicle along +z at a steady speed while its drive controller's engine runs.
struct Mover : Component {
    float speed = 10.f;
    // Moves through the body, once per physics step, so that the physics sees the vehicle travel
    // into the trigger: 10 m/s over a 0.02 s step is 0.2 m.
    void FixedUpdate() override {
        auto* drive = GetComponent<DriveController>();
        auto* body = GetComponent<Rigidbody>();
        // A stopped engine leaves the vehicle where it is, which lets the test read the halt from
        // its position.
        if (!drive || !body || !drive->engineRunning()) return;
        body->MovePosition(transform().position() + glm::vec3(0.f, 0.f, speed * engine().time().fixedDeltaTime));
    }
};

// The bus and a car drive through a real licence-line trigger on the physics.
struct LicenceLine : ::testing::Test {
    Engine engine{EngineConfig{5}};
    DriveController *bus = nullptr, *car = nullptr;
    GameObject* licence = nullptr;

    // Builds a vehicle at the given x, facing +z. Its box is 6 m long and centred on the origin,
    // so the nose is 3 m ahead of the position that the tests read. The tag decides whether the
    // licence line treats it as the bus.
    DriveController& Driven(Scene& s, const char* name, const char* tag, float x) {
        GameObject& vehicle = s.CreateObject(name);
        vehicle.SetTag(tag);
        vehicle.transform().SetPosition({x, 0.f, 0.f});
        Rigidbody& body = vehicle.AddComponent<Rigidbody>();
        // Kinematic, so that Mover alone sets its position and no contact can push it off course.
        body.isKinematic = true;
        body.useGravity = false;
        BoxCollider& box = vehicle.AddComponent<BoxCollider>();
        box.size = {2.f, 2.f, 6.f};
        box.center = {0.f, 1.f, 0.f};
        DriveController& drive = vehicle.AddComponent<DriveController>();
        vehicle.AddComponent<Mover>();
        return drive;
    }

    void SetUp() override {
        engine.scenes().Register({"Test", [this](Scene& s) {
                                      licence = &s.CreateObject("Licence");
                                      licence->SetActive(false);
                                      bus = &Driven(s, "Bus", "Bus", 0.f);
                                      car = &Driven(s, "Car", "Player", 20.f);
                                      GameObject& line = s.CreateObject("Line");
                                      line.transform().SetPosition({10.f, 0.f, 20.f});
                                      BoxCollider& volume = line.AddComponent<BoxCollider>();
                                      // Centred at x = 10, the volume spans x from -5 to 25 and
                                      // takes in both lanes, at 0 and 20. Its near face is at z =
                                      // 19.5.
                                      volume.size = {30.f, 4.f, 1.f};
                                      volume.isTrigger = true;
                                      LicencePass& pass = line.AddComponent<LicencePass>();
                                      pass.Licence = licence;
                                      pass.Bus = bus;
                                  }});
        ASSERT_TRUE(engine.Boot("Test"));
    }
};

TEST_F(LicenceLine, TheBusCrossingStopsItsEngineAndShowsTheLicenceWhileOtherCarsDriveOn) {
    // At 10 m/s the bus should reach the line after about 1.65 s, so the five-second cap matters
    // only if it never stops.
    for (int i = 0; i < 60 * 5 && bus->engineRunning(); ++i) engine.Frame(1.f / 60);
    ASSERT_FALSE(bus->engineRunning()) << "the bus reached the line";
    EXPECT_TRUE(licence->activeSelf());
    // The nose is 3 m ahead of the position and the near face half a metre before z = 20, which
    // puts the bus at 16.5. The 1 m margin allows for the steps needed to notice the contact.
    EXPECT_NEAR(bus->transform().position().z, 20.f - 3.5f, 1.f) << "its nose on the line";
    EXPECT_TRUE(car->engineRunning()) << "the car crossed beside it with its engine running";
    // Four more seconds take the car to about 56 m, well past the 40 m checked below.
    for (int i = 0; i < 60 * 4; ++i) engine.Frame(1.f / 60);
    EXPECT_GT(car->transform().position().z, 40.f);
    EXPECT_TRUE(licence->activeSelf()) << "stays shown";
}

// The test's rules, with the bus moved by hand: a cone or the course's edge fails it once; a
// retry puts the bus back with its engine running; after the licence nothing fails it.
struct SchoolTest : ::testing::Test {
    Engine engine{EngineConfig{6}};
    DrivingTest* test = nullptr;
    DriveController* bus = nullptr;
    GameObject *licence = nullptr, *panel = nullptr;
    Text* reason = nullptr;

    void SetUp() override {
        engine.scenes().Register({"Test", [this](Scene& s) {
                                      GameObject& b = s.CreateObject("Bus");
                                      b.SetTag("Bus");
                                      // A start away from zero, so that a retry which returned the
                                      // bus to the origin would be noticed.
                                      b.transform().SetPosition({0.f, 0.f, 2.f});
                                      Rigidbody& body = b.AddComponent<Rigidbody>();
                                      body.isKinematic = true;
                                      b.AddComponent<BoxCollider>().size = {2.f, 2.f, 10.f};
                                      bus = &b.AddComponent<DriveController>();
                                      licence = &s.CreateObject("Licence");
                                      licence->SetActive(false);
                                      panel = &s.CreateObject("Fail");
                                      reason = &panel->AddComponent<Text>();
                                      GameObject& cone = s.CreateObject("Cone");
                                      // The cone spans x from 2.75 to 3.25. The 2 m wide bus
                                      // clears it at x = 0 and overlaps it at x = 2, where its
                                      // side reaches 3.
                                      cone.transform().SetPosition({3.f, 0.f, 20.f});
                                      BoxCollider& touch = cone.AddComponent<BoxCollider>();
                                      touch.size = {0.5f, 1.f, 0.5f};
                                      touch.isTrigger = true;
                                      test = &s.CreateObject("School").AddComponent<DrivingTest>();
                                      test->Bus = bus;
                                      test->Licence = licence;
                                      test->FailPanel = panel;
                                      test->FailReason = reason;
                                      // The two corners are given as x and z: the bus may range
                                      // over x from -5 to 5 and z from -10 to 60.
                                      test->courseMin = {-5.f, -10.f};
                                      test->courseMax = {5.f, 60.f};
                                      cone.AddComponent<CourseCone>().test = test;
                                  }});
        ASSERT_TRUE(engine.Boot("Test"));
        engine.Frame(1.f / 60);
    }
    // Setting the transform makes no contact by itself. The three frames, 0.05 s in all, let the
    // physics and the test's own checks catch up with the new place.
    void MoveBus(glm::vec3 to) {
        bus->transform().SetPosition(to);
        for (int i = 0; i < 3; ++i) engine.Frame(1.f / 60);
    }
};

TEST_F(SchoolTest, AConeOrTheCourseEdgeFailsTheTestOnceAndARetryStartsAgain) {
    EXPECT_FALSE(panel->activeSelf());
    MoveBus({0.f, 0.f, 20.f});
    EXPECT_EQ(test->state(), DrivingTest::State::Driving) << "between the cones";
    MoveBus({2.f, 0.f, 20.f});
    EXPECT_EQ(test->state(), DrivingTest::State::Failed);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(reason->text, DrivingTest::kHitCone);
    EXPECT_FALSE(bus->engineRunning());
    EXPECT_FALSE(bus->canControl);
    // x = 7 is beyond the course edge and would fail a test still being driven, but this one has
    // already failed.
    MoveBus({7.f, 0.f, 20.f});
    EXPECT_EQ(test->failures(), 1) << "a failed test fails once";

    test->Retry();
    EXPECT_EQ(test->state(), DrivingTest::State::Driving);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(bus->engineRunning());
    EXPECT_TRUE(bus->canControl);
    EXPECT_FLOAT_EQ(bus->transform().position().z, 2.f) << "back at the start";

    // Leaves the course at the left edge, well clear of the cone, so the edge alone must give the
    // reason.
    MoveBus({-6.f, 0.f, 30.f});
    EXPECT_EQ(test->state(), DrivingTest::State::Failed);
    EXPECT_EQ(reason->text, DrivingTest::kLeftCourse);
    // A retry clears the failure but keeps the count.
    EXPECT_EQ(test->failures(), 2);
}

TEST_F(SchoolTest, AfterTheLicenceNothingFailsTheTest) {
    // Showing the licence is the signal that the test was passed. The fixture has no licence line,
    // so the object is activated by hand.
    licence->SetActive(true);
    engine.Frame(1.f / 60);
    EXPECT_EQ(test->state(), DrivingTest::State::Passed);
    EXPECT_FALSE(bus->canControl) << "the bus halts at the line";
    // These two places, on the cone and outside the course, each failed the bus in the test above.
    MoveBus({2.f, 0.f, 20.f});
    MoveBus({-9.f, 0.f, 20.f});
    EXPECT_EQ(test->state(), DrivingTest::State::Passed);
    EXPECT_FALSE(panel->activeSelf());
    // A passed test cannot be restarted, so Retry must leave the state as it is.
    test->Retry();
    EXPECT_EQ(test->state(), DrivingTest::State::Passed);
}

}  // namespace
}  // namespace ts
