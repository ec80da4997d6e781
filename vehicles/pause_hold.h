#pragma once
// Holds a driving scene's world still while its pause menu is open: physics, the race clock, the
// car's controls, traffic and checkpoints all run on scaled time, so the hold sets the time scale
// to 0 and gives back the one it found when the menu closes (Resume) or the scene ends. Real-time
// things go on: the music, the clock label, the menu's own buttons.
//
// The hold follows the menu's visibility, whoever opens it. With `useKeys` on it also opens and
// closes the menu itself with the player's pause key and button (scenes without a car spawner).

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/input/key_code.h"

namespace ts {

class PauseHold : public Component {
  public:
    Ref<GameObject> menu;
    bool useKeys = false;

    // Opens the menu when it is closed, closes it when open.
    void Toggle();
    bool holding() const { return holding_; }

    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    std::string Describe() const override;

    // Whether the world is held: components that act on keys in Update (gear shifts) skip them.
    static bool WorldHeld(const Engine& engine);

  private:
    void Hold(bool on);

    bool holding_ = false;
    float resume_scale_ = 1.f;
};

}  // namespace ts
