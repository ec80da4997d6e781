/*
 * Keeps a camera object behind and above a target car, and builds that object for a scene.
 * SpawnDriveCamera puts it at its place directly, so that LateUpdate only has to ease it across
 * the gap that opens as the car moves.
 */
#include "kits/drive/drive_camera.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"

namespace ts {

void DriveCamera::LateUpdate() {
    if (!target) return;
    const Transform& car = target->transform();
    glm::vec3 back = car.forward();
    back.y = 0.f;
    // A car pointing straight up or down has no level heading, and normalizing a zero vector gives
    // NaN, so world +z stands in.
    if (glm::length(back) < 1e-3f) back = {0.f, 0.f, 1.f};
    back = glm::normalize(back);
    const glm::vec3 wanted = car.position() - back * distance + glm::vec3(0.f, height, 0.f);
    // The share of the gap closed this frame: follow 6 at 1/60 s gives 0.1. The clamp keeps a long
    // frame from overshooting.
    const float t = std::clamp(engine().time().deltaTime * follow, 0.f, 1.f);
    transform().SetPosition(transform().position() + (wanted - transform().position()) * t);
    transform().LookAt(car.position() + glm::vec3(0.f, 1.f, 0.f));
}

std::string DriveCamera::Describe() const {
    return Str("DriveCamera target=", target ? target->name() : std::string("none"), " distance=", distance,
               " height=", height);
}

GameObject& SpawnDriveCamera(Scene& scene, GameObject& target) {
    GameObject& object = scene.CreateObject("DriveCamera");
    object.SetTag(std::string(DriveCamera::kTag));
    object.AddComponent<Camera>();
    DriveCamera& rig = object.AddComponent<DriveCamera>();
    rig.target = &target;
    const Transform& car = target.transform();
    object.transform().SetPosition(car.position() - car.forward() * rig.distance +
                                   glm::vec3(0.f, rig.height, 0.f));
    object.transform().LookAt(car.position());
    return object;
}

}  // namespace ts
