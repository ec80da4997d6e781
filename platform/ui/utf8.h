#pragma once
// UTF-8 helpers for text the player types. Positions are byte offsets; the helpers never return
// an offset inside a code point's sequence.

#include <cstddef>
#include <string>
#include <string_view>

namespace ts {

struct Utf8Char {
    char32_t codePoint = 0;
    size_t length = 1;   // bytes consumed; 1 for an invalid byte
    bool valid = false;  // false: a stray, truncated, overlong or surrogate sequence
};

// Decodes the sequence starting at `pos` (which must be < s.size()).
Utf8Char Utf8DecodeAt(std::string_view s, size_t pos);
void Utf8Append(std::string& out, char32_t code_point);
// Counts code points; each invalid byte counts as one.
size_t Utf8CodePointCount(std::string_view s);
// The start of the code point before `pos` (0 at the start).
size_t Utf8PreviousBoundary(std::string_view s, size_t pos);
// The end of the code point that starts at `pos` (s.size() at the end).
size_t Utf8NextBoundary(std::string_view s, size_t pos);
// `s` with every invalid byte replaced by U+FFFD, so a broken sequence stays visible instead of
// silently vanishing. `replaced` (optional) receives how many bytes were replaced.
std::string Utf8Sanitize(std::string_view s, size_t* replaced = nullptr);

}  // namespace ts
