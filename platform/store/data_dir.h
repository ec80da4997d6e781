#pragma once
// Where the save folder lives: the one place that reads --data-dir and the environment for it.

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ts {

// The first that applies: the --data-dir flag, $TORQUE_STREET_DATA, $XDG_DATA_HOME/torque-street
// (only when absolute, as XDG asks), $HOME/.local/share/torque-street (HOME falls back to the
// account's home folder). Empty values count as unset. A relative flag or TORQUE_STREET_DATA is made
// absolute against the current folder, so messages name the real place. Empty only when no home
// folder can be found at all.
std::filesystem::path ResolveDataDir(const std::optional<std::string>& flag,
                                     const std::function<const char*(const char*)>& getenv_fn = ::getenv);

// "20261225T213247Z": the time now in UTC, for the names of files and folders kept aside.
std::string UtcStamp();
// True when anything stands at `path`, a dangling link included (no link is followed).
bool PathTaken(const std::filesystem::path& path);

// Creates the folder and any missing parents with mode 0700 (saves are private to the player).
// True when the folder exists afterwards; otherwise `error` (if given) says why in one line.
bool EnsureDataDir(const std::filesystem::path& dir, std::string* error);

// Makes `folder` (mode 0700) inside its existing parent, the save folder, for files the game writes
// there. A link, or anything but a folder, in its place is refused, so no write leaves the save
// folder. True when it is a real folder inside its parent afterwards; otherwise `error` says why.
bool EnsureSaveSubfolder(const std::filesystem::path& folder, std::string* error);

// A file name made from a generated asset's name for the caches beside the save: its ASCII letters
// and digits as they are, anything else (a slash, a dot, a space) as '-', so no name reaches
// outside the cache folder or hides a file.
std::string CacheFileStem(std::string_view name);

}  // namespace ts
