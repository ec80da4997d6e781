#pragma once
// The sky of a frame as the sky pass draws it and the generated environment reflects it: the
// gradient's colours after the sun's height, strength and the overcast have had their say, the
// sun, the clouds and the skybox material's own cubemap.

#include <memory>

#include <glm/vec3.hpp>

namespace ts {

class Cubemap;
class GlProgram;
class GlShaderLibrary;
class GpuResourceCache;
struct FrameScene;

struct SkyLook {
    glm::vec3 zenith{0.f}, horizon{0.f}, ground{0.f};
    bool sunOn = false;
    glm::vec3 sunDir{0.f, 1.f, 0.f};  // towards the sun
    glm::vec3 sunColor{0.f};          // as the sky shows it (capped)
    float sunSize = 0.03f;
    float day = 1.f;  // 1 full day, 0 night
    float cloudCover = 0.35f;
    glm::vec3 tint{0.5f};
    float exposure = 1.f;
    std::shared_ptr<Cubemap> cube;  // the skybox material's own picture, if any

    bool operator==(const SkyLook&) const = default;
};

SkyLook ComputeSkyLook(const FrameScene& frame);

// Sets the sky program's inputs (and binds the skybox cubemap) for `look` at `time` seconds.
void SetSkyUniforms(GlProgram& program, const SkyLook& look, float time, GpuResourceCache& cache,
                    const GlShaderLibrary& library);

}  // namespace ts
