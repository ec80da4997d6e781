#pragma once
// Number-plate pictures (the text is a TextMesh drawn over them) and windscreen banners.
//
// Plates are kPlatePixelsX x kPlatePixelsY, the shape of the plate quad (car_body.h):
//   0 Euro  1 Classic (black)  2 State  3 Yellow  4 Racing
// Windscreen banners are 512 x 256 with the banner across the top quarter of the picture (the
// windscreen maps the whole picture, the WindshieldDecal strip only that top quarter) and clear
// everywhere else, bottom-left corner included:
//   0 Torque  1 SunStrip  2 Street  3 Logo  4 Turbo  5 Checker

#include "platform/render/texture.h"

namespace ts {

inline constexpr int kPlateCount = 5;
inline constexpr int kPlatePixelsX = 520;
inline constexpr int kPlatePixelsY = 120;
inline constexpr int kWindshieldDecalCount = 6;
inline constexpr int kWindshieldPixelsX = 512;
inline constexpr int kWindshieldPixelsY = 256;
// The share of a banner picture's height (from the top) that the banner occupies.
inline constexpr float kWindshieldBannerShare = 0.25f;

const char* PlateName(int index);
Texture MakePlate(int index);
const char* WindshieldDecalName(int index);
Texture MakeWindshieldDecal(int index);
// A fully clear banner: the windscreen without a decal.
Texture MakeClearWindshield();

}  // namespace ts
