/*
 * Sends bodies with colliders into trigger boxes and a wall, then checks the event lines their
 * EventLog components wrote. Objects are created inside the fixture's Boot callback, where an
 * EventLog gets the address of a vector; the test then advances the physics with Steps or Seconds
 * and reads that vector. A line is the event name, a colon and the name of the object on the other
 * side, so the checks cover order as well as cause. TriggerScene has one collider on its moving
 * body, CompoundCar three that must count as a single visitor.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/physics/sphere_collider.h"
#include "tests/platform/physics/physics_fixture.h"

namespace ts {
namespace {
using testing::EventLog;
using testing::PhysicsFixture;

struct TriggerScene {
    GameObject* gate = nullptr;
    GameObject* ball = nullptr;
    Rigidbody* body = nullptr;
    // Build gives the EventLogs pointers to these two vectors, so the struct must stay where it is
    // once built.
    std::vector<std::string> gate_log, ball_log;

    void Build(Scene& s, const glm::vec3& ball_at, const glm::vec3& velocity) {
        gate = &s.CreateObject("Gate");
        auto& box = gate->AddComponent<BoxCollider>();
        box.size = {2, 2, 2};
        box.isTrigger = true;
        gate->AddComponent<EventLog>().lines = &gate_log;
        ball = &s.CreateObject("Ball");
        ball->transform().SetPosition(ball_at);
        body = &ball->AddComponent<Rigidbody>();
        // Without gravity the ball keeps a straight line: after t seconds it is at ball_at +
        // velocity * t.
        body->useGravity = false;
        body->SetVelocity(velocity);
        ball->AddComponent<SphereCollider>().radius = 0.25f;
        ball->AddComponent<EventLog>().lines = &ball_log;
    }
};

// Enter once, stays while inside, exit once, and nothing after.
void ExpectOneVisit(const std::vector<std::string>& log, const std::string& other) {
    // Three lines are the least that hold an enter, a stay and an exit. A failed ASSERT returns
    // from this helper alone, so the calling test carries on.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log.front(), "TriggerEnter:" + other);
    EXPECT_EQ(log.back(), "TriggerExit:" + other);
    for (size_t i = 1; i + 1 < log.size(); ++i) EXPECT_EQ(log[i], "TriggerStay:" + other) << i;
}

TEST(Trigger, ABodyPassingThroughSeesEnterStayExitInOrder) {
    PhysicsFixture f;
    TriggerScene t;
    f.Boot([&](Scene& s) { t.Build(s, {-3, 0, 0}, {3, 0, 0}); });
    // The ball touches at x = -1.25 (half the box plus its radius) after 0.58 s and is clear at
    // 1.25 after 1.42 s, so the remaining time would show a stray late event.
    f.Seconds(3.f);
    ExpectOneVisit(t.gate_log, "Ball");
    ExpectOneVisit(t.ball_log, "Gate");
    // 2.5 m of overlap at 3 m/s: about 42 steps inside.
    EXPECT_NEAR(static_cast<int>(t.gate_log.size()), 42, 3);
    // Unhindered, the ball ends at -3 + 3 m/s * 3 s = 6.
    EXPECT_NEAR(t.ball->transform().position().x, 6.f, 0.05f) << "a trigger does not block";
}

TEST(Trigger, LeavingTheWorldInsideSendsOneExit) {
    enum class Leave { Destroy, Deactivate, DisableCollider };
    for (Leave how : {Leave::Destroy, Leave::Deactivate, Leave::DisableCollider}) {
        PhysicsFixture f;
        TriggerScene t;
        // The ball rests at the gate's centre, so movement cannot end the visit; the exit has to
        // come from the ball or its collider going away.
        f.Boot([&](Scene& s) { t.Build(s, {0, 0, 0}, {0, 0, 0}); });
        f.Steps(5);
        ASSERT_EQ(t.gate_log.front(), "TriggerEnter:Ball");
        // After Destroy the pointer t.ball must not be used again, so the checks below read the
        // gate's log.
        if (how == Leave::Destroy) f.scene().Destroy(*t.ball);
        if (how == Leave::Deactivate) t.ball->SetActive(false);
        if (how == Leave::DisableCollider) t.ball->GetComponent<SphereCollider>()->SetEnabled(false);
        f.Steps(5);
        EXPECT_EQ(t.gate_log.back(), "TriggerExit:Ball") << static_cast<int>(how);
        // Five steps follow the removal, so an exit repeated on later steps would push this count
        // above 1.
        EXPECT_EQ(std::count(t.gate_log.begin(), t.gate_log.end(), "TriggerExit:Ball"), 1);
    }
}

TEST(Trigger, StaticThingsInsideATriggerDoNotReport) {
    PhysicsFixture f;
    std::vector<std::string> log;
    f.Boot([&](Scene& s) {
        auto& gate = s.CreateObject("Gate");
        auto& box = gate.AddComponent<BoxCollider>();
        box.isTrigger = true;
        gate.AddComponent<EventLog>().lines = &log;
        // Neither object has a Rigidbody or is moved from where CreateObject puts it, so the two
        // overlap through all five steps and must still stay silent.
        s.CreateObject("Post").AddComponent<SphereCollider>();
    });
    f.Steps(5);
    EXPECT_TRUE(log.empty());
}

// A car of three colliders on child objects (body, cabin, bumper), sliding at 3 m/s.
struct CompoundCar {
    GameObject* root = nullptr;
    std::vector<BoxCollider*> parts;
    std::vector<std::string> log;

    void Build(Scene& s, const glm::vec3& at, const glm::vec3& velocity) {
        root = &s.CreateObject("Car");
        root->transform().SetPosition(at);
        // One Rigidbody on the root carries the colliders of the child objects: three shapes, but
        // one body.
        Rigidbody& body = root->AddComponent<Rigidbody>();
        body.useGravity = false;
        body.SetVelocity(velocity);
        root->AddComponent<EventLog>().lines = &log;
        // Along x the shell and cabin reach from -0.3 to 0.3 of the root and the bumper from 0.6
        // to 1.2, so a car driving towards +x arrives bumper first.
        const glm::vec3 places[] = {{0, 0, 0}, {0, 0.5f, 0}, {0.9f, 0, 0}};
        const char* names[] = {"Shell", "Cabin", "Bumper"};
        for (int i = 0; i < 3; ++i) {
            GameObject& part = s.CreateObject(names[i], &root->transform());
            part.transform().SetLocalPosition(places[i]);
            BoxCollider& box = part.AddComponent<BoxCollider>();
            box.size = {0.6f, 0.4f, 0.6f};
            // The tests index parts by this order: 0 shell, 1 cabin, 2 bumper.
            parts.push_back(&box);
        }
    }
};

// A static trigger cube of side `side` at the origin that logs its events.
void AddGate(Scene& s, float side, std::vector<std::string>& log) {
    auto& gate = s.CreateObject("Gate");
    auto& box = gate.AddComponent<BoxCollider>();
    box.size = glm::vec3(side);
    box.isTrigger = true;
    gate.AddComponent<EventLog>().lines = &log;
}

// Lines of the log that start with `what`, whichever collider they name.
size_t Count(const std::vector<std::string>& log, const std::string& what) {
    // rfind with start 0 can match at index 0 alone, which makes it a prefix test.
    return static_cast<size_t>(
        std::count_if(log.begin(), log.end(), [&](const std::string& line) { return line.rfind(what, 0) == 0; }));
}

TEST(Trigger, ACarOfManyCollidersArrivesOnceAndLeavesOnce) {
    PhysicsFixture f;
    std::vector<std::string> gate_log;
    CompoundCar car;
    f.Boot([&](Scene& s) {
        AddGate(s, 2.f, gate_log);
        car.Build(s, {-3, 0, 0}, {3, 0, 0});
    });
    f.Seconds(3.f);
    ASSERT_FALSE(gate_log.empty());
    // The gate spans -1 to 1. The bumper reaches it with the root at -2.2, the shell and cabin
    // with the root at -1.3, and those later arrivals must add no second enter.
    EXPECT_EQ(gate_log.front(), "TriggerEnter:Bumper") << "named by the collider that touched first";
    // The bumper is out once the root passes 0.4, the shell and cabin once it passes 1.3, so the
    // exit has to wait 0.9 m, or 0.3 s, longer.
    EXPECT_EQ(gate_log.back(), "TriggerExit:Shell") << "the bumper left first, the shell last";
    EXPECT_EQ(Count(gate_log, "TriggerEnter:"), 1u);
    EXPECT_EQ(Count(gate_log, "TriggerExit:"), 1u);
    EXPECT_EQ(Count(gate_log, "TriggerStay:"), gate_log.size() - 2);
    // The car's own component hears one arrival, as the trigger does.
    EXPECT_EQ(Count(car.log, "TriggerEnter:Gate"), 1u);
    EXPECT_EQ(Count(car.log, "TriggerExit:Gate"), 1u);
}

TEST(Trigger, ACarStaysInsideWhileAnyOfItsCollidersIs) {
    PhysicsFixture f;
    std::vector<std::string> gate_log;
    CompoundCar car;
    f.Boot([&](Scene& s) {
        // A side of 4 reaches from -2 to 2 and holds the whole car, whose bumper ends at 1.2.
        AddGate(s, 4.f, gate_log);
        car.Build(s, {0, 0, 0}, {0, 0, 0});
    });
    f.Steps(3);
    ASSERT_EQ(gate_log.front(), "TriggerEnter:Shell");
    // Parts come off one by one: the visit goes on under another part's name until the last.
    f.scene().Destroy(car.parts[0]->gameObject());
    f.Steps(3);
    // From here on parts[0] points to a destroyed collider. Disabling the cabin leaves the bumper
    // as the last part inside.
    car.parts[1]->SetEnabled(false);
    f.Steps(3);
    EXPECT_EQ(Count(gate_log, "TriggerEnter:"), 1u);
    EXPECT_EQ(Count(gate_log, "TriggerExit:"), 0u);
    EXPECT_EQ(gate_log.back(), "TriggerStay:Bumper");
    // Deactivating the root takes the child bumper out as well, which ends the visit.
    car.root->SetActive(false);
    f.Steps(3);
    EXPECT_EQ(gate_log.back(), "TriggerExit:Bumper");
    EXPECT_EQ(Count(gate_log, "TriggerExit:"), 1u);
}

TEST(Collision, ACarOfManyCollidersBumpsAWallOnce) {
    PhysicsFixture f;
    std::vector<std::string> wall_log;
    CompoundCar car;
    f.Boot([&](Scene& s) {
        auto& wall = s.CreateObject("Wall");
        wall.transform().SetPosition({2, 0, 0});
        wall.AddComponent<BoxCollider>().size = {0.5f, 4, 4};
        wall.AddComponent<EventLog>().lines = &wall_log;
        // Square on: all three parts meet the wall in the same step.
        car.Build(s, {0, 0, 0}, {3, 0, 0});
        // Replaces the places set by Build with one x for all and y of -0.5, 0 and 0.5, which
        // leaves gaps of 0.1 between boxes 0.4 high.
        for (int i = 0; i < 3; ++i) car.parts[i]->transform().SetLocalPosition({0.9f, (i - 1) * 0.5f, 0});
    });
    // The fronts start at 1.2 and the wall's face is at 1.75, so contact comes after about 0.18 s.
    f.Seconds(1.5f);
    size_t enters = 0;
    for (const std::string& line : wall_log) enters += line.rfind("CollisionEnter:", 0) == 0;
    EXPECT_EQ(enters, 1u);
    size_t car_enters = 0;
    for (const std::string& line : car.log) car_enters += line == "CollisionEnter:Wall";
    EXPECT_EQ(car_enters, 1u);
}

}  // namespace
}  // namespace ts
