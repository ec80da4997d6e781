#include <gtest/gtest.h>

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
        body->useGravity = false;
        body->SetVelocity(velocity);
        ball->AddComponent<SphereCollider>().radius = 0.25f;
        ball->AddComponent<EventLog>().lines = &ball_log;
    }
};

// Enter once, stays while inside, exit once, and nothing after.
void ExpectOneVisit(const std::vector<std::string>& log, const std::string& other) {
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log.front(), "TriggerEnter:" + other);
    EXPECT_EQ(log.back(), "TriggerExit:" + other);
    for (size_t i = 1; i + 1 < log.size(); ++i) EXPECT_EQ(log[i], "TriggerStay:" + other) << i;
}

TEST(Trigger, ABodyPassingThroughSeesEnterStayExitInOrder) {
    PhysicsFixture f;
    TriggerScene t;
    f.Boot([&](Scene& s) { t.Build(s, {-3, 0, 0}, {3, 0, 0}); });
    f.Seconds(3.f);
    ExpectOneVisit(t.gate_log, "Ball");
    ExpectOneVisit(t.ball_log, "Gate");
    // 2.5 m of overlap at 3 m/s: about 42 steps inside.
    EXPECT_NEAR(static_cast<int>(t.gate_log.size()), 42, 3);
    EXPECT_NEAR(t.ball->transform().position().x, 6.f, 0.05f) << "a trigger does not block";
}

TEST(Trigger, LeavingTheWorldInsideSendsOneExit) {
    enum class Leave { Destroy, Deactivate, DisableCollider };
    for (Leave how : {Leave::Destroy, Leave::Deactivate, Leave::DisableCollider}) {
        PhysicsFixture f;
        TriggerScene t;
        f.Boot([&](Scene& s) { t.Build(s, {0, 0, 0}, {0, 0, 0}); });
        f.Steps(5);
        ASSERT_EQ(t.gate_log.front(), "TriggerEnter:Ball");
        if (how == Leave::Destroy) f.scene().Destroy(*t.ball);
        if (how == Leave::Deactivate) t.ball->SetActive(false);
        if (how == Leave::DisableCollider) t.ball->GetComponent<SphereCollider>()->SetEnabled(false);
        f.Steps(5);
        EXPECT_EQ(t.gate_log.back(), "TriggerExit:Ball") << static_cast<int>(how);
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
        s.CreateObject("Post").AddComponent<SphereCollider>();
    });
    f.Steps(5);
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace ts
