#pragma once
// Frame timing, as components read it. During FixedUpdate, deltaTime reads the fixed step.

#include <chrono>
#include <cstdint>
#include <functional>

namespace ts {

struct Time {
    float deltaTime = 0.f;          // scaled seconds of this frame (or the fixed step inside FixedUpdate)
    float unscaledDeltaTime = 0.f;  // real seconds of this frame
    float fixedDeltaTime = 0.02f;   // physics step, 50 Hz by default
    float timeScale = 1.f;
    float maximumDeltaTime = 1.f / 3.f;  // a frame longer than this is clipped (after a stall)
    double time = 0.0;                   // scaled seconds since the engine started
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    double fixedRemainder = 0.0;         // scaled time owed to the next physics step (interpolation)
    double realtimeSinceStartup = 0.0;
    int64_t frameCount = 0;
    bool inFixedTimeStep = false;

    // The device clock; tests replace it to show a fixed date.
    std::function<std::chrono::system_clock::time_point()> clock = [] { return std::chrono::system_clock::now(); };
    std::chrono::system_clock::time_point Now() const { return clock(); }
};

}  // namespace ts
