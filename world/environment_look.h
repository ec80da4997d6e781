#pragma once
// The look of one environment variant (day, dusk ...): shown, it puts its sun, ambient light, fog
// and sky into the scene's render settings. ChangeEnvironment shows one variant at a time.

#include <memory>

#include "platform/engine/component.h"
#include "platform/render/material.h"
#include "platform/render/color.h"
#include "platform/render/light.h"

namespace ts {

class EnvironmentLook : public Component {
  public:
    Ref<Light> sun;
    Color ambientLight{0.42f, 0.45f, 0.5f, 1.f};
    Color fogColor{0.62f, 0.72f, 0.82f, 1.f};
    std::shared_ptr<Material> skybox;  // a Sky material; none: the renderer's own daylight sky

    void OnEnable() override;
};

}  // namespace ts
