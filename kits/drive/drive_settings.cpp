/*
 * Restores the shared settings to their defaults and gives the enum values printable names.
 */
#include "kits/drive/drive_settings.h"

namespace ts {

// These values repeat the initializers in the header, so a changed default has to be changed in
// both places.
void DriveSettings::Reset() {
    gear_mode_ = GearMode::Automatic;
    mobile_control_ = MobileControl::TouchButtons;
}

const char* GearModeName(GearMode mode) {
    return mode == GearMode::Manual ? "Manual" : "Automatic";
}

const char* MobileControlName(MobileControl control) {
    switch (control) {
        case MobileControl::TouchButtons:
            return "TouchButtons";
        case MobileControl::Tilt:
            return "Tilt";
        case MobileControl::SteeringWheel:
            return "SteeringWheel";
        case MobileControl::Joystick:
            return "Joystick";
    }
    // Reached by a number cast to the enum that matches none of its names.
    return "Unknown";
}

}  // namespace ts
