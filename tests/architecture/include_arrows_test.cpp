// The folders' allowed arrows, checked on the tree: every `#include "folder/..."` of a source file
// and every library a folder's target links must follow an arrow below (or a chain of them). A new
// folder gets its row here and in docs/architecture.md; a new arrow is a design decision, not a
// quick fix for a failing build.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace ts {
namespace {

using Arrows = std::map<std::string, std::vector<std::string>>;

// folder -> the folders it may use directly.
const Arrows& AllowedArrows() {
    static const Arrows arrows = {
        {"platform/core", {}},
        {"platform/input", {}},
        {"platform/store", {"platform/core"}},
        {"platform/engine", {"platform/core", "platform/input", "platform/store"}},
        {"platform/ui", {"platform/engine"}},
        {"platform/audio", {"platform/engine"}},
        {"platform/render", {"platform/engine"}},
        {"platform/physics", {"platform/engine", "platform/render"}},
        {"platform/backend/sdl", {"platform/ui", "platform/audio", "platform/render"}},
        {"platform/backend/imgui", {"platform/ui", "platform/render"}},
        {"platform/backend/gl", {"platform/render"}},
        {"assets/audio", {"platform/audio"}},
        {"assets/meshes", {"platform/render"}},
        // Our stand-ins for the game packages: platform only, never the game's folders.
        {"kits/joystick", {"platform/ui"}},
        {"kits/notify", {"platform/ui"}},
        {"kits/graphics_menu", {"platform/render"}},
        {"kits/flight", {"kits/joystick", "platform/physics"}},
        {"kits/character", {"kits/joystick", "platform/physics"}},
        // The driver seam every car model reads.
        {"kits/driver", {"platform/engine"}},
        {"kits/drive", {"kits/driver", "platform/ui", "platform/audio", "platform/physics"}},
        {"kits/parking", {"kits/driver", "platform/ui", "platform/audio", "platform/physics"}},
        // Data only.
        {"content", {"platform/core"}},
        // The store keys include the ones the car-parking kit writes, which are the kit's own.
        {"core", {"platform/ui", "platform/audio", "kits/parking"}},
        {"garage", {"core", "content", "platform/render", "platform/physics"}},
        {"vehicles", {"core", "kits/driver", "platform/physics", "platform/render"}},
        {"vehicles/city", {"core", "garage", "kits/joystick", "kits/flight", "kits/parking"}},
        // The stages on the drive kit's car come from the car figures (data only).
        {"vehicles/drive_kit", {"core", "content", "kits/drive"}},
        {"vehicles/parking_kit", {"core", "kits/parking", "vehicles/city"}},
        {"cameras", {"vehicles"}},
        {"loaders", {"garage", "vehicles", "assets/meshes", "kits/parking"}},
        {"activities", {"core", "kits/parking", "kits/notify"}},
        {"presentation", {"core", "assets/audio"}},
        {"settings", {"core", "platform/physics", "platform/render"}},
        {"world", {"platform/render", "platform/audio", "platform/ui"}},
        {"scenes/common", {"core", "settings", "assets/meshes"}},
        {"scenes/driving",
         {"scenes/common", "activities", "cameras", "content", "loaders", "presentation", "settings", "world",
          "vehicles", "assets/audio", "kits/notify", "kits/parking"}},
        // The garage's race selection lists the track catalogue.
        {"scenes/garage", {"scenes/driving", "garage"}},
        {"scenes/city",
         {"scenes/driving", "vehicles/city", "vehicles/drive_kit", "vehicles/parking_kit", "kits/character",
          "kits/drive", "kits/flight", "kits/joystick"}},
        {"scenes/track", {"scenes/driving"}},
        {"scenes/school", {"scenes/driving"}},
        {"scenes/parking", {"scenes/driving", "vehicles/parking_kit"}},
        // The scene list and the menu, garage and credits scenes.
        {"scenes",
         {"scenes/city", "scenes/garage", "scenes/parking", "scenes/school", "scenes/track", "kits/graphics_menu"}},
        {"app/automation", {"platform/ui", "platform/physics"}},
        {"app", {"app/automation", "scenes", "platform/backend/sdl", "platform/backend/imgui", "platform/backend/gl"}},
    };
    return arrows;
}

// Tests, benchmarks and fuzz targets may reach anything they exercise.
bool Checked(const std::string& relative) {
    for (const char* free : {"tests/", "bench/", "fuzz/", "build/", "tools/", "docs/", "."})
        if (relative.rfind(free, 0) == 0) return false;
    return true;
}

// The deepest folder of the table holding `path` ("scenes/city/harbour.h" -> "scenes/city"), or
// empty when none does.
std::string FolderOf(const std::string& path) {
    std::string best;
    for (const auto& [folder, uses] : AllowedArrows())
        if (path.rfind(folder + "/", 0) == 0 && folder.size() > best.size()) best = folder;
    return best;
}

std::set<std::string> Reachable(const std::string& folder) {
    std::set<std::string> seen;
    std::vector<std::string> open = {folder};
    while (!open.empty()) {
        const std::string at = open.back();
        open.pop_back();
        auto row = AllowedArrows().find(at);
        if (row == AllowedArrows().end()) continue;
        for (const std::string& next : row->second)
            if (seen.insert(next).second) open.push_back(next);
    }
    return seen;
}

bool MayUse(const std::string& from, const std::string& to) {
    return from == to || Reachable(from).count(to) > 0;
}

std::vector<std::string> TreeFiles(const fs::path& root) {
    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string relative = fs::relative(it->path(), root).generic_string();
        if (it->is_directory()) {
            if (!Checked(relative + "/")) it.disable_recursion_pending();
            continue;
        }
        if (Checked(relative)) files.push_back(relative);
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool IsSource(const std::string& path) {
    for (const char* ending : {".h", ".cpp", ".cpp.in"})
        if (path.size() > std::string(ending).size() && path.ends_with(ending)) return true;
    return false;
}

// Every include of a project header that leaves its folder against the arrows, and every source
// file in a folder the table does not know.
std::vector<std::string> IncludeFaults(const fs::path& root) {
    static const std::regex kInclude(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<std::string> faults;
    for (const std::string& file : TreeFiles(root)) {
        if (!IsSource(file)) continue;
        const std::string from = FolderOf(file);
        if (from.empty()) {
            faults.push_back(file + ": its folder has no row of allowed arrows");
            continue;
        }
        std::ifstream in(root / file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch match;
            if (!std::regex_search(line, match, kInclude)) continue;
            const std::string to = FolderOf(match[1]);
            if (to.empty() || MayUse(from, to)) continue;
            faults.push_back(file + ":" + std::to_string(number) + " includes " + match[1].str() + ", but " + from +
                             " may not use " + to);
        }
    }
    return faults;
}

// Every library a folder's ts_library links that the arrows do not allow. Targets are known by the
// folder of the CMakeLists.txt that makes them.
std::vector<std::string> LinkFaults(const fs::path& root) {
    static const std::regex kLibrary(R"(ts_library\(\s*(\w+)([^)]*)\))");
    struct Library {
        std::string folder, file, deps;
    };
    std::map<std::string, Library> libraries;
    for (const std::string& file : TreeFiles(root)) {
        if (fs::path(file).filename() != "CMakeLists.txt") continue;
        std::ifstream in(root / file);
        std::stringstream text;
        text << in.rdbuf();
        const std::string body = text.str();
        const std::string folder = FolderOf(fs::path(file).parent_path().generic_string() + "/CMakeLists.txt");
        for (std::sregex_iterator it(body.begin(), body.end(), kLibrary), end; it != end; ++it) {
            const std::string args = (*it)[2];
            const auto deps = args.find("DEPS");
            libraries[(*it)[1]] = {folder, file, deps == std::string::npos ? "" : args.substr(deps)};
        }
    }
    std::vector<std::string> faults;
    for (const auto& [name, library] : libraries) {
        std::istringstream words(library.deps);
        for (std::string dep; words >> dep;) {
            auto used = libraries.find(dep);
            if (used == libraries.end() || library.folder.empty() || used->second.folder.empty()) continue;
            if (!MayUse(library.folder, used->second.folder))
                faults.push_back(library.file + ": " + name + " links " + dep + ", but " + library.folder +
                                 " may not use " + used->second.folder);
        }
    }
    return faults;
}

std::string Lines(const std::vector<std::string>& faults) {
    std::string out;
    for (const std::string& fault : faults) out += fault + "\n";
    return out;
}

TEST(IncludeArrows, TheTreeFollowsTheArrows) {
    const fs::path root = TS_SOURCE_DIR;
    ASSERT_TRUE(fs::exists(root / "docs/architecture.md")) << root;
    EXPECT_EQ(Lines(IncludeFaults(root)), "");
    EXPECT_EQ(Lines(LinkFaults(root)), "");
}

TEST(IncludeArrows, TheTableHasNoCycles) {
    for (const auto& [folder, uses] : AllowedArrows())
        EXPECT_EQ(Reachable(folder).count(folder), 0u) << folder << " reaches itself";
}

// A small tree with one planted fault of each kind and lawful neighbours that must stay quiet.
struct PlantedTree : testing::Test {
    fs::path root = fs::temp_directory_path() / ("include-arrows-" + std::to_string(::getpid()));

    void Write(const std::string& relative, const std::string& text) {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative) << text;
    }
    void SetUp() override {
        Write("core/money.h", "#pragma once\n");
        Write("kits/parking/parking_shop.cpp",
              "#include \"kits/parking/parking_shop.h\"\n\n#include \"core/money.h\"\n#include <vector>\n");
        Write("kits/parking/parking_shop.h", "#pragma once\n#include \"platform/ui/button.h\"\n");
        Write("scenes/track/track_scene.cpp", "#include \"scenes/driving/race_hud.h\"\n#include \"scenes/city/harbour.h\"\n");
        Write("vehicles/crash_sound.cpp", "#include \"core/money.h\"\n#include \"platform/engine/engine.h\"\n");
        Write("mystery/thing.cpp", "int x;\n");
        Write("tests/anything.cpp", "#include \"scenes/city/harbour.h\"\n");
        Write("kits/parking/CMakeLists.txt", "ts_library(ts_kit_parking\n  SOURCES a.cpp\n  DEPS ts_engine ts_game_core)\n");
        Write("core/CMakeLists.txt", "ts_library(ts_game_core SOURCES money.cpp DEPS ts_engine)\n");
        Write("platform/engine/CMakeLists.txt", "ts_library(ts_engine SOURCES engine.cpp DEPS ts_core)\n");
    }
    void TearDown() override { fs::remove_all(root); }
};

TEST_F(PlantedTree, ABadIncludeAnUnknownFolderAndABadLinkAreNamed) {
    EXPECT_EQ(Lines(IncludeFaults(root)),
              "kits/parking/parking_shop.cpp:3 includes core/money.h, but kits/parking may not use core\n"
              "mystery/thing.cpp: its folder has no row of allowed arrows\n"
              "scenes/track/track_scene.cpp:2 includes scenes/city/harbour.h, but scenes/track may not use "
              "scenes/city\n");
    EXPECT_EQ(Lines(LinkFaults(root)),
              "kits/parking/CMakeLists.txt: ts_kit_parking links ts_game_core, but kits/parking may not use core\n");
}

}  // namespace
}  // namespace ts
