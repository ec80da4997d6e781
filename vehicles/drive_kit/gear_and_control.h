#pragma once
// On a driving-scene object: puts the drive kit's gearbox in manual, offers the control-scheme
// buttons (1 and 2: steering wheel, 3: touch buttons) and removes the kit's own chase camera
// whenever one turns up, since the scene brings its own cameras.

#include <string>

#include "platform/engine/component.h"

namespace ts {

class GearAndControl : public Component {
  public:
    void Number1();
    void Number2();
    void Number3();

    void Start() override;
    void Update() override;
    std::string Describe() const override;
};

}  // namespace ts
