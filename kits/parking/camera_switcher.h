#pragma once
// The car-parking kit's camera switcher: of the camera objects it lists, exactly one is active.
// NextCamera goes round the list; while allowChange is off (a cut-scene, the level-complete
// view) only Activate changes the camera.

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace ts {

class CameraSwitcher : public Component {
  public:
    // Camera objects (a camera and whatever follows the car with it).
    std::vector<Ref<GameObject>> cameras;
    bool allowChange = true;

    // The next listed camera, wrapping round; nothing while allowChange is off or with no cameras.
    void NextCamera();
    // Shows camera `index` and hides the others. An index outside the list is refused with a
    // warning and the shown camera stays.
    bool Activate(int index);
    int current() const { return current_; }

    void Start() override;
    std::string Describe() const override;

  private:
    int current_ = 0;
};

}  // namespace ts
