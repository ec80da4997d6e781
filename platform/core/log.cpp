#include "platform/core/log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace ts {
namespace {
// Lines may come from any thread (the store's writer logs its failures); a sink may log again.
struct LogState {
    std::recursive_mutex mutex;
    std::map<int, Log::Sink> sinks;
    int next_id = 1;
    bool echo = true;
};
LogState& State() {
    static LogState state;
    return state;
}
}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (state.echo) {
        const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
    }
    // Copy so a sink may remove itself while being called.
    auto sinks = state.sinks;
    for (auto& [id, sink] : sinks) sink(level, line);
}

int Log::AddSink(Sink sink) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    int id = state.next_id++;
    state.sinks[id] = std::move(sink);
    return id;
}

void Log::RemoveSink(int id) {
    std::lock_guard lock(State().mutex);
    State().sinks.erase(id);
}
void Log::SetEcho(bool echo) {
    std::lock_guard lock(State().mutex);
    State().echo = echo;
}

LogCapture::LogCapture() {
    id_ = Log::AddSink([this](LogLevel, std::string_view line) { lines_.emplace_back(line); });
}
LogCapture::~LogCapture() { Log::RemoveSink(id_); }

bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& line : lines_)
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace ts
