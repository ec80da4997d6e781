/*
 * Exercises the key-value store that holds the game's progress, on disk and in memory. Writes
 * first change what the readers see; Flush or CommitInBackground then passes them on to be saved,
 * and closing the store commits what is left. The disk tests therefore write in an inner scope or
 * through a temporary, let that store close, and open the same folder again to see what was really
 * saved. That order matters, as one store must be gone before the next can open the folder
 * cleanly. Some checks go round the store with plain SQL on the file.
 */
#include "platform/store/persistent_store.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <chrono>
#include <limits>
#include <map>
#include <random>
#include <thread>

#include "platform/core/log.h"
#include "tests/platform/store/store_test_util.h"

namespace ts {
namespace {

using testing::Sql;
using testing::TempDir;

// Opens the folder and expects a start with nothing to report: no other copy running, writing
// allowed, no notices. The message that calls front() is evaluated only when the check fails, and
// then the list is not empty.
std::unique_ptr<PersistentStore> OpenClean(const std::filesystem::path& dir) {
    StoreOpenResult opened = PersistentStore::Open(dir);
    EXPECT_FALSE(opened.already_running);
    EXPECT_FALSE(opened.read_only);
    EXPECT_TRUE(opened.notices.empty()) << opened.notices.front();
    return std::move(opened.store);
}

// Floats compare by bits, so -0.0 against 0.0 and NaN payloads count as different.
bool SameValue(const StoreValue& a, const StoreValue& b) {
    // The index tells which type is held, so int 0 and float 0.0 differ here, and
    // std::get<float>(b) below cannot throw.
    if (a.index() != b.index()) return false;
    if (const float* f = std::get_if<float>(&a))
        return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(b));
    return a == b;
}

std::string Describe(const StoreValue& value) {
    if (const auto* i = std::get_if<int32_t>(&value)) return Str("int ", *i);
    if (const auto* f = std::get_if<float>(&value))
        return Str("float ", *f, " (bits ", std::hex, std::bit_cast<uint32_t>(*f), ")");
    return Str("text of ", std::get<std::string>(value).size(), " bytes");
}

struct Row {
    std::string key;
    StoreValue value;
};

TEST(PersistentStoreTest, ValuesSurviveCloseAndReopenExactly) {
    using Float = std::numeric_limits<float>;
    // Edge values for the three types come first, then awkward keys. Strings with a NUL inside
    // need their length spelled out, because a literal alone would end there: be\0fore is 7 bytes
    // but would be taken as 2.
    const std::vector<Row> rows = {
        {"Money", INT32_MAX},
        {"Debt", INT32_MIN},
        {"Zero", 0},
        {"NegativeZero", -0.0f},
        {"PositiveZero", 0.0f},
        {"Top", Float::infinity()},
        {"Bottom", -Float::infinity()},
        {"Smallest", FLT_MIN},
        {"Denormal", Float::denorm_min()},
        {"Largest", FLT_MAX},
        {"Empty", std::string()},
        {"Plate_Text3", std::string("\xF0\x9F\x9A\x97 ZNK42")},  // a 4-byte character (car emoji)
        {"WithNul", std::string("be\0fore", 7)},
        {"NotUtf8", std::string("\xFF\xFE\xC0")},
        {"'; DROP TABLE kv; --", 7},
        {"key with spaces and \"quotes\" and %_?", 1.5f},
        {std::string("nul\0key", 7), std::string("x")},
        {"\xF0\x9F\x9A\x97", 3},
        {"3CarUnlocked", 1},
        {"3carunlocked", 2},  // keys are case-sensitive
    };
    TempDir dir;
    {
        auto store = OpenClean(dir.path());
        for (const Row& row : rows)
            std::visit(
                [&](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    // The branches that do not fit T are dropped at compile time, so each value
                    // reaches the write method of its own type with no conversion between int and
                    // float.
                    if constexpr (std::is_same_v<T, int32_t>)
                        store->WriteInt(row.key, v);
                    else if constexpr (std::is_same_v<T, float>)
                        store->WriteFloat(row.key, v);
                    else
                        store->WriteString(row.key, v);
                },
                row.value);
        ASSERT_TRUE(store->Flush());
        EXPECT_FALSE(store->HasPending());
    }
    const std::filesystem::path file = dir / "store.sqlite";
    EXPECT_EQ(Sql(file, "PRAGMA application_id"), std::to_string(0x54535452));
    EXPECT_EQ(Sql(file, "PRAGMA user_version"), "1");
    EXPECT_EQ(Sql(file, "PRAGMA journal_mode"), "wal");
    // Other tools see real numbers, not texts or blobs.
    EXPECT_EQ(Sql(file, "SELECT typeof(value) FROM kv WHERE key = 'Money'"), "integer");
    EXPECT_EQ(Sql(file, "SELECT typeof(value) FROM kv WHERE key = 'Top'"), "real");
    EXPECT_EQ(Sql(file, "SELECT typeof(value) FROM kv WHERE key = 'Plate_Text3'"), "text");

    auto store = OpenClean(dir.path());
    for (const Row& row : rows) {
        std::optional<StoreValue> read = store->Peek(row.key);
        ASSERT_TRUE(read.has_value()) << row.key;
        EXPECT_TRUE(SameValue(*read, row.value))
            << row.key << ": wrote " << Describe(row.value) << ", read " << Describe(*read);
    }
    const std::vector<std::string> keys = store->Keys();
    EXPECT_EQ(keys.size(), rows.size());
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    // -0.0 equals 0.0 under ==, so the sign bit has to be looked at. The fallback 1.f is positive,
    // so a missing key would fail here too.
    EXPECT_TRUE(std::signbit(store->ReadFloat("NegativeZero", 1.f)));
    EXPECT_EQ(store->ReadString("WithNul"), std::string("be\0fore", 7));
}

TEST(PersistentStoreTest, EachReaderSeesOnlyItsOwnType) {
    auto store = PersistentStore::InMemory();
    store->WriteInt("Bloom", 1);
    EXPECT_EQ(store->ReadInt("Bloom"), 1);
    EXPECT_EQ(store->ReadString("Bloom", "Off"), "Off");
    EXPECT_EQ(store->ReadFloat("Bloom", 0.25f), 0.25f);

    // A key holds one value of one type, so the string replaces the int and ReadInt falls back to
    // its default, 5.
    store->WriteString("Bloom", "On");
    EXPECT_EQ(store->ReadInt("Bloom", 5), 5);
    EXPECT_EQ(store->ReadString("Bloom"), "On");
    EXPECT_EQ(store->ReadInt("bloom", 9), 9);
    EXPECT_EQ(store->ReadString("Missing", "def"), "def");
    EXPECT_FALSE(store->Peek("Missing").has_value());
}

TEST(PersistentStoreTest, NanIsRefusedAndTheRestOfTheBatchIsSaved) {
    TempDir dir;
    {
        auto store = OpenClean(dir.path());
        store->WriteFloat("Volume", 0.5f);
        LogCapture log;
        // A refused write leaves the old value in place: Volume stays 0.5, while Fresh, which had
        // none, stays absent.
        store->WriteFloat("Volume", std::nanf(""));
        store->WriteFloat("Fresh", std::nanf(""));
        store->WriteInt("Money", 100);
        EXPECT_EQ(store->ReadFloat("Volume"), 0.5f);
        EXPECT_FALSE(store->Peek("Fresh").has_value());
        EXPECT_TRUE(log.Contains("\"Volume\"")) << "the warning names the key";
        EXPECT_TRUE(log.Contains("\"Fresh\""));
        EXPECT_TRUE(store->Flush());
    }
    auto store = OpenClean(dir.path());
    EXPECT_EQ(store->ReadFloat("Volume"), 0.5f);
    EXPECT_EQ(store->ReadInt("Money"), 100);
    EXPECT_FALSE(store->Peek("Fresh").has_value());
}

TEST(PersistentStoreTest, DeleteAllKeepsTheWritesAroundItInOrder) {
    TempDir dir;
    {
        auto store = OpenClean(dir.path());
        store->WriteInt("Money", 45000);
        store->WriteString("Plate_Text3", "ABC");
        ASSERT_TRUE(store->Flush());

        // One frame: a write, the reset, then the new game's first writes.
        store->WriteInt("3CarUnlocked", 1);
        // The reset covers both the rows already in the file (Money 45000) and the pending
        // 3CarUnlocked. Writes after it must survive: saving the batch with the delete last would
        // lose Money 1000.
        store->DeleteAll();
        EXPECT_EQ(store->ReadInt("Money", -1), -1);
        EXPECT_TRUE(store->Keys().empty());
        store->WriteInt("Money", 1000);
        store->WriteFloat("Volume", 0.75f);
        EXPECT_TRUE(store->HasPending());
        ASSERT_TRUE(store->Flush());
    }
    {
        auto store = OpenClean(dir.path());
        EXPECT_EQ(store->Keys(), (std::vector<std::string>{"Money", "Volume"}));
        EXPECT_EQ(store->ReadInt("Money"), 1000);
        EXPECT_EQ(store->ReadString("Plate_Text3", "none"), "none");
        store->DeleteAll();
        ASSERT_TRUE(store->Flush());
    }
    EXPECT_TRUE(OpenClean(dir.path())->Keys().empty());
}

// Frames hand their rows over while the writer is still committing earlier ones (so some hand-offs
// join rows not yet taken), with resets in between, deleted keys written again and keys changing
// type: whatever the interleaving, the file ends up holding exactly what the game last wrote.
TEST(PersistentStoreTest, BackgroundHandOffsLandAsLastWrittenWhateverTheInterleaving) {
    TempDir dir;
    std::map<std::string, StoreValue> expected;
    {
        auto store = OpenClean(dir.path());
        // The fixed seed gives the same writes and resets on each run; only the timing between the
        // threads varies.
        std::mt19937 random(7);
        for (int frame = 0; frame < 400; ++frame) {
            const int writes = static_cast<int>(random() % 12);
            for (int w = 0; w < writes; ++w) {
                // There are just 30 keys for up to 11 writes a frame, so keys are often rewritten,
                // also with another type.
                const std::string key = Str("Key", random() % 30);
                StoreValue value;
                switch (random() % 3) {
                    case 0:
                        store->WriteInt(key, frame);
                        value = frame;
                        break;
                    case 1:
                        store->WriteFloat(key, frame * 0.25f);
                        value = frame * 0.25f;
                        break;
                    default:
                        value = std::string(random() % 40, static_cast<char>('a' + frame % 26));
                        store->WriteString(key, std::get<std::string>(value));
                        break;
                }
                expected[key] = value;
            }
            // The model is cleared at the same point in the sequence as the store, so it holds
            // only what was written after the latest reset.
            if (random() % 50 == 0) {
                store->DeleteAll();
                expected.clear();
            }
            store->CommitInBackground();
            // About one frame in four pauses for less than 3 ms, which gives the writer time to
            // take some rows; the other frames run straight on and can pile up behind it.
            if (random() % 4 == 0) std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
        }
        ASSERT_TRUE(store->Flush());
    }
    auto store = OpenClean(dir.path());
    // std::map iterates in key order, which is also the order Keys() returns, so the two lists can
    // be compared directly.
    std::vector<std::string> keys;
    for (const auto& [key, value] : expected) keys.push_back(key);
    EXPECT_EQ(store->Keys(), keys);
    for (const auto& [key, value] : expected) {
        std::optional<StoreValue> read = store->Peek(key);
        ASSERT_TRUE(read.has_value()) << key;
        EXPECT_TRUE(SameValue(*read, value)) << key << ": wrote " << Describe(value) << ", read " << Describe(*read);
    }
}

TEST(PersistentStoreTest, UnflushedWritesAreCommittedWhenTheStoreCloses) {
    TempDir dir;
    // The store is a temporary destroyed at the end of this statement, so the write is committed
    // without a Flush and the folder is free for the next open.
    OpenClean(dir.path())->WriteInt("Money", 12);
    EXPECT_EQ(OpenClean(dir.path())->ReadInt("Money"), 12);
}

TEST(PersistentStoreTest, InMemoryStoreFlushesTrivially) {
    auto store = PersistentStore::InMemory();
    store->WriteInt("Money", 3);
    EXPECT_TRUE(store->HasPending());
    EXPECT_TRUE(store->Flush());
    EXPECT_FALSE(store->HasPending());
    EXPECT_EQ(store->ReadInt("Money"), 3);
    EXPECT_TRUE(store->LastError().empty());
}

TEST(PersistentStoreTest, ValuesEditedOutsideTheGameAreClampedOrSkipped) {
    TempDir dir;
    OpenClean(dir.path())->WriteInt("Seed", 0);
    // The sqlite3 tool can put values in the file that the game never writes.
    ASSERT_EQ(Sql(dir / "store.sqlite",
                  "INSERT INTO kv VALUES ('Huge', 9000000000), ('Tiny', -9000000000), "
                  "('Wide', 1e300), ('NegWide', -1e300)"),
              "");
    // Sql returns text starting with "error" when a statement fails; rfind with position 0 tests
    // just the start.
    ASSERT_EQ(Sql(dir / "store.sqlite", "INSERT INTO kv VALUES ('Null', NULL)").rfind("error", 0), 0u)
        << "the table refuses NULL";
    LogCapture log;
    auto store = OpenClean(dir.path());
    // 9000000000 is above INT32_MAX (2147483647), so it is clamped to the nearest int instead of
    // wrapping; 1e300 is likewise held to FLT_MAX and does not become infinity.
    EXPECT_EQ(store->ReadInt("Huge"), INT32_MAX);
    EXPECT_EQ(store->ReadInt("Tiny"), INT32_MIN);
    EXPECT_EQ(store->ReadFloat("Wide"), FLT_MAX);
    EXPECT_EQ(store->ReadFloat("NegWide"), -FLT_MAX);
    EXPECT_TRUE(log.Contains("\"Huge\""));
}

}  // namespace
}  // namespace ts
