/*
 * Switches the assigned object off and on; null is skipped.
 */
#include "garage/neon.h"

namespace ts {

void Neon::Start() {
    if (!neon) return;
    neon->SetActive(false);
    neon->SetActive(true);
}

}  // namespace ts
