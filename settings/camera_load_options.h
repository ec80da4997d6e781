#pragma once
// Keeps a camera's bloom effect in step with the stored bloom flag of the options panel, every
// frame, so a change made anywhere shows on the next frame.

#include <string>

#include "platform/core/ref.h"
#include "platform/engine/component.h"

namespace ts {

class Bloom;

class CameraLoadOptions : public Component {
  public:
    Ref<ts::Bloom> Bloom;

    void Update() override;
    std::string Describe() const override;
};

}  // namespace ts
