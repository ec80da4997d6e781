#pragma once
// Pointer pictures, kCursorPixels square, hotspot at the top left: Arrow (the default pointer),
// Hand (over something that can be picked) and UiHand (over an interface element).

#include "platform/render/texture.h"

namespace ts {

inline constexpr int kCursorCount = 3;
inline constexpr int kCursorPixels = 32;

const char* CursorName(int index);
Texture MakeCursor(int index);

}  // namespace ts
