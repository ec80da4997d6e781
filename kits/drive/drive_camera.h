#pragma once
// The drive kit's own chase camera: it trails its target car from behind and above. The object
// it sits on carries the kit's camera tag, so a scene that brings its own cameras can find the
// kit's and remove it.

#include <string>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace ts {

class Scene;

class DriveCamera : public Component {
  public:
    static constexpr std::string_view kTag = "DriveCamera";

    Ref<GameObject> target;
    float distance = 6.f;
    float height = 2.2f;
    float follow = 6.f;  // 1/s: how quickly the camera closes on its place behind the car

    void LateUpdate() override;
    std::string Describe() const override;
};

// An object "DriveCamera" tagged kTag, with a camera and the chase rig, behind the target.
GameObject& SpawnDriveCamera(Scene& scene, GameObject& target);

}  // namespace ts
