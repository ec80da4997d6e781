// The store against its budgets: a read within 1.5x of a bare unordered_map lookup, and a frame's flush
// of dozens of writes well under a millisecond of work. The flush is bounded below by one fsync of the
// WAL (synchronous=FULL), so BM_FsyncBaseline shows that floor on the same disk in the same run.
// The temporary files go under $TS_BENCH_DIR when set (pick the disk the game will save to), else the
// system temp dir; a tmpfs there makes fsync free and the flush numbers optimistic.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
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
