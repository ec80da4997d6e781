#pragma once
// The whole save as one file, to carry to another machine or keep as a copy: the store's rows and the
// files of the save's folders (painted liveries, ghosts) in a single SQLite file of its own kind.
//
// Export copies the store through SQLite's online backup, adds a `files` table and marks the file
// with the archive's own application id, so neither the game nor an import mistakes one kind for the
// other. Import reads the archive whole and checks everything first (its id and version, SQLite's
// integrity check, that it holds only the two tables, every row's type, every file's name, size and
// content through the caller's check); only then does it replace the save, keeping the old one in a
// folder beside it. A refused archive changes nothing.
//
// Both take the save folder's lock through the store, so they refuse to run beside a game that is
// using the folder. Nothing outside the save folder is read or written, apart from the archive
// itself: links inside the folder are never followed.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace ts {

// Checks one file's bytes; empty when sound, else the reason in a few words. `folder` is one of the
// folders given to ImportSave ("Livery"), `name` a plain file name inside it.
using SaveFileCheck =
    std::function<std::string(const std::string& folder, const std::string& name, std::span<const uint8_t>)>;

struct SaveArchiveResult {
    bool ok = false;
    std::string message;         // one line for the player: what was done, or why nothing was
    std::filesystem::path kept;  // import: the folder holding the save it replaced
    size_t rows = 0;
    size_t files = 0;
};

inline constexpr uint64_t kMaxSaveFileBytes = 32u << 20;

// Writes the save in `data_dir` (its store and the regular files directly inside each of `folders`)
// to `archive`, replacing it whole or not at all.
SaveArchiveResult ExportSave(const std::filesystem::path& data_dir, const std::filesystem::path& archive,
                             const std::vector<std::string>& folders);

// Replaces the save in `data_dir` with the one in `archive` when all of it is sound. The archive may
// hold only files of `folders`; `check` sees each one before anything changes.
SaveArchiveResult ImportSave(const std::filesystem::path& data_dir, const std::filesystem::path& archive,
                             const std::vector<std::string>& folders, const SaveFileCheck& check);

}  // namespace ts
