/*
 * Options that take a value are optionals, so code that reads them can tell "not given" from any
 * given value and choose its own default.
 */
#pragma once
// The torque-street command line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ts {

struct AppOptions {
    bool headless = false;
    std::optional<std::string> scene;
    std::optional<int64_t> frames;
    std::optional<float> fixed_dt;
    std::optional<uint64_t> seed;
    std::optional<std::string> data_dir;
    std::optional<std::string> script;
    std::optional<std::string> screenshot;
    bool dump_scene = false;
    bool stats = false;
    bool windowed = false;
    bool fullscreen = false;
    std::optional<int> width;
    std::optional<int> height;
    std::optional<std::string> export_save;
    std::optional<std::string> import_save;
    bool help = false;
    bool version = false;
};

// A non-empty errors list means options may hold refused values; main then prints the errors with
// the usage text and exits.
struct ParsedCommandLine {
    AppOptions options;
    std::vector<std::string> errors;  // one line per bad argument
};

// args leaves out the program's own name.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace ts
