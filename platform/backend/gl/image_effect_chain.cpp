/*
 * Filters a finished picture through a list of full-screen effects, handing each one the texture
 * that the effect before it left. Apply walks the list with `current` pointing at the latest
 * picture and moves it on when an effect has drawn a result. Full-size results alternate between
 * the two full_ targets, so a pass does not sample the texture it draws into. The half_, quarter_
 * and blur_ pairs are working space for BlurInPlace, which draws through Pass. A program must be
 * in use, with its uniforms set, before Pass is called.
 */
#include "platform/backend/gl/image_effect_chain.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "platform/backend/gl/gl_shader_library.h"
#include "platform/engine/transform.h"
#include "platform/render/bloom.h"
#include "platform/render/blur_effect.h"
#include "platform/render/camera.h"
#include "platform/render/color_grading.h"
#include "platform/render/sun_shafts.h"

namespace ts {

// Clamping to 1 keeps the size valid when a tiny picture is divided down: a width of 3 gives 3 / 4
// = 0, which becomes 1.
GlRenderTarget& ImageEffectChain::Sized(GlRenderTarget& target, int width, int height) {
    GlRenderTargetDesc desc;
    desc.width = std::max(1, width);
    desc.height = std::max(1, height);
    desc.depth = false;
    target.Ensure(desc);
    return target;
}

// `program` must already be in use, as nothing here binds it. The viewport follows the target
// because sizes change from pass to pass. Without `second`, the second texture unit keeps whatever
// was bound before.
void ImageEffectChain::Pass(GlProgram& program, GlRenderTarget& target, const GlTexture& input,
                            DrawStats& stats, const GlTexture* second) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer());
    glViewport(0, 0, target.desc().width, target.desc().height);
    input.Bind(texture_unit::kMain);
    if (second) second->Bind(texture_unit::kSecond);
    library_.DrawFullScreen();
    stats.Count(1);
}

// Blurs sideways from pair[0] into pair[1], then up and down back into pair[0]. Input and result
// therefore both live in pair[0], and both targets must already have the same size.
void ImageEffectChain::BlurInPlace(GlRenderTarget (&pair)[2], float spacing_px, int iterations,
                                   DrawStats& stats) {
    GlProgram& blur = library_.blur;
    blur.Use();
    const float w = static_cast<float>(pair[0].desc().width), h = static_cast<float>(pair[0].desc().height);
    for (int i = 0; i < std::clamp(iterations, 1, 8); ++i) {
        // Each round spreads further, so a few rounds reach a wide radius cheaply.
        const float spread = spacing_px * static_cast<float>(i + 1);
        // Offsets are in texture coordinates, hence the division: with a spacing of 1 and a
        // 480-wide target the first round steps 1/480 and the third 3/480.
        blur.Set("u_direction", glm::vec2(spread / w, 0.f));
        Pass(blur, pair[1], pair[0].texture(), stats);
        blur.Set("u_direction", glm::vec2(0.f, spread / h));
        Pass(blur, pair[0], pair[1].texture(), stats);
    }
}

const GlTexture& ImageEffectChain::Apply(const GlTexture& source, std::span<ImageEffect* const> effects,
                                         const Camera& camera, const glm::vec3* sun_towards,
                                         DrawStats& stats) {
    const int w = source.width(), h = source.height();
    if (effects.empty() || w <= 0 || h <= 0) return source;
    // State left from drawing the scene could reject or blend the full-screen passes. It is not
    // put back at the end, so later drawing has to set what it needs.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_FALSE);
    const GlTexture* current = &source;
    int next = 0;
    // Hands out full_[0] and full_[1] in turn. After an effect `current` is at most the last one
    // handed out, so the next one is free to draw into.
    auto next_full = [&]() -> GlRenderTarget& {
        GlRenderTarget& t = Sized(full_[next], w, h);
        next ^= 1;
        return t;
    };

    for (ImageEffect* effect : effects) {
        switch (effect->kind()) {
            case ImageEffectKind::Bloom: {
                const auto& bloom = static_cast<const Bloom&>(*effect);
                if (bloom.intensity <= 0.f) break;
                Sized(half_[0], w / 2, h / 2);
                Sized(half_[1], w / 2, h / 2);
                Sized(quarter_[0], w / 4, h / 4);
                Sized(quarter_[1], w / 4, h / 4);
                library_.brightPass.Use();
                library_.brightPass.Set("u_threshold", std::max(bloom.threshold, 0.f));
                Pass(library_.brightPass, half_[0], *current, stats);
                // A radius of 4 gives a spacing of one texel; the floor of 0.5 keeps it at 0.125
                // or more.
                BlurInPlace(half_, std::max(bloom.radius, 0.5f) * 0.25f, bloom.iterations, stats);
                library_.copy.Use();
                // The smaller copy starts from the already blurred half, and the same spacing in
                // its larger texels reaches about twice as far on screen.
                Pass(library_.copy, quarter_[0], half_[0].texture(), stats);
                BlurInPlace(quarter_, std::max(bloom.radius, 0.5f) * 0.25f, bloom.iterations, stats);
                library_.add.Use();
                library_.add.Set("u_color", glm::vec3(1.f));
                library_.add.Set("u_intensity", bloom.intensity);
                GlRenderTarget& a = next_full();
                Pass(library_.add, a, *current, stats, &half_[0].texture());
                // This may be the target that held the effect's input; the pass into `a` has
                // already read it by now.
                GlRenderTarget& b = next_full();
                library_.add.Set("u_intensity", bloom.intensity * 0.7f);
                Pass(library_.add, b, a.texture(), stats, &quarter_[0].texture());
                current = &b.texture();
                break;
            }
            case ImageEffectKind::SunShafts: {
                const auto& shafts = static_cast<const SunShafts&>(*effect);
                auto sun = shafts.SunViewportPoint(camera);
                if (!sun && sun_towards) {
                    // Points along one ray from the camera land on the same spot of the view, so
                    // the factor 0.9 just keeps the point short of the far plane: with a far plane
                    // of 1000 it lies 900 away.
                    const glm::vec3 far_point =
                        camera.transform().position() + *sun_towards * (camera.farClipPlane * 0.9f);
                    const glm::vec3 vp = camera.WorldToViewportPoint(far_point);
                    if (vp.z > 0.f) sun = glm::vec2(vp);
                }
                if (!sun || shafts.intensity <= 0.f) break;
                Sized(quarter_[0], w / 4, h / 4);
                Sized(quarter_[1], w / 4, h / 4);
                GlProgram& radial = library_.radialBlur;
                radial.Use();
                radial.Set("u_center", *sun);
                radial.Set("u_threshold", 0.9f);
                radial.Set("u_radius", std::max(shafts.maxRadius, 0.05f));
                radial.Set("u_viewRatio", static_cast<float>(w) / static_cast<float>(h));
                radial.Set("u_length", std::clamp(shafts.blurRadius * 0.25f, 0.1f, 1.f));
                Pass(radial, quarter_[0], *current, stats);
                // The first pass has already picked out the bright pixels, so the threshold drops
                // to 0 and a shorter blur follows: a blurRadius of 2.5 gives lengths of 0.625 and
                // then 0.3. The other uniforms keep their values.
                radial.Set("u_threshold", 0.f);
                radial.Set("u_length", std::clamp(shafts.blurRadius * 0.12f, 0.05f, 1.f));
                Pass(radial, quarter_[1], quarter_[0].texture(), stats);
                library_.add.Use();
                library_.add.Set("u_color", glm::vec3(shafts.sunColor));
                library_.add.Set("u_intensity", shafts.intensity);
                GlRenderTarget& out = next_full();
                Pass(library_.add, out, *current, stats, &quarter_[1].texture());
                current = &out.texture();
                break;
            }
            case ImageEffectKind::Blur: {
                const auto& blur = static_cast<const BlurEffect&>(*effect);
                if (current == &blur_[0].texture()) {
                    // A second blur in a row must not read the picture it writes.
                    library_.copy.Use();
                    // Copying has to come before Sized below, which may give blur_[0] another size
                    // and lose its picture.
                    GlRenderTarget& copy = next_full();
                    Pass(library_.copy, copy, *current, stats);
                    current = &copy.texture();
                }
                // Each step halves the sides: 1920 with a shift of 2 gives 480.
                const int shift = std::clamp(blur.downsample, 0, 4);
                Sized(blur_[0], w >> shift, h >> shift);
                Sized(blur_[1], w >> shift, h >> shift);
                library_.copy.Use();
                Pass(library_.copy, blur_[0], *current, stats);
                BlurInPlace(blur_, std::max(blur.radius, 0.5f) * 0.25f, blur.iterations, stats);
                // This picture can be smaller than the source. A later full-size pass scales it
                // up; when the blur comes last, Apply returns it at this size.
                current = &blur_[0].texture();
                break;
            }
            case ImageEffectKind::ColorGrading: {
                const auto& g = static_cast<const ColorGrading&>(*effect);
                GlProgram& grade = library_.grade;
                grade.Use();
                grade.Set("u_exposure", g.exposure);
                grade.Set("u_contrast", g.contrast);
                grade.Set("u_saturation", g.saturation);
                grade.Set("u_tint", glm::vec3(g.tint));
                GlRenderTarget& out = next_full();
                Pass(grade, out, *current, stats);
                current = &out.texture();
                break;
            }
        }
    }
    // Apart from `source`, the result belongs to the chain and lasts until a later Apply draws
    // over it.
    return *current;
}

}  // namespace ts
