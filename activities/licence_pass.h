#pragma once
// The end of the driving test: when the test bus crosses this line its engine is switched off and
// the driving licence is shown, for the rest of the scene. Any other vehicle is let through.

#include <string>

#include "kits/drive/drive_controller.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace ts {

class LicencePass : public Component {
  public:
    Ref<GameObject> Licence;
    Ref<DriveController> Bus;

    void OnTriggerEnter(Collider& other) override;
    std::string Describe() const override;
};

}  // namespace ts
