#pragma once
// The Controls page of the settings: each action with its key and its gamepad input by name. A
// click on either starts a rebind: the next key (or gamepad button, stick or trigger) pressed
// becomes the action's, stored at once; Esc cancels. Two actions sharing an input are flagged on
// both rows. "Restore defaults" gives back the game's own controls, and the touch-controls switch
// steps Auto / On / Off. Waiting for a key, the gamepad's B cancels too.
//
// While a rebind waits the panel keeps Esc and B for itself, so neither closes it; the page reads
// presses from what is held, so a key the interface used up (B closing panels) still binds.

#include <array>
#include <bitset>
#include <optional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/input/control_bindings.h"
#include "platform/input/key_code.h"

namespace ts {

class Button;
class ModalPanel;
class Text;

class ControlsPage : public Component {
  public:
    struct Row {
        Ref<Button> key;
        Ref<Button> pad;
        Ref<GameObject> conflict;  // the row's warning mark
    };
    std::array<Row, kActionCount> rows;
    Ref<Text> status;
    Ref<Text> touchValue;
    Ref<ModalPanel> panel;

    // The page read afresh from the controls in use and the store.
    void Refresh();
    // Waits for the next input of that device for `action`; the same button again keeps waiting.
    void BeginRebind(Action action, bool pad);
    void CancelRebind();
    void RestoreDefaults();
    // Auto -> On -> Off, or back with -1.
    void StepTouchControls(int direction);

    bool waiting() const { return waiting_.has_value(); }

    void Update() override;
    void OnDisable() override;
    std::string Describe() const override;

  private:
    struct Wait {
        Action action;
        bool pad;
    };
    void Bind(const Binding& binding);
    void Stop();
    // A key or pad button pressed since the last look (a pad button first), from what is held.
    std::optional<KeyCode> NewlyHeld();

    static constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
    std::optional<Wait> waiting_;
    std::bitset<kKeys> held_;
    bool escape_held_ = false;
    bool closes_on_cancel_ = true;
};

}  // namespace ts
