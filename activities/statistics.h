#pragma once
// The player's statistics screen: the parking levels' saved counts, coins and experience, and the
// track races finished with each track's best time.

#include <vector>

#include "platform/engine/component.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace ts {

class Statistics : public Component {
  public:
    Ref<Text> TotalPassed, TotalFailed, PassedLevels, TotalCollisions, TotalScores, levelXpTXT;
    Ref<Slider> levelXP;
    Ref<Text> RacesFinished;
    struct BestTime {
        int track = 0;  // the track's position on the race selection
        Ref<Text> label;
    };
    std::vector<BestTime> BestTimes;  // "--" for a track never finished

    // Shows the stored values; absent ones read as 0.
    void LoadState();

    void Start() override;
};

}  // namespace ts
