#pragma once
// The menu's buttons: load a named scene behind the loading overlay, or quit.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace ts {

class MainMenu : public Component {
public:
    Ref<GameObject> Loading;  // overlay shown while the scene loads

    void LoadLevel(const std::string& name);
    void Exit();
};

}  // namespace ts
