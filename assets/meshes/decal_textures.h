#pragma once
// Stamps for the livery painter: white shapes on a clear background (the painter tints them),
// kDecalPixels square, with their details cut out as holes.
//   0 Star  1 Flame  2..11 the digits 0..9  12 Arrow  13 Heart  14 Skull  15 Bolt  16 Wings
//   17 Crown  18 Target  19 Shield  20 Stripes

#include "platform/render/texture.h"

namespace ts {

inline constexpr int kDecalCount = 21;
inline constexpr int kDecalPixels = 256;

// "Star", "Flame", "Digit0" .. "Digit9", "Arrow", ...
const char* DecalName(int index);
Texture MakeDecal(int index);

}  // namespace ts
