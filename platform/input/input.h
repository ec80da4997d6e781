#pragma once
// The input state components read in a frame, filled by a device backend (SDL) or by automation.
//
// Feeding: the backend or the script calls the Feed* methods between frames; the engine calls
// BeginFrame before the frame's callbacks and EndFrame after them, which clears the "this frame"
// flags. A key pressed and released between two frames still reads as down in the next frame.
// Screen positions are pixels with the origin at the top left, y growing downwards.

#include <array>
#include <bitset>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/input/control_bindings.h"
#include "platform/input/key_code.h"

namespace ts {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.f};
    glm::vec2 deltaPosition{0.f};
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    Input();

    // --- read by components -------------------------------------------------------------------
    bool GetKey(KeyCode key) const { return held_[Index(key)]; }
    bool GetKeyDown(KeyCode key) const { return down_[Index(key)]; }
    bool GetKeyUp(KeyCode key) const { return up_[Index(key)]; }
    // The interface has used this frame's press of `key` (Escape closing a panel): GetKeyDown reads
    // false for it until the next frame, so nothing else acts on the same press. GetKey is unchanged.
    void UseKeyDown(KeyCode key) { down_.reset(Index(key)); }
    bool anyKey() const { return held_.any(); }
    bool anyKeyDown() const { return down_.any(); }

    // The player's controls (control_bindings.h): an action is held while its key or its gamepad
    // input is (an axis past half way), pressed or released on the frame either starts or ends.
    bool GetAction(Action action) const;
    bool GetActionDown(Action action) const;
    bool GetActionUp(Action action) const;
    // 0..1: 1 for a held key or button, an axis's travel.
    float GetActionValue(Action action) const;
    // Something has acted on this frame's press of `action`: GetActionDown reads false until it is
    // pressed again (as UseKeyDown does for a key).
    void UseActionDown(Action action);
    const Binding& binding(Action action) const { return bindings_[static_cast<size_t>(action)]; }
    const Bindings& bindings() const { return bindings_; }
    // "Horizontal" and "Vertical" follow the steering and pedal bindings from the next frame on.
    void SetBindings(const Bindings& bindings);
    // The arrow key that drives `action` as well as its own key (Up for the throttle, Left for
    // steering left) while no action is bound to that arrow; None for other actions.
    KeyCode SpareArrow(Action action) const;

    // A gamepad axis direction this frame, 0..1 past the dead zone; Down when it crossed half way.
    float GetPadAxis(PadAxis axis) const;
    bool GetPadAxisDown(PadAxis axis) const;

    // "Horizontal", "Vertical" (smoothed, -1..1), "Mouse X", "Mouse Y" (pointer movement this frame,
    // positive right and up), "Mouse ScrollWheel" (0.1 per wheel notch, positive away from the player).
    // An unknown name reads 0.
    float GetAxis(std::string_view name) const;
    // Unsmoothed: -1, 0 or 1 from keys, or the stick's value.
    float GetAxisRaw(std::string_view name) const;

    // Mouse buttons: 0 left, 1 right, 2 middle. A touch also drives button 0 and the pointer.
    bool GetMouseButton(int button) const { return ValidButton(button) && buttons_held_[button]; }
    bool GetMouseButtonDown(int button) const { return ValidButton(button) && buttons_down_[button]; }
    bool GetMouseButtonUp(int button) const { return ValidButton(button) && buttons_up_[button]; }
    glm::vec2 mousePosition() const { return pointer_; }
    // False until a mouse, finger or script has placed the pointer (a headless run without one).
    bool pointerKnown() const { return pointer_known_; }
    glm::vec2 mouseDelta() const { return pointer_delta_; }
    glm::vec2 mouseScrollDelta() const { return scroll_; }

    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int index) const { return touches_.at(index); }
    const std::vector<Touch>& touches() const { return touches_; }

    // Where the player is pressing on the screen now: every finger down, or with no finger the
    // pointer while the left button is held (a mouse works the on-screen controls too).
    std::vector<glm::vec2> PressPoints() const;

    glm::vec3 acceleration() const { return acceleration_; }
    // Text typed this frame (UTF-8).
    const std::string& inputString() const { return text_; }

    // --- fed by a backend or a script ----------------------------------------------------------
    void FeedKey(KeyCode key, bool down);
    void FeedPointerPosition(glm::vec2 position);
    void FeedMouseButton(int button, bool down);
    void FeedWheel(glm::vec2 notches);
    // Touches: a finger's Began, Moved and Ended. The first finger also moves the pointer.
    void FeedTouch(int finger_id, TouchPhase phase, glm::vec2 position);
    void FeedAcceleration(glm::vec3 a) { acceleration_ = a; }
    void FeedText(std::string_view utf8) { text_ += utf8; }
    // A gamepad stick value for "Horizontal" or "Vertical"; it wins over keys while outside the dead zone.
    void FeedStick(std::string_view axis, float value);
    // One direction of a gamepad stick or trigger, 0..1. The bound ones drive "Horizontal" and
    // "Vertical" (steering and pedals), and the left stick's up and down drive "Vertical" too while no
    // action is bound to them, so walking and boats answer the stick.
    void FeedPadAxis(PadAxis axis, float value);
    // An on-screen control's value for "Horizontal" or "Vertical" (touch pedals, a steering wheel);
    // it wins over keys while not 0, and a gamepad stick wins over it. Kept until fed again.
    void FeedControlAxis(std::string_view axis, float value);
    // Releases everything held (focus lost, device unplugged).
    void ReleaseAll();

    void BeginFrame(float delta_time);
    void EndFrame();

private:
    static size_t Index(KeyCode key) { return static_cast<size_t>(key); }
    static bool ValidButton(int b) { return b >= 0 && b < 3; }
    struct SmoothAxis {
        KeyCode negative, positive, alt_negative, alt_positive;
        Action pad_negative, pad_positive;
        PadAxis alt_pad_negative = PadAxis::None, alt_pad_positive = PadAxis::None;
        float value = 0.f;
        float stick = 0.f;  // fed directly
        float pad = 0.f;    // from the bound gamepad inputs, this frame
        float control = 0.f;
        // The gamepad first, then an on-screen control.
        float Override() const { return stick != 0.f ? stick : pad != 0.f ? pad : control; }
    };
    float RawKeys(const SmoothAxis& axis) const;
    float PadValue(PadInput pad) const;
    bool PadHeld(PadInput pad) const;
    float BoundPad(const SmoothAxis& axis) const;
    bool KeyBound(KeyCode key) const;
    bool PadAxisBound(PadAxis axis) const;
    const SmoothAxis* FindAxis(std::string_view name) const;

    static constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
    std::bitset<kKeys> held_, down_, up_;
    std::array<bool, 3> buttons_held_{}, buttons_down_{}, buttons_up_{};
    glm::vec2 pointer_{0.f}, last_pointer_{0.f}, pointer_delta_{0.f}, scroll_{0.f}, pending_scroll_{0.f};
    bool pointer_known_ = false;
    std::vector<Touch> touches_;
    std::vector<Touch> pending_touches_;
    glm::vec3 acceleration_{0.f, -1.f, 0.f};
    std::string text_;
    Bindings bindings_ = DefaultBindings();
    // Fed, at this frame's start, at the last frame's start.
    std::array<float, kPadAxisCount> pad_axes_{}, pad_axes_frame_{}, pad_axes_last_{};
    SmoothAxis horizontal_{KeyCode::None, KeyCode::None, KeyCode::None, KeyCode::None, Action::SteerLeft,
                           Action::SteerRight};
    SmoothAxis vertical_{KeyCode::None, KeyCode::None, KeyCode::None, KeyCode::None, Action::Brake,
                         Action::Throttle};

    std::bitset<kKeys> pending_down_, pending_up_;
    std::array<bool, 3> pending_buttons_down_{}, pending_buttons_up_{};
};

}  // namespace ts
