#pragma once
// Keeps a scene's count of a short-lived effect (skid trails, tyre smoke) bounded: beyond `max`
// live ones the oldest are destroyed, so long play never piles them up.

#include <algorithm>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"

namespace ts {

template <typename T>
void KeepNewest(Scene& scene, int max) {
    std::vector<T*> live;
    for (T* effect : scene.Tracked<T>())
        if (!effect->IsDestroying() && !effect->gameObject().IsDestroying()) live.push_back(effect);
    // Tracked lists come in creation order: the front is the oldest.
    for (size_t i = 0; i + static_cast<size_t>(std::max(max, 0)) < live.size(); ++i)
        scene.Destroy(live[i]->gameObject());
}

}  // namespace ts
