#pragma once
// The environment glossy surfaces reflect, drawn by the GPU into a cubemap: the scene's own sky
// (gradient, sun, moon and clouds, as the sky pass draws it) or a studio, then blurred into one
// mip level per roughness, so a mirror-like clear coat shows the sun and the clouds crisply and a
// satin one a soft sheen. Drawn again only when what it shows changes (the time of day, the
// weather, the quality level's resolution): at once when the sun moves or the source changes, at
// most four times a second and every fifteenth frame while the sky eases (rain coming).

#include <cstdint>

#include "platform/backend/gl/gl_texture.h"
#include "platform/backend/gl/sky_look.h"
#include "platform/render/render_settings.h"

namespace ts {

class GlShaderLibrary;
class GpuResourceCache;

class EnvironmentProbe {
  public:
    static constexpr int kSmallestMip = 4;  // texels a side of the roughest level
    // Between redraws while the sky eases: a quarter of a second, and never more often than every
    // fifteenth frame (on a slow GPU a quarter of a second may be a frame or two).
    static constexpr double kMinInterval = 0.25;
    static constexpr int64_t kMinFrames = 15;

    EnvironmentProbe() = default;
    ~EnvironmentProbe();
    EnvironmentProbe(const EnvironmentProbe&) = delete;
    EnvironmentProbe& operator=(const EnvironmentProbe&) = delete;

    // Brings the cube up to date (its draws are not the frame's: they happen once per change). `size` 0 frees it (the lowest quality reflects the gradient).
    // Restores no GL state: the caller binds its framebuffer and viewport afterwards.
    void Update(EnvironmentSource source, const SkyLook& sky, int size, double time, int64_t frame,
                GlShaderLibrary& library, GpuResourceCache& cache);

    // Null while there is none.
    const GlTexture* texture() const { return size_ > 0 && env_.valid() ? &env_ : nullptr; }
    // The mip level of roughness 1 (level m was blurred for roughness m / maxLod).
    float maxLod() const { return static_cast<float>(levels_ - 1); }
    // How many times it was drawn: for tests and the frame statistics.
    int generations() const { return generations_; }

  private:
    struct Key {
        EnvironmentSource source = EnvironmentSource::Sky;
        SkyLook sky;
        int size = 0;
        bool operator==(const Key&) const = default;
    };
    void Draw(const Key& key, float time, GlShaderLibrary& library, GpuResourceCache& cache);

    GlTexture raw_;  // the sky as drawn, with plain mips for the prefilter to read
    GlTexture env_;  // the prefiltered levels the surfaces sample
    uint32_t fbo_ = 0;
    int size_ = 0;
    int levels_ = 1;
    Key key_;
    bool drawn_ = false;
    double last_time_ = -1e9;
    int64_t last_frame_ = -1000000;
    int generations_ = 0;
};

}  // namespace ts
