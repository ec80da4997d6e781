/*
 * Keeps a filtered cubemap in step with the sky or studio settings while drawing as rarely as it
 * can. Update rounds the inputs into a key, compares it with the key last drawn, and then returns,
 * waits or calls Draw. Draw renders six faces into raw_, builds their mips and filters those into
 * the levels of env_. Only a finished draw stores the key, so a change that had to wait is found
 * again on the next call.
 */
#include "platform/backend/gl/environment_probe.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/backend/gl/gl_program.h"
#include "platform/backend/gl/gl_shader_library.h"

namespace ts {

namespace {

// Colours within a 1/256 step draw the same picture: an easing sky redraws only when it shows.
glm::vec3 Quantised(glm::vec3 v) {
    // For example 0.501 * 256 = 128.256 rounds to 128 and gives 0.5, so 0.501 and 0.5 count as
    // equal.
    return glm::round(v * 256.f) / 256.f;
}
float Quantised(float v) {
    return std::round(v * 256.f) / 256.f;
}

// Works on a copy. Fields not listed here pass through unrounded, so any change in them alters the
// key.
SkyLook QuantisedLook(SkyLook s) {
    s.zenith = Quantised(s.zenith);
    s.horizon = Quantised(s.horizon);
    s.ground = Quantised(s.ground);
    s.sunDir = Quantised(s.sunDir);
    s.sunColor = Quantised(s.sunColor);
    s.tint = Quantised(s.tint);
    s.day = Quantised(s.day);
    s.cloudCover = Quantised(s.cloudCover);
    s.exposure = Quantised(s.exposure);
    return s;
}

}  // namespace

EnvironmentProbe::~EnvironmentProbe() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
}

void EnvironmentProbe::Update(EnvironmentSource source, const SkyLook& sky, int size, double time, int64_t frame,
                              GlShaderLibrary& library, GpuResourceCache& cache) {
    // Rounds down to a power of two within kSmallestMip..1024: 300 becomes 256, 3 becomes 4, and
    // zero or less becomes 0.
    size = size > 0 ? static_cast<int>(std::bit_floor(static_cast<unsigned>(std::clamp(size, kSmallestMip, 1024)))) : 0;
    if (size == 0 || source == EnvironmentSource::Cubemap) {
        if (size_ != 0) {
            env_ = GlTexture();
            raw_ = GlTexture();
            size_ = 0;
            // Makes the next request count as sudden, so it draws without waiting.
            drawn_ = false;
        }
        return;
    }
    // A studio gets a default SkyLook, so changes in the sky never redraw it.
    Key key{source, source == EnvironmentSource::Sky ? QuantisedLook(sky) : SkyLook{}, size};
    if (drawn_ && key == key_) return;
    // A new source or size shows at once; a sky easing towards rain waits its turn.
    const bool sudden = !drawn_ || key.source != key_.source || key.size != key_.size ||
                        key.sky.sunOn != key_.sky.sunOn || key.sky.cube != key_.sky.cube ||
                        glm::dot(key.sky.sunDir, key_.sky.sunDir) < 0.9999f || std::abs(key.sky.day - key_.sky.day) > 0.1f;
    // Both limits must pass: at 20 frames a second, fifteen frames take 0.75 s, so the frame count
    // decides.
    if (!sudden && (time - last_time_ < kMinInterval || frame - last_frame_ < kMinFrames)) return;
    // Leaves before the timestamps and the key change, so a later call tries again.
    if (!library.skyProbe.valid() || !library.studioProbe.valid() || !library.envPrefilter.valid()) return;
    last_time_ = time;
    last_frame_ = frame;
    Draw(key, static_cast<float>(time), library, cache);
}

void EnvironmentProbe::Draw(const Key& key, float time, GlShaderLibrary& library, GpuResourceCache& cache) {
    if (key.size != size_) {
        // At size 256, 256 / 4 = 64 gives 7 levels, from 256 down to 4 texels; raw_ gets 9, down
        // to a single texel.
        levels_ = std::max(1, static_cast<int>(std::log2(static_cast<float>(key.size / kSmallestMip))) + 1);
        const int raw_levels = static_cast<int>(std::log2(static_cast<float>(key.size))) + 1;
        raw_.AllocateCube(key.size, raw_levels);
        env_.AllocateCube(key.size, levels_);
        size_ = key.size;
    }
    if (!fbo_) glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_FALSE);

    // The sky (or studio) at full size, then plain mips of it for the prefilter's wide taps.
    GlProgram& source = key.source == EnvironmentSource::Studio ? library.studioProbe : library.skyProbe;
    source.Use();
    if (key.source == EnvironmentSource::Sky) SetSkyUniforms(source, key.sky, time, cache, library);
    glViewport(0, 0, size_, size_);
    for (int face = 0; face < 6; ++face) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, raw_.id(), 0);
        source.Set("u_face", face);
        library.DrawFullScreen();
    }
    // The mips must wait for all six faces and be ready before the prefilter samples them.
    raw_.Bind(texture_unit::kEnvironment);
    glGenerateMipmap(GL_TEXTURE_CUBE_MAP);

    GlProgram& prefilter = library.envPrefilter;
    prefilter.Use();
    prefilter.Set("u_sourceSize", static_cast<float>(size_));
    for (int level = 0; level < levels_; ++level) {
        const int s = std::max(size_ >> level, 1);
        glViewport(0, 0, s, s);
        // With 7 levels, level 3 gets roughness 3 / 6 = 0.5. A single level would divide by zero,
        // so it takes 0.
        prefilter.Set("u_roughness", levels_ > 1 ? static_cast<float>(level) / static_cast<float>(levels_ - 1) : 0.f);
        for (int face = 0; face < 6; ++face) {
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, env_.id(),
                                   level);
            prefilter.Set("u_face", face);
            library.DrawFullScreen();
            }
    }
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_POSITIVE_X, 0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Depth clears obey this mask too, so leaving it off would stop later passes from clearing
    // depth.
    glDepthMask(GL_TRUE);
    key_ = key;
    drawn_ = true;
    ++generations_;
}

}  // namespace ts
