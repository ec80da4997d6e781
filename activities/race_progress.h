#pragma once
// What the driver sees of the race's progress: "Checkpoint 3 / 9" on the interface and, when
// given, a glowing arrow over the car turning towards the checkpoint that is due.

#include "activities/checkpoint_manager.h"
#include "platform/core/ref.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/ui/text.h"

namespace ts {

class RaceProgress : public Component {
  public:
    Ref<CheckpointManager> manager;
    Ref<Text> label;
    // Turned about the world's vertical axis to point at the due checkpoint; hidden at the finish.
    Ref<GameObject> arrow;

    // "Checkpoint 3 / 9", or "Finish" once every checkpoint is passed.
    static std::string Format(int passed, int count);

    void LateUpdate() override;
};

}  // namespace ts
