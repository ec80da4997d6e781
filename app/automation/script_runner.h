#pragma once
// Plays an automation script against a running engine, one step after another between frames.
//
// Tick() is called before every frame. It runs steps until one needs frames to pass (a wait, a
// click, a drag), so checks see the state the frames before them left. Steps before the first wait
// run before the first scene is built (RunSetup), so stored values set there are what that scene
// reads. The first failing step ends the script with a message naming its line.

#include <functional>
#include <iostream>
#include <optional>
#include <string>

#include "app/automation/script.h"

namespace ts {
class Engine;
class GameObject;
}  // namespace ts

namespace ts::automation {

class ScriptRunner {
  public:
    enum class State { Running, Finished, Failed };
    using ScreenshotHook =
        std::function<std::string(const std::string& path)>;  // "" when written, else why not

    ScriptRunner(Engine& engine, Script script);
    void SetScreenshotHook(ScreenshotHook hook) { screenshot_ = std::move(hook); }
    // Where echo steps write; stdout unless set.
    void SetEchoOutput(std::ostream& out) { echo_ = &out; }

    // Steps before the first one that needs a scene or frames (store set-up, key holds).
    State RunSetup();
    State Tick();
    State state() const { return state_; }
    // "line 12: expect store Money == 45000: got 50000"
    const std::string& failure() const { return failure_; }
    int stepsRun() const { return static_cast<int>(next_); }
    bool quitRequested() const { return quit_; }

  private:
    // Returns false when the step failed (failure_ set).
    bool Run(const Step& step);
    bool Fail(const Step& step, const std::string& why);
    GameObject* FindObject(const Step& step, const std::string& name);
    void AdvanceGesture();

    Engine& engine_;
    Script script_;
    ScreenshotHook screenshot_;
    std::ostream* echo_ = &std::cout;
    size_t next_ = 0;
    State state_ = State::Running;
    std::string failure_;
    bool quit_ = false;
    int frames_to_wait_ = 0;
    std::optional<double> wait_until_;
    std::vector<std::string> keys_to_release_;
    // A click or drag in progress: pointer positions for the coming frames, then the release.
    std::vector<std::pair<float, float>> gesture_path_;
    size_t gesture_index_ = 0;
    bool gesture_active_ = false;
    int gesture_settle_ = 0;
};

}  // namespace ts::automation
