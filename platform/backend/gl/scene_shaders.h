#pragma once
// GLSL for everything drawn in the world: the lit "Standard" surface, "Unlit", "Glass", sprites,
// particles, 3D text, projectors, the sky and the shadow caster. Material properties reach the
// programs as uniforms of the property's own name ("_Color", "_Glossiness", ...); the renderer's
// own inputs start with "u_".

#include <string_view>

namespace ts {

struct ShaderSource {
    std::string_view name;
    std::string_view vertex;
    std::string_view fragment;
};

// Lights that fit the uniform arrays; the rest of a scene's lights are dropped per object.
inline constexpr int kMaxPixelLights = 8;
inline constexpr int kMaxVertexLights = 8;

const ShaderSource& StandardShaderSource();
const ShaderSource& UnlitShaderSource();
const ShaderSource& GlassShaderSource();
// Sprites, particles and 3D text: a texture times the vertex colour, with fog.
const ShaderSource& SpriteShaderSource();
const ShaderSource& ProjectorShaderSource();
const ShaderSource& SkyShaderSource();
const ShaderSource& ShadowCasterShaderSource();

}  // namespace ts
