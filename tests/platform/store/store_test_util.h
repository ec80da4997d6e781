#pragma once
// Temporary save folders, raw file access and child processes for the store tests.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace ts::testing {

// A fresh folder under the system temp dir, removed (permissions restored first) when done.
class TempDir {
  public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ts-store-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        for (auto& entry : std::filesystem::recursive_directory_iterator(path_, ec))
            if (entry.is_directory(ec)) chmod(entry.path().c_str(), 0700);
        chmod(path_.c_str(), 0700);
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL on a file outside the store (to make odd files, or to look at what the store wrote) and
// returns the first column of the last row, or "error: ..." when the SQL fails.
inline std::string Sql(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string result;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        result = std::string("error: ") + sqlite3_errmsg(db);
    } else {
        const char* tail = sql.c_str();
        while (*tail) {
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db, tail, -1, &statement, &tail) != SQLITE_OK) {
                result = std::string("error: ") + sqlite3_errmsg(db);
                break;
            }
            if (!statement) continue;
            int rc;
            while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
                result = text ? text : "NULL";
            }
            sqlite3_finalize(statement);
            if (rc != SQLITE_DONE) {
                result = std::string("error: ") + sqlite3_errmsg(db);
                break;
            }
        }
    }
    sqlite3_close(db);
    return result;
}

// Runs `body` in a forked child and returns its exit status: 0 when no expectation failed there.
inline int RunInChild(const std::function<void()>& body) {
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        body();
        std::fflush(nullptr);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace ts::testing
