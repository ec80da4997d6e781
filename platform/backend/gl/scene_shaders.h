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

// Per-vertex lights that fit an object's uniform arrays (the dimmest are dropped); per-pixel lights
// come from the frame's light grid (light_grid.h). kMaxPixelLights bounds the per-object choice
// that SelectLights still makes.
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
// The generated environment: the sky or a studio drawn into each cube face, and the prefilter
// that blurs it into one mip level per roughness.
const ShaderSource& SkyProbeShaderSource();
const ShaderSource& StudioProbeShaderSource();
const ShaderSource& PrefilterShaderSource();

}  // namespace ts
