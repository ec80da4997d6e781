#pragma once
// Everything the game remembers between runs: one key-value store per save folder, on SQLite.
//
// Reads never touch the disk: every value is loaded into a hash map on open. Writes update the map at
// once and queue the row (one per key however often it is written). At the end of a frame
// CommitInBackground copies the queued rows into a reused vector and swaps it with the writer
// thread's under a short lock; the writer commits them in one transaction (WAL, synchronous=FULL)
// while the game goes on. Keys are not copied: a row points at its map node's key, and nodes live as
// long as the store. Flush hands over and waits for the commit (quitting, and anything that must know
// the rows are on disk); with the writer idle it runs that commit itself rather than wait on a thread. The save folder is locked: a second copy of the game on the same folder is told
// it is already running instead of overwriting the first one's money.
//
// Types: a key holds an int, a float or a text. A read asks for one type; a key last written with
// another type reads as the caller's default. Screens that share a key with different types ("Bloom" as
// the int 1 on one screen, the text "On" on another) each see only their own type, and nothing converts
// a value behind the writer's back.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace ts {

using StoreValue = std::variant<int32_t, float, std::string>;

class PersistentStore;

struct StoreOptions {
    // The SQLite file system layer to open the file through (null: the default). Tests give one
    // that fails the way a sick disk does.
    const char* vfs = nullptr;
    // How long one attempt waits for another program's lock on the file; a failed commit is tried
    // again later, so this stays short.
    int busy_timeout_ms = 100;
};

struct StoreOpenResult {
    std::unique_ptr<PersistentStore> store;  // null only when already_running
    bool already_running = false;
    bool read_only = false;
    std::vector<std::string> notices;  // one line each, for the player
};

class PersistentStore {
  public:
    // No file; Flush is a no-op that succeeds. For tests and for runs without a save folder.
    static std::unique_ptr<PersistentStore> InMemory();

    // Opens <data_dir>/store.sqlite, creating the folder and file as needed. Only a file that is not a
    // sound save of ours (not a database, another program's, damaged, a newer format) is moved aside
    // (never deleted) for a fresh one. Any other fault (the file busy or locked by another program, an
    // I/O error, a full disk, no file handles left, no permission, a link, no lock on the folder)
    // keeps the file as it is and gives a read-only store for this run: it loads what it can and
    // saves nothing. Either way the result says so in `notices`.
    static StoreOpenResult Open(const std::filesystem::path& data_dir, const StoreOptions& options = {});

    // Commits anything still queued, then releases the file and the folder lock.
    ~PersistentStore();
    PersistentStore(const PersistentStore&) = delete;
    PersistentStore& operator=(const PersistentStore&) = delete;

    int ReadInt(std::string_view key, int def = 0) const {
        const StoreValue* value = Find(key);
        const int32_t* found = value ? std::get_if<int32_t>(value) : nullptr;
        return found ? *found : def;
    }
    float ReadFloat(std::string_view key, float def = 0.f) const {
        const StoreValue* value = Find(key);
        const float* found = value ? std::get_if<float>(value) : nullptr;
        return found ? *found : def;
    }
    std::string ReadString(std::string_view key, std::string_view def = "") const {
        const StoreValue* value = Find(key);
        const std::string* found = value ? std::get_if<std::string>(value) : nullptr;
        return found ? *found : std::string(def);
    }

    void WriteInt(std::string_view key, int value);
    // A NaN is refused with a warning and the old value stays: the file only holds numbers.
    void WriteFloat(std::string_view key, float value);
    // Any bytes, kept exactly (embedded NULs and text that is not valid UTF-8 included).
    void WriteString(std::string_view key, std::string_view value);
    // Erases every key now; on disk with the next Flush, before the writes that follow it.
    void DeleteAll();

    // Hands the queued rows to the writer thread and returns at once. False when the last commit
    // failed (disk full, I/O error, another program holding the file): the writer keeps the rows and
    // tries again on later frames, and LastError has the message for the player. On a read-only store
    // the first hand-off with writes returns false with that message and drops them (they can never be
    // saved); later ones return true and stay quiet, while the values keep working in memory.
    bool CommitInBackground();
    // Hands the queued rows over and waits until the writer has committed everything handed over so
    // far (true) or failed to (false, the rows kept for a later try).
    bool Flush();
    // Rows written since the last hand-off.
    bool HasPending() const { return clear_queued_ || !queued_.empty(); }
    // "Your progress could not be saved: <reason>", or empty before any failure and once saving works
    // again.
    std::string LastError() const;
    bool ReadOnly() const { return read_only_; }

    // Commits anything queued, then copies the whole save file to `target` through SQLite's online
    // backup (a consistent snapshot even of a store in use). False with `error` set when the store has
    // no file or the copy failed; a half-written target is removed.
    bool BackupTo(const std::filesystem::path& target, std::string* error);

    // The stored value with its type, for automation and tests.
    std::optional<StoreValue> Peek(std::string_view key) const;
    // Every key, sorted, for debugging dumps.
    std::vector<std::string> Keys() const;

  private:
    struct Entry {
        StoreValue value;
        // False once DeleteAll has erased the key. The node itself stays for the store's life, so the
        // key text that rows on their way to disk point at never moves or goes away; a save has a
        // bounded set of key names, so the kept nodes are bounded too.
        bool present = true;
        bool queued = false;
    };
    // Lets a string_view find a std::string key without building one.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
    };
    using EntryMap = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;
    // A row on its way to disk. The key is the entries_ node's own text, shared rather than copied.
    struct Row {
        const std::string* key = nullptr;
        StoreValue value;
    };
    // Ok: the file is ours and open. Bad: it is not a sound save of ours, and may be moved aside.
    // Kept: it could not be used this time (busy, I/O, full, permissions...), and is left alone.
    // ReadOnly: the file or its folder cannot be written.
    enum class AttachResult { Ok, Bad, Kept, ReadOnly };

    PersistentStore() = default;
    static AttachResult FromCode(int rc);

    const StoreValue* Find(std::string_view key) const {
        auto it = entries_.find(key);
        return it == entries_.end() || !it->second.present ? nullptr : &it->second.value;
    }
    void Put(std::string_view key, StoreValue value);
    AttachResult Attach(const std::filesystem::path& file, bool read_only, std::string* reason);
    AttachResult Validate(bool* fresh, std::string* reason);
    AttachResult Load(std::string* reason);
    AttachResult ProbeEveryValueType(std::string* reason);
    AttachResult PrepareForWriting(bool fresh, std::string* reason);
    void Detach();
    void BecomeReadOnly(std::string reason);
    bool DropForReadOnly();
    uint64_t HandOff(std::unique_lock<std::mutex>& lock);
    void CommitHandedOver(std::unique_lock<std::mutex>& lock);
    void StartWriter();
    void StopWriter();
    void WriterLoop();
    bool Commit(const Row* rows, size_t count, bool clear, std::string* reason);

    EntryMap entries_;
    // Rows to hand off; they point into entries_, whose nodes stay put until erased (DeleteAll clears
    // both). One slot per key however often it is written.
    std::vector<EntryMap::value_type*> queued_;
    bool clear_queued_ = false;

    bool read_only_ = false;
    std::string read_only_reason_;
    bool read_only_reported_ = false;
    std::filesystem::path file_;
    StoreOptions options_;

    // The frame's rows as the hand-off copies them, outside the lock; the vector is then swapped with
    // the writer's inbox, and the one that comes back keeps its slots (and their texts' memory).
    std::vector<Row> outbox_;

    // Shared with the writer thread, under mutex_.
    mutable std::mutex mutex_;
    std::condition_variable wake_writer_;
    std::condition_variable writer_done_;
    // The rows handed over and not yet taken: the first inbox_rows_ of inbox_.
    std::vector<Row> inbox_;
    size_t inbox_rows_ = 0;
    bool inbox_clear_ = false;
    uint64_t handed_ = 0;      // hand-offs so far
    uint64_t attempted_ = 0;   // the last hand-off a commit has been tried for
    // A commit is under way, on the writer thread or in Flush on the caller's. Whoever set it owns
    // batch_, unsaved_, failure_logged_ and the statements until it is cleared.
    bool committing_ = false;
    // The writer waits with no timeout (or for a retry), so a hand-off must wake it. While it is
    // looking for work on its own every few milliseconds, a hand-off leaves it be.
    bool writer_asleep_ = true;
    bool retry_pending_ = false;  // unsaved_ holds rows
    std::atomic<bool> last_ok_{true};  // read by the frame without the lock
    bool stopping_ = false;
    std::string last_error_;
    std::thread writer_;

    // The committer's own (see committing_): the rows it is committing, and rows that failed to
    // commit, one per key, tried again later.
    std::vector<Row> batch_;
    std::unordered_map<const std::string*, StoreValue> unsaved_;
    bool unsaved_clear_ = false;
    bool failure_logged_ = false;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_all_ = nullptr;
    int lock_fd_ = -1;
};

}  // namespace ts
