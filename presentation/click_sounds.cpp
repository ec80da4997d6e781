/*
 * Gives the scene's buttons a click sound through one shared player that outlives scene loads.
 * AddClickSounds finds or creates that player and hands it to a new component, whose Start then
 * attaches a listener to each button present at that moment. Buttons added later need their own
 * Bind call.
 */
#include "presentation/click_sounds.h"

#include "assets/audio/sound_library.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/ui/button.h"
#include "presentation/button_sound.h"

namespace ts {

constexpr const char* kSharedSoundsName = "InterfaceSounds";

void ClickSounds::Bind(Button& button) {
    if (button.ownSound) return;
    // The object's name picks the clip, case-sensitively: "BackButton" gets kBack, "Feedback" gets
    // kClick. Renaming a button can change its sound.
    const int clip = button.gameObject().name().find("Back") != std::string::npos ? kBack : kClick;
    // The listener holds its own copy of the reference rather than `this`, so it does not depend
    // on this component staying alive.
    button.onClick.AddListener([sounds = sounds, clip]() mutable {
        if (sounds) sounds->MakeSound(clip);
    });
    ++bound_;
}

void ClickSounds::Start() {
    for (Widget* widget : scene().Tracked<Widget>())
        if (auto* button = dynamic_cast<Button*>(widget); button && !button->IsDestroying()) Bind(*button);
}

std::string ClickSounds::Describe() const {
    return Str("buttons=", bound_);
}

namespace {

// One audio source for every scene's clicks, kept across loads, so the click of a button that
// leaves the scene is heard to its end over the loading screen.
ButtonSound& SharedSounds(Scene& scene) {
    Engine& engine = scene.engine();
    // Reusing the kept object by name avoids a second player on each later scene.
    if (GameObject* kept = engine.persistentScene().Find(kSharedSoundsName))
        if (ButtonSound* sounds = kept->GetComponent<ButtonSound>()) return *sounds;
    GameObject& object = scene.CreateObject(kSharedSoundsName);
    AudioSource& source = object.AddComponent<AudioSource>();
    source.playOnAwake = false;
    ButtonSound& sounds = object.AddComponent<ButtonSound>();
    sounds.Source = &source;
    sounds.Clips = {LoadSound(engine, SoundId::ButtonClick), LoadSound(engine, SoundId::ButtonClick2)};
    engine.DontDestroyOnLoad(object);
    return sounds;
}

}  // namespace

ClickSounds& AddClickSounds(Scene& scene) {
    ButtonSound& sounds = SharedSounds(scene);
    ClickSounds& clicks = scene.CreateObject("ClickSounds").AddComponent<ClickSounds>();
    // Must be set before Start runs, because Bind copies it into every listener.
    clicks.sounds = &sounds;
    return clicks;
}

}  // namespace ts
