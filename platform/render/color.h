#pragma once
// Colours are straight-alpha RGBA floats in 0..1; pixels store them as RGBA8.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/vec4.hpp>

namespace ts {

using Color = glm::vec4;

struct Rgba8 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;
    bool operator==(const Rgba8&) const = default;
};

// Rounds to the nearest byte, so a colour written and read back is the same colour.
inline uint8_t UnitToByte(float v) {
    if (!(v > 0.f)) return 0;  // also NaN
    if (v >= 1.f) return 255;
    // std::lround's rounding (halves away from zero) without its call: the float product plus one
    // half is exact in double, and truncating a positive value floors it.
    return static_cast<uint8_t>(static_cast<double>(v * 255.f) + 0.5);
}
inline float ByteToUnit(uint8_t v) {
    return static_cast<float>(v) * (1.f / 255.f);
}

inline Rgba8 ToRgba8(const Color& c) {
    return {UnitToByte(c.r), UnitToByte(c.g), UnitToByte(c.b), UnitToByte(c.a)};
}
inline Color ToColor(Rgba8 p) {
    return {ByteToUnit(p.r), ByteToUnit(p.g), ByteToUnit(p.b), ByteToUnit(p.a)};
}

namespace colors {
inline constexpr Color kWhite{1.f, 1.f, 1.f, 1.f};
inline constexpr Color kBlack{0.f, 0.f, 0.f, 1.f};
inline constexpr Color kClear{0.f, 0.f, 0.f, 0.f};
inline constexpr Color kRed{1.f, 0.f, 0.f, 1.f};
inline constexpr Color kGreen{0.f, 1.f, 0.f, 1.f};
inline constexpr Color kBlue{0.f, 0.f, 1.f, 1.f};
inline constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1.f};
}  // namespace colors

}  // namespace ts
