/*
 * Reads a car's paint from the store, one key per colour channel, with a default for each absent
 * value.
 */
#include "loaders/stored_paint.h"

#include "core/store_keys.h"
#include "garage/paint_helpers.h"

namespace ts {

StoredPaint ReadStoredPaint(const PersistentStore& store, int car) {
    using keys::Channel;
    // One default serves all three channels, so a partly stored colour mixes stored and default
    // values.
    auto channels = [&](auto key, float def) {
        return paint::Opaque(store.ReadFloat(key(car, Channel::R), def),
                             store.ReadFloat(key(car, Channel::G), def),
                             store.ReadFloat(key(car, Channel::B), def));
    };
    StoredPaint out;
    out.body = channels(keys::BodyColor, 0.f);
    out.gloss = store.ReadFloat(keys::Gloss(car), keys::kDefaultGloss);
    out.metal = store.ReadFloat(keys::Metal(car), 0.f);
    out.livery = store.ReadInt(keys::Livery(car), 0);
    out.glass = channels(keys::Glass, 0.f);
    // Replaces the alpha of the opaque colour just read, so it must come after the line above.
    out.glass.a = store.ReadFloat(keys::Glass(car, Channel::A), keys::kDefaultGlassAlpha);
    out.rim = channels(keys::RimColor, keys::kDefaultRimChannel);
    out.neon = channels(keys::NeonColor, 0.f);
    return out;
}

}  // namespace ts
