#pragma once
// Settings the drive kit shares between every car: the gearbox mode and the on-screen control
// scheme. They last until changed again (a new scene keeps them), so tests reset them.

namespace ts {

enum class GearMode { Automatic, Manual };

// The on-screen control scheme, in the kit's own numbering.
enum class MobileControl : int { TouchButtons = 0, Tilt = 1, SteeringWheel = 2, Joystick = 3 };

class DriveSettings {
  public:
    static GearMode gearMode() { return gear_mode_; }
    static void SetGearMode(GearMode mode) { gear_mode_ = mode; }
    static MobileControl mobileControl() { return mobile_control_; }
    static void SetMobileControl(MobileControl control) { mobile_control_ = control; }
    static void Reset();

  private:
    static inline GearMode gear_mode_ = GearMode::Automatic;
    static inline MobileControl mobile_control_ = MobileControl::TouchButtons;
};

const char* GearModeName(GearMode mode);
const char* MobileControlName(MobileControl control);

}  // namespace ts
