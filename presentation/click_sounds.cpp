#include "presentation/click_sounds.h"

#include "assets/audio/sound_library.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/ui/button.h"
#include "presentation/button_sound.h"

namespace ts {

void ClickSounds::Bind(Button& button) {
    if (button.ownSound) return;
    const int clip = button.gameObject().name().find("Back") != std::string::npos ? kBack : kClick;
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

ClickSounds& AddClickSounds(Scene& scene) {
    GameObject& object = scene.CreateObject("ClickSounds");
    AudioSource& source = object.AddComponent<AudioSource>();
    source.playOnAwake = false;
    ButtonSound& sounds = object.AddComponent<ButtonSound>();
    sounds.Source = &source;
    sounds.Clips = {LoadSound(scene.engine(), SoundId::ButtonClick),
                    LoadSound(scene.engine(), SoundId::ButtonClick2)};
    ClickSounds& clicks = object.AddComponent<ClickSounds>();
    clicks.sounds = &sounds;
    return clicks;
}

}  // namespace ts
