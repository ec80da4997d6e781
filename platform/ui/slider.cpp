#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/engine/game_object.h"

namespace ts {

float Slider::Clamped(float v) const {
    float lo = std::min(minValue, maxValue);
    float hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) {
        v = std::round(v);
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

bool Slider::DragTo(glm::vec2 p) {
    PixelRect r = ScreenRect();
    float t = 0.f;
    switch (direction) {
        case SliderDirection::LeftToRight:
            t = r.width > 0.f ? (p.x - r.x) / r.width : 0.f;
            break;
        case SliderDirection::RightToLeft:
            t = r.width > 0.f ? (r.xMax() - p.x) / r.width : 0.f;
            break;
        case SliderDirection::BottomToTop:
            t = r.height > 0.f ? (r.yMax() - p.y) / r.height : 0.f;
            break;
        case SliderDirection::TopToBottom:
            t = r.height > 0.f ? (p.y - r.y) / r.height : 0.f;
            break;
    }
    t = std::clamp(t, 0.f, 1.f);
    return SetValue(minValue + (maxValue - minValue) * t);
}

std::string Slider::Describe() const {
    return "value=" + FormatNumber(value());
}

}  // namespace ts
