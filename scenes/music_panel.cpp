/*
 * Builds a small strip with a caption and a slider from 0 to 1. Moving the slider calls
 * ChangeVolume on the component that sits on the strip, and that component holds the slider in
 * turn.
 */
#include "scenes/music_panel.h"

#include "presentation/music_player.h"
#include "scenes/common/ui_builder.h"

namespace ts {

using namespace ui_builder;

GameObject& BuildMusicPanel(Scene& scene, GameObject& canvas, glm::vec2 anchor, glm::vec2 position) {
    GameObject& panel = scene.CreateObject("MusicPanel", &canvas.transform());
    // The pivot is the top-right corner whatever the anchor, so a negative position moves the
    // panel inwards from a top-right anchor.
    Place(panel, anchor, {1.f, 1.f}, position, {340.f, 64.f});
    panel.AddComponent<Image>().color = {0.09f, 0.10f, 0.13f, 0.8f};
    MakeLabel(scene, panel, "MusicLabel", "Music", 22.f, {0.f, 0.5f}, {16.f, 0.f}, {80.f, 56.f},
              TextAlignment::MiddleLeft);
    MusicPlayerChangeVolume& volume = panel.AddComponent<MusicPlayerChangeVolume>();
    Ref<MusicPlayerChangeVolume> volume_ref = &volume;
    Slider& slider = MakeSlider(scene, panel, "MusicVolumeSlider", {0.f, 0.5f}, {100.f, 0.f}, {220.f, 56.f},
                                0.f, 1.f, [volume_ref](float v) {
                                    if (volume_ref) volume_ref->ChangeVolume(v);
                                });
    // Place pivots at the anchor; the slider's left edge belongs at 100 px.
    Place(slider.gameObject(), {0.f, 0.5f}, {0.f, 0.5f}, {100.f, 0.f}, {220.f, 56.f});
    volume.VolumeSlider = &slider;
    return panel;
}

}  // namespace ts
