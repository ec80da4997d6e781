/*
 * Guards the fill amount of an image and describes the image as text.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/engine/game_object.h"

namespace ts {

void Image::SetFillAmount(float amount) {
    // std::clamp would let NaN through, as both of its comparisons with NaN are false. Infinities
    // need no such check: they clamp to 0 or 1.
    if (std::isnan(amount)) {
        Log::Warn(Str("image '", gameObject().name(), "': fill amount is not a number; keeping ",
                      FormatNumber(fill_amount_)));
        return;
    }
    fill_amount_ = std::clamp(amount, 0.f, 1.f);
}

std::string Image::Describe() const {
    std::string out = "sprite=" + Quoted(sprite);
    if (fillMethod != FillMethod::None) out += " fill=" + FormatNumber(fill_amount_);
    return out;
}

}  // namespace ts
