/*
 * Holds the GLSL text of the scene's programs and hands it out as named pairs of vertex and
 * fragment source. Fragments that need lights or fog get the common lighting block joined in
 * front, while the sky, probe and shadow texts stand on their own. Several fragments share a
 * vertex stage, so its outputs have to keep matching the inputs of each of them. LitFeatureDefines
 * supplies the switches that the standard text tests with #if. The strings carry no #version line,
 * so that line, and then any defines, must go in front before compiling.
 */
#include "platform/backend/gl/scene_shaders.h"

#include <string>

namespace ts {

namespace {

// Shared by the lit programs: fog, lights and the environment.
constexpr std::string_view kLightingCommon = R"(
#define MAX_VERTEX_LIGHTS 8
const float PI = 3.14159265;

uniform vec3 u_cameraPos;
uniform vec3 u_ambient;
uniform int u_fogMode;        // 0 off, 1 linear, 2 exponential, 3 exponential squared
uniform vec3 u_fogParams;     // start, end, density
uniform vec3 u_fogColor;
// The sky's gradient, the environment of surfaces when the scene has no reflection cubemap.
uniform vec3 u_skyZenith;
uniform vec3 u_skyHorizon;
uniform vec3 u_skyGround;

vec3 SkyGradient(vec3 d, float roughness) {
    float up = d.y;
    vec3 c = up >= 0.0 ? mix(u_skyHorizon, u_skyZenith, pow(up, 0.45))
                       : mix(u_skyHorizon, u_skyGround, pow(-up, 0.35));
    // Rough surfaces see a blurred sky: towards its average.
    vec3 average = (u_skyZenith + u_skyHorizon * 2.0 + u_skyGround) * 0.25;
    return mix(c, average, roughness * roughness);
}

float FogFactor(float dist) {
    if (u_fogMode == 1) {
        return clamp((u_fogParams.y - dist) / max(u_fogParams.y - u_fogParams.x, 1e-4), 0.0, 1.0);
    }
    if (u_fogMode == 2) return clamp(exp(-u_fogParams.z * dist), 0.0, 1.0);
    if (u_fogMode == 3) { float d = u_fogParams.z * dist; return clamp(exp(-d * d), 0.0, 1.0); }
    return 1.0;
}

// A light as the arrays carry it: pos.w 0 is directional (pos.xyz points at the light), 1 a point
// or spot at pos.xyz; color.rgb is colour times intensity, color.w the range; spot.xyz the spot's
// forward, spot.w the cosine of its half angle (-2 for no cone).
vec3 LightVector(vec4 pos, vec3 worldPos, vec4 color, vec4 spot, out float atten) {
    if (pos.w == 0.0) { atten = 1.0; return normalize(pos.xyz); }
    vec3 d = pos.xyz - worldPos;
    float dist = length(d);
    vec3 l = d / max(dist, 1e-4);
    float x = dist / max(color.w, 1e-4);
    float fade = clamp(1.0 - x * x * x * x, 0.0, 1.0);
    // Soft enough that a street lamp seven metres up leaves a pool of light on the road.
    atten = fade * fade / (1.0 + 10.0 * x * x);
    if (spot.w > -1.5) {
        float c = dot(-l, normalize(spot.xyz));
        atten *= smoothstep(spot.w, mix(spot.w, 1.0, 0.25), c);
    }
    return l;
}

// The frame's light grid (see light_grid.h): cells over the ground, each listing the lights that
// reach it, so a pixel loops over a handful of lamps whatever the scene holds.
uniform samplerBuffer u_lightData;   // four texels a light: position, colour, spot, culling mask
uniform isamplerBuffer u_lightCells; // first index and count
uniform isamplerBuffer u_lightIndex;
uniform vec3 u_gridOrigin;           // x and z of the grid's corner, 1 / cell size
uniform vec2 u_gridSize;             // cells; 0 with no lights per pixel
uniform int u_layerBit;              // the drawn object's layer

ivec2 LightCell(vec3 p) {
    ivec2 size = ivec2(u_gridSize);
    if (size.x == 0) return ivec2(0);
    ivec2 c = ivec2(floor((p.xz - u_gridOrigin.xy) * u_gridOrigin.z));
    if (any(lessThan(c, ivec2(0))) || any(greaterThanEqual(c, size))) return ivec2(0);
    return texelFetch(u_lightCells, c.y * size.x + c.x).xy;
}

// Light `entry` of a cell as it reaches world position p: the direction to it and its colour
// after the falloff. False when it does not light the object's layer or does not reach p.
bool GridLight(int entry, vec3 p, out vec3 l, out vec3 radiance) {
    int i = texelFetch(u_lightIndex, entry).r * 4;
    if ((floatBitsToInt(texelFetch(u_lightData, i + 3).r) & u_layerBit) == 0) return false;
    vec4 color = texelFetch(u_lightData, i + 1);
    float atten;
    l = LightVector(texelFetch(u_lightData, i), p, color, texelFetch(u_lightData, i + 2), atten);
    radiance = color.rgb * atten;
    return atten > 0.0;
}
)";

// Serves both the standard and the glass fragments. LightVector and MAX_VERTEX_LIGHTS come from
// the common block, and u_vertexLightCount must not exceed 8, the size of the three arrays. The
// vertex lights are summed as plain diffuse light without the surface colour, which the fragment
// multiplies in later. v_uv is tiled and shifted while v_decalUv stays raw: with a scale of 2 and
// an offset of 0.5, a coordinate of 0.25 becomes 1.0 in the first and stays 0.25 in the second.
// v_shadowPos exists just in shadow variants, so both stages need the same defines.
constexpr std::string_view kStandardVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;

uniform mat4 u_model;
uniform mat3 u_normalMatrix;
uniform mat4 u_viewProj;
uniform mat4 u_shadowMatrix;
uniform vec4 u_mainTexST;     // _MainTex scale (xy) and offset (zw)
uniform int u_vertexLightCount;
uniform vec4 u_vlPos[MAX_VERTEX_LIGHTS];
uniform vec4 u_vlColor[MAX_VERTEX_LIGHTS];
uniform vec4 u_vlSpot[MAX_VERTEX_LIGHTS];

out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec2 v_decalUv;
out vec4 v_color;
out vec3 v_vertexLight;
#if defined(LIT_SHADOWS_HARD) || defined(LIT_SHADOWS_SOFT)
out vec4 v_shadowPos;
#endif

void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_worldPos = world.xyz;
    v_normal = normalize(u_normalMatrix * a_normal);
    v_uv = a_uv * u_mainTexST.xy + u_mainTexST.zw;
    v_decalUv = a_uv;
    v_color = a_color;
#if defined(LIT_SHADOWS_HARD) || defined(LIT_SHADOWS_SOFT)
    v_shadowPos = u_shadowMatrix * world;
#endif
    vec3 lit = vec3(0.0);
    for (int i = 0; i < u_vertexLightCount; ++i) {
        float atten;
        vec3 l = LightVector(u_vlPos[i], world.xyz, u_vlColor[i], u_vlSpot[i], atten);
        lit += u_vlColor[i].rgb * atten * max(dot(v_normal, l), 0.0);
    }
    v_vertexLight = lit;
    gl_Position = u_viewProj * world;
}
)";

// Snow alters albedo, gloss and metallic first, because roughness and f0 are derived from them.
// Sun, grid lights, ambient and vertex light, and the environment then add up; the coat dims that
// sum, and emission follows so that the coat does not dim it. Fog comes last to cover everything.
// Brdf leaves out the usual 1 / PI on diffuse and multiplies specular by PI to keep the two in
// balance. With three shadow cascades each takes a third of the map: a point in the second must
// land between x = 1/3 and 2/3, and one outside its tile counts as lit.
constexpr std::string_view kStandardFragment = R"(
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec2 v_decalUv;
in vec4 v_color;
in vec3 v_vertexLight;
#if defined(LIT_SHADOWS_HARD) || defined(LIT_SHADOWS_SOFT)
in vec4 v_shadowPos;
#endif

uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _Glossiness;
uniform float _Metallic;
uniform vec4 _EmissionColor;
uniform float _SnowIntensity;
uniform float _ClearCoat;       // 0..1: a clear varnish over the base (car paint)
uniform float _ClearCoatGloss;  // the varnish's own smoothness

uniform int u_sunOn;
uniform vec3 u_sunDir;        // towards the sun
uniform vec3 u_sunColor;
uniform samplerCube u_envCube;
uniform int u_envOn;
uniform float u_envIntensity;
uniform float u_envMaxLod;

uniform sampler2DShadow u_shadowMap;
uniform int u_shadowMode;     // 0 none, 1 hard, 2 soft
uniform float u_shadowTexel;   // one texel of a cascade, as a share of its side
uniform int u_shadowCascades;  // side by side in the map, nearest first
uniform vec3 u_shadowSplits;   // each cascade's far end, metres from the camera
uniform mat4 u_shadowMatrix1;
uniform mat4 u_shadowMatrix2;
uniform float u_shadowStrength;
uniform int u_receiveShadows;

out vec4 o_color;

// Each variant of this program is compiled with the features its draws use (see
// gl_shader_library.h): software GL runs both sides of a branch, so work a draw cannot show is
// left out of its program rather than skipped by a uniform.
float Shadow(float ndotl) {
#if !defined(LIT_SHADOWS_HARD) && !defined(LIT_SHADOWS_SOFT)
    return 1.0;
#else
    if (u_shadowMode == 0 || u_receiveShadows == 0) return 1.0;
    vec4 sp = v_shadowPos;
    float tile = 1.0 / float(u_shadowCascades);
    float lo = 0.0;
    if (u_shadowCascades > 1) {
        float dist = distance(u_cameraPos, v_worldPos);
        if (u_shadowCascades > 2 && dist > u_shadowSplits.y) { sp = u_shadowMatrix2 * vec4(v_worldPos, 1.0); lo = 2.0 * tile; }
        else if (dist > u_shadowSplits.x) { sp = u_shadowMatrix1 * vec4(v_worldPos, 1.0); lo = tile; }
    }
    vec3 p = sp.xyz / sp.w;
    if (p.x <= lo || p.x >= lo + tile || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = u_shadowTexel * (1.5 + 3.0 * (1.0 - ndotl));
    float z = p.z - bias;
    float lit;
#if defined(LIT_SHADOWS_HARD)
    lit = texture(u_shadowMap, vec3(p.xy, z));
#else
    {
        // Four filtered taps (each already blends a 2 x 2 texel footprint) a texel and a half
        // apart: as soft as nine point taps at under half the cost.
        lit = 0.0;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                lit += texture(u_shadowMap, vec3(p.xy + (vec2(x, y) - 0.5) * vec2(tile, 1.0) * u_shadowTexel * 1.5, z));
        lit *= 0.25;
    }
#endif
    return mix(1.0, lit, u_shadowStrength);
#endif
}

vec3 Environment(vec3 dir, float roughness) {
#if defined(LIT_ENV_CUBE)
    return textureLod(u_envCube, dir, roughness * u_envMaxLod).rgb * u_envIntensity;
#else
    return SkyGradient(dir, roughness) * u_envIntensity;
#endif
}

vec3 Fresnel(float cosTheta, vec3 f0) { return f0 + (1.0 - f0) * pow(1.0 - cosTheta, 5.0); }

// GGX distribution with Smith-Schlick visibility: the highlight narrows and brightens as the
// surface gets glossier.
vec3 Brdf(vec3 n, vec3 v, vec3 l, vec3 albedo, float metallic, float roughness, vec3 f0) {
    vec3 h = normalize(v + l);
    float ndotl = max(dot(n, l), 0.0);
    float ndotv = max(dot(n, v), 1e-4);
    float ndoth = max(dot(n, h), 0.0);
    float a = roughness * roughness;
    float a2 = a * a;
    float denom = ndoth * ndoth * (a2 - 1.0) + 1.0;
    float d = a2 / (PI * denom * denom);
    float k = (roughness + 1.0) * (roughness + 1.0) / 8.0;
    float g = (ndotv / (ndotv * (1.0 - k) + k)) * (ndotl / (ndotl * (1.0 - k) + k));
    vec3 f = Fresnel(max(dot(h, v), 0.0), f0);
    vec3 specular = d * g * f / max(4.0 * ndotv * ndotl, 1e-4);
    vec3 kd = (1.0 - f) * (1.0 - metallic);
    return (kd * albedo + specular * PI) * ndotl;
}

void main() {
    vec4 base = texture(_MainTex, v_uv) * _Color * v_color;
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(u_cameraPos - v_worldPos);
    float gloss = clamp(_Glossiness, 0.0, 1.0);
    float metallic = clamp(_Metallic, 0.0, 1.0);
    vec3 albedo = base.rgb;
    // Snow settles on up-facing faces; heavier snow (an intensity past 1) reaches steeper ones, and
    // a world-space ripple breaks its edge into patches, so slopes read as snow-covered, not tinted.
    float snow = 0.0;
#if defined(LIT_SNOW)
    if (_SnowIntensity > 0.0) {
        float snowReach = clamp((_SnowIntensity - 1.0) * 0.5, 0.0, 1.0);
        vec3 sp = v_worldPos * vec3(2.3, 3.1, 2.0);
        float ripple = sin(sp.x + 1.7 * sin(sp.z * 0.7)) * sin(sp.z + 1.3 * sin(sp.y * 0.9 + sp.x * 0.5));
        float snowEdge = mix(0.55, 0.3, snowReach) + 0.25 * ripple;
        snow = clamp(_SnowIntensity, 0.0, 1.0) * smoothstep(snowEdge - 0.08, snowEdge + 0.08, n.y);
    }
    albedo = mix(albedo, vec3(0.95, 0.97, 1.0), snow);
    gloss = mix(gloss, 0.3, snow);
    metallic = mix(metallic, 0.0, snow);
#endif
    float roughness = clamp(1.0 - gloss, 0.04, 1.0);
    vec3 f0 = mix(vec3(0.04), albedo, metallic);

    vec3 color = vec3(0.0);
    float sunLit = 0.0;
    if (u_sunOn == 1) {
        float ndotl = max(dot(n, u_sunDir), 0.0);
        sunLit = Shadow(ndotl);
        color += Brdf(n, v, u_sunDir, albedo, metallic, roughness, f0) * u_sunColor * sunLit;
#if defined(LIT_SNOW)
        if (snow > 0.0) {
            // Crystals glinting at the sun, fading out before they shimmer into noise far off.
            vec3 cell = floor(v_worldPos * 18.0);
            float glint = fract(sin(dot(cell, vec3(12.9898, 78.233, 37.719))) * 43758.5453);
            float facing = pow(max(dot(reflect(-u_sunDir, n), v), 0.0), 3.0);
            float glintFade = clamp(1.0 - distance(u_cameraPos, v_worldPos) / 45.0, 0.0, 1.0);
            color += u_sunColor * (snow * step(0.975, glint) * facing * glintFade * sunLit * 1.4);
        }
#endif
    }
#if defined(LIT_GRID_LIGHTS)
    ivec2 cell = LightCell(v_worldPos);
    vec3 l, radiance;
    for (int i = 0; i < cell.y; ++i)
        if (GridLight(cell.x + i, v_worldPos, l, radiance))
            color += Brdf(n, v, l, albedo, metallic, roughness, f0) * radiance;
#endif
    vec3 diffuse = albedo * (1.0 - metallic);
    color += diffuse * (u_ambient + v_vertexLight);
    vec3 r = reflect(-v, n);
    float ndotv = max(dot(n, v), 0.0);
    vec3 fEnv = f0 + (max(vec3(gloss), f0) - f0) * pow(1.0 - ndotv, 5.0);
    color += Environment(r, roughness) * fEnv * mix(0.35, 1.0, gloss);
#if defined(LIT_CLEAR_COAT)
    if (_ClearCoat > 0.0) {
        // The varnish reflects the sky and the sun whatever colour lies under it, so a black car
        // still shows its shape; what it reflects no longer reaches the base. The sky is not
        // stored brighter than white, so its reflection is lifted to read as a bright sky would.
        float coat = clamp(_ClearCoat, 0.0, 1.0);
        float coatRough = clamp(1.0 - _ClearCoatGloss, 0.03, 1.0);
        float coatF = 0.04 + 0.96 * pow(1.0 - ndotv, 5.0);
        vec3 coatLight = Environment(r, coatRough) * 2.2 * coatF;
        if (u_sunOn == 1)
            coatLight += Brdf(n, v, u_sunDir, vec3(0.0), 0.0, coatRough, vec3(0.04)) * u_sunColor * sunLit;
        color = color * (1.0 - coat * coatF) + coatLight * coat;
    }
#endif
    color += _EmissionColor.rgb;
    color = mix(u_fogColor, color, FogFactor(distance(u_cameraPos, v_worldPos)));
    o_color = vec4(color, base.a);
}
)";

// Feeds both the unlit and the sprite fragments. It uses nothing from the common block, so it is
// handed out without it. Location 1 is skipped because there is no lighting and so no normal; the
// other locations keep the numbers that the standard vertex stage uses, which lets the same mesh
// layout serve both. The world position is passed on for the fragments' fog, which is measured
// from the camera to the pixel.
constexpr std::string_view kUnlitVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_model;
uniform mat4 u_viewProj;
uniform vec4 u_mainTexST;
out vec2 v_uv;
out vec4 v_color;
out vec3 v_worldPos;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_worldPos = world.xyz;
    v_uv = a_uv * u_mainTexST.xy + u_mainTexST.zw;
    v_color = a_color;
    gl_Position = u_viewProj * world;
}
)";

// Colour is texture times _Color times vertex colour, with no light applied. With a fog factor of
// 0.25, an ordinary surface ends as a quarter of its own colour and three quarters of the fog's,
// while an additive one keeps a quarter of its colour. Mixing in the fog colour there would add it
// a second time over a background that already has it. Fog leaves alpha alone, so it does not
// change how transparent the surface is.
constexpr std::string_view kUnlitFragment = R"(
in vec2 v_uv;
in vec4 v_color;
in vec3 v_worldPos;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform int u_additive;
out vec4 o_color;
void main() {
    vec4 c = texture(_MainTex, v_uv) * _Color * v_color;
    float fog = FogFactor(distance(u_cameraPos, v_worldPos));
    // Additive blends fade to nothing in fog rather than towards the fog colour.
    c.rgb = u_additive == 1 ? c.rgb * fog : mix(u_fogColor, c.rgb, fog);
    o_color = c;
}
)";

// Works like the unlit fragment but drops pixels that are close to invisible, so they write
// neither colour nor depth. The test comes after the tint and vertex colour are multiplied in, so
// a sprite that is faded out through either one is dropped as well. With both at full alpha, a
// texture alpha of 1/255 (0.0039) is discarded and 2/255 (0.0078) is kept.
constexpr std::string_view kSpriteFragment = R"(
in vec2 v_uv;
in vec4 v_color;
in vec3 v_worldPos;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform int u_additive;
out vec4 o_color;
void main() {
    vec4 c = texture(_MainTex, v_uv) * _Color * v_color;
    if (c.a < 0.004) discard;
    float fog = FogFactor(distance(u_cameraPos, v_worldPos));
    c.rgb = u_additive == 1 ? c.rgb * fog : mix(u_fogColor, c.rgb, fog);
    o_color = c;
}
)";

// Body colour, reflection and highlight are summed already weighted, then divided by alpha.
// Blending that multiplies by source alpha restores the sum, so reflections stay strong on nearly
// clear glass: opacity 0.2 and fresnel 0.04 give an alpha of 0.24, and dividing by 0.24 cancels
// it. The decal is laid on after that division because its colour is not weighted yet, and it
// raises alpha towards 1. A negative _Opacity selects the tint's alpha, and a _Glossiness of 0 is
// read as 0.9. Grid lights are looped over here without a define, so their buffers must be bound.
constexpr std::string_view kGlassFragment = R"(
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec2 v_decalUv;
in vec4 v_color;
in vec3 v_vertexLight;

uniform vec4 _Color;          // tint; alpha is the opacity
uniform float _Opacity;       // overrides the tint's alpha when >= 0
uniform sampler2D _DecalsLayer;
uniform float _Glossiness;

uniform int u_sunOn;
uniform vec3 u_sunDir;
uniform vec3 u_sunColor;
uniform samplerCube u_envCube;
uniform int u_envOn;
uniform float u_envIntensity;

out vec4 o_color;

void main() {
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(u_cameraPos - v_worldPos);
    vec3 r = reflect(-v, n);
    float ndotv = max(dot(n, v), 0.0);
    float fresnel = 0.04 + 0.96 * pow(1.0 - ndotv, 5.0);
    vec3 env = u_envOn == 1 ? texture(u_envCube, r).rgb : SkyGradient(r, 0.0);
    // Lifted like the paint's varnish: the sky seen in a window is brighter than white on screen.
    env *= u_envIntensity * 1.8;
    // Glass is never a wall: the darkest tint still shows what is behind it dimly.
    float opacity = min(_Opacity >= 0.0 ? _Opacity : _Color.a, 0.86);
    vec3 sunIn = u_sunOn == 1 ? u_sunColor * max(dot(n, u_sunDir), 0.0) : vec3(0.0);
    vec3 lightIn = u_ambient + v_vertexLight + sunIn;
    ivec2 cell = LightCell(v_worldPos);
    vec3 l, radiance;
    for (int i = 0; i < cell.y; ++i)
        if (GridLight(cell.x + i, v_worldPos, l, radiance)) lightIn += radiance * max(dot(n, l), 0.0);
    vec3 glass = _Color.rgb * lightIn;
    float gloss = _Glossiness > 0.0 ? _Glossiness : 0.9;
    vec3 h = normalize(v + u_sunDir);
    float highlight = u_sunOn == 1 ? pow(max(dot(n, h), 0.0), mix(16.0, 512.0, gloss)) * gloss * 2.0 : 0.0;
    vec3 color = glass * opacity + env * fresnel + u_sunColor * highlight;
    float alpha = clamp(opacity + fresnel + highlight, 0.0, 1.0);
    color /= max(alpha, 1e-3);
    vec4 decal = texture(_DecalsLayer, v_decalUv);
    vec3 decalLit = decal.rgb * lightIn;
    color = mix(color, decalLit, decal.a);
    alpha = mix(alpha, 1.0, decal.a);
    color = mix(u_fogColor, color, FogFactor(distance(u_cameraPos, v_worldPos)));
    o_color = vec4(color, alpha * v_color.a);
}
)";

// Draws the receiving mesh itself, with its position also taken into the projector's clip space.
// v_proj is passed on before the division by w, since dividing at the vertices would bend the
// picture across a triangle; the fragment divides for each pixel instead. The normal goes along
// for the facing test and the world position for the fog.
constexpr std::string_view kProjectorVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
uniform mat4 u_model;
uniform mat3 u_normalMatrix;
uniform mat4 u_viewProj;
uniform mat4 u_projector;     // world to the projector's clip space
out vec4 v_proj;
out vec3 v_normal;
out vec3 v_worldPos;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_worldPos = world.xyz;
    v_proj = u_projector * world;
    v_normal = normalize(u_normalMatrix * a_normal);
    gl_Position = u_viewProj * world;
}
)";

constexpr std::string_view kProjectorFragment = R"(
in vec4 v_proj;
in vec3 v_normal;
in vec3 v_worldPos;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec3 u_projectorForward;
out vec4 o_color;
void main() {
    if (v_proj.w <= 0.0) discard;
    vec3 p = v_proj.xyz / v_proj.w;
    if (any(greaterThan(abs(p), vec3(1.0)))) discard;
    // Only surfaces that face the projector catch its light, fading with distance from it.
    float facing = clamp(dot(normalize(v_normal), -u_projectorForward) * 2.0, 0.0, 1.0);
    float depthFade = 1.0 - clamp(p.z * 0.5 + 0.5, 0.0, 1.0);
    vec4 tex = texture(_MainTex, p.xy * 0.5 + 0.5);
    vec3 c = tex.rgb * tex.a * _Color.rgb * _Color.a * facing * depthFade;
    c *= FogFactor(distance(u_cameraPos, v_worldPos));
    o_color = vec4(c, 1.0);
}
)";

// Builds one triangle from gl_VertexID, so no vertex buffer is read: ids 0, 1 and 2 give the
// corners (-1, -1), (3, -1) and (-1, 3), which cover the whole screen. It has to be drawn with
// three vertices. The view direction is the difference between the unprojected far and near
// points, so the camera position is not needed; its length varies and the fragment normalises it.
// A z equal to w lands on depth 1, so if the depth test is on it must accept equal values to pass
// over a buffer cleared to 1.
constexpr std::string_view kSkyVertex = R"(
uniform mat4 u_invViewProj;
out vec3 v_dir;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vec4 nearP = u_invViewProj * vec4(p, -1.0, 1.0);
    vec4 farP = u_invViewProj * vec4(p, 1.0, 1.0);
    v_dir = farP.xyz / farP.w - nearP.xyz / nearP.w;
    // Drawn at the far plane, behind everything already in the depth buffer.
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Takes just a direction, so the same text paints the screen and the cube faces of the probe. In
// the cubemap branch a tint of 0.5 is neutral because of the factor 2. The gradient repeats the
// exponents 0.45 and 0.35 of SkyGradient in the common block; change them together, or reflections
// stop matching the sky. The sun's disc fades in from u_sunSize to 0.8 of it. The cloud noise
// weights add up to 1, so a cover of 0 needs noise above 1 and shows no clouds. Adding 0.12 to the
// height keeps the cloud coordinates finite at the horizon.
constexpr std::string_view kSkyFragment = R"(
in vec3 v_dir;
uniform int u_cubeOn;
uniform samplerCube u_cube;
uniform vec4 u_tint;
uniform float u_exposure;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_ground;
uniform int u_sunOn;
uniform vec3 u_sunDir;
uniform vec3 u_sunColor;
uniform float u_sunSize;
uniform float u_day;          // 1 day, 0 night
uniform float u_cloudCover;   // 0 clear .. 1 overcast
uniform float u_time;
out vec4 o_color;
float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float Noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), f.x), mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0)), f.x), f.y);
}
void main() {
    vec3 d = normalize(v_dir);
    vec3 c;
    if (u_cubeOn == 1) {
        c = texture(u_cube, d).rgb * u_tint.rgb * 2.0;
    } else {
        float up = d.y;
        c = up >= 0.0 ? mix(u_horizon, u_zenith, pow(up, 0.45)) : mix(u_horizon, u_ground, pow(-up, 0.35));
        if (u_sunOn == 1) {
            float s = max(dot(d, u_sunDir), 0.0);
            float disc = smoothstep(cos(u_sunSize), cos(u_sunSize * 0.8), s);
            c += u_sunColor * (disc * 4.0 + pow(s, 64.0) * 0.35 + pow(s, 6.0) * 0.12);
        }
        // The moon, opposite a low sun (or high in the west with none), as the day fades.
        vec3 moonDir = u_sunOn == 1 ? normalize(vec3(-u_sunDir.x, abs(u_sunDir.y) + 0.45, -u_sunDir.z))
                                    : normalize(vec3(-0.45, 0.5, 0.7));
        float moon = smoothstep(cos(0.028), cos(0.022), dot(d, moonDir));
        c += vec3(0.85, 0.88, 1.0) * moon * (1.0 - u_day);
        if (up > 0.0) {
            // Clouds on a flat layer overhead, drifting; lit white by day, by the sun's hue at
            // dusk, dim grey at night; thinning towards the horizon.
            vec2 uv = d.xz / (up + 0.12) * 0.9 + vec2(u_time * 0.004, u_time * 0.0015);
            float n = Noise(uv) * 0.55 + Noise(uv * 2.3 + 7.1) * 0.3 + Noise(uv * 5.7 + 3.3) * 0.15;
            float cover = smoothstep(1.0 - u_cloudCover, 1.15 - u_cloudCover * 0.6, n) * smoothstep(0.0, 0.2, up);
            vec3 lit = mix(u_horizon * 1.1, vec3(0.96), u_day) + u_sunColor * 0.25 * (1.0 - u_day) * float(u_sunOn);
            c = mix(c, lit * (0.25 + 0.75 * max(u_day, 0.3)), cover * 0.85);
        }
    }
    o_color = vec4(c * u_exposure, 1.0);
}
)";

// One face of a cubemap drawn whole: each pixel's direction in GL's cube layout (a face's
// picture runs along its sc and tc axes), for the generated environment.
constexpr std::string_view kProbeVertex = R"(
uniform int u_face;  // +X, -X, +Y, -Y, +Z, -Z
out vec3 v_dir;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    float sc = p.x, tc = p.y;
    vec3 d;
    if (u_face == 0) d = vec3(1.0, -tc, -sc);
    else if (u_face == 1) d = vec3(-1.0, -tc, sc);
    else if (u_face == 2) d = vec3(sc, 1.0, tc);
    else if (u_face == 3) d = vec3(sc, -1.0, -tc);
    else if (u_face == 4) d = vec3(sc, -tc, 1.0);
    else d = vec3(-sc, -tc, -1.0);
    v_dir = d;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// A photo studio round the car: dark walls, a grey floor, one long soft box overhead (the key),
// tall strips at the sides (fill and rim) and a low warm panel, brighter than white so a glossy
// coat shows crisp bands of light.
constexpr std::string_view kStudioFragment = R"(
in vec3 v_dir;
out vec4 o_color;
float Panel(vec2 p, vec2 halfSize, float soft) {
    vec2 q = abs(p) - halfSize;
    return 1.0 - smoothstep(-soft, soft, max(q.x, q.y));
}
void main() {
    vec3 d = normalize(v_dir);
    vec3 wall = vec3(0.09, 0.095, 0.105);
    vec3 c = d.y >= 0.0 ? mix(wall, vec3(0.03, 0.032, 0.037), d.y)
                        : mix(wall, vec3(0.2, 0.2, 0.21), min(-d.y * 3.0, 1.0));
    if (d.y > 0.15) c += vec3(3.6, 3.5, 3.3) * Panel(d.xz / d.y, vec2(0.5, 1.3), 0.1);
    float az = atan(d.x, d.z);
    float el = asin(clamp(d.y, -1.0, 1.0));
    c += vec3(2.0, 1.95, 1.9) * Panel(vec2(az - 1.25, el - 0.35), vec2(0.1, 0.34), 0.05);
    c += vec3(1.5, 1.7, 2.0) * Panel(vec2(az + 2.1, el - 0.3), vec2(0.08, 0.32), 0.05);
    c += vec3(1.3, 1.05, 0.8) * Panel(vec2(az + 0.45, el - 0.08), vec2(0.4, 0.07), 0.06);
    c += vec3(1.1, 1.15, 1.25) * Panel(vec2(az + 0.95, el - 0.4), vec2(0.07, 0.3), 0.04);
    c += vec3(1.2, 1.2, 1.2) * Panel(vec2(abs(az) - 2.85, el - 0.25), vec2(0.22, 0.06), 0.05);
    o_color = vec4(c, 1.0);
}
)";

// One mip level of the environment for one roughness: the GGX lobe round each direction,
// importance-sampled, each tap reading the source's mip as wide as its share of the lobe so that
// few taps still blur smoothly.
constexpr std::string_view kPrefilterFragment = R"(
in vec3 v_dir;
uniform samplerCube u_envSource;
uniform float u_roughness;
uniform float u_sourceSize;
out vec4 o_color;
const float PI = 3.14159265;
const int kTaps = 32;
float RadicalInverse(uint b) {
    b = (b << 16u) | (b >> 16u);
    b = ((b & 0x55555555u) << 1u) | ((b & 0xAAAAAAAAu) >> 1u);
    b = ((b & 0x33333333u) << 2u) | ((b & 0xCCCCCCCCu) >> 2u);
    b = ((b & 0x0F0F0F0Fu) << 4u) | ((b & 0xF0F0F0F0u) >> 4u);
    b = ((b & 0x00FF00FFu) << 8u) | ((b & 0xFF00FF00u) >> 8u);
    return float(b) * 2.3283064365386963e-10;
}
void main() {
    vec3 n = normalize(v_dir);
    if (u_roughness <= 0.0) { o_color = vec4(textureLod(u_envSource, n, 0.0).rgb, 1.0); return; }
    vec3 up = abs(n.y) < 0.999 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0);
    vec3 tx = normalize(cross(up, n));
    vec3 ty = cross(n, tx);
    float a = u_roughness * u_roughness;
    float a2 = a * a;
    float texelSolid = 4.0 * PI / (6.0 * u_sourceSize * u_sourceSize);
    vec3 sum = vec3(0.0);
    float weight = 0.0;
    for (int i = 0; i < kTaps; ++i) {
        vec2 xi = vec2((float(i) + 0.5) / float(kTaps), RadicalInverse(uint(i)));
        float phi = 2.0 * PI * xi.x;
        float cosT = sqrt((1.0 - xi.y) / (1.0 + (a2 - 1.0) * xi.y));
        float sinT = sqrt(max(1.0 - cosT * cosT, 0.0));
        vec3 h = tx * (cos(phi) * sinT) + ty * (sin(phi) * sinT) + n * cosT;
        vec3 l = 2.0 * dot(n, h) * h - n;
        float ndotl = dot(n, l);
        if (ndotl <= 0.0) continue;
        float denom = cosT * cosT * (a2 - 1.0) + 1.0;
        float pdf = a2 / (PI * denom * denom) * 0.25;
        float lod = max(0.5 * log2(1.0 / (float(kTaps) * pdf + 1e-4) / texelSolid) + 1.0, 0.0);
        sum += textureLod(u_envSource, l, lod).rgb * ndotl;
        weight += ndotl;
    }
    o_color = vec4(sum / max(weight, 1e-4), 1.0);
}
)";

// Transforms positions and nothing else, since a shadow map needs just depth. u_viewProj is
// whatever view the map is drawn from, not necessarily the camera's. No texture coordinates are
// passed on, so a caster throws the shadow of its full geometry even where its texture is
// transparent.
constexpr std::string_view kShadowVertex = R"(
layout(location = 0) in vec3 a_position;
uniform mat4 u_model;
uniform mat4 u_viewProj;
void main() { gl_Position = u_viewProj * u_model * vec4(a_position, 1.0); }
)";

// An empty main is enough: depth is written from gl_Position without any fragment output. As no
// colour is declared, a colour attachment would receive undefined values, so this belongs with a
// depth target or with colour writes turned off.
constexpr std::string_view kShadowFragment = R"(
void main() {}
)";

// The order of the arguments matters: GLSL wants functions and uniforms declared before they are
// used, so the shared block has to be `a`.
std::string Join(std::string_view a, std::string_view b) {
    std::string s(a);
    s += b;
    return s;
}

// The shader texts that call into the common block, joined once and kept. The other vertex stages
// and the sky, probe, prefilter and shadow texts use nothing from it and are handed out as they
// are. A text that starts to use FogFactor, LightVector or a shared uniform such as u_cameraPos
// needs a member here, or it will not compile.
struct Sources {
    // Joined for LightVector and the size of the vertex light arrays; the glass program uses this
    // same string.
    std::string standard_vs = Join(kLightingCommon, kStandardVertex);
    std::string standard_fs = Join(kLightingCommon, kStandardFragment);
    std::string unlit_fs = Join(kLightingCommon, kUnlitFragment);
    std::string sprite_fs = Join(kLightingCommon, kSpriteFragment);
    std::string glass_fs = Join(kLightingCommon, kGlassFragment);
    // Needs the common block for the fog alone, which includes u_cameraPos.
    std::string projector_fs = Join(kLightingCommon, kProjectorFragment);
};

// A function-local static is built on the first call, which C++ guarantees happens once even with
// several threads. The accessors below can therefore be called during static initialisation
// elsewhere without depending on its order.
const Sources& All() {
    static const Sources sources;
    return sources;
}

}  // namespace

// This is the text without any feature defines. Compiled as it stands it casts no shadow on
// surfaces, takes its reflections from the sky gradient and skips grid lights, coat and snow;
// LitFeatureDefines gives the lines that switch these on.
const ShaderSource& StandardShaderSource() {
    static const ShaderSource s{"Standard", All().standard_vs, All().standard_fs};
    return s;
}
// Turns a set of feature bits into #define lines for the standard program; hard shadows together
// with snow give two lines, and 0 gives an empty string. The lines come in a fixed order, so equal
// sets give equal text. Hard shadows win when both shadow bits are set, which matches the order of
// the tests in Shadow. Vertex and fragment stages need the same lines, because v_shadowPos depends
// on them.
std::string LitFeatureDefines(unsigned features) {
    std::string defines;
    if (features & lit_feature::kShadowsHard)
        defines += "#define LIT_SHADOWS_HARD\n";
    else if (features & lit_feature::kShadowsSoft)
        defines += "#define LIT_SHADOWS_SOFT\n";
    // Without this line Environment falls back to SkyGradient, for the base and the clear coat
    // alike.
    if (features & lit_feature::kEnvironmentCube) defines += "#define LIT_ENV_CUBE\n";
    // Leaves the whole cell loop out when absent, so grid lights then have no effect on the
    // surface whatever the buffers hold.
    if (features & lit_feature::kGridLights) defines += "#define LIT_GRID_LIGHTS\n";
    // The define just makes the coat possible; a _ClearCoat of 0 still skips it at run time.
    if (features & lit_feature::kClearCoat) defines += "#define LIT_CLEAR_COAT\n";
    // Likewise needs a _SnowIntensity above 0 to show. It brings in both the white cover and the
    // sun glints.
    if (features & lit_feature::kSnow) defines += "#define LIT_SNOW\n";
    return defines;
}

// The vertex text goes in unjoined, as it calls nothing from the common block; the fragment is
// joined for its fog.
const ShaderSource& UnlitShaderSource() {
    static const ShaderSource s{"Unlit", kUnlitVertex, All().unlit_fs};
    return s;
}
// Reuses the standard vertex stage for its vertex lights and its raw decal coordinates. The glass
// fragment has no v_shadowPos input, so it needs none of the shadow defines.
const ShaderSource& GlassShaderSource() {
    static const ShaderSource s{"Glass", All().standard_vs, All().glass_fs};
    return s;
}
// Differs from Unlit in the fragment alone, so both take the same attributes and uniforms.
const ShaderSource& SpriteShaderSource() {
    static const ShaderSource s{"Sprite", kUnlitVertex, All().sprite_fs};
    return s;
}
// The mesh is drawn with its own u_model and u_normalMatrix, while u_projector and
// u_projectorForward describe the projector and must agree with each other.
const ShaderSource& ProjectorShaderSource() {
    static const ShaderSource s{"Projector", kProjectorVertex, All().projector_fs};
    return s;
}
// Draws the sky straight to the screen; the vertex stage needs the inverse of the view-projection
// matrix to find each pixel's direction.
const ShaderSource& SkyShaderSource() {
    static const ShaderSource s{"Sky", kSkyVertex, kSkyFragment};
    return s;
}
// Pairs the screen sky's fragment with the cube face vertex stage, so the environment shows the
// same sky as the background. The two are separate programs, so the sky's uniforms have to be set
// on each of them.
const ShaderSource& SkyProbeShaderSource() {
    static const ShaderSource s{"SkyProbe", kProbeVertex, kSkyFragment};
    return s;
}
// Apart from u_face it has no uniforms: the panels and walls are constants in the text, so the
// picture is the same at each drawing.
const ShaderSource& StudioProbeShaderSource() {
    static const ShaderSource s{"StudioProbe", kProbeVertex, kStudioFragment};
    return s;
}
// Meant to be drawn once for each face and roughness. The source cubemap needs its mip levels
// filled, since the taps read blurred levels of it; a roughness of 0 copies level 0 directly. The
// source must not be the level being drawn into.
const ShaderSource& PrefilterShaderSource() {
    static const ShaderSource s{"EnvironmentPrefilter", kProbeVertex, kPrefilterFragment};
    return s;
}
// Has no outputs besides depth, and takes just the two matrices and the position attribute, so
// meshes of different layouts can share it as long as location 0 holds the position.
const ShaderSource& ShadowCasterShaderSource() {
    static const ShaderSource s{"ShadowCaster", kShadowVertex, kShadowFragment};
    return s;
}

}  // namespace ts
