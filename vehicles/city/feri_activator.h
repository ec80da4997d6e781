#pragma once
// Leaving the ferry (its leave button): the ferry docks wherever it is (kinematic, boat motion
// off), its camera and controls hide, the player's own controls and the player show again at the
// start marker on land, and both doors open.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "vehicles/city/trigger_animator.h"

namespace ts {

class FeriActivator : public Component {
  public:
    Ref<GameObject> boat;
    Ref<GameObject> boatCamera;
    Ref<GameObject> player;
    Ref<GameObject> playerStartPos;
    Ref<GameObject> CharecterCanvas;  // the player's own controls
    Ref<GameObject> FeriCanvas;
    Ref<GameObject> Door, Door2;
    Ref<TriggerAnimator> Ferri, FerriDoor;  // Door's and Door2's, taken at start

    void FeriDeactivatory();

    void Start() override;
};

}  // namespace ts
