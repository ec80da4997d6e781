#pragma once
// Keys as components name them. Scripts and content files use the names ("Return", "LeftArrow", "R").

#include <optional>
#include <string_view>

namespace ts {

enum class KeyCode : int {
    None = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    Return, Escape, Space, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Minus, Equals, Comma, Period, Slash, Backquote, Backslash,
    KeypadEnter, KeypadPlus, KeypadMinus,
    // Gamepad buttons arrive as keys too, so bindings treat every device alike.
    JoystickA, JoystickB, JoystickX, JoystickY, JoystickLeftBumper, JoystickRightBumper,
    JoystickBack, JoystickStart, JoystickDpadUp, JoystickDpadDown, JoystickDpadLeft, JoystickDpadRight,
    Count
};

std::string_view KeyName(KeyCode key);
// Accepts the names of KeyName plus common aliases ("Enter", "Left", "Up", "Esc", "0".."9").
std::optional<KeyCode> KeyFromName(std::string_view name);
// Input names match whatever their letters' case ("leftarrow", "RIGHTTRIGGER").
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace ts
