/*
 * Ties the window platform, the 3D renderer and the interface drawer to one engine for a windowed
 * run. Create builds them in order of dependence and the destructor takes them down in reverse. In
 * the main loop each pass calls PumpEvents, BeginFrame, the engine's own frame and then EndFrame.
 * A frame drawn in one pass is presented at the BeginFrame of the next, so a screenshot requested
 * in between reads the frame not yet shown.
 */
#include "app/windowed_frontend.h"

#include <chrono>

#include "app/command_line.h"
#include "app/renderer_setup.h"
#include "platform/backend/imgui/ui_drawer.h"
#include "platform/backend/sdl/frame_capture.h"
#include "platform/backend/sdl/sdl_platform.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/render/render_backend.h"
#include "platform/ui/ui_system.h"

namespace ts {

WindowedFrontend::WindowedFrontend(Engine& engine, std::filesystem::path data_dir)
    : engine_(engine), data_dir_(std::move(data_dir)) {}

// The drawer's texture lookup points into the renderer, so the drawer goes first. The platform
// goes last because the renderer was made in its GL context.
WindowedFrontend::~WindowedFrontend() {
    drawer_.reset();
    renderer_.reset();
    platform_.reset();
}

std::unique_ptr<WindowedFrontend> WindowedFrontend::Create(Engine& engine, const AppOptions& options,
                                                           std::filesystem::path data_dir,
                                                           std::string* error) {
    std::unique_ptr<WindowedFrontend> f(new WindowedFrontend(engine, std::move(data_dir)));
    SdlPlatformOptions window;
    window.width = options.width.value_or(1280);
    window.height = options.height.value_or(720);
    window.fullScreen = options.fullscreen;
    // Comes before the drawer and the renderer, as InstallRenderer needs a current GL context.
    f->platform_ = SdlPlatform::Create(engine, window, error);
    if (!f->platform_) return nullptr;
    const char* driver = SDL_GetCurrentVideoDriver();
    // The null test on driver must come before the string_view, which cannot be built from a null
    // pointer.
    engine.screen().windowModeLocked = options.windowed || options.fullscreen ||
                                       (driver && std::string_view(driver) == "offscreen");
    // Without a touch screen every "touch" is a mouse drag, and a mouse that clicks stays over the widget.
    engine.System<UiSystem>().liftedFingerLeaves = SDL_GetNumTouchDevices() > 0;
    // The raw pointer stays good because the object owns the platform holding this callback, and
    // returning the unique_ptr does not move the object itself.
    f->platform_->onScreenshotKey = [raw = f.get()] { raw->SaveNumberedScreenshot(); };
    f->drawer_ = std::make_unique<UiDrawer>(engine);
    InstalledRenderer renderer = InstallRenderer(engine);
    // Empty in a build without a 3D renderer; the drawer then gets no lookup.
    if (renderer.textureId)
        f->drawer_->SetTextureLookup([lookup = std::move(renderer.textureId)](const Texture& t) {
            // The renderer keeps every texture with its bottom row at t = 0.
            return UiDrawer::GlTextureRef{lookup(t), true};
        });
    f->renderer_ = std::move(renderer.backend);
    return f;
}

void WindowedFrontend::PumpEvents() {
    platform_->PumpEvents();
}

void WindowedFrontend::BeginFrame() {
    platform_->Present();
    platform_->BeginFrame();
}

void WindowedFrontend::EndFrame() {
    // Times the interface drawing alone; main adds this figure to the engine's render time.
    const auto start = std::chrono::steady_clock::now();
    drawer_->Draw();
    interface_seconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    platform_->EndFrame();
}

double WindowedFrontend::MeasureClearAndSwap(int frames) {
    return platform_->MeasureClearAndSwap(frames);
}

double WindowedFrontend::lastSwapSeconds() const {
    return platform_->lastSwapSeconds();
}

// Returns an empty string on success, otherwise the reason, which callers show to the user.
std::string WindowedFrontend::Screenshot(const std::filesystem::path& path) {
    if (!platform_->frameDrawn()) return "no frame has been drawn yet";
    std::error_code ec;
    // A bare file name has no parent and needs no folder. A folder that already exists leaves ec
    // clear, so ec is tested and not the return value.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) return "the folder " + path.parent_path().string() + " could not be made (" + ec.message() + ")";
    glm::ivec2 size = platform_->drawableSize();
    std::string why = SaveDrawnFrame(path, size.x, size.y);
    if (why.empty()) Log::Info(Str("screenshot: ", path.string(), " (", size.x, "x", size.y, ")"));
    return why;
}

// Runs from the screenshot key, so the outcome reaches the player as a notice, not as a return
// value.
void WindowedFrontend::SaveNumberedScreenshot() {
    // Numbered screenshots go to the save folder only, never the working directory.
    if (data_dir_.empty()) {
        engine_.Notify("The screenshot could not be saved: there is no save folder this run.");
        return;
    }
    std::filesystem::path path = NextScreenshotPath(engine_.store(), data_dir_);
    std::string why = Screenshot(path);
    if (why.empty())
        engine_.Notify("Screenshot saved: " + path.string());
    else
        engine_.Notify("The screenshot could not be saved: " + why);
}

}  // namespace ts
