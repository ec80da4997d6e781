#pragma once
// The parking level's on-screen state: the time left and the coins, and the level-complete or
// level-failed panel when the level ends. Passing moves the stored level on ("LevelID"), so the
// next parking scene shows the next level.

#include "kits/parking/parking_level.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/ui/text.h"

namespace ts {

class ParkingHud : public Component {
  public:
    Ref<ParkingLevel> level;
    int levelCount = 1;
    Ref<Text> timer, coins;
    Ref<GameObject> completePanel, failedPanel;
    Ref<Text> completeText, failedText;

    void Start() override;
    void Update() override;

  private:
    void ShowComplete();
    void ShowFailed(const std::string& reason);
};

}  // namespace ts
