/*
 * Writes the slider's value into the label each LateUpdate, using the caller's format or two
 * decimals, and offers Signed as a formatter for values with a sign and a unit.
 */
#include "platform/ui/slider_value_text.h"

#include <cmath>
#include <cstdio>

namespace ts {

void SliderValueText::LateUpdate() {
    if (!slider || !label) return;
    const float v = slider->value();
    std::string text;
    if (format) {
        text = format(v);
    } else {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(v));
        text = buffer;
    }
    if (label->text != text) label->text = std::move(text);
}

std::string SliderValueText::Signed(float value, int decimals, const std::string& unit) {
    const double scale = std::pow(10.0, decimals);
    // Rounding comes before the zero test: -0.04 at one decimal becomes -0.0, which equals 0.0 and
    // takes the unsigned branch.
    const double rounded = std::round(static_cast<double>(value) * scale) / scale;
    char buffer[32];
    // Rounded to zero reads as a plain 0, never "-0".
    if (rounded == 0.0)
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, 0.0);
    else
        std::snprintf(buffer, sizeof buffer, "%+.*f", decimals, rounded);
    return std::string(buffer) + unit;
}

}  // namespace ts
