#pragma once
// Reloads a named scene when its key goes down.

#include <string>

#include "platform/engine/component.h"
#include "platform/input/key_code.h"

namespace ts {

class RestartScene : public Component {
public:
    KeyCode RestartKey = KeyCode::R;
    std::string Scene;

    void Update() override;
};

}  // namespace ts
