#pragma once
// A push button. The player clicks it by pressing and releasing over the same button; a child
// Text usually carries its label.

#include <string>

#include "platform/core/event.h"
#include "platform/ui/widget.h"

namespace ts {

class Text;

class Button : public Widget {
  public:
    Event<> onClick;
    // It plays a sound of its own when clicked, so a scene's shared click sound leaves it out.
    bool ownSound = false;

    // As the player clicking it: fires onClick. False (and nothing fires) when not interactable.
    bool Press();
    // The first Text on its object or below it, or null.
    Text* label() const;

    WidgetKind kind() const override { return WidgetKind::Button; }
    bool selectable() const override { return true; }
    std::string Describe() const override;
};

}  // namespace ts
