#pragma once
// Waits for the player's car (tag "Player"), which the car spawner makes only when the scene
// starts, and hands it once to `onFound`: world pieces built before the car exists fit their
// parts to it that way. It can also show a piece's controls only while the player is near.

#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace ts {

class PlayerHookup : public Component {
  public:
    std::function<void(GameObject& player)> onFound;
    // Shown while the player is shown and within `nearDistance` of this object, hidden otherwise.
    Ref<GameObject> showWhileNear;
    float nearDistance = 40.f;

    GameObject* player() const { return player_.get(); }

    void Update() override;
    std::string Describe() const override;

  private:
    Ref<GameObject> player_;
};

}  // namespace ts
