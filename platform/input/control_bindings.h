#pragma once
// What the player's controls do: every driving action is bound to one key and one gamepad input (a
// button, or one direction of a stick or a trigger). The defaults are the game's own controls and
// live only here; the store keeps the player's changes (core/stored_controls.h), and every reader
// (the player's driver, the pause key, the horn, the camera and engine buttons) asks Input for an
// action instead of a key.

#include <array>
#include <optional>
#include <string_view>

#include "platform/input/key_code.h"

namespace ts {

enum class Action : int {
    Throttle, Brake, SteerLeft, SteerRight, Handbrake, GearUp, GearDown, Horn, Camera, Pause, Engine, Count
};
inline constexpr size_t kActionCount = static_cast<size_t>(Action::Count);

// One direction of a gamepad's stick or trigger, read 0..1.
enum class PadAxis : int {
    None,
    LeftStickLeft, LeftStickRight, LeftStickUp, LeftStickDown,
    RightStickLeft, RightStickRight, RightStickUp, RightStickDown,
    LeftTrigger, RightTrigger,
    Count
};
inline constexpr size_t kPadAxisCount = static_cast<size_t>(PadAxis::Count);

// A gamepad input: a button (one of the Joystick keys) or an axis; neither when unbound.
struct PadInput {
    KeyCode button = KeyCode::None;
    PadAxis axis = PadAxis::None;
    bool bound() const { return button != KeyCode::None || axis != PadAxis::None; }
    friend bool operator==(const PadInput&, const PadInput&) = default;
};

struct Binding {
    KeyCode key = KeyCode::None;
    PadInput pad;
    friend bool operator==(const Binding&, const Binding&) = default;
};

using Bindings = std::array<Binding, kActionCount>;

// The game's controls as shipped.
const Bindings& DefaultBindings();

// "Throttle", "SteerLeft": the action's name in store keys and scripts.
std::string_view ActionName(Action action);
// "Steer left": what the Controls page shows.
std::string_view ActionLabel(Action action);

bool IsPadButton(KeyCode key);
// Names in the store and scripts: a key's KeyName for buttons, "RightTrigger", "LeftStickUp" for axes.
std::string_view PadAxisName(PadAxis axis);
std::string_view PadInputName(PadInput pad);
// A pad button's or axis's name (case-insensitive); nothing for keyboard keys or unknown names.
std::optional<PadInput> PadInputFromName(std::string_view name);
// What the player reads: "Up arrow", "Left shift", "RT", "Left stick up", "A", "Start"; a dash when unbound.
std::string_view KeyLabel(KeyCode key);
std::string_view PadInputLabel(PadInput pad);

// Two actions sharing a key, or a gamepad input, cannot both act on it: each row the Controls page
// flags. Unbound inputs never conflict.
struct Conflicts {
    std::array<bool, kActionCount> key{};
    std::array<bool, kActionCount> pad{};
    bool any() const;
};
Conflicts FindConflicts(const Bindings& bindings);

}  // namespace ts
