#pragma once
// Fades, locks or lets the pointer through a whole panel at once: applies to every widget on its
// object and below it.

#include "platform/engine/component.h"

namespace ts {

class GameObject;

class CanvasGroup : public Component {
  public:
    float alpha = 1.f;
    // False: the widgets below ignore the player and automation alike.
    bool interactable = true;
    // False: the pointer passes through to whatever lies under the panel.
    bool blocksRaycasts = true;

    // The product of the alphas of every enabled group at or above the object (0..1).
    static float AlphaOf(const GameObject& object);
    static bool InteractableAt(const GameObject& object);
    static bool BlocksRaycastsAt(const GameObject& object);
};

}  // namespace ts
