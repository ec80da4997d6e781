/*
 * Checks which folder is chosen for the game's data and how that folder and its subfolders are
 * made. The first test passes ResolveDataDir a flag and a small table of variables in place of the
 * real environment. The other two let EnsureDataDir and EnsureSaveSubfolder work in temporary
 * folders and then look at the result on disk with stat. A refusal shows as a false return with a
 * reason in the error text.
 */
#include "platform/store/data_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

#include "tests/platform/store/store_test_util.h"

namespace ts {
namespace {

struct DirCase {
    const char* name;
    std::optional<std::string> flag;
    std::map<std::string, std::string> env;
    std::filesystem::path expected;
};

TEST(DataDirTest, FlagThenEnvironmentThenXdgThenHome) {
    const std::filesystem::path cwd = std::filesystem::current_path();
    // With all three variables set, each case that uses this map proves precedence: the expected
    // folder must have beaten the others.
    const std::map<std::string, std::string> all = {
        {"TORQUE_STREET_DATA", "/saves"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}};
    const std::vector<DirCase> cases = {
        {"flag wins", "/flag", all, "/flag"},
        {"relative flag is made absolute", "mine", all, cwd / "mine"},
        {"empty flag counts as absent", "", all, "/saves"},
        {"TORQUE_STREET_DATA", std::nullopt, all, "/saves"},
        {"XDG_DATA_HOME",
         std::nullopt,
         {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}},
         "/xdg/torque-street"},
        {"relative XDG_DATA_HOME is ignored",
         std::nullopt,
         {{"XDG_DATA_HOME", "rel"}, {"HOME", "/home/p"}},
         "/home/p/.local/share/torque-street"},
        {"empty values count as unset",
         std::nullopt,
         {{"TORQUE_STREET_DATA", ""}, {"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}},
         "/home/p/.local/share/torque-street"},
    };
    for (const DirCase& c : cases) {
        // Returns null for a missing name, as getenv does, and an empty string for a variable set
        // to nothing, so the two can be told apart. The pointer refers into c.env, which outlives
        // the call.
        auto getenv_fn = [&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(ResolveDataDir(c.flag, getenv_fn), c.expected) << c.name;
    }
}

TEST(DataDirTest, MissingFoldersAreCreatedPrivate) {
    testing::TempDir temp;
    const std::filesystem::path dir = temp / "share/torque-street/deep";
    std::string error;
    ASSERT_TRUE(EnsureDataDir(dir, &error)) << error;
    // Each level is checked, since a mode applied only to the last folder would leave its parents
    // open to other accounts.
    for (const auto& made : {temp / "share", temp / "share/torque-street", dir}) {
        struct stat info {};
        ASSERT_EQ(stat(made.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
    }
    EXPECT_TRUE(EnsureDataDir(dir, &error)) << "an existing folder is fine";

    testing::WriteBytes(temp / "file", "x");
    EXPECT_FALSE(EnsureDataDir(temp / "file" / "sub", &error));
    EXPECT_NE(error.find("not a folder"), std::string::npos) << error;
}

// Files the game writes in a folder of the save folder stay inside it.
TEST(DataDirTest, ASaveSubfolderIsARealFolderInsideTheSaveFolder) {
    testing::TempDir save, outside;
    std::string error;
    ASSERT_TRUE(EnsureSaveSubfolder(save / "Livery", &error)) << error;
    struct stat info {};
    ASSERT_EQ(stat((save / "Livery").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(EnsureSaveSubfolder(save / "Livery", &error)) << "an existing folder is fine";

    std::filesystem::create_symlink(outside.path(), save / "Linked");
    EXPECT_FALSE(EnsureSaveSubfolder(save / "Linked", &error));
    EXPECT_NE(error.find("is a link"), std::string::npos) << error;
    // The target does not exist, so a call that followed the link could create a folder outside
    // the save; the exists check shows that this did not happen.
    std::filesystem::create_symlink(outside / "gone", save / "Dangling");
    EXPECT_FALSE(EnsureSaveSubfolder(save / "Dangling", &error));
    EXPECT_FALSE(std::filesystem::exists(outside / "gone"));
    testing::WriteBytes(save / "File", "x");
    EXPECT_FALSE(EnsureSaveSubfolder(save / "File", &error));
    EXPECT_NE(error.find("not a folder"), std::string::npos) << error;
}

}  // namespace
}  // namespace ts
