#pragma once
// Places the glyphs of a TextMesh in its local XY plane (facing -Z, y up): lines split at '\n',
// each aligned within the block, the block placed by the anchor, one line being characterSize high.

#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/text_mesh.h"

namespace ts {

class GlyphAtlas;

struct GlyphQuad {
    glm::vec2 min{0.f};  // local units, bottom left
    glm::vec2 max{0.f};  // top right
    glm::vec4 uv{0.f};   // atlas u0, v0 (top), u1, v1 (bottom)
};

struct TextLayoutParams {
    float characterSize = 0.1f;
    float lineSpacing = 1.f;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    TextMeshAlignment alignment = TextMeshAlignment::Center;
};

// Appends one quad per visible glyph (spaces advance without a quad).
void LayoutText(std::u32string_view text, GlyphAtlas& atlas, const TextLayoutParams& params,
                std::vector<GlyphQuad>& out);

}  // namespace ts
