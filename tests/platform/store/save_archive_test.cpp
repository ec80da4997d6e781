// The save carried as one file: what an export holds, what an import accepts, and that a refused
// import leaves the save exactly as it was.

#include "platform/store/save_archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "platform/store/persistent_store.h"
#include "tests/platform/store/store_test_util.h"

namespace ts {
namespace {

using testing::ReadBytes;
using testing::Sql;
using testing::TempDir;
using testing::WriteBytes;

// The subfolders that export and import carry along; a file kept elsewhere, such as outside.txt in
// MakeSave, does not go into an archive.
const std::vector<std::string> kFolders = {"Livery", "Ghosts"};

// Stands in for the game's picture check: a "picture" starts with the PNG signature.
std::string SignatureCheck(const std::string& folder, const std::string&, std::span<const uint8_t> bytes) {
    static const std::string kSignature = "\x89PNG";
    // rfind from position 0 matches only at the start, so this is a prefix test. Folders other
    // than Livery pass unchecked, and an empty result means the file is accepted.
    if (folder == "Livery" && std::string(bytes.begin(), bytes.end()).rfind(kSignature, 0) != 0)
        return "not a picture";
    return {};
}

std::map<std::string, StoreValue> Rows(const std::filesystem::path& dir) {
    // The folder stays in use until opened goes out of scope at the return, so Rows must not be
    // called while another store is open on dir.
    StoreOpenResult opened = PersistentStore::Open(dir);
    std::map<std::string, StoreValue> rows;
    for (const std::string& key : opened.store->Keys()) rows[key] = *opened.store->Peek(key);
    return rows;
}

// Every path in the folder, sorted.
std::vector<std::filesystem::path> Listing(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> paths;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) paths.push_back(e.path());
    // Directory iteration has no set order, so two listings can be compared only once they are
    // sorted.
    std::sort(paths.begin(), paths.end());
    return paths;
}

// A save with a value of each kind, two liveries and a ghost, plus things an export must leave out.
void MakeSave(const std::filesystem::path& dir) {
    {
        // The inner scope closes the store, which commits the four rows and frees the folder; an
        // export is refused while a store has it open.
        StoreOpenResult opened = PersistentStore::Open(dir);
        opened.store->WriteInt("Money", 45000);
        opened.store->WriteFloat("Volume", 0.75f);
        opened.store->WriteString("Plate_Text3", std::string("AB\0C", 4));
        opened.store->WriteInt("3Livery", 101);
    }
    std::filesystem::create_directories(dir / "Livery");
    std::filesystem::create_directories(dir / "Ghosts");
    WriteBytes(dir / "Livery" / "Livery_32.png", "\x89PNG painted 32");
    // Six bytes, among them a NUL and a byte that is not UTF-8, to show that file contents are
    // carried as raw bytes and not as text.
    WriteBytes(dir / "Livery" / "Livery_3-99.png", std::string("\x89PNG\0\xff", 6));
    WriteBytes(dir / "Ghosts" / "Track1_3.ghost", "ghost bytes");
    WriteBytes(dir / "Livery" / ".Livery_32.png.Ab12Cd", "half-written temporary");
    WriteBytes(dir / "outside.txt", "not part of the save");
    // The link is named like a real livery, so its name gives no reason to leave it out; being a
    // link does.
    std::filesystem::create_symlink(dir / "outside.txt", dir / "Livery" / "Livery_40.png");
}

TEST(SaveArchive, ExportThenImportIntoAnEmptyFolderGivesTheSameRowsAndBytes) {
    TempDir from, to;
    MakeSave(from.path());
    const auto archive = from / "save.tsave";
    SaveArchiveResult exported = ExportSave(from.path(), archive, kFolders);
    ASSERT_TRUE(exported.ok) << exported.message;
    // The rows are Money, Volume, Plate_Text3 and 3Livery; the files are Livery_32.png,
    // Livery_3-99.png and Track1_3.ghost. The archive itself lies in the exported folder but
    // outside kFolders, so it is not counted.
    EXPECT_EQ(exported.rows, 4u);
    EXPECT_EQ(exported.files, 3u);  // the temporary file and the link stay behind
    EXPECT_FALSE(std::filesystem::exists(archive.string() + "-journal"));

    SaveArchiveResult imported = ImportSave(to.path(), archive, kFolders, SignatureCheck);
    ASSERT_TRUE(imported.ok) << imported.message;
    EXPECT_EQ(Rows(to.path()), Rows(from.path()));
    for (const char* file : {"Livery/Livery_32.png", "Livery/Livery_3-99.png", "Ghosts/Track1_3.ghost"})
        EXPECT_EQ(ReadBytes(to / file), ReadBytes(from / file)) << file;
    EXPECT_FALSE(std::filesystem::exists(to / "Livery" / "Livery_40.png"));
    // Nothing but the save's own files appears in the folder.
    for (const auto& entry : std::filesystem::directory_iterator(to.path()))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".import")) << entry.path();
}

TEST(SaveArchive, ImportKeepsTheReplacedSaveBesideTheNewOne) {
    TempDir from, to;
    MakeSave(from.path());
    ASSERT_TRUE(ExportSave(from.path(), from / "save.tsave", kFolders).ok);
    {
        // The target gets a save of its own with another Money, an extra row and another livery,
        // so an import that merged instead of replacing would show up as leftovers.
        StoreOpenResult opened = PersistentStore::Open(to.path());
        opened.store->WriteInt("Money", 7);
        opened.store->WriteInt("OnlyHere", 1);
    }
    std::filesystem::create_directories(to / "Livery");
    WriteBytes(to / "Livery" / "Livery_10.png", "\x89PNG old");

    SaveArchiveResult imported = ImportSave(to.path(), from / "save.tsave", kFolders, SignatureCheck);
    ASSERT_TRUE(imported.ok) << imported.message;
    EXPECT_EQ(Rows(to.path()), Rows(from.path()));  // "OnlyHere" is gone
    EXPECT_FALSE(std::filesystem::exists(to / "Livery" / "Livery_10.png"));
    // The old save must still be readable from the kept folder: Money is 7 there, while the live
    // store now has 45000.
    ASSERT_FALSE(imported.kept.empty());
    EXPECT_EQ(imported.kept.parent_path(), to.path());
    EXPECT_EQ(ReadBytes(imported.kept / "Livery" / "Livery_10.png"), "\x89PNG old");
    EXPECT_EQ(Sql(imported.kept / "store.sqlite", "SELECT value FROM kv WHERE key = 'Money'"), "7");
}

// Each way an archive can be unsound is refused with its reason, and the save is left as it was.
TEST(SaveArchive, AnUnsoundArchiveIsRefusedAndChangesNothing) {
    // The label names the case in failures, spoil alters the archive in place, and reason is text
    // that the refusal must contain.
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> spoil;
        const char* reason;
    };
    // Each entry starts from a valid archive, and the expected reason shows which check refused
    // it. The integer case uses 5000000000, which SQLite stores without trouble but which is
    // beyond the 2147483647 that an int32_t can hold.
    const std::vector<Case> cases = {
        {"truncated", [](const auto& f) { WriteBytes(f, ReadBytes(f).substr(0, 3000)); }, "damaged"},
        {"random bytes", [](const auto& f) { WriteBytes(f, std::string(8192, '\x5a')); }, "not a save export"},
        {"a save file, not an export",
         [](const auto& f) { Sql(f, "PRAGMA application_id = 1414746194"); }, "not a Torque Street save export"},
        {"a newer version", [](const auto& f) { Sql(f, "PRAGMA user_version = 9"); }, "newer version"},
        {"a tampered picture",
         [](const auto& f) { Sql(f, "UPDATE files SET bytes = x'00' WHERE name = 'Livery_32.png'"); },
         "Livery/Livery_32.png is not sound (not a picture)"},
        {"a file that climbs out",
         [](const auto& f) { Sql(f, "UPDATE files SET name = '../store.sqlite' WHERE name = 'Track1_3.ghost'"); },
         "no place for"},
        {"a folder the save has not",
         [](const auto& f) { Sql(f, "UPDATE files SET folder = 'bin' WHERE name = 'Track1_3.ghost'"); },
         "no place for"},
        {"a value of a kind the store does not keep",
         [](const auto& f) { Sql(f, "PRAGMA writable_schema = 0; DROP TABLE kv; CREATE TABLE kv (key TEXT "
                                    "PRIMARY KEY, value ANY) STRICT, WITHOUT ROWID; INSERT INTO kv VALUES "
                                    "('Money', x'01')"); },
         "kind the game does not keep"},
        {"an integer beyond the store's range",
         [](const auto& f) { Sql(f, "UPDATE kv SET value = 5000000000 WHERE key = 'Money'"); },
         "kind the game does not keep"},
        {"a trigger",
         [](const auto& f) { Sql(f, "CREATE TRIGGER t AFTER INSERT ON kv BEGIN DELETE FROM kv; END"); },
         "layout of a save export"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir from, to;
        MakeSave(from.path());
        const auto archive = from / "save.tsave";
        ASSERT_TRUE(ExportSave(from.path(), archive, kFolders).ok);
        // The export before this succeeded, so what the import objects to is the change made here.
        c.spoil(archive);
        {
            StoreOpenResult opened = PersistentStore::Open(to.path());
            opened.store->WriteInt("Money", 7);
        }
        std::filesystem::create_directories(to / "Livery");
        WriteBytes(to / "Livery" / "Livery_10.png", "\x89PNG old");
        // Rows opens the store and may itself leave files behind, so it runs before Listing both
        // here and after the import. Otherwise the two listings could differ through the test's
        // own doing.
        const auto rows_before = Rows(to.path());
        const auto before = Listing(to.path());

        SaveArchiveResult imported = ImportSave(to.path(), archive, kFolders, SignatureCheck);
        EXPECT_FALSE(imported.ok);
        EXPECT_NE(imported.message.find(c.reason), std::string::npos) << imported.message;
        EXPECT_NE(imported.message.find("your save is unchanged"), std::string::npos) << imported.message;
        EXPECT_EQ(Rows(to.path()), rows_before);
        EXPECT_EQ(ReadBytes(to / "Livery" / "Livery_10.png"), "\x89PNG old");
        // Listing covers the whole folder, so a half-made import or a kept copy left by the
        // refused import would be found as well.
        EXPECT_EQ(Listing(to.path()), before);
    }
}

TEST(SaveArchive, RefusesToRunBesideAGameUsingTheFolder) {
    TempDir dir, other;
    MakeSave(dir.path());
    ASSERT_TRUE(ExportSave(dir.path(), other / "save.tsave", kFolders).ok);
    // The open store plays the running game and must live until both calls are made. They run in
    // list order, export then import, before the first check.
    StoreOpenResult running = PersistentStore::Open(dir.path());
    ASSERT_TRUE(running.store);
    for (const SaveArchiveResult& r : {ExportSave(dir.path(), other / "again.tsave", kFolders),
                                       ImportSave(dir.path(), other / "save.tsave", kFolders, SignatureCheck)}) {
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.message.find("running"), std::string::npos) << r.message;
    }
    // A refused export must not leave an empty or partial archive behind.
    EXPECT_FALSE(std::filesystem::exists(other / "again.tsave"));
}

}  // namespace
}  // namespace ts
