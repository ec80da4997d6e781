/*
 * Creates a notification in an empty scene and checks when it opens, which texts it shows and when
 * it closes. Show takes its texts and time as arguments, while Open uses the ones stored in the
 * component. The time is counted over engine frames, so the tests step the engine to let it run
 * out.
 */
#include "kits/notify/notification.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/ui/canvas.h"

namespace ts {
namespace {

struct Popup {
    Engine engine{EngineConfig{1}};
    Notification* noti = nullptr;
    Popup() {
        engine.scenes().Register({"Test", [this](Scene& s) { noti = &Notification::Create(s, "Noti"); }});
        engine.Boot("Test");
        engine.Frame(0.02f);
    }
    void Seconds(float s) {
        // Adding 0.5 rounds to the nearest frame, so 0.6 s gives 30 frames even if the float
        // division lands just below 30.
        for (int i = 0; i < static_cast<int>(s / 0.02f + 0.5f); ++i) engine.Frame(0.02f);
    }
};

TEST(Notification, IsBuiltHiddenOnItsOwnCanvasAboveTheOthers) {
    Popup t;
    EXPECT_FALSE(t.noti->isOpen());
    EXPECT_NE(t.noti->GetComponent<Canvas>(), nullptr);
    EXPECT_GT(t.noti->GetComponent<Canvas>()->sortingOrder, 0);
    // The panel is hidden at this point, so the search has to include inactive objects.
    EXPECT_NE(t.engine.activeScene().FindIncludingInactive("Noti/NotiPanel/NotiTitle"), nullptr);
}

TEST(Notification, ShowsItsTextsForTheGivenTimeAndANewShowRestartsIt) {
    Popup t;
    t.noti->Show("Depot", "Drive the bus out", 1.f);
    EXPECT_TRUE(t.noti->isOpen());
    EXPECT_EQ(t.noti->titleLabel->text, "Depot");
    EXPECT_EQ(t.noti->textLabel->text, "Drive the bus out");
    t.Seconds(0.6f);
    t.noti->Show("Depot", "Again", 1.f);
    t.Seconds(0.6f);
    EXPECT_TRUE(t.noti->isOpen());  // 1.2 s after the first show, 0.6 s after the second
    EXPECT_EQ(t.noti->textLabel->text, "Again");
    t.Seconds(0.5f);
    // This is 1.1 s after the second show, just past its 1 s.
    EXPECT_FALSE(t.noti->isOpen());
}

TEST(Notification, OpenUsesTheSetUpTextsAndNoTimeKeepsItUp) {
    Popup t;
    t.noti->title = "School";
    t.noti->text = "Follow the cones";
    // Zero seconds means no time limit: the message stays until Close is called.
    t.noti->seconds = 0.f;
    t.noti->Open();
    t.engine.time().timeScale = 0.f;  // a paused game does not matter either way
    t.Seconds(10.f);
    EXPECT_TRUE(t.noti->isOpen());
    EXPECT_EQ(t.noti->titleLabel->text, "School");
    t.noti->Close();
    EXPECT_FALSE(t.noti->isOpen());
}

TEST(Notification, ATimedMessageClosesInRealTimeWhileThegameIsPaused) {
    Popup t;
    t.engine.time().timeScale = 0.f;
    t.noti->Show("Paused", "", 0.5f);
    // A time scale of 0 stops game time, so the 0.5 s has to be measured on unscaled time to run
    // out here.
    t.Seconds(0.6f);
    EXPECT_FALSE(t.noti->isOpen());
}

}  // namespace
}  // namespace ts
