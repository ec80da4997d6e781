#pragma once
// A headless engine stepped at the physics rate, with the small pieces the open-world vehicle
// tests share: a body that can be carried around by hand and a trigger volume.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"

namespace ts::testing {

struct World {
    Engine engine{EngineConfig{3}};

    void Boot(std::function<void(Scene&)> build) {
        engine.scenes().Register({"Test", std::move(build)});
        engine.Boot("Test");
    }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Frame(engine.time().fixedDeltaTime);
    }
    Scene& scene() { return engine.activeScene(); }
    Input& input() { return engine.input(); }
};

// A floating body (no gravity) with a 2 m box: moved by setting its transform.
inline GameObject& AddBody(Scene& s, const std::string& name, glm::vec3 at, const std::string& tag = "") {
    GameObject& go = s.CreateObject(name);
    go.transform().SetPosition(at);
    if (!tag.empty()) go.SetTag(tag);
    go.AddComponent<Rigidbody>().useGravity = false;
    go.AddComponent<BoxCollider>().size = {2.f, 1.f, 2.f};
    return go;
}

// A static trigger box.
inline GameObject& AddVolume(Scene& s, const std::string& name, glm::vec3 at, glm::vec3 size,
                             const std::string& tag = "") {
    GameObject& go = s.CreateObject(name);
    go.transform().SetPosition(at);
    if (!tag.empty()) go.SetTag(tag);
    auto& box = go.AddComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = true;
    return go;
}

// Collects log lines while alive.
struct LogLines {
    std::vector<std::string> lines;
    int sink = Log::AddSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
    ~LogLines() { Log::RemoveSink(sink); }
    int Count(const std::string& line) const {
        int n = 0;
        for (const auto& l : lines) n += l == line;
        return n;
    }
};

}  // namespace ts::testing
