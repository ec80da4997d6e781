#pragma once
// Keyboard keys by their place on the keyboard (SDL scancodes), not by the letter the layout prints
// on them, so the driving keys (WASD, arrows) sit under the same fingers on every layout.

#include "platform/input/key_code.h"

namespace ts {

// KeyCode::None for a key the game has no name for. `scancode` is an SDL_Scancode.
KeyCode KeyForScancode(int scancode);

}  // namespace ts
