/*
 * Holds a material's properties in one map per kind, keyed by name, and fills them with a shader's
 * defaults. The constructor and later shader switches share one routine, which sets blend mode,
 * queue and sidedness outright but adds properties only where missing. Setters create a property
 * on first use; getters never do and return a fallback or null instead. Every setter ends by
 * taking a new version, so a reader can tell that a property changed, but writes to the public
 * fields take none.
 */
#include "platform/render/material.h"

#include "platform/render/cubemap.h"
#include "platform/render/texture.h"

namespace ts {

Material::Material(std::string_view shader, std::string material_name) : name(std::move(material_name)) {
    SetShader(shader);
}

void Material::Changed() {
    version_ = NextRenderVersion();
}

void Material::SetShader(std::string_view shader) {
    shader_ = std::string(shader);
    // try_emplace keeps values already there, defaults of the previous shader included. A new
    // Standard material switched to Glass keeps its white _Color and 0.5 _Glossiness instead of
    // taking the glass tint and 0.9, and its _Metallic stays as well.
    auto color_default = [this](std::string_view key, Color c) { colors_.try_emplace(std::string(key), c); };
    auto float_default = [this](std::string_view key, float f) { floats_.try_emplace(std::string(key), f); };
    auto texture_default = [this](std::string_view key) { textures_.try_emplace(std::string(key)); };
    // Reset before the branches, so a switch from Glass back to Standard is opaque in the geometry
    // queue again. Values a caller set by hand are lost too: set them after the shader.
    blendMode = BlendMode::Opaque;
    renderQueue = render_queue::kGeometry;
    doubleSided = false;
    if (shader == shaders::kStandard) {
        float_default(props::kGlossiness, 0.5f);
        float_default(props::kMetallic, 0.f);
        color_default(props::kEmissionColor, colors::kBlack);
        float_default(props::kSnowIntensity, 0.f);
    } else if (shader == shaders::kGlass) {
        color_default(props::kColor, Color(0.6f, 0.7f, 0.8f, 0.35f));
        float_default(props::kGlossiness, 0.9f);
        texture_default(props::kDecalsLayer);
        blendMode = BlendMode::Alpha;
        renderQueue = render_queue::kTransparent;
    } else if (shader == shaders::kSprite || shader == shaders::kText) {
        blendMode = BlendMode::Alpha;
        renderQueue = render_queue::kTransparent;
        doubleSided = true;
    } else if (shader == shaders::kParticle) {
        blendMode = BlendMode::Alpha;
        renderQueue = render_queue::kTransparent;
        doubleSided = true;
    } else if (shader == shaders::kProjector) {
        blendMode = BlendMode::Additive;
        renderQueue = render_queue::kTransparent;
    } else if (shader == shaders::kSky) {
        color_default(props::kSkyTint, Color(0.45f, 0.62f, 0.9f, 1.f));
        color_default(props::kGroundColor, Color(0.37f, 0.35f, 0.33f, 1.f));
        float_default(props::kExposure, 1.f);
        renderQueue = render_queue::kBackground;
    }
    // Must follow the branches: were white added first, new glass would never get its own tint.
    // Unlit and unknown shader names get just these two properties.
    color_default(props::kColor, colors::kWhite);
    texture_default(props::kMainTex);
    Changed();
}

void Material::SetColor(std::string_view property, const Color& value) {
    auto it = colors_.find(property);
    // The maps compare with std::less<>, so the string_view is looked up as it is and a
    // std::string is built only for a new key.
    if (it == colors_.end())
        colors_.emplace(std::string(property), value);
    else
        it->second = value;
    Changed();
}

Color Material::GetColor(std::string_view property, const Color& fallback) const {
    auto it = colors_.find(property);
    // Each kind has its own map: a name set only as a float gives the fallback here.
    return it == colors_.end() ? fallback : it->second;
}

void Material::SetVector(std::string_view property, const glm::vec4& value) {
    auto it = vectors_.find(property);
    if (it == vectors_.end())
        vectors_.emplace(std::string(property), value);
    else
        it->second = value;
    Changed();
}

glm::vec4 Material::GetVector(std::string_view property, const glm::vec4& fallback) const {
    auto it = vectors_.find(property);
    return it == vectors_.end() ? fallback : it->second;
}

void Material::SetFloat(std::string_view property, float value) {
    auto it = floats_.find(property);
    if (it == floats_.end())
        floats_.emplace(std::string(property), value);
    else
        it->second = value;
    Changed();
}

float Material::GetFloat(std::string_view property, float fallback) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? fallback : it->second;
}

Material::TextureSlot& Material::Slot(std::string_view property) {
    auto it = textures_.find(property);
    // A new slot has no texture, scale 1 and offset 0, so scale or offset may be set before the
    // texture.
    if (it == textures_.end()) it = textures_.emplace(std::string(property), TextureSlot{}).first;
    return it->second;
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    Slot(property).texture = std::move(texture);
    Changed();
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
    auto it = textures_.find(property);
    // Null means either no such slot or an empty one; HasProperty is still true for the empty one.
    return it == textures_.end() ? nullptr : it->second.texture;
}

void Material::SetTextureScale(std::string_view property, glm::vec2 scale) {
    Slot(property).scale = scale;
    Changed();
}

void Material::SetTextureOffset(std::string_view property, glm::vec2 offset) {
    Slot(property).offset = offset;
    Changed();
}

glm::vec2 Material::GetTextureScale(std::string_view property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? glm::vec2(1.f) : it->second.scale;
}

glm::vec2 Material::GetTextureOffset(std::string_view property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? glm::vec2(0.f) : it->second.offset;
}

void Material::SetCubemap(std::string_view property, std::shared_ptr<Cubemap> cubemap) {
    auto it = cubemaps_.find(property);
    if (it == cubemaps_.end())
        cubemaps_.emplace(std::string(property), std::move(cubemap));
    else
        it->second = std::move(cubemap);
    Changed();
}

std::shared_ptr<Cubemap> Material::GetCubemap(std::string_view property) const {
    auto it = cubemaps_.find(property);
    return it == cubemaps_.end() ? nullptr : it->second;
}

bool Material::HasProperty(std::string_view property) const {
    return colors_.contains(property) || vectors_.contains(property) || floats_.contains(property) ||
           textures_.contains(property) || cubemaps_.contains(property);
}

std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>(*this);
    // The copy starts with the source's version; a new one keeps the two from looking alike to
    // code that compares versions.
    copy->Changed();
    return copy;
}

}  // namespace ts
