/*
 * Compiles the renderer's programs and creates the small fallback textures. Build makes the full
 * standard program and the fixed programs up front and collects their errors, while Standard
 * compiles reduced variants on first request and keeps them in a map. Each program that builds
 * passes through BindSamplers, which fixes its texture units once, so drawing code only has to
 * bind textures to those units. Build must run before DrawFullScreen, because it creates the
 * vertex array used there.
 */
#include "platform/backend/gl/gl_shader_library.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/backend/gl/effect_shaders.h"
#include "platform/backend/gl/scene_shaders.h"
#include "platform/core/log.h"

namespace ts {

GlShaderLibrary::~GlShaderLibrary() {
    if (empty_vao_) glDeleteVertexArrays(1, &empty_vao_);
}

bool GlShaderLibrary::Build() {
    error_.clear();
    struct Entry {
        GlProgram* program;
        const ShaderSource& source;
    };
    const Entry entries[] = {
        {&unlit, UnlitShaderSource()},
        {&glass, GlassShaderSource()},
        {&sprite, SpriteShaderSource()},
        {&projector, ProjectorShaderSource()},
        {&sky, SkyShaderSource()},
        {&shadowCaster, ShadowCasterShaderSource()},
        {&skyProbe, SkyProbeShaderSource()},
        {&studioProbe, StudioProbeShaderSource()},
        {&envPrefilter, PrefilterShaderSource()},
        {&copy, CopyShaderSource()},
        {&edgeFilter, EdgeFilterShaderSource()},
        {&brightPass, BrightPassShaderSource()},
        {&blur, BlurShaderSource()},
        {&add, AddShaderSource()},
        {&radialBlur, RadialBlurShaderSource()},
        {&grade, GradeShaderSource()},
    };
    // Destroys the programs Standard handed out, so no reference to a variant may be kept across a
    // second Build.
    standard_variants_.clear();
    // Hard and soft shadows exclude each other, and the prebuilt program takes soft. Standard
    // compares against this same set.
    const std::string all = LitFeatureDefines(lit_feature::kAll & ~lit_feature::kShadowsHard);
    const ShaderSource& lit = StandardShaderSource();
    if (standard.Build(lit.name, lit.vertex, lit.fragment, all))
        BindSamplers(standard);
    else
        error_ += standard.error();
    for (const Entry& e : entries) {
        if (!e.program->Build(e.source.name, e.source.vertex, e.source.fragment)) {
            // A failure is recorded and the loop moves on, so one broken source does not keep the
            // others from being built.
            error_ += (error_.empty() ? "" : "\n") + e.program->error();
            continue;
        }
        BindSamplers(*e.program);
    }
    // BindSamplers leaves its program in use.
    glUseProgram(0);

    const uint8_t white_px[4] = {255, 255, 255, 255};
    const uint8_t clear_px[4] = {0, 0, 0, 0};
    white.Upload2D(1, 1, white_px, false, GlFilter::Bilinear, GlWrap::Repeat);
    clear.Upload2D(1, 1, clear_px, false, GlFilter::Bilinear, GlWrap::Repeat);
    constexpr int kDot = 32;
    std::vector<uint8_t> dot(kDot * kDot * 4);
    for (int y = 0; y < kDot; ++y)
        for (int x = 0; x < kDot; ++x) {
            const float dx = (x + 0.5f) / kDot * 2.f - 1.f, dy = (y + 0.5f) / kDot * 2.f - 1.f;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float a = std::clamp(1.f - r, 0.f, 1.f);
            uint8_t* p = &dot[(y * kDot + x) * 4];
            p[0] = p[1] = p[2] = 255;
            // Opacity falls with the square of the distance left to the rim. Texel (16, 16) has r
            // of about 0.044, so alpha is 0.956 squared * 255, or 233. Border texels round to 0,
            // so clamping smears no colour outwards.
            p[3] = static_cast<uint8_t>(std::lround(a * a * 255.f));
        }
    particle.Upload2D(kDot, kDot, dot.data(), true, GlFilter::Trilinear, GlWrap::Clamp);
    const uint8_t black_px[4] = {0, 0, 0, 255};
    const uint8_t* faces[6] = {black_px, black_px, black_px, black_px, black_px, black_px};
    blackCube.UploadCube(1, faces);
    noShadow.AllocateShadowDepth(1);
    const float far_depth = 1.f;
    // Writes to the texture bound to GL_TEXTURE_2D, so it relies on AllocateShadowDepth having
    // just left noShadow bound. Depth 1 is the far end of the range.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &far_depth);
    glBindTexture(GL_TEXTURE_2D, 0);

    if (!empty_vao_) glGenVertexArrays(1, &empty_vao_);
    return error_.empty();
}

void GlShaderLibrary::BindSamplers(GlProgram& program) {
    // Every sampler gets its own unit: two sampler types on one unit make draws fail.
    program.Use();
    // Names sharing a unit, such as _MainTex, u_source and u_base, must not meet in one program
    // that needs different textures for them.
    program.Set("_MainTex", texture_unit::kMain);
    program.Set("_DecalsLayer", texture_unit::kDecals);
    program.Set("u_envCube", texture_unit::kEnvironment);
    program.Set("u_envSource", texture_unit::kEnvironment);
    program.Set("u_shadowMap", texture_unit::kShadow);
    program.Set("u_cube", texture_unit::kSky);
    program.Set("u_source", texture_unit::kMain);
    program.Set("u_base", texture_unit::kMain);
    program.Set("u_add", texture_unit::kSecond);
    program.Set("u_lightData", texture_unit::kLightData);
    program.Set("u_lightCells", texture_unit::kLightCells);
    program.Set("u_lightIndex", texture_unit::kLightIndex);
}

GlProgram& GlShaderLibrary::Standard(unsigned features) {
    features &= lit_feature::kAll;
    // Hard wins when both bits are set, so equivalent requests share one variant.
    if (features & lit_feature::kShadowsHard) features &= ~lit_feature::kShadowsSoft;
    if (features == (lit_feature::kAll & ~lit_feature::kShadowsHard)) return standard;
    // A failed program stays in its slot, so it is not compiled again on the next draw. The
    // programs are held by pointer, so returned references survive later insertions.
    std::unique_ptr<GlProgram>& slot = standard_variants_[features];
    if (!slot) {
        slot = std::make_unique<GlProgram>();
        const ShaderSource& lit = StandardShaderSource();
        if (slot->Build(lit.name, lit.vertex, lit.fragment, LitFeatureDefines(features)))
            BindSamplers(*slot);
        else
            Log::Error(slot->error());
        glUseProgram(0);
    }
    return *slot;
}

void GlShaderLibrary::DrawFullScreen() const {
    // Core profile refuses to draw without a vertex array, even one that has no attributes. It
    // stays bound afterwards.
    glBindVertexArray(empty_vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace ts
