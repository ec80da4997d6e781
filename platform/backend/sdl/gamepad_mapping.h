#pragma once
// How a game controller plays the game: the buttons arrive as keys and the sticks and triggers as
// pad axes, so every binding treats the devices alike (Input turns the bound ones into the axes).

#include <cstdint>

#include "platform/input/key_code.h"

namespace ts {

struct PadKeys {
    KeyCode key = KeyCode::None;
    // The D-pad also presses the arrow keys, so menus and cars answer it as they answer the keyboard.
    KeyCode alias = KeyCode::None;
};

// The keys an SDL_GameControllerButton presses; both None for buttons the game does not use.
PadKeys KeysForPadButton(int sdl_button);

// An SDL axis reading (-32768..32767) as -1..1.
float PadAxisValue(int16_t raw);

}  // namespace ts
