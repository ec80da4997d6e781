/*
 * Holds the GLSL for passes that rework a whole image: edge smoothing, plain copy, glow
 * extraction, blur, additive blend, light shafts and colour grading. The fragment stages share one
 * vertex stage that hands them v_uv, read a source texture at that point or around it, and write
 * an opaque colour. Each accessor pairs that vertex stage with one fragment stage under a name, in
 * a static built on the first call. The uniforms are left to the code that runs the pass.
 */
#include "platform/backend/gl/effect_shaders.h"

namespace ts {

namespace {

// Needs a draw of three vertices and no attributes. IDs 0, 1 and 2 give p = (0,0), (2,0), (0,2),
// so the positions are (-1,-1), (3,-1), (-1,3): one triangle that covers the viewport, with v_uv
// running 0 to 1 across the visible part.
constexpr std::string_view kFullScreenVertex = R"(
out vec2 v_uv;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Alpha is written as 1 whatever the source holds.
constexpr std::string_view kCopyFragment = R"(
in vec2 v_uv;
uniform sampler2D u_source;
out vec4 o_color;
void main() { o_color = vec4(texture(u_source, v_uv).rgb, 1.0); }
)";

constexpr std::string_view kBrightPassFragment = R"(
in vec2 v_uv;
uniform sampler2D u_source;
uniform float u_threshold;
out vec4 o_color;
void main() {
    vec3 c = texture(u_source, v_uv).rgb;
    float brightness = max(c.r, max(c.g, c.b));
    float knee = max(u_threshold * 0.1, 1e-4);
    float soft = clamp(brightness - u_threshold + knee, 0.0, 2.0 * knee);
    soft = soft * soft / (4.0 * knee);
    float contribution = max(soft, brightness - u_threshold) / max(brightness, 1e-4);
    // The view is not HDR: what passes a high threshold is scaled up (at most twice) so white
    // still glows.
    o_color = vec4(c * contribution / max(1.0 - u_threshold, 0.5), 1.0);
}
)";

// Nine taps along one line. The centre weight plus twice the other four comes to 1, so brightness
// is kept; change them together.
constexpr std::string_view kBlurFragment = R"(
in vec2 v_uv;
uniform sampler2D u_source;
uniform vec2 u_direction;
out vec4 o_color;
void main() {
    const float w[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);
    vec3 c = texture(u_source, v_uv).rgb * w[0];
    for (int i = 1; i < 5; ++i) {
        c += texture(u_source, v_uv + u_direction * float(i)).rgb * w[i];
        c += texture(u_source, v_uv - u_direction * float(i)).rgb * w[i];
    }
    o_color = vec4(c, 1.0);
}
)";

constexpr std::string_view kAddFragment = R"(
in vec2 v_uv;
uniform sampler2D u_base;
uniform sampler2D u_add;
uniform vec3 u_color;
uniform float u_intensity;
out vec4 o_color;
void main() {
    vec3 c = texture(u_base, v_uv).rgb + texture(u_add, v_uv).rgb * u_color * u_intensity;
    o_color = vec4(c, 1.0);
}
)";

// Walks from the pixel towards u_center, covering u_length of the way in 24 steps. Weights shrink
// by 0.95 a step and the sum is divided by 24, so a fully bright path yields about 0.59, not 1.
// The x distance is scaled by u_viewRatio to keep the fade circular on a wide view.
constexpr std::string_view kRadialBlurFragment = R"(
in vec2 v_uv;
uniform sampler2D u_source;
uniform vec2 u_center;
uniform float u_length;
uniform float u_threshold;
uniform float u_radius;       // fraction of the view's height where the shafts fade out
uniform float u_viewRatio;
out vec4 o_color;
void main() {
    const int kSamples = 24;
    vec2 delta = (u_center - v_uv) * u_length / float(kSamples);
    vec2 uv = v_uv;
    vec3 sum = vec3(0.0);
    float weight = 1.0;
    for (int i = 0; i < kSamples; ++i) {
        vec3 c = texture(u_source, uv).rgb;
        float b = max(c.r, max(c.g, c.b));
        sum += c * clamp((b - u_threshold) / max(1.0 - u_threshold, 1e-3), 0.0, 1.0) * weight;
        weight *= 0.95;
        uv += delta;
    }
    float reach = length((v_uv - u_center) * vec2(u_viewRatio, 1.0)) / max(u_radius, 1e-3);
    o_color = vec4(sum / float(kSamples) * clamp(1.0 - reach, 0.0, 1.0), 1.0);
}
)";

// Contrast pivots on mid grey: at 1.2, 0.75 becomes 0.8 and 0.5 stays. Values may leave 0 to 1
// between steps, since only the last line clamps. Exposure, contrast, saturation and tint all at 1
// change nothing within that range.
constexpr std::string_view kGradeFragment = R"(
in vec2 v_uv;
uniform sampler2D u_source;
uniform float u_exposure;
uniform float u_contrast;
uniform float u_saturation;
uniform vec3 u_tint;
out vec4 o_color;
void main() {
    vec3 c = texture(u_source, v_uv).rgb * u_exposure * u_tint;
    c = (c - 0.5) * u_contrast + 0.5;
    float grey = dot(c, vec3(0.2126, 0.7152, 0.0722));
    c = mix(vec3(grey), c, u_saturation);
    o_color = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

// The edge filter: where the four diagonal neighbours differ enough in brightness, the pixel is
// averaged along the edge they outline (perpendicular to the brightness gradient). Two to four
// taps more than a copy, instead of drawing the whole scene at several samples a pixel.
constexpr std::string_view kEdgeFilterFragment = R"(
in vec2 v_uv;
uniform sampler2D u_source;
uniform vec2 u_texel;
out vec4 o_color;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec3 At(vec2 offset) { return texture(u_source, v_uv + offset).rgb; }
void main() {
    vec3 centre = At(vec2(0.0));
    float lc = Luma(centre);
    float nw = Luma(At(vec2(-1.0, 1.0) * u_texel));
    float ne = Luma(At(vec2(1.0, 1.0) * u_texel));
    float sw = Luma(At(vec2(-1.0, -1.0) * u_texel));
    float se = Luma(At(vec2(1.0, -1.0) * u_texel));
    float lo = min(lc, min(min(nw, ne), min(sw, se)));
    float hi = max(lc, max(max(nw, ne), max(sw, se)));
    if (hi - lo < max(0.04, hi * 0.15)) { o_color = vec4(centre, 1.0); return; }
    vec2 along = vec2((sw + se) - (nw + ne), (nw + sw) - (ne + se));
    float damp = max((nw + ne + sw + se) * 0.03, 1.0 / 128.0);
    along = clamp(along / (min(abs(along.x), abs(along.y)) + damp), vec2(-6.0), vec2(6.0)) * u_texel;
    vec3 near = 0.5 * (At(along * (-1.0 / 6.0)) + At(along * (1.0 / 6.0)));
    vec3 wide = 0.5 * near + 0.25 * (At(along * -0.5) + At(along * 0.5));
    float lw = Luma(wide);
    // Past the neighbourhood's range the wide taps crossed another edge: keep the near ones.
    o_color = vec4(lw < lo || lw > hi ? near : wide, 1.0);
}
)";

}  // namespace

// u_texel is the uv size of one source pixel. For a vertical edge, dark left and bright right,
// `along` comes out as (0, -2) and is clamped to six pixels, so the near taps land one pixel up
// and down and the wide ones three.
const ShaderSource& EdgeFilterShaderSource() {
    static const ShaderSource s{"EdgeFilter", kFullScreenVertex, kEdgeFilterFragment};
    return s;
}

const ShaderSource& CopyShaderSource() {
    static const ShaderSource s{"Copy", kFullScreenVertex, kCopyFragment};
    return s;
}
const ShaderSource& BrightPassShaderSource() {
    static const ShaderSource s{"BrightPass", kFullScreenVertex, kBrightPassFragment};
    return s;
}
// One source serves both axes: a blur in two dimensions takes two passes, with u_direction set
// across and then down.
const ShaderSource& BlurShaderSource() {
    static const ShaderSource s{"Blur", kFullScreenVertex, kBlurFragment};
    return s;
}
const ShaderSource& AddShaderSource() {
    static const ShaderSource s{"Add", kFullScreenVertex, kAddFragment};
    return s;
}
const ShaderSource& RadialBlurShaderSource() {
    static const ShaderSource s{"RadialBlur", kFullScreenVertex, kRadialBlurFragment};
    return s;
}

const ShaderSource& GradeShaderSource() {
    static const ShaderSource s{"Grade", kFullScreenVertex, kGradeFragment};
    return s;
}

}  // namespace ts
