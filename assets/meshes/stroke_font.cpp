/*
 * Turns text into polylines from glyphs written as small strings of grid points. Glyph looks up
 * the string for a character, LayoutStrokeText parses it and moves a pen along, and
 * StrokeTextWidth adds up the same advances without parsing. The two must keep using the same
 * steps, or text centred by its width would drift from what is laid out.
 */
#include "assets/meshes/stroke_font.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace ts {

namespace {

constexpr float kAdvance = 5.f;  // grid units per glyph, spacing included
constexpr float kSpace = 3.f;
// Height of the glyph grid, with y = 0 at the top of a capital and 6 at its foot. Dividing by it
// turns grid units into shares of the text height.
constexpr float kCap = 6.f;

// Points are written as x,y pairs separated by spaces, and a | lifts the pen to start a new line.
// Letters are known in upper case only, so callers convert first. Null means there is nothing to
// draw, as for a space.
const char* Glyph(char c) {
    switch (c) {
        case 'A':
            return "0,6 0,2 2,0 4,2 4,6|0,3.6 4,3.6";
        case 'B':
            return "0,6 0,0 3,0 4,1 4,2 3,3 0,3|3,3 4,4 4,5 3,6 0,6";
        case 'C':
            return "4,1 3,0 1,0 0,1 0,5 1,6 3,6 4,5";
        case 'D':
            return "0,0 0,6 2.5,6 4,4.5 4,1.5 2.5,0 0,0";
        case 'E':
            return "4,0 0,0 0,6 4,6|0,3 3,3";
        case 'F':
            return "4,0 0,0 0,6|0,3 3,3";
        case 'G':
            return "4,1 3,0 1,0 0,1 0,5 1,6 3,6 4,5 4,3.5 2.5,3.5";
        case 'H':
            return "0,0 0,6|4,0 4,6|0,3 4,3";
        case 'I':
            return "1,0 3,0|2,0 2,6|1,6 3,6";
        case 'J':
            return "4,0 4,5 3,6 1,6 0,5";
        case 'K':
            return "0,0 0,6|4,0 0,3.6|1.4,2.7 4,6";
        case 'L':
            return "0,0 0,6 4,6";
        case 'M':
            return "0,6 0,0 2,3 4,0 4,6";
        case 'N':
            return "0,6 0,0 4,6 4,0";
        case 'O':
            return "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0";
        case 'P':
            return "0,6 0,0 3,0 4,1 4,2 3,3 0,3";
        case 'Q':
            return "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0|2.5,4.5 4,6";
        case 'R':
            return "0,6 0,0 3,0 4,1 4,2 3,3 0,3|2,3 4,6";
        case 'S':
            return "4,1 3,0 1,0 0,1 0,2 1,3 3,3 4,4 4,5 3,6 1,6 0,5";
        case 'T':
            return "0,0 4,0|2,0 2,6";
        case 'U':
            return "0,0 0,5 1,6 3,6 4,5 4,0";
        case 'V':
            return "0,0 2,6 4,0";
        case 'W':
            return "0,0 1,6 2,3 3,6 4,0";
        case 'X':
            return "0,0 4,6|4,0 0,6";
        case 'Y':
            return "0,0 2,3 4,0|2,3 2,6";
        case 'Z':
            return "0,0 4,0 0,6 4,6";
        case '0':
            return "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0|0.6,4.8 3.4,1.2";
        case '1':
            return "1,1 2,0 2,6|1,6 3,6";
        case '2':
            return "0,1 1,0 3,0 4,1 4,2 0,6 4,6";
        case '3':
            return "0,1 1,0 3,0 4,1 4,2 3,3 1.5,3|3,3 4,4 4,5 3,6 1,6 0,5";
        case '4':
            return "3,6 3,0 0,4 4,4";
        case '5':
            return "4,0 0,0 0,3 3,3 4,4 4,5 3,6 0,6";
        case '6':
            return "4,1 3,0 1,0 0,1 0,5 1,6 3,6 4,5 4,4 3,3 0,3";
        case '7':
            return "0,0 4,0 1.5,6";
        case '8':
            return "1,0 3,0 4,1 4,2 3,3 1,3 0,2 0,1 1,0|1,3 0,4 0,5 1,6 3,6 4,5 4,4 3,3";
        case '9':
            return "4,3 1,3 0,2 0,1 1,0 3,0 4,1 4,5 3,6 1,6 0,5";
        case '-':
            return "1,3 3,3";
        // A dot is a very short stroke, because the layout drops lines of a single point.
        case '.':
            return "2,5.7 2,6";
        case '!':
            return "2,0 2,4|2,5.7 2,6";
        case '$':
            return "4,1 3,0.5 1,0.5 0,1.5 1,3 3,3 4,4.5 3,5.5 1,5.5 0,4.8|2,-0.3 2,6.3";
        case '/':
            return "0,6 4,0";
        case '+':
            return "2,1.5 2,4.5|0.5,3 3.5,3";
        case ':':
            return "2,1.7 2,2|2,4.7 2,5";
        default:
            return nullptr;
    }
}

}  // namespace

// The result is for a text height of 1, so callers multiply it by their height. "TS" takes 5 + 5 -
// 1 = 9 units, which gives 1.5.
float StrokeTextWidth(std::string_view text) {
    float units = 0.f;
    for (char c : text)
        units += Glyph(static_cast<char>(std::toupper(static_cast<unsigned char>(c)))) ? kAdvance : kSpace;
    // The last glyph's advance includes a gap of one unit that nothing follows.
    if (!text.empty()) units -= 1.f;
    return units / kCap;
}

// Appends to lines without clearing it, so several texts can be gathered in one list.
void LayoutStrokeText(std::string_view text, glm::vec2 top_left, float height,
                      std::vector<std::vector<glm::vec2>>* lines) {
    const float scale = height / kCap;
    float pen = 0.f;
    for (char raw : text) {
        // toupper is undefined for negative values, which a plain char can hold, hence the cast to
        // unsigned char.
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(raw)));
        const char* glyph = Glyph(c);
        if (!glyph) {
            // Characters without a glyph take up a space, just as StrokeTextWidth counts them.
            pen += kSpace;
            continue;
        }
        std::vector<glm::vec2> line;
        const char* p = glyph;
        while (*p) {
            if (*p == '|') {
                if (line.size() > 1) lines->push_back(line);
                line.clear();
                ++p;
                continue;
            }
            if (*p == ' ') {
                ++p;
                continue;
            }
            char* end = nullptr;
            // strtof stops at the comma only while the C locale's decimal point is a dot; with a
            // decimal comma "0,6" would read as one number.
            float x = std::strtof(p, &end);
            p = end + 1;  // the comma
            float y = std::strtof(p, &end);
            p = end;
            // At height 12 the scale is 2, so the point 4,1 of a second letter, with the pen at 5,
            // lands 18 right of and 2 below top_left.
            line.push_back(top_left + glm::vec2((pen + x) * scale, y * scale));
        }
        // The last line of a glyph has no | after it, so it is added here.
        if (line.size() > 1) lines->push_back(line);
        pen += kAdvance;
    }
}

}  // namespace ts
