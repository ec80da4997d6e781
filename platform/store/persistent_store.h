#pragma once
// Everything the game remembers between runs: one key-value store per save folder, on SQLite.
//
// Reads never touch the disk: every value is loaded into a hash map on open. Writes update the map at
// once and queue the row; Flush commits the queued rows in one transaction (the engine calls it at the
// end of every frame that wrote something and on quit). The file is opened exclusively: a second copy of
// the game on the same folder is told it is already running instead of overwriting the first one's
// money.
//
// Types: a key holds an int, a float or a text. A read asks for one type; a key last written with
// another type reads as the caller's default. Screens that share a key with different types ("Bloom" as
// the int 1 on one screen, the text "On" on another) each see only their own type, and nothing converts
// a value behind the writer's back.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace ts {

using StoreValue = std::variant<int32_t, float, std::string>;

class PersistentStore;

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

    // Opens <data_dir>/store.sqlite, creating the folder and file as needed. A save file that cannot be
    // read is moved aside (never deleted) and a fresh one is started; a read-only folder gives a store
    // that loads what it can and saves nothing. Either way the result says so in `notices`.
    static StoreOpenResult Open(const std::filesystem::path& data_dir);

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

    // Commits the queued rows in one transaction. False when the commit failed (disk full, I/O error):
    // the rows stay queued for the next Flush, the failure is logged once, and LastError has the
    // message for the player. On a read-only store the first Flush with writes returns false with that
    // message and drops them (they can never be saved); later ones return true and stay quiet, while
    // the values keep working in memory for the rest of the run.
    bool Flush();
    bool HasPending() const { return clear_queued_ || !queued_.empty(); }
    // "Your progress could not be saved: <reason>", or empty before any failure.
    const std::string& LastError() const { return last_error_; }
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
        bool queued = false;
    };
    // Lets a string_view find a std::string key without building one.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
    };
    using EntryMap = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;
    enum class AttachResult { Ok, Bad, ReadOnly };

    PersistentStore() = default;

    const StoreValue* Find(std::string_view key) const {
        auto it = entries_.find(key);
        return it == entries_.end() ? nullptr : &it->second.value;
    }
    void Put(std::string_view key, StoreValue value);
    AttachResult Attach(const std::filesystem::path& file, bool read_only, std::string* reason);
    AttachResult Validate(bool* fresh, std::string* reason);
    AttachResult Load(std::string* reason);
    AttachResult ProbeEveryValueType(std::string* reason);
    AttachResult PrepareForWriting(bool fresh, std::string* reason);
    void Detach();
    void BecomeReadOnly(std::string reason);
    bool Commit();

    EntryMap entries_;
    // Rows to commit; they point into entries_, whose nodes stay put until erased (DeleteAll clears
    // both). One slot per key however often it is written, so a failing disk never grows the queue.
    std::vector<EntryMap::value_type*> queued_;
    bool clear_queued_ = false;

    bool read_only_ = false;
    std::string read_only_reason_;
    bool read_only_reported_ = false;
    bool failure_logged_ = false;
    std::string last_error_;
    std::filesystem::path file_;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_all_ = nullptr;
    int lock_fd_ = -1;
};

}  // namespace ts
