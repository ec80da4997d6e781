#pragma once
// The game as a desktop program: the SDL window with its devices and sound, the GL renderer (when
// the build has one) and the interface drawing, run around each engine frame.
//
// The frame drawn last is shown only after the next frame's events and script steps, so F12 and a
// script's `screenshot` step capture exactly the picture the player saw last, and --screenshot
// captures the final frame after the loop ends.

#include <filesystem>
#include <memory>
#include <string>

namespace ts {

class Engine;
class RenderBackend;
class SdlPlatform;
class UiDrawer;
struct AppOptions;

class WindowedFrontend {
  public:
    // Null, with `error` saying why, when no window can be opened.
    static std::unique_ptr<WindowedFrontend> Create(Engine& engine, const AppOptions& options,
                                                    std::filesystem::path data_dir, std::string* error);
    ~WindowedFrontend();
    WindowedFrontend(const WindowedFrontend&) = delete;
    WindowedFrontend& operator=(const WindowedFrontend&) = delete;

    // The window's events into the engine's input (F11 full screen, F12 screenshot, close = quit).
    void PumpEvents();
    // Shows the frame drawn last, then prepares the next one.
    void BeginFrame();
    // After engine.Frame(): draws the interface and queues the frame's sound.
    void EndFrame();
    // Writes the frame drawn last as a PNG (folders made as needed). "" when written, else why not.
    std::string Screenshot(const std::filesystem::path& path);
    // Seconds the last BeginFrame spent swapping buffers, and the last EndFrame drawing the
    // interface.
    double lastSwapSeconds() const;
    double lastInterfaceSeconds() const { return interface_seconds_; }
    // Median seconds of a bare clear + swap of this window (it is left cleared).
    double MeasureClearAndSwap(int frames);

  private:
    WindowedFrontend(Engine& engine, std::filesystem::path data_dir);
    void SaveNumberedScreenshot();

    Engine& engine_;
    std::filesystem::path data_dir_;
    // Declared before what draws with its GL context, so it goes last.
    std::unique_ptr<SdlPlatform> platform_;
    std::unique_ptr<RenderBackend> renderer_;
    std::unique_ptr<UiDrawer> drawer_;
    double interface_seconds_ = 0.0;
};

}  // namespace ts
