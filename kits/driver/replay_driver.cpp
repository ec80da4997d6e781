/*
 * Poses an object and its wheel models from a recording. Start notes where the wheels sit, then
 * poses once so the first picture is already right; after that LateUpdate poses again each frame.
 * Each pose keeps its sample in shown_, which Intent and Describe answer from.
 */
#include "kits/driver/replay_driver.h"

#include <cmath>
#include <cstdio>

#include "platform/core/log.h"
#include "platform/engine/engine.h"

namespace ts {

DriveIntent ReplayDriver::Intent() const {
    return shown_.intent;
}

// Measured on the delayed time: a 60 s recording with a lag of 0.02 finishes when the clock reads
// 60.02. Without a clock or any samples it stays false.
bool ReplayDriver::finished() const {
    return recording && !recording->samples.empty() && clock && clock() - lag >= recording->duration();
}

void ReplayDriver::Start() {
    for (size_t i = 0; i < wheels.size(); ++i)
        if (wheels[i]) {
            const glm::vec3 at = wheels[i]->transform().localPosition();
            // The second part holds z, so Pose reads it back as .y. This must be stored before the
            // first Pose, which places the wheels with it.
            wheel_place_[i] = {at.x, at.z};
        }
    Pose();
}

void ReplayDriver::LateUpdate() {
    Pose();
}

void ReplayDriver::Pose() {
    if (!recording || recording->samples.empty()) return;
    const float now = clock ? clock() : 0.f;
    shown_ = recording->At(now - lag);
    transform().SetPositionAndRotation(shown_.position, shown_.rotation);
    for (size_t i = 0; i < wheels.size(); ++i) {
        if (!wheels[i]) continue;
        const WheelPose& w = shown_.wheels[i];
        // Whole turns add nothing to the picture; the remainder keeps the angle small for the float.
        const float spin = std::fmod(w.spin, 2.f * 3.14159265f);
        wheels[i]->transform().SetLocalPosition({wheel_place_[i].x, w.height, wheel_place_[i].y});
        // The right-hand rotation applies first: the wheel rolls about its own axle, then the
        // steer turns the axle with it.
        wheels[i]->transform().SetLocalRotation(glm::angleAxis(glm::radians(w.steer), glm::vec3(0.f, 1.f, 0.f)) *
                                                glm::angleAxis(spin, glm::vec3(1.f, 0.f, 0.f)));
    }
    // lights_ starts out false, so without lights_told_ a recording that begins with the lights
    // off would not report them.
    if (onBrakeLights && (!lights_told_ || lights_ != shown_.brakeLights)) {
        lights_ = shown_.brakeLights;
        lights_told_ = true;
        onBrakeLights(lights_);
    }
}

std::string ReplayDriver::Describe() const {
    char at[128];
    std::snprintf(at, sizeof at, " t=%.3f at=(%.3f, %.3f, %.3f)", static_cast<double>(shown_.time),
                  static_cast<double>(shown_.position.x), static_cast<double>(shown_.position.y),
                  static_cast<double>(shown_.position.z));
    return Str("ReplayDriver samples=", recording ? recording->samples.size() : 0, at,
               " brakeLights=", shown_.brakeLights ? "true" : "false");
}

}  // namespace ts
