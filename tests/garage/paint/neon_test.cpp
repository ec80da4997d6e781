/*
 * Checks that a Neon component switches its neon object off and on again once after the scene
 * starts. A counting component on that object records each switch, and a second Neon with no
 * object set must get through the same frames.
 */
#include "garage/neon.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"

namespace ts {
namespace {

// Stands in for whatever runs on a neon object (a glow animation, particles).
struct Restarts : Component {
    int enables = 0;
    int disables = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

TEST(Neon, StartSwitchesTheNeonObjectOffAndOnOnce) {
    Engine engine{EngineConfig{3}};
    Restarts* glow = nullptr;
    GameObject* light = nullptr;
    engine.scenes().Register({"Drive", [&](Scene& s) {
                                  light = &s.CreateObject("NeonLight");
                                  glow = &light->AddComponent<Restarts>();
                                  s.CreateObject("Car").AddComponent<Neon>().neon = light;
                                  s.CreateObject("NoNeon").AddComponent<Neon>();  // not set up: skipped
                              }});
    ASSERT_TRUE(engine.Boot("Drive"));
    EXPECT_EQ(glow->enables, 1);
    // Boot accounts for the first enable. The second frame would push the counts past 1 and 2 if
    // the switching were repeated per frame.
    engine.Frame(1.f / 60);
    engine.Frame(1.f / 60);
    EXPECT_EQ(glow->disables, 1);
    EXPECT_EQ(glow->enables, 2);
    EXPECT_TRUE(light->activeSelf());
}

}  // namespace
}  // namespace ts
