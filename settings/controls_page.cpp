/*
 * Runs the rebinding of controls as a small state machine around `waiting_`. BeginRebind enters
 * the wait and records what is already held, Update looks for a fresh press, and the wait ends
 * through Bind or CancelRebind, both of which go through Stop. Stop also gives the panel back its
 * own cancel behaviour, so each way out of a wait must pass through it. Refresh redraws the rows
 * from the live bindings and the store after each change.
 */
#include "settings/controls_page.h"

#include "core/stored_controls.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/modal_panel.h"
#include "platform/ui/show_for_touch.h"
#include "platform/ui/text.h"

namespace ts {
namespace {

constexpr glm::vec4 kIdleColor{0.20f, 0.22f, 0.27f, 1.f};
constexpr glm::vec4 kWaitingColor{0.93f, 0.36f, 0.12f, 1.f};
constexpr glm::vec4 kConflictColor{0.72f, 0.14f, 0.12f, 1.f};

void Show(const Ref<Button>& button, std::string_view text, glm::vec4 color) {
    if (!button) return;
    if (Text* label = button->label()) label->text = std::string(text);
    if (Image* image = button->GetComponent<Image>()) image->color = color;
}

}  // namespace

void ControlsPage::Refresh() {
    const Bindings& bindings = engine().input().bindings();
    const Conflicts conflicts = FindConflicts(bindings);
    for (size_t i = 0; i < kActionCount; ++i) {
        // At most one button matches the wait, and its waiting colour takes precedence over the
        // conflict colour.
        const bool waiting_key = waiting_ && static_cast<size_t>(waiting_->action) == i && !waiting_->pad;
        const bool waiting_pad = waiting_ && static_cast<size_t>(waiting_->action) == i && waiting_->pad;
        Show(rows[i].key, waiting_key ? "..." : KeyLabel(bindings[i].key),
             waiting_key        ? kWaitingColor
             : conflicts.key[i] ? kConflictColor
                                : kIdleColor);
        Show(rows[i].pad, waiting_pad ? "..." : PadInputLabel(bindings[i].pad),
             waiting_pad        ? kWaitingColor
             : conflicts.pad[i] ? kConflictColor
                                : kIdleColor);
        if (rows[i].conflict) rows[i].conflict->SetActive(conflicts.key[i] || conflicts.pad[i]);
    }
    if (touchValue)
        touchValue->text = std::string(TouchControlsModeLabel(ReadTouchControlsMode(engine().store())));
    if (!status) return;
    if (waiting_)
        status->text =
            Str(waiting_->pad ? "Press a gamepad button, stick or trigger for " : "Press a key for ",
                ActionLabel(waiting_->action), " (Esc cancels)");
    else if (conflicts.any())
        status->text = "Red inputs are bound to two actions: only one of them can work.";
    else
        status->text = "Click an input, then press the new one.";
}

void ControlsPage::BeginRebind(Action action, bool pad) {
    // The interface presses the waiting button again when the player binds Enter or A to it.
    if (waiting_ && waiting_->action == action && waiting_->pad == pad) return;
    // Saved only when no wait is running. Moving from one waiting button to another finds the
    // panel's flag already false, and saving that would leave the panel unable to close on cancel
    // afterwards.
    if (!waiting_ && panel) closes_on_cancel_ = panel->closesOnCancel;
    waiting_ = Wait{action, pad};
    if (panel) panel->closesOnCancel = false;
    // What is held now (the click's Enter, an Esc not yet let go) is not the answer.
    const Input& input = engine().input();
    for (size_t k = 1; k < kKeys; ++k) held_[k] = input.GetKey(static_cast<KeyCode>(k));
    escape_held_ = input.GetKey(KeyCode::Escape);
    Refresh();
}

void ControlsPage::CancelRebind() {
    Stop();
    Refresh();
}

void ControlsPage::RestoreDefaults() {
    // The wait ends first, so the next press cannot be bound on top of the restored defaults.
    Stop();
    RestoreDefaultControls(engine().store(), engine().input());
    Log::Info("controls: back to the defaults");
    Refresh();
}

void ControlsPage::StepTouchControls(int direction) {
    const int now = static_cast<int>(ReadTouchControlsMode(engine().store()));
    // The extra +3 keeps the remainder from going negative: from 0 with -1, -1 % 3 is -1, then 2,
    // so the step wraps to the last mode. From 2 with 1 it gives 0. A direction of 0 steps
    // forward.
    const int next = ((now + (direction < 0 ? -1 : 1)) % 3 + 3) % 3;
    engine().store().WriteInt(kTouchControlsKey, next);
    Refresh();
}

void ControlsPage::Update() {
    if (!waiting_) return;
    Input& input = engine().input();
    const bool escape = input.GetKey(KeyCode::Escape);
    // Only a fresh press cancels: an Esc held since BeginRebind must be let go and pressed again.
    const bool escape_pressed = escape && !escape_held_;
    escape_held_ = escape;
    if (escape_pressed) return CancelRebind();
    // Starts from the action's present binding, so replacing the key keeps the pad input and the
    // other way round.
    Binding binding = input.binding(waiting_->action);
    if (waiting_->pad) {
        // Axes are tried before buttons, so a stick or trigger wins over a button pressed in the
        // same frame.
        for (size_t a = 1; a < kPadAxisCount; ++a)
            if (input.GetPadAxisDown(static_cast<PadAxis>(a))) {
                binding.pad = PadInput{KeyCode::None, static_cast<PadAxis>(a)};
                return Bind(binding);
            }
    }
    const std::optional<KeyCode> key = NewlyHeld();
    if (!key) return;
    // An input from the other device does not end the wait. NewlyHeld has already recorded it as
    // held, so holding it on is not reported again.
    if (IsPadButton(*key) != waiting_->pad) {
        // Waiting for a key, the gamepad's B backs out as Esc does.
        if (*key == KeyCode::JoystickB) CancelRebind();
        return;
    }
    if (waiting_->pad)
        binding.pad = PadInput{*key, PadAxis::None};
    else
        binding.key = *key;
    Bind(binding);
}

// Compares each key with `held_` and updates that record as it goes. The loop runs to the end even
// after a match, since a key left out would look newly pressed on the next call.
std::optional<KeyCode> ControlsPage::NewlyHeld() {
    const Input& input = engine().input();
    std::optional<KeyCode> found;
    for (size_t k = 1; k < kKeys; ++k) {
        const auto key = static_cast<KeyCode>(k);
        const bool held = input.GetKey(key);
        // A tap that came and went between two frames reads only as pressed.
        const bool pressed = (held && !held_[k]) || input.GetKeyDown(key);
        held_[k] = held;
        // The D-pad also presses the arrow keys: the pad's own button comes later in the list and wins.
        if (pressed && key != KeyCode::Escape && (!found || IsPadButton(key))) found = key;
    }
    return found;
}

void ControlsPage::Bind(const Binding& binding) {
    // Copied before Stop, which clears `waiting_`.
    const Action action = waiting_->action;
    Stop();
    StoreBinding(engine().store(), engine().input(), action, binding);
    Log::Info(Str("controls: ", ActionName(action), " on ", KeyName(binding.key), " and ",
                  PadInputName(binding.pad)));
    Refresh();
}

void ControlsPage::Stop() {
    // Without a wait there is nothing to restore, and writing the saved value then could overwrite
    // the panel's own setting. This also makes repeated calls harmless.
    if (waiting_ && panel) panel->closesOnCancel = closes_on_cancel_;
    waiting_.reset();
}

void ControlsPage::OnDisable() {
    // A page hidden in the middle of a wait must still hand Esc and B back to the panel.
    Stop();
}

std::string ControlsPage::Describe() const {
    return waiting_ ? Str("ControlsPage waiting for ", ActionName(waiting_->action),
                          waiting_->pad ? " pad" : " key")
                    : std::string("ControlsPage");
}

}  // namespace ts
