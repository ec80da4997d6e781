/*
 * Runs the shaking camera and the small follow, look-at and billboard helpers in real scenes,
 * stepping the engine at a fixed frame time so that eased values can be computed by hand. The
 * shake cases share the Rig fixture, which can be built with or without a car to follow. The
 * helper cases are rows of a table, each played in its own engine. Both build their scene in a
 * callback that Boot runs, then advance whole frames and compare positions and angles.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <glm/geometric.hpp>

#include "cameras/bilboard_render.h"
#include "cameras/camera_controller.h"
#include "cameras/camera_shake.h"
#include "cameras/look_target.h"
#include "cameras/simple_look_at.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "kits/driver/player_driver.h"

namespace ts {
namespace {

// Run times are turned into frame counts with this step: 0.1 s is 5 frames, 0.16 s is 8.
constexpr float kFrame = 0.02f;

// A car tagged "Player", the chase rig and the shaking camera under it.
struct Rig {
    Engine engine{EngineConfig{21}};
    SmartCarController* car = nullptr;
    CameraShake* shake = nullptr;
    const glm::vec3 rest{0, 2, -5};

    // The scene callback captures this and writes car and shake while Boot runs, so a Rig must
    // stay where it was constructed. With with_rig false the camera has no parent and car stays
    // null.
    explicit Rig(bool with_rig) {
        engine.scenes().Register({"Test", [this, with_rig](Scene& s) {
                                      GameObject* parent = nullptr;
                                      if (with_rig) {
                                          GameObject& go = s.CreateObject("Car");
                                          go.SetTag("Player");
                                          go.AddComponent<PlayerDriver>();
                                          car = &go.AddComponent<SmartCarController>();
                                          // The chase rig is a root object beside the car, not its
                                          // child, so the camera inherits the rig's movement and
                                          // not the car's.
                                          parent = &s.CreateObject("Rig");
                                          parent->AddComponent<SmartCameraController>();
                                      }
                                      GameObject& cam =
                                          s.CreateObject("Camera", parent ? &parent->transform() : nullptr);
                                      cam.transform().SetLocalPosition(rest);
                                      shake = &cam.AddComponent<CameraShake>();
                                  }});
        engine.Boot("Test");
    }
    void Run(float seconds) {
        // Rounds instead of truncating, since a quotient such as 0.16f / 0.02f can land just under
        // 8 and would lose a frame.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) engine.Frame(kFrame);
    }
    // Measures the shake's own point, not the camera's transform; the two differ, and the crash
    // test puts separate limits on each.
    float Offset() const { return glm::distance(shake->ShakePosition, rest); }
};

TEST(CameraShake, WithoutACarTheCameraStaysAtRest) {
    Rig r(false);
    r.Run(3.f);
    EXPECT_EQ(r.shake->Speed, 0.f);
    EXPECT_EQ(r.shake->SmoothAmount, 0.f);
    EXPECT_EQ(r.shake->transform().localPosition(), r.rest);
    r.shake->CollisionAnimation();
    // A crash at standstill: no radius, over at once.
    EXPECT_EQ(r.shake->ShakeIntensity, 2.f);
    // At speed 0 a crash sets 0, whereas the same call at speed 100 in the next test sets 2, so
    // the amount depends on the speed.
    EXPECT_EQ(r.shake->SmoothAmount, 0.f);
    r.Run(1.f);
    EXPECT_EQ(r.shake->transform().localPosition(), r.rest);
}

// Follows the shake through three states: steady at speed 100 (intensity 2, smoothing 0.1), just
// after a crash (0.2 and 2), and back at the steady values. A crash therefore narrows the radius
// to a tenth and raises the smoothing twentyfold.
TEST(CameraShake, ACrashAtSpeedShakesHardForAMoment) {
    Rig r(true);
    r.car->Speed = 100.f;  // no body: the speed stays as set
    r.Run(1.1f);
    EXPECT_EQ(r.shake->Controller.get(), r.car);
    EXPECT_EQ(r.shake->Speed, 100.f);
    EXPECT_FLOAT_EQ(r.shake->SmoothAmount, 0.1f);
    float widest = 0.f;
    for (int i = 0; i < 10; ++i) {
        r.Run(0.2f);
        // The upper limit must hold for all ten samples, but a single one past 0.5 satisfies the
        // check after the loop, because a given sample may well lie close to rest.
        EXPECT_LE(r.Offset(), 2.f + 1e-4f);
        widest = std::max(widest, r.Offset());
    }
    EXPECT_GT(widest, 0.5f);
    // Slow smoothing: the camera itself barely moves from rest.
    EXPECT_LT(glm::distance(r.shake->transform().localPosition(), r.rest), 0.5f);

    r.shake->CollisionAnimation();
    EXPECT_FLOAT_EQ(r.shake->ShakeIntensity, 0.2f);
    EXPECT_FLOAT_EQ(r.shake->SmoothAmount, 2.f);
    // After 8 frames (0.16 s) the crash values still hold; 4 frames later, at 0.24 s, they are
    // gone. The two checks bracket the length of a crash without fixing the exact frame.
    r.Run(0.16f);
    EXPECT_FLOAT_EQ(r.shake->ShakeIntensity, 0.2f);
    EXPECT_LE(r.Offset(), 0.2f + 1e-4f);
    r.Run(0.08f);
    EXPECT_EQ(r.shake->ShakeIntensity, 2.f);
    EXPECT_FLOAT_EQ(r.shake->SmoothAmount, 0.1f);
}

// The small camera helpers, each against a target at (10, 0, 0) seen from the origin.
TEST(CameraHelpers, FollowLookAndFace) {
    // One row of the table: setUp adds components while the scene is being built, the engine then
    // runs for the given time, and check reads where the subject ended up.
    struct Case {
        const char* what;
        std::function<void(GameObject& self, GameObject& target)> setUp;
        float seconds;
        std::function<void(Transform& self)> check;
    };
    const Case cases[] = {
        {"follow cam without a player stays put",
         [](GameObject& self, GameObject&) {
             self.transform().SetEulerAngles({0, 90, 0});
             self.AddComponent<CameraController>();
         },
         0.1f,
         [](Transform& self) {
             EXPECT_EQ(self.position(), glm::vec3(0));
             EXPECT_NEAR(self.eulerAngles().y, 90.f, 1e-3f);
         }},
        {"follow cam closes 3/s of the gap and turns back to world forward",
         [](GameObject& self, GameObject& target) {
             target.SetTag("Player");
             self.transform().SetEulerAngles({0, 90, 0});
             self.AddComponent<CameraController>();
         },
         0.1f,
         [](Transform& self) {
             // Each frame leaves 0.94 of the gap, and 0.94^5 is about 0.734, so x ends near 2.66
             // and the yaw near 66 degrees.
             const float left = std::pow(1 - 3 * kFrame, 5.f);  // five frames of 0.06 each
             EXPECT_NEAR(self.position().x, 10 * (1 - left), 1e-3f);
             EXPECT_NEAR(self.eulerAngles().y, 90 * left, 0.05f);
         }},
        {"look target turns towards it over time",
         [](GameObject& self, GameObject& target) { self.AddComponent<LookTarget>().Target = &target; },
         0.02f, [](Transform& self) { EXPECT_NEAR(self.eulerAngles().y, 90 * 0.06f, 0.01f); }},
        {"look target ends up facing it",
         [](GameObject& self, GameObject& target) { self.AddComponent<LookTarget>().Target = &target; }, 3.f,
         [](Transform& self) { EXPECT_GT(glm::dot(self.forward(), glm::vec3(1, 0, 0)), 0.9999f); }},
        {"simple look at faces it at once",
         [](GameObject& self, GameObject& target) {
             // One frame has to be enough here, where the eased LookTarget above would have turned
             // only 5.4 degrees.
             self.AddComponent<SimpleLookAt>().lookAtTarget = &target;
         },
         0.02f, [](Transform& self) { EXPECT_GT(glm::dot(self.forward(), glm::vec3(1, 0, 0)), 0.99999f); }},
        {"billboard copies the main camera's full turn, tilt included",
         [](GameObject& self, GameObject& target) {
             // The target doubles as the main camera. It stands at (10, 0, 0), so a billboard that
             // turned to face it would show other angles than the copied 30, 45 and 10.
             target.SetTag("MainCamera");
             target.AddComponent<Camera>();
             target.transform().SetEulerAngles({30, 45, 10});
             self.AddComponent<BilboardRender>();
         },
         0.02f,
         [](Transform& self) {
             const glm::vec3 e = self.eulerAngles();
             EXPECT_NEAR(e.x, 30, 1e-3f);
             EXPECT_NEAR(e.y, 45, 1e-3f);
             EXPECT_NEAR(e.z, 10, 1e-3f);
         }},
    };
    // Each row gets a fresh engine and scene, so nothing carries over, and the trace adds the
    // row's description to any failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine{EngineConfig{4}};
        // Points into the scene the engine holds, so check has to run before the engine goes out
        // of scope at the end of the row.
        Transform* self = nullptr;
        engine.scenes().Register({"Test", [&](Scene& s) {
                                      GameObject& target = s.CreateObject("Target");
                                      target.transform().SetPosition({10, 0, 0});
                                      GameObject& me = s.CreateObject("Subject");
                                      self = &me.transform();
                                      // Called last, when both objects exist and the target
                                      // already stands at its place.
                                      c.setUp(me, target);
                                  }});
        engine.Boot("Test");
        for (int i = 0; i < static_cast<int>(std::lround(c.seconds / kFrame)); ++i) engine.Frame(kFrame);
        c.check(*self);
    }
}

}  // namespace
}  // namespace ts
