/*
 * Carries the player's stored choices into a driving scene as it is built. The quality level goes
 * to the render system first, then the image effects are added to the main camera, and last come
 * the frame-time label, the wind sound and the loader that is handed the sound and the camera. The
 * camera must already exist under its tag, as everything after the quality depends on finding it.
 */
#include "scenes/driving/track_settings.h"

#include "core/store_keys.h"
#include "platform/core/setup_check.h"
#include "platform/render/render_system.h"

#include <memory>

#include "assets/audio/sound_library.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/render/bloom.h"
#include "platform/render/camera.h"
#include "platform/render/sun_shafts.h"
#include "settings/aspect_ratio.h"
#include "settings/camera_load_options.h"
#include "settings/fps_check.h"
#include "settings/settings_loader.h"

namespace ts {

void ApplyStoredQuality(Engine& engine) {
    // The quality the player chose holds in every driving scene, also one started directly.
    const int quality = engine.store().ReadInt(keys::kQuality, -1);
    // With nothing stored the read gives -1, which fails this test, as does a level past the last
    // one; the render system then keeps the level it has.
    if (quality >= 0 && quality < QualitySettings::kLevelCount)
        engine.System<RenderSystem>().quality().SetQualityLevel(quality);
}

void AddTrackSettings(Scene& scene) {
    Engine& engine = scene.engine();
    ApplyStoredQuality(engine);
    GameObject* camera_object = scene.FindWithTag("MainCamera");
    // The quality is already applied by now; without a camera the label, the sound and the loader
    // below are not created either.
    if (!TS_SETUP_CHECK(camera_object, "track settings: no main camera; the stored settings are not applied"))
        return;
    // The first bloom is the settings panel's (stored "amplifyColor"); the second follows the menu's
    // bloom flag.
    camera_object->AddComponent<SunShafts>();
    camera_object->AddComponent<Bloom>();
    Bloom& flag_bloom = camera_object->AddComponent<Bloom>();
    flag_bloom.threshold = 0.9f;
    flag_bloom.intensity = 0.35f;
    flag_bloom.radius = 6.f;
    camera_object->AddComponent<CameraLoadOptions>().Bloom = &flag_bloom;
    // The display extras the settings panel switches, as last chosen.
    if (engine.store().ReadInt(keys::kLetterbox, 0) == 1) camera_object->AddComponent<AspectRatio>();
    GameObject& frame_time = scene.CreateObject("FrameTime");
    frame_time.AddComponent<FPSCheck>();
    // The label's object exists either way, so showing it later only takes activating it; with
    // nothing stored it starts hidden.
    frame_time.SetActive(engine.store().ReadInt(keys::kShowFrameTime, 0) == 1);

    GameObject& ambient = scene.CreateObject("AmbientSound");
    AudioSource& wind = ambient.AddComponent<AudioSource>();
    wind.playOnAwake = false;
    wind.loop = true;
    wind.volume = 0.35f;
    wind.clip = LoadSound(engine, SoundId::Wind);

    GameObject& loader_object = scene.CreateObject("SettingsLoader");
    SettingsLoader& loader = loader_object.AddComponent<SettingsLoader>();
    loader.AmbiantSound = &wind;
    loader.mainCamera = camera_object->GetComponent<Camera>();
}

}  // namespace ts
