// Faults that say nothing about the save file itself (another program holding it, a sick or full
// disk, no file handles, links, a lock that cannot be taken): the file is kept exactly as it is, the
// run is read-only and says why, and a later start with the fault gone finds the save whole.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include "platform/core/log.h"
#include "platform/store/persistent_store.h"
#include "tests/platform/store/store_test_util.h"

namespace ts {
namespace {

using testing::ReadBytes;
using testing::RunInChild;
using testing::Sql;
using testing::TempDir;

// A file system layer over the default one that fails as a sick disk does: opens refused with an
// errno, reads that report an I/O error, or writes that find the disk full.
struct Fault {
    enum Kind { None, OpenFails, ReadFails, DiskFull } kind = None;
    int open_errno = 0;
};
// The callbacks below are plain functions without captures, so they read the fault from this
// global. They look at it on each call, which lets a test fail one Open and then clear the fault
// while the store is still alive.
Fault g_fault;

// SQLite knows only the base part, and Real casts its pointer back to FaultFile, so base must stay
// the first member. The real pointer leads to the default layer's own file object, which lies
// straight after this struct in memory.
struct FaultFile {
    sqlite3_file base;
    sqlite3_file* real;
};
sqlite3_vfs* RealVfs() {
    // A null name asks for the default layer. FaultVfs registers its own layer as non-default, so
    // stores opened without a vfs name keep the normal file system and the wrapper cannot end up
    // wrapping itself.
    static sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
    return real;
}
sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<FaultFile*>(f)->real;
}

// SQLite's table of file operations is filled by position, so the entries must keep the order of
// the struct. The leading 3 is the table's version; it tells SQLite that the shared-memory
// entries, which WAL uses, and the xFetch pair at the end are present. Apart from read and write,
// the entries just pass the call on to the real file.
const sqlite3_io_methods kFaultMethods = {
    3,
    [](sqlite3_file* f) {
        int rc = Real(f)->pMethods->xClose(Real(f));
        return rc;
    },
    [](sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
        if (g_fault.kind == Fault::ReadFails) return SQLITE_IOERR_READ;
        return Real(f)->pMethods->xRead(Real(f), out, n, at);
    },
    [](sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
        // Refused before a byte reaches the real file, so a write cannot change the saved bytes
        // while the fault is on.
        if (g_fault.kind == Fault::DiskFull) return SQLITE_FULL;
        return Real(f)->pMethods->xWrite(Real(f), in, n, at);
    },
    [](sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); },
    [](sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); },
    [](sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); },
    [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xLock(Real(f), lock); },
    [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xUnlock(Real(f), lock); },
    [](sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); },
    [](sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); },
    [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); },
    [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); },
    [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
    },
    [](sqlite3_file* f, int offset, int n, int flags) {
        return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
    },
    [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); },
    [](sqlite3_file* f, int remove) { return Real(f)->pMethods->xShmUnmap(Real(f), remove); },
    [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
        return Real(f)->pMethods->xFetch(Real(f), at, n, out);
    },
    [](sqlite3_file* f, sqlite3_int64 at, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), at, p); },
};

sqlite3_vfs* FaultVfs() {
    static sqlite3_vfs vfs = [] {
        // Starting from a copy keeps the default layer's other functions, such as deleting files
        // and checking whether they exist; only the name, the file size, opening and the last
        // error are replaced.
        sqlite3_vfs v = *RealVfs();
        v.zName = "fault";
        // SQLite allocates this many bytes for each file it opens: the wrapper and, behind it, the
        // default layer's object. With 8-byte pointers the wrapper takes 16 bytes, so the inner
        // object starts at offset 16.
        v.szOsFile = static_cast<int>(sizeof(FaultFile)) + RealVfs()->szOsFile;
        v.xOpen = [](sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out_flags) {
            auto* file = reinterpret_cast<FaultFile*>(f);
            // SQLite calls xClose even after a failed open if pMethods is set, so it stays null
            // until the real open has succeeded.
            file->base.pMethods = nullptr;
            if (g_fault.kind == Fault::OpenFails) return SQLITE_CANTOPEN;
            file->real = reinterpret_cast<sqlite3_file*>(file + 1);
            int rc = RealVfs()->xOpen(RealVfs(), name, file->real, flags, out_flags);
            if (rc == SQLITE_OK) file->base.pMethods = &kFaultMethods;
            return rc;
        };
        // Running out of handles and lacking permission both come back as SQLITE_CANTOPEN; this
        // errno is what tells them apart, and the tests expect a different message for each.
        v.xGetLastError = [](sqlite3_vfs*, int, char*) {
            return g_fault.kind == Fault::OpenFails ? g_fault.open_errno : 0;
        };
        return v;
    }();
    static bool registered = sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
    EXPECT_TRUE(registered);
    return &vfs;
}

// The store closes on return, so the caller finds a committed save and a free folder.
void MakeSave(const std::filesystem::path& dir) {
    auto store = PersistentStore::Open(dir).store;
    store->WriteInt("Money", 777);
    store->WriteString("Plate_Text0", "KEEP");
    ASSERT_TRUE(store->Flush());
}

// Everything in the folder by name, with a digest of its bytes; the lock and SQLite's empty WAL
// companions of a reader are left out.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name == "store.lock") continue;
        // Links are asked for first, because is_regular_file follows them and would lead to
        // reading the target instead.
        if (entry.is_symlink()) {
            files[name] = "link";
        } else if (entry.is_regular_file()) {
            const std::string bytes = ReadBytes(entry.path());
            // A WAL with content stays in the snapshot, since it can hold committed rows that are
            // not yet in store.sqlite.
            if (name.ends_with("-shm") || (name.ends_with("-wal") && bytes.empty())) continue;
            files[name] = Str(bytes.size(), " bytes, digest ", std::hash<std::string>{}(bytes));
        } else {
            files[name] = "folder";
        }
    }
    return files;
}

// Shared check for a start that could not use the save normally: a store is still handed out, it
// is read-only, exactly one notice gives the reason and warns that nothing will be saved, and a
// write followed by a flush leaves the folder equal to before. The caller must take that snapshot
// ahead of the open.
void ExpectKeptAndWhole(const std::filesystem::path& dir, const StoreOpenResult& opened,
                        const std::string& reason, const std::map<std::string, std::string>& before) {
    ASSERT_TRUE(opened.store);
    EXPECT_TRUE(opened.read_only);
    ASSERT_EQ(opened.notices.size(), 1u);
    EXPECT_NE(opened.notices[0].find(reason), std::string::npos) << opened.notices[0];
    EXPECT_NE(opened.notices[0].find("nothing will be saved"), std::string::npos) << opened.notices[0];
    opened.store->WriteInt("Money", 1);
    opened.store->Flush();
    EXPECT_EQ(Snapshot(dir), before) << "the folder was changed";
}

TEST(StoreFaultTest, AFileTheDiskOrTheSystemCannotServeIsKeptAndTheRunSavesNothing) {
    struct Case {
        const char* name;
        Fault fault;
        const char* reason;
    };
    const Case cases[] = {
        {"no file handles left", {Fault::OpenFails, EMFILE}, "too many files are open"},
        {"no permission", {Fault::OpenFails, EACCES}, "permission denied"},
        {"the disk reports read errors", {Fault::ReadFails}, "the disk reported an error"},
        {"the disk is full", {Fault::DiskFull}, "the disk is full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        MakeSave(dir.path());
        const auto before = Snapshot(dir.path());
        {
            g_fault = c.fault;
            StoreOpenResult opened = PersistentStore::Open(dir.path(), {.vfs = FaultVfs()->zName});
            // Clearing the fault before the checks means that the write in ExpectKeptAndWhole
            // meets a working disk, so an unchanged folder shows that the read-only store holds
            // back by itself.
            g_fault = {};
            ExpectKeptAndWhole(dir.path(), opened, c.reason, before);
        }
        StoreOpenResult later = PersistentStore::Open(dir.path());
        EXPECT_TRUE(later.notices.empty());
        EXPECT_EQ(later.store->ReadInt("Money"), 777);
        EXPECT_EQ(later.store->ReadString("Plate_Text0"), "KEEP");
    }
}

TEST(StoreFaultTest, AFreshFolderOnAFullDiskSaysSoAndLeavesNothingAside) {
    TempDir dir;
    // The second start meets whatever the first one left behind, and must give the same answer
    // instead of taking a leftover for a damaged save.
    for (int start = 0; start < 2; ++start) {
        g_fault = {Fault::DiskFull};
        StoreOpenResult opened = PersistentStore::Open(dir.path(), {.vfs = FaultVfs()->zName});
        g_fault = {};
        ASSERT_TRUE(opened.store);
        EXPECT_TRUE(opened.read_only);
        ASSERT_EQ(opened.notices.size(), 1u);
        EXPECT_NE(opened.notices[0].find("the disk is full"), std::string::npos) << opened.notices[0];
        EXPECT_EQ(opened.notices[0].find("could not be read"), std::string::npos) << opened.notices[0];
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".bad-"), std::string::npos) << entry.path();
    StoreOpenResult later = PersistentStore::Open(dir.path());
    EXPECT_TRUE(later.notices.empty());
    later.store->WriteInt("Money", 5);
    EXPECT_TRUE(later.store->Flush());
}

// The sqlite3 tool (or any program) on the save: a write transaction, or the file held exclusively.
TEST(StoreFaultTest, AnotherProgramHoldingTheSaveKeepsItWhole) {
    struct Case {
        const char* name;
        const char* sql;
        bool values_shown;  // a write transaction still lets the save be read
    };
    const Case cases[] = {
        {"a write transaction", "BEGIN IMMEDIATE; INSERT INTO kv VALUES ('Other', 1)", true},
        {"an exclusive lock",
         "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; INSERT INTO kv VALUES ('Other', 1)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        MakeSave(dir.path());
        const auto before = Snapshot(dir.path());
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "store.sqlite").c_str(), &other), SQLITE_OK);
        // The transaction stays open until the ROLLBACK below, so the lock is held through the
        // whole life of the store under test.
        ASSERT_EQ(sqlite3_exec(other, c.sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(other);
        {
            StoreOpenResult opened = PersistentStore::Open(dir.path(), {.busy_timeout_ms = 10});
            ASSERT_TRUE(opened.store);
            EXPECT_TRUE(opened.read_only);
            ASSERT_EQ(opened.notices.size(), 1u);
            EXPECT_NE(opened.notices[0].find("another program is using it"), std::string::npos)
                << opened.notices[0];
            // One check serves both cases: 777 must be read under the write transaction and must
            // not be read under the exclusive lock.
            EXPECT_EQ(opened.store->ReadInt("Money") == 777, c.values_shown);
        }
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        EXPECT_EQ(Snapshot(dir.path()), before);
        StoreOpenResult later = PersistentStore::Open(dir.path());
        EXPECT_TRUE(later.notices.empty());
        EXPECT_EQ(later.store->ReadInt("Money"), 777);
    }
}

// Another program taking the write lock mid-game: the frame never waits, the rows wait in the writer,
// the player is told once, and they land when the file is free again.
TEST(StoreFaultTest, WritesBlockedByAnotherProgramAreKeptAndLandLater) {
    TempDir dir;
    MakeSave(dir.path());
    StoreOpenResult opened = PersistentStore::Open(dir.path(), {.busy_timeout_ms = 10});
    ASSERT_TRUE(opened.notices.empty());
    PersistentStore& store = *opened.store;
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "store.sqlite").c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once without changing a row, so the store cannot
    // commit until the COMMIT below ends it.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.WriteInt("Money", 800);
    store.CommitInBackground();
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(store.LastError(),
              "Your progress could not be saved: another program is using the save file; the game keeps "
              "trying.");
    // This writes the same key as the blocked 800, and the final SQL check shows that the later
    // value wins.
    store.WriteInt("Money", 801);
    EXPECT_FALSE(store.Flush());
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(store.Flush());
    EXPECT_TRUE(store.LastError().empty());
    EXPECT_EQ(Sql(dir / "store.sqlite", "SELECT value FROM kv WHERE key = 'Money'"), "801");
}

// A lock that cannot be taken means no writing: a second copy could not be told apart from none.
TEST(StoreFaultTest, NoLockNoWriting) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"the lock is a folder", [](const auto& dir) { std::filesystem::create_directory(dir / "store.lock"); },
         "it is a folder"},
        {"the lock is a dangling link",
         [](const auto& dir) { std::filesystem::create_symlink(dir / "elsewhere" / "lock", dir / "store.lock"); },
         "it is a link"},
        {"the lock is a pipe", [](const auto& dir) { ASSERT_EQ(mkfifo((dir / "store.lock").c_str(), 0600), 0); },
         "not a plain file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        MakeSave(dir.path());
        // MakeSave can leave a normal lock file behind, which must go before something else can
        // take its name.
        std::filesystem::remove(dir / "store.lock");
        c.make(dir.path());
        const auto before = Snapshot(dir.path());
        StoreOpenResult opened = PersistentStore::Open(dir.path());
        // A lock that cannot be taken must not be mistaken for one held by another copy, which
        // would be reported as already_running.
        ASSERT_FALSE(opened.already_running);
        ASSERT_TRUE(opened.store);
        EXPECT_TRUE(opened.read_only);
        ASSERT_EQ(opened.notices.size(), 1u);
        EXPECT_NE(opened.notices[0].find("lock"), std::string::npos) << opened.notices[0];
        EXPECT_NE(opened.notices[0].find(c.reason), std::string::npos) << opened.notices[0];
        EXPECT_EQ(opened.store->ReadInt("Money"), 777) << "the save is still shown";
        opened.store->WriteInt("Money", 1);
        opened.store->Flush();
        EXPECT_EQ(Snapshot(dir.path()), before);
        EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere"));
    }
}

// An unreadable lock file, as a player account (root reads anything).
TEST(StoreFaultTest, AnUnreadableLockIsNotGoneAroundEither) {
    constexpr uid_t kNobody = 65534;
    TempDir root;
    const std::filesystem::path dir = root / "save";
    MakeSave(dir);
    ASSERT_EQ(chmod((dir / "store.lock").c_str(), 0), 0);
    // As root, the child will change to another account, so the folders and files are handed over
    // to it; the lock is then unreadable because of its mode 0 and not because of who owns it.
    if (geteuid() == 0)
        for (const auto& path : {root.path(), dir, dir / "store.sqlite", dir / "store.lock"})
            ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
    const std::string bytes = ReadBytes(dir / "store.sqlite");
    int status = RunInChild([&] {
        // The group is changed first, because a process that has given up root may no longer
        // change it. Exit code 77 tells the parent to skip instead of fail.
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(77);
        StoreOpenResult opened = PersistentStore::Open(dir);
        ASSERT_TRUE(opened.store);
        EXPECT_TRUE(opened.read_only);
        ASSERT_EQ(opened.notices.size(), 1u);
        EXPECT_NE(opened.notices[0].find("lock"), std::string::npos) << opened.notices[0];
        opened.store->WriteInt("Money", 1);
        opened.store->Flush();
    });
    if (status == 77) GTEST_SKIP() << "cannot drop root privileges here";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadBytes(dir / "store.sqlite"), bytes);
}

// Links named like the save's files are never followed: their targets are never made or written.
TEST(StoreFaultTest, LinksInTheSaveFolderAreNotFollowed) {
    for (const char* name : {"store.sqlite", "store.sqlite-wal", "store.sqlite-shm"}) {
        SCOPED_TRACE(name);
        TempDir dir;
        TempDir outside;
        // For store.sqlite no save is made, so the link is all the folder holds; for the other two
        // a real save lies beside the link.
        if (std::string(name) != "store.sqlite") MakeSave(dir.path());
        std::filesystem::remove(dir / name);
        std::filesystem::create_symlink(outside / "target", dir / name);
        const auto before = Snapshot(dir.path());
        StoreOpenResult opened = PersistentStore::Open(dir.path());
        ExpectKeptAndWhole(dir.path(), opened, "is a link", before);
        // An empty folder shows that the target was not created, although opening a database
        // through a link to a missing file would ordinarily create one there.
        EXPECT_TRUE(std::filesystem::is_empty(outside.path()));
    }
}

}  // namespace
}  // namespace ts
