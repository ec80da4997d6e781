/*
 * Runs a walking character on a flat ground with physics and a following camera, feeding stick
 * input and checking where it ends up. Steering is relative to the camera, so the start direction
 * decides which way "up" leads. The bounds are loose because the result comes from many simulated
 * frames.
 */
#include "kits/character/walking_character.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"

namespace ts {
namespace {

struct Park {
    Engine engine{EngineConfig{1}};
    WalkingCharacter* walker = nullptr;
    GameObject* camera = nullptr;
    Park() {
        engine.scenes().Register({"Test", [this](Scene& s) {
                                      GameObject& ground = s.CreateObject("Ground");
                                      // The box is 1 thick, so a centre at -0.5 puts its top at y
                                      // = 0, the height that the walking test expects.
                                      ground.transform().SetPosition({0, -0.5f, 0});
                                      ground.AddComponent<BoxCollider>().size = {100, 1, 100};
                                      camera = &s.CreateObject("Camera");
                                      walker = &WalkingCharacter::Create(s, "Walker");
                                      walker->transform().SetEulerAngles({0, 90, 0});  // facing east
                                      walker->followCamera = camera;
                                      walker->cameraFollow = 1000.f;
                                  }});
        engine.Boot("Test");
        // Lets the walker and the camera settle for 0.2 seconds before a test gives input.
        Frames(10);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(0.02f);
    }
};

TEST(WalkingCharacter, WalksAwayFromTheCameraAndTurnsToFaceTheWay) {
    Park t;
    t.engine.input().FeedStick("Vertical", 1.f);
    // 50 frames of 0.02 s make one second, so the bounds on x below amount to an average speed of
    // 3 to 4.5 units per second.
    t.Frames(50);
    const glm::vec3 p = t.walker->transform().position();
    // The camera waits behind it looking east, so "up" means east.
    EXPECT_GT(p.x, 3.f);
    EXPECT_LT(p.x, 4.5f);
    EXPECT_NEAR(p.z, 0.f, 0.2f);
    EXPECT_NEAR(p.y, 0.f, 0.1f);  // standing on the ground
    EXPECT_NEAR(t.walker->transform().eulerAngles().y, 90.f, 1.f);
    // Negative x is west of the walker, so the camera must still trail an eastward walk by more
    // than 4 units.
    const glm::vec3 behind = t.camera->transform().position() - p;
    EXPECT_LT(behind.x, -4.f);
}

TEST(WalkingCharacter, HiddenItStopsAndShownItWalksOn) {
    Park t;
    t.engine.input().FeedStick("Vertical", 1.f);
    t.walker->gameObject().SetActive(false);
    t.Frames(20);
    EXPECT_EQ(t.walker->wish(), glm::vec3(0));
    // Taken before it is shown again, so the distance below covers the walk after that alone.
    const glm::vec3 p = t.walker->transform().position();
    t.walker->gameObject().SetActive(true);
    // The stick was fed once and is still held, so 0.4 seconds must be enough to cover more than 1
    // unit.
    t.Frames(20);
    EXPECT_GT(glm::distance(t.walker->transform().position(), p), 1.f);
}

}  // namespace
}  // namespace ts
