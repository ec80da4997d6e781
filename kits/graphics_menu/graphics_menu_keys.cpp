#include "kits/graphics_menu/graphics_menu_keys.h"

#include <algorithm>

namespace ts::graphics_menu {

const std::vector<MenuKey>& MenuKeys() {
    static const std::vector<MenuKey> keys = {
        {"AA", {"Off", "FXAA", "Sub", "TAA"}, "TAA"},
        {"AO",
         {"Off", "Classic Low", "Classic Medium", "Classic High", "Classic Ultra", "Modern"},
         "Classic High"},
        {"SSR", {"Off", "Lower", "Low", "Medium", "High", "Ultra"}, "Off"},
        {"stSSR", {"Off", "On"}, std::nullopt},
        {"DOF", {"Off", "On"}, "On"},
        {"MotionBlur", {"Off", "On"}, "On"},
        // Shared with the game's options, which read a store without "Bloom" as off: a first run
        // that wrote "On" would turn bloom on at the next start with no choice of the player's.
        {"Bloom", {"Off", "On"}, "Off"},
        {"ChromaticAberration", {"Off", "On"}, "On"},
        {"Vignette", {"Off", "On"}, "On"},
        {"Grass", {"Low", "Medium", "High"}, "Medium"},
        {"Terrain", {"Low", "Medium", "High"}, "Medium"},
        {"TextureResolution", {"Low", "Medium", "High"}, "High"},
        {"TextureAnistropic", {"Disable", "Enable", "ForceEnable"}, "Enable"},
        {"Shadows", {"Low", "Medium", "High", "VeryHigh"}, "Medium"},
        {"Reflections", {"Off", "On"}, "On"},
        {"SoftParticles", {"Off", "On"}, "On"},
        {"FPS", {"30", "60"}, "60"},
        {"VSync", {"On", "Off"}, "On"},
        {"FullScreen", {"On", "Off"}, "On"},
    };
    return keys;
}

const MenuKey* FindMenuKey(std::string_view key) {
    for (const MenuKey& row : MenuKeys())
        if (row.key == key) return &row;
    return nullptr;
}

bool IsMenuValue(const MenuKey& row, std::string_view value) {
    return std::find(row.values.begin(), row.values.end(), value) != row.values.end();
}

}  // namespace ts::graphics_menu
