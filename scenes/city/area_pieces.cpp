#include "scenes/city/area_pieces.h"

#include <string>

#include "kits/joystick/joystick.h"
#include "kits/joystick/touch_field.h"
#include "platform/engine/scene.h"
#include "platform/ui/ui_rect.h"

namespace ts::area {

GameObject& Place(Scene& scene, const std::string& name, Transform& parent, glm::vec3 at, float yaw) {
    GameObject& object = scene.CreateObject(name, &parent);
    object.transform().SetLocalPosition(at);
    object.transform().SetLocalEulerAngles({0.f, yaw, 0.f});
    return object;
}

SailControls MakeSailControls(Scene& scene, GameObject& canvas, const std::string& prefix) {
    SailControls controls;
    GameObject& group = scene.CreateObject(prefix + "SailControls", &canvas.transform());
    group.AddComponent<UiRect>();
    GameObject& drag = scene.CreateObject(prefix + "TouchField", &group.transform());
    drag.AddComponent<UiRect>().SetAnchoredRect({1.f, 0.f}, {1.f, 0.f}, {0.f, 0.f}, {640.f, 560.f});
    controls.drag = &drag.AddComponent<TouchField>();
    controls.stick = &Joystick::Create(scene, group, prefix + "Joystick", {170.f, 330.f});
    controls.group = &group;
    return controls;
}

}  // namespace ts::area
