#include "platform/store/persistent_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <chrono>
#include <limits>
#include <utility>

#include "platform/core/log.h"
#include "platform/store/data_dir.h"

namespace ts {
namespace {

constexpr int32_t kApplicationId = 0x54535452;  // "TSTR"
constexpr int kFormatVersion = 1;
constexpr const char* kFileName = "store.sqlite";
constexpr const char* kLockName = "store.lock";
// The CHECK means typeof(value) IN ('integer', 'real', 'text'), spelt as ORs: SQLite builds a constant
// IN list as a temporary b-tree on every row, which made a 50-row flush cost 3 ms of CPU instead of 0.1.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value ANY CHECK "
    "(typeof(value) = 'integer' OR typeof(value) = 'real' OR typeof(value) = 'text')) STRICT, WITHOUT ROWID";
constexpr const char* kReadOnlyNotice =
    "Your save folder is read-only: the game will run, but nothing will be saved.";
constexpr const char* kSaveFailed = "Your progress could not be saved: ";

// Finalizes on scope exit; Step reports a failed prepare as its result so callers check one code.
class Query {
  public:
    Query(sqlite3* db, const char* sql) : rc_(sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr)) {}
    ~Query() { sqlite3_finalize(stmt_); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    int Step() { return rc_ == SQLITE_OK ? sqlite3_step(stmt_) : rc_; }
    sqlite3_stmt* get() const { return stmt_; }
    std::string Text(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, column)))
                    : std::string();
    }

  private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_;
};

int QueryInt(sqlite3* db, const char* sql, int64_t* out) {
    Query query(db, sql);
    int rc = query.Step();
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
    *out = sqlite3_column_int64(query.get(), 0);
    return SQLITE_OK;
}

bool IsReadOnlyCode(int rc) {
    return (rc & 0xff) == SQLITE_READONLY;
}

// What the operating system said, for the faults SQLite folds into one code.
std::string SystemReason(sqlite3* db) {
    const int err = db ? sqlite3_system_errno(db) : 0;
    switch (err) {
        case 0:
            return {};
        case EMFILE:
        case ENFILE:
            return "too many files are open";
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return "the disk is full";
        case EACCES:
        case EPERM:
            return "permission denied";
        case ELOOP:
            return "it is a link, and the game does not follow links out of its save folder";
        default:
            return std::strerror(err);
    }
}

// Why a file could not be used, worded for the player's notice.
std::string OpenFailureReason(int rc, sqlite3* db) {
    const std::string system = SystemReason(db);
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
            return "it is not a save file";
        case SQLITE_CORRUPT:
            return "it is damaged";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "another program is using it";
        case SQLITE_FULL:
            return "the disk is full";
        case SQLITE_CANTOPEN:
            if (rc == SQLITE_CANTOPEN_SYMLINK)
                return "it is a link, and the game does not follow links out of its save folder";
            return system.empty() ? "it could not be opened" : Str("it could not be opened: ", system);
        case SQLITE_IOERR:
            if (system == "the disk is full") return system;
            return system.empty() ? "the disk reported an error" : Str("the disk reported an error: ", system);
        case SQLITE_NOMEM:
            return "out of memory";
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return "permission denied";
        default:
            return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    }
}

// Why a commit failed, worded for the player's message.
std::string CommitFailureReason(int rc, sqlite3* db) {
    switch (rc & 0xff) {
        case SQLITE_FULL:
            return "the disk is full";
        case SQLITE_READONLY:
            return "the save folder has become read-only";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "another program is using the save file; the game keeps trying";
        case SQLITE_IOERR:
            if (SystemReason(db) == "the disk is full") return "the disk is full";
            return Str("the disk reported an error (", sqlite3_errmsg(db), ")");
        default:
            return sqlite3_errmsg(db);
    }
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) == y; });
}

// Read-only media can hide a WAL database's index file; immutable=1 reads the main file without one.
std::string ImmutableUri(const std::filesystem::path& file) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : file.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri + "?immutable=1";
}

bool IsLink(const std::filesystem::path& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// Takes the save folder's lock: -1 with `why` set when it cannot be taken at all, -2 when another
// copy holds it. A link, a folder or anything but a plain file in its place is never used (and a
// dangling link's target is never created), so nothing is written outside the folder.
int TakeLock(const std::filesystem::path& lock_path, bool* folder_read_only, std::string* why) {
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | kFlags, 0600);
    if (fd < 0 && (errno == EROFS || (errno == EACCES && access(lock_path.parent_path().c_str(), W_OK) != 0))) {
        *folder_read_only = true;
        fd = ::open(lock_path.c_str(), O_RDONLY | kFlags);
        if (fd < 0 && errno == ENOENT) return -3;  // a read-only folder that never had a lock
    }
    if (fd < 0) {
        const int err = errno;
        struct stat info {};
        if (err == ELOOP || (lstat(lock_path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)))
            *why = "it is a link";
        else if (err == EISDIR)
            *why = "it is a folder";
        else
            *why = std::strerror(err);
        return -1;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        *why = "it is not a plain file";
        return -1;
    }
    // flock belongs to this open file description, so even a second open in the same process is
    // turned away.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) return -2;
        *why = std::strerror(err);
        return -1;
    }
    return fd;
}

// Renames the file (or folder) and its -wal and -shm companions to <file>.bad-<stamp>[-N]. All or
// nothing: a -wal left beside a fresh file would be replayed into it.
bool MoveAside(const std::filesystem::path& file, std::filesystem::path* kept, std::string* error) {
    const std::string base = file.string() + ".bad-" + UtcStamp();
    std::string target = base;
    for (int n = 2; PathTaken(target) || PathTaken(target + "-wal") || PathTaken(target + "-shm"); ++n)
        target = Str(base, "-", n);

    std::vector<std::pair<std::string, std::string>> done;
    for (const char* suffix : {"-wal", "-shm", ""}) {
        const std::string from = file.string() + suffix;
        if (!PathTaken(from)) continue;
        const std::string to = target + suffix;
        if (std::rename(from.c_str(), to.c_str()) != 0) {
            *error = Str("could not rename ", from, ": ", std::strerror(errno));
            for (auto it = done.rbegin(); it != done.rend(); ++it)
                std::rename(it->second.c_str(), it->first.c_str());
            return false;
        }
        done.emplace_back(from, to);
    }
    *kept = target;
    return true;
}

}  // namespace

std::unique_ptr<PersistentStore> PersistentStore::InMemory() {
    return std::unique_ptr<PersistentStore>(new PersistentStore());
}

StoreOpenResult PersistentStore::Open(const std::filesystem::path& data_dir, const StoreOptions& options) {
    StoreOpenResult result;
    auto store = std::unique_ptr<PersistentStore>(new PersistentStore());
    store->options_ = options;
    const std::filesystem::path file = data_dir / kFileName;
    auto finish = [&]() {
        result.read_only = store->read_only_;
        if (!store->read_only_ && store->db_) store->StartWriter();
        result.store = std::move(store);
        return std::move(result);
    };
    // The file stays exactly as it is; this run loads what it could and saves nothing.
    auto keep = [&](const std::string& what, const std::string& reason) {
        Log::Warn(Str("store: ", what, " (", reason, "); it is left as it is and nothing is saved this run"));
        result.notices.push_back(Str("Your save file could not be used (", reason,
                                     "). It was left as it is: the game will run, but nothing will be "
                                     "saved. Start the game again once this is mended."));
        store->BecomeReadOnly(Str("the save file could not be used (", reason, ")"));
        return finish();
    };

    std::string error;
    if (!EnsureDataDir(data_dir, &error)) {
        Log::Warn(Str("store: save folder ", data_dir, " unusable: ", error));
        result.notices.push_back(Str("Your save folder could not be used (", error,
                                     "): the game will run, but nothing will be saved."));
        store->BecomeReadOnly("the save folder could not be used");
        return finish();
    }

    // No lock, no writing: without it two copies could overwrite each other's money.
    bool read_only = false;
    const std::filesystem::path lock_path = data_dir / kLockName;
    std::string lock_error;
    const int fd = TakeLock(lock_path, &read_only, &lock_error);
    if (fd == -2) {
        Log::Warn(Str("store: ", lock_path, " is held by another copy of the game"));
        result.already_running = true;
        result.notices.push_back(Str("Torque Street is already running with this save folder (",
                                     data_dir.string(), "). Close the other copy first."));
        return result;
    }
    if (fd >= 0) store->lock_fd_ = fd;
    if (fd == -1) {
        Log::Warn(Str("store: cannot lock ", lock_path, " (", lock_error, "); nothing is saved this run"));
        result.notices.push_back(Str("The save folder's lock ", lock_path.string(), " cannot be taken (",
                                     lock_error, "): the game will run, but nothing will be saved."));
        store->BecomeReadOnly("the save folder's lock cannot be taken");
        std::string reason;
        if (PathTaken(file) && !IsLink(file)) store->Attach(file, true, &reason);
        return finish();
    }

    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        if (IsLink(file.string() + suffix))
            return keep(Str(file.string(), suffix, " is a link"),
                        Str(kFileName, suffix, " is a link, and the game does not follow links out of its "
                                               "save folder"));

    auto not_writable = [](const std::filesystem::path& path) {
        return access(path.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS);
    };
    if (not_writable(data_dir) || (PathTaken(file) && not_writable(file))) read_only = true;

    if (!read_only) {
        std::string reason;
        AttachResult attached = store->Attach(file, false, &reason);
        if (attached == AttachResult::Kept) return keep(Str(file.string(), " could not be used"), reason);
        if (attached == AttachResult::Bad) {
            std::filesystem::path kept;
            std::string move_error;
            if (!MoveAside(file, &kept, &move_error)) {
                Log::Error(Str("store: ", file, " could not be read (", reason, ") nor moved aside (",
                               move_error, ")"));
                result.notices.push_back(Str("Your save file could not be read (", reason,
                                             ") and could not be moved aside; it was left as it is, and "
                                             "nothing will be saved."));
                store->BecomeReadOnly("the save file could not be read");
                return finish();
            }
            Log::Warn(Str("store: ", file, " could not be read (", reason, "); moved to ", kept));
            result.notices.push_back(Str("Your save file could not be read (", reason, "); it was kept as ",
                                         kept.filename().string(), " and a new one was started."));
            attached = store->Attach(file, false, &reason);
            if (attached == AttachResult::Bad || attached == AttachResult::Kept) {
                Log::Error(Str("store: could not start ", file, ": ", reason));
                result.notices.push_back(Str("A new save file could not be started (", reason,
                                             "): the game will run, but nothing will be saved."));
                store->BecomeReadOnly("a new save file could not be started");
                return finish();
            }
        }
        if (attached == AttachResult::ReadOnly) read_only = true;
    }

    if (read_only) {
        Log::Warn(Str("store: ", data_dir, " is read-only; nothing will be saved this run"));
        result.notices.push_back(kReadOnlyNotice);
        store->BecomeReadOnly("the save folder is read-only");
        std::string reason;
        if (PathTaken(file) && store->Attach(file, true, &reason) != AttachResult::Ok) {
            Log::Warn(Str("store: ", file, " could not be read (", reason, ")"));
            result.notices.push_back(
                Str("Your save file could not be read (", reason, "); it was left as it is."));
        }
    }
    return finish();
}

PersistentStore::~PersistentStore() {
    if (writer_.joinable()) {
        // A normal end saves everything; a file held by another program gets a few more tries.
        for (int attempt = 0; !Flush() && attempt < 5; ++attempt)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        StopWriter();
    }
    Detach();
    if (lock_fd_ >= 0) ::close(lock_fd_);
}

void PersistentStore::Put(std::string_view key, StoreValue value) {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        it = entries_.emplace(std::string(key), Entry{std::move(value)}).first;
    } else {
        it->second.value = std::move(value);
        it->second.present = true;
    }
    if (!it->second.queued) {
        it->second.queued = true;
        queued_.push_back(&*it);
    }
}

void PersistentStore::WriteInt(std::string_view key, int value) {
    Put(key, StoreValue(std::in_place_type<int32_t>, value));
}

void PersistentStore::WriteFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        Log::Warn(Str("store: refused to save NaN for \"", key, "\"; it keeps its old value"));
        return;
    }
    Put(key, StoreValue(std::in_place_type<float>, value));
}

void PersistentStore::WriteString(std::string_view key, std::string_view value) {
    Put(key, StoreValue(std::in_place_type<std::string>, value));
}

void PersistentStore::DeleteAll() {
    for (auto& [key, entry] : entries_) {
        entry.present = false;
        entry.queued = false;
        entry.value = 0;  // lets go of a text's memory
    }
    queued_.clear();
    clear_queued_ = true;
}

bool PersistentStore::DropForReadOnly() {
    for (auto* row : queued_) row->second.queued = false;
    queued_.clear();
    clear_queued_ = false;
    if (!read_only_ || read_only_reported_) return true;
    read_only_reported_ = true;
    std::lock_guard lock(mutex_);
    last_error_ = Str(kSaveFailed, read_only_reason_, ".");
    return false;
}

// The frame's whole share of saving: the queued rows copied into the reused outbox (no lock held,
// no allocation once the slots exist), then, under the lock, one swap with the writer's empty inbox.
// Only when the writer has not yet taken the last hand-off (a commit slower than a frame) are the
// rows appended to it instead. Returns with the lock held, so the caller decides how the writer learns
// of it.
uint64_t PersistentStore::HandOff(std::unique_lock<std::mutex>& lock) {
    size_t rows = 0;
    for (auto* node : queued_) {
        if (rows < outbox_.size()) {
            outbox_[rows].key = &node->first;
            outbox_[rows].value = node->second.value;
        } else {
            outbox_.push_back(Row{&node->first, node->second.value});
        }
        ++rows;
        node->second.queued = false;
    }
    queued_.clear();
    const bool clear = std::exchange(clear_queued_, false);

    lock.lock();
    // Rows handed over before a DeleteAll and not yet taken would only be deleted again.
    if (clear) {
        inbox_rows_ = 0;
        inbox_clear_ = true;
    }
    if (inbox_rows_ == 0) {
        inbox_.swap(outbox_);
        inbox_rows_ = rows;
    } else {
        if (inbox_.size() < inbox_rows_ + rows) inbox_.resize(inbox_rows_ + rows);
        for (size_t i = 0; i < rows; ++i) {
            inbox_[inbox_rows_ + i].key = outbox_[i].key;
            inbox_[inbox_rows_ + i].value = outbox_[i].value;
        }
        inbox_rows_ += rows;
    }
    return ++handed_;
}

bool PersistentStore::CommitInBackground() {
    if (!writer_.joinable()) return HasPending() ? DropForReadOnly() : true;
    if (HasPending()) {
        std::unique_lock lock(mutex_, std::defer_lock);
        HandOff(lock);
        const bool wake = writer_asleep_;
        lock.unlock();
        if (wake) wake_writer_.notify_one();
    }
    return last_ok_.load(std::memory_order_acquire);
}

bool PersistentStore::Flush() {
    if (!writer_.joinable()) return HasPending() ? DropForReadOnly() : true;
    // Handed over even when nothing is new, so rows that failed before are tried again now.
    std::unique_lock lock(mutex_, std::defer_lock);
    const uint64_t mine = HandOff(lock);
    // With the writer idle the commit runs here: the caller waits for it either way, and waking the
    // writer and being woken by it again costs two thread switches on top of the same transaction.
    if (!committing_)
        CommitHandedOver(lock);
    else
        wake_writer_.notify_one();
    writer_done_.wait(lock, [&] { return attempted_ >= mine; });
    return last_ok_;
}

std::string PersistentStore::LastError() const {
    std::lock_guard lock(mutex_);
    return last_error_;
}

void PersistentStore::StartWriter() {
    writer_ = std::thread([this] { WriterLoop(); });
}

void PersistentStore::StopWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_writer_.notify_one();
    writer_.join();
}

void PersistentStore::WriterLoop() {
    // Rows that failed wait this long for a new hand-off before they are tried again on their own.
    constexpr auto kRetry = std::chrono::milliseconds(500);
    // After a hand-off the writer looks for the next one on its own at this pace for a while, so a
    // game writing frame after frame never pays for waking it (a few microseconds of the frame, more
    // in a virtual machine); a commit starts at most this late. Quiet for kIdlePolls looks, it sleeps
    // until woken.
    constexpr auto kPoll = std::chrono::milliseconds(4);
    constexpr int kIdlePolls = 125;
    int idle_polls = kIdlePolls;
    uint64_t seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
        auto work = [&] { return stopping_ || (attempted_ < handed_ && !committing_); };
        bool retry = false;
        if (retry_pending_) {
            writer_asleep_ = true;
            retry = !wake_writer_.wait_for(lock, kRetry, work) && !committing_;
        } else if (idle_polls < kIdlePolls) {
            writer_asleep_ = false;
            if (!wake_writer_.wait_for(lock, kPoll, work)) ++idle_polls;
        } else {
            writer_asleep_ = true;
            wake_writer_.wait(lock, work);
        }
        writer_asleep_ = false;
        if (stopping_ && attempted_ >= handed_ && !committing_) break;
        // Any hand-off, committed here or by Flush, keeps the writer looking.
        if (handed_ != seen) {
            seen = handed_;
            idle_polls = 0;
        }
        if (retry || work()) CommitHandedOver(lock);
    }
    writer_asleep_ = true;
}

// Takes everything handed over and commits it, with the lock released for the commit itself. Called
// with the lock held and no commit under way, by the writer or by Flush.
void PersistentStore::CommitHandedOver(std::unique_lock<std::mutex>& lock) {
    committing_ = true;
    const uint64_t upto = handed_;
    batch_.swap(inbox_);
    const size_t count = std::exchange(inbox_rows_, 0);
    const bool clear = std::exchange(inbox_clear_, false);
    lock.unlock();

    std::string reason;
    bool ok;
    if (unsaved_.empty() && !unsaved_clear_) {
        ok = Commit(batch_.data(), count, clear, &reason);
        if (!ok) {
            unsaved_clear_ = clear;
            for (size_t i = 0; i < count; ++i) unsaved_.insert_or_assign(batch_[i].key, batch_[i].value);
        }
    } else {
        // Earlier rows still unsaved: this batch joins them, one row per key.
        if (clear) {
            unsaved_.clear();
            unsaved_clear_ = true;
        }
        for (size_t i = 0; i < count; ++i) unsaved_.insert_or_assign(batch_[i].key, batch_[i].value);
        std::vector<Row> rows;
        rows.reserve(unsaved_.size());
        for (const auto& [key, value] : unsaved_) rows.push_back(Row{key, value});
        ok = Commit(rows.data(), rows.size(), unsaved_clear_, &reason);
        if (ok) {
            unsaved_.clear();
            unsaved_clear_ = false;
        }
    }
    // A text far longer than a key or a setting is not kept for reuse.
    for (size_t i = 0; i < count; ++i)
        if (auto* text = std::get_if<std::string>(&batch_[i].value); text && text->capacity() > 4096)
            batch_[i].value = 0;

    lock.lock();
    committing_ = false;
    retry_pending_ = !unsaved_.empty() || unsaved_clear_;
    attempted_ = upto;
    last_ok_.store(ok, std::memory_order_release);
    if (ok)
        last_error_.clear();
    else
        last_error_ = Str(kSaveFailed, reason, ".");
    writer_done_.notify_all();
}

bool PersistentStore::Commit(const Row* rows, size_t count, bool clear, std::string* reason) {
    if (count == 0 && !clear) return true;
    auto run = [](sqlite3_stmt* statement) {
        int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        return rc;
    };
    int rc = run(begin_);
    if (rc == SQLITE_DONE && clear) rc = run(delete_all_);
    for (size_t i = 0; i < count && rc == SQLITE_DONE; ++i) {
        const std::string& key = *rows[i].key;
        const StoreValue& value = rows[i].value;
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (const auto* i = std::get_if<int32_t>(&value)) {
            sqlite3_bind_int(upsert_, 2, *i);
        } else if (const auto* f = std::get_if<float>(&value)) {
            sqlite3_bind_double(upsert_, 2, *f);
        } else {
            const auto& text = std::get<std::string>(value);
            sqlite3_bind_text(upsert_, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        }
        rc = run(upsert_);
    }
    if (rc == SQLITE_DONE) rc = run(commit_);
    if (rc != SQLITE_DONE) {
        const std::string detail = sqlite3_errmsg(db_);
        *reason = CommitFailureReason(rc, db_);
        if (!sqlite3_get_autocommit(db_)) run(rollback_);
        if (!failure_logged_) {
            failure_logged_ = true;
            Log::Error(Str("store: commit to ", file_, " failed (", detail, "); ", count,
                           " rows are kept and tried again"));
        }
        return false;
    }
    if (failure_logged_) Log::Info(Str("store: saving to ", file_, " works again"));
    failure_logged_ = false;
    return true;
}

bool PersistentStore::BackupTo(const std::filesystem::path& target, std::string* error) {
    if (!db_) {
        *error = read_only_ ? "the save file is open read-only" : "there is no save file";
        return false;
    }
    // Everything handed to the writer is on disk before the copy starts.
    if (!Flush()) {
        *error = LastError();
        return false;
    }
    sqlite3* out = nullptr;
    int rc = sqlite3_open_v2(target.c_str(), &out, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(out, "main", db_, "main");
        if (backup) {
            rc = sqlite3_backup_step(backup, -1);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
            sqlite3_backup_finish(backup);
        } else {
            rc = sqlite3_errcode(out);
        }
    }
    if (rc != SQLITE_OK) *error = out ? sqlite3_errmsg(out) : sqlite3_errstr(rc);
    sqlite3_close(out);
    if (rc != SQLITE_OK) std::remove(target.c_str());
    return rc == SQLITE_OK;
}

std::optional<StoreValue> PersistentStore::Peek(std::string_view key) const {
    const StoreValue* value = Find(key);
    return value ? std::optional<StoreValue>(*value) : std::nullopt;
}

std::vector<std::string> PersistentStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    for (const auto& [key, entry] : entries_)
        if (entry.present) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    return keys;
}

void PersistentStore::BecomeReadOnly(std::string reason) {
    read_only_ = true;
    read_only_reason_ = std::move(reason);
}

// Only what proves the file is not a sound save of ours moves it aside; every other failure says
// nothing about the file, so it stays where it is for a later start.
PersistentStore::AttachResult PersistentStore::FromCode(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return AttachResult::Bad;
        case SQLITE_READONLY:
            return AttachResult::ReadOnly;
        default:
            return AttachResult::Kept;
    }
}

PersistentStore::AttachResult PersistentStore::Attach(const std::filesystem::path& file, bool read_only,
                                                      std::string* reason) {
    file_ = file;
    struct stat info {};
    if (stat(file.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        *reason = S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file";
        return AttachResult::Bad;
    }

    auto open_db = [&](const std::string& name, int flags) {
        // No-follow: a link named store.sqlite is never followed out of the save folder.
        int rc = sqlite3_open_v2(name.c_str(), &db_, flags | SQLITE_OPEN_NOFOLLOW, options_.vfs);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(db_, 1);
            sqlite3_busy_timeout(db_, options_.busy_timeout_ms);
            // Until the file is known to be ours, closing must not checkpoint its WAL into it: a file
            // moved aside keeps its exact bytes.
            sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        }
        return rc;
    };
    int rc =
        open_db(file.string(), read_only ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (rc == SQLITE_OK && read_only) {
        int64_t ignored = 0;
        int probe = QueryInt(db_, "SELECT count(*) FROM sqlite_schema", &ignored);
        if ((probe & 0xff) == SQLITE_CANTOPEN || IsReadOnlyCode(probe)) {
            Detach();
            rc = open_db(ImmutableUri(file), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
        }
    }
    if (rc != SQLITE_OK) {
        *reason = OpenFailureReason(rc, db_);
        Detach();
        return FromCode(rc);
    }
    // SQLite quietly opens a write-protected file read-only; it does the same with a file whose
    // header says a newer SQLite wrote it in a format this one cannot write. Only the first is a
    // read-only folder.
    auto read_only_file = [&] {
        const bool writable =
            ::access(file.c_str(), W_OK) == 0 && ::access(file.parent_path().c_str(), W_OK) == 0;
        if (!writable) return AttachResult::ReadOnly;
        *reason = "it was saved by a newer version of the game";
        return AttachResult::Bad;
    };
    if (!read_only && sqlite3_db_readonly(db_, "main") == 1) {
        Detach();
        return read_only_file();
    }

    bool fresh = false;
    AttachResult result = Validate(&fresh, reason);
    if (result == AttachResult::Ok && !fresh) result = Load(reason);
    if (result == AttachResult::Ok && !read_only) result = PrepareForWriting(fresh, reason);
    if (result == AttachResult::ReadOnly && !read_only) result = read_only_file();
    // A read-only store has everything in memory now; the file is not needed again.
    if (result != AttachResult::Ok || read_only) Detach();
    // A file kept as it is may still have been read whole: the run shows what it holds.
    if (result != AttachResult::Ok && result != AttachResult::Kept) {
        entries_.clear();
        queued_.clear();
    }
    return result;
}

PersistentStore::AttachResult PersistentStore::Validate(bool* fresh, std::string* reason) {
    auto failed = [&](int rc) {
        *reason = OpenFailureReason(rc, db_);
        return FromCode(rc);
    };
    int64_t application_id = 0, version = 0, objects = 0;
    if (int rc = QueryInt(db_, "PRAGMA application_id", &application_id); rc != SQLITE_OK) return failed(rc);
    if (int rc = QueryInt(db_, "PRAGMA user_version", &version); rc != SQLITE_OK) return failed(rc);
    if (int rc = QueryInt(db_, "SELECT count(*) FROM sqlite_schema", &objects); rc != SQLITE_OK)
        return failed(rc);
    // A missing or 0-byte file reads as an empty database: a new save.
    if (application_id == 0 && version == 0 && objects == 0) {
        *fresh = true;
        return AttachResult::Ok;
    }
    if (application_id != kApplicationId) {
        *reason = "it is not a Torque Street save file";
        return AttachResult::Bad;
    }
    if (version != kFormatVersion) {
        *reason = version > kFormatVersion
                      ? Str("it was saved by a newer version of the game (format ", version, ")")
                      : Str("it has an unknown format (", version, ")");
        return AttachResult::Bad;
    }

    {
        // Not quick_check: it passes rows out of key order, and on such a file a write can land
        // beside the old row instead of replacing it, so the old value comes back next time.
        Query check(db_, "PRAGMA integrity_check");
        int rc = check.Step();
        if (rc != SQLITE_ROW) return failed(rc);
        if (std::string verdict = check.Text(0); verdict != "ok") {
            Log::Warn(Str("store: integrity_check of ", file_, ": ", verdict));
            *reason = "it is damaged";
            return AttachResult::Bad;
        }
    }

    *reason = "its table of saved values has the wrong layout";
    {
        Query table(db_, "SELECT type, ncol, wr, strict FROM pragma_table_list('kv') WHERE schema = 'main'");
        int rc = table.Step();
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) return failed(rc);
        if (rc == SQLITE_DONE || table.Text(0) != "table" || sqlite3_column_int(table.get(), 1) != 2 ||
            sqlite3_column_int(table.get(), 2) != 1 || sqlite3_column_int(table.get(), 3) != 1)
            return AttachResult::Bad;
    }
    Query columns(db_, "SELECT name, type, pk FROM pragma_table_info('kv') ORDER BY cid");
    struct Column {
        const char* name;
        const char* type;
        int pk;
    };
    for (const Column& expected : {Column{"key", "text", 1}, Column{"value", "any", 0}}) {
        int rc = columns.Step();
        if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? AttachResult::Bad : failed(rc);
        if (columns.Text(0) != expected.name || !EqualsNoCase(columns.Text(1), expected.type) ||
            sqlite3_column_int(columns.get(), 2) != expected.pk)
            return AttachResult::Bad;
    }
    reason->clear();
    return AttachResult::Ok;
}

PersistentStore::AttachResult PersistentStore::Load(std::string* reason) {
    EntryMap loaded;
    Query rows(db_, "SELECT key, value FROM kv");
    int rc;
    while ((rc = rows.Step()) == SQLITE_ROW) {
        sqlite3_stmt* row = rows.get();
        std::string key = rows.Text(0);
        switch (sqlite3_column_type(row, 1)) {
            case SQLITE_INTEGER: {
                const int64_t wide = sqlite3_column_int64(row, 1);
                const int64_t narrow = std::clamp<int64_t>(wide, INT32_MIN, INT32_MAX);
                if (narrow != wide)
                    Log::Warn(Str("store: \"", key, "\" = ", wide, " is outside int; read as ", narrow));
                loaded.emplace(std::move(key),
                               Entry{StoreValue(std::in_place_type<int32_t>, static_cast<int32_t>(narrow))});
                break;
            }
            case SQLITE_FLOAT: {
                const double wide = sqlite3_column_double(row, 1);
                constexpr double kMax = std::numeric_limits<float>::max();
                // Infinities pass through; only finite doubles beyond float's range are clamped.
                const double narrow = std::isfinite(wide) ? std::clamp(wide, -kMax, kMax) : wide;
                if (narrow != wide)
                    Log::Warn(Str("store: \"", key, "\" = ", wide, " is outside float; read as ", narrow));
                loaded.emplace(std::move(key),
                               Entry{StoreValue(std::in_place_type<float>, static_cast<float>(narrow))});
                break;
            }
            case SQLITE_TEXT:
                loaded.emplace(std::move(key), Entry{StoreValue(rows.Text(1))});
                break;
            default:
                Log::Warn(Str("store: skipped \"", key, "\": its value is neither a number nor a text"));
                break;
        }
    }
    if (rc != SQLITE_DONE) {
        *reason = OpenFailureReason(rc, db_);
        return FromCode(rc);
    }
    entries_ = std::move(loaded);
    queued_.clear();
    return AttachResult::Ok;
}

PersistentStore::AttachResult PersistentStore::PrepareForWriting(bool fresh, std::string* reason) {
    auto failed = [&](int rc) {
        *reason = OpenFailureReason(rc, db_);
        return FromCode(rc);
    };
    {
        Query wal(db_, "PRAGMA journal_mode = WAL");
        int rc = wal.Step();
        if (rc != SQLITE_ROW) return failed(rc);
        // Some file systems cannot share the WAL index; the rollback journal is still crash-safe.
        if (std::string mode = wal.Text(0); mode != "wal")
            Log::Warn(Str("store: ", file_, " stays in journal mode ", mode, " (WAL unavailable)"));
    }
    if (int rc = sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr); rc != SQLITE_OK)
        return failed(rc);
    if (fresh) {
        const std::string create =
            Str("BEGIN IMMEDIATE; ", kCreateTable, "; PRAGMA application_id = ", kApplicationId,
                "; PRAGMA user_version = ", kFormatVersion, "; COMMIT");
        if (int rc = sqlite3_exec(db_, create.c_str(), nullptr, nullptr, nullptr); rc != SQLITE_OK) {
            AttachResult result = failed(rc);
            if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return result;
        }
    }
    struct {
        sqlite3_stmt** statement;
        const char* sql;
    } const statements[] = {
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
        {&upsert_,
         "INSERT INTO kv (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = "
         "excluded.value"},
        {&delete_all_, "DELETE FROM kv"},
    };
    for (const auto& [statement, sql] : statements) {
        if (int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
            rc != SQLITE_OK)
            return failed(rc);
    }
    if (AttachResult held = ProbeEveryValueType(reason); held != AttachResult::Ok) return held;
    // The file is ours: a clean close may fold the WAL back in.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return AttachResult::Ok;
}

// A table whose rules were edited (a CHECK, a trigger) can pass every layout check and still refuse
// what the game writes, so that every commit would fail for good. One value of each kind goes in
// and straight back out before the file is taken.
PersistentStore::AttachResult PersistentStore::ProbeEveryValueType(std::string* reason) {
    const char* probe =
        "SAVEPOINT probe; "
        "INSERT INTO kv (key, value) VALUES (char(1) || 'probe-i', 1), (char(1) || 'probe-r', 0.5), "
        "(char(1) || 'probe-t', 'x') ON CONFLICT (key) DO UPDATE SET value = excluded.value; "
        "ROLLBACK TO probe; RELEASE probe";
    int rc = sqlite3_exec(db_, probe, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return AttachResult::Ok;
    const std::string why = sqlite3_errmsg(db_);
    if (!sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "ROLLBACK TO probe; RELEASE probe", nullptr, nullptr, nullptr);
    // Only a rule of the table refusing the value says the file is not ours to use; a busy or sick
    // file says nothing about it.
    if ((rc & 0xff) != SQLITE_CONSTRAINT) {
        *reason = OpenFailureReason(rc, db_);
        return FromCode(rc);
    }
    Log::Warn(Str("store: ", file_, " refuses a test value: ", why));
    *reason = "its table of saved values refuses some of them";
    return AttachResult::Bad;
}

void PersistentStore::Detach() {
    for (sqlite3_stmt** statement : {&begin_, &commit_, &rollback_, &upsert_, &delete_all_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

}  // namespace ts
