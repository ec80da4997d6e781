#pragma once
// Draws for the random looks. Both ends of a float range can come up (a fully black or fully
// glossy car is a valid look), which a plain uniform real draw never gives.

#include "platform/core/random.h"
#include "platform/render/color.h"

namespace ts {

// [min, max], both ends included, in steps of (max - min) / 2^24.
float ClosedRange(Random& random, float min, float max);
// Red, green and blue each in [0, 1], opaque.
Color RandomOpaqueColor(Random& random);

}  // namespace ts
