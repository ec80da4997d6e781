#pragma once
// A CPU particle emitter (exhaust smoke, tyre smoke, sparks, splashes). The RenderSystem steps
// every playing system once per frame after LateUpdate, headless too; the GPU backend draws
// particles() as camera-facing quads with the material (or a "Particle" material with texture).
//
// Memory is bounded: the particle array is reserved once for maxParticles and never grows past
// it, so long play keeps a flat footprint. Randomness comes from the system's own generator,
// seeded from the engine's Random at the first Play (or from `randomSeed` when it is not zero),
// so a run with a fixed engine seed repeats exactly.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/render/color.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"

namespace ts {

// A value picked uniformly between min and max for each particle (equal: a constant).
struct ParticleRange {
    float min = 0.f;
    float max = 0.f;
    ParticleRange() = default;
    ParticleRange(float value) : min(value), max(value) {}
    ParticleRange(float lo, float hi) : min(lo), max(hi) {}
};

struct ParticleBurst {
    float time = 0.f;  // seconds into each cycle of the system
    int count = 10;
    int cycles = 1;         // 0: every `interval` while playing
    float interval = 0.1f;  // between cycles
};

enum class ParticleShape { Cone, Sphere, Hemisphere, Box, Point };
enum class ParticleSimulationSpace { Local, World };
// Billboard: a square facing the camera. Stretched: a quad along the particle's velocity, as long
// as size × lengthScale + speed × velocityScale and `size` wide, turned about that axis to face the
// camera (rain streaks, sparks); a particle at rest is drawn as a billboard.
enum class ParticleRenderMode { Billboard, Stretched };

struct Particle {
    glm::vec3 position{0.f};  // in the simulation space
    glm::vec3 velocity{0.f};
    Color startColor = colors::kWhite;
    Color color = colors::kWhite;  // this frame, over-lifetime fade applied
    float startSize = 1.f;
    float size = 1.f;      // this frame
    float rotation = 0.f;  // degrees about the view axis
    float lifetime = 1.f;  // total seconds
    float age = 0.f;       // seconds lived
};

class ParticleSystem : public Component {
  public:
    using TrackAs = ParticleSystem;
    // However large maxParticles is set, no system holds more than this.
    static constexpr int kParticleLimit = 100000;

    // Main.
    float duration = 5.f;  // one cycle of emission, seconds
    bool looping = true;
    bool playOnAwake = true;
    float startDelay = 0.f;
    ParticleRange startLifetime{5.f};
    ParticleRange startSpeed{5.f};
    ParticleRange startSize{1.f};
    ParticleRange startRotation{0.f};
    Color startColor = colors::kWhite;
    // When its alpha is above zero, each particle's start colour is picked between startColor and
    // this.
    Color startColor2 = colors::kClear;
    float gravityModifier = 0.f;  // × 9.81 m/s² downwards
    float drag = 0.f;             // velocity lost per second, 0..1 fraction
    float simulationSpeed = 1.f;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    int maxParticles = 1000;
    uint32_t randomSeed = 0;  // 0: drawn from the engine's Random

    // Emission.
    float rateOverTime = 10.f;  // particles per second while emitting
    std::vector<ParticleBurst> bursts;

    // Shape: cone along the object's forward axis (angle from the axis, radius of the base),
    // sphere/hemisphere of `radius` (hemisphere towards forward), box of boxSize, or a point.
    ParticleShape shape = ParticleShape::Cone;
    float angle = 25.f;  // degrees
    float radius = 1.f;
    glm::vec3 boxSize{1.f};
    // Particles start on the sphere/cone surface rather than inside.
    bool emitFromShell = false;

    // Over lifetime: colour and size go linearly from start to start × these.
    Color endColor = colors::kWhite;
    float endSize = 1.f;

    // Drawing.
    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
    float lengthScale = 1.f;    // stretched only
    float velocityScale = 0.f;  // stretched only: extra length per m/s
    // Particles nearer the camera than this fade out towards it (0: none), so large sheets such as
    // rain do not smear across the lens.
    float cameraFadeDistance = 0.f;
    std::shared_ptr<Material> material;
    std::shared_ptr<Texture> texture;  // used with a default "Particle" material when no material

    // Makes sure the RenderSystem exists so the system is stepped.
    void Awake() override;
    // Plays when playOnAwake; deactivating stops and clears.
    void OnEnable() override;
    void OnDisable() override;

    // Starts (or resumes after Pause) emitting from the start of a cycle.
    void Play();
    // Stops emitting; live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    // Freezes emission and particles where they are.
    void Pause();
    void Clear();
    // Emits n particles now (playing or not), within maxParticles.
    void Emit(int n);
    // Advances by `delta_time` seconds (scaled by simulationSpeed). Called by the RenderSystem.
    void Simulate(float delta_time);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    // Playing, or stopped with particles still alive.
    bool isAlive() const { return isPlaying() || !particles_.empty(); }
    bool isEmitting() const { return playing_ && !paused_ && !stopped_emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current cycle.
    float time() const { return time_; }
    std::span<const Particle> particles() const { return particles_; }
    // Simulation space to world: the identity for World, the object's matrix for Local.
    glm::mat4 SimulationToWorld() const;

    std::string Describe() const override;

  private:
    int Capacity() const;
    void EnsureSeeded();
    void SpawnOne();
    // Bursts due in [from, to) of the current cycle.
    void FireBursts(float from, float to);
    float NextUnit();  // [0, 1)
    float Pick(const ParticleRange& range);
    glm::vec3 InsideUnitSphere();

    std::vector<Particle> particles_;
    uint64_t rng_state_ = 0;
    bool seeded_ = false;
    bool playing_ = false;
    bool paused_ = false;
    bool stopped_emitting_ = false;
    float time_ = 0.f;
    float delay_left_ = 0.f;
    float emit_carry_ = 0.f;  // fraction of a particle owed by earlier steps
};

// The four world-space corners of a particle's quad as the camera at `eye` (with its right and up
// axes) sees it, in the order bottom-left, top-left, top-right, bottom-right of its texture.
std::array<glm::vec3, 4> ParticleCorners(const ParticleSystem& system, const Particle& particle,
                                         const glm::mat4& to_world, glm::vec3 eye, glm::vec3 right,
                                         glm::vec3 up);

}  // namespace ts
