/*
 * Turns the argument list into an AppOptions and a list of error lines, and neither prints nor
 * exits. ParseCommandLine walks the list once from left to right, and its two lambdas take an
 * option's value by moving the shared index forward. A bad argument adds an error and parsing goes
 * on, so one run can report several mistakes. Options are filled in even after an error, so a
 * caller must look at the errors before using them. When an option with a value is repeated, the
 * last one wins.
 */
#include "app/command_line.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace ts {
namespace {
// Succeeds only when the whole text is a number, so "12x" and an empty text both fail. On failure
// *out is left alone and the caller's starting value stands.
template <typename T>
bool ParseNumber(const std::string& text, T* out) {
    if constexpr (std::is_floating_point_v<T>) {
        std::istringstream in(text);
        // Keeps the decimal point a point whatever global locale the process has, so "0.5" reads
        // the same everywhere.
        in.imbue(std::locale::classic());
        T v{};
        in >> v;
        // Reading "0.5s" stops at the s before the end of the text, which the eof test catches.
        if (in.fail() || !in.eof() || !std::isfinite(v)) return false;
        *out = v;
        return true;
    } else {
        T v{};
        // from_chars reports overflow through ec and takes neither leading spaces nor a plus sign.
        // For an unsigned T it refuses a minus too, so a seed of "-1" is an error instead of
        // wrapping round.
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (ec != std::errc() || end != text.data() + text.size()) return false;
        *out = v;
        return true;
    }
}
}  // namespace

// The limits in this text are written by hand, so a change to a range check in ParseCommandLine
// has to be repeated here.
std::string UsageText() {
    return "Usage: torque-street [options]\n"
           "  --headless          run without a window, sound device or GPU\n"
           "  --scene NAME        start in scene NAME instead of the menu\n"
           "  --frames N          quit after N frames\n"
           "  --fixed-dt S        every frame lasts S seconds, 0.0001 to 1 (repeatable runs)\n"
           "  --seed N            seed the shared random source\n"
           "  --data-dir DIR      keep the save in DIR (default: $TORQUE_STREET_DATA,\n"
           "                      $XDG_DATA_HOME/torque-street, ~/.local/share/torque-street)\n"
           "  --script FILE       run an automation script (exit code 1 when a check fails)\n"
           "  --screenshot FILE   write a PNG of the last frame\n"
           "  --export-save FILE  write the whole save (progress, liveries, ghosts) to FILE, then quit\n"
           "  --import-save FILE  replace the save with the one in FILE when all of it is sound (the old\n"
           "                      one is kept in the save folder), then quit; exit code 2 when refused\n"
           "  --dump-scene        print the scene tree when the run ends\n"
           "  --stats             print the frame's phase times, draws and triangles when the run ends\n"
           "  --windowed          start in a window\n"
           "  --fullscreen        start full screen\n"
           "  --width W --height H  window size\n"
           "  --help, --version\n";
}

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    ParsedCommandLine parsed;
    AppOptions& o = parsed.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Stepping i past the value keeps the loop from reading it as an option of its own. arg
        // was bound to its element before that step, so messages still name the option.
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                parsed.errors.push_back(arg + " needs " + what);
                return nullptr;
            }
            return &args[++i];
        };
        // A missing value has already been reported by value(), so this adds a message only for a
        // text that does not parse.
        auto number = [&]<typename T>(const char* what, T* out) {
            if (const std::string* v = value(what); v && !ParseNumber(*v, out))
                parsed.errors.push_back(arg + ": '" + *v + "' is not " + what);
        };
        if (arg == "--headless") o.headless = true;
        else if (arg == "--dump-scene") o.dump_scene = true;
        else if (arg == "--stats") o.stats = true;
        else if (arg == "--windowed") o.windowed = true;
        else if (arg == "--fullscreen") o.fullscreen = true;
        else if (arg == "--help" || arg == "-h") o.help = true;
        else if (arg == "--version") o.version = true;
        else if (arg == "--scene") { if (auto* v = value("a scene name")) o.scene = *v; }
        else if (arg == "--data-dir") {
            if (auto* v = value("a folder")) {
                // An empty folder name would silently mean the default save: refused instead.
                if (v->empty()) parsed.errors.push_back("--data-dir needs a folder, not an empty name");
                o.data_dir = *v;
            }
        }
        else if (arg == "--script") { if (auto* v = value("a file")) o.script = *v; }
        else if (arg == "--export-save") { if (auto* v = value("a file")) o.export_save = *v; }
        else if (arg == "--import-save") { if (auto* v = value("a file")) o.import_save = *v; }
        else if (arg == "--screenshot") { if (auto* v = value("a file")) o.screenshot = *v; }
        else if (arg == "--frames") {
            // The starting 0 passes the check below, so a text that is not a number gives one
            // error, not two.
            int64_t n = 0;
            number("a number of frames", &n);
            if (n < 0) parsed.errors.push_back("--frames must not be negative");
            o.frames = n;
        } else if (arg == "--fixed-dt") {
            float dt = 0.f;
            number("a number of seconds", &dt);
            // Below a tenth of a millisecond a run crawls; above a second physics cannot keep up.
            if (!(dt >= 1e-4f && dt <= 1.f))
                parsed.errors.push_back("--fixed-dt must be between 0.0001 and 1 second");
            o.fixed_dt = dt;
        } else if (arg == "--seed") {
            uint64_t s = 0;
            number("a whole number", &s);
            o.seed = s;
        } else if (arg == "--width" || arg == "--height") {
            // Both sizes share this branch, and arg picks the field at the end: 64 is accepted, 63
            // refused.
            int v = 0;
            number("a number of pixels", &v);
            if (v < 64 || v > 16384) parsed.errors.push_back(arg + " must be between 64 and 16384");
            (arg == "--width" ? o.width : o.height) = v;
        } else {
            parsed.errors.push_back("unknown option '" + arg + "'");
        }
    }
    // Conflicts are tested after the loop, so the order in which the two options were given does
    // not matter.
    if (o.export_save && o.import_save) parsed.errors.push_back("--export-save and --import-save exclude each other");
    if (o.windowed && o.fullscreen) parsed.errors.push_back("--windowed and --fullscreen exclude each other");
    return parsed;
}

}  // namespace ts
