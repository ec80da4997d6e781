#pragma once
// The Controls page on screen, opened from the menu's options and the pause menu's settings: a
// modal panel, two columns of action rows (the action, a warning mark shown on a conflict, its key,
// its gamepad input), the touch-controls switch, a status line, "Restore defaults" and "Back".
//
// Objects: "ControlsPanel" (with the ControlsPage), per action "Controls<Action>KeyButton",
// "Controls<Action>PadButton" and "Controls<Action>Conflict", "ControlsTouchValue" with
// "ControlsTouchPrevious" / "ControlsTouchNext", "ControlsStatusText", "ControlsRestoreButton",
// "ControlsBackButton".

#include <functional>

#include "platform/core/ref.h"

namespace ts {

class ControlsPage;
class GameObject;
class Scene;

struct ControlsPanel {
    Ref<GameObject> panel;
    Ref<ControlsPage> page;
    // Shows the panel read afresh.
    std::function<void()> Open;
};

// Build it after the other widgets of its canvas, so it lies over them. `on_back` runs after the
// panel closes (Back, Esc or B).
ControlsPanel BuildControlsPanel(Scene& scene, GameObject& canvas, std::function<void()> on_back = {});

}  // namespace ts
