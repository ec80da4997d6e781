#pragma once
// A shader name plus named properties, as the game's components set them ("_Color", "_MainTex").
//
// Shaders the GPU backend draws:
//   Standard   lit: _Color, _MainTex, _Glossiness, _Metallic, _EmissionColor, _SnowIntensity,
//              reflections from _Cube or the scene's reflection cubemap
//   Unlit      _Color × _MainTex, no lighting
//   Glass      transparent lit tint (_Color alpha is the opacity), _DecalsLayer drawn on top
//   Sprite     _MainTex × vertex/sprite colour, alpha blended
//   Particle   _MainTex × particle colour, alpha or additive (blendMode)
//   Projector  _MainTex × _Color cast onto the geometry inside a Projector's frustum, additive
//   Sky        the sky: _Cube when set, else a gradient from _SkyTint / _GroundColor with a sun disc
//   Text       glyphs from the font atlas × colour
// New materials get each shader's default properties, blend mode and render queue.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/color.h"

namespace ts {

class Texture;
class Cubemap;

namespace shaders {
inline constexpr std::string_view kStandard = "Standard";
inline constexpr std::string_view kUnlit = "Unlit";
inline constexpr std::string_view kGlass = "Glass";
inline constexpr std::string_view kSprite = "Sprite";
inline constexpr std::string_view kParticle = "Particle";
inline constexpr std::string_view kProjector = "Projector";
inline constexpr std::string_view kSky = "Sky";
inline constexpr std::string_view kText = "Text";
}  // namespace shaders

namespace props {
inline constexpr std::string_view kColor = "_Color";
inline constexpr std::string_view kMainTex = "_MainTex";
inline constexpr std::string_view kGlossiness = "_Glossiness";
inline constexpr std::string_view kMetallic = "_Metallic";
inline constexpr std::string_view kClearCoat = "_ClearCoat";
inline constexpr std::string_view kClearCoatGloss = "_ClearCoatGloss";
inline constexpr std::string_view kEmissionColor = "_EmissionColor";
inline constexpr std::string_view kDecalsLayer = "_DecalsLayer";
inline constexpr std::string_view kSnowIntensity = "_SnowIntensity";
inline constexpr std::string_view kCube = "_Cube";
inline constexpr std::string_view kSkyTint = "_SkyTint";
inline constexpr std::string_view kGroundColor = "_GroundColor";
inline constexpr std::string_view kExposure = "_Exposure";
}  // namespace props

namespace render_queue {
inline constexpr int kBackground = 1000;
inline constexpr int kGeometry = 2000;
inline constexpr int kTransparent = 3000;
inline constexpr int kOverlay = 4000;
}  // namespace render_queue

enum class BlendMode { Opaque, Alpha, Additive };

class Material {
  public:
    std::string name;
    // Draw order between materials: below kTransparent is opaque (drawn front to back, depth
    // written), from kTransparent on blended back to front.
    int renderQueue = render_queue::kGeometry;
    BlendMode blendMode = BlendMode::Opaque;
    bool doubleSided = false;

    explicit Material(std::string_view shader = shaders::kStandard, std::string material_name = {});

    const std::string& shader() const { return shader_; }
    // Changes the shader; adds the new shader's defaults for properties not set yet and takes its
    // blend mode and queue.
    void SetShader(std::string_view shader);

    void SetColor(std::string_view property, const Color& value);
    // `fallback` when the property is not a colour of this material.
    Color GetColor(std::string_view property, const Color& fallback = colors::kClear) const;
    void SetVector(std::string_view property, const glm::vec4& value);
    glm::vec4 GetVector(std::string_view property, const glm::vec4& fallback = glm::vec4(0.f)) const;
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property, float fallback = 0.f) const;
    // A null texture clears the slot but keeps the property.
    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(std::string_view property) const;
    void SetTextureScale(std::string_view property, glm::vec2 scale);
    void SetTextureOffset(std::string_view property, glm::vec2 offset);
    glm::vec2 GetTextureScale(std::string_view property) const;
    glm::vec2 GetTextureOffset(std::string_view property) const;
    void SetCubemap(std::string_view property, std::shared_ptr<Cubemap> cubemap);
    std::shared_ptr<Cubemap> GetCubemap(std::string_view property) const;
    // Any kind of property by that name.
    bool HasProperty(std::string_view property) const;

    // Shorthands for _Color and _MainTex.
    Color color() const { return GetColor(props::kColor, colors::kWhite); }
    void SetColor(const Color& value) { SetColor(props::kColor, value); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture(props::kMainTex); }
    void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture(props::kMainTex, std::move(texture)); }

    // A copy with its own properties (textures are shared, not copied).
    std::shared_ptr<Material> Clone() const;
    bool transparent() const { return renderQueue >= render_queue::kTransparent; }

    // Bumped by every property or shader change.
    uint64_t version() const { return version_; }

    struct TextureSlot {
        std::shared_ptr<Texture> texture;
        glm::vec2 scale{1.f};
        glm::vec2 offset{0.f};
    };
    // For the GPU side: every property, by kind.
    const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
    const std::map<std::string, glm::vec4, std::less<>>& vectors() const { return vectors_; }
    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
    const std::map<std::string, TextureSlot, std::less<>>& textures() const { return textures_; }
    const std::map<std::string, std::shared_ptr<Cubemap>, std::less<>>& cubemaps() const { return cubemaps_; }

  private:
    void Changed();
    TextureSlot& Slot(std::string_view property);

    std::string shader_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, glm::vec4, std::less<>> vectors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, TextureSlot, std::less<>> textures_;
    std::map<std::string, std::shared_ptr<Cubemap>, std::less<>> cubemaps_;
    uint64_t version_ = 0;
};

}  // namespace ts
