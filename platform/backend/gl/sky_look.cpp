/*
 * Works out the colours, sun and clouds of one frame's sky and hands them to the sky shader.
 * ComputeSkyLook starts from fixed daytime colours and applies the skybox material, then the
 * overcast, then the blend towards night. The order matters, because each step works on the
 * colours the previous one left. SetSkyUniforms only copies the finished SkyLook into the program.
 */
#include "platform/backend/gl/sky_look.h"

#include <algorithm>
#include <cmath>

#include "platform/backend/gl/frame_scene.h"
#include "platform/backend/gl/gl_program.h"
#include "platform/backend/gl/gl_shader_library.h"
#include "platform/backend/gl/gpu_resource_cache.h"
#include "platform/render/material.h"
#include "platform/render/render_settings.h"

namespace ts {

namespace {

constexpr glm::vec3 kZenith{0.22f, 0.42f, 0.78f};
constexpr glm::vec3 kHorizon{0.72f, 0.82f, 0.92f};
constexpr glm::vec3 kGround{0.36f, 0.34f, 0.32f};
constexpr glm::vec3 kNightZenith{0.015f, 0.022f, 0.06f};
constexpr glm::vec3 kNightHorizon{0.06f, 0.07f, 0.12f};

// Eases from 0 at edge0 to 1 at edge1 and stays flat outside them. The edges must differ, since
// their distance is the divisor.
float SmoothStep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

}  // namespace

SkyLook ComputeSkyLook(const FrameScene& frame) {
    SkyLook look;
    const Material* sky = frame.settings->skybox.get();
    look.exposure = sky ? sky->GetFloat(props::kExposure, 1.f) : 1.f;
    look.tint = sky ? glm::vec3(sky->GetColor(props::kSkyTint, Color(0.5f))) : glm::vec3(0.5f);
    look.cube = sky ? sky->GetCubemap(props::kCube) : nullptr;
    look.sunSize = sky ? std::max(sky->GetFloat("_SunSize", 0.03f), 0.001f) : 0.03f;
    // A tint of 0.5 is neutral, as doubling it gives a factor of 1. The zenith takes the tint
    // whole, the horizon half of its effect.
    const glm::vec3 tint = sky ? look.tint * 2.f : glm::vec3(1.f);
    const float exposure = look.exposure;
    look.zenith = kZenith * tint * exposure;
    look.horizon = kHorizon * glm::mix(glm::vec3(1.f), tint, 0.5f) * exposure;
    look.ground = (sky ? glm::vec3(sky->GetColor(props::kGroundColor, Color(kGround, 1.f))) : kGround) * exposure;
    // Acts on the daytime colours before the night blend, so an overcast sky still darkens after
    // sunset. At full overcast the zenith and horizon come wholly from the fog colour, the ground
    // just half.
    if (const float overcast = std::clamp(frame.settings->overcast, 0.f, 1.f); overcast > 0.f) {
        const glm::vec3 cloud(frame.settings->fogColor);
        look.zenith = glm::mix(look.zenith, cloud * 0.82f, overcast);
        look.horizon = glm::mix(look.horizon, cloud, overcast);
        look.ground = glm::mix(look.ground, cloud * 0.6f, overcast * 0.5f);
    }
    // Day, dusk and night from the sun itself, how high it stands and how bright it shines: a
    // low or weak sun darkens the zenith and warms the horizon with its own colour, no sun at all
    // leaves the night sky. Reflections read the same colours.
    const FrameSun& sun = frame.sun;
    // Without a light, -1 lies below both SmoothStep ranges used here, so the horizon becomes
    // kNightHorizon.
    const float sun_height = sun.light ? sun.towards.y : -1.f;
    const float strength = std::clamp((sun.color.r + sun.color.g + sun.color.b) / 3.f, 0.f, 1.f);
    look.day = sun.light ? strength * SmoothStep(-0.05f, 0.5f, sun_height) : 0.f;
    // Dividing by the largest channel keeps the hue and drops the brightness; the 1e-3 floor
    // avoids a division by zero for a black sun.
    const glm::vec3 hue = sun.light ? sun.color / std::max({sun.color.r, sun.color.g, sun.color.b, 1e-3f})
                                    : glm::vec3(1.f);
    const glm::vec3 low_horizon = glm::mix(kNightHorizon, hue * 0.62f, SmoothStep(-0.2f, 0.15f, sun_height));
    look.zenith = glm::mix(kNightZenith * exposure, look.zenith, look.day);
    // The square root keeps the horizon lit longer than the zenith: at a day of 0.25 the zenith is
    // a quarter of the way to its daytime colour, the horizon half.
    look.horizon = glm::mix(low_horizon * exposure, look.horizon, std::sqrt(look.day));
    look.ground *= 0.3f + 0.7f * look.day;
    look.sunOn = sun.light != nullptr;
    look.sunDir = sun.towards;
    look.sunColor = glm::min(sun.color, glm::vec3(1.5f));
    look.cloudCover = std::clamp(0.35f + 0.5f * frame.settings->overcast, 0.f, 1.f);
    return look;
}


void SetSkyUniforms(GlProgram& program, const SkyLook& look, float time, GpuResourceCache& cache,
                    const GlShaderLibrary& library) {
    // A cubemap is bound either way, the library's black one standing in, and u_cubeOn tells the
    // shader which case it has.
    const GlTexture* gl_cube = cache.Cubemap(look.cube);
    (gl_cube ? *gl_cube : library.blackCube).Bind(texture_unit::kSky);
    program.Set("u_cubeOn", gl_cube ? 1 : 0);
    program.Set("u_tint", glm::vec4(look.tint, 1.f));
    program.Set("u_exposure", look.exposure);
    program.Set("u_zenith", look.zenith);
    program.Set("u_horizon", look.horizon);
    program.Set("u_ground", look.ground);
    program.Set("u_sunOn", look.sunOn ? 1 : 0);
    program.Set("u_sunDir", look.sunDir);
    program.Set("u_sunColor", look.sunColor);
    program.Set("u_sunSize", look.sunSize);
    program.Set("u_day", look.day);
    program.Set("u_cloudCover", look.cloudCover);
    program.Set("u_time", time);
}

}  // namespace ts
