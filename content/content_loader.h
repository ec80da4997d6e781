#pragma once
// Reads and checks the garage tables. The tables are built into the program, so it needs no data
// folder; a folder given at run time (tests, content work) replaces any table it holds a file for.
//
// Nothing here throws or stops the game: every problem becomes one message naming the file and the
// field ("content/performance.json: cars[2].Engine[1].price: expected a non-negative integer, got
// \"abc\""), and a set of tables with any problem is not used.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "content/garage_content.h"

namespace ts {

// The four table files, by the name they have in content/ and in an override folder.
inline constexpr std::string_view kCarsFile = "cars.json";
inline constexpr std::string_view kBodyKitsFile = "body_kits.json";
inline constexpr std::string_view kPerformanceFile = "performance.json";
inline constexpr std::string_view kRepairFile = "repair.json";

// A table's text and the name its messages use.
struct ContentSource {
    std::string label;  // "content/cars.json", or the path of an override file
    std::string text;
    std::string read_problem;  // why the file could not be read; empty when it was
};

struct ContentSources {
    ContentSource cars, body_kits, performance, repair;
};

struct ContentLoadResult {
    GarageContent content;  // fields that failed their check keep their defaults
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

// The built-in text of a table file, or nothing for an unknown name.
std::optional<std::string_view> BuiltInContentFile(std::string_view file_name);

// The built-in tables, each replaced by the file of the same name in `override_folder` when given
// and present there. A file that cannot be read is an error, not a silent fallback.
ContentSources GatherContentSources(const std::optional<std::filesystem::path>& override_folder);

// Parses and checks the four tables, that they agree with each other, and that the cars are the
// car models the game builds: models[i] is built for car index i, so row i must name it, and a
// model without a row or a row without a model is an error.
ContentLoadResult ParseGarageContent(const ContentSources& sources, std::span<const CarModelFacts> models);

// The tables the game runs with: those of the override folder when they pass every check, else the
// built-in ones. Every problem found is written to the log as an error.
GarageContent LoadGarageContent(std::span<const CarModelFacts> models,
                                const std::optional<std::filesystem::path>& override_folder = std::nullopt);

}  // namespace ts
