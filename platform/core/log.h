#pragma once
// Developer log. Lines go to stderr and to any attached sinks (tests capture them).
// Player-facing messages are not logged here: the engine keeps them as notices.

#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace ts {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Write(LogLevel level, std::string_view line);
    static void Info(std::string_view line) { Write(LogLevel::Info, line); }
    static void Warn(std::string_view line) { Write(LogLevel::Warning, line); }
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }

    // Returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // When false, nothing goes to stderr (sinks still see every line).
    static void SetEcho(bool echo);
};

// Builds a log line from stream-able parts: Log::Info(Str("loaded ", n, " cars")).
template <typename... Parts>
std::string Str(const Parts&... parts) {
    std::ostringstream out;
    (out << ... << parts);
    return out.str();
}

// Collects log lines for the lifetime of the object (tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<std::string>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;

private:
    int id_ = 0;
    std::vector<std::string> lines_;
};

}  // namespace ts
