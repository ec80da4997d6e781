/*
 * Carries out a save export or import and turns its result into a message and an exit code. Both
 * directions cover the same folders, but only an import is given CheckSaveFile, which judges the
 * files by folder, name and content.
 */
#include "app/save_transfer.h"

#include <iostream>

#include "activities/ghost_file.h"
#include "platform/render/png_codec.h"
#include "platform/store/data_dir.h"
#include "platform/store/save_archive.h"

namespace ts {
namespace {

// The folders of the save that travel with the store.
const std::vector<std::string> kSaveFolders = {"Livery", std::string(kGhostFolder)};

// A livery must decode within the limits the game reads liveries with; a ghost must read as one.
std::string CheckSaveFile(const std::string& folder, const std::string& name, std::span<const uint8_t> bytes) {
    // An empty return accepts the file; other text is the reason for refusing it. The size is
    // tested before decoding, so an oversized file is never decoded.
    if (folder == kGhostFolder) {
        if (!name.ends_with(".ghost")) return "not a ghost";
        if (bytes.size() > kMaxGhostFileBytes) return "too large";
        GhostRead ghost = DecodeGhost(bytes);
        return ghost ? std::string() : ghost.error;
    }
    if (folder != "Livery") return {};
    if (!name.ends_with(".png")) return "not a picture";
    if (bytes.size() > kMaxPngFileBytes) return "too large";
    PngResult png = DecodePng(bytes);
    return png ? std::string() : png.error;
}

}  // namespace

int RunSaveTransfer(const AppOptions& options) {
    constexpr int kExitRefused = 2;
    const std::filesystem::path data_dir = ResolveDataDir(options.data_dir);
    if (data_dir.empty()) {
        std::cerr << "torque-street: no save folder could be found; give one with --data-dir\n";
        return kExitRefused;
    }
    // One of the two options must be set, since import_save is dereferenced whenever export_save
    // is absent.
    SaveArchiveResult result = options.export_save
                                   ? ExportSave(data_dir, *options.export_save, kSaveFolders)
                                   : ImportSave(data_dir, *options.import_save, kSaveFolders, CheckSaveFile);
    (result.ok ? std::cout : std::cerr) << "torque-street: " << result.message << "\n";
    return result.ok ? 0 : kExitRefused;
}

}  // namespace ts
