// The store against its budgets, each beside a fair baseline in the same run: a read against a bare
// unordered_map lookup; the frame's side of 50 writes (writing them and handing them to the writer
// thread) on its own; and the commit of those 50 rows against bare SQLite running the same
// transaction on the same kind of file (WAL, synchronous=FULL, the same table, prepared statements).
// BM_FsyncBaseline shows the disk's floor for one durable commit.
// The temporary files go under $TS_BENCH_DIR when set (pick the disk the game will save to), else the
// system temp dir; a tmpfs there makes fsync free and the flush numbers optimistic.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/persistent_store.h"

namespace {

// Key families the way the garage, tuning and settings screens name them.
std::vector<std::string> RealisticKeys() {
    std::vector<std::string> keys;
    const char* bodies[] = {"Coupe", "Pickup", "Hatch", "Muscle", "Van", "Rally", "Sedan", "Roadster"};
    const char* parts[] = {"Engine", "Turbo", "Brakes", "Tires", "Suspension", "Nitro"};
    for (const char* body : bodies)
        for (const char* part : parts)
            for (int level = 0; level < 5; ++level)
                keys.push_back(ts::Str(body, "_", part, "Unlocked_", level));
    for (int car = 0; car < 20; ++car) {
        keys.push_back(ts::Str(car, "CarUnlocked"));
        keys.push_back(ts::Str(car, "Livery"));
        keys.push_back(ts::Str("Plate_Text", car));
        keys.push_back(ts::Str(car, "Color_R"));
    }
    for (const char* setting : {"Money", "Bloom", "SunShafts", "Quality", "MusicVolume", "SoundVolume",
                                "Sensitivity", "ControlType", "LastLevel", "Plate_Font"})
        keys.push_back(setting);
    return keys;
}

struct ReadFixture {
    std::vector<std::string> keys;
    std::vector<uint32_t> order;  // a shuffled walk over the keys, the same for both maps
    std::unordered_map<std::string, int> bare;
    std::unique_ptr<ts::PersistentStore> store = ts::PersistentStore::InMemory();

    ReadFixture() {
        keys = RealisticKeys();
        for (int level = 0; keys.size() < 400; ++level) keys.push_back(ts::Str("Stage", level, "_BestTime"));
        for (size_t i = 0; i < keys.size(); ++i) {
            bare[keys[i]] = static_cast<int>(i);
            store->WriteInt(keys[i], static_cast<int>(i));
        }
        store->Flush();
        std::mt19937 random(42);
        for (int i = 0; i < 4096; ++i) order.push_back(random() % keys.size());
    }
};

ReadFixture& Reads() {
    static ReadFixture fixture;
    return fixture;
}

void BM_BareMapRead(benchmark::State& state) {
    ReadFixture& f = Reads();
    size_t i = 0;
    for (auto _ : state) {
        const std::string& key = f.keys[f.order[i++ & 4095]];
        auto it = f.bare.find(key);
        int value = it == f.bare.end() ? 0 : it->second;
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_BareMapRead);

void BM_StoreReadInt(benchmark::State& state) {
    ReadFixture& f = Reads();
    size_t i = 0;
    for (auto _ : state) {
        const std::string& key = f.keys[f.order[i++ & 4095]];
        int value = f.store->ReadInt(key);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_StoreReadInt);

std::filesystem::path BenchDir() {
    const char* base = std::getenv("TS_BENCH_DIR");
    std::string pattern =
        ((base && *base) ? std::filesystem::path(base) : std::filesystem::temp_directory_path()) /
        "ts-store-bench-XXXXXX";
    return mkdtemp(pattern.data());
}

struct FileStore {
    std::filesystem::path dir = BenchDir();
    std::unique_ptr<ts::PersistentStore> store = ts::PersistentStore::Open(dir).store;
    std::vector<std::string> keys;
    FileStore() {
        for (int i = 0; i < 50; ++i) keys.push_back(ts::Str("Coupe_EngineUnlocked_", i));
    }
    ~FileStore() {
        store.reset();
        std::filesystem::remove_all(dir);
    }
};

void BM_Flush50Writes(benchmark::State& state) {
    FileStore f;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (size_t k = 0; k < f.keys.size(); ++k) {
            if (k % 2)
                f.store->WriteInt(f.keys[k], frame);
            else
                f.store->WriteFloat(f.keys[k], frame * 0.5f);
        }
        if (!f.store->Flush()) state.SkipWithError("flush failed");
    }
}
BENCHMARK(BM_Flush50Writes)->Unit(benchmark::kMicrosecond);

// The same transaction in bare SQLite: BEGIN IMMEDIATE, 50 prepared upserts, COMMIT, on a file set
// up as the store sets up its own.
void BM_BareSqliteCommit50(benchmark::State& state) {
    std::filesystem::path dir = BenchDir();
    sqlite3* db = nullptr;
    sqlite3_open((dir / "bare.sqlite").c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; CREATE TABLE kv (key TEXT PRIMARY KEY "
                 "NOT NULL, value ANY CHECK (typeof(value) = 'integer' OR typeof(value) = 'real' OR "
                 "typeof(value) = 'text')) STRICT, WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt *begin, *commit, *upsert;
    sqlite3_prepare_v3(db, "BEGIN IMMEDIATE", -1, SQLITE_PREPARE_PERSISTENT, &begin, nullptr);
    sqlite3_prepare_v3(db, "COMMIT", -1, SQLITE_PREPARE_PERSISTENT, &commit, nullptr);
    sqlite3_prepare_v3(db,
                       "INSERT INTO kv (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = "
                       "excluded.value",
                       -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
    std::vector<std::string> keys;
    for (int i = 0; i < 50; ++i) keys.push_back(ts::Str("Coupe_EngineUnlocked_", i));
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        sqlite3_step(begin);
        sqlite3_reset(begin);
        for (size_t k = 0; k < keys.size(); ++k) {
            sqlite3_bind_text(upsert, 1, keys[k].data(), static_cast<int>(keys[k].size()), SQLITE_STATIC);
            if (k % 2)
                sqlite3_bind_int(upsert, 2, frame);
            else
                sqlite3_bind_double(upsert, 2, frame * 0.5f);
            sqlite3_step(upsert);
            sqlite3_reset(upsert);
        }
        if (sqlite3_step(commit) != SQLITE_DONE) state.SkipWithError("commit failed");
        sqlite3_reset(commit);
    }
    for (sqlite3_stmt* statement : {begin, commit, upsert}) sqlite3_finalize(statement);
    sqlite3_close(db);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_BareSqliteCommit50)->Unit(benchmark::kMicrosecond);

// The frame's side: 50 writes and the hand-off to the writer thread, timed alone; the commit and a
// pause run outside the timed part, so every hand-off finds the writer asleep, as it does at 60
// frames a second.
void BM_HandOff50Writes(benchmark::State& state) {
    FileStore f;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        const auto start = std::chrono::steady_clock::now();
        for (size_t k = 0; k < f.keys.size(); ++k) {
            if (k % 2)
                f.store->WriteInt(f.keys[k], frame);
            else
                f.store->WriteFloat(f.keys[k], frame * 0.5f);
        }
        f.store->CommitInBackground();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (!f.store->Flush()) state.SkipWithError("commit failed");
        // The rest of a frame: the writer is back asleep before the next hand-off, as in the game.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}
BENCHMARK(BM_HandOff50Writes)->UseManualTime()->Unit(benchmark::kMicrosecond);

// What one durable commit costs at least on this disk: a page written and fdatasync'ed.
void BM_FsyncBaseline(benchmark::State& state) {
    std::filesystem::path dir = BenchDir();
    int fd = ::open((dir / "probe").c_str(), O_RDWR | O_CREAT, 0600);
    std::string page(4096, 'x');
    off_t offset = 0;
    for (auto _ : state) {
        if (pwrite(fd, page.data(), page.size(), offset) != static_cast<ssize_t>(page.size()))
            state.SkipWithError("write failed");
        offset = (offset + 4096) % (1 << 20);
        fdatasync(fd);
    }
    ::close(fd);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FsyncBaseline)->Unit(benchmark::kMicrosecond);

// The game's side of a frame: 50 writes reaching memory and the queue, no disk.
void BM_Queue50Writes(benchmark::State& state) {
    FileStore f;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (const std::string& key : f.keys) f.store->WriteInt(key, frame);
    }
    f.store->Flush();
}
BENCHMARK(BM_Queue50Writes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
