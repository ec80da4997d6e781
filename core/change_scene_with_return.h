#pragma once
// Loads a named scene when Return (Enter) goes down.

#include <string>

#include "platform/engine/component.h"

namespace ts {

class ChangeSceneWithReturn : public Component {
public:
    std::string scene;

    void Update() override;
};

}  // namespace ts
