/*
 * Turns SDL events into calls on the engine's Input, which must outlive this object. Handle sorts
 * each event by type; keys and controller buttons meet in SetKey, which merges them per key, while
 * real fingers and the mouse's imitation finger share the numbered slots in fingers_.
 * SetWindowScale has to be kept up to date, because mouse and touch positions are converted with
 * its values.
 */
#include "platform/backend/sdl/sdl_input.h"

#include <algorithm>

#include "platform/backend/sdl/gamepad_mapping.h"
#include "platform/backend/sdl/sdl_key_map.h"
#include "platform/core/log.h"
#include "platform/input/input.h"

namespace ts {
namespace {
// The engine's button number, or -1 for extra buttons, which OnMouseButton drops.
int MouseButtonIndex(uint8_t sdl_button) {
    switch (sdl_button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}
}  // namespace

SdlInput::SdlInput(Input& input) : input_(input) {}

SdlInput::~SdlInput() {
    for (Pad& pad : pads_)
        if (pad.controller) SDL_GameControllerClose(pad.controller);
    if (accelerometer_) SDL_SensorClose(accelerometer_);
}

void SdlInput::SetWindowScale(glm::vec2 pixels_per_point, glm::vec2 drawable_size) {
    pixels_per_point_ = pixels_per_point;
    drawable_size_ = drawable_size;
}

void SdlInput::OpenSensors() {
    // Keeps a second call from opening another sensor, and skips the search when the sensor
    // subsystem did not start.
    if (accelerometer_ || !SDL_WasInit(SDL_INIT_SENSOR)) return;
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        accelerometer_ = SDL_SensorOpen(i);
        if (accelerometer_) {
            Log::Info(Str("accelerometer: ", SDL_SensorGetName(accelerometer_)));
            return;
        }
    }
}

glm::vec2 SdlInput::PointToPixels(float x, float y) const {
    return glm::vec2(x, y) * pixels_per_point_;
}

// Each key has a bit per source, and Input hears only of changes between no bits and some. Holding
// the up arrow gives 1 (fed as down), adding the D-pad gives 3, letting go of the arrow leaves 2,
// and letting go of the D-pad gives 0 (fed as up).
void SdlInput::SetKey(KeyCode key, Source source, bool down) {
    size_t i = static_cast<size_t>(key);
    // Guards the array index; it also lets callers pass the None of an unmapped scancode, button
    // or alias.
    if (key == KeyCode::None || i >= key_sources_.size()) return;
    uint8_t before = key_sources_[i];
    key_sources_[i] = down ? (before | source) : (before & ~source);
    if ((before != 0) != (key_sources_[i] != 0)) input_.FeedKey(key, key_sources_[i] != 0);
}

// Goes through SetKey, so a key the other source still holds stays down.
void SdlInput::ReleaseSource(Source source) {
    for (size_t i = 1; i < key_sources_.size(); ++i)
        if (key_sources_[i] & source) SetKey(static_cast<KeyCode>(i), source, false);
}

// Clears the local records directly and leaves the engine's side to Input::ReleaseAll. A key-up
// that arrives later finds no bits set and feeds nothing, and a finger still on the screen has no
// slot, so its motion is ignored until it touches down again.
void SdlInput::ReleaseAll() {
    key_sources_.fill(0);
    fingers_.clear();
    input_.ReleaseAll();
}

bool SdlInput::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat is the UI's business (it repeats editing keys itself).
            if (e.key.repeat) return true;
            SetKey(KeyForScancode(e.key.keysym.scancode), kKeyboard, e.type == SDL_KEYDOWN);
            return true;
        case SDL_TEXTINPUT:
            input_.FeedText(e.text.text);
            return true;
        case SDL_MOUSEMOTION:
            OnMouseMotion(e.motion);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            OnMouseButton(e.button);
            return true;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
            // SDL marks reversed ("natural") scrolling as flipped; the sign undoes it, so the
            // engine gets one direction convention.
            float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
            input_.FeedWheel(glm::vec2(e.wheel.preciseX, e.wheel.preciseY) * sign);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            OnFinger(e.tfinger);
            return true;
        case SDL_CONTROLLERDEVICEADDED:
            OnControllerAdded(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            OnControllerRemoved(e.cdevice.which);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            OnControllerAxis(e.caxis);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            OnControllerButton(e.cbutton);
            return true;
        case SDL_SENSORUPDATE:
            if (accelerometer_ && e.sensor.which == SDL_SensorGetInstanceID(accelerometer_)) {
                // SDL reports m/s² of the force holding the device up; the game reads gravity's
                // pull in g (an upright phone reads y = -1).
                const float* d = e.sensor.data;
                // Upright and at rest, SDL's y is about +9.81, which times -1 / 9.81 gives -1.
                input_.FeedAcceleration(glm::vec3(d[0], d[1], d[2]) * (-1.f / SDL_STANDARD_GRAVITY));
            }
            return true;
        default:
            return false;
    }
}

void SdlInput::OnMouseMotion(const SDL_MouseMotionEvent& e) {
    // Touches drive the pointer themselves; SDL's imitation mouse events would move it twice.
    if (e.which == SDL_TOUCH_MOUSEID) return;
    glm::vec2 p = PointToPixels(static_cast<float>(e.x), static_cast<float>(e.y));
    // A slot exists only while a drag is playing a finger, so plain mouse movement feeds just the
    // pointer.
    if (int slot = FindSlot(true, 0); slot >= 0) input_.FeedTouch(slot, TouchPhase::Moved, p);
    input_.FeedPointerPosition(p);
}

void SdlInput::OnMouseButton(const SDL_MouseButtonEvent& e) {
    if (e.which == SDL_TOUCH_MOUSEID) return;
    int button = MouseButtonIndex(e.button);
    if (button < 0) return;
    bool down = e.type == SDL_MOUSEBUTTONDOWN;
    glm::vec2 p = PointToPixels(static_cast<float>(e.x), static_cast<float>(e.y));
    // Position goes first, so the press or release is registered where it happened even if no
    // motion event came before it.
    input_.FeedPointerPosition(p);
    if (button == 0 && mouseDragAsTouch) {
        // The slot check keeps a second press without a release from starting another imitation
        // finger.
        if (down && FindSlot(true, 0) < 0) input_.FeedTouch(TakeSlot(true, 0), TouchPhase::Began, p);
        if (!down)
            if (int slot = FindSlot(true, 0); slot >= 0) {
                input_.FeedTouch(slot, TouchPhase::Ended, p);
                fingers_[slot] = {};
            }
    }
    input_.FeedMouseButton(button, down);
}

// The index doubles as the touch number given to Input. There is at most one mouse finger, so its
// id is not compared; real fingers match by SDL's id. Returns -1 when there is no match.
int SdlInput::FindSlot(bool mouse, SDL_FingerID id) const {
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i].used && fingers_[i].mouse == mouse && (mouse || fingers_[i].id == id))
            return static_cast<int>(i);
    return -1;
}

// With fingers 0, 1 and 2 down, lifting 0 frees its slot and the next touch becomes 0 again. Call
// it only after FindSlot found nothing, or one finger would occupy two slots.
int SdlInput::TakeSlot(bool mouse, SDL_FingerID id) {
    // The lowest free number, as a touch screen numbers its fingers.
    auto free = std::find_if(fingers_.begin(), fingers_.end(), [](const FingerSlot& s) { return !s.used; });
    // Inserting may move the vector's storage, so the iterator is replaced with the one insert
    // returns.
    if (free == fingers_.end()) free = fingers_.insert(fingers_.end(), FingerSlot{});
    *free = {true, mouse, id};
    return static_cast<int>(free - fingers_.begin());
}

void SdlInput::OnFinger(const SDL_TouchFingerEvent& e) {
    // Fractions of the window; the drawable covers the same area.
    glm::vec2 p = glm::vec2(e.x, e.y) * drawable_size_;
    int slot = FindSlot(false, e.fingerId);
    if (e.type == SDL_FINGERDOWN) {
        // A repeated down event for a known finger reuses its slot.
        if (slot < 0) slot = TakeSlot(false, e.fingerId);
        input_.FeedTouch(slot, TouchPhase::Began, p);
        return;
    }
    if (slot < 0) return;  // began before the window had focus
    if (e.type == SDL_FINGERMOTION) {
        input_.FeedTouch(slot, TouchPhase::Moved, p);
    } else {
        input_.FeedTouch(slot, TouchPhase::Ended, p);
        // The slot is emptied, not erased: erasing would shift the later fingers to new numbers in
        // the middle of their touches.
        fingers_[slot] = {};
    }
}

void SdlInput::OnControllerAdded(int device_index) {
    // The added event carries a device index, which can change as devices come and go, while the
    // later events carry the instance id. Pads are therefore stored by instance id, and one that
    // is already open is not opened again.
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device_index);
    for (const Pad& pad : pads_)
        if (pad.id == id) return;
    SDL_GameController* controller = SDL_GameControllerOpen(device_index);
    if (!controller) {
        Log::Warn(Str("a game controller could not be opened: ", SDL_GetError()));
        return;
    }
    Pad pad;
    pad.id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    pad.controller = controller;
    pads_.push_back(pad);
    Log::Info(Str("game controller: ", SDL_GameControllerName(controller)));
}

void SdlInput::OnControllerRemoved(SDL_JoystickID id) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
    if (it == pads_.end()) return;
    // Closed before the erase, since the entry holds the only pointer to the controller.
    SDL_GameControllerClose(it->controller);
    pads_.erase(it);
    // An unplugged controller must not leave the car accelerating.
    ReleaseSource(kPad);
    for (size_t i = 1; i < kPadAxisCount; ++i) input_.FeedPadAxis(static_cast<PadAxis>(i), 0.f);
}

void SdlInput::OnControllerAxis(const SDL_ControllerAxisEvent& e) {
    // Each stick feeds both of its directions, so a binding reads one of them 0..1.
    const float v = PadAxisValue(e.value);
    // Both directions are fed every time: a reading of -0.5 gives 0.5 and 0. Feeding only the
    // active side would leave the other at its old value when the stick jumps across the centre.
    auto both = [this, v](PadAxis negative, PadAxis positive) {
        input_.FeedPadAxis(negative, std::max(-v, 0.f));
        input_.FeedPadAxis(positive, std::max(v, 0.f));
    };
    switch (e.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return both(PadAxis::LeftStickLeft, PadAxis::LeftStickRight);
        case SDL_CONTROLLER_AXIS_LEFTY:  // SDL's y grows downwards
            return both(PadAxis::LeftStickUp, PadAxis::LeftStickDown);
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return both(PadAxis::RightStickLeft, PadAxis::RightStickRight);
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return both(PadAxis::RightStickUp, PadAxis::RightStickDown);
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return input_.FeedPadAxis(PadAxis::LeftTrigger, std::max(v, 0.f));
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return input_.FeedPadAxis(PadAxis::RightTrigger, std::max(v, 0.f));
        default:
            return;
    }
}

void SdlInput::OnControllerButton(const SDL_ControllerButtonEvent& e) {
    PadKeys keys = KeysForPadButton(e.button);
    bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
    // Both keys carry the kPad bit, so a D-pad press also holds an arrow key without disturbing
    // the keyboard's own hold on it.
    SetKey(keys.key, kPad, down);
    SetKey(keys.alias, kPad, down);
}

}  // namespace ts
