/*
 * Finds a TrueType face on disk and bakes it into ImGui's atlas at several sizes, then picks a
 * bake for each piece of text. Load tries the faces in turn: FindFile locates the files, and
 * AddFace reads and adds them through ReadFontFile. If no face yields a bake, ImGui's default font
 * becomes the single entry. Pick reads the bakes that Load stored, so Load has to come first.
 */
#include "platform/backend/imgui/ui_fonts.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <imgui.h>

#include "platform/core/log.h"

namespace ts {
namespace {
// Ascending order matters: Pick takes the first bake that is large enough and falls back to the
// last.
constexpr float kBakeSizes[] = {15.f, 22.f, 32.f, 48.f, 72.f};
constexpr std::uintmax_t kMaxFontBytes = 32u << 20;

// Latin with its accents, typographic punctuation, currency signs, arrows, the minus sign of split
// times, the check mark of the "Your car" and "Fitted" badges and U+FFFD (what broken UTF-8 is
// shown as).
const ImWchar kGlyphRanges[] = {0x0020, 0x017F, 0x2010, 0x205E, 0x20A0, 0x20CF, 0x2190, 0x2193,
                                0x2212, 0x2212, 0x2713, 0x2713, 0xFFFD, 0xFFFD, 0};

struct Face {
    const char* name;
    const char* regular;
    const char* bold;
};
constexpr Face kFaces[] = {
    {"DejaVu Sans", "DejaVuSans.ttf", "DejaVuSans-Bold.ttf"},
    {"Roboto", "Roboto-Regular.ttf", "Roboto-Bold.ttf"},
};

// The file's bytes in ImGui's allocator (the atlas frees them), or null when the file is missing,
// too large, unreadable or not a TrueType/OpenType file.
void* ReadFontFile(const std::filesystem::path& path, int* size) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
    std::uintmax_t bytes = std::filesystem::file_size(path, ec);
    // The lower bound keeps the four-byte signature check inside the buffer, and the upper one
    // keeps the size within an int.
    if (ec || bytes < 12 || bytes > kMaxFontBytes) return nullptr;
    std::ifstream in(path, std::ios::binary);
    void* data = ImGui::MemAlloc(static_cast<size_t>(bytes));
    in.read(static_cast<char*>(data), static_cast<std::streamsize>(bytes));
    const auto* b = static_cast<const unsigned char*>(data);
    bool truetype = (b[0] == 0 && b[1] == 1 && b[2] == 0 && b[3] == 0) || std::memcmp(b, "true", 4) == 0 ||
                    std::memcmp(b, "OTTO", 4) == 0;
    // A file that could not be opened or was cut short leaves the stream failed, so it is dropped
    // here and its buffer freed.
    if (!in || !truetype) {
        Log::Warn(Str("font '", path.string(), "' is not a readable TrueType file; skipped"));
        ImGui::MemFree(data);
        return nullptr;
    }
    *size = static_cast<int>(bytes);
    return data;
}

ImFont* AddFace(ImFontAtlas& atlas, const std::filesystem::path& path, float size) {
    int bytes = 0;
    void* data = ReadFontFile(path, &bytes);
    if (!data) return nullptr;
    ImFontConfig config;
    // The atlas frees the buffer of each font added this way, so every size needs its own copy of
    // the file's bytes.
    config.FontDataOwnedByAtlas = true;
    // Small text gains from sub-pixel placement; large text does not need the extra atlas space.
    config.OversampleH = size <= 32.f ? 2 : 1;
    config.OversampleV = 1;
    std::snprintf(config.Name, sizeof config.Name, "%s %.0fpx", path.filename().c_str(), size);
    // ImGui keeps the pointer to the glyph ranges until the atlas is built, so that array must
    // outlive this call.
    return atlas.AddFontFromMemoryTTF(data, bytes, size, &config, kGlyphRanges);
}

// Gives the first match in folder order, or an empty path. Subfolders are not searched, so each
// entry must directly hold the files.
std::filesystem::path FindFile(const std::vector<std::string>& dirs, const char* file) {
    std::error_code ec;
    for (const std::string& d : dirs) {
        std::filesystem::path p = std::filesystem::path(d) / file;
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return {};
}
}  // namespace

std::vector<std::string> UiFonts::DefaultSearchPaths() {
    return {"/usr/share/fonts/truetype/dejavu",
            "/usr/share/fonts/TTF",
            "/usr/share/fonts/dejavu",
            "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF",
            "/usr/share/fonts/truetype/roboto/hinted",
            "/usr/local/share/fonts"};
}

void UiFonts::Load(ImFontAtlas& atlas, const std::vector<std::string>& search_paths) {
    bakes_.clear();
    built_in_ = true;
    // Face order outranks folder order: Roboto in the first folder still loses to a readable
    // DejaVu Sans in the last.
    for (const Face& face : kFaces) {
        std::filesystem::path regular = FindFile(search_paths, face.regular);
        if (regular.empty()) continue;
        std::filesystem::path bold = FindFile(search_paths, face.bold);
        std::vector<Bake> bakes;
        for (float size : kBakeSizes) {
            Bake b{size, AddFace(atlas, regular, size), nullptr};
            // A failed regular bake ends this face. Smaller sizes already made are kept, and with
            // none at all the next face is tried.
            if (!b.regular) break;
            b.bold = bold.empty() ? nullptr : AddFace(atlas, bold, size);
            // Regular stands in for a missing bold, so Pick has a font for either weight.
            if (!b.bold) b.bold = b.regular;
            bakes.push_back(b);
        }
        if (bakes.empty()) continue;
        bakes_ = std::move(bakes);
        built_in_ = false;
        face_ = face.name;
        return;
    }
    Log::Warn("no TrueType font found (install fonts-dejavu-core); the interface uses ImGui's built-in font");
    ImFont* font = atlas.AddFontDefault();
    bakes_.push_back({13.f, font, font});
}

// The 5% allowance lets a bake be enlarged slightly: 23 px needs 21.85 and gets the 22 bake, while
// 24 px needs 22.8 and gets 32. Beyond the largest bake, as at 100 px, the last one is used and
// scaled up. Before Load the result is null.
ImFont* UiFonts::Pick(float pixel_size, bool bold) const {
    if (bakes_.empty()) return nullptr;
    const Bake* chosen = &bakes_.back();
    for (const Bake& b : bakes_)
        if (b.size >= pixel_size * 0.95f) {
            chosen = &b;
            break;
        }
    return bold ? chosen->bold : chosen->regular;
}

}  // namespace ts
