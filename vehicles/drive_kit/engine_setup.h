#pragma once
// On the player's drive-kit car: every drive starts with the engine off and the car held, and the
// driving screen's start and stop buttons switch the engine. Once the player has used either,
// exactly one of the two buttons shows.

#include <string>

#include "kits/drive/drive_controller.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace ts {

class EngineSetup : public Component {
  public:
    Ref<DriveController> playerCar;  // the controller on this object, looked up at start
    Ref<GameObject> EngineStart;     // the start-engine button
    Ref<GameObject> EngineOff;       // the stop-engine button

    void EngineOn();
    void EngineKill();

    void Start() override;
    std::string Describe() const override;
};

}  // namespace ts
