#pragma once
// Doors that open by themselves: `Door` when anything enters its trigger volume, `DoorGarage`
// when anything bumps into its own collider. Neither closes again.

#include <string>

#include "activities/door_animator.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace ts {

class Door : public Component {
  public:
    Ref<GameObject> Doorgarage;  // the object carrying the door's animation
    Ref<DoorAnimator> anim;      // taken at start

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

  protected:
    void Touched();
};

}  // namespace ts
