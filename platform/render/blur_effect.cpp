/*
 * Describes a BlurEffect as text giving its blur radius.
 */
#include "platform/render/blur_effect.h"

#include "platform/core/log.h"

namespace ts {

std::string BlurEffect::Describe() const {
    return Str("radius ", radius);
}

}  // namespace ts
