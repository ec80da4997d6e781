#pragma once
// Quits the game when its key goes down. With no key set up it never quits.

#include "platform/engine/component.h"
#include "platform/input/key_code.h"

namespace ts {

class Quit : public Component {
public:
    KeyCode esc = KeyCode::None;

    void Update() override;
};

}  // namespace ts
