/*
 * Folds the enabled groups from an object up to its root into one answer, walking the parents
 * afresh on each call.
 */
#include "platform/ui/canvas_group.h"

#include <algorithm>

#include "platform/engine/game_object.h"

namespace ts {
namespace {
template <typename Fn>
void ForEachGroup(const GameObject& object, Fn&& fn) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>())
            if (g->enabled()) fn(*g);
}
}  // namespace

float CanvasGroup::AlphaOf(const GameObject& object) {
    float a = 1.f;
    // Each alpha is clamped before multiplying: 2 and 0.5 give 0.5, not 1, and NaN counts as 0.
    ForEachGroup(object, [&](const CanvasGroup& g) { a *= g.alpha > 0.f ? std::min(g.alpha, 1.f) : 0.f; });
    return a;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
    bool ok = true;
    // One false group is enough; a true one nearer the object cannot undo it.
    ForEachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
    bool blocks = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { blocks = blocks && g.blocksRaycasts; });
    return blocks;
}

}  // namespace ts
