/*
 * Connects the settings widgets to the store and to the running scene. Start only shows the stored
 * values. Afterwards the toggle handlers each start a sequence that waits for the end of the
 * frame, stores the toggle and then acts on the scene through its SettingsLoader, while the
 * dropdown handlers store their index at once.
 */
#include "settings/settings.h"

#include "core/store_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/render/render_system.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/toggle.h"
#include "settings/settings_loader.h"

namespace ts {

namespace {

int Stored(bool on) {
    // Start compares with kSettingOn exactly, so any other stored number shows as off; writers of
    // these keys must use this value for on.
    return on ? kSettingOn : 0;
}

}  // namespace

void Settings::Start() {
    PersistentStore& store = engine().store();
    // Showing the stored state must not store or apply it again.
    if (AmbientSound) AmbientSound->SetIsOnWithoutNotify(store.ReadInt(keys::kAmbientSound, 0) == kSettingOn);
    if (Shaft) Shaft->SetIsOnWithoutNotify(store.ReadInt(keys::kShaft, 0) == kSettingOn);
    if (amplifyColor) amplifyColor->SetIsOnWithoutNotify(store.ReadInt(keys::kAmplifyColor, 0) == kSettingOn);
    // This is the same key the Options panel cycles, so the two share one quality level.
    if (qualityDrop) qualityDrop->SetValueWithoutNotify(store.ReadInt(keys::kQuality, 0));
    if (resolutionDrop) resolutionDrop->SetValueWithoutNotify(store.ReadInt(keys::kResolution, 0));
}

void Settings::Set_AmbientSound() {
    StartSequence(AmbiantSound_Save());
}

void Settings::Set_Shaft() {
    StartSequence(Shaft_Save());
}

void Settings::Set_AmplifyColor() {
    StartSequence(amplifyColor_Save());
}

void Settings::SetQualityLevel() {
    if (!qualityDrop) return;
    const int index = qualityDrop->value();
    engine().store().WriteInt(keys::kQuality, index);
    engine().System<RenderSystem>().quality().SetQualityLevel(index);
}

void Settings::SetResolution() {
    // Kept for the player's next visit; the window size is the desktop's business.
    if (resolutionDrop) engine().store().WriteInt(keys::kResolution, resolutionDrop->value());
}

void Settings::UpdateSettings() {
    // A scene without a loader is fine: the choice is already stored and nothing is applied here.
    if (SettingsLoader* loader = engine().activeScene().FindObjectOfType<SettingsLoader>())
        loader->ApplyEffects();
}

Sequence Settings::AmbiantSound_Save() {
    co_await EndOfFrame();
    // Tested after the wait because the sequence resumes later, when the toggle may be gone. The
    // state is read then too, so what gets stored is the toggle's position at the end of the
    // frame.
    if (!AmbientSound) co_return;
    const bool on = AmbientSound->isOn();
    engine().store().WriteInt(keys::kAmbientSound, Stored(on));
    SettingsLoader* loader = engine().activeScene().FindObjectOfType<SettingsLoader>();
    // The choice is stored by now, so a scene with no ambient source still keeps it.
    if (!loader || !loader->AmbiantSound) co_return;
    // The sound is switched directly here, unlike the two effect toggles, which go through
    // UpdateSettings.
    if (on)
        loader->AmbiantSound->Play();
    else
        loader->AmbiantSound->Stop();
}

Sequence Settings::Shaft_Save() {
    co_await EndOfFrame();
    if (!Shaft) co_return;
    engine().store().WriteInt(keys::kShaft, Stored(Shaft->isOn()));
    // Must follow the write, so that the new value is in the store before the loader applies the
    // effects.
    UpdateSettings();
}

Sequence Settings::amplifyColor_Save() {
    co_await EndOfFrame();
    if (!amplifyColor) co_return;
    engine().store().WriteInt(keys::kAmplifyColor, Stored(amplifyColor->isOn()));
    UpdateSettings();
}

std::string Settings::Describe() const {
    // A missing toggle reads "none" and a missing dropdown -1, which keeps them apart from off and
    // from index 0.
    auto on = [](const Ref<Toggle>& t) { return t ? (t->isOn() ? "on" : "off") : "none"; };
    return Str("AmbientSound=", on(AmbientSound), " Shaft=", on(Shaft), " amplifyColor=", on(amplifyColor),
               " quality=", qualityDrop ? qualityDrop->value() : -1,
               " resolution=", resolutionDrop ? resolutionDrop->value() : -1);
}

}  // namespace ts
