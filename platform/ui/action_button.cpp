/*
 * Runs a chain of early exits each frame, so the press is used up only after a button has accepted
 * it.
 */
#include "platform/ui/action_button.h"

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/modal_panel.h"
#include "platform/ui/ui_system.h"

namespace ts {

void ActionButton::Update() {
    Input& input = engine().input();
    if (!input.GetActionDown(action)) return;
    // Only the topmost panel counts: a button outside it returns here and leaves the press unused.
    if (const UiSystem* ui = engine().FindSystem<UiSystem>())
        if (const ModalPanel* top = ui->TopModal(); top && !transform().IsChildOf(top->transform())) return;
    Button* button = GetComponent<Button>();
    if (!button || !button->Press()) return;
    input.UseActionDown(action);
}

std::string ActionButton::Describe() const {
    return Str("ActionButton ", ActionName(action));
}

}  // namespace ts
