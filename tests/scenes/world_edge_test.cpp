// Wherever a car can go, a look out of the world meets hills, trees or water's far shore within the
// camera's reach, never the empty space beyond the ground.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "core/scene_names.h"
#include "garage/car_selector.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "scenes/game_scenes.h"
#include "vehicles/fall_recovery.h"

namespace ts {
namespace {

// The nearest thing a look along `direction` from `eye` meets, the invisible fence left out.
bool MeetsScenery(Engine& engine, glm::vec3 eye, glm::vec3 direction, float reach) {
    for (const RaycastHit& hit : Physics::RaycastAll(engine, eye, direction, reach))
        if (hit.collider && hit.collider->gameObject().name().rfind("WorldFence", 0) != 0) return true;
    return false;
}

class WorldEdge : public ::testing::TestWithParam<const char*> {};

TEST_P(WorldEdge, EveryLookOutFromTheDrivableGroundMeetsScenery) {
    CarSelector::ResetStatics();
    Engine engine{EngineConfig{3}};
    RegisterGameScenes(engine);
    ASSERT_TRUE(engine.Boot(GetParam()));
    for (int i = 0; i < 3; ++i) engine.Frame(1.f / 60);
    Scene& scene = engine.activeScene();
    GameObject* recovery_object = scene.Find("FallRecovery");
    ASSERT_NE(recovery_object, nullptr);
    const FallRecovery* recovery = recovery_object->GetComponent<FallRecovery>();
    ASSERT_NE(recovery, nullptr);
    // The drivable area is where recovery leaves a car alone; the camera's far plane is its reach.
    const glm::vec2 half = recovery->areaHalfSize, centre = recovery->areaCentre;
    ASSERT_GT(half.x, 50.f);
    GameObject* camera_object = scene.FindWithTag("MainCamera");
    ASSERT_NE(camera_object, nullptr);
    const float reach = camera_object->GetComponentInChildren<Camera>()->farClipPlane - 10.f;

    for (int side = 0; side < 4; ++side) {
        const glm::vec2 out = side == 0 ? glm::vec2(0, 1) : side == 1 ? glm::vec2(0, -1)
                            : side == 2 ? glm::vec2(1, 0)
                                        : glm::vec2(-1, 0);
        const glm::vec2 along{out.y, -out.x};
        for (float t = -1.f; t <= 1.001f; t += 0.25f) {
            const glm::vec2 at = centre + out * glm::abs(out.x != 0.f ? half.x : half.y) +
                                 along * (t * (out.x != 0.f ? half.y : half.x));
            // The chase camera's eye, a few metres over the ground there.
            RaycastHit ground;
            ASSERT_TRUE(Physics::Raycast(engine, {at.x, 300.f, at.y}, {0.f, -1.f, 0.f}, 400.f, kAllLayers,
                                         &ground))
                << GetParam() << ": no ground at " << at.x << ", " << at.y;
            const glm::vec3 eye = ground.point + glm::vec3(0.f, 3.f, 0.f);
            for (float turn = -75.f; turn <= 75.f; turn += 15.f) {
                const float a = glm::radians(turn);
                const glm::vec2 d = out * std::cos(a) + along * std::sin(a);
                EXPECT_TRUE(MeetsScenery(engine, eye, glm::normalize(glm::vec3(d.x, 0.f, d.y)), reach))
                    << GetParam() << ": from (" << eye.x << ", " << eye.y << ", " << eye.z << ") heading "
                    << turn << " degrees off the way out of side " << side << " the world ends in nothing";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Worlds, WorldEdge, ::testing::Values("Track1", "Track2", "Track3", "City"));

}  // namespace
}  // namespace ts
