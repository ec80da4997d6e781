/*
 * Turns a list of timed samples into the drive at one moment. The lookup answers times outside the
 * recording with an end sample, finds the two samples around any other time and blends them by how
 * far the time lies between them.
 */
#include "kits/driver/drive_recording.h"

#include <algorithm>

#include <glm/common.hpp>

namespace ts {
namespace {

float Mix(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace

DriveSample DriveRecording::At(float time) const {
    if (samples.empty()) return {};
    // Written as a negation so that a NaN time also ends here; it would slip past both range
    // checks and leave the search below at end().
    if (!(time > samples.front().time)) return samples.front();
    if (time >= samples.back().time) return samples.back();
    // The first sample later than `time`; the one before it is at or before `time`.
    const auto later = std::upper_bound(samples.begin(), samples.end(), time,
                                        [](float t, const DriveSample& s) { return t < s.time; });
    const DriveSample& b = *later;
    const DriveSample& a = *(later - 1);
    // Holds the earlier pose right up to the jump. At exactly b.time the search has already moved
    // past b, so b becomes the earlier sample.
    if (b.jump) return a;
    const float span = b.time - a.time;
    // Samples at 1.0 s and 1.5 s asked for 1.1 s give t = 0.2.
    const float t = span > 0.f ? std::clamp((time - a.time) / span, 0.f, 1.f) : 0.f;
    DriveSample s = a;
    s.time = time;
    s.position = glm::mix(a.position, b.position, t);
    s.rotation = glm::slerp(a.rotation, b.rotation, t);
    for (size_t i = 0; i < s.wheels.size(); ++i) {
        s.wheels[i].height = Mix(a.wheels[i].height, b.wheels[i].height, t);
        s.wheels[i].steer = Mix(a.wheels[i].steer, b.wheels[i].steer, t);
        s.wheels[i].spin = Mix(a.wheels[i].spin, b.wheels[i].spin, t);
    }
    s.intent.throttle = Mix(a.intent.throttle, b.intent.throttle, t);
    s.intent.brake = Mix(a.intent.brake, b.intent.brake, t);
    s.intent.steer = Mix(a.intent.steer, b.intent.steer, t);
    return s;
}

}  // namespace ts
