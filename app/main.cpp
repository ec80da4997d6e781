// torque-street: starts the game at the menu in a window, or runs it headless for tests and
// automation.

#include <csignal>
#include <cstdlib>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/automation/script_runner.h"
#include "app/command_line.h"
#include "app/frame_stats.h"
#include "app/save_transfer.h"
#include "app/scene_dump.h"
#include "app/windowed_frontend.h"
#include "core/stored_controls.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "activities/ghost_file.h"
#include "platform/render/png_codec.h"
#include "platform/store/atomic_file.h"
#include "platform/render/render_system.h"
#include "platform/store/data_dir.h"
#include "platform/store/persistent_store.h"
#include "scenes/game_scenes.h"

namespace {

volatile std::sig_atomic_t g_stop_signal = 0;
void OnStopSignal(int signal) { g_stop_signal = signal; }

constexpr int kExitOk = 0;
constexpr int kExitCheckFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitAlreadyRunning = 3;
constexpr int kExitNoWindow = 4;
constexpr std::uintmax_t kMaxScriptBytes = 1 << 20;

bool ReadScript(const std::string& path, std::string* text, std::string* error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        *error = "script '" + path + "' is not a readable file";
        return false;
    }
    if (std::filesystem::file_size(path, ec) > kMaxScriptBytes) {
        *error = "script '" + path + "' is larger than 1 MiB";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (!in && !in.eof()) {
        *error = "script '" + path + "' could not be read";
        return false;
    }
    *text = buffer.str();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace ts;
    std::vector<std::string> args(argv + 1, argv + argc);
    ParsedCommandLine parsed = ParseCommandLine(args);
    if (const char* env = std::getenv("TORQUE_STREET_DATA"); env && !*env)
        parsed.errors.push_back("TORQUE_STREET_DATA is set but empty; name a folder or unset it");
    if (!parsed.errors.empty()) {
        for (const std::string& e : parsed.errors) std::cerr << "torque-street: " << e << "\n";
        std::cerr << UsageText();
        return kExitUsage;
    }
    const AppOptions& options = parsed.options;
    if (options.help) {
        std::cout << UsageText();
        return kExitOk;
    }
    if (options.version) {
        std::cout << "torque-street " << TS_VERSION << "\n";
        return kExitOk;
    }
    if (options.export_save || options.import_save) return RunSaveTransfer(options);

    std::optional<automation::Script> script;
    if (options.script) {
        std::string text, error;
        if (!ReadScript(*options.script, &text, &error)) {
            std::cerr << "torque-street: " << error << "\n";
            return kExitUsage;
        }
        script = automation::ParseScript(text);
        if (!script->ok()) {
            for (const auto& e : script->errors)
                std::cerr << *options.script << ":" << e.line << ": " << e.message << "\n";
            return kExitCheckFailed;
        }
    }

    // From here on an interrupt or a terminate request ends the loop normally, so the save is
    // committed (a request during start-up takes effect before the first frame).
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);

    // The save: a folder that cannot be made or a file that cannot be read never stops the game.
    std::vector<std::string> notices;
    std::unique_ptr<PersistentStore> store;
    std::filesystem::path data_dir = ResolveDataDir(options.data_dir);
    std::string dir_error;
    if (!EnsureDataDir(data_dir, &dir_error)) {
        notices.push_back("Your save folder " + data_dir.string() + " could not be created (" + dir_error +
                          "): nothing will be saved this time.");
        store = PersistentStore::InMemory();
        // No folder: nothing (liveries included) is written anywhere else instead.
        data_dir.clear();
    } else {
        // Every path the game writes is built from the folder's real place.
        std::error_code ec;
        if (auto real = std::filesystem::canonical(data_dir, ec); !ec) data_dir = real;
        StoreOpenResult opened = PersistentStore::Open(data_dir);
        if (opened.already_running) {
            for (const std::string& n : opened.notices) std::cerr << "torque-street: " << n << "\n";
            return kExitAlreadyRunning;
        }
        store = std::move(opened.store);
        notices.insert(notices.end(), opened.notices.begin(), opened.notices.end());
        // Liveries and ghosts half-written by a run that was killed; only this run holds the folder now.
        if (!opened.read_only) {
            RemoveAbandonedTempFiles(data_dir / "Livery");
            RemoveUnfinishedFiles(data_dir / kGhostFolder, ".ghost");
        }
    }

    EngineConfig config;
    config.seed = options.seed;
    config.store = std::move(store);
    config.data_dir = data_dir;
    config.headless = options.headless;
    if (options.width) config.width = *options.width;
    if (options.height) config.height = *options.height;
    Engine engine(std::move(config));
    for (std::string& n : notices) engine.Notify(std::move(n));
    RegisterGameScenes(engine);

    // Windowed: the window, its devices, the renderer and the UI drawing, before the first scene
    // is built so it is laid out for the real screen. Headless runs never touch SDL.
    std::unique_ptr<WindowedFrontend> window;
    if (!options.headless) {
        std::string error;
        window = WindowedFrontend::Create(engine, options, data_dir, &error);
        if (!window) {
            std::cerr
                << "torque-street: cannot open the game window: " << error << "\n"
                << "  Run with --headless (no window, no sound), or set SDL_VIDEODRIVER=offscreen to render\n"
                << "  without a display (screenshots still work).\n";
            return kExitNoWindow;
        }
    } else if (options.screenshot) {
        std::cerr << "torque-street: --screenshot needs a window; headless runs draw nothing\n";
    }

    std::optional<automation::ScriptRunner> runner;
    if (script) {
        runner.emplace(engine, std::move(*script));
        if (window)
            runner->SetScreenshotHook(
                [&window](const std::string& path) { return window->Screenshot(path); });
        runner->RunSetup();
    }
    // The player's controls, after a script's set-up so its stored values count.
    LoadStoredControls(engine.store(), engine.input());

    std::string first_scene = options.scene.value_or(engine.scenes().definitions().front().name);
    if (!engine.Boot(first_scene)) {
        std::cerr << "torque-street: there is no scene named '" << first_scene << "'\n";
        return kExitUsage;
    }

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    int64_t frame = 0;
    FrameStatsLog stats_log;
    // One frame: the window's events (headless: the script alone feeds input), the script's steps,
    // then the frame drawn last is shown, the engine runs the next one and its interface is drawn
    // (WindowedFrontend says why the frame is shown only after the events and the script).
    while (!engine.quitRequested() && !g_stop_signal) {
        if (options.frames && frame >= *options.frames) break;
        if (window) {
            window->PumpEvents();
            if (engine.quitRequested()) break;
        }
        if (runner) {
            auto state = runner->Tick();
            if (state == automation::ScriptRunner::State::Failed) break;
            if (state == automation::ScriptRunner::State::Finished) break;
        }
        if (window) window->BeginFrame();
        auto now = Clock::now();
        float real_dt = std::chrono::duration<float>(now - last).count();
        last = now;
        engine.Frame(options.fixed_dt.value_or(real_dt));
        if (window) window->EndFrame();
        if (options.stats) {
            // The swap measured at this frame's start shows the frame before; close enough for
            // a steady scene, and the report leaves out the first frames anyway.
            const FramePhaseTimes& p = engine.lastFramePhases();
            const FrameStats& drawn = engine.System<RenderSystem>().stats();
            FrameSample sample;
            sample.physics = p.fixedSteps;
            sample.render = p.render + (window ? window->lastInterfaceSeconds() : 0.0);
            sample.logic = p.total - p.fixedSteps - p.render;
            sample.swap = window ? window->lastSwapSeconds() : 0.0;
            sample.drawCalls = drawn.drawCalls;
            sample.triangles = drawn.triangles;
            stats_log.Add(sample);
        }
        ++frame;
    }

    int exit_code = kExitOk;
    if (runner) {
        if (runner->state() == automation::ScriptRunner::State::Running) {
            std::cerr << "torque-street: the script had not finished after " << frame << " frames\n";
            exit_code = kExitCheckFailed;
        } else if (runner->state() == automation::ScriptRunner::State::Failed) {
            std::cerr << *options.script << ":" << runner->failure() << "\n";
            exit_code = kExitCheckFailed;
        }
    }
    if (window && options.screenshot) {
        std::string why = window->Screenshot(*options.screenshot);
        if (!why.empty()) {
            std::cerr << "torque-street: the screenshot " << *options.screenshot
                      << " was not written: " << why << "\n";
            if (exit_code == kExitOk) exit_code = kExitCheckFailed;
        }
    }
    if (options.dump_scene) std::cout << DumpScene(engine.activeScene());
    if (options.stats) {
        if (window) stats_log.SetBaseline(window->MeasureClearAndSwap(30));
        std::cout << stats_log.Report(engine.activeScene().name());
    }
    if (g_stop_signal) Log::Info("stopped by a signal; the save is committed");
    engine.Shutdown();
    window.reset();
    return exit_code;
}
