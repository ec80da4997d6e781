/*
 * Drives the orbit camera with fed mouse input and compares where it ends up with positions and
 * view angles worked out by hand. Input is fed first and takes effect in the next frame, so each
 * step is a feed, a frame and then a check. The target lies on its side, which tells a turn about
 * its own up axis from a turn about the world's.
 */
#include "cameras/cam_orbit.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"

namespace ts {
namespace {

// One physics step per frame, so each frame's mouse movement turns the camera once.
constexpr float kStep = 0.02f;

struct MouseOrbit {
    Engine engine{EngineConfig{4}};
    GameObject* target = nullptr;
    GameObject* camera_object = nullptr;
    Camera* camera = nullptr;

    // Places the camera 5 units from the target along z, the radius that the turn must preserve.
    MouseOrbit() {
        engine.scenes().Register({"Garage", [this](Scene& s) {
                                      target = &s.CreateObject("Car");
                                      target->transform().SetPosition({1.f, 2.f, 3.f});
                                      // Tilted on its side: its up axis is world -X.
                                      target->transform().SetEulerAngles({0.f, 0.f, 90.f});
                                      camera_object = &s.CreateObject("MainCamera");
                                      camera_object->SetTag("MainCamera");
                                      camera_object->transform().SetPosition({1.f, 2.f, -2.f});
                                      camera = &camera_object->AddComponent<Camera>();
                                      auto& orbit = camera_object->AddComponent<CamOrbit>();
                                      orbit.target = target;
                                  }});
        engine.Boot("Garage");
        // Gives the pointer a known position and spends a frame on it, so the first movement in a
        // test is measured from (300, 300) and not from wherever the pointer began.
        engine.input().FeedPointerPosition({300.f, 300.f});
        engine.Frame(kStep);
    }
};

TEST(CamOrbit, RightButtonTurnsTheCameraAboutTheTargetsUpAxis) {
    MouseOrbit rig;
    const glm::vec3 pivot = rig.target->transform().position();
    const glm::vec3 start = rig.camera_object->transform().position();

    rig.engine.input().FeedPointerPosition({320.f, 300.f});  // Mouse X 2 without the button
    rig.engine.Frame(kStep);
    EXPECT_EQ(rig.camera_object->transform().position(), start);

    rig.engine.input().FeedMouseButton(1, true);
    rig.engine.input().FeedPointerPosition({340.f, 300.f});  // Mouse X 2: 8 degrees
    rig.engine.Frame(kStep);
    const glm::vec3 up = rig.target->transform().up();
    // The expected place is computed apart from the camera: the start offset is turned 8 degrees
    // about the target's up axis and added back to the pivot.
    const glm::vec3 expected = pivot + glm::angleAxis(glm::radians(8.f), up) * (start - pivot);
    EXPECT_NEAR(glm::distance(rig.camera_object->transform().position(), expected), 0.f, 1e-4f);
    EXPECT_NEAR(glm::distance(rig.camera_object->transform().position(), pivot), 5.f, 1e-4f);
}

TEST(CamOrbit, WheelChangesTheMainCameraViewWithinItsLimits) {
    struct Case {
        float notches, expected;
    };
    // The view starts at 60 degrees and each notch takes off 1.7, so 10 notches give 43 and -10
    // give 77. A hundred either way would give -110 and 230, which the limits turn into 35 and
    // 100.
    for (const Case& c : {Case{10.f, 43.f}, Case{-10.f, 77.f}, Case{100.f, 35.f}, Case{-100.f, 100.f}}) {
        SCOPED_TRACE(c.notches);
        // A new rig for each case, since the view left by one would be the starting point of the
        // next.
        MouseOrbit rig;
        rig.engine.input().FeedWheel({0.f, c.notches});
        rig.engine.Frame(kStep);
        EXPECT_NEAR(rig.camera->fieldOfView, c.expected, 1e-4f);
        rig.engine.Frame(kStep);  // no wheel: the view stays
        EXPECT_NEAR(rig.camera->fieldOfView, c.expected, 1e-4f);
    }
}

}  // namespace
}  // namespace ts
