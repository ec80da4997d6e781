#include "settings/camera_load_options.h"

#include "core/store_keys.h"
#include "platform/engine/engine.h"
#include "platform/render/bloom.h"

namespace ts {

void CameraLoadOptions::Update() {
    if (!Bloom) return;
    // A text the graphics menu wrote under the same key reads as the default, 0: off.
    const int stored = engine().store().ReadInt(keys::kBloom, 0);
    if (stored == 0) Bloom->SetEnabled(false);
    if (stored == 1) Bloom->SetEnabled(true);
}

std::string CameraLoadOptions::Describe() const {
    return std::string("bloom=") + (Bloom ? (Bloom->enabled() ? "on" : "off") : "none");
}

}  // namespace ts
