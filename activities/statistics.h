#pragma once
// The player's statistics screen: the saved race counts, the coins and the level's experience.

#include "platform/engine/component.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace ts {

class Statistics : public Component {
  public:
    Ref<Text> TotalPassed, TotalFailed, PassedLevels, TotalCollisions, TotalScores, levelXpTXT;
    Ref<Slider> levelXP;

    // Shows the stored values; absent ones read as 0.
    void LoadState();

    void Start() override;
};

}  // namespace ts
