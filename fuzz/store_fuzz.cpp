// A save file as it might be found after a crash, a bad disk or a player's editing: written as
// store.sqlite in a scratch folder and opened. Whatever it held, the game must get a store it can
// write to (or a message saying why not), and what it commits must be there when the folder is
// opened again.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/log.h"
#include "platform/store/persistent_store.h"

namespace {

// tmpfs when there is one: every commit syncs, and a synced write to a real disk would make each
// input take milliseconds.
std::filesystem::path ScratchFolder() {
    std::error_code ec;
    std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0
            ? std::filesystem::path("/dev/shm")
            : std::filesystem::temp_directory_path();
    std::string pattern = (base / "ts-store-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path root = [] {
        ts::Log::SetEcho(false);
        return ScratchFolder();
    }();
    const std::filesystem::path dir = root / "save";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        std::ofstream out(dir / "store.sqlite", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        ts::StoreOpenResult opened = ts::PersistentStore::Open(dir);
        if (!opened.store || opened.already_running) std::abort();
        // A file SQLite will only read (a newer format's header, say) gives a store that saves
        // nothing; the player must be told.
        if (opened.read_only) {
            if (opened.notices.empty()) std::abort();
            return 0;
        }
        ts::PersistentStore& store = *opened.store;
        for (const std::string& key : store.Keys()) {
            (void)store.Peek(key);
            store.WriteString(key, store.ReadString(key, "x"));
        }
        store.WriteInt("Money", 4242);
        store.WriteString("Plate_Text0", std::string("A\0B", 3));
        // A file the store accepted but cannot commit to (its table's rules edited, say) must at
        // least tell the player; the writes then stay in memory for the run.
        if (!store.Flush()) {
            if (store.LastError().rfind("Your progress could not be saved", 0) != 0) std::abort();
            return 0;
        }
    }
    ts::StoreOpenResult reopened = ts::PersistentStore::Open(dir);
    if (!reopened.store || !reopened.notices.empty()) std::abort();  // our own file must read back clean
    if (reopened.store->ReadInt("Money") != 4242) std::abort();
    if (reopened.store->ReadString("Plate_Text0") != std::string("A\0B", 3)) std::abort();
    return 0;
}
