/*
 * Converts between KeyCode values and their text names. KeyName indexes one table by the enum's
 * value; KeyFromName searches that same table, then a short list of aliases, with a comparison
 * that ignores case. Both directions rely on the table keeping the enum's order.
 */
#include "platform/input/key_code.h"

#include <array>
#include <cctype>
#include <string>

namespace ts {
namespace {
// Entry i names the KeyCode whose value is i, so a key added to the enum needs its name at the
// same position. A forgotten name still compiles: the names after it shift down by one and the
// last entry is left empty.
constexpr std::array<std::string_view, static_cast<size_t>(KeyCode::Count)> kNames = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U",
    "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "Return", "Escape", "Space", "Tab", "Backspace", "Delete", "Insert", "Home", "End", "PageUp", "PageDown",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "Minus", "Equals", "Comma", "Period", "Slash", "BackQuote", "Backslash",
    "KeypadEnter", "KeypadPlus", "KeypadMinus",
    "JoystickA", "JoystickB", "JoystickX", "JoystickY", "JoystickLeftBumper", "JoystickRightBumper",
    "JoystickBack", "JoystickStart", "JoystickDpadUp", "JoystickDpadDown", "JoystickDpadLeft",
    "JoystickDpadRight",
};

struct Alias {
    std::string_view name;
    KeyCode key;
};
constexpr Alias kAliases[] = {
    {"Enter", KeyCode::Return},   {"Esc", KeyCode::Escape},     {"Left", KeyCode::LeftArrow},
    {"Right", KeyCode::RightArrow}, {"Up", KeyCode::UpArrow},   {"Down", KeyCode::DownArrow},
    {"Shift", KeyCode::LeftShift}, {"Ctrl", KeyCode::LeftControl}, {"Control", KeyCode::LeftControl},
    {"Alt", KeyCode::LeftAlt},    {"Backquote", KeyCode::Backquote},
};
}  // namespace

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string_view KeyName(KeyCode key) {
    // A negative value wraps to a huge index, so the single bound check below covers both ends.
    auto i = static_cast<size_t>(key);
    return i < kNames.size() ? kNames[i] : "None";
}

std::optional<KeyCode> KeyFromName(std::string_view name) {
    // A lone digit counts up from Alpha0: "7" gives Alpha0 + 7, which is Alpha7.
    if (name.size() == 1 && std::isdigit(static_cast<unsigned char>(name[0])))
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[0] - '0'));
    // Starts at 1, so the text "None" yields nullopt rather than KeyCode::None.
    for (size_t i = 1; i < kNames.size(); ++i)
        if (SameNameIgnoringCase(kNames[i], name)) return static_cast<KeyCode>(i);
    for (const Alias& alias : kAliases)
        if (SameNameIgnoringCase(alias.name, name)) return alias.key;
    return std::nullopt;
}

}  // namespace ts
