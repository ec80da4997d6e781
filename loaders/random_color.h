#pragma once
// A random paint for a car that is not the player's: colour, metal, gloss, glow and livery, drawn
// when the car starts. A car made of several renderers keeps one look: one component rolls
// (Controller), the others copy its five values (Controller false, script = the roller). A copy
// that starts before its roller makes the roller draw first, so the order of Starts never matters.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/render/color.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"

namespace ts {

class RandomColor : public Component {
  public:
    bool Controller = true;
    int MatIndex = 0;  // the renderer's material slot that gets the paint
    Ref<MeshRenderer> CarRender;
    Ref<RandomColor> script;  // the roller a copy takes its values from
    std::shared_ptr<Material> CarMaterial;
    std::string shader;  // empty: the slot material's own shader
    std::vector<std::shared_ptr<Texture>> LiveryTexture;
    Color color{0.f, 0.f, 0.f, 1.f};
    float metal = 0.f;
    float gloss = 0.f;
    Color EmitColor{0.f};
    int LiveryIndex = 0;

    static constexpr float kMinGloss = 0.4f;
    static constexpr float kEmitScale = 1.5f;  // the glow outshines the paint it is drawn from

    void Start() override;
    // Draws the look (Controller) or copies it from `script`, once; later calls keep it.
    void Roll();

  private:
    void CopyFromScript();
    void Apply();

    bool rolled_ = false;
    bool rolling_ = false;  // guards a chain of copies that loops back to itself
};

}  // namespace ts
