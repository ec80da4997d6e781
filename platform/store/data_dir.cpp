/*
 * Finds the game's save folder, creates it, and supplies the path and naming helpers that the
 * store code uses around it. ResolveDataDir only computes a path and touches nothing on disk;
 * EnsureDataDir then has to create that path before EnsureSaveSubfolder can add a folder inside
 * it, since the latter makes a single level. Both report failure through a one-line text and a
 * false result. No state is kept between calls.
 */
#include "platform/store/data_dir.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>

namespace ts {
namespace {

const char* NonEmpty(const char* value) {
    return value && *value ? value : nullptr;
}

std::filesystem::path Absolute(const std::filesystem::path& path) {
    // The error_code overload does not throw; if the current folder cannot be read, the path is
    // used as given.
    std::error_code ec;
    auto absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute;
}

std::filesystem::path HomeDir(const std::function<const char*(const char*)>& getenv_fn) {
    if (const char* home = NonEmpty(getenv_fn("HOME"))) return home;
    // pw_dir points into storage that a later getpwuid call may overwrite, so it is copied into
    // the returned path at once.
    if (const passwd* account = getpwuid(getuid()); account && NonEmpty(account->pw_dir))
        return account->pw_dir;
    return {};
}

}  // namespace

std::filesystem::path ResolveDataDir(const std::optional<std::string>& flag,
                                     const std::function<const char*(const char*)>& getenv_fn) {
    // The flag and TORQUE_STREET_DATA name the save folder itself, so no "torque-street" is
    // appended, unlike the two shared locations below.
    if (flag && !flag->empty()) return Absolute(*flag);
    if (const char* dir = NonEmpty(getenv_fn("TORQUE_STREET_DATA"))) return Absolute(dir);
    if (const char* xdg = NonEmpty(getenv_fn("XDG_DATA_HOME")); xdg && xdg[0] == '/')
        return std::filesystem::path(xdg) / "torque-street";
    std::filesystem::path home = HomeDir(getenv_fn);
    if (home.empty()) return {};
    return home / ".local" / "share" / "torque-street";
}

bool EnsureDataDir(const std::filesystem::path& dir, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (dir.empty()) return fail("no save folder could be found (set --data-dir or HOME)");
    // Walk down from the root so every folder made here gets 0700, not the default mode.
    std::filesystem::path partial;
    // For "/home/a/../b/" the parts are "/", "home", "b" and an empty one from the trailing slash,
    // so partial grows as "/", "/home", "/home/b".
    for (const auto& part : dir.lexically_normal()) {
        if (part.empty()) continue;
        partial /= part;
        struct stat info {};
        if (stat(partial.c_str(), &info) == 0) {
            if (!S_ISDIR(info.st_mode)) return fail(partial.string() + " exists and is not a folder");
            continue;
        }
        if (errno != ENOENT) return fail(partial.string() + ": " + std::strerror(errno));
        if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
            return fail("could not create " + partial.string() + ": " + std::strerror(errno));
    }
    return true;
}

bool EnsureSaveSubfolder(const std::filesystem::path& folder, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = folder.string() + " " + why;
        return false;
    };
    if (folder.empty() || !folder.has_parent_path()) return fail("is not inside a save folder");
    struct stat info {};
    if (lstat(folder.c_str(), &info) != 0) {
        if (errno != ENOENT) return fail(std::string("cannot be reached: ") + std::strerror(errno));
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return fail(std::string("could not be made: ") + std::strerror(errno));
        // EEXIST above says only that something stands there now, so info is read again before the
        // checks below rely on it.
        if (lstat(folder.c_str(), &info) != 0) return fail(std::string("could not be made: ") + std::strerror(errno));
    }
    if (S_ISLNK(info.st_mode)) return fail("is a link; the game does not follow links out of its save folder");
    if (!S_ISDIR(info.st_mode)) return fail("exists and is not a folder");
    std::error_code ec;
    const auto real = std::filesystem::canonical(folder, ec);
    const auto parent = std::filesystem::canonical(folder.parent_path(), ec);
    // If only the first canonical call failed, the second has cleared ec, but real is then empty
    // and cannot match parent.
    if (ec || real.parent_path() != parent) return fail("is not inside the save folder");
    return true;
}

// Two calls within one second give the same text, so callers needing a unique name must check for
// a clash, as MoveAside does.
std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

bool PathTaken(const std::filesystem::path& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

std::string CacheFileStem(std::string_view name) {
    std::string file;
    file.reserve(name.size());
    // Works byte by byte, so the length is kept but distinct names can meet: "a/b" and "a.b" both
    // give "a-b".
    for (char c : name) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        file += plain ? c : '-';
    }
    return file;
}

}  // namespace ts
