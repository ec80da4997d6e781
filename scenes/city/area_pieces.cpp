/*
 * Construction helpers that create objects under a given parent, in that parent's local space, and
 * return references or plain pointers to them. The scene does the creating, so callers have
 * nothing to delete.
 */
#include "scenes/city/area_pieces.h"

#include <string>

#include "kits/joystick/joystick.h"
#include "kits/joystick/touch_field.h"
#include "platform/engine/scene.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/hud_layout.h"
#include "platform/ui/ui_rect.h"
#include "scenes/common/ui_builder.h"

namespace ts::area {

GameObject& Place(Scene& scene, const std::string& name, Transform& parent, glm::vec3 at, float yaw) {
    GameObject& object = scene.CreateObject(name, &parent);
    object.transform().SetLocalPosition(at);
    // The yaw is in degrees about the vertical axis; pitch and roll are set to zero.
    object.transform().SetLocalEulerAngles({0.f, yaw, 0.f});
    return object;
}

Rigidbody& PlaceOnBody(GameObject& vehicle, const std::string& name, glm::vec3 at, float mass) {
    vehicle.SetName(name);
    vehicle.transform().SetLocalPosition(at);
    Rigidbody& body = vehicle.AddComponent<Rigidbody>();
    body.mass = mass;
    return body;
}

SailControls MakeSailControls(Scene& scene, GameObject& canvas, const std::string& prefix) {
    SailControls controls;
    GameObject& group = scene.CreateObject(prefix + "SailControls", &canvas.transform());
    group.AddComponent<UiRect>();
    GameObject& drag = scene.CreateObject(prefix + "TouchField", &group.transform());
    // The drag area is pinned to the bottom right corner, away from the stick on the left.
    drag.AddComponent<UiRect>().SetAnchoredRect({1.f, 0.f}, {1.f, 0.f}, {0.f, 0.f}, {640.f, 560.f});
    controls.drag = &drag.AddComponent<TouchField>();
    // In the bottom-left corner, where the car's steering is.
    controls.stick = &Joystick::Create(scene, group, prefix + "Joystick", {16.f + 130.f, 16.f + 130.f});
    controls.group = &group;
    return controls;
}

void AsPlaceButton(Scene& scene, GameObject& object, int rows) {
    HudLayout* layout = HudLayout::Of(scene);
    // In a scene without a HUD layout the object keeps the position it was made with.
    if (!layout) return;
    // The gap above the top button is not counted: one row gives 74 - 10 = 64, two give 148 - 10 =
    // 138. With zero rows the object keeps its own size, as a lone button should.
    if (rows > 0) ui_builder::Place(object, kTop, kTop, {0.f, 0.f}, {kButton.x, kRow * rows - (kRow - kButton.y)});
    layout->AddPlaceButton(object);
}

}  // namespace ts::area
