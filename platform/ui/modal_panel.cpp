/*
 * Takes a fresh order number from UiSystem whenever the panel is enabled, so a panel that is
 * closed and reopened counts as opened last.
 */
#include "platform/ui/modal_panel.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/ui_system.h"

namespace ts {

void ModalPanel::Awake() {
    engine().System<UiSystem>();
}

void ModalPanel::OnEnable() {
    opened_ = engine().System<UiSystem>().NextModalOrder();
}

void ModalPanel::OnDisable() {
    opened_ = 0;
}

void ModalPanel::Close() {
    if (onClose)
        onClose();
    else
        gameObject().SetActive(false);
}

}  // namespace ts
