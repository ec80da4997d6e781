/*
 * Turns device events, which may arrive at any moment between frames, into a steady picture for
 * one frame. Feed methods change held state at once but queue presses, releases, touches and wheel
 * movement; BeginFrame moves the queues into the values that components read, and EndFrame clears
 * the momentary ones. Actions are looked up through the bindings, and SetBindings also copies the
 * steering and pedal keys into the two smoothed axes. For those axes a nonzero gamepad value comes
 * first, then an on-screen control, then the ramped keys.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cmath>

namespace ts {
namespace {
// Keyboard axes ramp at this many units per second and fall back to 0 at the same rate, so a tap
// steers a little and holding steers fully; reversing snaps through 0 at once.
constexpr float kAxisSensitivity = 3.f;
// At 60 frames a second a step is 3 / 60 = 0.05, so full travel takes 20 frames, a third of a
// second.
constexpr float kAxisGravity = 3.f;
// Values below this read as 0 and the rest pass unscaled, so the reading jumps from 0 to 0.19 at
// the edge.
constexpr float kStickDeadZone = 0.19f;
// "Mouse X"/"Mouse Y" per pixel of pointer movement, "Mouse ScrollWheel" per wheel notch.
constexpr float kPointerAxisScale = 0.1f;
// The wheel's own factor, applied to the vertical scroll only.
constexpr float kWheelAxisScale = 0.1f;
// An axis bound to a press (a gear shift on a trigger) presses when it passes half way.
constexpr float kPadAxisPress = 0.5f;
}  // namespace

// The member already holds the defaults; this call is needed to fill the axes, whose keys start as
// None.
Input::Input() { SetBindings(bindings_); }

// The bindings are stored first because the two helpers below search them. With the horn on the up
// arrow, the spare key becomes None and RawKeys skips it.
void Input::SetBindings(const Bindings& bindings) {
    bindings_ = bindings;
    // The arrow keys and the left stick's up and down drive as well, unless an action is bound to
    // them: a player who gives the up arrow to the horn gets only the horn from it.
    auto spare = [this](KeyCode key) { return KeyBound(key) ? KeyCode::None : key; };
    auto spare_axis = [this](PadAxis axis) { return PadAxisBound(axis) ? PadAxis::None : axis; };
    horizontal_.negative = binding(Action::SteerLeft).key;
    horizontal_.positive = binding(Action::SteerRight).key;
    horizontal_.alt_negative = spare(KeyCode::LeftArrow);
    horizontal_.alt_positive = spare(KeyCode::RightArrow);
    vertical_.negative = binding(Action::Brake).key;
    vertical_.positive = binding(Action::Throttle).key;
    vertical_.alt_negative = spare(KeyCode::DownArrow);
    vertical_.alt_positive = spare(KeyCode::UpArrow);
    // An axis left as None reads 0 in GetPadAxis, so a taken stick direction simply adds nothing.
    vertical_.alt_pad_negative = spare_axis(PadAxis::LeftStickDown);
    vertical_.alt_pad_positive = spare_axis(PadAxis::LeftStickUp);
}

KeyCode Input::SpareArrow(Action action) const {
    switch (action) {
        case Action::Throttle: return vertical_.alt_positive;
        case Action::Brake: return vertical_.alt_negative;
        case Action::SteerLeft: return horizontal_.alt_negative;
        case Action::SteerRight: return horizontal_.alt_positive;
        default: return KeyCode::None;
    }
}

bool Input::KeyBound(KeyCode key) const {
    // Looks at the gamepad button too, as buttons and keys share the KeyCode type.
    for (const Binding& b : bindings_)
        if (b.key == key || b.pad.button == key) return true;
    return false;
}

bool Input::PadAxisBound(PadAxis axis) const {
    for (const Binding& b : bindings_)
        if (b.pad.axis == axis) return true;
    return false;
}

void Input::FeedPadAxis(PadAxis axis, float value) {
    const auto i = static_cast<size_t>(axis);
    if (i == 0 || i >= kPadAxisCount) return;
    // Not visible to readers until BeginFrame copies it, so the value holds still throughout a
    // frame.
    pad_axes_[i] = std::clamp(value, 0.f, 1.f);
}

float Input::GetPadAxis(PadAxis axis) const {
    const auto i = static_cast<size_t>(axis);
    if (i == 0 || i >= kPadAxisCount) return 0.f;
    return pad_axes_frame_[i] < kStickDeadZone ? 0.f : pad_axes_frame_[i];
}

bool Input::GetPadAxisDown(PadAxis axis) const {
    const auto i = static_cast<size_t>(axis);
    if (i == 0 || i >= kPadAxisCount) return false;
    // Compares two frame snapshots: 0.4 then 0.6 is a press, 0.6 then 0.7 is not.
    return pad_axes_frame_[i] >= kPadAxisPress && pad_axes_last_[i] < kPadAxisPress;
}

float Input::PadValue(PadInput pad) const {
    if (pad.axis != PadAxis::None) return GetPadAxis(pad.axis);
    return pad.button != KeyCode::None && GetKey(pad.button) ? 1.f : 0.f;
}

bool Input::PadHeld(PadInput pad) const {
    if (pad.axis != PadAxis::None) return GetPadAxis(pad.axis) >= kPadAxisPress;
    return pad.button != KeyCode::None && GetKey(pad.button);
}

bool Input::GetAction(Action action) const {
    const Binding& b = binding(action);
    return (b.key != KeyCode::None && GetKey(b.key)) || PadHeld(b.pad);
}

// The key and the gamepad input each report their own press, even while the other is already
// holding the action.
bool Input::GetActionDown(Action action) const {
    const Binding& b = binding(action);
    if (b.key != KeyCode::None && GetKeyDown(b.key)) return true;
    if (b.pad.axis != PadAxis::None) return GetPadAxisDown(b.pad.axis);
    return b.pad.button != KeyCode::None && GetKeyDown(b.pad.button);
}

bool Input::GetActionUp(Action action) const {
    const Binding& b = binding(action);
    // Likewise either input's release counts, so this can be true while GetAction still is.
    if (b.key != KeyCode::None && GetKeyUp(b.key)) return true;
    if (b.pad.axis != PadAxis::None) {
        const auto i = static_cast<size_t>(b.pad.axis);
        return pad_axes_frame_[i] < kPadAxisPress && pad_axes_last_[i] >= kPadAxisPress;
    }
    return b.pad.button != KeyCode::None && GetKeyUp(b.pad.button);
}

void Input::UseActionDown(Action action) {
    const Binding& b = binding(action);
    if (b.key != KeyCode::None) UseKeyDown(b.key);
    if (b.pad.button != KeyCode::None) UseKeyDown(b.pad.button);
    if (b.pad.axis != PadAxis::None) {
        const auto i = static_cast<size_t>(b.pad.axis);
        // Making both snapshots equal removes the edge GetPadAxisDown looks for. The next
        // BeginFrame carries the high value over as the last one, so a trigger kept pulled doesn't
        // press again.
        pad_axes_last_[i] = pad_axes_frame_[i];
    }
}

float Input::GetActionValue(Action action) const {
    const Binding& b = binding(action);
    const float key = b.key != KeyCode::None && GetKey(b.key) ? 1.f : 0.f;
    return std::max(key, PadValue(b.pad));
}

float Input::BoundPad(const SmoothAxis& axis) const {
    // Opposite inputs subtract: throttle at 0.8 with brake at 0.3 gives 0.5, which then beats a
    // spare stick at 0.4.
    const float bound = PadValue(binding(axis.pad_positive).pad) - PadValue(binding(axis.pad_negative).pad);
    const float spare = GetPadAxis(axis.alt_pad_positive) - GetPadAxis(axis.alt_pad_negative);
    // Whichever is pushed further wins, so a stick at rest never cancels a trigger.
    return std::abs(bound) >= std::abs(spare) ? bound : spare;
}

// Only a change of state queues an edge, so a key that repeats "down" while held gives one press.
// A tap that fits between two frames queues both edges, and the next frame reads it as down and up
// but not held.
void Input::FeedKey(KeyCode key, bool down) {
    size_t i = Index(key);
    if (i == 0 || i >= kKeys) return;
    if (down) {
        if (!held_[i]) pending_down_.set(i);
        held_.set(i);
    } else {
        if (held_[i]) pending_up_.set(i);
        held_.reset(i);
    }
}

void Input::FeedPointerPosition(glm::vec2 position) {
    // The first position also becomes the previous one, so the pointer's arrival doesn't read as a
    // jump from (0, 0).
    if (!pointer_known_) last_pointer_ = position;
    pointer_known_ = true;
    pointer_ = position;
}

void Input::FeedMouseButton(int button, bool down) {
    if (!ValidButton(button)) return;
    if (down && !buttons_held_[button]) pending_buttons_down_[button] = true;
    if (!down && buttons_held_[button]) pending_buttons_up_[button] = true;
    buttons_held_[button] = down;
}

void Input::FeedWheel(glm::vec2 notches) { pending_scroll_ += notches; }

void Input::FeedTouch(int finger_id, TouchPhase phase, glm::vec2 position) {
    pending_touches_.push_back({finger_id, position, {0.f, 0.f}, phase});
    // The front entry of the touch list, as the last BeginFrame left it, is the finger that acts
    // as the mouse.
    bool first_finger = touches_.empty() || touches_.front().fingerId == finger_id;
    if (first_finger) {
        // The pointer moves before the button changes, so the press lands where the finger is.
        FeedPointerPosition(position);
        if (phase == TouchPhase::Began) FeedMouseButton(0, true);
        if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) FeedMouseButton(0, false);
    }
}

void Input::FeedStick(std::string_view axis, float value) {
    float v = std::clamp(value, -1.f, 1.f);
    if (std::abs(v) < kStickDeadZone) v = 0.f;
    if (axis == "Horizontal") horizontal_.stick = v;
    if (axis == "Vertical") vertical_.stick = v;
}

void Input::FeedControlAxis(std::string_view axis, float value) {
    // There is no dead zone here, so even a slight turn of an on-screen wheel overrides the keys.
    const float v = std::clamp(value, -1.f, 1.f);
    if (axis == "Horizontal") horizontal_.control = v;
    if (axis == "Vertical") vertical_.control = v;
}

void Input::ReleaseAll() {
    // Going through FeedKey queues a release for each held key, so GetKeyUp still reports it in
    // the next frame.
    for (size_t i = 1; i < kKeys; ++i)
        if (held_[i]) FeedKey(static_cast<KeyCode>(i), false);
    for (int b = 0; b < 3; ++b) FeedMouseButton(b, false);
    horizontal_.stick = vertical_.stick = 0.f;
    pad_axes_ = {};
    horizontal_.control = vertical_.control = 0.f;
    // Queued rather than applied, so components see the touches as Canceled for one frame before
    // they go.
    for (const Touch& t : touches_) pending_touches_.push_back({t.fingerId, t.position, {}, TouchPhase::Canceled});
}

// Opposite keys cancel to 0, and a key held together with its alternate counts once.
float Input::RawKeys(const SmoothAxis& axis) const {
    auto held = [this](KeyCode key) { return key != KeyCode::None && GetKey(key); };
    float v = 0.f;
    if (held(axis.positive) || held(axis.alt_positive)) v += 1.f;
    if (held(axis.negative) || held(axis.alt_negative)) v -= 1.f;
    return v;
}

const Input::SmoothAxis* Input::FindAxis(std::string_view name) const {
    if (name == "Horizontal") return &horizontal_;
    if (name == "Vertical") return &vertical_;
    return nullptr;
}

// Edges and pointer movement are settled first, then touches, then axes. The delta time is in
// seconds and only affects the ramping of keys.
void Input::BeginFrame(float delta_time) {
    down_ = pending_down_;
    up_ = pending_up_;
    pending_down_.reset();
    pending_up_.reset();
    for (int b = 0; b < 3; ++b) {
        buttons_down_[b] = pending_buttons_down_[b];
        buttons_up_[b] = pending_buttons_up_[b];
        pending_buttons_down_[b] = pending_buttons_up_[b] = false;
    }
    pointer_delta_ = pointer_ - last_pointer_;
    last_pointer_ = pointer_;
    scroll_ = pending_scroll_;
    pending_scroll_ = {0.f, 0.f};

    // Touches: ended ones leave, the rest go stationary until an event moves them.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0.f, 0.f};
    }
    for (const Touch& e : pending_touches_) {
        auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.fingerId; });
        if (it == touches_.end()) {
            if (e.phase == TouchPhase::Moved || e.phase == TouchPhase::Stationary) continue;  // never began
            // A finger already gone by now is still added, so it shows for one frame and is erased
            // at the start of the next.
            touches_.push_back({e.fingerId, e.position, {0.f, 0.f}, e.phase});
            continue;
        }
        // Several moves in one frame add up: from x = 10 to 12 to 15 gives a delta of 5.
        it->deltaPosition += e.position - it->position;
        it->position = e.position;
        // A finger that began this frame reads Began even if it also moved.
        if (it->phase != TouchPhase::Began || e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled)
            it->phase = e.phase;
    }
    pending_touches_.clear();

    // The old snapshot must be saved before it is overwritten, or no press or release of an axis
    // would ever be seen.
    pad_axes_last_ = pad_axes_frame_;
    pad_axes_frame_ = pad_axes_;
    // Has to follow the snapshot above, because BoundPad reads it through GetPadAxis.
    horizontal_.pad = BoundPad(horizontal_);
    vertical_.pad = BoundPad(vertical_);

    for (SmoothAxis* axis : {&horizontal_, &vertical_}) {
        float target = RawKeys(*axis);
        if (target != 0.f) {
            // Steering at 0.6 one way and pressing the other drops to 0 and moves on to -0.05
            // within the same 1/60 s frame.
            if (target * axis->value < 0.f) axis->value = 0.f;
            axis->value = std::clamp(axis->value + target * kAxisSensitivity * delta_time, -1.f, 1.f);
        } else {
            float fall = kAxisGravity * delta_time;
            // Within one step of the centre it lands on 0 exactly; subtracting the full step would
            // overshoot and jitter around it.
            axis->value = std::abs(axis->value) <= fall ? 0.f : axis->value - std::copysign(fall, axis->value);
        }
    }
}

void Input::EndFrame() {
    down_.reset();
    up_.reset();
    buttons_down_ = {};
    buttons_up_ = {};
    // FeedText writes straight into this string, so it must be emptied after the callbacks;
    // clearing it in BeginFrame would lose what was typed since the last frame.
    text_.clear();
    scroll_ = {0.f, 0.f};
}

std::vector<glm::vec2> Input::PressPoints() const {
    std::vector<glm::vec2> points;
    for (const Touch& touch : touches_)
        if (touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled) points.push_back(touch.position);
    // The first finger also holds button 0, so the pointer is used only without touches, or one
    // finger would count twice.
    if (points.empty() && GetMouseButton(0)) points.push_back(pointer_);
    return points;
}

float Input::GetAxis(std::string_view name) const {
    // A gamepad or on-screen value is returned as it is; only keys are smoothed.
    if (const SmoothAxis* axis = FindAxis(name)) return axis->Override() != 0.f ? axis->Override() : axis->value;
    if (name == "Mouse X") return pointer_delta_.x * kPointerAxisScale;
    // Screen y grows downwards, hence the sign: 20 pixels up is a delta of -20 and reads as 2.
    if (name == "Mouse Y") return -pointer_delta_.y * kPointerAxisScale;
    if (name == "Mouse ScrollWheel") return scroll_.y * kWheelAxisScale;
    return 0.f;
}

float Input::GetAxisRaw(std::string_view name) const {
    if (const SmoothAxis* axis = FindAxis(name))
        return axis->Override() != 0.f ? axis->Override() : RawKeys(*axis);
    // Mouse axes have no smoothing, so both readers share one result for them.
    return GetAxis(name);
}

}  // namespace ts
