#pragma once
// The menu's camera object: in the garage its own camera takes over, so this one switches itself
// off before its first frame.

#include "platform/engine/component.h"

namespace ts {

class MenuCamera : public Component {
  public:
    // Any active scene whose name contains this counts as a garage.

    void Start() override;
};

}  // namespace ts
