/*
 * The camera pose is worked out afresh from the boat's position on each call, so only the caller's
 * angle carries over between frames.
 */
#include "vehicles/city/boat_camera_orbit.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/scene.h"
#include "platform/render/camera.h"

namespace ts {

void OrbitMainCamera(Scene& scene, const Transform& boat, const glm::vec3& offset, float& angle,
                     float degrees_per_pixel, const Ref<TouchField>& touch) {
    if (touch) angle += touch->TouchDist.x * degrees_per_pixel;
    Camera* camera = Camera::Main(scene);
    if (!camera) return;
    const glm::quat turn = glm::angleAxis(glm::radians(angle), glm::vec3{0.f, 1.f, 0.f});
    Transform& t = camera->transform();
    // Offset (0, 4, -10) at 90 degrees becomes (-10, 4, 0); the boat's own heading plays no part.
    t.SetPosition(boat.position() + turn * offset);
    t.LookAt(boat.position() + glm::vec3{0.f, 2.f, 0.f}, {0.f, 1.f, 0.f});
}

}  // namespace ts
