#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace ts {

float Canvas::ScreenScale(float screen_width, float screen_height, float reference_width,
                          float reference_height, float match) {
    if (!(reference_width > 0.f) || !(reference_height > 0.f)) return 1.f;
    // A minimised window reports 0: keep the layout finite.
    float w = std::max(screen_width, 1.f);
    float h = std::max(screen_height, 1.f);
    // Blending the logarithms makes 2x wider and 2x shorter cancel out at match 0.5.
    float t = std::clamp(std::isfinite(match) ? match : 0.5f, 0.f, 1.f);
    float log_w = std::log2(w / reference_width);
    float log_h = std::log2(h / reference_height);
    return std::exp2(log_w + (log_h - log_w) * t);
}

float Canvas::scaleFactor() const {
    const Screen& screen = engine().screen();
    float multiplier = scaleMultiplier;
    if (!std::isfinite(multiplier) || multiplier <= 0.f) {
        if (!warned_)
            Log::Warn(Str("canvas '", gameObject().name(), "': interface scale ", multiplier,
                          " is not a positive number; using 1"));
        warned_ = true;
        multiplier = 1.f;
    }
    const auto w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    // The largest scale at which the reference screen still fits inside the window.
    const float whole = std::min(ScreenScale(w, h, referenceWidth, referenceHeight, 0.f),
                                 ScreenScale(w, h, referenceWidth, referenceHeight, 1.f));
    if (!expand) return ScreenScale(w, h, referenceWidth, referenceHeight, matchWidthOrHeight) * multiplier;
    // A layout is made for the whole reference screen: a larger interface would push its corners into
    // each other, so the factor only ever shrinks it.
    return whole * std::min(multiplier, 1.f);
}

PixelRect Canvas::ScreenRect() const {
    const Screen& screen = engine().screen();
    return {0.f, 0.f, static_cast<float>(screen.width), static_cast<float>(screen.height)};
}

Canvas* Canvas::Of(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) return c;
    return nullptr;
}

}  // namespace ts
