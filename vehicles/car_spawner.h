#pragma once
// Puts the car the player chose in the garage onto the track at this object's pose, and opens or
// closes the pause menu with the player's pause key or gamepad button. The toggle only shows and hides
// the menu; the menu's PauseHold holds the world while it is open.

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/input/key_code.h"

namespace ts {

class CarSpawner : public Component {
  public:
    int ObjToSpawn = 0;          // the stored car index, read at start
    Ref<GameObject> SpawnPoint;  // this object, set at start
    // Object template names, one per car index in catalogue order.
    std::vector<std::string> ObjSelected;
    // The player's pause key, following the controls every frame; the bound gamepad input pauses too.
    KeyCode PauseKeyCode = KeyCode::Escape;
    bool IsGamePaused = false;
    Ref<GameObject> PauseUI;

    void Start() override;
    void Update() override;

    void PauseTheGame();
    // Loads the scene named `lev` at the end of this frame.
    void Back(std::string lev);
    // The car made at start, absent when nothing could be spawned.
    GameObject* spawned() const { return spawned_.get(); }
    // The catalogue index of the car made (the stored one, or 0 when that is not a car).
    int spawnedIndex() const { return spawned_index_; }

  private:
    Ref<GameObject> spawned_;
    int spawned_index_ = 0;
};

}  // namespace ts
