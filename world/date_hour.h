#pragma once
// A clock label: the device's local date and time, refreshed every frame.

#include <chrono>
#include <functional>
#include <string>

#include "platform/engine/component.h"
#include "platform/ui/text.h"

namespace ts {

class DateHour : public Component {
  public:
    std::string Date;      // short date, e.g. "03/14/2025"
    std::string Hour;      // short time, e.g. "18:05"
    std::string Complete;  // full date and short time, e.g. "Friday, March 14, 2025 18:05"
    Ref<Text> Stamp;       // shows Complete

    // The clock read each frame; tests put a fixed one in.
    std::function<std::chrono::system_clock::time_point()> now = [] {
        return std::chrono::system_clock::now();
    };

    void Update() override;

    std::string Describe() const override;
};

// The three formats of the label, for a local calendar time.
struct ClockText {
    std::string date, hour, complete;
};
ClockText FormatClock(const std::tm& local);

}  // namespace ts
