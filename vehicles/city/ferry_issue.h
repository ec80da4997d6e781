#pragma once
// The ferry's deck: whatever enters this trigger makes the player's object ride along as a child
// of the object this component sits on (the ferry); whatever leaves lets the player go again.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace ts {

class FerryIssue : public Component {
  public:
    Ref<GameObject> Player;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace ts
