#pragma once
// The sun's shadow map: a depth picture of the shadow casters seen from the sun, fitted around
// the first `distance` metres of a camera's view. Its matrix takes world positions to the map's
// texture space (x, y, depth in 0..1) for the lit shaders' comparison.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/backend/gl/draw_stats.h"
#include "platform/backend/gl/gl_texture.h"

namespace ts {

class Camera;
class GlProgram;
class GpuResourceCache;
struct GpuMesh;
class MeshRenderer;
struct Bounds;

class ShadowMap {
  public:
    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // The light volume: a box along `sun_forward` (where the light shines) around the bounding
    // sphere of the camera's view up to `distance`, snapped to whole texels so the shadows'
    // edges do not crawl as the camera moves.
    static glm::mat4 FitLightViewProjection(const Camera& camera, const glm::vec3& sun_forward,
                                            float distance, int resolution);

    static constexpr int kMaxCascades = 3;

    // Whether a caster's shadow can fall on anything between `near` and `far` metres from the
    // camera, the slice of the view a cascade serves: the caster's bounding sphere swept along the
    // sun's light down to some metres under its bounds (the ground it stands on, a slope below).
    // A cascade draws only the casters that pass, so a car near the camera is not drawn again into
    // the far cascade, nor a distant one into the near cascade.
    static bool ShadowReaches(const Bounds& caster, const glm::vec3& sun_forward, const glm::vec3& camera,
                              float near, float far);

    // Draws the casters (enabled mesh renderers with castShadows) into the map: with several
    // cascades, side by side in one picture, each fitted to a nearer slice of the view than the
    // next, so shadows near the camera get the finest texels. Restores no GL state: the caller
    // binds its framebuffer and viewport afterwards. When the casters, their meshes and poses, the
    // sun and the fitted volumes are all as they were last time, the map is kept as it is and
    // nothing is drawn (redrawn() says which happened).
    void Render(const Camera& camera, const glm::vec3& sun_forward, float distance, int resolution, int cascades,
                std::span<MeshRenderer* const> casters, GpuResourceCache& cache, GlProgram& program,
                DrawStats& stats);

    // World to cascade i's part of the map (texture space).
    const glm::mat4& matrix(int cascade = 0) const { return matrices_[static_cast<size_t>(cascade)]; }
    // Each cascade's far end, metres from the camera.
    const glm::vec3& splits() const { return splits_; }
    int cascades() const { return cascades_; }
    const GlTexture& depth() const { return depth_; }
    bool redrawn() const { return redrawn_; }
    float texel() const { return resolution_ > 0 ? 1.f / static_cast<float>(resolution_) : 0.f; }

  private:
    struct Draw {
        const GpuMesh* mesh;
        glm::mat4 model;
        uint32_t first;
        uint32_t count;
        int cascade;
        bool newCaster;  // the caster's first draw into this cascade
    };
    std::vector<Draw> draws_;
    uint64_t signature_ = 0;
    bool drawn_ = false;  // the map holds the draws signature_ describes
    bool redrawn_ = false;
    GlTexture depth_;
    uint32_t fbo_ = 0;
    int resolution_ = 0;
    int cascades_ = 1;
    std::array<glm::mat4, kMaxCascades> matrices_{glm::mat4(1.f), glm::mat4(1.f), glm::mat4(1.f)};
    glm::vec3 splits_{0.f};
};

}  // namespace ts
