/*
 * Steps a three-slide show at a tenth of a second per frame and checks its fade, its timed change
 * and its keys. Show wires an image and the sprite names to the slideshow before the first frame,
 * and the tests read the slide index and alpha after counted frames.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "presentation/slideshow.h"

namespace ts {
namespace {

struct Show {
    Engine engine{EngineConfig{1}};
    Slideshow1* show = nullptr;
    Image* image = nullptr;
    Show() {
        // The registered builder keeps this object's address, so a Show must stay where it was
        // constructed.
        engine.scenes().Register({"Credits", [this](Scene& s) {
                                      GameObject& o = s.CreateObject("Slides");
                                      image = &o.AddComponent<Image>();
                                      show = &o.AddComponent<Slideshow1>();
                                      show->image1 = image;
                                      show->SpriteArray = {"A", "B", "C"};
                                  }});
        engine.Boot("Credits");
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(0.1f);
    }
};

TEST(Slideshow, TheFirstSlideFadesInOverTwoSecondsAndStandsFiveBeforeTheNext) {
    Show s;
    s.Frames(1);
    EXPECT_EQ(s.image->sprite, "A");
    EXPECT_LT(s.show->alpha(), 0.2f);
    s.Frames(9);  // one second
    // Ten frames are half of the two-second fade; the tolerance of 0.06 allows for one frame's
    // step of 0.05.
    EXPECT_NEAR(s.show->alpha(), 0.5f, 0.06f);
    s.Frames(15);
    EXPECT_FLOAT_EQ(s.show->alpha(), 1.f);
    EXPECT_EQ(s.show->currentImage, 0);
    LogCapture log;
    // This makes 55 frames, or 5.5 seconds. The next slide is already up, so the five seconds run
    // from the slide's start and include its fade.
    s.Frames(30);
    EXPECT_EQ(s.show->currentImage, 1);
    EXPECT_EQ(s.image->sprite, "B");
    EXPECT_TRUE(s.show->fadefinished);
    EXPECT_TRUE(log.Contains("Timer1 has finished!"));
}

TEST(Slideshow, KeysStepForwardWrappingAndBackNotBeforeTheFirst) {
    Show s;
    s.Frames(1);
    Input& input = s.engine.input();
    input.FeedKey(KeyCode::Space, true);
    s.Frames(3);  // held: one slide per frame
    input.FeedKey(KeyCode::Space, false);
    EXPECT_EQ(s.show->currentImage, 0) << "three steps from the first of three slides wrap to it";
    // A step starts the new slide's fade from nothing.
    EXPECT_EQ(s.show->alpha(), 0.f);
    input.FeedKey(KeyCode::LeftArrow, true);
    // Two frames of stepping back from the first slide stay on it instead of wrapping to the last.
    s.Frames(2);
    input.FeedKey(KeyCode::LeftArrow, false);
    EXPECT_EQ(s.show->currentImage, 0);
    input.FeedKey(KeyCode::RightArrow, true);
    s.Frames(1);
    input.FeedKey(KeyCode::RightArrow, false);
    // A frame with the key released must not step again.
    s.Frames(1);
    EXPECT_EQ(s.show->currentImage, 1);
    input.FeedKey(KeyCode::Escape, true);
    s.Frames(1);
    EXPECT_TRUE(s.engine.quitRequested());
}

}  // namespace
}  // namespace ts
