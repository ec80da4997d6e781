#pragma once
// A recorded drive: the car's pose, its wheels and its driver's intent at a fixed rate, each stamped
// with the race clock, and the pose between two samples for any moment (position lerp, rotation
// slerp), so a replay looks the same at any frame rate.

#include <array>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "kits/driver/drive_intent.h"

namespace ts {

struct WheelPose {
    float height = 0.f;  // m: the wheel centre above the car's origin, in the car's frame
    float steer = 0.f;   // degrees about the wheel's up axis, positive turns right
    // Radians rolled since the recording began, not wrapped: a wheel turns several times between two
    // samples at speed, and only the whole angle interpolates the right way round.
    float spin = 0.f;
};

struct DriveSample {
    float time = 0.f;  // s on the race clock
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    std::array<WheelPose, 4> wheels{};  // front left, front right, rear left, rear right
    DriveIntent intent;                 // the pedals, wheel and handbrake (gear presses are not kept)
    bool brakeLights = false;
    // The car was put here (a recovery, a restart at a gate): the replay jumps to this sample
    // instead of sliding to it from the one before.
    bool jump = false;
};

struct DriveRecording {
    std::vector<DriveSample> samples;  // strictly increasing times

    float duration() const { return samples.empty() ? 0.f : samples.back().time; }
    // The drive at `time`: interpolated between the samples around it; the first sample before the
    // recording starts, the last one after it ends. Pedals and wheel interpolate; the brake lights
    // and handbrake are the earlier sample's. An empty recording gives a default sample.
    DriveSample At(float time) const;
};

}  // namespace ts
