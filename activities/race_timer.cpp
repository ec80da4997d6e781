#include "activities/race_timer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/engine/engine.h"

namespace ts {
namespace {

struct ClockParts {
    int64_t minutes = 0;
    int seconds = 0;
    int hundredths = 0;
};

// From whole milliseconds, so a reading such as 75.456 s gives 45 hundredths and not the 44 that
// 7545.6 mod 100 can give in floating point.
ClockParts Split(float t) {
    // About 1900 years: beyond it nothing is worth showing, and the milliseconds stay in range.
    constexpr double kLongest = 6e10;
    if (!(t > 0.f)) return {};
    const double clamped = std::min(static_cast<double>(t), kLongest);
    const int64_t ms = std::llround(clamped * 1000.0);
    return {ms / 60000, static_cast<int>(ms / 1000 % 60), static_cast<int>(ms / 10 % 100)};
}

}  // namespace

std::string Timer::Format(float t) {
    const ClockParts p = Split(t);
    char text[48];
    std::snprintf(text, sizeof text, "%02lld : %02d : %02d", static_cast<long long>(p.minutes), p.seconds,
                  p.hundredths);
    return text;
}

void Timer::Start() {
    starttime = static_cast<float>(engine().time().time);
    running = !held_;
    Show();
}

void Timer::Hold() {
    held_ = true;
    running = false;
    timecount = 0.f;
    Show();
}

void Timer::Begin() {
    held_ = false;
    starttime = static_cast<float>(engine().time().time);
    timecount = 0.f;
    running = true;
    Show();
}

void Timer::Update() {
    if (!running) return;
    timecount = static_cast<float>(engine().time().time - starttime);
    Show();
}

float Timer::Now() const {
    return running && started() ? static_cast<float>(engine().time().time - starttime) : timecount;
}

void Timer::Stop() {
    if (!running) return;
    // The finish moment itself, not the last frame's reading.
    timecount = Now();
    running = false;
    Show();
}

void Timer::Show() {
    const ClockParts p = Split(timecount);
    minutes = static_cast<int>(std::min<int64_t>(p.minutes, INT32_MAX));
    seconds = p.seconds;
    fraction = p.hundredths;
    if (timerLabel) timerLabel->text = Format(timecount);
}

}  // namespace ts
