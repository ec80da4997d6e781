/*
 * Leaves the current scene by loading the one at build index 0.
 */
#include "core/button_setup.h"

#include "platform/engine/engine.h"

namespace ts {

void ButtonSetup::ExitButton() { engine().scenes().LoadSceneByIndex(0); }

}  // namespace ts
