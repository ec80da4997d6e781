/*
 * Each frame turns the time from now() into local calendar fields, formats them three ways and
 * copies the full form to the label if there is one.
 */
#include "world/date_hour.h"

#include <ctime>

#include "platform/core/log.h"

namespace ts {

namespace {

std::string Format(const std::tm& local, const char* pattern) {
    char buffer[128];
    // strftime returns 0 when the text does not fit and leaves the buffer unspecified, so building
    // from the count gives an empty string.
    const size_t n = std::strftime(buffer, sizeof buffer, pattern, &local);
    return std::string(buffer, n);
}

}  // namespace

ClockText FormatClock(const std::tm& local) {
    return {Format(local, "%m/%d/%Y"), Format(local, "%H:%M"), Format(local, "%A, %B %d, %Y %H:%M")};
}

void DateHour::Update() {
    const std::time_t t = std::chrono::system_clock::to_time_t(now());
    std::tm local{};
    localtime_r(&t, &local);
    ClockText text = FormatClock(local);
    Complete = std::move(text.complete);
    Date = std::move(text.date);
    Hour = std::move(text.hour);
    if (Stamp) Stamp->text = Complete;
}

std::string DateHour::Describe() const {
    return Str("Complete=", Complete);
}

}  // namespace ts
