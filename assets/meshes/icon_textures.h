#pragma once
// Garage menu pictures. Icons are white pictograms on clear (kIconPixels square; the UI tints
// them); category pictures are kCategoryPixels square coloured tiles with the icon and its label.
// Names, in order: Bumper, Skirt, Hood, Roof, Spoiler, Wheel, Paint, Engine, Turbo, Brake,
// Clutch, N2O, Suspension, Livery, Back, Buy, Lock, RearBumper, Race.

#include "platform/render/texture.h"

namespace ts {

inline constexpr int kIconCount = 21;
inline constexpr int kIconPixels = 128;
inline constexpr int kCategoryPixels = 256;

const char* IconName(int index);
// Index of an icon name, or -1.
int IconIndex(const char* name);
Texture MakeIcon(int index);
Texture MakeCategoryPicture(int index);

}  // namespace ts
