#pragma once
// A random underglow for a car that is not the player's: the projector on this object gets a new
// material of a random opaque colour when the car starts.

#include <memory>
#include <string>

#include "platform/engine/component.h"
#include "platform/render/color.h"
#include "platform/render/material.h"
#include "platform/render/projector.h"
#include "platform/render/texture.h"

namespace ts {

class RandomNeonColor : public Component {
  public:
    Ref<Projector> projector;
    std::string shader;                // empty: the Projector shader
    std::shared_ptr<Texture> texture;  // the glow picture
    std::shared_ptr<Material> NeonMat;
    Color color{0.f, 0.f, 0.f, 1.f};

    void Start() override;
};

}  // namespace ts
