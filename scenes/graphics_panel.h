#pragma once
// The graphics menu on screen: a panel with one row per graphics-menu key (its name, the value it
// has, and a "›" button stepping it to the next value) and a "Back" button. The GraphicsMenu
// component sits on an always-active object ("GraphicsMenu") above the hidden panel, so its first
// start writes the first-run values and applies the stored ones when the scene starts.
//
// Objects: "GraphicsPanel", per key "Graphics<KEY>Value" (the shown value) and
// "Graphics<KEY>Next", and "GraphicsBackButton".

#include <functional>
#include <string>

#include "platform/core/ref.h"

namespace ts {

class GameObject;
class GraphicsMenu;
class Scene;

namespace graphics_menu {
struct MenuKey;
}

struct GraphicsPanel {
    Ref<GameObject> panel;
    Ref<GraphicsMenu> menu;
    // Shows the panel with every row read afresh from the store.
    std::function<void()> Open;
};

// Build it after the other widgets of its canvas, so it lies over them. `on_back` runs after "Back"
// hides the panel (the screen it was opened from shows itself again).
GraphicsPanel BuildGraphicsPanel(Scene& scene, GameObject& canvas, std::function<void()> on_back = {});

// What a row shows: the stored value; else (nothing stored, or a value the menu does not know) the
// first-run value, since "FirstRun" is shared with the parking kit and may be marked done before
// the menu ever wrote its values; else a dash.
std::string ShownGraphicsValue(const GraphicsMenu& menu, const graphics_menu::MenuKey& row);
// Steps a key from the value its row shows to the next one (direction 1) or the previous one (-1).
void StepGraphicsValue(GraphicsMenu& menu, const graphics_menu::MenuKey& row, int direction = 1);

}  // namespace ts
