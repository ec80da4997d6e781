/*
 * Holds the tables of default controls, names and labels, and the lookups over them. The action
 * and axis tables are indexed by enum value, so their rows must stay in the order of the enums,
 * while key labels are found by search and fall back to KeyName. Names round-trip between
 * PadInputName and PadInputFromName, whereas labels are only for display. FindConflicts compares a
 * whole set of bindings pair by pair and changes none of them.
 */
#include "platform/input/control_bindings.h"

namespace ts {
namespace {

// A row's position is its Action value. The array has a fixed size, so a forgotten row still
// compiles and leaves the last action with empty names and no binding; a new action needs its row
// at the matching place.
struct ActionRow {
    std::string_view name, label;
    Binding defaults;
};

// The game's controls: W, S, A and D drive (the arrow keys drive too while no action takes them,
// see Input), the triggers are the pedals and the left stick steers.
constexpr std::array<ActionRow, kActionCount> kActions = {{
    {"Throttle", "Throttle", {KeyCode::W, {KeyCode::None, PadAxis::RightTrigger}}},
    {"Brake", "Brake", {KeyCode::S, {KeyCode::None, PadAxis::LeftTrigger}}},
    {"SteerLeft", "Steer left", {KeyCode::A, {KeyCode::None, PadAxis::LeftStickLeft}}},
    {"SteerRight", "Steer right", {KeyCode::D, {KeyCode::None, PadAxis::LeftStickRight}}},
    {"Handbrake", "Handbrake", {KeyCode::Space, {KeyCode::JoystickX, PadAxis::None}}},
    {"GearUp", "Gear up", {KeyCode::E, {KeyCode::JoystickRightBumper, PadAxis::None}}},
    {"GearDown", "Gear down", {KeyCode::Q, {KeyCode::JoystickLeftBumper, PadAxis::None}}},
    {"Horn", "Horn", {KeyCode::H, {KeyCode::JoystickB, PadAxis::None}}},
    {"Camera", "Camera", {KeyCode::C, {KeyCode::JoystickY, PadAxis::None}}},
    {"Pause", "Pause", {KeyCode::Escape, {KeyCode::JoystickStart, PadAxis::None}}},
    {"Engine", "Start/stop engine", {KeyCode::I, {KeyCode::JoystickBack, PadAxis::None}}},
}};

// The position is the PadAxis value: PadInputFromName casts the row index straight back to the
// enum.
struct AxisRow {
    std::string_view name, label;
};
constexpr std::array<AxisRow, kPadAxisCount> kAxes = {{
    {"None", "\u2014"},
    {"LeftStickLeft", "Left stick left"},
    {"LeftStickRight", "Left stick right"},
    {"LeftStickUp", "Left stick up"},
    {"LeftStickDown", "Left stick down"},
    {"RightStickLeft", "Right stick left"},
    {"RightStickRight", "Right stick right"},
    {"RightStickUp", "Right stick up"},
    {"RightStickDown", "Right stick down"},
    {"LeftTrigger", "LT"},
    {"RightTrigger", "RT"},
}};

// Found by comparing key, so the order of these rows is free; should a key appear twice, the first
// label wins.
struct KeyText {
    KeyCode key;
    std::string_view label;
};
// Keys whose script name is not what a player calls them; the rest show their name.
constexpr KeyText kKeyLabels[] = {
    {KeyCode::None, "\u2014"},
    {KeyCode::Alpha0, "0"}, {KeyCode::Alpha1, "1"}, {KeyCode::Alpha2, "2"}, {KeyCode::Alpha3, "3"},
    {KeyCode::Alpha4, "4"}, {KeyCode::Alpha5, "5"}, {KeyCode::Alpha6, "6"}, {KeyCode::Alpha7, "7"},
    {KeyCode::Alpha8, "8"}, {KeyCode::Alpha9, "9"},
    {KeyCode::UpArrow, "Up arrow"}, {KeyCode::DownArrow, "Down arrow"},
    {KeyCode::LeftArrow, "Left arrow"}, {KeyCode::RightArrow, "Right arrow"},
    {KeyCode::Return, "Enter"}, {KeyCode::Escape, "Esc"}, {KeyCode::PageUp, "Page up"},
    {KeyCode::PageDown, "Page down"}, {KeyCode::LeftShift, "Left shift"}, {KeyCode::RightShift, "Right shift"},
    {KeyCode::LeftControl, "Left ctrl"}, {KeyCode::RightControl, "Right ctrl"}, {KeyCode::LeftAlt, "Left alt"},
    {KeyCode::RightAlt, "Right alt"}, {KeyCode::Minus, "-"}, {KeyCode::Equals, "="}, {KeyCode::Comma, ","},
    {KeyCode::Period, "."}, {KeyCode::Slash, "/"}, {KeyCode::Backquote, "`"}, {KeyCode::Backslash, "\\"},
    {KeyCode::KeypadEnter, "Keypad enter"}, {KeyCode::KeypadPlus, "Keypad +"},
    {KeyCode::KeypadMinus, "Keypad -"},
    {KeyCode::JoystickA, "A"}, {KeyCode::JoystickB, "B"}, {KeyCode::JoystickX, "X"}, {KeyCode::JoystickY, "Y"},
    {KeyCode::JoystickLeftBumper, "LB"}, {KeyCode::JoystickRightBumper, "RB"},
    {KeyCode::JoystickBack, "Back"}, {KeyCode::JoystickStart, "Start"},
    {KeyCode::JoystickDpadUp, "D-pad up"}, {KeyCode::JoystickDpadDown, "D-pad down"},
    {KeyCode::JoystickDpadLeft, "D-pad left"}, {KeyCode::JoystickDpadRight, "D-pad right"},
};

}  // namespace

const Bindings& DefaultBindings() {
    // Built once, on the first call, and shared by reference afterwards.
    static const Bindings defaults = [] {
        Bindings b{};
        for (size_t i = 0; i < kActionCount; ++i) b[i] = kActions[i].defaults;
        return b;
    }();
    return defaults;
}

std::string_view ActionName(Action action) {
    // A negative value turns into a huge size_t, so the single comparison below rejects it as well
    // as Count.
    const auto i = static_cast<size_t>(action);
    return i < kActionCount ? kActions[i].name : "None";
}

std::string_view ActionLabel(Action action) {
    const auto i = static_cast<size_t>(action);
    return i < kActionCount ? kActions[i].label : "";
}

bool IsPadButton(KeyCode key) {
    // Relies on KeyCode declaring the gamepad buttons in one unbroken run from JoystickA to
    // JoystickDpadRight; a button added outside that run would not be recognized.
    return key >= KeyCode::JoystickA && key <= KeyCode::JoystickDpadRight;
}

std::string_view PadAxisName(PadAxis axis) {
    const auto i = static_cast<size_t>(axis);
    return i < kPadAxisCount ? kAxes[i].name : "None";
}

std::string_view PadInputName(PadInput pad) {
    // The axis takes precedence if both are set, the same order Input uses when it reads a
    // binding.
    if (pad.axis != PadAxis::None) return PadAxisName(pad.axis);
    return KeyName(pad.button);
}

std::optional<PadInput> PadInputFromName(std::string_view name) {
    // Starts at 1 so that the name "None" is not accepted as an axis.
    for (size_t i = 1; i < kPadAxisCount; ++i)
        if (SameNameIgnoringCase(kAxes[i].name, name)) return PadInput{KeyCode::None, static_cast<PadAxis>(i)};
    // KeyFromName also knows keyboard keys, so "W" is found here and then turned away by
    // IsPadButton.
    if (const std::optional<KeyCode> key = KeyFromName(name); key && IsPadButton(*key))
        return PadInput{*key, PadAxis::None};
    return std::nullopt;
}

std::string_view KeyLabel(KeyCode key) {
    for (const KeyText& k : kKeyLabels)
        if (k.key == key) return k.label;
    return KeyName(key);
}

std::string_view PadInputLabel(PadInput pad) {
    // Gives "LT" where PadInputName gives "LeftTrigger", so a label can't be fed back to
    // PadInputFromName.
    if (pad.axis != PadAxis::None) return kAxes[static_cast<size_t>(pad.axis)].label;
    return KeyLabel(pad.button);
}

bool Conflicts::any() const {
    for (size_t i = 0; i < kActionCount; ++i)
        if (key[i] || pad[i]) return true;
    return false;
}

// Visits each pair once and flags both sides, so three actions on one key all end up flagged.
// Binding the horn to W as well sets key[Throttle] and key[Horn] while their pad flags stay clear,
// because keys and gamepad inputs are compared separately.
Conflicts FindConflicts(const Bindings& bindings) {
    Conflicts out;
    for (size_t i = 0; i < kActionCount; ++i)
        for (size_t j = i + 1; j < kActionCount; ++j) {
            // Two unbound keys are equal too, so None has to be ruled out first.
            if (bindings[i].key != KeyCode::None && bindings[i].key == bindings[j].key)
                out.key[i] = out.key[j] = true;
            if (bindings[i].pad.bound() && bindings[i].pad == bindings[j].pad) out.pad[i] = out.pad[j] = true;
        }
    return out;
}

}  // namespace ts
