/*
 * Chooses the pointer image from two sources that write the same screen field, so the latest write
 * shows. Interface events set it directly, while Update casts a ray from the main camera and
 * writes only when the pointer moves onto or off this object.
 */
#include "settings/cursor_script.h"

#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"

namespace ts {

void CursorScript::Start() {
    Show(Default);
}

void CursorScript::OnUIEnter() {
    Show(OverUI);
}

void CursorScript::OnUIExit() {
    Show(Default);
}

void CursorScript::Update() {
    // No pointer, no ray (headless runs); a still pointer over a still camera sees the same thing.
    const Input& input = engine().input();
    if (!input.pointerKnown()) return;
    const Camera* camera = Camera::Main(engine().activeScene());
    const uint64_t camera_pose = camera ? camera->transform().version() : 0;
    // Without a camera the pose is 0, and so is the initial record; excluding 0 keeps either from
    // passing for an unchanged view.
    if (input.mousePosition() == tested_at_ && camera_pose == tested_camera_ && tested_camera_ != 0) return;
    tested_at_ = input.mousePosition();
    tested_camera_ = camera_pose;
    const bool over = PointerOverObject();
    // Writing only on a change keeps an image set by OnUIEnter from being replaced each frame.
    if (over == over_) return;
    over_ = over;
    Show(over ? Over : Default);
}

bool CursorScript::PointerOverObject() const {
    Camera* camera = Camera::Main(engine().activeScene());
    if (!camera) return false;
    const Ray ray = camera->ScreenPointToRay(engine().input().mousePosition());
    RaycastHit hit;
    // Only the one reported hit counts: if it belongs to an unrelated object, the pointer is not
    // over this one.
    if (!Physics::Raycast(engine(), ray.origin, ray.direction, Physics::kInfinity, kAllLayers, &hit, true))
        return false;
    // A hit on a child's collider counts as over this object.
    for (Transform* t = &hit.collider->gameObject().transform(); t; t = t->parent())
        if (&t->gameObject() == &gameObject()) return true;
    return false;
}

void CursorScript::Show(const std::string& image) {
    engine().screen().cursorImage = image;
}

std::string CursorScript::Describe() const {
    return "cursor=\"" + engine().screen().cursorImage + "\"";
}

}  // namespace ts
