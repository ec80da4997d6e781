/*
 * Keeps the menu's settings in the persistent store and passes them on to the renderer, the camera
 * and the screen. Start fills in first-run values, picks a camera and then applies what is stored.
 * Later changes go through Set, which checks a value against the key table, stores it and applies
 * it; stepping a key ends in Set too. Get is the one place that turns a stored value into menu
 * text, so stepping, applying and describing agree on it.
 */
#include "kits/graphics_menu/graphics_menu.h"

#include <algorithm>
#include <optional>
#include <variant>

#include "kits/graphics_menu/graphics_menu_keys.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/render/bloom.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"

namespace ts {

using namespace graphics_menu;

namespace {

int Samples(std::string_view aa) {
    if (aa == "FXAA") return 2;
    if (aa == "Sub") return 4;
    if (aa == "TAA") return 8;
    // "Off" and any unknown text end here.
    return 0;
}

int ShadowTexels(std::string_view shadows) {
    if (shadows == "Low") return 512;
    if (shadows == "High") return 2048;
    if (shadows == "VeryHigh") return 4096;
    // "Medium" has no test of its own and lands here, as does any unknown text.
    return 1024;
}

}  // namespace

void GraphicsMenu::Start() {
    PersistentStore& store = engine().store();
    if (store.ReadInt(kFirstRunKey, 0) != kFirstRunDone) {
        // A key that already holds a value (the game's own "Bloom") keeps it.
        for (const MenuKey& row : MenuKeys())
            if (row.firstRun && !store.Peek(row.key)) store.WriteString(row.key, *row.firstRun);
        // Written after the rows, so the marker is not set before the defaults are in. Later
        // starts then skip the block and leave the player's choices alone.
        store.WriteInt(kFirstRunKey, kFirstRunDone);
    }
    // Must come before ApplyAll, since the "Bloom" key has no effect without a camera.
    if (!targetCamera) targetCamera = Camera::Main(engine().activeScene());
    ApplyAll();
}

bool GraphicsMenu::Set(std::string_view key, std::string_view value) {
    const MenuKey* row = FindMenuKey(key);
    // Both checks come before the write, so a refused value reaches neither the store nor the
    // renderer.
    if (!row || !IsMenuValue(*row, value)) {
        Log::Warn(Str("graphics menu: '", value, "' is not a setting of '", key, "'; nothing changed"));
        return false;
    }
    engine().store().WriteString(key, value);
    Apply(key, value);
    return true;
}

void GraphicsMenu::Next(std::string_view key) {
    Step(key, 1);
}

void GraphicsMenu::Previous(std::string_view key) {
    Step(key, -1);
}

void GraphicsMenu::Step(std::string_view key, int direction) {
    const MenuKey* row = FindMenuKey(key);
    if (!row) {
        Log::Warn(Str("graphics menu: no setting '", key, "'"));
        return;
    }
    const auto n = static_cast<std::ptrdiff_t>(row->values.size());
    // Equals n when the current value is not in the list, which includes the "" that Get returns
    // for a missing one.
    const auto at = std::find(row->values.begin(), row->values.end(), Get(key)) - row->values.begin();
    // An unknown or missing value steps to the first one.
    const std::ptrdiff_t next = at == n ? 0 : ((at + direction) % n + n) % n;
    Set(key, row->values[static_cast<size_t>(next)]);
}

std::string GraphicsMenu::Get(std::string_view key) const {
    const PersistentStore& store = engine().store();
    // The game keeps its own switch under a shared key as an integer, 1 on and 0 off.
    if (const std::optional<StoreValue> value = store.Peek(key); value && std::holds_alternative<int32_t>(*value)) {
        const MenuKey* row = FindMenuKey(key);
        const int32_t flag = std::get<int32_t>(*value);
        // An integer counts only for a key whose list has both "On" and "Off". A 2, or a 1 under
        // "FPS", reads as "" and so is treated as not stored.
        if (row && (flag == 0 || flag == 1) && IsMenuValue(*row, "On") && IsMenuValue(*row, "Off"))
            return flag == 1 ? "On" : "Off";
        return "";
    }
    return store.ReadString(key, "");
}

void GraphicsMenu::ApplyAll() {
    for (const MenuKey& row : MenuKeys()) {
        const std::string value = Get(row.key);
        // Nothing stored, as for a key without a first-run value that the player has not set: the
        // engine keeps its own setting.
        if (value.empty()) continue;
        if (!IsMenuValue(row, value)) {
            Log::Warn(Str("graphics menu: stored '", value, "' is not a setting of '", row.key,
                          "'; left as it is"));
            continue;
        }
        Apply(row.key, value);
    }
}

// Expects a value already checked by the caller, since several branches take any unexpected text
// as a default. Keys without a branch fall through with no effect.
void GraphicsMenu::Apply(std::string_view key, std::string_view value) {
    Screen& screen = engine().screen();
    QualitySettings& quality = engine().System<RenderSystem>().quality();
    if (key == "AA") {
        // Changes only the quality level current at this moment; the other levels keep their own
        // settings.
        quality.mutableLevel(quality.GetQualityLevel()).antiAliasing = Samples(value);
    } else if (key == "Shadows") {
        quality.mutableLevel(quality.GetQualityLevel()).shadowResolution = ShadowTexels(value);
    } else if (key == "Bloom") {
        // Switches every bloom effect on the camera's object, and quietly does nothing when there
        // is no camera.
        if (targetCamera)
            for (Bloom* bloom : targetCamera->gameObject().GetComponents<Bloom>())
                bloom->SetEnabled(value == "On");
    } else if (key == "FPS") {
        // Anything but "30" means 60.
        screen.targetFrameRate = value == "30" ? 30 : 60;
    } else if (key == "VSync") {
        screen.vSyncCount = value == "On" ? 1 : 0;
    } else if (key == "FullScreen") {
        // A window mode chosen when the run started (or an offscreen run) stays as it is.
        if (!engine().headless() && !screen.windowModeLocked) screen.fullScreen = value == "On";
    }
}

std::string GraphicsMenu::Describe() const {
    std::string out;
    for (const MenuKey& row : MenuKeys()) {
        if (!out.empty()) out += ' ';
        out += Str(row.key, "=", Get(row.key));
    }
    return out;
}

}  // namespace ts
