/*
 * Quits when the configured key goes down; KeyCode::None turns the check off.
 */
#include "core/quit.h"

#include "platform/engine/engine.h"

namespace ts {

void Quit::Update() {
    if (esc != KeyCode::None && engine().input().GetKeyDown(esc)) engine().Quit();
}

}  // namespace ts
