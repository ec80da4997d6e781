#pragma once
// Keeps a flat sign (a name tag, a marker) turned exactly as the main camera is, tilt included, so
// it always reads square to the screen.

#include "platform/engine/component.h"

namespace ts {

class BilboardRender : public Component {
  public:
    void Update() override;
};

}  // namespace ts
