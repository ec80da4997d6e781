#pragma once
// A headless engine with an empty scene, and helpers to build canvases and widgets in it and to
// drive the pointer and keyboard the way a backend or an automation script does.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace ts::testing {

class UiFixture : public ::testing::Test {
  protected:
    UiFixture() {
        engine.scenes().Register({"Test", [](Scene&) {}});
        engine.Boot("Test");
    }

    Scene& scene() { return engine.activeScene(); }
    UiSystem& ui() { return engine.System<UiSystem>(); }

    Canvas& MakeCanvas(const std::string& name = "Canvas", int sorting_order = 0) {
        Canvas& c = scene().CreateObject(name).AddComponent<Canvas>();
        c.sortingOrder = sorting_order;
        return c;
    }

    // An object with a UiRect placed `x`, `y` reference pixels from the top-left corner of its
    // parent: at the reference screen size its screen rect is exactly (x, y, w, h).
    GameObject& MakeBox(const std::string& name, Transform& parent, float x, float y, float w, float h) {
        GameObject& go = scene().CreateObject(name, &parent);
        go.AddComponent<UiRect>().SetAnchoredRect({0.f, 1.f}, {0.f, 1.f}, {x, -y}, {w, h});
        return go;
    }

    template <typename W>
    W& MakeWidget(const std::string& name, Transform& parent, float x, float y, float w, float h) {
        return MakeBox(name, parent, x, y, w, h).template AddComponent<W>();
    }

    void Frame() { engine.Frame(1.f / 60.f); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void PointerTo(glm::vec2 p) { engine.input().FeedPointerPosition(p); }
    void Down(glm::vec2 p) {
        PointerTo(p);
        engine.input().FeedMouseButton(0, true);
        Frame();
    }
    void Up(glm::vec2 p) {
        PointerTo(p);
        engine.input().FeedMouseButton(0, false);
        Frame();
    }
    void Click(glm::vec2 p) {
        Down(p);
        Up(p);
    }
    void Key(KeyCode key) {
        engine.input().FeedKey(key, true);
        Frame();
        engine.input().FeedKey(key, false);
        Frame();
    }
    void Type(std::string_view utf8) {
        engine.input().FeedText(utf8);
        Frame();
    }

    // Logs "enter NAME" and "exit NAME" as the widget's pointer-over events fire.
    void WatchPointer(Widget& w, const std::string& name) {
        w.onPointerEnter.AddListener([this, name] { pointer_log_.push_back("enter " + name); });
        w.onPointerExit.AddListener([this, name] { pointer_log_.push_back("exit " + name); });
    }
    // What the watched widgets logged since the last call.
    std::vector<std::string> TakePointerLog() { return std::exchange(pointer_log_, {}); }

  private:
    // Before the engine, so it outlives the exits the engine's shutdown still fires.
    std::vector<std::string> pointer_log_;

  protected:
    Engine engine;
};

}  // namespace ts::testing
