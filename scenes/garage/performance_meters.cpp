/*
 * Turns the tuning component's shown figures into three stacked bar fills and a line of text for
 * torque, power and brake torque, anew at each LateUpdate. Show scales a figure to a share of the
 * meter's full scale, and FigureText puts the same figure into words, so bar and text come from
 * one reading.
 */
#include "scenes/garage/performance_meters.h"

#include <algorithm>
#include <cmath>

namespace ts {
namespace {

constexpr glm::vec4 kGain{0.35f, 0.85f, 0.45f, 1.f};
constexpr glm::vec4 kLoss{0.9f, 0.3f, 0.25f, 1.f};

void Show(const PerformanceMeters::Meter& meter, const PerformanceTuning::Figure& figure) {
    // A full scale of zero or less falls back to 1, which keeps the division finite.
    const float max = meter.max > 0.f ? meter.max : 1.f;
    auto share = [max](float v) { return std::clamp(v / max, 0.f, 1.f); };
    const bool gain = figure.previewed >= figure.fitted;
    // Drawn in this order, each over the last: the change, the fitted figure, the stock part.
    if (meter.change) {
        // The longer value lies under the fitted bar, which stops at the shorter one, so the strip
        // left visible is the change. With max 1400, fitted 430 and previewed 470 give 0.336 under
        // 0.307, in green.
        meter.change->SetFillAmount(share(std::max(figure.fitted, figure.previewed)));
        meter.change->color = gain ? kGain : kLoss;
    }
    if (meter.fitted) meter.fitted->SetFillAmount(share(std::min(figure.fitted, figure.previewed)));
    if (meter.stock) meter.stock->SetFillAmount(share(std::min({figure.stock, figure.fitted, figure.previewed})));
    if (meter.value) meter.value->text = PerformanceMeters::FigureText(figure, meter.unit);
}

}  // namespace

std::string PerformanceMeters::FigureText(const PerformanceTuning::Figure& figure, const std::string& unit) {
    std::string out = std::to_string(static_cast<long>(std::lround(figure.fitted))) + " " + unit;
    // The difference is rounded, not its two ends, so a change under half a unit adds no text. A
    // loss brings its own minus sign from to_string.
    const long change = std::lround(figure.previewed - figure.fitted);
    if (change != 0) out += (change > 0 ? "  +" : "  ") + std::to_string(change);
    return out;
}

void PerformanceMeters::LateUpdate() {
    if (!performance) return;
    const PerformanceTuning::Figures figures = performance->ShownFigures();
    Show(torque, figures.torque);
    Show(horsePower, figures.horsePower);
    Show(brakeTorque, figures.brakeTorque);
}

std::string PerformanceMeters::Describe() const {
    std::string out = "PerformanceMeters";
    for (const Meter* m : {&torque, &horsePower, &brakeTorque})
        if (m->value) out += " | " + m->value->text;
    return out;
}

}  // namespace ts
