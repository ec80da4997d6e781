#pragma once
// A car's stored paint as the garage's paint screen keeps it, read with the same fresh-store
// defaults the screen uses (a fresh car reads black paint, opaque black glass, white rims, no neon),
// so a driving scene and the garage always show the same car.

#include "platform/render/color.h"
#include "platform/store/persistent_store.h"

namespace ts {

struct StoredPaint {
    Color body{0.f, 0.f, 0.f, 1.f};
    float gloss = 0.f;
    float metal = 0.f;
    int livery = 0;  // a predefined livery number, or 99 + painted slot
    Color glass{0.f};
    Color rim{1.f};
    Color neon{0.f, 0.f, 0.f, 1.f};
};

StoredPaint ReadStoredPaint(const PersistentStore& store, int car);

}  // namespace ts
