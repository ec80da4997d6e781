#include "loaders/details_loader.h"

#include <algorithm>
#include <cmath>

#include "core/store_keys.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"

namespace ts {

// Adds to the travel each wheel was set up with, once per scene load.
void DetailsLoader::Start() {
    const std::string key = keys::Suspension(CarName, keys::SuspensionDetail::FrontHeight);
    const float height = engine().store().ReadFloat(key, 0.f);
    if (!std::isfinite(height)) {
        Log::Warn(Str("DetailsLoader: ", key, " holds no finite number; the suspension stays as set up"));
        return;
    }
    for (const Ref<WheelCollider>& wheel : colliers)
        if (wheel)
            wheel->suspensionDistance =
                std::max(kMinimumTravel, wheel->suspensionDistance + height * heightScale);
}

}  // namespace ts
