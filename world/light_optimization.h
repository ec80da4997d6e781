#pragma once
// Makes a light cheaper with distance from the main camera: per pixel within LodDistance, per
// vertex up to twice that, off beyond. The bands are closed on the near side.

#include "platform/engine/component.h"
#include "platform/render/light.h"

namespace ts {

class LightOptimization : public Component {
  public:
    Ref<Light> lightComponent;  // unset: the light on this object
    float LodDistance = 0.f;
    float Distance = 0.f;  // to the main camera, as last measured

    void Start() override;
    void Update() override;

    std::string Describe() const override;
};

}  // namespace ts
