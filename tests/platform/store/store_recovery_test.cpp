// What the store does when the world misbehaves: crashes, damaged files, a second copy of the game,
// read-only folders and full disks.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <map>
#include <random>

#include "platform/core/log.h"
#include "platform/store/persistent_store.h"
#include "tests/platform/store/store_test_util.h"

namespace ts {
namespace {

using testing::ReadBytes;
using testing::RunInChild;
using testing::Sql;
using testing::TempDir;
using testing::WriteBytes;

// Leaves a closed save in dir holding the given number of text rows plus Money. The local store is
// destroyed on return, which frees the folder for the caller to edit or reopen. A failed ASSERT
// here leaves only this helper, so a caller that must stop has to check HasFatalFailure itself.
void MakeSave(const std::filesystem::path& dir, int rows) {
    auto store = PersistentStore::Open(dir).store;
    // The fill letter wraps after 26 rows, so row 27 holds 'b' again. With 400 rows the values
    // alone come to 80,000 bytes, enough that halving the file cuts away real data.
    for (int i = 0; i < rows; ++i)
        store->WriteString(Str("Livery_", i), std::string(200, static_cast<char>('a' + i % 26)));
    store->WriteInt("Money", 45000);
    ASSERT_TRUE(store->Flush());
}

TEST(StoreRecoveryTest, FlushedValuesSurviveAKilledProcess) {
    TempDir dir;
    // The pipe is the handshake: the child writes one byte once its flushes are done, so the kill
    // cannot land too early.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    if (child == 0) {
        auto store = PersistentStore::Open(dir.path()).store;
        for (int frame = 0; frame < 20; ++frame) {
            store->WriteInt("Money", frame * 1000);
            store->WriteString(Str("Plate_Text", frame), Str("P", frame));
            if (!store->Flush()) _exit(1);
        }
        // Written but not flushed, so it must be gone after the kill.
        store->WriteInt("Unflushed", 1);
        char byte = 1;
        if (write(ready[1], &byte, 1) != 1) _exit(1);
        // Waiting here keeps the store open until SIGKILL arrives, so its destructor gets no
        // chance to tidy up or save.
        pause();
        _exit(0);
    }
    // With the parent's write end closed, a child that exits early makes read return 0, and the
    // test fails instead of hanging.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Confirms that the signal ended the child; an _exit(1) from a failed flush would not count as
    // a crash.
    ASSERT_TRUE(WIFSIGNALED(status));

    StoreOpenResult reopened = PersistentStore::Open(dir.path());
    ASSERT_TRUE(reopened.store);
    EXPECT_TRUE(reopened.notices.empty());
    // The last of the 20 frames is number 19, so the newest flushed value is 19 * 1000.
    EXPECT_EQ(reopened.store->ReadInt("Money"), 19000);
    for (int frame = 0; frame < 20; ++frame)
        EXPECT_EQ(reopened.store->ReadString(Str("Plate_Text", frame)), Str("P", frame));
    EXPECT_FALSE(reopened.store->Peek("Unflushed").has_value());
    EXPECT_EQ(Sql(dir / "store.sqlite", "PRAGMA integrity_check"), "ok");
}

struct BadFileCase {
    // Shown through SCOPED_TRACE, so a failure names the damaged file it came from.
    const char* name;
    // Gets an empty folder and must leave something called store.sqlite in it, with no store still
    // open there.
    std::function<void(const std::filesystem::path& dir)> make;
};

TEST(StoreRecoveryTest, UnreadableFilesAreKeptAsideAndAFreshStoreStarts) {
    const std::vector<BadFileCase> cases = {
        {"random bytes",
         [](const auto& dir) {
             // The fixed seed gives the same garbage on each run, so a failure can be repeated.
             std::mt19937 random(7);
             std::string bytes(8192, '\0');
             for (char& c : bytes) c = static_cast<char>(random());
             WriteBytes(dir / "store.sqlite", bytes);
         }},
        {"truncated save",
         [](const auto& dir) {
             MakeSave(dir, 400);
             // The kept half still begins with SQLite's header, so the file looks like a database
             // while later pages are missing.
             std::filesystem::resize_file(dir / "store.sqlite",
                                          std::filesystem::file_size(dir / "store.sqlite") / 2);
         }},
        {"folder in its place",
         [](const auto& dir) {
             std::filesystem::create_directory(dir / "store.sqlite");
             // The file inside has to move along with the folder; the byte comparison below looks
             // for it under the new folder name.
             WriteBytes(dir / "store.sqlite" / "note.txt", "mine");
         }},
        {"wrong application id",
         [](const auto& dir) {
             MakeSave(dir, 3);
             // Sql returns an empty string when the statements succeed without giving a row, so ""
             // means the edit worked.
             ASSERT_EQ(Sql(dir / "store.sqlite", "PRAGMA application_id = 1234"), "");
         }},
        {"newer format",
         [](const auto& dir) {
             MakeSave(dir, 3);
             ASSERT_EQ(Sql(dir / "store.sqlite", "PRAGMA user_version = 2"), "");
         }},
        // The saved rows (texts and an integer) still pass the edited rule, so only writing a
        // fraction would have shown it: every later commit holding one would fail.
        {"a table rule that refuses the game's values",
         [](const auto& dir) {
             MakeSave(dir, 3);
             // The tripled quotes are SQL escapes: '''real''' is the text 'real' with its quotes,
             // which is swapped for 'blob' inside the stored definition of kv. Writing to
             // sqlite_schema is refused unless writable_schema is on.
             ASSERT_EQ(Sql(dir / "store.sqlite",
                           "PRAGMA writable_schema = ON; UPDATE sqlite_schema SET sql = replace(sql, "
                           "'''real''', '''blob''') WHERE name = 'kv'"),
                       "");
         }},
        {"written by a newer SQLite in a format this one cannot write",
         [](const auto& dir) {
             MakeSave(dir, 3);
             std::string bytes = ReadBytes(dir / "store.sqlite");
             ASSERT_GT(bytes.size(), 20u);
             // SQLite opens a file with an unknown write version as read-only. The rows would load
             // but could not be saved, so the store has to set such a file aside too.
             bytes[18] = 3;  // the file format's write version
             WriteBytes(dir / "store.sqlite", bytes);
         }},
        {"our id but no kv table",
         [](const auto& dir) {
             // A table called kv does exist here. The id and format number are filled in as well,
             // which leaves the table's definition to give the file away.
             ASSERT_EQ(Sql(dir / "store.sqlite",
                           "PRAGMA application_id = 1414747218; PRAGMA user_version = 1; "
                           "CREATE TABLE kv (key TEXT PRIMARY KEY, value TEXT)"),
                       "");
         }},
        {"another program's database, with its WAL not yet folded in",
         [](const auto& dir) {
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open((dir / "store.sqlite").c_str(), &db), SQLITE_OK);
             ASSERT_EQ(sqlite3_exec(db,
                                    "PRAGMA journal_mode = WAL; CREATE TABLE recipes (name TEXT); "
                                    "INSERT INTO recipes VALUES ('soup')",
                                    nullptr, nullptr, nullptr),
                       SQLITE_OK);
             // Closing the last connection normally folds the WAL into the main file and deletes
             // it. This switch leaves it on disk, so the recipes data is split over two files that
             // must be moved together.
             sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
             sqlite3_close(db);
             ASSERT_TRUE(std::filesystem::exists(dir / "store.sqlite-wal"));
         }},
    };
    for (const BadFileCase& bad : cases) {
        SCOPED_TRACE(bad.name);
        TempDir dir;
        bad.make(dir.path());
        // An ASSERT inside a case's lambda returns only from that lambda, so the loop has to stop
        // the test itself.
        if (::testing::Test::HasFatalFailure()) return;
        std::map<std::string, std::string> before;  // file name -> bytes, for everything the case made
        // Recursive because of the folder case, where the only bytes to compare are one level
        // down.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
            if (entry.is_regular_file())
                before[std::filesystem::relative(entry.path(), dir.path()).string()] =
                    ReadBytes(entry.path());

        StoreOpenResult opened = PersistentStore::Open(dir.path());
        ASSERT_TRUE(opened.store);
        EXPECT_FALSE(opened.read_only);
        // One notice for the whole incident, even when a WAL was moved along with the main file.
        ASSERT_EQ(opened.notices.size(), 1u);
        EXPECT_NE(opened.notices[0].find("Your save file could not be read ("), std::string::npos)
            << opened.notices[0];
        EXPECT_NE(opened.notices[0].find("it was kept as store.sqlite.bad-"), std::string::npos)
            << opened.notices[0];
        EXPECT_TRUE(opened.store->Keys().empty());

        // Every byte is still there, renamed: "store.sqlite-wal" became "store.sqlite.bad-<stamp>-wal".
        std::string kept;
        // Finds the new base name. The -wal and -shm companions share the prefix and are passed
        // over, because the names below are built from the main file's name.
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            if (entry.path().filename().string().starts_with("store.sqlite.bad-") &&
                !entry.path().filename().string().ends_with("-wal") &&
                !entry.path().filename().string().ends_with("-shm"))
                kept = entry.path().filename().string();
        ASSERT_FALSE(kept.empty());
        for (const auto& [name, bytes] : before) {
            // The lock file is the store's own, and -shm is only SQLite's index of the WAL, rebuilt by
            // readers.
            if (name == "store.lock" || name.ends_with("-shm")) continue;
            std::string moved = name;
            // Swaps only the leading "store.sqlite", so "store.sqlite/note.txt" becomes the kept
            // name followed by "/note.txt", and a "-wal" ending is carried over. Names in the
            // snapshot must therefore start with "store.sqlite".
            moved.replace(0, std::string("store.sqlite").size(), kept);
            const std::string after = ReadBytes(dir / moved);
            EXPECT_TRUE(after == bytes) << name << " (" << bytes.size() << " bytes) became " << moved << " ("
                                        << after.size() << " bytes) with other contents";
        }

        opened.store->WriteInt("Money", 7);
        EXPECT_TRUE(opened.store->Flush());
        // The first store must be gone before the next Open, which would otherwise be turned away
        // as a second copy.
        opened.store.reset();
        StoreOpenResult again = PersistentStore::Open(dir.path());
        // The replacement is an ordinary save: reopening it raises no notice and sets nothing
        // aside.
        EXPECT_TRUE(again.notices.empty());
        EXPECT_EQ(again.store->ReadInt("Money"), 7);
    }
}

TEST(StoreRecoveryTest, AnEmptyFileIsANewSave) {
    TempDir dir;
    // SQLite takes a zero-length file for an empty database, so there is nothing to rescue and no
    // reason to alarm the player.
    WriteBytes(dir / "store.sqlite", "");
    StoreOpenResult opened = PersistentStore::Open(dir.path());
    EXPECT_TRUE(opened.notices.empty());
    opened.store->WriteInt("Money", 5);
    EXPECT_TRUE(opened.store->Flush());
}

TEST(StoreRecoveryTest, ASecondCopyOnTheSameFolderIsTurnedAway) {
    TempDir dir;
    StoreOpenResult first = PersistentStore::Open(dir.path());
    first.store->WriteInt("Money", 100);
    ASSERT_TRUE(first.store->Flush());

    // Both opens come from this one process, so the lock must hold between two opens and not just
    // between two processes.
    StoreOpenResult second = PersistentStore::Open(dir.path());
    EXPECT_TRUE(second.already_running);
    EXPECT_FALSE(second.store);
    ASSERT_EQ(second.notices.size(), 1u);
    EXPECT_EQ(second.notices[0], "Torque Street is already running with this save folder (" +
                                     dir.path().string() + "). Close the other copy first.");

    // The refused open must not have disturbed the first store, which still has to save.
    first.store->WriteInt("Money", 200);
    EXPECT_TRUE(first.store->Flush());
    // Destroying the store releases the folder, so the third Open succeeds.
    first.store.reset();
    StoreOpenResult third = PersistentStore::Open(dir.path());
    ASSERT_TRUE(third.store);
    EXPECT_EQ(third.store->ReadInt("Money"), 200);
}

// A folder the player cannot write to. chmod does not stop root, so as root the child drops to the
// "nobody" account first.
TEST(StoreRecoveryTest, AReadOnlyFolderLoadsAndSavesNothing) {
    constexpr uid_t kNobody = 65534;
    TempDir root;
    // The folder does not exist yet; MakeSave relies on Open to create it.
    const std::filesystem::path dir = root / "save";
    MakeSave(dir, 3);
    const std::string bytes = ReadBytes(dir / "store.sqlite");
    if (geteuid() == 0) {
        // mkdtemp makes the root folder with mode 0700, so the child could not even reach the save
        // inside unless it owned the root as well.
        for (const auto& path : {root.path(), dir, dir / "store.sqlite", dir / "store.lock"})
            ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
    }
    // Mode 0500 allows listing and entering the folder but not creating or deleting files in it.
    ASSERT_EQ(chmod(dir.c_str(), 0500), 0);

    int status = RunInChild([&] {
        // The group must change first, since after setuid the process may no longer change it.
        // Exit code 77 is neither the 0 nor the 1 that RunInChild uses for test results, so the
        // parent can tell a skip from a failure.
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(77);
        StoreOpenResult opened = PersistentStore::Open(dir);
        ASSERT_TRUE(opened.store);
        EXPECT_TRUE(opened.read_only);
        ASSERT_EQ(opened.notices.size(), 1u);
        EXPECT_EQ(opened.notices[0],
                  "Your save folder is read-only: the game will run, but nothing will be saved.");
        PersistentStore& store = *opened.store;
        EXPECT_EQ(store.ReadInt("Money"), 45000);

        store.WriteInt("Money", 1);
        EXPECT_EQ(store.ReadInt("Money"), 1) << "the game keeps working for this run";
        EXPECT_FALSE(store.Flush());
        EXPECT_EQ(store.LastError(), "Your progress could not be saved: the save folder is read-only.");
        store.WriteInt("Money", 2);
        // True here does not mean the value was saved: the pending row is dropped, and the
        // comparison at the end shows the file unchanged.
        EXPECT_TRUE(store.Flush()) << "said once, then quiet";
        EXPECT_FALSE(store.HasPending());
    });
    if (status == 77) GTEST_SKIP() << "cannot drop root privileges here";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadBytes(dir / "store.sqlite"), bytes);
}

// RLIMIT_FSIZE stands in for a full disk: writes past the limit fail (SIGXFSZ ignored).
TEST(StoreRecoveryTest, AFailedCommitKeepsTheRowsForTheNextFlush) {
    TempDir dir;
    // The signal setting and the size limit apply to a whole process, so a child takes them and
    // the other tests are unaffected.
    int status = RunInChild([&] {
        // By default SIGXFSZ kills the process. Ignored, it lets the write fail with an error that
        // the store can handle.
        signal(SIGXFSZ, SIG_IGN);
        auto store = PersistentStore::Open(dir.path()).store;
        store->WriteInt("Money", 1);
        ASSERT_TRUE(store->Flush());

        rlimit original{};
        getrlimit(RLIMIT_FSIZE, &original);
        rlimit tight = original;
        // Only the soft limit drops, which lets the process raise it again later without
        // privileges. The Livery text is 1 MiB, 16 times this limit, so the commit cannot fit.
        tight.rlim_cur = 64 * 1024;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
        LogCapture log;
        store->WriteInt("Money", 2);
        store->WriteString("Livery", std::string(1 << 20, 'L'));
        EXPECT_FALSE(store->Flush());
        EXPECT_TRUE(store->LastError().starts_with("Your progress could not be saved: "))
            << store->LastError();
        // The same rows are tried again and fail again, but this second failure must add no log
        // line.
        EXPECT_FALSE(store->Flush());
        EXPECT_EQ(store->ReadInt("Money"), 2);
        int failures = 0;
        // The comparison counts as 0 or 1, so the sum is the number of lines that mention
        // "failed".
        for (const auto& line : log.Lines()) failures += line.find("failed") != std::string::npos;
        EXPECT_EQ(failures, 1) << "logged once, not every frame";

        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &original), 0);
        // Nothing was written since the failure, so what this saves are the rows kept from the
        // failed commits.
        EXPECT_TRUE(store->Flush());
        EXPECT_FALSE(store->HasPending());
        EXPECT_TRUE(store->LastError().empty());
    });
    ASSERT_EQ(status, 0);
    // Reading from the parent proves the rows reached the disk and not just the child's memory.
    auto store = PersistentStore::Open(dir.path()).store;
    EXPECT_EQ(store->ReadInt("Money"), 2);
    EXPECT_EQ(store->ReadString("Livery").size(), 1u << 20);
    EXPECT_EQ(Sql(dir / "store.sqlite", "PRAGMA integrity_check"), "ok");
}

}  // namespace
}  // namespace ts
