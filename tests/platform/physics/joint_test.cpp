/*
 * Tests ball joints between two rigid bodies by running the simulation and looking at where the
 * bodies end up. One test hangs a load from a kinematic hook, with and without contacts between
 * the joined bodies. The other pulls a trailer by a steady force, with an unbreakable hitch and
 * with a weak one. Each variant builds a fresh fixture, so nothing carries over.
 */
#include <gtest/gtest.h>

#include "platform/physics/joint.h"
#include "tests/platform/physics/physics_fixture.h"

namespace ts {
namespace {
using testing::EventLog;
using testing::PhysicsFixture;

TEST(Joint, ABallJointHoldsTwoBodiesAndCollideConnectedDecidesContacts) {
    for (bool collide : {false, true}) {
        PhysicsFixture f;
        std::vector<std::string> log;
        GameObject *hook = nullptr, *load = nullptr;
        f.Boot([&](Scene& s) {
            hook = &s.CreateObject("Hook");
            hook->transform().SetPosition({0, 5, 0});
            hook->AddComponent<Rigidbody>().isKinematic = true;
            hook->AddComponent<BoxCollider>().size = {1.2f, 1.2f, 1.2f};
            load = &s.CreateObject("Load");
            load->transform().SetPosition({0, 4, 0});  // overlaps the hook by 0.2 m
            load->AddComponent<Rigidbody>().mass = 50.f;
            load->AddComponent<BoxCollider>().size = {1.2f, 1.2f, 1.2f};
            load->AddComponent<EventLog>().lines = &log;
            auto& joint = load->AddComponent<BallJoint>();
            // The load's centre is at y = 4, so the anchor starts at y = 4.5 in the world, which
            // is where it must still be after 3 s.
            joint.anchor = {0, 0.5f, 0};
            joint.connectedBody = hook->GetComponent<Rigidbody>();
            joint.enableCollision = collide;
        });
        f.Seconds(3.f);
        glm::vec3 anchor = load->transform().TransformPoint({0, 0.5f, 0});
        if (!collide) {
            EXPECT_NEAR(glm::length(anchor - glm::vec3(0, 4.5f, 0)), 0.f, 0.01f) << "the joint holds";
            EXPECT_TRUE(log.empty()) << "joined bodies do not collide";
        } else {
            EXPECT_FALSE(log.empty());
            EXPECT_EQ(log.front(), "CollisionEnter:Hook");
        }
    }
}

TEST(Joint, ATrailerFollowsItsTowingBodyAndABreakForceParts) {
    // Infinity never breaks; 10 N is far below what the pull puts on the hitch.
    for (float break_force : {std::numeric_limits<float>::infinity(), 10.f}) {
        PhysicsFixture f;
        GameObject *tug = nullptr, *trailer = nullptr;
        BallJoint* hitch = nullptr;
        f.Boot([&](Scene& s) {
            tug = &s.CreateObject("Tug");
            auto& rb = tug->AddComponent<Rigidbody>();
            rb.useGravity = false;
            rb.mass = 100.f;
            tug->AddComponent<BoxCollider>();
            trailer = &s.CreateObject("Trailer");
            trailer->transform().SetPosition({0, 0, -2});
            auto& trb = trailer->AddComponent<Rigidbody>();
            trb.useGravity = false;
            trb.mass = 100.f;
            trailer->AddComponent<BoxCollider>();
            hitch = &trailer->AddComponent<BallJoint>();
            hitch->anchor = {0, 0, 1};
            hitch->connectedBody = tug->GetComponent<Rigidbody>();
            hitch->breakForce = break_force;
        });
        f.Steps(1);
        for (int i = 0; i < 50; ++i) {
            // Applied before every step, as a force acts for one step only; 50 steps of 0.02 s
            // make 1 s.
            tug->GetComponent<Rigidbody>()->AddForce({0, 0, 400.f});
            f.Steps(1);
        }
        float gap = tug->transform().position().z - trailer->transform().position().z;
        if (std::isinf(break_force)) {
            EXPECT_NEAR(gap, 2.f, 0.02f);
            EXPECT_FALSE(hitch->broken());
            EXPECT_NEAR(trailer->GetComponent<Rigidbody>()->velocity().z, 2.f, 0.1f)
                << "400 N over 200 kg for 1 s";
        } else {
            // Giving the 100 kg trailer 2 m/s² takes 200 N through the hitch, so it parts early.
            // The tug alone then gains 4 m/s², close to 2 m in the second, on top of the starting
            // gap of 2.
            EXPECT_TRUE(hitch->broken());
            EXPECT_GT(gap, 2.5f);
        }
    }
}

}  // namespace
}  // namespace ts
