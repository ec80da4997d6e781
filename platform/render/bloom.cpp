/*
 * Describes a Bloom as text giving its threshold and intensity.
 */
#include "platform/render/bloom.h"

#include "platform/core/log.h"

namespace ts {

std::string Bloom::Describe() const {
    return Str("threshold ", threshold, ", intensity ", intensity);
}

}  // namespace ts
