#pragma once
// A keyboard switch in the city: hold 1 to drive the boat, hold 2 to walk, the character put back
// at its start marker. Holding both ends each frame walking.

#include <string>

#include "platform/core/ref.h"
#include "platform/engine/component.h"

namespace ts {

class switchMode : public Component {
  public:
    Ref<GameObject> boat;  // with a Rigidbody
    // The boat's control component; it lives with the boats, so any component type will do.
    Ref<Component> boatControl;
    Ref<GameObject> boatCamera;
    Ref<GameObject> player;
    Ref<GameObject> playerStartPos;

    // What one frame of holding 1 or 2 does, for on-screen buttons.
    void Drive();
    void Walk(bool to_start);

    void Start() override;
    void Update() override;
    std::string Describe() const override;
};

}  // namespace ts
