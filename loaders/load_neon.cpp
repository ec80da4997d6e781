/*
 * Reads the pulse settings once at start and, if they are usable, runs an endless sequence that
 * rewrites the neon material's colour each frame. Start must find the material before it starts
 * Pulse, because Write uses it unchecked.
 */
#include "loaders/load_neon.h"

#include <cmath>

#include "core/store_keys.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/render/projector.h"

namespace ts {

void LoadNeon::Start() {
    const PersistentStore& store = engine().store();
    PulseSpeed = store.ReadFloat(keys::PulseSpeed(CarNumber), 0.f);
    // Written as a negation so that NaN leaves here too; of the non-finite values only positive
    // infinity reaches the next check.
    if (!(PulseSpeed > 0.f)) return;
    if (!std::isfinite(PulseSpeed)) {
        Log::Warn(Str("LoadNeon, car ", CarNumber, ": pulse speed ", PulseSpeed,
                      " is not a number of "
                      "intensity steps; the neon stays steady"));
        return;
    }
    Projector* projector = Neon ? Neon->GetComponent<Projector>() : nullptr;
    NeonMat = projector ? projector->material : nullptr;
    if (!NeonMat) {
        Log::Warn(Str("LoadNeon, car ", CarNumber, ": no neon projector material to pulse"));
        return;
    }
    using keys::Channel;
    pulseColor = {store.ReadFloat(keys::NeonColor(CarNumber, Channel::R), 0.f),
                  store.ReadFloat(keys::NeonColor(CarNumber, Channel::G), 0.f),
                  store.ReadFloat(keys::NeonColor(CarNumber, Channel::B), 0.f), 1.f};
    StartSequence(Pulse());
}

Sequence LoadNeon::Pulse() {
    const Time& time = engine().time();
    while (PulseSpeed > 0.f) {
        float intensity = 0.f;
        while (intensity < 1.f) {
            // At speed 2 and 0.125 s per frame each step is 0.25: the rise writes 0.25, 0.5, 0.75
            // and 1, and the fall goes back to 0.
            intensity += time.deltaTime * PulseSpeed;
            Write(intensity);
            co_await NextFrame();
        }
        // Drops any overshoot of the rise, so the fall starts from exactly 1.
        intensity = 1.f;
        while (intensity > 0.f) {
            intensity -= time.deltaTime * PulseSpeed;
            Write(intensity);
            co_await NextFrame();
        }
    }
}

void LoadNeon::Write(float intensity) {
    Nintensity = intensity;
    NeonMat->SetColor(props::kColor,
                      {pulseColor.r * intensity, pulseColor.g * intensity, pulseColor.b * intensity, 1.f});
}

}  // namespace ts
