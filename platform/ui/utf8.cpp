/*
 * Turns UTF-8 bytes into code points and back, and steps through text without splitting a
 * sequence. Utf8DecodeAt is the core: counting, stepping and sanitizing all move by the length it
 * reports. That length is at least 1 even for malformed input, so their loops end, and they agree
 * on where one character stops and the next begins. No state is kept between calls.
 */
#include "platform/ui/utf8.h"

namespace ts {

Utf8Char Utf8DecodeAt(std::string_view s, size_t pos) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char lead = byte(pos);
    if (lead < 0x80) return {lead, 1, true};
    size_t length;
    char32_t cp;
    char32_t smallest;
    if ((lead & 0xE0) == 0xC0) {
        // `smallest` is the lowest value that needs this many bytes. It exposes overlong forms: C0
        // 80 decodes to 0, which is below 0x80, and is refused.
        length = 2, cp = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, smallest = 0x10000;
    } else {
        return {0xFFFD, 1, false};
    }
    // Must come before the loop, which would otherwise read past the end of a truncated sequence.
    if (pos + length > s.size()) return {0xFFFD, 1, false};
    for (size_t i = 1; i < length; ++i) {
        unsigned char b = byte(pos + i);
        // Consumes the lead byte alone, so the byte that broke the sequence is decoded afresh as a
        // possible start.
        if ((b & 0xC0) != 0x80) return {0xFFFD, 1, false};
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < smallest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {0xFFFD, 1, false};
    return {cp, length, true};
}

void Utf8Append(std::string& out, char32_t cp) {
    // Keeps the output valid UTF-8 whatever number the caller passes.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // For example, 0xE9 splits into 3 and 0x29, giving C3 A9.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

size_t Utf8CodePointCount(std::string_view s) {
    size_t count = 0;
    for (size_t pos = 0; pos < s.size(); pos += Utf8DecodeAt(s, pos).length) ++count;
    return count;
}

size_t Utf8PreviousBoundary(std::string_view s, size_t pos) {
    if (pos == 0) return 0;
    if (pos > s.size()) return s.size();
    // Step back over at most three continuation bytes, then check that the sequence found really
    // ends at `pos`; if not, the byte before `pos` stands alone.
    size_t start = pos - 1;
    while (start > 0 && pos - start < 4 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
    // With "a" followed by a stray 0x80 and pos 2, the walk reaches "a", whose length 1 ends at 1
    // and not 2, so the result is 1.
    if (start + Utf8DecodeAt(s, start).length == pos) return start;
    return pos - 1;
}

size_t Utf8NextBoundary(std::string_view s, size_t pos) {
    if (pos >= s.size()) return s.size();
    return pos + Utf8DecodeAt(s, pos).length;
}

std::string Utf8Sanitize(std::string_view s, size_t* replaced) {
    std::string out;
    out.reserve(s.size());
    size_t bad = 0;
    for (size_t pos = 0; pos < s.size();) {
        Utf8Char c = Utf8DecodeAt(s, pos);
        if (c.valid) {
            out.append(s.substr(pos, c.length));
        } else {
            // U+FFFD takes three bytes, so the result can outgrow the space reserved above.
            Utf8Append(out, 0xFFFD);
            ++bad;
        }
        pos += c.length;
    }
    if (replaced) *replaced = bad;
    return out;
}

}  // namespace ts
