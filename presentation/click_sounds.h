#pragma once
// A click for every button of a scene: when it starts it binds its ButtonSound to the onClick of
// each button there, except those that play a sound of their own (Button::ownSound). A button whose
// name says "Back" gets the second clip, every other the first. Buttons made later are bound with
// Bind().

#include <string>

#include "platform/core/ref.h"
#include "platform/engine/component.h"

namespace ts {

class Button;
class ButtonSound;
class Scene;

class ClickSounds : public Component {
  public:
    static constexpr int kClick = 0;
    static constexpr int kBack = 1;

    Ref<ButtonSound> sounds;

    void Bind(Button& button);
    int bound() const { return bound_; }

    void Start() override;
    std::string Describe() const override;

  private:
    int bound_ = 0;
};

// A "ClickSounds" object binding the scene's buttons to the game's interface sounds: one audio
// source with the two click clips, made once and kept across scene loads.
ClickSounds& AddClickSounds(Scene& scene);

}  // namespace ts
