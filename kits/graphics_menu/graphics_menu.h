#pragma once
// The lighting package's runtime graphics menu. On its first start (stored "FirstRun" not 3) it
// writes the first-run value of every key, then 3 to "FirstRun". It applies what the renderer and
// the screen offer: anti-aliasing and shadow detail on the current quality level, the bloom effects
// on its camera, the target frame rate, vsync and full screen. The other keys are stored only.
//
// A value outside a key's list (a hand-edited save, another package's text) is logged and the key
// is applied as the first-run value would be, without overwriting what is stored.

#include <string>
#include <string_view>

#include "platform/core/ref.h"
#include "platform/engine/component.h"

namespace ts {

class Camera;

class GraphicsMenu : public Component {
  public:
    // Whose bloom effects the "Bloom" key switches; unset: the main camera at start.
    Ref<Camera> targetCamera;

    // Stores and applies one value; false (nothing changed, a log line) for an unknown key or value.
    bool Set(std::string_view key, std::string_view value);
    // Steps a key to its next or previous value, wrapping round (the menu's arrow buttons).
    void Next(std::string_view key);
    void Previous(std::string_view key);
    // The stored value, or "" when none is stored. An on/off key that holds the integer 1 or 0
    // (the game writes "Bloom" that way) reads as "On" or "Off".
    std::string Get(std::string_view key) const;
    // Applies every stored key the renderer or the screen can show.
    void ApplyAll();

    void Start() override;
    std::string Describe() const override;

  private:
    void Step(std::string_view key, int direction);
    void Apply(std::string_view key, std::string_view value);
};

}  // namespace ts
