/*
 * Runs a particle emitter in a headless engine and checks its counts, lifetimes, motion and
 * repeatability frame by frame. Emitter boots the engine and configures the system while the scene
 * is being built; the tests then step frames, 60 to the second, and read the live particles back.
 * The last test needs no engine: it hands one particle to ParticleCorners and measures the quad
 * that would be drawn.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/particle_system.h"
#include "tests/platform/engine/engine_fixture.h"

namespace ts {
namespace {

// One emitter in a headless engine, configured by the test before the scene starts.
struct Emitter {
    testing::EngineFixture f;
    // Points at a component owned by the scene inside f, so it is valid only as long as f and that
    // scene are.
    ParticleSystem* ps = nullptr;
    explicit Emitter(std::function<void(ParticleSystem&)> setup, uint64_t seed = 7) : f(seed) {
        f.Boot([&](Scene& s) {
            auto& go = s.CreateObject("Smoke");
            go.transform().SetPosition({1.f, 2.f, 3.f});
            ps = &go.AddComponent<ParticleSystem>();
            setup(*ps);
        });
    }
};

TEST(ParticleSystem, NeverHoldsMoreThanMaxParticles) {
    Emitter e([](ParticleSystem& p) {
        p.rateOverTime = 10000.f;
        p.maxParticles = 50;
        p.startLifetime = 10.f;
    });
    // At 10000 per second the first frame alone asks for about 166 particles, and a 10 s lifetime
    // means none die, so the count sits exactly at the cap.
    e.f.Frames(30);
    EXPECT_EQ(e.ps->particleCount(), 50);
    e.ps->Emit(1000);
    EXPECT_EQ(e.ps->particleCount(), 50);
    // Raises the emitter's own cap out of the way, leaving kParticleLimit as the one that stops
    // the next call.
    e.ps->maxParticles = 1 << 30;
    e.ps->Emit(ParticleSystem::kParticleLimit * 2);
    EXPECT_EQ(e.ps->particleCount(), ParticleSystem::kParticleLimit)
        << "the hard cap holds whatever is asked";
}

TEST(ParticleSystem, EmitsAtItsRateAndParticlesDieAfterTheirLifetime) {
    Emitter e([](ParticleSystem& p) {
        p.rateOverTime = 30.f;
        p.startLifetime = 0.5f;
        p.duration = 1.f;
        p.looping = false;
        p.bursts = {{0.f, 5, 1, 0.1f}};
    });
    e.f.Frames(1);
    EXPECT_EQ(e.ps->particleCount(), 5 + 0) << "the burst fires at once; half a particle is owed";
    e.f.Frames(59);  // one second: 30 from the rate over the cycle, but only the last 0.5 s alive
    // The five burst particles are dead by now; 30 per second over the last 0.5 s leaves 15, give
    // or take one at the frame boundary.
    EXPECT_NEAR(e.ps->particleCount(), 15, 1);
    for (const Particle& p : e.ps->particles()) EXPECT_LT(p.age, p.lifetime);
    EXPECT_TRUE(e.ps->isPlaying());
    // 40 frames are about 0.67 s, longer than the 0.5 s lifetime, so even the last particle born
    // has expired.
    e.f.Frames(40);  // the cycle ended and nothing is emitted: all die within their lifetime
    EXPECT_EQ(e.ps->particleCount(), 0);
    EXPECT_FALSE(e.ps->isPlaying());
}

TEST(ParticleSystem, StopLetsParticlesFinishUnlessCleared) {
    Emitter e([](ParticleSystem& p) {
        p.rateOverTime = 100.f;
        p.startLifetime = 5.f;
    });
    e.f.Frames(10);
    const int alive = e.ps->particleCount();
    ASSERT_GT(alive, 0);
    // Stop ends emission only. The 20 frames run in all are far short of the 5 s lifetime, so the
    // count must stay exactly the same.
    e.ps->Stop();
    e.f.Frames(10);
    EXPECT_EQ(e.ps->particleCount(), alive);
    EXPECT_TRUE(e.ps->isAlive());
    e.ps->Stop(true);
    EXPECT_EQ(e.ps->particleCount(), 0);
}

TEST(ParticleSystem, PausedParticlesHoldStill) {
    Emitter e([](ParticleSystem& p) { p.rateOverTime = 50.f; });
    e.f.Frames(10);
    e.ps->Pause();
    // Copied by value, because later frames change the live particles.
    const std::vector<Particle> before(e.ps->particles().begin(), e.ps->particles().end());
    e.f.Frames(10);
    ASSERT_EQ(e.ps->particleCount(), static_cast<int>(before.size()));
    EXPECT_EQ(e.ps->particles()[0].position, before[0].position);
    e.ps->Play();
    e.f.Frames(1);
    EXPECT_NE(e.ps->particles()[0].position, before[0].position);
}

TEST(ParticleSystem, GravityPullsWorldSpaceParticlesDown) {
    Emitter e([](ParticleSystem& p) {
        p.simulationSpace = ParticleSimulationSpace::World;
        p.rateOverTime = 0.f;
        p.startSpeed = 0.f;
        p.gravityModifier = 1.f;
        p.shape = ParticleShape::Point;
    });
    e.ps->Emit(1);
    EXPECT_EQ(e.ps->particles()[0].position, glm::vec3(1.f, 2.f, 3.f))
        << "born at the emitter in world space";
    e.f.Frames(60);
    const float fallen = 2.f - e.ps->particles()[0].position.y;
    // Half of 9.8 × 1² is 4.9 after one second; the margin covers the error of stepping frame by
    // frame.
    EXPECT_NEAR(fallen, 4.9f, 0.3f);
}

// Runs a fresh engine for 45 frames (0.75 s) and returns the positions of its particles. The
// shortest lifetime is 1 s, so none has died and the whole emission is compared. An own seed of 0
// leaves the result to the engine's seed.
std::vector<glm::vec3> SeededRun(uint64_t engine_seed, uint32_t own_seed) {
    Emitter e(
        [own_seed](ParticleSystem& p) {
            p.rateOverTime = 40.f;
            p.startSpeed = {1.f, 4.f};
            p.startLifetime = {1.f, 3.f};
            p.shape = ParticleShape::Sphere;
            p.randomSeed = own_seed;
        },
        engine_seed);
    e.f.Frames(45);
    std::vector<glm::vec3> out;
    for (const Particle& p : e.ps->particles()) out.push_back(p.position);
    return out;
}

TEST(ParticleSystem, RepeatsExactlyWithTheSameSeed) {
    const auto first = SeededRun(42, 0);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, SeededRun(42, 0));
    EXPECT_NE(first, SeededRun(43, 0));
    EXPECT_EQ(SeededRun(1, 99), SeededRun(2, 99)) << "an own seed does not depend on the engine's";
}

TEST(ParticleCorners, AStreakLiesAlongItsVelocityFacingTheCameraAndAParticleAtRestIsASquare) {
    ParticleSystem ps;  // only the drawing fields are read
    ps.renderMode = ParticleRenderMode::Stretched;
    ps.lengthScale = 2.f;
    ps.velocityScale = 0.1f;
    Particle drop;
    drop.position = {0.f, 5.f, 10.f};
    drop.velocity = {0.f, -20.f, 0.f};
    drop.size = 0.1f;
    const glm::vec3 eye{0.f}, right{1.f, 0.f, 0.f}, up{0.f, 1.f, 0.f};
    auto c = ParticleCorners(ps, drop, glm::mat4(1.f), eye, right, up);
    // Length 0.1 × 2 + 20 × 0.1 = 2.2 along y, width 0.1 across the line of sight (x).
    EXPECT_NEAR(std::abs(c[1].y - c[0].y), 2.2f, 1e-4f);
    // Corners 0 to 1 run along the streak and 0 to 3 across it; corner 2 is opposite corner 0.
    EXPECT_NEAR(glm::length(c[3] - c[0]), 0.1f, 1e-4f);
    EXPECT_NEAR(std::abs(c[3].x - c[0].x), 0.1f, 1e-4f);
    EXPECT_NEAR(c[0].z, 10.f, 1e-4f) << "the quad faces the camera";

    // A local-space emitter turns the velocity with its object: a drop falling along local -y of an
    // object rolled 90 degrees streaks along x.
    const glm::mat4 rolled = glm::rotate(glm::mat4(1.f), glm::radians(90.f), glm::vec3(0.f, 0.f, 1.f));
    // On the z axis the roll leaves the position where it is, so only the velocity's direction
    // changes.
    drop.position = {0.f, 0.f, 10.f};
    c = ParticleCorners(ps, drop, rolled, eye, right, up);
    EXPECT_NEAR(std::abs(c[1].x - c[0].x), 2.2f, 1e-4f);

    // At rest, or seen exactly end on, it falls back to the camera-facing square.
    drop.velocity = {0.f, 0.f, 0.f};
    c = ParticleCorners(ps, drop, glm::mat4(1.f), eye, right, up);
    EXPECT_NEAR(c[2].x - c[0].x, 0.1f, 1e-4f);
    EXPECT_NEAR(c[2].y - c[0].y, 0.1f, 1e-4f);
    // The drop now flies straight at the eye, so velocity and line of sight are parallel and give
    // no sideways direction to build a streak from.
    drop.velocity = {0.f, 0.f, -30.f};
    c = ParticleCorners(ps, drop, glm::mat4(1.f), eye, right, up);
    EXPECT_NEAR(c[2].y - c[0].y, 0.1f, 1e-4f);
}

}  // namespace
}  // namespace ts
