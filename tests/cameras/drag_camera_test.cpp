/*
 * Checks how a DragCamera gets the orbit camera whose canDrag flag it switches: it finds one by
 * object name, keeps one assigned during set-up, or reports an error and disables itself. Each
 * case builds a scene and runs one frame before looking at the outcome, because the lookup has to
 * be over by then.
 */
#include "cameras/drag_camera.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "tests/cameras/orbit_rig.h"

namespace ts {
namespace {

using testing_cameras::OrbitRig;

// Brings the orbit camera in during the first frame's Update, after every Start has run.
class LateOrbitCamera : public Component {
  public:
    CameraMove* made = nullptr;
    void Update() override {
        // Update runs each frame; the guard keeps a later one from adding a second object of the
        // same name.
        if (made) return;
        made = &scene().CreateObject(DragCamera::kOrbitCameraName).AddComponent<CameraMove>();
    }
};

TEST(DragCamera, FindsTheOrbitCameraByNameOnceTheFirstFrameHasEnded) {
    DragCamera* drag = nullptr;
    LateOrbitCamera* late = nullptr;
    // Both pointers are filled while Boot builds the scene, so they are null until then.
    Engine engine{EngineConfig{9}};
    engine.scenes().Register({"Garage", [&](Scene& s) {
                                  drag = &s.CreateObject("DragArea").AddComponent<DragCamera>();
                                  late = &s.CreateObject("Spawner").AddComponent<LateOrbitCamera>();
                              }});
    ASSERT_TRUE(engine.Boot("Garage"));
    engine.Frame(1.f / 60);
    ASSERT_EQ(drag->cm.get(), late->made);
    EXPECT_TRUE(drag->enabled());
    drag->EnableDrag(true);
    EXPECT_TRUE(late->made->canDrag);
    drag->EnableDrag(false);
    EXPECT_FALSE(late->made->canDrag);
}

TEST(DragCamera, KeepsTheCameraItWasGiven) {
    CameraMove* given = nullptr;
    DragCamera* drag = nullptr;
    OrbitRig rig([&](OrbitRig&, Scene& s) {
        given = &s.CreateObject("OtherCamera").AddComponent<CameraMove>();
        drag = &s.CreateObject("DragArea").AddComponent<DragCamera>();
        // Assigned during scene building, ahead of the first frame, although the rig brings an
        // orbit camera of its own.
        drag->cm = given;
    });
    rig.Frames(1);
    drag->EnableDrag(true);
    EXPECT_TRUE(given->canDrag);
    // A lookup that overwrote cm would have switched this camera instead.
    EXPECT_FALSE(rig.orbit->canDrag);
}

// A set-up error; a release game carries on with the drag switched off.
TEST(DragCamera, WithoutAnOrbitCameraItIsASetupErrorAndSwitchesItselfOff) {
    LogCapture log;
    DragCamera* drag = nullptr;
    Engine engine{EngineConfig{9}};
    engine.scenes().Register({"Garage", [&](Scene& s) {
                                  drag = &s.CreateObject("DragArea").AddComponent<DragCamera>();
                                  // Named right but carrying no orbit camera.
                                  s.CreateObject(DragCamera::kOrbitCameraName);
                              }});
    ASSERT_TRUE(engine.Boot("Garage"));
    // The error surfaces as a non-fatal test failure raised inside Frame. The macro absorbs it and
    // passes only if there is exactly one and its text contains this phrase.
    EXPECT_NONFATAL_FAILURE(engine.Frame(1.f / 60), "no orbit camera");
    EXPECT_FALSE(drag->enabled());
    EXPECT_TRUE(log.Contains("no orbit camera"));
    drag->EnableDrag(true);  // the drag area's events still arrive
}

}  // namespace
}  // namespace ts
