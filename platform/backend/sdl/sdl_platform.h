#pragma once
// The desktop window: an SDL2 window with an OpenGL 3.3 core context, its input devices and the
// sound device, kept in step with the engine's Screen.
//
// One frame of the windowed loop, in order:
//   PumpEvents   events since the last frame reach engine.input() (the frame drawn last is still
//                unshown here, so a screenshot taken now captures it)
//   Present      shows the frame drawn last; without vsync, waits out Screen::targetFrameRate
//   BeginFrame   applies the game's screen requests, updates engine.screen(), clears the frame
//   engine.Frame, then the UI drawing
//   EndFrame     queues the frame's sound, starts or stops text input for a focused input field
//
// SDL_VIDEODRIVER=offscreen renders real GL frames with no display (Mesa's EGL), which is how the
// tests and CI take screenshots.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <SDL.h>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/backend/sdl/sdl_audio_output.h"
#include "platform/backend/sdl/sdl_input.h"

namespace ts {

class Engine;

struct SdlPlatformOptions {
    // The window's size in screen points (on a high-DPI screen the drawable has more pixels).
    int width = 1280;
    int height = 720;
    bool fullScreen = false;
    std::string title = "Torque Street";
    bool audio = true;
    // A left-button drag plays a finger. Unset: on when the machine has no touch screen; the
    // environment variable TORQUE_STREET_MOUSE_TOUCH=0 or 1 overrides either way.
    std::optional<bool> mouseDragAsTouch;
};

class SdlPlatform {
  public:
    // The colour of frames the renderer leaves uncovered.
    glm::vec4 clearColor{0.05f, 0.055f, 0.07f, 1.f};
    // Called from PumpEvents when the player presses F12.
    std::function<void()> onScreenshotKey;

    // Opens the window with its GL context current on this thread, the input devices and (unless
    // options.audio is false) the sound device. Null, with `error` saying why, when no window can be
    // made (no display, no OpenGL 3.3).
    static std::unique_ptr<SdlPlatform> Create(Engine& engine, const SdlPlatformOptions& options,
                                               std::string* error);
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // Feeds the pending events into the engine's input. The window's close button asks the engine
    // to quit; F11 toggles full screen; F12 calls onScreenshotKey; losing focus lets go of
    // everything held.
    void PumpEvents();
    void Present();
    void BeginFrame();
    void EndFrame();

    // The window's size in pixels, as engine.screen() reports it.
    glm::ivec2 drawableSize() const { return drawable_; }
    SDL_Window* window() const { return window_; }
    SdlInput& input() { return *input_; }
    SdlAudioOutput& audio() { return audio_; }
    bool vsyncActive() const { return vsync_active_; }
    // A frame has been drawn since the last Present: a screenshot now captures it.
    bool frameDrawn() const { return has_frame_; }
    // Seconds the last Present spent in the buffer swap (the GPU finishing the frame), without
    // the wait for the frame rate.
    double lastSwapSeconds() const { return last_swap_seconds_; }
    // The cheapest frame this window can show: clear the screen, wait for the GPU, swap. Median
    // seconds over `frames`; the baseline the --stats figures are set against. Leaves the screen
    // cleared, so call it after the last screenshot.
    double MeasureClearAndSwap(int frames);

  private:
    SdlPlatform(Engine& engine);
    bool Open(const SdlPlatformOptions& options, std::string* error);
    void UpdateScreenSize();
    void ApplyScreenRequests();
    void ApplySwapInterval(int count);
    void SyncTextInput();
    void ApplyCursorImage(const std::string& name);

    Engine& engine_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<SdlInput> input_;
    SdlAudioOutput audio_;
    glm::ivec2 drawable_{0, 0};
    bool applied_full_screen_ = false;
    int applied_vsync_ = -1;
    bool vsync_active_ = false;
    bool applied_cursor_visible_ = true;
    std::string applied_cursor_image_;
    bool cursor_failure_logged_ = false;
    SDL_Cursor* cursor_ = nullptr;
    bool text_input_on_ = false;
    bool presented_once_ = false;
    bool has_frame_ = false;
    double last_swap_seconds_ = 0.0;
    std::chrono::steady_clock::time_point next_frame_{};
};

}  // namespace ts
