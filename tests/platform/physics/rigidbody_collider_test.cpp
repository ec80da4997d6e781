/*
 * Simulates small scenes of boxes, a sphere and a mesh, and checks how bodies move, which
 * callbacks they raise and what rays and overlap queries find. The tests share a pattern: Boot
 * builds the scene and hands out pointers, whole physics steps are run, then transforms,
 * velocities, event logs or hits are compared with values worked out by hand. Several tests change
 * a transform or the active state between steps, to show when the physics world takes notice.
 * Queries go to the world directly, so they also reveal bodies that have left it.
 */
#include <gtest/gtest.h>

#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/sphere_collider.h"
#include "tests/platform/physics/physics_fixture.h"

namespace ts {
namespace {
using testing::AddGround;
using testing::EventLog;
using testing::PhysicsFixture;

// Handles to one object made by AddBox; rb is null for a box made without a body. The scene owns
// what they point to, so they are of no use once the object is destroyed or the scene replaced.
struct Box {
    GameObject* go;
    Rigidbody* rb;
    BoxCollider* collider;
};

// Makes a box whose size is given in full edge lengths. Without dynamic it gets a collider but no
// Rigidbody, which makes it a fixed obstacle.
Box AddBox(Scene& s, const std::string& name, const glm::vec3& at, bool dynamic = true,
           glm::vec3 size = glm::vec3(1.f)) {
    auto& go = s.CreateObject(name);
    go.transform().SetPosition(at);
    Rigidbody* rb = dynamic ? &go.AddComponent<Rigidbody>() : nullptr;
    auto& box = go.AddComponent<BoxCollider>();
    box.size = size;
    return {&go, rb, &box};
}

TEST(Rigidbody, FallsUnderGravityAndRestsOnTheGround) {
    PhysicsFixture f;
    Box box{};
    f.Boot([&](Scene& s) {
        AddGround(s);
        box = AddBox(s, "Box", {0, 5, 0});
    });
    f.Seconds(0.5f);
    // Free fall for 0.5 s: 0.5·g·t² = 1.23 m (within a step's worth of integration error).
    EXPECT_NEAR(box.go->transform().position().y, 5.f - 1.226f, 0.06f);
    f.Seconds(3.f);
    // The ground's top is at 0 and the box is 1 m high, so its centre rests at 0.5. The fall of
    // 4.5 m takes about 0.96 s, which leaves over 2 s to settle.
    EXPECT_NEAR(box.go->transform().position().y, 0.5f, 0.02f);
    EXPECT_LT(glm::length(box.rb->velocity()), 0.05f);
}

TEST(Rigidbody, ForceModesChangeVelocityAsTheirUnitsSay) {
    struct Case {
        ForceMode mode;
        float amount;
        float expected_speed;  // after one 0.02 s step, 2 kg body, no gravity
    };
    // The expected speeds are 1, 2, 5 and 3 m/s, all different, so a mode treated as another one
    // would show.
    const Case cases[] = {
        {ForceMode::Force, 100.f, 100.f / 2.f * 0.02f},
        {ForceMode::Acceleration, 100.f, 100.f * 0.02f},
        {ForceMode::Impulse, 10.f, 10.f / 2.f},
        {ForceMode::VelocityChange, 3.f, 3.f},
    };
    for (const Case& c : cases) {
        // A new world for each case, or the speeds would add up.
        PhysicsFixture f;
        Box box{};
        f.Boot([&](Scene& s) { box = AddBox(s, "Box", {0, 0, 0}); });
        box.rb->mass = 2.f;
        box.rb->useGravity = false;
        f.Steps(1);
        box.rb->AddForce({c.amount, 0, 0}, c.mode);
        f.Steps(1);
        EXPECT_NEAR(box.rb->velocity().x, c.expected_speed, 1e-3f) << static_cast<int>(c.mode);
    }
}

TEST(Rigidbody, ATransformSetFromOutsideTeleportsTheBody) {
    PhysicsFixture f;
    Box box{};
    f.Boot([&](Scene& s) {
        AddGround(s);
        box = AddBox(s, "Box", {0, 0.5f, 0});
    });
    f.Seconds(0.5f);
    box.go->transform().SetPosition({10, 0.5f, 3});
    f.Steps(1);
    EXPECT_NEAR(box.go->transform().position().x, 10.f, 0.01f);
    EXPECT_NEAR(box.go->transform().position().z, 3.f, 0.01f);
    RaycastHit hit;
    // The ray asks the physics world itself, so this fails if only the transform had moved and not
    // the collider.
    ASSERT_TRUE(Physics::Raycast(f.engine, {10, 5, 3}, {0, -1, 0}, 10.f, kAllLayers, &hit));
    EXPECT_EQ(hit.collider, box.collider);
    EXPECT_EQ(hit.rigidbody, box.rb);
}

TEST(Rigidbody, AnInactiveObjectLeavesTheWorldAndComesBack) {
    PhysicsFixture f;
    Box box{};
    f.Boot([&](Scene& s) { box = AddBox(s, "Box", {0, 0, 0}, false); });
    f.Steps(1);
    EXPECT_TRUE(Physics::Raycast(f.engine, {0, 5, 0}, {0, -1, 0}));
    box.go->SetActive(false);
    // No step is run between the change and the query: activity reaches the world at once, both
    // ways.
    EXPECT_FALSE(Physics::Raycast(f.engine, {0, 5, 0}, {0, -1, 0}));
    box.go->SetActive(true);
    EXPECT_TRUE(Physics::Raycast(f.engine, {0, 5, 0}, {0, -1, 0}));
    f.scene().Destroy(*box.go);
    f.Steps(1);
    EXPECT_FALSE(Physics::Raycast(f.engine, {0, 5, 0}, {0, -1, 0}));
}

// Frames shorter than the fixed step run no step, so nothing rebuilds the world's lists between a
// body's end and the next interpolation (the sanitizer build catches a freed body read there).
TEST(Rigidbody, ABodyThatLeavesIsForgottenBeforeTheNextStep) {
    PhysicsFixture f;
    // Counts runs of the scene builder, which proves below that the loads really took place.
    int builds = 0;
    Box box{}, trigger{};
    f.Boot([&](Scene& s) {
        ++builds;
        AddGround(s);
        box = AddBox(s, "Box", {0, 2, 0});
        // Interpolation makes frames without a step use the body too, which is what the short
        // frames below rely on.
        box.rb->interpolation = RigidbodyInterpolation::Interpolate;
        // Placed around the box, so that the two overlap while they live and a touching pair
        // exists when they are destroyed.
        trigger = AddBox(s, "Trigger", {0, 2, 0}, false);
        trigger.collider->isTrigger = true;
    });
    // Three such frames add up to 0.9 of a fixed step.
    const float short_frame = f.engine.time().fixedDeltaTime * 0.3f;
    f.Steps(3);
    f.scene().Destroy(*box.go);
    f.scene().Destroy(*trigger.go);
    for (int i = 0; i < 3; ++i) f.engine.Frame(short_frame);
    f.Steps(2);
    // The same through a scene load, which frees every body at the frame's end.
    for (int round = 0; round < 3; ++round) {
        // Loading the scene by its own name builds it anew and ends the old bodies.
        f.engine.scenes().LoadScene("Test");
        for (int i = 0; i < 3; ++i) f.engine.Frame(short_frame);
        f.Steps(2);
    }
    // One run at boot and one for each of the three loads.
    EXPECT_EQ(builds, 4);
    EXPECT_TRUE(Physics::Raycast(f.engine, {0, 5, 0}, {0, -1, 0}));
}

TEST(Rigidbody, AKinematicBodyPushesADynamicOneAndIsNotPushedBack) {
    PhysicsFixture f;
    Box pusher{}, crate{};
    f.Boot([&](Scene& s) {
        AddGround(s, 0.3f);
        pusher = AddBox(s, "Pusher", {-2, 0.5f, 0});
        pusher.rb->isKinematic = true;
        crate = AddBox(s, "Crate", {0, 0.5f, 0});
    });
    for (int i = 1; i <= 100; ++i) {
        // At i = 100 the target is -2 + 4 = 2, and 0.04 m in a step of 0.02 s is 2 m/s.
        pusher.rb->MovePosition({-2 + 0.04f * i, 0.5f, 0});  // 2 m/s
        f.Steps(1);
    }
    // The narrow tolerance shows that the crate's resistance did not hold the kinematic body back.
    EXPECT_NEAR(pusher.go->transform().position().x, 2.f, 1e-4f);
    // Two unit boxes that touch have centres 1 m apart, which puts the crate near 3; 2.8 leaves
    // room for slight penetration.
    EXPECT_GT(crate.go->transform().position().x, 2.8f) << "the crate stays ahead of the pusher";
}

TEST(Rigidbody, ChildCollidersMakeOneBodyAndScaleApplies) {
    PhysicsFixture f;
    Box body{};
    SphereCollider* ball = nullptr;
    f.Boot([&](Scene& s) {
        body = AddBox(s, "Body", {0, 0, 0});
        body.rb->useGravity = false;
        body.go->transform().SetLocalScale({2, 2, 2});
        auto& child = s.CreateObject("Ball", &body.go->transform());
        child.transform().SetLocalPosition({0, 0, 2});  // 4 m out once scaled
        ball = &child.AddComponent<SphereCollider>();
        ball->radius = 0.5f;
    });
    f.Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(f.engine, {0, 5, 4}, {0, -1, 0}, 10.f, kAllLayers, &hit));
    EXPECT_EQ(hit.collider, ball);
    // The ball has no Rigidbody of its own, so the hit names the one on its parent.
    EXPECT_EQ(hit.rigidbody, body.rb);
    // The ball's centre is at y = 0, so its top is at its scaled radius, 0.5 * 2 = 1.
    EXPECT_NEAR(hit.point.y, 1.f, 1e-3f) << "radius 0.5 scaled by 2";
    ASSERT_TRUE(Physics::Raycast(f.engine, {0, 5, 0}, {0, -1, 0}, 10.f, kAllLayers, &hit));
    EXPECT_EQ(hit.collider, body.collider);
    EXPECT_NEAR(hit.point.y, 1.f, 1e-3f) << "unit box scaled by 2";
}

TEST(Collision, TwoBoxesReportEnterStayAndExitOnBothSides) {
    PhysicsFixture f;
    std::vector<std::string> top_log, bottom_log;
    std::vector<Collision> top_hits;
    Box top{}, bottom{};
    f.Boot([&](Scene& s) {
        bottom = AddBox(s, "Bottom", {0, 0, 0}, false);
        // The faces start 0.3 m apart, so the box lands at about 2.4 m/s, well over the 1 m/s
        // asked for below.
        top = AddBox(s, "Top", {0, 1.3f, 0});
        auto& log = top.go->AddComponent<EventLog>();
        log.lines = &top_log;
        log.collisions = &top_hits;
        bottom.go->AddComponent<EventLog>().lines = &bottom_log;
    });
    f.Seconds(1.f);
    ASSERT_FALSE(top_log.empty());
    EXPECT_EQ(top_log.front(), "CollisionEnter:Bottom");
    EXPECT_EQ(bottom_log.front(), "CollisionEnter:Top");
    EXPECT_EQ(top_log.back(), "CollisionStay:Bottom");
    // EventLog keeps collisions on enter only, so one entry means one enter however many stays
    // followed.
    ASSERT_EQ(top_hits.size(), 1u);
    ASSERT_FALSE(top_hits[0].contacts.empty());
    EXPECT_GT(top_hits[0].contacts[0].normal.y, 0.99f) << "normals point towards the receiver";
    EXPECT_GT(top_hits[0].relativeVelocity.y, 1.f) << "seen from the falling box, the ground comes up";
    EXPECT_GT(top_hits[0].impulse.y, 0.f);

    // Without gravity and speed the box stays where it is put, so no second contact can follow the
    // exit.
    top.rb->useGravity = false;
    top.rb->SetVelocity({0, 0, 0});
    top.go->transform().SetPosition({0, 3, 0});
    f.Steps(2);
    EXPECT_EQ(top_log.back(), "CollisionExit:Bottom");
    EXPECT_EQ(bottom_log.back(), "CollisionExit:Top");
    EXPECT_EQ(std::count(top_log.begin(), top_log.end(), "CollisionEnter:Bottom"), 1);
}

// A flat quad of two triangles with UVs running 0..1 along X and Z.
std::shared_ptr<Mesh> Quad() {
    auto mesh = std::make_shared<Mesh>("Quad");
    mesh->SetVertices({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}});
    // Each UV is ((x + 1) / 2, (z + 1) / 2), so the corner (1, 0, -1) gets (1, 0).
    mesh->SetUv({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    // The two triangles share the diagonal from vertex 0 to vertex 2.
    mesh->SetTriangles({0, 2, 1, 0, 3, 2});
    return mesh;
}

TEST(Raycast, AMeshColliderHitReportsTheTriangleAndInterpolatedUv) {
    for (bool dynamic : {false, true}) {
        PhysicsFixture f;
        MeshCollider* quad = nullptr;
        f.Boot([&](Scene& s) {
            auto& go = s.CreateObject("Quad");
            go.transform().SetPosition({5, 1, 0});
            go.transform().SetLocalScale({2, 1, 2});
            if (dynamic) {
                auto& rb = go.AddComponent<Rigidbody>();
                // Keeps the dynamic quad at y = 1, so that the same distances hold for both
                // variants.
                rb.useGravity = false;
                rb.isKinematic = false;
            }
            quad = &go.AddComponent<MeshCollider>();
            quad->sharedMesh = Quad();
        });
        f.Steps(1);
        struct Case {
            glm::vec2 xz;  // world
            glm::vec2 uv;
        };
        // The scaled quad covers x from 3 to 7 and z from -2 to 2, so u = (x - 3) / 4 and v = (z +
        // 2) / 4. For (6.5, 1.5) that is 0.875 for both. The first three points lie on the shared
        // diagonal, where either triangle gives the same UV; the last lies well inside one
        // triangle.
        const Case cases[] = {{{5, 0}, {0.5f, 0.5f}},
                              {{4, -1}, {0.25f, 0.25f}},
                              {{6.5f, 1.5f}, {0.875f, 0.875f}},
                              {{3.2f, 1.8f}, {0.05f, 0.95f}}};
        for (const Case& c : cases) {
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast(f.engine, {c.xz.x, 4, c.xz.y}, {0, -1, 0}, 10.f, kAllLayers, &hit));
            EXPECT_EQ(hit.collider, quad);
            // The ray starts at y = 4 and the quad lies at y = 1.
            EXPECT_NEAR(hit.distance, 3.f, 0.05f);
            EXPECT_NEAR(hit.textureCoord.x, c.uv.x, 1e-3f) << "dynamic " << dynamic;
            EXPECT_NEAR(hit.textureCoord.y, c.uv.y, 1e-3f) << "dynamic " << dynamic;
            EXPECT_GE(hit.triangleIndex, 0);
        }
    }
}

TEST(Raycast, LayersTriggersAndAllHits) {
    PhysicsFixture f;
    Box near_box{}, far_box{}, zone{};
    f.Boot([&](Scene& s) {
        near_box = AddBox(s, "Near", {0, 0, 5}, false);
        near_box.go->layer = 8;
        far_box = AddBox(s, "Far", {0, 0, 10}, false);
        zone = AddBox(s, "Zone", {0, 0, 2}, false);
        zone.collider->isTrigger = true;
    });
    f.Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(f.engine, {0, 0, 0}, {0, 0, 1}, 100.f, kAllLayers, &hit));
    EXPECT_EQ(hit.collider, near_box.collider);
    // The box is centred at z = 5, so its near face is at 4.5. The zone at z = 2 was passed
    // through, as triggers are left out unless asked for.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.f, 1e-3f);
    // Clears bit 8, the layer of the near box, so the ray goes on to the far one.
    ASSERT_TRUE(Physics::Raycast(f.engine, {0, 0, 0}, {0, 0, 1}, 100.f, ~(1u << 8), &hit));
    EXPECT_EQ(hit.collider, far_box.collider);
    // The last argument lets triggers count, and the zone is the closest.
    ASSERT_TRUE(Physics::Raycast(f.engine, {0, 0, 0}, {0, 0, 1}, 100.f, kAllLayers, &hit, true));
    EXPECT_EQ(hit.collider, zone.collider);
    // A reach of 4 ends short of the face at 4.5.
    EXPECT_FALSE(Physics::Raycast(f.engine, {0, 0, 0}, {0, 0, 1}, 4.f));
    auto all = Physics::RaycastAll(f.engine, {0, 0, 0}, {0, 0, 1}, 100.f);
    ASSERT_EQ(all.size(), 2u);
    // Hits come nearest first, and the zone is not among them.
    EXPECT_EQ(all[0].collider, near_box.collider);
    EXPECT_EQ(all[1].collider, far_box.collider);

    ASSERT_TRUE(Physics::SphereCast(f.engine, {0, 0, 0}, 0.25f, {0, 0, 1}, &hit, 100.f));
    EXPECT_EQ(hit.collider, near_box.collider);
    // The distance is how far the sphere's centre travels: 4.5 less the radius of 0.25.
    EXPECT_NEAR(hit.distance, 4.25f, 0.02f);
    // The near box ends at z = 5.5 and the far one begins at 9.5, both 2 m from the centre. A
    // radius of 2.2 therefore reaches both and 1.8 reaches neither.
    auto touching = Physics::OverlapSphere(f.engine, {0, 0, 7.5f}, 2.2f);
    ASSERT_EQ(touching.size(), 2u);
    EXPECT_TRUE(Physics::OverlapSphere(f.engine, {0, 0, 7.5f}, 1.8f).empty());
}

TEST(Raycast, BodiesAheadCountOnlyOtherBodiesSolidColliders) {
    PhysicsFixture f;
    Box own{}, wall{}, ghost{}, car{};
    f.Boot([&](Scene& s) {
        own = AddBox(s, "Own", {0, 0, 0});
        wall = AddBox(s, "Wall", {0, 0, 3}, false);
        ghost = AddBox(s, "Ghost", {0, 0, 6});
        ghost.collider->isTrigger = true;
        car = AddBox(s, "Car", {0, 0, 9});
        // Kinematic bodies do not fall, so the row stays on the ray's line.
        for (Rigidbody* rb : {own.rb, ghost.rb, car.rb}) rb->isKinematic = true;
    });
    f.Steps(1);
    struct Case {
        float reach;
        const Rigidbody* except;
        bool blocked;
    };
    // From the nose of its own car, past a wall and a body that is only a trigger, to a car 7.5 m on.
    const Case cases[] = {{100.f, own.rb, true}, {7.f, own.rb, false}, {100.f, car.rb, false}, {100.f, nullptr, true}};
    for (const Case& c : cases)
        EXPECT_EQ(Physics::RaycastBodies(f.engine, {0, 0, 1}, {0, 0, 1}, c.reach, c.except), c.blocked)
            << "reach " << c.reach << (c.except == car.rb ? ", the car excepted" : "");
    car.go->SetActive(false);
    EXPECT_FALSE(Physics::RaycastBodies(f.engine, {0, 0, 1}, {0, 0, 1}, 100.f, own.rb));
}

TEST(Raycast, ABodyLongAtRestStillCountsAsAhead) {
    // Bullet files a leaf that has not moved for a while with the static things' leaves.
    PhysicsFixture f;
    Box parked{};
    f.Boot([&](Scene& s) {
        AddGround(s);
        parked = AddBox(s, "Parked", {0, 0.5f, 8});
    });
    f.Seconds(4.f);
    // Without a body truly asleep the queries below would not cover the case this test is for.
    ASSERT_TRUE(parked.rb->IsSleeping());
    EXPECT_TRUE(Physics::RaycastBodies(f.engine, {0, 0.5f, 0}, {0, 0, 1}, 20.f));
    // The near face of the parked box is at z = 7.5, just out of reach.
    EXPECT_FALSE(Physics::RaycastBodies(f.engine, {0, 0.5f, 0}, {0, 0, 1}, 7.f));
    // With the parked body excepted nothing is left to count, as the ground has no Rigidbody.
    EXPECT_FALSE(Physics::RaycastBodies(f.engine, {0, 0.5f, 0}, {0, 0, 1}, 20.f, parked.rb));
}

}  // namespace
}  // namespace ts
