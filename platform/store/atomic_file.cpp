/*
 * Replaces files in one step and reads regular files up to a size limit. A write goes to a hidden
 * temporary file beside the target, which is closed and then renamed over it; an error on the way
 * removes the temporary file. If the process dies in between, the leftover stays until
 * RemoveUnfinishedFiles recognises it by its name pattern.
 */
#include "platform/store/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/core/log.h"

namespace ts {
namespace {

std::string ErrnoText(int code) {
    return std::strerror(code);
}

// Closes a file descriptor on every path out.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    // Hands the descriptor to the caller, who must close it. The destructor then leaves it alone,
    // as a second close could hit a number already reused elsewhere.
    int Release() {
        int f = fd;
        fd = -1;
        return f;
    }
};

bool WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        // write may take only part of the data, so the loop advances by what was accepted. EINTR
        // means nothing was written, and the call is repeated.
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// mkstemp needs the name to end in six X characters and replaces them in place.
constexpr std::string_view kUniqueTail = ".XXXXXX";

}  // namespace

bool WriteFileAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes, std::string* error,
                     bool durable) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    // Hidden, in the same folder (so the rename stays on one file system), unique per write.
    std::string temp_name = path.filename().string();
    // For "save.dat" the pattern becomes ".save.dat.XXXXXX".
    temp_name.insert(temp_name.begin(), '.');
    temp_name.append(kUniqueTail);
    std::string temp = (folder / temp_name).string();
    // temp holds the real name afterwards, which unlink and rename rely on. mkstemp gives access
    // to the owner only, and the rename carries that mode over to the target.
    Fd file{::mkstemp(temp.data())};
    if (file.fd < 0) return fail("cannot create a temporary file: " + ErrnoText(errno));
    // Callers build the message before this runs, so unlink cannot overwrite the errno they
    // report.
    auto abandon = [&](std::string why) {
        ::unlink(temp.c_str());
        return fail(std::move(why));
    };
    if (!WriteAll(file.fd, bytes.data(), bytes.size())) return abandon("cannot write: " + ErrnoText(errno));
    // Flushed before the rename; otherwise a power cut could leave the new name pointing at data
    // that never reached the disk.
    if (durable && ::fsync(file.fd) != 0) return abandon("cannot flush to disk: " + ErrnoText(errno));
    // Some file systems report a failed write only on close, so its result decides whether the old
    // file may be replaced.
    if (::close(file.Release()) != 0) return abandon("cannot close: " + ErrnoText(errno));
    if (::rename(temp.c_str(), path.c_str()) != 0) return abandon("cannot replace the file: " + ErrnoText(errno));
    if (!durable) return true;
    // The rename itself lives in the folder: flush it too so it survives a power cut.
    Fd dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    // The new file is already in place, so a failed folder flush does not change the result.
    if (dir.fd >= 0) ::fsync(dir.fd);
    return true;
}

std::optional<std::vector<uint8_t>> ReadRegularFile(const std::filesystem::path& path, uint64_t max_bytes,
                                                    std::string* error) {
    auto fail = [&](std::string why) -> std::optional<std::vector<uint8_t>> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // O_NONBLOCK keeps the open from waiting on a pipe without a writer. O_NOFOLLOW makes a link
    // as the last path component fail with ELOOP.
    Fd file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC)};
    if (file.fd < 0) return fail(errno == ELOOP ? "a link (links are not followed)" : ErrnoText(errno));
    struct stat st {};
    // Asks the open descriptor, not the path, so the file checked is the one read even if the path
    // is replaced meanwhile.
    if (::fstat(file.fd, &st) != 0) return fail(ErrnoText(errno));
    if (!S_ISREG(st.st_mode)) return fail("not a regular file");
    if (static_cast<uint64_t>(st.st_size) > max_bytes)
        return fail("the file is larger than " + std::to_string(max_bytes) + " bytes");
    std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size));
    size_t got = 0;
    // Reads at most the size seen above, so bytes appended meanwhile are left out.
    while (got < bytes.size()) {
        ssize_t n = ::read(file.fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(ErrnoText(errno));
        if (n == 0) break;  // shrank while reading: the reader's checks will find it short
        got += static_cast<size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

int RemoveUnfinishedFiles(const std::filesystem::path& folder, std::string_view extension) {
    int removed = 0;
    std::error_code ec;
    // If the folder cannot be opened, ec takes the error, the loop has nothing to visit and the
    // result is 0.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        const size_t tail = kUniqueTail.size();
        // The length test comes first so the subtractions cannot wrap. With extension ".dat",
        // ".save.dat.Ab12Cd" matches: a leading dot, a dot seven from the end and the extension
        // just before it.
        if (name.size() < 1 + extension.size() + tail || name[0] != '.' || name[name.size() - tail] != '.' ||
            name.compare(name.size() - tail - extension.size(), extension.size(), extension) != 0)
            continue;
        // is_regular_file follows links, so links need their own test.
        if (!entry.is_regular_file(ec) || entry.is_symlink(ec)) continue;
        if (::unlink(entry.path().c_str()) == 0) ++removed;
    }
    if (removed > 0) Log::Info(Str("removed ", removed, " unfinished file(s) from ", folder.string()));
    return removed;
}

}  // namespace ts
