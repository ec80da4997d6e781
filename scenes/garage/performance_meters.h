#pragma once
// The performance screen's figures as read-only meters: each shows the stock value (light), what
// the fitted stages add (the accent colour), and what the stage on screen would add or take away
// once fitted (green or red), with the figures in words beside it: "430 Nm  +40".

#include <string>

#include "platform/engine/component.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "garage/performance_tuning.h"

namespace ts {

class PerformanceMeters : public Component {
  public:
    struct Meter {
        Ref<Image> stock, fitted, change;
        Ref<Text> value;
        float max = 1.f;
        std::string unit;
    };

    Ref<PerformanceTuning> performance;
    Meter torque, horsePower, brakeTorque;

    void LateUpdate() override;
    std::string Describe() const override;

    // "430 Nm", "430 Nm  +40", "430 Nm  -25".
    static std::string FigureText(const PerformanceTuning::Figure& figure, const std::string& unit);
};

}  // namespace ts
