#include "platform/backend/gl/shadow_map.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/backend/gl/frustum.h"
#include "platform/backend/gl/gl_program.h"
#include "platform/backend/gl/gpu_resource_cache.h"
#include "platform/engine/transform.h"
#include "platform/render/bounds.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"

namespace ts {

ShadowMap::~ShadowMap() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
}

glm::mat4 ShadowMap::FitLightViewProjection(const Camera& camera, const glm::vec3& sun_forward,
                                            float distance, int resolution) {
    // The camera's view volume cut at the shadow distance, as a sphere (rotation-proof, so the
    // map's size stays the same from frame to frame).
    const float near_d = camera.nearClipPlane;
    const float far_d = std::max(near_d + 0.01f, std::min(camera.farClipPlane, distance));
    const glm::mat4 view_inverse = glm::inverse(camera.ViewMatrix());
    glm::vec3 center;
    float radius;
    if (camera.orthographic) {
        const float h = camera.orthographicSize, w = h * camera.aspect();
        center = glm::vec3(view_inverse * glm::vec4(0.f, 0.f, (near_d + far_d) * 0.5f, 1.f));
        radius = glm::length(glm::vec3(w, h, (far_d - near_d) * 0.5f));
    } else {
        const float tan_half = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
        // The sphere through the near and far corners with its centre on the view axis.
        const float k2 = 1.f + tan_half * tan_half * (1.f + camera.aspect() * camera.aspect());
        float z = 0.5f * (near_d + far_d) * k2;
        z = std::min(z, far_d);
        center = glm::vec3(view_inverse * glm::vec4(0.f, 0.f, z, 1.f));
        const float far_half = far_d * tan_half;
        const glm::vec3 far_corner(far_half * camera.aspect(), far_half, far_d);
        const float near_half = near_d * tan_half;
        const glm::vec3 near_corner(near_half * camera.aspect(), near_half, near_d);
        radius = std::max(glm::length(far_corner - glm::vec3(0.f, 0.f, z)),
                          glm::length(near_corner - glm::vec3(0.f, 0.f, z)));
    }
    radius = std::max(radius, 0.5f);
    const glm::vec3 forward =
        glm::length(sun_forward) > 0.f ? glm::normalize(sun_forward) : glm::vec3(0, -1, 0);
    const glm::vec3 up = std::abs(forward.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // Casters up to this far behind the view sphere (towards the sun) still cast into it.
    const float reach = radius + 100.f;
    glm::mat4 view = glm::lookAtLH(glm::vec3(0.f), forward, up);
    // Snap the centre to whole texels in light space.
    const float texel = 2.f * radius / static_cast<float>(std::max(resolution, 1));
    glm::vec3 c = glm::vec3(view * glm::vec4(center, 1.f));
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    // Along the light too, so a camera moving less than a texel leaves the volume exactly as it was.
    c.z = std::floor(c.z / texel) * texel;
    const glm::mat4 projection =
        glm::orthoLH_NO(c.x - radius, c.x + radius, c.y - radius, c.y + radius, c.z - reach, c.z + radius);
    return projection * view;
}

bool ShadowMap::ShadowReaches(const Bounds& caster, const glm::vec3& sun_forward, const glm::vec3& camera,
                              float near, float far) {
    // How far under its bounds a shadow is followed: the ground below a caster standing on a slope.
    constexpr float kBelow = 6.f;
    // A sun lower than this casts shadows too long to bound: every cascade draws the caster.
    constexpr float kLowestSun = 0.15f;
    const float length = glm::length(sun_forward);
    if (length <= 0.f) return true;
    const glm::vec3 light = sun_forward / length;
    if (-light.y < kLowestSun) return true;
    const float radius = glm::length(caster.extents);
    const glm::vec3 start = caster.center;
    // Along the light until the whole sphere lies kBelow under the bounds' floor.
    const float drop = caster.extents.y + radius + kBelow;
    const glm::vec3 end = start + light * (drop / -light.y);
    // The swept sphere's nearest and furthest points from the camera.
    const glm::vec3 seg = end - start;
    const float t = std::clamp(glm::dot(camera - start, seg) / std::max(glm::dot(seg, seg), 1e-6f), 0.f, 1.f);
    const float nearest = glm::distance(camera, start + seg * t) - radius;
    const float furthest = std::max(glm::distance(camera, start), glm::distance(camera, end)) + radius;
    return furthest >= near && nearest <= far;
}

void ShadowMap::Render(const Camera& camera, const glm::vec3& sun_forward, float distance, int resolution,
                       int cascades, std::span<MeshRenderer* const> casters, GpuResourceCache& cache,
                       GlProgram& program, DrawStats& stats) {
    resolution = std::clamp(resolution, 64, 8192);
    cascades = std::clamp(cascades, 1, kMaxCascades);
    if (resolution != resolution_ || cascades != cascades_ || !fbo_) {
        depth_.AllocateShadowDepth(resolution * cascades, resolution);
        if (!fbo_) glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_.id(), 0);
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        resolution_ = resolution;
        cascades_ = cascades;
        drawn_ = false;
    }
    // The slices' far ends: the nearest cascade gets a small slice of the view.
    constexpr float kSplits[kMaxCascades][kMaxCascades] = {{1.f, 1.f, 1.f}, {0.3f, 1.f, 1.f}, {0.14f, 0.4f, 1.f}};
    splits_ = glm::vec3(kSplits[cascades - 1][0], kSplits[cascades - 1][1], kSplits[cascades - 1][2]) * distance;
    const glm::mat4 to_texture =
        glm::translate(glm::mat4(1.f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.f), glm::vec3(0.5f));
    std::array<glm::mat4, kMaxCascades> light_view_projections;
    std::array<glm::mat4, kMaxCascades> matrices;
    for (int i = 0; i < cascades; ++i) {
        light_view_projections[static_cast<size_t>(i)] =
            FitLightViewProjection(camera, sun_forward, splits_[i], resolution);
        const glm::mat4 to_tile = glm::translate(glm::mat4(1.f), glm::vec3(static_cast<float>(i) / cascades, 0.f, 0.f)) *
                                  glm::scale(glm::mat4(1.f), glm::vec3(1.f / cascades, 1.f, 1.f));
        matrices[static_cast<size_t>(i)] = to_tile * to_texture * light_view_projections[static_cast<size_t>(i)];
    }

    // What the cascades would draw, and whether that differs from what the map already holds: a
    // still camera over still casters under a still sun keeps last frame's map.
    draws_.clear();
    uint64_t signature = 1469598103934665603ull;
    auto mix = [&signature](const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) signature = (signature ^ bytes[i]) * 1099511628211ull;
    };
    // Moves too small to see in the map count as none: a caster's pose in whole millimetres (and
    // thousandths of its rotation), the light's volume in steps that shift a shadow under a
    // centimetre across the volume's reach (a sun following the clock, a car settling on its springs).
    auto mix_rounded = [&mix](const glm::mat4& m, float step) {
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) {
                const int64_t q = std::llround(m[c][r] / step);
                mix(&q, sizeof q);
            }
    };
    mix(&resolution, sizeof resolution);
    mix(&cascades, sizeof cascades);
    const glm::vec3 eye = camera.transform().position();
    for (int i = 0; i < cascades; ++i) {
        const glm::mat4& light_view_projection = light_view_projections[static_cast<size_t>(i)];
        mix_rounded(light_view_projection, 1e-5f);
        const Frustum frustum(light_view_projection);
        const float slice_near = i > 0 ? splits_[i - 1] : 0.f;
        // The last cascade also shades what lies past the shadow distance (up to its box's edge).
        const float slice_far = i + 1 < cascades ? splits_[i] : std::numeric_limits<float>::infinity();
        for (MeshRenderer* renderer : casters) {
            const Bounds bounds = renderer->WorldBounds();
            if (!frustum.Intersects(bounds.min(), bounds.max())) continue;
            if (cascades > 1 && !ShadowReaches(bounds, sun_forward, eye, slice_near, slice_far)) continue;
            const MeshFilter* filter = renderer->filter();
            const GpuMesh* mesh = filter ? cache.Mesh(filter->mesh) : nullptr;
            if (!mesh || !mesh->valid) continue;
            const glm::mat4 model = renderer->transform().localToWorldMatrix();
            mix(&mesh, sizeof mesh);
            mix(&mesh->version, sizeof mesh->version);
            mix_rounded(model, 1e-3f);
            // Materials do not matter here: neighbouring opaque submeshes go in one draw.
            const size_t casting =
                renderer->shadowSubmeshes < 0
                    ? mesh->submeshes.size()
                    : std::min(mesh->submeshes.size(), static_cast<size_t>(renderer->shadowSubmeshes));
            bool caster_counted = false;
            auto add = [&](uint32_t first, uint32_t count) {
                if (!count) return;
                draws_.push_back({mesh, model, first, count, i, !caster_counted});
                caster_counted = true;
                mix(&first, sizeof first);
                mix(&count, sizeof count);
            };
            uint32_t run_first = 0, run_count = 0;
            for (size_t sub = 0; sub < casting; ++sub) {
                // Transparent submeshes (glass) let the light through.
                const size_t m = std::min(sub, renderer->materials.empty() ? 0 : renderer->materials.size() - 1);
                const auto [first, count] = mesh->submeshes[sub];
                if (m < renderer->materials.size() && renderer->materials[m] &&
                    renderer->materials[m]->transparent()) {
                    add(run_first, run_count);
                    run_count = 0;
                    continue;
                }
                if (!count) continue;
                if (run_count && run_first + run_count != first) {
                    add(run_first, run_count);
                    run_count = 0;
                }
                if (!run_count) run_first = first;
                run_count += count;
            }
            add(run_first, run_count);
        }
    }
    redrawn_ = false;
    if (drawn_ && signature == signature_) return;
    if (!program.valid()) return;
    redrawn_ = true;
    signature_ = signature;
    drawn_ = true;
    // The lit shaders read the map through the volumes it was drawn with: they change only here.
    matrices_ = matrices;

    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, resolution * cascades, resolution);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Both faces cast: thin car panels and planes would otherwise let light through.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.f);
    program.Use();
    int cascade = -1;
    for (const Draw& draw : draws_) {
        if (draw.cascade != cascade) {
            cascade = draw.cascade;
            glViewport(cascade * resolution, 0, resolution, resolution);
            program.Set("u_viewProj", light_view_projections[static_cast<size_t>(cascade)]);
        }
        program.Set("u_model", draw.model);
        if (draw.newCaster) ++stats.shadowCasters;
        draw.mesh->buffer.DrawTriangles(draw.first, draw.count);
        stats.Count(static_cast<int>(draw.count / 3));
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

}  // namespace ts
