#pragma once
// The graphics menu's own saved settings: each a text key with a fixed list of values, most with
// the value a first run writes. These keys belong to the menu; the game's own settings live
// elsewhere and share only "Bloom" (which the game writes as an integer).

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace ts::graphics_menu {

inline constexpr std::string_view kFirstRunKey = "FirstRun";
// "FirstRun" holds this once the first-run values are written (the parking kit writes it too).
inline constexpr int kFirstRunDone = 3;

struct MenuKey {
    std::string_view key;
    std::vector<std::string_view> values;
    std::optional<std::string_view> firstRun;
};

const std::vector<MenuKey>& MenuKeys();
// The row of `key`, or null.
const MenuKey* FindMenuKey(std::string_view key);
// Whether `value` is one of the key's values.
bool IsMenuValue(const MenuKey& row, std::string_view value);

}  // namespace ts::graphics_menu
