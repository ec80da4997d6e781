#pragma once
// A text label.

#include <string>

#include <glm/vec4.hpp>

#include "platform/ui/widget.h"

namespace ts {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Widget {
  public:
    std::string text;       // UTF-8
    float fontSize = 14.f;  // reference pixels: scaled with the canvas like offsets
    glm::vec4 color{0.2f, 0.2f, 0.2f, 1.f};
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool bold = false;
    // Labels let clicks through by default, so a label over a button never swallows its click.
    bool raycastTarget = false;

    WidgetKind kind() const override { return WidgetKind::Text; }
    bool raycastTargetable() const override { return raycastTarget; }
    std::string Describe() const override { return text; }
};

}  // namespace ts
