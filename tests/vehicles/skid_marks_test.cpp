/*
 * Checks skid marks from the slip decision up to the finished ribbon mesh. Slide pushes a real
 * physics car sideways and watches one wheel's component start a trail, a sound and a road effect,
 * while Effects boots an empty scene and drives the trail and smoke templates directly. In both
 * fixtures the templates are registered before the scene boots. The later tests cover the limits:
 * segments per trail, live trails and smokes per scene, and the removal of faded objects.
 */
#include "vehicles/skid_marks.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/render/mesh_renderer.h"
#include "tests/platform/physics/physics_fixture.h"
#include "vehicles/skid_smoke.h"
#include "vehicles/skid_templates.h"
#include "vehicles/skid_trail.h"

namespace ts {
namespace {

using testing::PhysicsFixture;
using Action = SkidMarks::Action;

TEST(SkidMarks, SlipStartsAndEndsSkidsWithAGapBetween) {
    struct Frame {
        float slip;
        Action action;
    };
    // The player's drift: one skid starts at 0.08, survives 0.05 and 0.02, ends at 0.005.
    const Frame drift[] = {{0.08f, Action::Start},   {0.09f, Action::Follow}, {0.05f, Action::Nothing},
                           {0.02f, Action::Nothing}, {0.005f, Action::End},   {0.02f, Action::Nothing},
                           {0.0701f, Action::Start}};
    // The decision is given the current state and does not keep it, so the loop updates the flag
    // itself. Between the thresholds nothing changes: 0.02 neither ends a running skid nor starts
    // a new one, and 0.0701 starts one because it is above 0.07.
    bool skiding = false;
    for (Frame f : drift) {
        const Action got = SkidMarks::Decide(f.slip, skiding, 0.07f, 0.01f);
        EXPECT_EQ(got, f.action) << "slip " << f.slip;
        if (got == Action::Start) skiding = true;
        if (got == Action::End) skiding = false;
    }
    // The thresholds themselves: onSlip does not start, offSlip ends.
    EXPECT_EQ(SkidMarks::Decide(0.07f, false, 0.07f, 0.01f), Action::Nothing);
    EXPECT_EQ(SkidMarks::Decide(0.01f, true, 0.07f, 0.01f), Action::End);
}

// The fixture's car on low-grip ground, pushed sideways each step so the front left tyre slides.
struct Slide : PhysicsFixture {
    testing::Car car;
    SkidMarks* marks = nullptr;
    AudioSource* screech = nullptr;
    int road_fx = 0;

    explicit Slide(const char* ground_tag) {
        RegisterSkidTemplates(engine);
        // Each instance bumps the counter, which tells a single road effect apart from one spawned
        // again in every step.
        engine.templates().Register("Dust", [this](Scene& s, Transform* parent) -> GameObject& {
            ++road_fx;
            return s.CreateObject("Dust", parent);
        });
        Boot([&](Scene& s) {
            testing::AddGround(s, 0.2f).gameObject().SetTag(ground_tag);
            testing::CarSetup setup;
            setup.grip = 0.2f;
            car = testing::AddCar(s, setup, {0, 0.6f, 0});
            screech = &car.wheels[0]->gameObject().AddComponent<AudioSource>();
            // The sound must be silent at first, so that isPlaying later proves the skid started
            // it.
            screech->playOnAwake = false;
            screech->loop = true;
            screech->clip = AudioClip::CreateSilent("Screech", 8000, 1, 800);
            marks = &car.wheels[0]->gameObject().AddComponent<SkidMarks>();
            marks->CorrespondingCollider = car.wheels[0];
            marks->skidTemplate = kSkidTrailTemplate;
            marks->skidSound = screech;
            marks->roadFX = "Dust";
        });
        Seconds(0.5f);  // settle on the springs
    }
    // The velocity is set again before each single step because tyre friction would otherwise slow
    // the car and end the slide early.
    void Push(int steps, const glm::vec3& velocity) {
        for (int i = 0; i < steps; ++i) {
            car.body->SetVelocity(velocity);
            Steps(1);
        }
    }
    Transform& Wheel() { return car.wheels[0]->transform(); }
};

TEST(SkidMarks, ASlideLaysOneTrailThatStaysWhenTheSkidEnds) {
    Slide s("Road");
    EXPECT_FALSE(s.marks->skiding);
    s.Push(1, {4, 0, 8});
    ASSERT_TRUE(s.marks->skiding);
    EXPECT_TRUE(s.screech->isPlaying());
    ASSERT_TRUE(s.marks->skid);
    GameObject* trail = s.marks->skid.get();
    EXPECT_EQ(trail->name(), "skid");
    EXPECT_EQ(trail->transform().parent(), &s.Wheel());
    EXPECT_EQ(s.road_fx, 1);
    ASSERT_TRUE(s.marks->road);
    EXPECT_EQ(s.marks->road->transform().parent(), &s.Wheel());

    // Right after the start the trail is a child of the wheel. After these steps it has no parent
    // but still lies within 0.3 of the wheel, so it follows by position.
    s.Push(25, {4, 0, 8});
    EXPECT_EQ(s.marks->skid.get(), trail) << "one skid, however long";
    EXPECT_EQ(s.road_fx, 1);
    EXPECT_EQ(trail->transform().parent(), nullptr);
    EXPECT_LT(glm::distance(trail->transform().position(), s.Wheel().position()), 0.3f);
    const SkidTrail* ribbon = trail->GetComponent<SkidTrail>();
    ASSERT_NE(ribbon, nullptr);
    EXPECT_GT(ribbon->segmentCount(), 10);
    // Laid on the road, not at the wheel's centre.
    for (const glm::vec3& v : ribbon->mesh()->vertices()) EXPECT_LT(std::abs(v.y - 0.02f), 0.03f);

    // Holding the car still brings the slip below the end threshold. The sound stops, but the
    // component keeps its references to the trail and the road effect.
    s.Push(60, {0, 0, 0});
    EXPECT_FALSE(s.marks->skiding);
    EXPECT_FALSE(s.screech->isPlaying());
    EXPECT_TRUE(s.marks->skid);
    EXPECT_TRUE(s.marks->road) << "kept after the skid";
}

// A tyre sliding on grass leaves no black mark and no road effect; with every surface allowed it
// marks the grass but still spawns no road effect.
TEST(SkidMarks, OffTheRoadThereIsNoMarkAndNoRoadEffect) {
    for (bool any_surface : {false, true}) {
        Slide s("Grass");
        if (any_surface) s.marks->surfaceTag.clear();
        s.Push(5, {4, 0, 8});
        EXPECT_EQ(s.marks->skiding, any_surface);
        EXPECT_EQ(static_cast<bool>(s.marks->skid), any_surface);
        EXPECT_FALSE(s.marks->road);
        EXPECT_EQ(s.road_fx, 0);
    }
}

// Rolling straight with the tyres gripping leaves nothing; a skid that ends leaves its ribbon where
// it was, and the ribbon runs across the tyre, not fanned across its path.
TEST(SkidMarks, OnlyARealSlideMarksAndAnEndedTrailStopsFollowingTheWheel) {
    Slide s("Road");
    // Raised stiffness makes the tyres grip, so straight rolling stays under the slip threshold.
    // It is lowered again before the sideways push, which needs a real slide.
    for (WheelCollider* wheel : s.car.wheels) wheel->sidewaysFriction.stiffness = wheel->forwardFriction.stiffness = 5.f;
    s.Seconds(0.5f);
    s.Push(40, {0, 0, 6});
    EXPECT_FALSE(s.marks->skiding) << "a gripping tyre rolling straight";
    for (WheelCollider* wheel : s.car.wheels) wheel->sidewaysFriction.stiffness = wheel->forwardFriction.stiffness = 1.f;
    s.Push(20, {4, 0, 8});
    ASSERT_TRUE(s.marks->skiding);
    GameObject* trail = s.marks->skid.get();
    const SkidTrail* ribbon = trail->GetComponent<SkidTrail>();
    // Each laid slot's two edge vertices lie along the wheel's axle (the ring's unused slots are
    // collapsed onto one point).
    const std::vector<glm::vec3>& v = ribbon->mesh()->vertices();
    const glm::vec3 axle = s.Wheel().right();
    int laid_slots = 0;
    for (size_t i = 0; i + 1 < v.size(); i += 2) {
        // Skipping collapsed slots also avoids normalising a zero-length vector further down.
        if (glm::distance(v[i + 1], v[i]) < 1e-4f) continue;
        ++laid_slots;
        // The absolute value accepts either order of the two edge vertices; 0.98 allows about 11
        // degrees between the edge and the axle.
        EXPECT_GT(std::abs(glm::dot(glm::normalize(v[i + 1] - v[i]), axle)), 0.98f) << i;
    }
    EXPECT_GT(laid_slots, 2);
    s.Push(10, {0, 0, 0});
    ASSERT_FALSE(s.marks->skiding);
    const int laid = ribbon->segmentCount();
    // The wheel drives on after the skid has ended, so a trail still following it would gain
    // segments.
    s.Push(40, {0, 0, 6});
    EXPECT_EQ(ribbon->segmentCount(), laid) << "the old trail stays where the skid ended";
}

TEST(SkidMarks, WithoutASoundOrTrailNothingStarts) {
    // Each pass removes one requirement: first the sound is missing, then the template name is
    // unknown. Either one alone must stop the whole skid, road effect included.
    for (bool sound : {false, true}) {
        Slide s("Road");
        if (sound)
            s.marks->skidTemplate = "NoSuchTemplate";
        else
            s.marks->skidSound = nullptr;
        s.Push(5, {4, 0, 8});
        EXPECT_FALSE(s.marks->skiding);
        EXPECT_FALSE(s.marks->skid);
        EXPECT_EQ(s.road_fx, 0);
    }
}

struct Effects : PhysicsFixture {
    Effects() {
        RegisterSkidTemplates(engine);
        Boot([](Scene&) {});
    }
    template <typename T>
    int Live() {
        int n = 0;
        // Objects already marked for destruction may still be tracked, so they are left out of the
        // count.
        for (T* t : scene().Tracked<T>()) n += !t->IsDestroying() && !t->gameObject().IsDestroying();
        return n;
    }
};

TEST(SkidTrail, GrowsBoundedFadesAndGoes) {
    Effects e;
    GameObject* go = e.engine.templates().Instantiate(kSkidTrailTemplate, e.scene());
    SkidTrail& trail = *go->GetComponent<SkidTrail>();
    trail.maxSegments = 40;
    // The ribbon is an object of its own, so a separate reference is needed to see that it goes
    // when the trail goes.
    Ref<GameObject> ribbon = trail.ribbon();
    // The 101 positions are 0.15 apart and end at z = 15. They would give 100 segments, but the
    // cap keeps 40, so the oldest kept point is at 15 - 40 * 0.15 = 9.
    for (int i = 0; i <= 100; ++i) {
        go->transform().SetPosition({0, 0, 0.15f * i});
        e.Steps(1);
    }
    EXPECT_EQ(trail.segmentCount(), 40);
    // Exactly the 40 newest quads have area; the ribbon runs from the oldest kept point to the
    // object, 0.25 m wide all along.
    const Mesh& mesh = *trail.mesh();
    const auto& v = mesh.vertices();
    int drawn = 0;
    float nearest = 1e9f, farthest = -1e9f;
    for (size_t i = 0; i + 2 < mesh.triangles().size(); i += 3) {
        const glm::vec3 a = v[mesh.triangles()[i]], b = v[mesh.triangles()[i + 1]], c = v[mesh.triangles()[i + 2]];
        // The cross product's length is twice the triangle's area, so this drops the collapsed
        // triangles of unused slots. The 40 quads that remain have two triangles each, which gives
        // 80.
        if (glm::length(glm::cross(b - a, c - a)) < 1e-6f) continue;
        ++drawn;
        for (const glm::vec3& p : {a, b, c}) {
            nearest = std::min(nearest, p.z), farthest = std::max(farthest, p.z);
            EXPECT_NEAR(std::abs(p.x), 0.125f, 1e-4f);
        }
    }
    EXPECT_EQ(drawn, 80);
    EXPECT_NEAR(farthest, 15.f, 1e-4f);
    EXPECT_NEAR(nearest, 15.f - 40 * 0.15f, 1e-4f);

    Ref<GameObject> kept = go;
    // This is halfway through the fade: the trail's own material has dropped below alpha 0.6,
    // while the shared one must still be at 0.6.
    e.Seconds(trail.fadeDelay + trail.fadeTime / 2);
    ASSERT_TRUE(kept);
    EXPECT_LT(ribbon->GetComponent<MeshRenderer>()->material()->color().a, 0.6f);
    EXPECT_EQ(SkidTrail::SharedMaterial(e.engine)->color().a, 0.6f) << "other trails keep their colour";
    // Another full fadeTime passes the end of the fade by half its length, and by then both
    // objects are destroyed.
    e.Seconds(trail.fadeTime);
    EXPECT_FALSE(kept);
    EXPECT_FALSE(ribbon);
}

TEST(SkidTrail, ASceneKeepsOnlyTheNewestTrails) {
    Effects e;
    std::vector<Ref<GameObject>> made;
    for (int i = 0; i < SkidTrail::kMaxLiveTrails + 30; ++i) {
        made.push_back(e.engine.templates().Instantiate(kSkidTrailTemplate, e.scene()));
        // Steps run in between so that the limit is tested on trails that have been live for some
        // frames as well as on those made since the last step.
        if (i % 10 == 0) e.Steps(1);
    }
    e.Steps(1);
    EXPECT_EQ(e.Live<SkidTrail>(), SkidTrail::kMaxLiveTrails);
    EXPECT_FALSE(made.front());
    EXPECT_TRUE(made.back());
    // Ribbons go with their trails.
    int ribbons = 0;
    // The scene was booted empty, so the mesh renderers counted here belong to trail ribbons.
    for (auto& o : e.scene().objects()) ribbons += !o->IsDestroying() && o->GetComponent<MeshRenderer>();
    EXPECT_EQ(ribbons, SkidTrail::kMaxLiveTrails);
}

TEST(SkidSmoke, PuffsWhileMovingWithinItsBoundThenGoes) {
    Effects e;
    Ref<GameObject> go = e.engine.templates().Instantiate(kSkidSmokeTemplate, e.scene());
    ParticleSystem* puffs = go->GetComponent<ParticleSystem>();
    ASSERT_NE(puffs, nullptr);
    for (int i = 0; i < 200; ++i) {
        go->transform().SetPosition({0, 0, 0.5f * i});
        e.Steps(1);
        // The limit is checked after each step, since a check at the end alone could miss a brief
        // excess.
        ASSERT_LE(puffs->particleCount(), SkidSmoke::kMaxPuffs);
    }
    EXPECT_GT(puffs->particleCount(), 10);
    // The object no longer moves, and within these five seconds it removes itself.
    e.Seconds(5.f);
    EXPECT_FALSE(go);
    for (int i = 0; i < SkidSmoke::kMaxLiveSmokes + 5; ++i)
        e.engine.templates().Instantiate(kSkidSmokeTemplate, e.scene());
    e.Steps(1);
    EXPECT_EQ(e.Live<SkidSmoke>(), SkidSmoke::kMaxLiveSmokes);
}

}  // namespace
}  // namespace ts
