/*
 * Turns stored settings into the state of live components. On start it plays or stops the ambient
 * source, looks for a camera if none was assigned, then switches that camera's sun shafts and
 * bloom. A stored 3 counts as on and a missing key reads as 0, so a fresh store leaves the three
 * off. ApplyEffects reads the store anew on each call, so it can run again after a value changes.
 */
#include "settings/settings_loader.h"

#include "core/store_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/render/bloom.h"
#include "platform/render/camera.h"
#include "platform/render/sun_shafts.h"
#include "settings/settings.h"

namespace ts {

void SettingsLoader::Start() {
    PersistentStore& store = engine().store();
    if (AmbiantSound) {
        if (store.ReadInt(keys::kAmbientSound, 0) == kSettingOn)
            AmbiantSound->Play();
        else
            AmbiantSound->Stop();
    }
    // An assigned camera wins; the tag search just fills an empty reference. It has to come before
    // ApplyEffects, which returns at once without a camera.
    if (!mainCamera)
        if (GameObject* tagged = engine().activeScene().FindWithTag("MainCamera"))
            mainCamera = tagged->GetComponent<Camera>();
    ApplyEffects();
}

void SettingsLoader::ApplyEffects() {
    if (!mainCamera) return;
    PersistentStore& store = engine().store();
    GameObject& camera = mainCamera->gameObject();
    if (SunShafts* shafts = camera.GetComponent<SunShafts>())
        shafts->SetEnabled(store.ReadInt(keys::kShaft, 0) == kSettingOn);
    // The first bloom on the camera is this one's; a CameraLoadOptions may own another.
    if (Bloom* bloom = camera.GetComponent<Bloom>())
        bloom->SetEnabled(store.ReadInt(keys::kAmplifyColor, 0) == kSettingOn);
}

std::string SettingsLoader::Describe() const {
    const GameObject* camera = mainCamera ? &mainCamera->gameObject() : nullptr;
    const SunShafts* shafts = camera ? camera->GetComponent<SunShafts>() : nullptr;
    const Bloom* bloom = camera ? camera->GetComponent<Bloom>() : nullptr;
    auto state = [](const Component* c) { return c ? (c->enabled() ? "on" : "off") : "none"; };
    return Str("ambient=", AmbiantSound ? (AmbiantSound->isPlaying() ? "playing" : "stopped") : "none",
               " shafts=", state(shafts), " bloom=", state(bloom));
}

}  // namespace ts
