/*
 * Plays the clip as a one-shot, and does nothing while the source or clip is unset.
 */
#include "vehicles/parking_kit/horn.h"

#include "platform/core/log.h"

namespace ts {

void Horn::Horny() {
    if (audio && CLip) audio->PlayOneShot(CLip);
}

std::string Horn::Describe() const {
    return Str("Horn audio=", audio ? "set" : "none", " clip=", CLip ? "set" : "none");
}

}  // namespace ts
