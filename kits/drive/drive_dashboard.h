#pragma once
// The dashboard of a car of the vehicle physics package: its speed in km/h and the gear it is in
// ("R", "N", "1" ..), found by the "Player" tag when not set.

#include <string>

#include "kits/drive/drive_controller.h"
#include "platform/core/ref.h"
#include "platform/engine/component.h"
#include "platform/ui/text.h"

namespace ts {

class DriveDashboard : public Component {
  public:
    Ref<DriveController> car;
    Ref<Text> speed;
    Ref<Text> gear;

    // "36 Km/h"; the gear as "R", "N" or its number.
    static std::string SpeedText(float kmh);
    static std::string GearText(int gear);

    void Update() override;
};

}  // namespace ts
