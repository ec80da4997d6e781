/*
 * Polls the stored bloom flag and switches the referenced effect to match.
 */
#include "settings/camera_load_options.h"

#include "settings/bloom_flag.h"
#include "platform/engine/engine.h"
#include "platform/render/bloom.h"

namespace ts {

void CameraLoadOptions::Update() {
    if (!Bloom) return;
    const int stored = ReadBloomFlag(engine().store(), 0);
    // Values other than 0 and 1 leave the effect alone; nothing stored counts as off.
    if (stored == 0) Bloom->SetEnabled(false);
    if (stored == 1) Bloom->SetEnabled(true);
}

std::string CameraLoadOptions::Describe() const {
    return std::string("bloom=") + (Bloom ? (Bloom->enabled() ? "on" : "off") : "none");
}

}  // namespace ts
