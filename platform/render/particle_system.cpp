/*
 * Steps a particle emitter on the CPU and builds the quads its particles are drawn with. Simulate
 * first ages and moves the living, then spends the rest of the step on the start delay and on
 * emission, cut at cycle ends; rate and bursts both go through Emit to SpawnOne, which checks the
 * capacity. Play, Stop and Pause just set the flags and clocks that Simulate reads. Random draws
 * share one generator state, so adding or reordering a draw changes what follows for a given seed.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/trigonometric.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/render_system.h"

namespace ts {

namespace {
constexpr float kGravity = 9.81f;

// splitmix64: tiny, fast, and the same sequence on every platform (unlike std distributions).
uint64_t NextBits(uint64_t& state) {
    uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
}  // namespace

void ParticleSystem::Awake() {
    engine().System<RenderSystem>();
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Stop(true);
}

int ParticleSystem::Capacity() const {
    return std::clamp(maxParticles, 0, kParticleLimit);
}

void ParticleSystem::EnsureSeeded() {
    if (seeded_) return;
    // Seeding happens once, so a later Play carries on the random sequence, and a randomSeed
    // changed after that has no effect.
    rng_state_ = randomSeed != 0 ? randomSeed : engine().random().Engine()();
    seeded_ = true;
}

float ParticleSystem::NextUnit() {
    // The top 24 bits fit a float exactly, so the largest result is 1 - 2^-24 and rounding can't
    // bring it up to 1.
    return static_cast<float>(NextBits(rng_state_) >> 40) * (1.f / 16777216.f);
}

float ParticleSystem::Pick(const ParticleRange& range) {
    // An equal or reversed range gives min without drawing a number, so turning a constant into a
    // range shifts the later draws.
    if (range.max <= range.min) return range.min;
    return range.min + (range.max - range.min) * NextUnit();
}

glm::vec3 ParticleSystem::InsideUnitSphere() {
    // Points in the cube are drawn until one lies in the ball, about 52% of the time, which keeps
    // the spread even. The limit on tries bounds the loop, with the centre as the fallback.
    for (int i = 0; i < 64; ++i) {
        glm::vec3 p(NextUnit() * 2.f - 1.f, NextUnit() * 2.f - 1.f, NextUnit() * 2.f - 1.f);
        if (glm::dot(p, p) <= 1.f) return p;
    }
    return glm::vec3(0.f);
}

void ParticleSystem::Play() {
    EnsureSeeded();
    // A paused system that was playing goes on where it was. One paused after Stop, with particles
    // still alive, falls through and starts a new cycle; Play on a running system also restarts
    // the cycle but keeps its particles.
    if (paused_) {
        paused_ = false;
        if (playing_) return;
    }
    playing_ = true;
    stopped_emitting_ = false;
    time_ = 0.f;
    delay_left_ = std::max(startDelay, 0.f);
    emit_carry_ = 0.f;
    particles_.reserve(static_cast<size_t>(Capacity()));
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    paused_ = false;
    stopped_emitting_ = true;
    if (clear) Clear();
}

void ParticleSystem::Pause() {
    if (playing_ || !particles_.empty()) paused_ = true;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Emit(int n) {
    EnsureSeeded();
    for (int i = 0; i < n && particleCount() < Capacity(); ++i) SpawnOne();
}

void ParticleSystem::SpawnOne() {
    if (particleCount() >= Capacity()) return;
    // Catches a maxParticles raised since Play, and an Emit without any Play, so push_back below
    // does not have to reallocate.
    if (particles_.capacity() < static_cast<size_t>(Capacity()))
        particles_.reserve(static_cast<size_t>(Capacity()));
    glm::vec3 pos(0.f), dir(0.f, 0.f, 1.f);
    switch (shape) {
        case ParticleShape::Cone: {
            // A point on the base disc; the further out, the more the direction leans out.
            glm::vec2 q;
            do {
                q = {NextUnit() * 2.f - 1.f, NextUnit() * 2.f - 1.f};
            } while (glm::dot(q, q) > 1.f);
            float r = glm::length(q);
            glm::vec2 radial = r > 0.f ? q / r : glm::vec2(1.f, 0.f);
            // Here r is the fraction of the radius, and setting it to 1 puts the particle on the
            // rim with the full lean. Otherwise an angle of 30 at half the radius leans by 15
            // degrees.
            if (emitFromShell) r = 1.f;
            pos = glm::vec3(radial * (r * radius), 0.f);
            const float lean = glm::radians(std::clamp(angle, 0.f, 90.f)) * r;
            dir = glm::vec3(radial * std::sin(lean), std::cos(lean));
            break;
        }
        case ParticleShape::Sphere:
        case ParticleShape::Hemisphere: {
            glm::vec3 p = InsideUnitSphere();
            float len = glm::length(p);
            dir = len > 0.f ? p / len : glm::vec3(0.f, 0.f, 1.f);
            // Folding the back half forward keeps the directions evenly spread without further
            // draws.
            if (shape == ParticleShape::Hemisphere) dir.z = std::fabs(dir.z);
            pos = dir * (radius * (emitFromShell ? 1.f : len));
            break;
        }
        case ParticleShape::Box:
            // Box and Point leave dir at its start value, so their particles set off along
            // forward.
            pos = (glm::vec3(NextUnit(), NextUnit(), NextUnit()) - 0.5f) * boxSize;
            break;
        case ParticleShape::Point:
            break;
    }
    Particle p;
    const float speed = Pick(startSpeed);
    // World particles are converted once at birth, so they stay behind when the emitter moves;
    // local ones keep following its matrix.
    if (simulationSpace == ParticleSimulationSpace::World) {
        const Transform& t = transform();
        p.position = t.TransformPoint(pos);
        p.velocity = t.TransformDirection(dir) * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    p.startColor = startColor;
    // One draw serves the whole colour, so the result lies on the line between the two colours
    // instead of mixing channels freely.
    if (startColor2.a > 0.f) p.startColor = startColor + (startColor2 - startColor) * NextUnit();
    p.color = p.startColor;
    p.startSize = p.size = std::max(Pick(startSize), 0.f);
    p.rotation = Pick(startRotation);
    // The floor keeps age / lifetime in Simulate from dividing by zero.
    p.lifetime = std::max(Pick(startLifetime), 1e-4f);
    p.age = 0.f;
    particles_.push_back(p);
}

void ParticleSystem::FireBursts(float from, float to) {
    for (const ParticleBurst& b : bursts) {
        const float interval = std::max(b.interval, 1e-3f);
        const int cycles = b.cycles > 0 ? b.cycles : std::numeric_limits<int>::max();
        // Fire times b.time + k * interval for k < cycles; count those inside [from, to).
        const float first = std::ceil((from - b.time) / interval);
        // Starts at the first repeat that can be due instead of counting from zero. With time 0,
        // interval 0.5 and the window [0.6, 1.2), ceil(1.2) gives k = 2, which fires at 1.0; k = 3
        // at 1.5 ends the loop. The half-open window gives a burst on a step boundary to the later
        // step alone.
        int k = static_cast<int>(std::max(first, 0.f));
        for (; k < cycles; ++k) {
            const float at = b.time + k * interval;
            if (at >= to || at >= duration) break;
            if (at >= from) Emit(b.count);
        }
    }
}

void ParticleSystem::Simulate(float delta_time) {
    if (paused_ || !(delta_time > 0.f)) return;
    const float dt = delta_time * std::max(simulationSpeed, 0.f);
    // Trims the tail when maxParticles was lowered while particles were alive.
    if (particleCount() > Capacity()) particles_.resize(static_cast<size_t>(Capacity()));

    // Age and move the living.
    glm::vec3 gravity(0.f, -kGravity * gravityModifier, 0.f);
    // Local velocities are in the object's axes, so gravity is turned into them to keep pointing
    // down in the world.
    if (simulationSpace == ParticleSimulationSpace::Local)
        gravity = transform().InverseTransformDirection(gravity);
    // Drag 0.5 over 0.02 s keeps 0.99 of the velocity; the clamp stops a long step from reversing
    // it.
    const float keep = std::clamp(1.f - drag * dt, 0.f, 1.f);
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap, and i stays put so that it gets its own step next.
            // This is quick but does not keep the particles in order.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        const float f = p.age / p.lifetime;
        p.color = p.startColor * (colors::kWhite + (endColor - colors::kWhite) * f);
        // With endSize 3, a particle halfway through its life is drawn at 1 + 2 * 0.5 = 2 times
        // its start size.
        p.size = p.startSize * (1.f + (endSize - 1.f) * f);
        ++i;
    }

    if (!playing_ || stopped_emitting_) {
        // A finished one-shot system counts as playing until its last particle dies.
        if (stopped_emitting_ && particles_.empty()) playing_ = false;
        return;
    }
    float left = dt;
    if (delay_left_ > 0.f) {
        const float used = std::min(delay_left_, left);
        delay_left_ -= used;
        left -= used;
        if (left <= 0.f) return;
    }
    const float cycle = std::max(duration, 1e-3f);
    // A long step over a short looping cycle still ends: emission is bounded by capacity anyway.
    for (int wraps = 0; left > 0.f && wraps < 64; ++wraps) {
        // Cutting the step at the cycle end lets bursts of the next cycle fire in the same call:
        // at time 4.9 of 5, a step of 0.3 runs as 0.1 and then 0.2 from zero.
        const float step = std::min(left, cycle - time_);
        emit_carry_ += std::max(rateOverTime, 0.f) * step;
        // The fraction left over is carried on: at 10 per second and steps of 0.25, the first
        // emits 2 and keeps 0.5, the second emits 3.
        const int n = static_cast<int>(emit_carry_);
        emit_carry_ -= static_cast<float>(n);
        Emit(n);
        FireBursts(time_, time_ + step);
        time_ += step;
        left -= step;
        if (time_ >= cycle) {
            if (!looping) {
                time_ = cycle;
                stopped_emitting_ = true;
                return;
            }
            time_ = 0.f;
        }
    }
}

glm::mat4 ParticleSystem::SimulationToWorld() const {
    if (simulationSpace == ParticleSimulationSpace::World) return glm::mat4(1.f);
    return transform().localToWorldMatrix();
}

std::string ParticleSystem::Describe() const {
    // A paused system reads as "stopped", because isPlaying is false during a pause.
    return std::string(isPlaying() ? "playing" : "stopped") + ", " + std::to_string(particleCount()) +
           " particles";
}

std::array<glm::vec3, 4> ParticleCorners(const ParticleSystem& system, const Particle& particle,
                                         const glm::mat4& to_world, glm::vec3 eye, glm::vec3 right,
                                         glm::vec3 up) {
    const glm::vec3 center = glm::vec3(to_world * glm::vec4(particle.position, 1.f));
    const float half = particle.size * 0.5f;
    if (system.renderMode == ParticleRenderMode::Stretched) {
        const glm::vec3 velocity = glm::mat3(to_world) * particle.velocity;
        const float speed = glm::length(velocity);
        const glm::vec3 view = center - eye;
        if (speed > 1e-4f && glm::length(view) > 1e-4f) {
            const glm::vec3 axis = velocity / speed;
            const glm::vec3 across = glm::cross(axis, view);
            // Seen end on, a streak has no width to show: fall back to the square.
            if (glm::length(across) > 1e-4f * glm::length(view)) {
                const glm::vec3 side = glm::normalize(across) * half;
                // Half the streak's length: size 0.1, lengthScale 2, speed 10 and velocityScale
                // 0.05 give 0.2 + 0.5 = 0.7, so 0.35 each way from the centre.
                const glm::vec3 along =
                    axis * (0.5f * (particle.size * system.lengthScale + speed * system.velocityScale));
                return {center - side - along, center - side + along, center + side + along,
                        center + side - along};
            }
        }
    }
    const float a = glm::radians(particle.rotation);
    // Turns both camera axes by the same angle, so the quad stays square: at 90 degrees, r points
    // along up and u along minus right.
    const glm::vec3 r = (right * std::cos(a) + up * std::sin(a)) * half;
    const glm::vec3 u = (up * std::cos(a) - right * std::sin(a)) * half;
    return {center - r - u, center - r + u, center + r + u, center + r - u};
}

}  // namespace ts
