#pragma once
// Boarding the ferry. At start the ferry lies docked (kinematic), its camera and controls hidden
// and the player shown; anything that enters this trigger boards it: the ferry becomes a dynamic
// body steered by its boat motion, its controls show, the player hides and both doors close.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "vehicles/city/trigger_animator.h"

namespace ts {

class EnableBoat : public Component {
  public:
    Ref<GameObject> boat;  // the ferry: a Rigidbody and a `boat` component
    Ref<GameObject> boatCamera;
    Ref<GameObject> player;
    Ref<GameObject> FeriCanvas;  // the ferry's controls
    Ref<GameObject> Door, Door2;
    Ref<TriggerAnimator> FerriDoor, FerriDoorAnimator;  // Door's and Door2's, taken at start

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    bool boarded() const { return boarded_; }
    std::string Describe() const override;

  private:
    bool boarded_ = false;
};

}  // namespace ts
