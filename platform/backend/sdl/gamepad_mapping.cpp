/*
 * Stateless translation from SDL's controller numbering to the engine's: a button becomes up to
 * two key codes, an axis reading becomes a float. SdlInput calls both functions per event and
 * keeps the held state itself.
 */
#include "platform/backend/sdl/gamepad_mapping.h"

#include <algorithm>
#include <cmath>

#include <SDL_gamecontroller.h>

namespace ts {

PadKeys KeysForPadButton(int sdl_button) {
    switch (sdl_button) {
        case SDL_CONTROLLER_BUTTON_A:
            return {KeyCode::JoystickA};
        case SDL_CONTROLLER_BUTTON_B:
            return {KeyCode::JoystickB};
        case SDL_CONTROLLER_BUTTON_X:
            return {KeyCode::JoystickX};
        case SDL_CONTROLLER_BUTTON_Y:
            return {KeyCode::JoystickY};
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return {KeyCode::JoystickLeftBumper};
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return {KeyCode::JoystickRightBumper};
        case SDL_CONTROLLER_BUTTON_BACK:
            return {KeyCode::JoystickBack};
        case SDL_CONTROLLER_BUTTON_START:
            return {KeyCode::JoystickStart};
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return {KeyCode::JoystickDpadUp, KeyCode::UpArrow};
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return {KeyCode::JoystickDpadDown, KeyCode::DownArrow};
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return {KeyCode::JoystickDpadLeft, KeyCode::LeftArrow};
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return {KeyCode::JoystickDpadRight, KeyCode::RightArrow};
        // Leaves both members at KeyCode::None, which SdlInput::SetKey ignores, so the caller
        // needs no check.
        default:
            return {};
    }
}

// 32767 / 32767 gives exactly 1, but the negative side has one step more: -32768 / 32767 is about
// -1.00003, which the max brings back to -1.
float PadAxisValue(int16_t raw) {
    return std::max(static_cast<float>(raw) / 32767.f, -1.f);
}

}  // namespace ts
