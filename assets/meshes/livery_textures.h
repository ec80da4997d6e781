#pragma once
// The predefined liveries: pictures laid out on the body atlas (body_atlas.h), kBodyAtlasSize
// square. They are white where the body shows its paint colour (the body shader multiplies the
// picture by the paint), so a livery works with any colour.
//   0 Plain  1 Stripes  2 Flames  3 Camouflage  4 Checks  5 RaceNumber  6 Zigzag  7 Fade
//   8 Sponsor  9 Lightning

#include "platform/render/texture.h"

namespace ts {

inline constexpr int kLiveryCount = 10;
// The garage's livery buttons show each livery this many pixels square.
inline constexpr int kLiverySwatchPixels = 64;

const char* LiveryName(int index);
// Livery `index` (clamped to the list).
Texture MakeLivery(int index, int size = 1024);

}  // namespace ts
