#pragma once
// Runs a camera's enabled image effects over its finished picture, in component order: Bloom
// (bright pass, blurred at half and quarter size, added back), SunShafts (a radial blur of the
// bright pixels around the sun's place on screen, added back), BlurEffect (the whole view blurred,
// behind UI panels) and ColorGrading.

#include <span>

#include <glm/vec3.hpp>

#include "platform/backend/gl/draw_stats.h"
#include "platform/backend/gl/gl_render_target.h"

namespace ts {

class Camera;
class GlProgram;
class GlShaderLibrary;
class GlTexture;
class ImageEffect;

class ImageEffectChain {
  public:
    explicit ImageEffectChain(GlShaderLibrary& library) : library_(library) {}
    ImageEffectChain(const ImageEffectChain&) = delete;
    ImageEffectChain& operator=(const ImageEffectChain&) = delete;

    // The texture holding the result: `source` itself when no effect changed anything. Leaves its
    // own framebuffer bound. `sun_towards` (a unit vector at the frame's sun, or null) places the
    // shafts of a SunShafts effect that names no sun of its own.
    const GlTexture& Apply(const GlTexture& source, std::span<ImageEffect* const> effects,
                           const Camera& camera, const glm::vec3* sun_towards, DrawStats& stats);

  private:
    void Pass(GlProgram& program, GlRenderTarget& target, const GlTexture& input, DrawStats& stats,
              const GlTexture* second = nullptr);
    void BlurInPlace(GlRenderTarget (&pair)[2], float spacing_px, int iterations, DrawStats& stats);
    GlRenderTarget& Sized(GlRenderTarget& target, int width, int height);

    GlShaderLibrary& library_;
    GlRenderTarget full_[2];
    GlRenderTarget half_[2];
    GlRenderTarget quarter_[2];
    GlRenderTarget blur_[2];
};

}  // namespace ts
