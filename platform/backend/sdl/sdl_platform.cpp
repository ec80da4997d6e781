/*
 * Owns the window, the OpenGL context, the input feeder and the sound output, and links them to
 * the engine. Create builds it through Open; after that PumpEvents delivers input, BeginFrame
 * applies screen changes and clears, EndFrame queues sound and marks the frame as drawn, and
 * Present swaps it and paces the loop. The game asks for changes by writing to the engine's
 * Screen, and the applied_ members hold what the window was last given, so only differences reach
 * SDL.
 */
#include "platform/backend/sdl/sdl_platform.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include <epoxy/gl.h>

#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/render/texture.h"
#include "platform/ui/input_field.h"
#include "platform/ui/ui_system.h"

namespace ts {
namespace {
// Handed back together in the destructor; audio is absent because SdlAudioOutput manages that
// subsystem itself.
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR;

// Pointer images by name: the system's own shapes, else a Texture resource of that name (its top
// left is the hot spot).
std::optional<SDL_SystemCursor> SystemCursor(const std::string& name) {
    if (name == "hand") return SDL_SYSTEM_CURSOR_HAND;
    if (name == "crosshair") return SDL_SYSTEM_CURSOR_CROSSHAIR;
    if (name == "text" || name == "ibeam") return SDL_SYSTEM_CURSOR_IBEAM;
    if (name == "wait") return SDL_SYSTEM_CURSOR_WAIT;
    if (name == "move") return SDL_SYSTEM_CURSOR_SIZEALL;
    if (name == "no") return SDL_SYSTEM_CURSOR_NO;
    if (name == "arrow") return SDL_SYSTEM_CURSOR_ARROW;
    // Sends ApplyCursorImage on to try the name as a texture.
    return std::nullopt;
}

// Has three results: unset or empty gives nullopt, so the caller's default applies; exactly "0",
// "off" or "false" gives false; anything else gives true, even "OFF", since the comparison is
// case-sensitive.
std::optional<bool> EnvironmentFlag(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !*v) return std::nullopt;
    if (std::strcmp(v, "0") == 0 || std::strcmp(v, "off") == 0 || std::strcmp(v, "false") == 0) return false;
    return true;
}
}  // namespace

SdlPlatform::SdlPlatform(Engine& engine) : engine_(engine) {}

std::unique_ptr<SdlPlatform> SdlPlatform::Create(Engine& engine, const SdlPlatformOptions& options,
                                                 std::string* error) {
    std::unique_ptr<SdlPlatform> platform(new SdlPlatform(engine));
    // Open writes its error without a null check, so it gets a local string and the caller's
    // pointer stays optional.
    std::string why;
    if (!platform->Open(options, &why)) {
        if (error) *error = why;
        // Destroys the half-opened platform, so the destructor has to cope with whatever Open had
        // not reached yet.
        return nullptr;
    }
    return platform;
}

bool SdlPlatform::Open(const SdlPlatformOptions& options, std::string* error) {
    // The game's own Ctrl+C handling commits the save; SDL's would only post a quit event.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // "0" leaves high-DPI drawing enabled, which the window flag below also asks for.
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    // The click that brings the window to the front is delivered as a click too, instead of being
    // swallowed.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // A touch screen feeds touches; the imitation mouse events SDL makes from them are ignored.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        *error = Str("no display to open a window on (", SDL_GetError(), ")");
        return false;
    }
    // With no display SDL falls back to its offscreen driver on its own, and the game would run
    // where nobody sees it; that driver is only for those who ask for it.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // A substring search, because SDL_VIDEODRIVER may list several drivers separated by commas.
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        !(asked && std::strstr(asked, driver))) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        *error = "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY leads to one)";
        return false;
    }
    // Controllers and sensors are extras: the game plays without them.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Info(Str("game controllers unavailable: ", SDL_GetError()));
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) Log::Info(Str("sensors unavailable: ", SDL_GetError()));

    // These have to be set before the window and context are created; SDL reads them at that
    // point.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // A zero or negative size from the options becomes 1 pixel instead of reaching SDL.
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(options.width, 1), std::max(options.height, 1), flags);
    if (!window_) {
        *error = Str("the window could not be created (", SDL_GetError(), ")");
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        *error = Str("this machine offers no OpenGL 3.3 core context (", SDL_GetError(), ")");
        return false;
    }
    // epoxy_gl_version asks the current context, so the context must be current first. It returns
    // ten times the major version plus the minor, so 3.3 reads 33.
    SDL_GL_MakeCurrent(window_, context_);
    if (epoxy_gl_version() < 33) {
        *error = Str("OpenGL ", epoxy_gl_version() / 10, ".", epoxy_gl_version() % 10,
                     " is too old: the game needs 3.3");
        return false;
    }
    Log::Info(Str("window: ", SDL_GetCurrentVideoDriver(), ", OpenGL ",
                  reinterpret_cast<const char*>(glGetString(GL_VERSION)), " on ",
                  reinterpret_cast<const char*>(glGetString(GL_RENDERER))));

    Screen& screen = engine_.screen();
    // Records what the window was created with, so the first ApplyScreenRequests does not switch
    // it again.
    applied_full_screen_ = options.fullScreen;
    screen.fullScreen = options.fullScreen;
    ApplySwapInterval(screen.vSyncCount);
    applied_cursor_visible_ = screen.cursorVisible;
    SDL_ShowCursor(screen.cursorVisible ? SDL_ENABLE : SDL_DISABLE);
    // Text input is only on while an input field has the keyboard (on screens with an on-screen
    // keyboard, that is when it shows).
    SDL_StopTextInput();

    input_ = std::make_unique<SdlInput>(engine_.input());
    // The environment variable wins, then the option; with neither, the mouse plays a finger only
    // when SDL reports no touch device.
    input_->mouseDragAsTouch =
        EnvironmentFlag("TORQUE_STREET_MOUSE_TOUCH")
            .value_or(options.mouseDragAsTouch.value_or(SDL_GetNumTouchDevices() == 0));
    input_->OpenSensors();
    // Must come after input_ is made, because it passes the window scale on to it.
    UpdateScreenSize();

    if (options.audio)
        audio_.Open(engine_.System<AudioSystem>());
    else
        engine_.System<AudioSystem>().SetDeviceAvailable(false);
    return true;
}

// Runs in reverse order of dependency: the cursor is taken out of use before it is freed,
// controllers and the sensor are closed while their subsystems still run, and the context goes
// before its window. The null checks cover an Open that failed part way.
SdlPlatform::~SdlPlatform() {
    if (cursor_) {
        SDL_SetCursor(SDL_GetDefaultCursor());
        SDL_FreeCursor(cursor_);
    }
    audio_.Close();
    input_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(kSubsystems);
}

// Window size is in points and drawable size in pixels. An 800x600 window with a 1600x1200
// drawable has a ratio of 2, so a click at (100, 50) reaches the engine as (200, 100). A zero
// window size gives a ratio of 1 rather than a division by zero.
void SdlPlatform::UpdateScreenSize() {
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GL_GetDrawableSize(window_, &pw, &ph);
    drawable_ = {pw, ph};
    glm::vec2 ratio{w > 0 ? static_cast<float>(pw) / w : 1.f, h > 0 ? static_cast<float>(ph) / h : 1.f};
    input_->SetWindowScale(ratio, glm::vec2(drawable_));
    Screen& screen = engine_.screen();
    screen.width = pw;
    screen.height = ph;
    float dpi = 0.f;
    // A failed display lookup (negative index) falls back to display 0. If no usable DPI comes
    // back, 96 times the ratio stands in, so 192 at a ratio of 2.
    if (SDL_GetDisplayDPI(std::max(SDL_GetWindowDisplayIndex(window_), 0), &dpi, nullptr, nullptr) != 0 ||
        !(dpi > 0.f))
        dpi = 96.f * ratio.x;
    screen.dpi = dpi;
}

// Stores the count as requested, not as clamped: otherwise a request of 7 would differ from the
// stored 4 and be applied again every frame. vsync_active_ is true only if the driver accepted the
// interval; if not, Present paces the frames itself.
void SdlPlatform::ApplySwapInterval(int count) {
    applied_vsync_ = count;
    int interval = std::clamp(count, 0, 4);
    vsync_active_ = interval > 0 && SDL_GL_SetSwapInterval(interval) == 0;
    if (interval == 0) SDL_GL_SetSwapInterval(0);
}

void SdlPlatform::ApplyScreenRequests() {
    Screen& screen = engine_.screen();
    if (screen.resolutionRequested) {
        // Cleared before the checks, so a request that cannot be used is dropped rather than
        // retried.
        screen.resolutionRequested = false;
        if (!screen.fullScreen && screen.requestedWidth > 0 && screen.requestedHeight > 0) {
            if (applied_full_screen_) {
                SDL_SetWindowFullscreen(window_, 0);
                // Keeps the full-screen comparison below from switching the window a second time.
                applied_full_screen_ = false;
            }
            // Requests are in pixels; the window is sized in points.
            int w = 0, pw = 0, ph = 0;
            SDL_GetWindowSize(window_, &w, nullptr);
            SDL_GL_GetDrawableSize(window_, &pw, &ph);
            // At a ratio of 2, a request for 1920x1080 pixels sets a window of 960x540 points.
            float ratio = w > 0 && pw > 0 ? static_cast<float>(pw) / w : 1.f;
            SDL_SetWindowSize(window_, std::max(1, static_cast<int>(screen.requestedWidth / ratio)),
                              std::max(1, static_cast<int>(screen.requestedHeight / ratio)));
        }
    }
    if (screen.fullScreen != applied_full_screen_) {
        if (SDL_SetWindowFullscreen(window_, screen.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            Log::Warn(Str("full screen could not be switched: ", SDL_GetError()));
            // Puts the real state back, so the game reads the truth and the failed switch is not
            // tried again each frame.
            screen.fullScreen = applied_full_screen_;
        } else {
            applied_full_screen_ = screen.fullScreen;
        }
    }
    if (screen.vSyncCount != applied_vsync_) ApplySwapInterval(screen.vSyncCount);
    if (screen.cursorVisible != applied_cursor_visible_) {
        applied_cursor_visible_ = screen.cursorVisible;
        SDL_ShowCursor(screen.cursorVisible ? SDL_ENABLE : SDL_DISABLE);
    }
    if (screen.cursorImage != applied_cursor_image_) ApplyCursorImage(screen.cursorImage);
    // Comes last, so the viewport, the input scale and Screen all reflect the changes just made.
    UpdateScreenSize();
}

void SdlPlatform::ApplyCursorImage(const std::string& name) {
    // Recorded before anything can fail; a bad name is therefore loaded and logged once, not every
    // frame.
    applied_cursor_image_ = name;
    SDL_Cursor* made = nullptr;
    if (std::optional<SDL_SystemCursor> system = SystemCursor(name)) {
        made = SDL_CreateSystemCursor(*system);
    } else if (!name.empty()) {
        constexpr int kMaxCursorPixels = 256;
        std::shared_ptr<Texture> image = engine_.resources().Load<Texture>(name);
        const bool usable = image && !image->empty() && image->width() <= kMaxCursorPixels &&
                            image->height() <= kMaxCursorPixels;
        if (usable) {
            // SDL only reads the pixels while making the cursor.
            auto* pixels = const_cast<uint8_t*>(image->pixels().data());
            // The surface borrows the texture's pixels (four bytes each, rows of width * 4), so
            // image has to stay alive until the surface is freed.
            SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
                pixels, image->width(), image->height(), 32, image->width() * 4, SDL_PIXELFORMAT_RGBA32);
            if (surface) {
                made = SDL_CreateColorCursor(surface, 0, 0);
                SDL_FreeSurface(surface);
            }
            // Some video drivers (offscreen, dummy) have no pointer at all: say so once.
            if (!made && !cursor_failure_logged_) {
                cursor_failure_logged_ = true;
                Log::Info(Str("this video driver cannot show pointer images (", SDL_GetError(),
                              "); the system arrow stays"));
            }
        } else {
            Log::Warn(Str("pointer image '", name, "' is neither a system pointer nor a texture up to ",
                          kMaxCursorPixels, " pixels; the arrow is shown"));
        }
    }
    // The new pointer is set before the old one is freed, so SDL is not left using a freed cursor.
    // cursor_ holds only cursors made here, and is null while the default one shows.
    SDL_SetCursor(made ? made : SDL_GetDefaultCursor());
    if (cursor_) SDL_FreeCursor(cursor_);
    cursor_ = made;
}

void SdlPlatform::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            // Polling goes on after the quit request, so the remaining events are still handled.
            engine_.Quit();
            continue;
        }
        if (e.type == SDL_WINDOWEVENT) {
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Key and button releases may go to another window from now on, which would
                    // leave keys stuck down.
                    input_->ReleaseAll();
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                    UpdateScreenSize();
                    break;
                default:
                    break;
            }
            continue;
        }
        // Without the repeat check, holding F11 would keep toggling. It only flips the wish in
        // Screen, which the next BeginFrame applies, and both keys still go on to Handle.
        if (e.type == SDL_KEYDOWN && !e.key.repeat) {
            if (e.key.keysym.scancode == SDL_SCANCODE_F11)
                engine_.screen().fullScreen = !engine_.screen().fullScreen;
            // Fires only while a finished frame waits for its swap, that is between EndFrame and
            // Present.
            if (e.key.keysym.scancode == SDL_SCANCODE_F12 && onScreenshotKey && has_frame_) onScreenshotKey();
        }
        input_->Handle(e);
    }
}

void SdlPlatform::Present() {
    using Clock = std::chrono::steady_clock;
    // Stays 0 when there is nothing to show, so an old swap time is not reported again.
    last_swap_seconds_ = 0.0;
    if (!has_frame_) return;
    const Clock::time_point swap_start = Clock::now();
    SDL_GL_SwapWindow(window_);
    last_swap_seconds_ = std::chrono::duration<double>(Clock::now() - swap_start).count();
    has_frame_ = false;
    const int target = engine_.screen().targetFrameRate;
    // An active swap interval already does the waiting, and a target of 0 or less means no limit.
    if (vsync_active_ || target <= 0) return;
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target));
    auto now = Clock::now();
    // After a long frame the schedule restarts from now instead of racing to catch up.
    if (!presented_once_ || next_frame_ + period < now) next_frame_ = now;
    presented_once_ = true;
    // The schedule advances by whole periods rather than from the present time, so sleep errors do
    // not add up. At 60 frames per second, arriving 10 ms after the last deadline leaves a sleep
    // of about 6.7 ms.
    next_frame_ += period;
    if (next_frame_ > now) std::this_thread::sleep_until(next_frame_);
}

// Times at least one clear and swap and returns the median in seconds, so a few slow swaps do not
// distort it; for an even count it is the upper of the middle two. This replaces what is on
// screen.
double SdlPlatform::MeasureClearAndSwap(int frames) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> times;
    for (int i = 0; i < std::max(1, frames); ++i) {
        const Clock::time_point start = Clock::now();
        BeginFrame();
        // Waits until the clear has really been carried out, since GL commands are otherwise only
        // queued.
        glFinish();
        SDL_GL_SwapWindow(window_);
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    // The swaps above used up any waiting frame, so Present must not swap again.
    has_frame_ = false;
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void SdlPlatform::BeginFrame() {
    // First, because it can resize the window, and the viewport below uses the drawable_ it
    // refreshes.
    ApplyScreenRequests();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawable_.x, drawable_.y);
    // Scissor and write masks also limit glClear; left over from earlier drawing, they would keep
    // parts of the old frame.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    glClearDepth(1.0);
    glClearStencil(0);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void SdlPlatform::EndFrame() {
    // Looked up each frame and skipped when the engine has no audio system.
    if (auto* audio = engine_.FindSystem<AudioSystem>()) audio_.QueueFrame(*audio);
    SyncTextInput();
    has_frame_ = true;
}

void SdlPlatform::SyncTextInput() {
    auto* ui = engine_.FindSystem<UiSystem>();
    bool want = ui && ui->TypingActive();
    // Acts only on a change, so SDL is not told to start or stop text input every frame.
    if (want == text_input_on_) return;
    text_input_on_ = want;
    if (want) {
        // Where an input method shows its candidates, in window points.
        PixelRect r = ui->focusedField()->ScreenRect();
        int w = 0;
        SDL_GetWindowSize(window_, &w, nullptr);
        // The inverse of the ratio in UpdateScreenSize, as the field's rectangle is in pixels: at
        // a ratio of 2, x = 400 becomes 200.
        float scale = drawable_.x > 0 && w > 0 ? static_cast<float>(w) / drawable_.x : 1.f;
        SDL_Rect rect{static_cast<int>(r.x * scale), static_cast<int>(r.y * scale),
                      static_cast<int>(r.width * scale), static_cast<int>(r.height * scale)};
        SDL_SetTextInputRect(&rect);
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

}  // namespace ts
