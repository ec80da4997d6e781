#pragma once
// Text drawn in the world (number plates): glyphs laid out in the object's XY plane facing -Z.
// The GPU backend rasterises the font and builds the quads; this holds what to show and measures
// it roughly for culling.

#include <string>

#include "platform/render/renderer.h"

namespace ts {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class TextMeshAlignment { Left, Center, Right };

class TextMesh : public Renderer {
  public:
    std::string text;  // UTF-8; '\n' starts a line
    Color color = colors::kWhite;
    // World height of one line of text at fontSize; fontSize sets the rasterised detail.
    float characterSize = 0.1f;
    int fontSize = 64;
    float lineSpacing = 1.f;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    TextMeshAlignment alignment = TextMeshAlignment::Center;
    // A font file name under the system's font folders; empty: the default sans-serif bold.
    std::string font;
    bool bold = false;

    RendererKind kind() const override { return RendererKind::Text; }
    // Estimated from the number of characters per line (glyphs taken as 0.6 of the line height).
    Bounds LocalBounds() const override;
    std::string Describe() const override;
};

}  // namespace ts
