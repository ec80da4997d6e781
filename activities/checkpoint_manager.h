#pragma once
// The race's checkpoints in driving order. Only the due checkpoint shows; passing it shows the next
// one and points the player's direction indicator at it. Passing the last one finishes the race.

#include <vector>

#include "kits/parking/direction_indicator.h"
#include "platform/core/event.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace ts {

class CheckpointManager : public Component {
  public:
    int currentCheckpoint = 0;
    std::vector<Ref<GameObject>> checkpoints;
    Ref<DirectionIndicator> fLight;  // the player's, found at start; none: no guide
    // Fires with the index of each checkpoint as it is passed, the last one too (before onFinished).
    Event<int> onCheckpoint;
    // Fires once, when the last checkpoint is passed.
    Event<> onFinished;

    // The due checkpoint was passed.
    void NextCheckpoint();
    int count() const { return static_cast<int>(checkpoints.size()); }
    bool finished() const { return finished_; }

    void Start() override;

  private:
    Sequence FindGuide();
    void HideAll();

    bool finished_ = false;
};

}  // namespace ts
