#pragma once
// Marks a panel as modal: while its object is active it draws above every canvas and takes all of
// the pointer, touch, keyboard navigation and gamepad input; nothing behind it reacts. Several may
// be open at once (settings opened from a pause menu): the one opened last is on top and is the
// only one that answers.
//
// Escape and the gamepad's B close the topmost panel: UiSystem calls Close(), which runs `onClose`
// when one is set (a pause menu resumes the game) and otherwise hides the panel. That key press
// is used up, so game code reading it in the same frame (pause, quit) sees nothing.

#include <cstdint>
#include <functional>

#include "platform/engine/component.h"

namespace ts {

class ModalPanel : public Component {
  public:
    using TrackAs = ModalPanel;

    // What closing the panel means; empty hides the panel's object.
    std::function<void()> onClose;
    // False: Escape and B leave this panel open (a question that must be answered with a button).
    bool closesOnCancel = true;

    void Close();
    // Later opens give larger numbers; 0 while closed.
    std::uint64_t openedOrder() const { return opened_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::uint64_t opened_ = 0;
};

}  // namespace ts
