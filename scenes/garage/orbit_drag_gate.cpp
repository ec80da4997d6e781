#include "scenes/garage/orbit_drag_gate.h"

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/ui/ui_system.h"

namespace ts {

void OrbitDragGate::Update() {
    if (!Drag) return;
    // The orbit camera also glides to each screen's view while it may act, so it is only held
    // while the pointer presses or scrolls over a panel.
    const Input& input = engine().input();
    const bool acting = input.touchCount() > 0 || input.GetAxis("Mouse ScrollWheel") != 0.f;
    Drag->EnableDrag(!(acting && engine().System<UiSystem>().PointerOverUi()));
}

}  // namespace ts
