/*
 * Update polls the keyboard each frame, brings the panel and the text field in line with Enabled,
 * copies the field into Cheat and hands over to CheckCheat on Enter. CheckCheat compares that copy
 * with the codes, and the money and erase codes close the console again through Close.
 * CanvasEnabled remembers the menu panel's state between codes.
 */
#include "activities/cheat_controller.h"

#include "core/money.h"
#include "core/store_keys.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"

namespace ts {

KeyCode CheatController::DefaultToggleKey() {
    return KeyCode::Backslash;
}

void CheatController::Update() {
    const Input& input = engine().input();
    const bool chord = input.GetKey(KeyCode::LeftControl) && input.GetKeyDown(ToggleKey);
    if (chord) Enabled = !Enabled;
    if (CheatUI) CheatUI->SetActive(Enabled);
    if (!Enabled && CheatField && !CheatField->text().empty()) CheatField->SetTextWithoutNotify("");
    // Copied before the Enter test below, so the check sees what the field holds in this frame.
    Cheat = CheatField ? CheatField->text() : std::string();
    if (input.GetKeyDown(KeyCode::Return) || input.GetKeyDown(KeyCode::KeypadEnter)) CheckCheat();
    // The first opening of the console also reveals the menu panel.
    if (chord && MenuCanvas && !MenuCanvas->activeSelf()) {
        MenuCanvas->SetActive(true);
        // Kept in step with the panel, so the next menu code hides it.
        CanvasEnabled = true;
    }
}

// Matches must be exact, including case. A closed console checks nothing, though Update calls this
// on Enter either way.
void CheatController::CheckCheat() {
    if (!Enabled) return;
    if (Cheat == kProbeCode) {
        if (CheatField) CheatField->SetTextWithoutNotify(kProbeAnswer);
    } else if (Cheat == CodeAddMoney) {
        PersistentStore& store = engine().store();
        // Read before Earn, so a balance of 1000 leaves PlayerMoney at 1000 after the payment.
        PlayerMoney = money::Balance(store);
        money::Earn(store, moneyToAdd);
        Close();
    } else if (Cheat == CodeEraseMemory) {
        // The store is emptied before the scene loads, so the new scene does not start from the
        // old progress.
        engine().store().DeleteAll();
        Log::Info("All saved progress erased");
        Close();
        if (!SceneToReload.empty()) engine().scenes().LoadScene(SceneToReload);
    } else if (Cheat != MenuScreenCode) {
        if (CheatField) CheatField->SetTextWithoutNotify(kNoMatch);
    } else {
        if (MenuCanvas) MenuCanvas->SetActive(!CanvasEnabled);
        CanvasEnabled = !CanvasEnabled;
    }
    Cheat = CheatField ? CheatField->text() : std::string();
}

void CheatController::Close() {
    Enabled = false;
    if (CheatUI) CheatUI->SetActive(false);
    if (CheatField) CheatField->SetTextWithoutNotify("");
}

std::string CheatController::Describe() const {
    return Str("Enabled=", Enabled ? "true" : "false", " CanvasEnabled=", CanvasEnabled ? "true" : "false",
               " PlayerMoney=", PlayerMoney);
}

}  // namespace ts
