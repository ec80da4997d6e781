#include "platform/input/input.h"

#include <algorithm>
#include <cmath>

namespace ts {
namespace {
// Keyboard axes ramp at this many units per second and fall back to 0 at the same rate, so a tap
// steers a little and holding steers fully; reversing snaps through 0 at once.
constexpr float kAxisSensitivity = 3.f;
constexpr float kAxisGravity = 3.f;
constexpr float kStickDeadZone = 0.19f;
// "Mouse X"/"Mouse Y" per pixel of pointer movement, "Mouse ScrollWheel" per wheel notch.
constexpr float kPointerAxisScale = 0.1f;
constexpr float kWheelAxisScale = 0.1f;
}  // namespace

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
    bool first_finger = touches_.empty() || touches_.front().fingerId == finger_id;
    if (first_finger) {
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
    const float v = std::clamp(value, -1.f, 1.f);
    if (axis == "Horizontal") horizontal_.control = v;
    if (axis == "Vertical") vertical_.control = v;
}

void Input::ReleaseAll() {
    for (size_t i = 1; i < kKeys; ++i)
        if (held_[i]) FeedKey(static_cast<KeyCode>(i), false);
    for (int b = 0; b < 3; ++b) FeedMouseButton(b, false);
    horizontal_.stick = vertical_.stick = 0.f;
    horizontal_.control = vertical_.control = 0.f;
    for (const Touch& t : touches_) pending_touches_.push_back({t.fingerId, t.position, {}, TouchPhase::Canceled});
}

float Input::RawKeys(const SmoothAxis& axis) const {
    float v = 0.f;
    if (GetKey(axis.positive) || GetKey(axis.alt_positive)) v += 1.f;
    if (GetKey(axis.negative) || GetKey(axis.alt_negative)) v -= 1.f;
    return v;
}

const Input::SmoothAxis* Input::FindAxis(std::string_view name) const {
    if (name == "Horizontal") return &horizontal_;
    if (name == "Vertical") return &vertical_;
    return nullptr;
}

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
            touches_.push_back({e.fingerId, e.position, {0.f, 0.f}, e.phase});
            continue;
        }
        it->deltaPosition += e.position - it->position;
        it->position = e.position;
        // A finger that began this frame reads Began even if it also moved.
        if (it->phase != TouchPhase::Began || e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled)
            it->phase = e.phase;
    }
    pending_touches_.clear();

    for (SmoothAxis* axis : {&horizontal_, &vertical_}) {
        float target = RawKeys(*axis);
        if (target != 0.f) {
            if (target * axis->value < 0.f) axis->value = 0.f;
            axis->value = std::clamp(axis->value + target * kAxisSensitivity * delta_time, -1.f, 1.f);
        } else {
            float fall = kAxisGravity * delta_time;
            axis->value = std::abs(axis->value) <= fall ? 0.f : axis->value - std::copysign(fall, axis->value);
        }
    }
}

void Input::EndFrame() {
    down_.reset();
    up_.reset();
    buttons_down_ = {};
    buttons_up_ = {};
    text_.clear();
    scroll_ = {0.f, 0.f};
}

std::vector<glm::vec2> Input::PressPoints() const {
    std::vector<glm::vec2> points;
    for (const Touch& touch : touches_)
        if (touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled) points.push_back(touch.position);
    if (points.empty() && GetMouseButton(0)) points.push_back(pointer_);
    return points;
}

float Input::GetAxis(std::string_view name) const {
    if (const SmoothAxis* axis = FindAxis(name)) return axis->Override() != 0.f ? axis->Override() : axis->value;
    if (name == "Mouse X") return pointer_delta_.x * kPointerAxisScale;
    if (name == "Mouse Y") return -pointer_delta_.y * kPointerAxisScale;
    if (name == "Mouse ScrollWheel") return scroll_.y * kWheelAxisScale;
    return 0.f;
}

float Input::GetAxisRaw(std::string_view name) const {
    if (const SmoothAxis* axis = FindAxis(name))
        return axis->Override() != 0.f ? axis->Override() : RawKeys(*axis);
    return GetAxis(name);
}

}  // namespace ts
