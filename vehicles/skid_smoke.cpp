/*
 * Emits puffs by the distance travelled since last_puff_, and uses last_growth_ to tell how long
 * the object has been idle. Awake sets both marks before LateUpdate compares against them. Running
 * in LateUpdate lets it see the position that SkidMarks gave the object in the same frame's
 * Update.
 */
#include "vehicles/skid_smoke.h"

#include <glm/geometric.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "vehicles/effect_cap.h"

namespace ts {

void SkidSmoke::SetUpPuffs(ParticleSystem& system) {
    system.looping = true;
    system.playOnAwake = false;
    system.rateOverTime = 0.f;  // puffs come with distance, not time
    system.simulationSpace = ParticleSimulationSpace::World;
    system.maxParticles = kMaxPuffs;
    system.startLifetime = {0.8f, 1.4f};
    system.startSpeed = {0.3f, 0.8f};
    system.startSize = {0.4f, 0.7f};
    system.startColor = {0.55f, 0.55f, 0.55f, 0.5f};
    system.startColor2 = {0.75f, 0.75f, 0.75f, 0.4f};
    system.endColor = {1.f, 1.f, 1.f, 0.f};
    system.endSize = 2.5f;
    system.gravityModifier = -0.05f;  // smoke drifts up
    system.shape = ParticleShape::Hemisphere;
    system.radius = 0.15f;
}

void SkidSmoke::Awake() {
    ParticleSystem* system = GetComponent<ParticleSystem>();
    // A system already on the object keeps its own settings; the defaults go just to one made
    // here.
    if (!system) {
        system = &gameObject().AddComponent<ParticleSystem>();
        SetUpPuffs(*system);
    }
    system->Play();
    particles_ = system;
    last_puff_ = transform().position();
    last_growth_ = engine().time().time;
    KeepNewest<SkidSmoke>(scene(), kMaxLiveSmokes);
}

void SkidSmoke::LateUpdate() {
    if (!particles_) return;
    const double now = engine().time().time;
    const glm::vec3 here = transform().position();
    const float moved = glm::distance(here, last_puff_);
    // Shorter moves leave last_puff_ alone and so add up over frames. With a spacing of 0.3, a
    // move of 0.7 emits 2 puffs and the remainder is dropped.
    if (moved > puffSpacing) {
        // A teleport (a respawned car) would owe hundreds of puffs; a few are enough.
        particles_->Emit(std::min(4, static_cast<int>(moved / puffSpacing)));
        last_puff_ = here;
        last_growth_ = now;
        return;
    }
    if (now - last_growth_ < fadeDelay) return;
    if (particles_->isEmitting()) particles_->Stop();
    if (!particles_->isAlive()) scene().Destroy(gameObject());
}

}  // namespace ts
