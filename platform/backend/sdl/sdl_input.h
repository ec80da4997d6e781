#pragma once
// Feeds SDL's device events into the engine's input state: keyboard, typed text, mouse, touch,
// game controllers and the accelerometer.
//
// Positions reach the engine in drawable pixels (origin top left), so a high-DPI window reports
// the same coordinates the UI is laid out in. A key held by two devices at once (the D-pad and the
// arrow key) stays down until both let go.

#include <array>
#include <cstdint>
#include <vector>

#include <SDL.h>
#include <glm/vec2.hpp>

#include "platform/input/key_code.h"

namespace ts {

class Input;

class SdlInput {
  public:
    // On a desktop without a touch screen a left-button drag also plays a finger (the first free
    // one, finger 0 when no real finger is down), so touch controls such as the steering wheel and
    // the pedals work with a mouse.
    bool mouseDragAsTouch = false;

    explicit SdlInput(Input& input);
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Window points to drawable pixels, and the drawable size (touch positions arrive as fractions
    // of the window).
    void SetWindowScale(glm::vec2 pixels_per_point, glm::vec2 drawable_size);
    // Opens the first accelerometer when the machine has one. Game controllers open themselves as
    // SDL announces them (SDL_CONTROLLERDEVICEADDED), including those plugged in before start.
    void OpenSensors();
    // Feeds one event. False when the event is not one of the input events handled here.
    bool Handle(const SDL_Event& event);
    // Lets go of everything held (the window lost focus).
    void ReleaseAll();

    int controllerCount() const { return static_cast<int>(pads_.size()); }
    bool hasAccelerometer() const { return accelerometer_ != nullptr; }

  private:
    enum Source : uint8_t { kKeyboard = 1, kPad = 2 };
    struct Pad {
        SDL_JoystickID id = -1;
        SDL_GameController* controller = nullptr;
    };
    struct FingerSlot {
        bool used = false;
        bool mouse = false;
        SDL_FingerID id = 0;
    };

    void SetKey(KeyCode key, Source source, bool down);
    void ReleaseSource(Source source);
    void OnControllerAdded(int device_index);
    void OnControllerRemoved(SDL_JoystickID id);
    void OnControllerAxis(const SDL_ControllerAxisEvent& e);
    void OnControllerButton(const SDL_ControllerButtonEvent& e);
    void OnFinger(const SDL_TouchFingerEvent& e);
    void OnMouseButton(const SDL_MouseButtonEvent& e);
    void OnMouseMotion(const SDL_MouseMotionEvent& e);
    int TakeSlot(bool mouse, SDL_FingerID id);
    int FindSlot(bool mouse, SDL_FingerID id) const;
    glm::vec2 PointToPixels(float x, float y) const;

    Input& input_;
    glm::vec2 pixels_per_point_{1.f, 1.f};
    glm::vec2 drawable_size_{1.f, 1.f};
    std::array<uint8_t, static_cast<size_t>(KeyCode::Count)> key_sources_{};
    std::vector<Pad> pads_;
    // Events from a controller SDL has not announced (or one already closed) still count.
    std::vector<FingerSlot> fingers_;
    SDL_Sensor* accelerometer_ = nullptr;
};

}  // namespace ts
