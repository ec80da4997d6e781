#pragma once
// Every program the renderer uses, built once per GL context, plus the stand-in textures bound
// where a material leaves a slot empty and the empty vertex array the full-screen passes draw with.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/backend/gl/gl_program.h"
#include "platform/backend/gl/gl_texture.h"

namespace ts {

// Texture units shared by the programs.
namespace texture_unit {
inline constexpr int kMain = 0;
inline constexpr int kDecals = 1;
inline constexpr int kEnvironment = 2;
inline constexpr int kShadow = 3;
inline constexpr int kSky = 4;
inline constexpr int kSecond = 5;  // the second input of two-input effect passes
inline constexpr int kLightData = 6;
inline constexpr int kLightCells = 7;
inline constexpr int kLightIndex = 8;
}  // namespace texture_unit

class GlShaderLibrary {
  public:
    GlShaderLibrary() = default;
    ~GlShaderLibrary();
    GlShaderLibrary(const GlShaderLibrary&) = delete;
    GlShaderLibrary& operator=(const GlShaderLibrary&) = delete;

    // Builds everything; false with error() listing each program that failed (the others still
    // work, a failed one draws nothing).
    bool Build();
    const std::string& error() const { return error_; }

    // The standard lit program with every feature (soft shadows); built with the others so a broken
    // source is reported at start.
    GlProgram standard;
    // The standard program compiled with only `features` (lit_feature bits of scene_shaders.h),
    // built the first time a draw asks for it; one that fails to build is logged once and draws
    // nothing. Building binds no program afterwards.
    GlProgram& Standard(unsigned features);
    GlProgram unlit, glass, sprite, projector, sky, shadowCaster;
    GlProgram skyProbe, studioProbe, envPrefilter;
    GlProgram copy, edgeFilter, brightPass, blur, add, radialBlur, grade;

    GlTexture white;      // 1×1 opaque white
    GlTexture clear;      // 1×1 transparent
    GlTexture particle;   // a soft round dot for particles without a texture
    GlTexture blackCube;  // a cubemap for programs sampling reflections with none set
    GlTexture noShadow;   // a 1×1 depth map that never shadows

    // Draws one full-screen triangle with the bound program.
    void DrawFullScreen() const;

  private:
    void BindSamplers(GlProgram& program);

    std::map<unsigned, std::unique_ptr<GlProgram>> standard_variants_;
    uint32_t empty_vao_ = 0;
    std::string error_;
};

}  // namespace ts
