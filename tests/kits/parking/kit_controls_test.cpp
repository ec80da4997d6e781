// The kit's small controls: steering wheel, horn, camera switcher.
#include <gtest/gtest.h>

#include <memory>

#include "kits/parking/camera_switcher.h"
#include "kits/parking/parking_horn.h"
#include "kits/parking/steering_wheel.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_rect.h"

namespace ts {
namespace {

// The scene builder fills in the raw pointers during Boot, so they are null until SetUp has run.
// The components belong to the scene's objects, not to this fixture.
struct Controls : ::testing::Test {
    Engine engine{EngineConfig{3}};
    SteeringWheel* wheel = nullptr;
    ParkingHorn* horn = nullptr;
    CameraSwitcher* switcher = nullptr;
    std::vector<GameObject*> cams;

    void SetUp() override {
        engine.scenes().Register({"Test", [this](Scene& s) {
                                      GameObject& canvas = s.CreateObject("Canvas");
                                      canvas.AddComponent<Canvas>();
                                      // The anchored position counts y upwards from the bottom
                                      // left corner, so 200 becomes 720 - 200 = 520 in the y-down
                                      // coordinates the pointer uses. Half of the 200 px side puts
                                      // the left and right edges at x 900 and 1100.
                                      GameObject& w = s.CreateObject("Wheel", &canvas.transform());
                                      // 200 px square, its centre at (1000, 520) on the 1280 x 720 screen (y
                                      // down).
                                      w.AddComponent<UiRect>().SetAnchoredRect(
                                          {0.f, 0.f}, {0.5f, 0.5f}, {1000.f, 200.f}, {200.f, 200.f});
                                      wheel = &w.AddComponent<SteeringWheel>();
                                      GameObject& car = s.CreateObject("Car");
                                      horn = &car.AddComponent<ParkingHorn>();
                                      // 800 samples at 8000 Hz last 0.1 s, short enough for the
                                      // horn test to run well past the end of the clip.
                                      horn->clip = AudioClip::CreateSilent("Horn", 8000, 1, 800);
                                      GameObject& rig = s.CreateObject("Cameras");
                                      switcher = &rig.AddComponent<CameraSwitcher>();
                                      for (int i = 0; i < 3; ++i) {
                                          cams.push_back(&s.CreateObject("Cam" + std::to_string(i)));
                                          switcher->cameras.push_back(cams.back());
                                      }
                                  }});
        ASSERT_TRUE(engine.Boot("Test"));
        // One frame passes before a test body starts, so the tests see components that have
        // already been through an update.
        engine.Frame(0.02f);
    }
    // Gives the index of the active camera, or -1 unless exactly one is active. With cameras 0 and
    // 2 both on, `shown` ends as 2 but `count` is 2, so the answer is -1. The comma keeps both
    // updates under the one `if`.
    int Shown() const {
        int shown = -1, count = 0;
        for (size_t i = 0; i < cams.size(); ++i)
            if (cams[i]->activeSelf()) shown = static_cast<int>(i), ++count;
        return count == 1 ? shown : -1;
    }
};

TEST_F(Controls, TheWheelTurnsWithTheDragClampsAndSpringsBack) {
    const glm::vec2 centre{1000.f, 520.f};
    // This point is far outside the wheel's square, so the grab is refused and nothing is held
    // yet.
    EXPECT_FALSE(wheel->Grab({100.f, 100.f}));
    ASSERT_TRUE(wheel->Grab(centre + glm::vec2{0.f, -80.f}));  // top of the wheel
    wheel->DragTo(centre + glm::vec2{80.f, 0.f});              // a quarter turn clockwise
    // The angle comes from how far the pointer moved around the centre: from straight above it to
    // its right is 90 degrees, positive for clockwise.
    EXPECT_NEAR(wheel->angle(), 90.f, 0.5f);
    EXPECT_NEAR(wheel->value(), 90.f / wheel->maxAngle, 0.01f);
    // Round and round: full lock and no further.
    for (int i = 0; i < 8; ++i) {
        // The pointer is at the right after the first drag, so bottom, left, top, right goes on
        // clockwise. Quarter steps keep the direction clear, since a half turn could be read
        // either way.
        wheel->DragTo(centre + glm::vec2{0.f, 80.f});
        wheel->DragTo(centre + glm::vec2{-80.f, 0.f});
        wheel->DragTo(centre + glm::vec2{0.f, -80.f});
        wheel->DragTo(centre + glm::vec2{80.f, 0.f});
    }
    // Eight laps are 2880 degrees of dragging, and the clamp must leave exactly 1, hence no
    // tolerance.
    EXPECT_EQ(wheel->value(), 1.f);
    // Held, it stays; released, it comes back to the centre and no further.
    engine.Frame(0.1f);
    EXPECT_EQ(wheel->value(), 1.f);
    wheel->Release();
    engine.Frame(0.1f);
    // One 0.1 s frame must move the wheel only part of the way, which shows that it turns back
    // over time and does not jump.
    EXPECT_LT(wheel->value(), 1.f);
    EXPECT_GT(wheel->value(), 0.f);
    // Two more seconds are enough to reach the centre; the exact zero would catch a wheel that
    // swings past it or creeps towards it.
    for (int i = 0; i < 20; ++i) engine.Frame(0.1f);
    EXPECT_EQ(wheel->value(), 0.f);
}

TEST_F(Controls, ThePointerDrivesTheWheelLeft) {
    Input& in = engine.input();
    // This is 80 px above the centre (520 - 80), on the wheel. The press needs a frame of its own
    // before the pointer moves, because the turn is measured from the point where the wheel was
    // grabbed.
    in.FeedPointerPosition({1000.f, 440.f});
    in.FeedMouseButton(0, true);
    engine.Frame(0.02f);
    in.FeedPointerPosition({920.f, 520.f});  // a quarter turn anticlockwise
    engine.Frame(0.02f);
    EXPECT_TRUE(wheel->held());
    EXPECT_NEAR(wheel->value(), -90.f / wheel->maxAngle, 0.01f);
    in.FeedMouseButton(0, false);
    engine.Frame(0.02f);
    EXPECT_FALSE(wheel->held());
}

TEST_F(Controls, TheHornLoopsWhileOnAndStopsWhenOff) {
    horn->On();
    // The fixture gives the car no AudioSource, so the one found here has to come from the horn.
    AudioSource* source = horn->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(source->loop);
    for (int i = 0; i < 20; ++i) {
        horn->On();  // every frame the button is held: no restart
        engine.Frame(0.02f);
    }
    EXPECT_GT(source->time(), 0.f);  // a 0.1 s clip still going after 0.4 s: looping
    EXPECT_TRUE(source->isPlaying());
    horn->Off();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(horn->isOn());
}

TEST_F(Controls, TheSwitcherShowsOneCameraAtATime) {
    EXPECT_EQ(Shown(), 0);
    // Two steps go from camera 0 to 2, and the third wraps from the last back to 0.
    switcher->NextCamera();
    switcher->NextCamera();
    EXPECT_EQ(Shown(), 2);
    switcher->NextCamera();
    EXPECT_EQ(Shown(), 0);
    // The flag blocks NextCamera but not Activate, which still changes the camera below.
    switcher->allowChange = false;
    switcher->NextCamera();
    EXPECT_EQ(Shown(), 0);
    EXPECT_TRUE(switcher->Activate(1));
    EXPECT_EQ(Shown(), 1);
    LogCapture log;
    // With three cameras the valid indexes are 0 to 2, so 3 and -1 are the nearest bad values on
    // each side. A refused call leaves camera 1 showing.
    EXPECT_FALSE(switcher->Activate(3));
    EXPECT_FALSE(switcher->Activate(-1));
    EXPECT_TRUE(log.Contains("no camera 3"));
    EXPECT_EQ(Shown(), 1);
}

}  // namespace
}  // namespace ts
