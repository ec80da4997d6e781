/*
 * Turns a string into positioned glyph quads. LayoutText splits the text into lines, measures them
 * with LineWidth to find the block's size, then walks each line with a pen. Positions are computed
 * in the atlas's own units and scaled once, when a quad is written.
 */
#include "platform/backend/gl/text_layout.h"

#include <algorithm>

#include "platform/backend/gl/glyph_atlas.h"

namespace ts {

namespace {

// Must add advances and kerning just as the pen loop in LayoutText does, or centred and
// right-aligned lines would be misplaced.
float LineWidth(std::u32string_view line, GlyphAtlas& atlas) {
    float width = 0.f;
    for (size_t i = 0; i < line.size(); ++i) {
        width += atlas.Get(line[i]).advance;
        if (i + 1 < line.size()) width += atlas.Kerning(line[i], line[i + 1]);
    }
    return width;
}

}  // namespace

void LayoutText(std::u32string_view text, GlyphAtlas& atlas, const TextLayoutParams& params,
                std::vector<GlyphQuad>& out) {
    if (text.empty() || atlas.lineHeight() <= 0.f) return;
    std::vector<std::u32string_view> lines;
    size_t start = 0;
    // Running to i == text.size() closes the last line, so text ending in a newline gets an empty
    // line that still adds height.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == U'\n') {
            std::u32string_view line = text.substr(start, i - start);
            if (!line.empty() && line.back() == U'\r') line.remove_suffix(1);
            lines.push_back(line);
            start = i + 1;
        }
    }
    std::vector<float> widths;
    float block_width = 0.f;
    for (auto line : lines) {
        widths.push_back(LineWidth(line, atlas));
        block_width = std::max(block_width, widths.back());
    }
    const float line_height = atlas.lineHeight();
    const float advance_y = line_height * params.lineSpacing;
    // With a line height of 20 and a spacing of 1.5, three lines take 20 + 2 * 30 = 80.
    const float block_height = line_height + advance_y * static_cast<float>(lines.size() - 1);

    // Relies on TextAnchor's values running row by row from the upper left: 5 gives column 2 and
    // row 1, right and middle.
    const int anchor = static_cast<int>(params.anchor);
    const int column = anchor % 3;  // left, centre, right
    const int row = anchor / 3;     // upper, middle, lower
    const float origin_x = column == 0 ? 0.f : column == 1 ? -block_width * 0.5f : -block_width;
    const float origin_y = row == 0 ? 0.f : row == 1 ? block_height * 0.5f : block_height;
    const float scale = params.characterSize / line_height;

    for (size_t l = 0; l < lines.size(); ++l) {
        const float slack = block_width - widths[l];
        float pen = origin_x + (params.alignment == TextMeshAlignment::Left     ? 0.f
                                : params.alignment == TextMeshAlignment::Center ? slack * 0.5f
                                                                                : slack);
        // origin_y is the block's top edge, and the first baseline sits one ascender below it.
        const float baseline = origin_y - atlas.ascender() - advance_y * static_cast<float>(l);
        const auto line = lines[l];
        for (size_t i = 0; i < line.size(); ++i) {
            const Glyph& g = atlas.Get(line[i]);
            if (g.size.x > 0.f && g.size.y > 0.f) {
                GlyphQuad q;
                q.min = glm::vec2(pen + g.bearing.x, baseline + g.bearing.y - g.size.y) * scale;
                q.max = glm::vec2(pen + g.bearing.x + g.size.x, baseline + g.bearing.y) * scale;
                q.uv = g.uv;
                out.push_back(q);
            }
            pen += g.advance;
            if (i + 1 < line.size()) pen += atlas.Kerning(line[i], line[i + 1]);
        }
    }
}

}  // namespace ts
