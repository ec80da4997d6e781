/*
 * Checks three small presentation components in one-scene engines: the turning car stand, sounds
 * played by index, and the click sounds bound to a scene's buttons. Each scene builder hands out
 * pointers to what it creates, and the test uses them after Boot. The sounds are checked through
 * the audio source's clip and playing state right after a call or a press.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "presentation/button_sound.h"
#include "presentation/car_container_animation.h"
#include "presentation/click_sounds.h"

namespace ts {
namespace {

TEST(CarContainerAnimation, TurnsHalfADegreePerFrameAboutItsOwnAxis) {
    Engine engine{EngineConfig{1}};
    CarContainerAnimation* stand = nullptr;
    engine.scenes().Register({"Garage", [&](Scene& s) {
                                  stand = &s.CreateObject("Stand").AddComponent<CarContainerAnimation>();
                                  // The tilt tells the two axes apart. A 30 degree turn about the
                                  // world's vertical would move the up vector by about 0.09, far
                                  // over the tolerance of 1e-4; a turn about the stand's own axis
                                  // leaves it in place.
                                  stand->transform().SetEulerAngles({10.f, 0.f, 0.f});  // a tilted stand
                              }});
    engine.Boot("Garage");
    glm::vec3 up = stand->transform().up();
    glm::vec3 forward = stand->transform().forward();
    for (int i = 0; i < 60; ++i) engine.Frame(1.f / 60);
    glm::vec3 after_up = stand->transform().up();
    EXPECT_NEAR(glm::length(after_up - up), 0.f, 1e-4) << "about its own axis: the tilt stays";
    // Forward is at right angles to the turning axis, so the angle between its old and new
    // direction is the whole turn. acos gives no sign, so the direction of the turn is not
    // checked.
    float turned = glm::degrees(std::acos(glm::dot(forward, stand->transform().forward())));
    EXPECT_NEAR(turned, 30.f, 1e-2) << "60 frames at 0.5 degrees";
}

TEST(ButtonSound, PlaysTheClipOfTheButtonsIndex) {
    Engine engine{EngineConfig{1}};
    ButtonSound* sounds = nullptr;
    AudioSource* source = nullptr;
    engine.scenes().Register({"Menu", [&](Scene& s) {
                                  auto& o = s.CreateObject("Sounds");
                                  source = &o.AddComponent<AudioSource>();
                                  // Otherwise the source could already be playing on its own, and
                                  // isPlaying would prove nothing about MakeSound.
                                  source->playOnAwake = false;
                                  sounds = &o.AddComponent<ButtonSound>();
                                  sounds->Source = source;
                                  for (const char* name : {"Click", "Clack"}) {
                                      // 4800 samples at 48000 per second make a tenth of a second
                                      // of sound.
                                      std::vector<float> samples(4800, 0.1f);
                                      sounds->Clips.push_back(AudioClip::Create(name, 48000, 1, samples));
                                  }
                              }});
    engine.Boot("Menu");
    engine.Frame(1.f / 60);
    sounds->MakeSound(1);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->clip->name, "Clack");
    sounds->MakeSound(7);
    EXPECT_EQ(source->clip->name, "Clack") << "an unknown index changes nothing";
}

TEST(ClickSounds, EveryButtonClicksOnceBackButtonsTheirOwnWayAndOwnSoundsAreLeftAlone) {
    Engine engine{EngineConfig{1}};
    ClickSounds* clicks = nullptr;
    Button *play = nullptr, *back = nullptr, *horn = nullptr, *late = nullptr, *inactive = nullptr;
    engine.scenes().Register(
        {"Menu", [&](Scene& s) {
             play = &s.CreateObject("PlayButton").AddComponent<Button>();
             // Built just like the play button except for the object's name, so the name alone
             // earns it the back sound.
             back = &s.CreateObject("OptionsBackButton").AddComponent<Button>();
             horn = &s.CreateObject("HornButton").AddComponent<Button>();
             // Set before the first frame, when the buttons are bound.
             horn->ownSound = true;
             clicks = &AddClickSounds(s);
             // Built after the sounds, and hidden when the scene starts: both bound.
             GameObject& panel = s.CreateObject("Panel");
             inactive = &s.CreateObject("SaveButton", &panel.transform()).AddComponent<Button>();
             panel.SetActive(false);
         }});
    engine.Boot("Menu");
    engine.Frame(1.f / 60);
    // The play, back and hidden save buttons; the horn is left out.
    EXPECT_EQ(clicks->bound(), 3);
    AudioSource* source = clicks->sounds->Source.get();
    ASSERT_NE(source, nullptr);
    const auto& clips = clicks->sounds->Clips;

    play->Press();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->clip, clips[ClickSounds::kClick]);
    back->Press();
    EXPECT_EQ(source->clip, clips[ClickSounds::kBack]);
    // Silences the back click, so that any sound after the horn's press would be the horn's.
    source->Stop();
    horn->Press();
    EXPECT_FALSE(source->isPlaying()) << "a button with its own sound gets no click";

    late = &engine.activeScene().CreateObject("LateButton").AddComponent<Button>();
    // A button created after the scene has started is bound by hand.
    clicks->Bind(*late);
    late->Press();
    // The source last held the back clip, so finding the click clip here proves that the late
    // button was bound.
    EXPECT_EQ(source->clip, clips[ClickSounds::kClick]);
    (void)inactive;

    // The sounds outlive the scene, so a click that loads another is heard to its end, and the
    // next scene's buttons use the same source.
    engine.scenes().Register({"Next", [&](Scene& s) { clicks = &AddClickSounds(s); }});
    play->Press();
    engine.scenes().LoadScene("Next");
    engine.Frame(1.f / 60);
    EXPECT_TRUE(source->isPlaying());
    // The Next scene's builder has reassigned clicks, so this compares the new scene's source with
    // the one kept from Menu.
    EXPECT_EQ(clicks->sounds->Source.get(), source);
}

}  // namespace
}  // namespace ts
