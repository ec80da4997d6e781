#pragma once
// GLSL for everything drawn in the world: the lit "Standard" surface, "Unlit", "Glass", sprites,
// particles, 3D text, projectors, the sky and the shadow caster. Material properties reach the
// programs as uniforms of the property's own name ("_Color", "_Glossiness", ...); the renderer's
// own inputs start with "u_".

#include <string>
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

// What a draw of the standard lit program uses; each set of these compiles to its own variant, so a
// pixel runs only the lookups and lobes its draw can show (software GL evaluates both sides of a
// branch, so a uniform alone saves nothing there).
namespace lit_feature {
inline constexpr unsigned kShadowsHard = 1u << 0;      // one shadow tap (takes precedence over soft)
inline constexpr unsigned kShadowsSoft = 1u << 1;      // four filtered taps
inline constexpr unsigned kEnvironmentCube = 1u << 2;  // a reflection cubemap, else the sky gradient
inline constexpr unsigned kGridLights = 1u << 3;       // per-pixel lights from the frame's grid
inline constexpr unsigned kClearCoat = 1u << 4;        // the varnish's second lobe
inline constexpr unsigned kSnow = 1u << 5;
inline constexpr unsigned kAll = (1u << 6) - 1u;
}  // namespace lit_feature
// The "#define" lines that select `features` in the standard program's source.
std::string LitFeatureDefines(unsigned features);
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
