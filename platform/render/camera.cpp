/*
 * Converts points between world, view, viewport and screen space for a camera, and picks which
 * cameras draw and in what order. PixelRect is the base of the screen conversions: it fixes the
 * aspect, which shapes the projection, the rays and the viewport mapping alike. Screen functions
 * go through viewport coordinates, so the y flip stays in PixelRect and the two screen/viewport
 * converters. The camera lists are collected from scenes first and sorted once afterwards.
 */
#include "platform/render/camera.h"
#include "platform/core/log.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/image_effect.h"

namespace ts {

namespace {
// Keeps points on the camera plane from dividing by zero.
float SafeDepth(float z) {
    const float eps = 1e-6f;
    if (std::fabs(z) >= eps) return z;
    return z < 0.f ? -eps : eps;
}
}  // namespace

glm::vec2 Camera::TargetSize() const {
    if (targetTexture) return {targetTexture->width(), targetTexture->height()};
    const Screen& screen = engine().screen();
    return {screen.width, screen.height};
}

glm::vec4 Camera::PixelRect() const {
    const glm::vec2 size = TargetSize();
    // Each edge is clamped by itself, so an overhanging rect is trimmed, not shifted: x -0.25 with
    // width 0.5 covers 0 to 0.25.
    const float x0 = std::clamp(rect.x, 0.f, 1.f), x1 = std::clamp(rect.x + rect.width, 0.f, 1.f);
    const float y0 = std::clamp(rect.y, 0.f, 1.f), y1 = std::clamp(rect.y + rect.height, 0.f, 1.f);
    // The rect counts y from the bottom but pixels count from the top, so the upper edge gives the
    // pixel y. The lower half of a 1080-pixel target starts at y 540.
    return {x0 * size.x, (1.f - std::max(y0, y1)) * size.y, std::max(x1 - x0, 0.f) * size.x,
            std::max(y1 - y0, 0.f) * size.y};
}

float Camera::aspect() const {
    glm::vec4 r = PixelRect();
    return r.z > 0.f && r.w > 0.f ? r.z / r.w : 1.f;
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    // The conjugate inverts a unit quaternion. The translation applies first, moving the camera to
    // the origin before the world is turned around it.
    return glm::mat4_cast(glm::conjugate(t.rotation())) * glm::translate(glm::mat4(1.f), -t.position());
}

glm::mat4 Camera::ProjectionMatrix() const {
    return ProjectionMatrix(aspect());
}

glm::mat4 Camera::ProjectionMatrix(float a) const {
    if (orthographic) {
        const float h = orthographicSize, w = orthographicSize * a;
        return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), a, nearClipPlane, farClipPlane);
}

glm::vec2 Camera::ScreenToViewportPoint(glm::vec2 s) const {
    const glm::vec4 r = PixelRect();
    // An empty rect has no viewport mapping; returning the corner avoids a division by zero.
    if (r.z <= 0.f || r.w <= 0.f) return glm::vec2(0.f);
    return {(s.x - r.x) / r.z, 1.f - (s.y - r.y) / r.w};
}

glm::vec2 Camera::ViewportToScreenPoint(glm::vec2 v) const {
    const glm::vec4 r = PixelRect();
    return {r.x + v.x * r.z, r.y + (1.f - v.y) * r.w};
}

Ray Camera::ViewportPointToRay(glm::vec2 viewport) const {
    const Transform& t = transform();
    const glm::quat rot = t.rotation();
    const glm::vec2 ndc = viewport * 2.f - 1.f;
    const float a = aspect();
    if (orthographic) {
        glm::vec3 local(ndc.x * orthographicSize * a, ndc.y * orthographicSize, nearClipPlane);
        return Ray{t.position() + rot * local, rot * glm::vec3(0, 0, 1)};
    }
    // Half the view's height at depth 1: about 0.577 for a 60 degree field of view.
    const float tan_half = std::tan(glm::radians(fieldOfView) * 0.5f);
    const glm::vec3 dir_view(ndc.x * tan_half * a, ndc.y * tan_half, 1.f);
    // The unnormalised direction has z = 1, so scaling it by the near distance lands exactly on
    // the near plane. Normalising first would leave off-centre origins short of it.
    return Ray{t.position() + rot * (dir_view * nearClipPlane), glm::normalize(rot * dir_view)};
}

Ray Camera::ScreenPointToRay(glm::vec2 screen_px) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen_px));
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec3 v = glm::vec3(ViewMatrix() * glm::vec4(world, 1.f));
    const float a = aspect();
    glm::vec2 ndc;
    if (orthographic) {
        ndc = {v.x / (orthographicSize * a), v.y / orthographicSize};
    } else {
        const float tan_half = std::tan(glm::radians(fieldOfView) * 0.5f);
        // Behind the camera the depth stays negative, which mirrors x and y through the centre.
        // Callers must check the returned z before using the position.
        const float z = SafeDepth(v.z);
        ndc = {v.x / (z * tan_half * a), v.y / (z * tan_half)};
    }
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, v.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 vp = WorldToViewportPoint(world);
    return {ViewportToScreenPoint(glm::vec2(vp)), vp.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const glm::vec2 ndc = glm::vec2(viewport) * 2.f - 1.f;
    const float a = aspect();
    const float z = viewport.z;
    glm::vec3 local;
    if (orthographic) {
        local = {ndc.x * orthographicSize * a, ndc.y * orthographicSize, z};
    } else {
        const float tan_half = std::tan(glm::radians(fieldOfView) * 0.5f);
        // Here z is depth along the forward axis, not distance along the ray, so x and y widen in
        // proportion to it; at z = 0 every viewport point gives the camera's position.
        local = {ndc.x * tan_half * a * z, ndc.y * tan_half * z, z};
    }
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(glm::vec3(ScreenToViewportPoint(glm::vec2(screen)), screen.z));
}

// The pointers are borrowed from the object's components, so don't keep them past a component's
// removal.
std::vector<ImageEffect*> Camera::ActiveImageEffects() const {
    std::vector<ImageEffect*> out;
    for (auto& c : gameObject().components())
        if (auto* e = dynamic_cast<ImageEffect*>(c.get()); e && !e->IsDestroying() && e->enabled())
            out.push_back(e);
    return out;
}

Camera* Camera::Main(Scene& scene) {
    for (Camera* c : scene.Tracked<Camera>())
        if (!c->IsDestroying() && c->isActiveAndEnabled() && c->gameObject().CompareTag("MainCamera"))
            return c;
    return nullptr;
}

namespace {
void SortForDrawing(std::vector<Camera*>& cams) {
    // Stability matters: cameras of equal depth keep the order in which they were collected.
    std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) {
        const bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
        if (ta != tb) return ta;
        return a->depth < b->depth;
    });
}
void CollectDrawn(Scene& scene, std::vector<Camera*>& out) {
    for (Camera* c : scene.Tracked<Camera>())
        if (!c->IsDestroying() && c->isActiveAndEnabled()) out.push_back(c);
}
}  // namespace

std::vector<Camera*> Camera::AllInDrawOrder(Scene& scene) {
    std::vector<Camera*> out;
    CollectDrawn(scene, out);
    SortForDrawing(out);
    return out;
}

std::vector<Camera*> Camera::AllInDrawOrder(Engine& engine) {
    std::vector<Camera*> out;
    CollectDrawn(engine.activeScene(), out);
    CollectDrawn(engine.persistentScene(), out);
    // Sorting after both collections lets depths interleave across the scenes; on a tie, the
    // active scene's camera draws before the persistent one.
    SortForDrawing(out);
    return out;
}

std::string Camera::Describe() const {
    // The field of view is rounded to whole degrees, so 59.6 reads as 60.
    std::string out = orthographic
                          ? Str("orthographic ", orthographicSize)
                          : "perspective " + std::to_string(static_cast<int>(std::lround(fieldOfView)));
    if (targetTexture) out += ", into " + (targetTexture->name.empty() ? "a texture" : targetTexture->name);
    return out;
}

}  // namespace ts
