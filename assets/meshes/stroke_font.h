#pragma once
// A tiny stroke font (capitals, digits, - . ! $ / + :) for text painted into generated pictures.
// Glyphs are polylines on a 4 x 6 grid; lower-case letters are drawn as capitals and any other
// character as a space.

#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace ts {

// Width of the laid-out text in cap heights.
float StrokeTextWidth(std::string_view text);
// Appends the text's strokes, in pixels, for a cap height of `height` with its top left at `top_left`.
void LayoutStrokeText(std::string_view text, glm::vec2 top_left, float height,
                      std::vector<std::vector<glm::vec2>>* lines);

}  // namespace ts
