#pragma once
// The livery brush's rotation: angles just around a quarter turn snap onto it, so a player dragging
// the slider with a thumb still lands decals square to the body.

#include <sstream>
#include <string>

namespace ts::livery {

// 85 < a < 95 gives 90, 175 < a < 185 gives 180, 265 < a < 275 gives 270; the bounds themselves and
// angles near 0 and 360 stay as they are.
inline float SnapRotation(float angle) {
    if (angle > 85.f && angle < 95.f) return 90.f;
    if (angle > 175.f && angle < 185.f) return 180.f;
    if (angle > 265.f && angle < 275.f) return 270.f;
    return angle;
}

// "90°", "84.9°": the shortest decimal that reads back as the angle shown.
inline std::string RotationLabel(float angle) {
    std::ostringstream out;
    out << angle << "\u00b0";
    return out.str();
}

}  // namespace ts::livery
