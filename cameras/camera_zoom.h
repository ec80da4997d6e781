#pragma once
// Holding Z narrows the camera's view for a closer look; letting go eases it back.

#include "platform/engine/component.h"
#include "platform/render/camera.h"

namespace ts {

class CameraZoom : public Component {
  public:
    Ref<Camera> Cam;  // the camera on this object, found at start
    float FOW = 0.f;  // the field of view eased towards, degrees

    static constexpr float kZoomedFieldOfView = 30.f;
    static constexpr float kNormalFieldOfView = 45.f;
    static constexpr float kEaseRate = 3.f;  // per second

    void Start() override;
    void Update() override;
};

}  // namespace ts
