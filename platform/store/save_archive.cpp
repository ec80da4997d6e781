/*
 * Packs a save into one SQLite file and puts such a file back in place of the current save. Export
 * locks the live store, gathers plain files from the caller's folders, backs the store up into a
 * temporary file, adds the files and the archive's identity to it, and renames it over the target.
 * Import first reads and checks the archive in memory, then locks the store, stages the new files
 * in a hidden folder, swaps folders by rename and replaces the rows last. Both hold the store, and
 * with it the folder lock, until they return.
 */
#include "platform/store/save_archive.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>
#include <optional>

#include "platform/core/log.h"
#include "platform/store/data_dir.h"
#include "platform/store/persistent_store.h"

namespace ts {
namespace {

constexpr int32_t kArchiveApplicationId = 0x54535856;  // "TSXV"
// Import accepts this exact number, so a change to the layout that FillArchive writes and
// ReadArchive expects has to raise it.
constexpr int kArchiveVersion = 1;
// 1 GiB, tested against the file's size before SQLite opens it.
constexpr uint64_t kMaxArchiveBytes = 1ull << 30;
constexpr size_t kMaxFilesPerFolder = 4096;

struct Row {
    std::string key;
    StoreValue value;
};
struct SaveFile {
    std::string folder;
    std::string name;
    std::vector<uint8_t> bytes;
};

std::string ErrnoText(int e) {
    return std::strerror(e);
}

// A plain file name: no folder part, no hidden or temporary file, nothing a shell or another system
// would read differently.
bool PlainFileName(const std::string& name) {
    // The leading dot test also rules out "." and "..", and a slash fails the character test
    // below, so folder / name stays directly inside the folder. Export and import share this rule.
    if (name.empty() || name.size() > 128 || name.front() == '.') return false;
    // The loop variable is unsigned because std::isalnum is undefined for negative values, which a
    // plain char can give for bytes above 127.
    for (unsigned char c : name)
        if (!(std::isalnum(c) || c == '_' || c == '-' || c == '.')) return false;
    return true;
}

// A rename changes the folder, not the file, so syncing the file alone does not make the new name
// survive a power cut. This is best effort: a failure is not reported.
void SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Reads a regular file (never through a link) of at most kMaxSaveFileBytes.
bool ReadPlainFile(const std::filesystem::path& path, std::vector<uint8_t>* bytes, std::string* error) {
    // O_NOFOLLOW makes the open itself fail on a link, even one put there after CollectFiles
    // looked at the entry.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        *error = ErrnoText(errno);
        return false;
    }
    // The checks use the open descriptor rather than the path, so they describe the same file that
    // is read below.
    struct stat info {};
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (!ok) *error = "not a regular file";
    // Tested before the buffer is sized, so an oversized file costs no memory.
    if (ok && static_cast<uint64_t>(info.st_size) > kMaxSaveFileBytes) {
        *error = "larger than " + std::to_string(kMaxSaveFileBytes >> 20) + " MiB";
        ok = false;
    }
    if (ok) {
        bytes->resize(static_cast<size_t>(info.st_size));
        size_t got = 0;
        while (got < bytes->size()) {
            ssize_t n = ::read(fd, bytes->data() + got, bytes->size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        bytes->resize(got);
    }
    ::close(fd);
    return ok;
}

bool WriteNewFile(const std::filesystem::path& path, std::span<const uint8_t> bytes, std::string* error) {
    // O_EXCL refuses a name that exists already, so two archive rows with the same folder and name
    // stop the import instead of one overwriting the other.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        *error = path.string() + ": " + ErrnoText(errno);
        return false;
    }
    size_t done = 0;
    // One write may take only part of the data: if the first call takes 4096 of 10000 bytes, the
    // next starts at offset 4096 with 5904 left. A call interrupted by a signal is repeated.
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    bool ok = done == bytes.size() && ::fsync(fd) == 0;
    if (!ok) *error = path.string() + ": " + ErrnoText(errno);
    // close can still report a write error. It counts only when nothing failed earlier, so the
    // first reason is the one kept.
    if (::close(fd) != 0 && ok) {
        *error = path.string() + ": " + ErrnoText(errno);
        ok = false;
    }
    return ok;
}

// The regular files directly inside <data_dir>/<folder>; a folder that is a link, or a link or
// odd name inside it, is left out with a log line (the save never reaches outside its folder).
bool CollectFiles(const std::filesystem::path& data_dir, const std::string& folder, std::vector<SaveFile>* out,
                  std::string* error) {
    const std::filesystem::path dir = data_dir / folder;
    struct stat info {};
    if (lstat(dir.c_str(), &info) != 0) return true;  // never made: nothing to carry
    if (!S_ISDIR(info.st_mode)) {
        Log::Warn(Str("save export: ", dir, " is not a folder; left out"));
        return true;
    }
    std::error_code ec;
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (!PlainFileName(name)) {
            if (name.front() != '.') Log::Warn(Str("save export: ", entry.path(), " has an odd name; left out"));
            continue;
        }
        // The link test is needed as well, because is_regular_file follows links and would accept
        // a link to a regular file.
        if (entry.is_symlink(ec) || !entry.is_regular_file(ec)) {
            Log::Warn(Str("save export: ", entry.path(), " is not a regular file; left out"));
            continue;
        }
        // Only entries that passed the tests above are counted. The 4096th is still carried; the
        // 4097th fails the export rather than being left out.
        if (++count > kMaxFilesPerFolder) {
            *error = Str(dir.string(), " holds more than ", kMaxFilesPerFolder, " files");
            return false;
        }
        SaveFile file{folder, name, {}};
        std::string why;
        if (!ReadPlainFile(entry.path(), &file.bytes, &why)) {
            *error = Str(entry.path().string(), " could not be read (", why, ")");
            return false;
        }
        out->push_back(std::move(file));
    }
    if (ec) {
        *error = Str(dir.string(), " could not be listed (", ec.message(), ")");
        return false;
    }
    return true;
}

// SQLite normally hands out a connection even when opening fails, so Error can read the message
// and the destructor still has to close it; a null handle means there was no memory for one.
// Declare a Stmt after its Db so that it is finalized first: sqlite3_close refuses while
// statements are open.
struct Db {
    sqlite3* db = nullptr;
    ~Db() { sqlite3_close(db); }
    bool Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    std::string Error() const { return db ? sqlite3_errmsg(db) : "out of memory"; }
};

// A failed prepare leaves stmt null and Step then returns SQLITE_ERROR, so callers need to check
// only Step. Columns may be read only after Step returned SQLITE_ROW.
struct Stmt {
    sqlite3_stmt* stmt = nullptr;
    Stmt(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    ~Stmt() { sqlite3_finalize(stmt); }
    int Step() { return stmt ? sqlite3_step(stmt) : SQLITE_ERROR; }
    std::string Text(int column) const {
        // The length comes from SQLite rather than a terminator, so embedded NULs survive. The
        // pointer is fetched before the length because fetching it may convert the value. NULL and
        // empty values both give an empty string.
        const auto* text = static_cast<const char*>(sqlite3_column_blob(stmt, column));
        return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
    }
};

// An empty result means the query failed, which callers must tell apart from a stored 0.
std::optional<int64_t> PragmaInt(sqlite3* db, const char* sql) {
    Stmt query(db, sql);
    if (query.Step() != SQLITE_ROW) return std::nullopt;
    return sqlite3_column_int64(query.stmt, 0);
}

// Adds the files to a fresh backup of the store and marks it as an archive.
bool FillArchive(const std::filesystem::path& path, const std::vector<SaveFile>& files, std::string* error) {
    Db out;
    // Without the create flag a missing file is an error, so BackupTo must have written it first.
    if (sqlite3_open_v2(path.c_str(), &out.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        *error = out.Error();
        return false;
    }
    // The store uses WAL, which a backup can carry over. DELETE mode keeps the archive in a single
    // file, with no side file for the later rename to leave behind. It comes before BEGIN because
    // the mode cannot change inside a transaction.
    bool ok = out.Exec("PRAGMA journal_mode = DELETE") && out.Exec("BEGIN") &&
              out.Exec("CREATE TABLE files (folder TEXT NOT NULL, name TEXT NOT NULL, bytes BLOB NOT NULL, "
                       "PRIMARY KEY (folder, name)) STRICT");
    if (ok) {
        // One statement serves all files. SQLITE_STATIC makes SQLite read from the SaveFile's own
        // memory, which outlives the step, and the reset readies the statement for the next file.
        Stmt insert(out.db, "INSERT INTO files (folder, name, bytes) VALUES (?, ?, ?)");
        for (const SaveFile& file : files) {
            sqlite3_bind_text(insert.stmt, 1, file.folder.data(), static_cast<int>(file.folder.size()), SQLITE_STATIC);
            sqlite3_bind_text(insert.stmt, 2, file.name.data(), static_cast<int>(file.name.size()), SQLITE_STATIC);
            sqlite3_bind_blob(insert.stmt, 3, file.bytes.data(), static_cast<int>(file.bytes.size()), SQLITE_STATIC);
            ok = insert.Step() == SQLITE_DONE;
            sqlite3_reset(insert.stmt);
            if (!ok) break;
        }
    }
    // The identity is written in the same transaction as the files. If an earlier step failed,
    // COMMIT is not reached and closing the connection rolls everything back.
    ok = ok && out.Exec(Str("PRAGMA application_id = ", kArchiveApplicationId, "; PRAGMA user_version = ",
                            kArchiveVersion, "; COMMIT")
                            .c_str());
    if (!ok) *error = out.Error();
    return ok;
}

// Reads and checks the whole archive; false with the reason, in the player's words, when any of it
// is unsound.
bool ReadArchive(const std::filesystem::path& path, const std::vector<std::string>& folders,
                 const SaveFileCheck& check, std::vector<Row>* rows, std::vector<SaveFile>* files,
                 std::string* reason) {
    // lstat describes a link itself, so a link to an archive is refused below as not being a
    // regular file.
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) {
        *reason = ErrnoText(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        *reason = "it is not a regular file";
        return false;
    }
    if (static_cast<uint64_t>(info.st_size) > kMaxArchiveBytes) {
        *reason = "it is larger than any save export";
        return false;
    }
    Db in;
    if (sqlite3_open_v2(path.c_str(), &in.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        *reason = "it could not be opened (" + in.Error() + ")";
        return false;
    }
    // A file that is not SQLite at all fails at the first read.
    std::optional<int64_t> id = PragmaInt(in.db, "PRAGMA application_id");
    // The low byte of an extended SQLite code is its primary code: SQLITE_CORRUPT_INDEX is 779,
    // and 779 & 0xff is 11, SQLITE_CORRUPT.
    if (!id) {
        *reason = (sqlite3_errcode(in.db) & 0xff) == SQLITE_CORRUPT ? "it is damaged (cut short or altered)"
                                                                    : "it is not a save export";
        return false;
    }
    // An empty file opens as an empty database whose id is 0, so it is refused here.
    if (*id != kArchiveApplicationId) {
        *reason = "it is not a Torque Street save export";
        return false;
    }
    std::optional<int64_t> version = PragmaInt(in.db, "PRAGMA user_version");
    // With version 1 current, a 2 is reported as newer and a 0 as unknown.
    if (!version || *version != kArchiveVersion) {
        *reason = version && *version > kArchiveVersion ? "it was written by a newer version of the game"
                                                        : "its version is unknown";
        return false;
    }
    {
        Stmt verdict(in.db, "PRAGMA integrity_check");
        // A sound database gives the single row "ok"; otherwise the rows describe problems, so the
        // first row decides.
        if (verdict.Step() != SQLITE_ROW || verdict.Text(0) != "ok") {
            *reason = "it is damaged (the integrity check failed)";
            return false;
        }
    }
    {
        // Only the two tables (and the key index of `files`): a trigger or view has no business here.
        Stmt schema(in.db, "SELECT type, name FROM sqlite_schema");
        // Both tables bring this to 2. Any other object sets it to -100, and tables listed after
        // that can raise it only to -98, so the test below fails wherever the object appears.
        int found = 0;
        while (schema.Step() == SQLITE_ROW) {
            const std::string type = schema.Text(0), name = schema.Text(1);
            if (type == "table" && (name == "kv" || name == "files")) ++found;
            else if (!(type == "index" && name == "sqlite_autoindex_files_1")) found = -100;
        }
        if (found != 2) {
            *reason = "it does not have the layout of a save export";
            return false;
        }
    }
    {
        // A SQLite column can hold any type unless its table is strict, so typeof is asked for
        // each row.
        Stmt query(in.db, "SELECT key, value, typeof(key), typeof(value) FROM kv");
        int rc;
        while ((rc = query.Step()) == SQLITE_ROW) {
            Row row{query.Text(0), {}};
            const std::string key_type = query.Text(2), type = query.Text(3);
            bool ok = key_type == "text";
            if (type == "integer") {
                const int64_t v = sqlite3_column_int64(query.stmt, 1);
                // 2147483648 is refused here; cast to int32_t it would wrap to -2147483648.
                ok = ok && v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
                row.value = static_cast<int32_t>(v);
            } else if (type == "real") {
                const double v = sqlite3_column_double(query.stmt, 1);
                // The test is made after narrowing: 1e39 is finite as a double but becomes
                // infinity as a float.
                ok = ok && std::isfinite(static_cast<float>(v));
                row.value = static_cast<float>(v);
            } else if (type == "text") {
                row.value = query.Text(1);
            } else {
                ok = false;
            }
            if (!ok) {
                *reason = "a saved value has a kind the game does not keep";
                return false;
            }
            rows->push_back(std::move(row));
        }
        // The loop also ends on an error. Without this check a failed read would pass for the end
        // of the table and import only part of the rows.
        if (rc != SQLITE_DONE) {
            *reason = "its saved values could not be read (" + in.Error() + ")";
            return false;
        }
    }
    Stmt query(in.db, "SELECT folder, name, bytes, typeof(bytes) FROM files");
    int rc;
    while ((rc = query.Step()) == SQLITE_ROW) {
        SaveFile file{query.Text(0), query.Text(1), {}};
        bool known = false;
        // The folder must equal one of the caller's names exactly, so a row cannot name a path
        // elsewhere, and ImportSave will have made a staging folder for it.
        for (const std::string& f : folders) known = known || f == file.folder;
        if (!known || !PlainFileName(file.name) || query.Text(3) != "blob") {
            *reason = "it holds a file the save has no place for";
            return false;
        }
        const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(query.stmt, 2));
        const size_t size = static_cast<size_t>(sqlite3_column_bytes(query.stmt, 2));
        if (size > kMaxSaveFileBytes) {
            *reason = file.folder + "/" + file.name + " is too large";
            return false;
        }
        file.bytes.assign(data, data + size);
        // An empty answer from check means the content is sound. With no check set, contents are
        // accepted as they are.
        if (std::string why = check ? check(file.folder, file.name, file.bytes) : std::string(); !why.empty()) {
            *reason = file.folder + "/" + file.name + " is not sound (" + why + ")";
            return false;
        }
        files->push_back(std::move(file));
    }
    if (rc != SQLITE_DONE) {
        *reason = "its files could not be read (" + in.Error() + ")";
        return false;
    }
    return true;
}

// The live store, locked; an export or import must not run beside a game using the folder.
std::unique_ptr<PersistentStore> OpenLocked(const std::filesystem::path& data_dir, std::string* reason) {
    // The caller must keep the returned store for as long as it works in the folder, since
    // destroying it releases the lock.
    StoreOpenResult opened = PersistentStore::Open(data_dir);
    for (const std::string& notice : opened.notices) Log::Warn("save: " + notice);
    if (opened.already_running) {
        *reason = "Torque Street is running with this save folder; close it first";
        return nullptr;
    }
    // A read-only store keeps writes in memory only, so an import could not last. Export is
    // refused as well.
    if (opened.read_only) {
        *reason = "the save folder is read-only";
        return nullptr;
    }
    return std::move(opened.store);
}

// Moves done in order, undone in reverse when a later one fails.
class Moves {
  public:
    // Only completed moves are recorded, so Undo does not touch one that failed.
    bool Move(const std::filesystem::path& from, const std::filesystem::path& to, std::string* error) {
        if (std::rename(from.c_str(), to.c_str()) != 0) {
            *error = Str("could not move ", from.string(), ": ", ErrnoText(errno));
            return false;
        }
        done_.emplace_back(from, to);
        return true;
    }
    void Undo() {
        // Reverse order matters: the new folder must leave its place before the old one can
        // return, because rename does not replace a folder that has files in it.
        for (auto it = done_.rbegin(); it != done_.rend(); ++it) std::rename(it->second.c_str(), it->first.c_str());
        done_.clear();
    }

  private:
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> done_;
};

// DeleteAll and the writes are only queued, with no hand-off between them, so the caller's next
// Flush commits them together. Each value goes back through the write call for its own type.
void ReplaceRows(PersistentStore& store, const std::vector<Row>& rows) {
    store.DeleteAll();
    for (const Row& row : rows) {
        if (const auto* i = std::get_if<int32_t>(&row.value)) store.WriteInt(row.key, *i);
        else if (const auto* f = std::get_if<float>(&row.value)) store.WriteFloat(row.key, *f);
        else store.WriteString(row.key, std::get<std::string>(row.value));
    }
}

void Fail(SaveArchiveResult* result, std::string message) {
    result->ok = false;
    result->message = std::move(message);
}

}  // namespace

// An archive already at the target stays untouched until the final rename, so a failed export does
// not cost the player the previous one.
SaveArchiveResult ExportSave(const std::filesystem::path& data_dir, const std::filesystem::path& archive,
                             const std::vector<std::string>& folders) {
    SaveArchiveResult result;
    const std::string refused = "The save was not exported: ";
    std::string reason;
    std::unique_ptr<PersistentStore> store = OpenLocked(data_dir, &reason);
    if (!store) {
        Fail(&result, refused + reason + ".");
        return result;
    }
    std::vector<SaveFile> files;
    for (const std::string& folder : folders)
        if (!CollectFiles(data_dir, folder, &files, &reason)) {
            Fail(&result, refused + reason + ".");
            return result;
        }

    // Made absolute so that a bare file name also has a parent folder to write in.
    const std::filesystem::path target = std::filesystem::absolute(archive);
    const std::filesystem::path folder = target.parent_path();
    // The temporary file sits beside the target because rename cannot cross file systems. mkstemp
    // fills in the X's and creates the file; only the name is needed after that, so the descriptor
    // is closed.
    std::string temp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        Fail(&result, refused + "cannot write in " + folder.string() + " (" + ErrnoText(errno) + ").");
        return result;
    }
    ::close(fd);
    // BackupTo writes the whole database, so the files can be added only afterwards.
    bool ok = store->BackupTo(temp, &reason) && FillArchive(temp, files, &reason);
    if (ok) {
        // The data must be on disk before the rename, or a power cut could leave the target's name
        // on an incomplete file.
        int sync = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
        ok = sync >= 0 && ::fsync(sync) == 0;
        if (sync >= 0) ::close(sync);
        if (!ok) reason = "cannot flush it to disk";
    }
    if (ok && std::rename(temp.c_str(), target.c_str()) != 0) {
        reason = "cannot replace " + target.string() + " (" + ErrnoText(errno) + ")";
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        Fail(&result, refused + reason + ".");
        return result;
    }
    SyncFolder(folder);
    result.ok = true;
    result.rows = store->Keys().size();
    result.files = files.size();
    result.message = Str("Exported the save (", result.rows, " saved values, ", result.files, " files) to ",
                         target.string(), ".");
    return result;
}

SaveArchiveResult ImportSave(const std::filesystem::path& data_dir, const std::filesystem::path& archive,
                             const std::vector<std::string>& folders, const SaveFileCheck& check) {
    SaveArchiveResult result;
    const std::string refused = archive.string() + " was not imported: ";
    std::vector<Row> rows;
    std::vector<SaveFile> files;
    std::string reason;
    // The archive is checked before the store is opened, so a bad one is refused without touching
    // the save folder.
    if (!ReadArchive(archive, folders, check, &rows, &files, &reason)) {
        Fail(&result, refused + reason + "; your save is unchanged.");
        return result;
    }
    std::unique_ptr<PersistentStore> store = OpenLocked(data_dir, &reason);
    if (!store) {
        Fail(&result, refused + reason + "; your save is unchanged.");
        return result;
    }

    // The new files go to a hidden folder first, so a full disk stops the import before anything moves.
    const std::string stamp = UtcStamp();
    std::filesystem::path kept = data_dir / ("save-before-import-" + stamp);
    // If the first name is taken, the suffixes -2, -3 and so on are tried until one is free.
    for (int n = 2; PathTaken(kept); ++n) kept = data_dir / Str("save-before-import-", stamp, "-", n);
    // Staging lies inside the data folder, so moving its folders into place is a rename on one
    // file system and needs no further space for their contents.
    const std::filesystem::path staging = data_dir / (".import-" + kept.filename().string());
    std::error_code ec;
    auto cleanup = [&] { std::filesystem::remove_all(staging, ec); };
    bool ok = ::mkdir(staging.c_str(), 0700) == 0;
    if (!ok) reason = ErrnoText(errno);
    // Every folder is made, even one the archive has no files for. The swap then leaves that
    // folder empty instead of keeping the old files.
    for (const std::string& folder : folders)
        if (ok && ::mkdir((staging / folder).c_str(), 0700) != 0) {
            reason = ErrnoText(errno);
            ok = false;
        }
    for (const SaveFile& file : files)
        if (ok) ok = WriteNewFile(staging / file.folder / file.name, file.bytes, &reason);
    // The comma expression stores the error text and yields false, so ok and reason are set
    // together.
    if (ok) ok = ::mkdir(kept.c_str(), 0700) == 0 || (reason = ErrnoText(errno), false);
    // Copied before any row changes, so the kept folder has the old values beside the old files.
    if (ok) ok = store->BackupTo(kept / "store.sqlite", &reason);
    if (!ok) {
        cleanup();
        std::filesystem::remove_all(kept, ec);
        Fail(&result, refused + "the new save could not be written (" + reason + "); your save is unchanged.");
        return result;
    }

    Moves moves;
    for (const std::string& folder : folders) {
        // A folder the save never had gives nothing to keep; only the new one is moved in.
        if (ok && PathTaken(data_dir / folder)) ok = moves.Move(data_dir / folder, kept / folder, &reason);
        if (ok) ok = moves.Move(staging / folder, data_dir / folder, &reason);
    }
    // The rows in one transaction: the old ones go, the new ones come, or neither.
    std::vector<Row> old_rows;
    // Rows come after the moves because renames can be reversed, while a committed transaction
    // could not be rolled back. The old values are copied out first, since ReplaceRows erases them
    // from the store.
    if (ok) {
        for (const std::string& key : store->Keys()) old_rows.push_back({key, *store->Peek(key)});
        ReplaceRows(*store, rows);
        // Flush waits for the commit, so its result tells whether the import took hold on disk.
        ok = store->Flush();
        if (!ok) {
            // The failed commit changed nothing on disk; put the old rows back in memory too.
            reason = store->LastError();
            // The store keeps failed rows for another try, and its destructor commits what is
            // queued. Writing the old rows after them makes the old values the last to land.
            ReplaceRows(*store, old_rows);
        }
    }
    if (!ok) {
        // Undo runs before the deletions because it moves folders back into staging and out of the
        // kept folder, so both must still exist.
        moves.Undo();
        cleanup();
        std::filesystem::remove_all(kept, ec);
        Fail(&result, refused + reason + "; your save is unchanged.");
        return result;
    }
    cleanup();
    SyncFolder(data_dir);
    result.ok = true;
    result.kept = kept;
    result.rows = rows.size();
    result.files = files.size();
    result.message = Str("Imported the save from ", archive.string(), " (", result.rows, " saved values, ",
                         result.files, " files); the save it replaced is kept in ", kept.string(), ".");
    return result;
}

}  // namespace ts
