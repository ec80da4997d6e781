/*
 * Keeps the value as it was set and clamps it on each read. The three setters go through Apply,
 * which refuses NaN and decides whether the event fires; SetValue adds the Interactable check, and
 * DragTo maps a screen point to a value and ends in SetValue.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/engine/game_object.h"

namespace ts {

float Slider::Clamped(float v) const {
    // std::clamp needs lo <= hi, so a reversed range such as 10 to 0 is put in order first.
    float lo = std::min(minValue, maxValue);
    float hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) {
        v = std::round(v);
        // In a range of 0.4 to 3.6, 0.4 rounds to 0 and is lifted to 1, while 3.6 rounds to 4 and
        // drops to 3.
        if (v < lo) v = std::ceil(lo);
        if (v > hi) v = std::floor(hi);  // a range without a whole number in it ends below lo
    }
    return v;
}

float Slider::value() const {
    return Clamped(value_);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.f;
    return std::clamp((value() - minValue) / (maxValue - minValue), 0.f, 1.f);
}

bool Slider::Apply(float v, bool notify) {
    if (std::isnan(v)) {
        Log::Warn(Str("slider '", gameObject().name(), "': value is not a number; keeping ",
                      FormatNumber(value())));
        return false;
    }
    // Clamped readings are compared: in a 0 to 1 range standing at 1, setting 5 fires nothing, yet
    // 5 is what value_ holds if the range grows later.
    float before = value();
    value_ = v;
    float after = value();
    if (notify && after != before) onValueChanged.Invoke(after);
    return true;
}

bool Slider::SetValue(float v) {
    return Interactable() && Apply(v, true);
}

void Slider::AssignValue(float v) {
    Apply(v, true);
}

void Slider::SetValueWithoutNotify(float v) {
    Apply(v, false);
}

glm::vec2 Slider::Travel(const PixelRect& r, SliderDirection direction) {
    const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const float length = horizontal ? r.width : r.height;
    const float cross = horizontal ? r.height : r.width;
    // A slider shorter than its handle keeps a sliver of travel.
    const float inset = std::clamp(cross * kHandleShare * 0.5f, 0.f, std::max(length * 0.5f - 1.f, 0.f));
    // A rect 200 wide and 20 high at x = 0 has an inset of 9, so the travel runs from 9 to 191.
    const float lo = (horizontal ? r.x : r.y) + inset;
    const float hi = (horizontal ? r.xMax() : r.yMax()) - inset;
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::BottomToTop;
    return reversed ? glm::vec2{hi, lo} : glm::vec2{lo, hi};
}

bool Slider::DragTo(glm::vec2 p) {
    const glm::vec2 travel = Travel(ScreenRect(), direction);
    const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const float along = horizontal ? p.x : p.y;
    const float span = travel.y - travel.x;
    // For a reversed direction both the numerator and span are negative, so t still runs from 0 to
    // 1.
    const float t = span != 0.f ? std::clamp((along - travel.x) / span, 0.f, 1.f) : 0.f;
    return SetValue(minValue + (maxValue - minValue) * t);
}

std::string Slider::Describe() const {
    return "value=" + FormatNumber(value());
}

}  // namespace ts
