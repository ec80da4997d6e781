/*
 * Runs the touch and wheel orbit camera frame by frame and checks its angles, radius and place.
 * Settings go in through the rig's callback, input is fed between frames, and the expected place
 * comes from the rig's own orbit formula. Time matters in most tests: the camera first takes its
 * angles from where it stands and swaps to a new yaw after a short delay. Tests that expect the
 * later yaw of -15 therefore run 20 frames first.
 */
#include "cameras/camera_move.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/log.h"
#include "tests/cameras/orbit_rig.h"

namespace ts {
namespace {

using testing_cameras::OrbitRig;

void ExpectNear(glm::vec3 a, glm::vec3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(glm::distance(a, b), 0.f, tolerance)
        << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", " << b.z << ")";
}

// A quaternion and its negative are the same rotation, so the dot product may be 1 or -1 and its
// size alone is compared.
void ExpectSameRotation(glm::quat a, glm::quat b) {
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.f, 1e-5f);
}

// Records that the orbit camera froze its body's rotation.
class RecordingBody : public Component, public CameraMove::Body {
  public:
    bool frozen = false;
    void FreezeRotation() override { frozen = true; }
};

TEST(CameraMove, StartTakesTheCameraAnglesThenTheNewYawAfterADelay) {
    RecordingBody* body = nullptr;
    // The body is added in the set-up callback, so it is already there when the camera starts and
    // looks for something to freeze.
    OrbitRig rig([&](OrbitRig& r, Scene&) { body = &r.camera_object->AddComponent<RecordingBody>(); });
    rig.Frames(1);
    EXPECT_TRUE(body->frozen);
    EXPECT_NEAR(rig.orbit->yaw(), 60.f, 1e-3f);
    EXPECT_NEAR(rig.orbit->pitch(), 30.f, 1e-3f);
    rig.Frames(16);  // 0.283 s
    EXPECT_NEAR(rig.orbit->yaw(), 60.f, 1e-3f);
    // Twenty frames in all, about 0.333 s. The delay thus ends somewhere between 0.283 s and here.
    rig.Frames(3);
    EXPECT_FLOAT_EQ(rig.orbit->yaw(), -15.f);
}

TEST(CameraMove, DoesNothingWithoutDragTargetOrCamera) {
    struct Case {
        const char* what;
        bool can_drag, keep_target, with_camera;
    };
    // Each case takes away one of the three conditions and leaves the other two in place, so each
    // must be enough on its own to stop the camera.
    for (const Case& c : {Case{"drag off", false, true, true}, Case{"no target", true, false, true},
                          Case{"no camera", true, true, false}}) {
        SCOPED_TRACE(c.what);
        OrbitRig rig(
            [&](OrbitRig& r, Scene&) {
                r.orbit->canDrag = c.can_drag;
                if (!c.keep_target) r.orbit->target = nullptr;
            },
            c.with_camera);
        const glm::vec3 at = rig.position();
        const glm::quat facing = rig.rotation();
        rig.engine.input().FeedWheel({0.f, 3.f});
        rig.Touch(0, TouchPhase::Began, {300.f, 300.f});
        rig.Frames(1);
        rig.Touch(0, TouchPhase::Moved, {340.f, 280.f});
        // Enough frames to pass the start delay too, so the change of yaw must not move the camera
        // either.
        rig.Frames(30);
        // Exact equality is intended: the camera must be left alone, not moved and brought back.
        EXPECT_EQ(rig.position(), at);
        EXPECT_EQ(rig.rotation(), facing);
    }
}

TEST(CameraMove, StandsOnItsOrbitPointFacingAlongTheOrbit) {
    OrbitRig rig([](OrbitRig& r, Scene&) {
        r.orbit->canDrag = true;
        r.orbit->yOffset = 0.2f;
    });
    rig.Frames(1);
    ExpectNear(rig.position(), rig.OrbitPoint(30.f, 60.f, 1.5f));
    ExpectSameRotation(rig.rotation(), EulerToQuat({30.f, 60.f, 0.f}));
    // After the delay the yaw is -15, while the pitch and radius stay as they were.
    rig.Frames(20);
    ExpectNear(rig.position(), rig.OrbitPoint(30.f, -15.f, 1.5f));

    // A follow factor of 0 turns the camera but leaves it where it stands.
    OrbitRig frozen([](OrbitRig& r, Scene&) {
        r.orbit->canDrag = true;
        r.orbit->cameraSpeed = 0;
    });
    // A single frame keeps this inside the start delay, which is why the expected yaw is still 60.
    frozen.Frames(1);
    EXPECT_EQ(frozen.position(), frozen.camera_start);
    ExpectSameRotation(frozen.rotation(), EulerToQuat({30.f, 60.f, 0.f}));
}

TEST(CameraMove, OneFingerDragClampsPitchButLetsYawRunOn) {
    OrbitRig rig([](OrbitRig& r, Scene&) {
        r.orbit->canDrag = true;
        r.orbit->ySpeed = 50.f;  // one degree per pixel
    });
    // Without the wait the yaw would be replaced in the middle of the drag and the sum below would
    // not hold.
    rig.Frames(20);  // past the start delay: yaw -15
    rig.Touch(0, TouchPhase::Began, {400.f, 300.f});
    rig.Frames(1);
    rig.Touch(0, TouchPhase::Moved, {400.f, 275.f});  // 25 px up: pitch 30 -> 5, shown as 10
    rig.Frames(1);
    EXPECT_FLOAT_EQ(rig.orbit->pitch(), 10.f);
    rig.Touch(0, TouchPhase::Moved, {400.f, 285.f});  // 10 px down, from the clamped 10
    rig.Frames(1);
    // The drag continues from the clamped pitch: 10 + 10 gives 20. Had the raw 5 been kept, this
    // would read 15.
    EXPECT_FLOAT_EQ(rig.orbit->pitch(), 20.f);
    rig.Touch(0, TouchPhase::Moved, {520.f, 285.f});  // 120 px right: 3.5 degrees per pixel
    rig.Frames(1);
    // 120 px at 3.5 degrees make 420, and -15 + 420 is 405. The yaw is not wrapped to 45, unlike
    // the pitch it has no limits.
    EXPECT_NEAR(rig.orbit->yaw(), 405.f, 1e-3f);
    ExpectNear(rig.position(), rig.OrbitPoint(20.f, 405.f, 1.5f));
    rig.Frames(3);  // a resting finger moves nothing
    EXPECT_NEAR(rig.orbit->yaw(), 405.f, 1e-3f);
}

TEST(CameraMove, WheelZoomIsProportionalToTheRadiusAndClamped) {
    struct Case {
        float radius, max_radius, notches, expected;
    };
    // Each notch changes the radius by a tenth of itself. Ten notches take 1 to 2, or to 1.5 where
    // that is the maximum. Five back take 1 to 0.5, and 0.6 to 0.3, which the lower limit raises
    // to 0.5.
    for (const Case& c : {Case{1.f, 3.f, 10.f, 2.f}, Case{1.f, 1.5f, 10.f, 1.5f}, Case{1.f, 1.5f, -5.f, 0.5f},
                          Case{0.6f, 1.5f, -5.f, 0.5f}, Case{1.2f, 1.5f, 0.f, 1.2f}}) {
        SCOPED_TRACE(::testing::Message() << c.radius << " scrolled " << c.notches);
        OrbitRig rig([&](OrbitRig& r, Scene&) {
            r.orbit->canDrag = true;
            r.orbit->distance = c.radius;
            r.orbit->maxDistance = c.max_radius;
        });
        rig.engine.input().FeedWheel({0.f, c.notches});
        rig.Frames(1);
        EXPECT_NEAR(rig.orbit->distance, c.expected, 1e-5f);
        ExpectNear(rig.position(), rig.OrbitPoint(30.f, 60.f, c.expected));
    }
}

TEST(CameraMove, PinchZoomsByTheFingersMovementEachPinchFromItsOwnStart) {
    OrbitRig rig([](OrbitRig& r, Scene&) {
        r.orbit->canDrag = true;
        r.orbit->pinchSpeed = 0.5f;
    });
    rig.Frames(1);
    rig.Touch(0, TouchPhase::Began, {100.f, 300.f});
    rig.Touch(1, TouchPhase::Began, {200.f, 300.f});
    rig.Frames(1);
    // Putting two fingers down only sets the start of the pinch; the radius must not jump by their
    // distance of 100 px.
    EXPECT_FLOAT_EQ(rig.orbit->distance, 1.5f);

    // Spread by 20 px of movement difference: 20 * 0.5 / 10 further, past the far limit this frame.
    rig.Touch(0, TouchPhase::Moved, {90.f, 300.f});
    rig.Touch(1, TouchPhase::Moved, {210.f, 300.f});
    rig.Frames(1);
    EXPECT_NEAR(rig.orbit->distance, 2.5f, 1e-5f);
    ExpectNear(rig.position(), rig.OrbitPoint(rig.orbit->pitch(), rig.orbit->yaw(), 2.5f));
    rig.Frames(1);  // the next frame clamps
    EXPECT_FLOAT_EQ(rig.orbit->distance, 1.5f);

    rig.Touch(0, TouchPhase::Moved, {95.f, 300.f});  // closer: 10 px of difference
    rig.Touch(1, TouchPhase::Moved, {205.f, 300.f});
    // The gap shrinks from 120 to 110 px, so the radius drops by 10 * 0.5 / 10, from 1.5 to 1.
    rig.Frames(1);
    EXPECT_NEAR(rig.orbit->distance, 1.f, 1e-5f);

    // A second pinch, started at once with the fingers nearer than the first one ended, still
    // zooms out when they spread.
    rig.Touch(0, TouchPhase::Ended, {95.f, 300.f});
    rig.Touch(1, TouchPhase::Ended, {205.f, 300.f});
    // This frame lets the camera see both fingers lifted before new ones land, which ends the
    // first pinch.
    rig.Frames(1);
    rig.Touch(0, TouchPhase::Began, {100.f, 300.f});
    rig.Touch(1, TouchPhase::Began, {130.f, 300.f});
    rig.Frames(1);
    // The gap grows from 30 to 34 px, adding 4 * 0.5 / 10 = 0.2 to the radius. Measured against
    // the 110 px of the first pinch it would count as closing.
    rig.Touch(0, TouchPhase::Moved, {98.f, 300.f});
    rig.Touch(1, TouchPhase::Moved, {132.f, 300.f});
    rig.Frames(1);
    EXPECT_NEAR(rig.orbit->distance, 1.2f, 1e-5f);
}

TEST(CameraMove, OutsideTheGarageOrbitsThePlayerFoundAfterTheDelay) {
    GameObject* player = nullptr;
    OrbitRig rig([&](OrbitRig& r, Scene& s) {
        r.orbit->isGarage = false;
        r.orbit->canDrag = true;
        // The player stands well away from the turntable, so orbiting the wrong object gives a
        // clearly different position.
        player = &s.CreateObject("PlayerCar");
        player->SetTag("Player");
        player->transform().SetPosition({10.f, 0.f, -4.f});
    });
    rig.Frames(20);
    EXPECT_EQ(rig.orbit->target.get(), player);
    // OrbitPoint is measured around the rig's own target. Taking that target's position away
    // leaves the bare offset, which is then applied to the player.
    const glm::vec3 from_turntable = rig.OrbitPoint(30.f, -15.f, 1.5f) - rig.target->transform().position();
    ExpectNear(rig.position(), player->transform().position() + from_turntable);

    // Opened before the second rig is built, so the message is caught whenever the search runs.
    LogCapture log;
    OrbitRig alone([](OrbitRig& r, Scene&) {
        r.orbit->isGarage = false;
        r.orbit->canDrag = true;
    });
    alone.Frames(20);
    // With no player to be found, the camera keeps the target it had and still takes the new yaw.
    EXPECT_EQ(alone.orbit->target.get(), alone.target);
    EXPECT_FLOAT_EQ(alone.orbit->yaw(), -15.f);
    EXPECT_TRUE(log.Contains("no object tagged Player"));
}

}  // namespace
}  // namespace ts
