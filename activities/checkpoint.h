#pragma once
// One checkpoint of a race: a beacon that pulses in height and, when the player's car drives
// through its trigger, tells its manager and hides itself.

#include "activities/checkpoint_manager.h"
#include "platform/engine/component.h"
#include "platform/engine/transform.h"

namespace ts {

class Checkpoint : public Component {
  public:
    float maxSize = 4.f, minSize = 1.4f;  // local Y scale the pulse swings between
    float delayTime = 0.3f;               // seconds per half pulse
    float speed = 7.f;                    // how fast the height follows the pulse, per second
    float sizeTemp = 0.f;                 // the height being approached
    bool state = false;
    // What pulses: a child visual set by the scene (so the trigger keeps its size and the physics
    // world its collision object), else its own transform. Either lives as long as the component.
    Transform* trans = nullptr;
    Ref<CheckpointManager> man;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

  private:
    Sequence Pulse();
    void StepHeight();
};

}  // namespace ts
