#pragma once
// Buttons for the engine-wide shadow switch and for the view distance of the camera on this
// object (four fixed distances).

#include "platform/engine/component.h"
#include "platform/render/camera.h"

namespace ts {

class ShadowManager : public Component {
  public:
    Ref<Camera> myCamera;  // the camera on this object, taken at start

    void Start() override;

    void ShadowOn();
    void ShadowOff();
    void ViewDistance150() { SetViewDistance(150.f); }
    void ViewDistance250() { SetViewDistance(250.f); }
    void ViewDistance300() { SetViewDistance(300.f); }
    void ViewDistance350() { SetViewDistance(350.f); }

    std::string Describe() const override;

  private:
    void SetViewDistance(float far_clip);
};

}  // namespace ts
