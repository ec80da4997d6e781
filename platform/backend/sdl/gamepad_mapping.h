#pragma once
// How a game controller plays the game: the left stick and the triggers drive the same axes as the
// keyboard, and the buttons arrive as keys, so every binding treats the devices alike.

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

// "Horizontal" from the stick: SDL's x already grows to the right.
float PadHorizontal(float stick_x);

// "Vertical" from the stick's SDL y (which grows downwards) and the triggers (0..1): pushing the stick
// up, or the right trigger, drives forward; the left trigger brakes and reverses. Whichever of the
// stick and the triggers is pushed further wins, so neither cancels the other out.
float PadVertical(float stick_y, float left_trigger, float right_trigger);

}  // namespace ts
