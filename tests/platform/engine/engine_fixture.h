#pragma once
// A headless engine with one scene built by the test, stepped at a fixed 60 Hz.

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace ts::testing {

class EngineFixture {
public:
    explicit EngineFixture(uint64_t seed = 7) : engine(EngineConfig{seed}) {}

    // Registers `build` as scene "Test" (and any extra scenes first) and boots it.
    void Boot(std::function<void(Scene&)> build) {
        engine.scenes().Register({"Test", std::move(build)});
        engine.Boot("Test");
    }
    void Frames(int n, float dt = 1.f / 60.f) {
        for (int i = 0; i < n; ++i) engine.Frame(dt);
    }
    Scene& scene() { return engine.activeScene(); }

    Engine engine;
};

// Records callbacks in a shared journal as "name:Callback".
struct Journal {
    std::vector<std::string> lines;
    void Add(std::string line) { lines.push_back(std::move(line)); }
    int Count(const std::string& line) const {
        int n = 0;
        for (auto& l : lines) n += l == line;
        return n;
    }
    int IndexOf(const std::string& line) const {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == line) return static_cast<int>(i);
        return -1;
    }
};

}  // namespace ts::testing
