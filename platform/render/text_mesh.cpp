/*
 * Estimates the box of a text from its line lengths and shifts it according to the anchor, without
 * reading any font.
 */
#include "platform/render/text_mesh.h"

#include <algorithm>
#include <string>
#include <vector>

namespace ts {

namespace {
// Code points per line, counting UTF-8 lead bytes only.
std::vector<int> LineLengths(const std::string& text) {
    // Starting with one line means empty text still gives an entry, which max_element needs below.
    std::vector<int> lines(1, 0);
    for (unsigned char c : text) {
        if (c == '\n')
            lines.push_back(0);
        else if ((c & 0xC0) != 0x80)
            ++lines.back();
    }
    return lines;
}
}  // namespace

Bounds TextMesh::LocalBounds() const {
    const std::vector<int> lines = LineLengths(text);
    const int longest = *std::max_element(lines.begin(), lines.end());
    const float w = longest * characterSize * 0.6f;
    // Spacing counts only between lines: three lines at spacing 1.5 are 4 character sizes high.
    const float h = characterSize * (1.f + (lines.size() - 1) * lineSpacing);
    // The enum runs row by row, so MiddleRight, value 5, gives column 2 and row 1.
    const int column = static_cast<int>(anchor) % 3;  // left, centre, right
    const int row = static_cast<int>(anchor) / 3;     // upper, middle, lower
    const float x0 = column == 0 ? 0.f : column == 1 ? -w * 0.5f : -w;
    const float y1 = row == 0 ? 0.f : row == 1 ? h * 0.5f : h;
    return Bounds::FromMinMax({x0, y1 - h, 0.f}, {x0 + w, y1, 0.f});
}

std::string TextMesh::Describe() const {
    return "\"" + text + "\"";
}

}  // namespace ts
