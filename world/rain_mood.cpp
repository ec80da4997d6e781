/*
 * Blends the render settings and the sun between a dry look and an overcast one. A late update
 * first adopts values changed from outside as dry, then moves the wetness one step and writes the
 * blend. The last written values are kept, so that outside changes can be told from its own
 * output.
 */
#include "world/rain_mood.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/render/light.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"
#include "world/weather.h"

namespace ts {

namespace {

Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

float Mix(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace

// Each field is compared alone with what Write last stored, so a new fog colour leaves the dry
// ambient light untouched. Running this after Write would lose the outside change.
void RainMood::TakeChangesAsDry() {
    const RenderSettings& look = engine().System<RenderSystem>().settings();
    if (!has_dry_ || look.fogColor != written_.fog) dry_.fog = look.fogColor;
    if (!has_dry_ || look.ambientLight != written_.ambient) dry_.ambient = look.ambientLight;
    if (!has_dry_ || look.fogStartDistance != written_.fogStart) dry_.fogStart = look.fogStartDistance;
    if (!has_dry_ || look.fogEndDistance != written_.fogEnd) dry_.fogEnd = look.fogEndDistance;
    Light* sun = look.sun.get();
    if (sun != sun_.get()) {
        // A new sun (an environment change): hand the old one back as it was.
        if (sun_) sun_->intensity = dry_.sunIntensity;
        sun_ = sun;
        // This replaces the old sun's dry intensity, so the hand-back above has to come first.
        if (sun) dry_.sunIntensity = sun->intensity;
    } else if (sun && (!has_dry_ || sun->intensity != written_.sunIntensity)) {
        dry_.sunIntensity = sun->intensity;
    }
    has_dry_ = true;
}

// Blends from the dry values, never the current ones, so repeated writes don't compound: a dry sun
// of 1 with sunKept 0.45 gets 1 - 0.55 * 0.5 = 0.725 at wetness 0.5.
void RainMood::Write(float wetness) {
    RenderSettings& look = engine().System<RenderSystem>().settings();
    written_.fog = Mix(dry_.fog, overcastFog, wetness);
    written_.ambient = Mix(dry_.ambient, overcastAmbient, wetness);
    written_.fogStart = Mix(dry_.fogStart, dry_.fogStart * fogNearer, wetness);
    written_.fogEnd = Mix(dry_.fogEnd, dry_.fogEnd * fogNearer, wetness);
    written_.sunIntensity = Mix(dry_.sunIntensity, dry_.sunIntensity * sunKept, wetness);
    look.fogColor = written_.fog;
    look.ambientLight = written_.ambient;
    look.fogStartDistance = written_.fogStart;
    look.fogEndDistance = written_.fogEnd;
    look.overcast = wetness;
    if (sun_) sun_->intensity = written_.sunIntensity;
}

void RainMood::LateUpdate() {
    TakeChangesAsDry();
    const float target = weather && weather->IsRaining ? 1.f : 0.f;
    // With a fade of 4 seconds, a 0.02 second frame moves the wetness by 0.005; zero or less jumps
    // at once.
    const float step = fadeSeconds > 0.f ? engine().time().deltaTime / fadeSeconds : 1.f;
    wetness_ = target > wetness_ ? std::min(target, wetness_ + step) : std::max(target, wetness_ - step);
    Write(wetness_);
}

void RainMood::OnDisable() {
    if (!has_dry_) return;
    Write(0.f);
    wetness_ = 0.f;
}

std::string RainMood::Describe() const {
    return Str("wetness=", wetness_, " raining=", weather && weather->IsRaining ? "true" : "false");
}

}  // namespace ts
