/*
 * Stores a valid colour index for the car id held in the store, then finds the tagged player's
 * body part and tints its material. The store is written before the scene is searched, so a
 * missing player, body or renderer still leaves the choice saved.
 */
#include "garage/color_picker.h"

#include "core/store_keys.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/render/renderer.h"

namespace ts {
namespace {

// Depth-first search that tests each child before going below it, so the first match in that order
// wins. Root itself is not tested, which is why SetColor compares the player's own name first.
Transform* FindDescendant(Transform& root, std::string_view name) {
    for (Transform* child : root.children()) {
        if (child->gameObject().name() == name) return child;
        if (Transform* found = FindDescendant(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace

void ColorPicker::SetColor(int id) {
    if (id < 0 || static_cast<size_t>(id) >= Colors.size()) {
        Log::Warn(Str("ColorPicker: no colour ", id, " (", Colors.size(), " set up)"));
        return;
    }
    PersistentStore& store = engine().store();
    const int car = store.ReadInt(keys::kCarId, 0);
    store.WriteInt(keys::ParkingCarColor(car), id);
    GameObject* player = scene().FindWithTag("Player");
    if (!player) return;
    Transform* body =
        player->name() == bodyPart ? &player->transform() : FindDescendant(player->transform(), bodyPart);
    Renderer* renderer = body ? body->gameObject().GetComponent<Renderer>() : nullptr;
    if (!renderer) return;
    // The car's own copy, so other cars sharing the paint keep theirs.
    if (auto material = renderer->OwnMaterial(0)) material->SetColor(Colors[static_cast<size_t>(id)]);
}

}  // namespace ts
