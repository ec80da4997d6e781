/*
 * Calls Open on the notice from Start, or nothing when unset.
 */
#include "activities/start_intruction.h"

namespace ts {

void StartIntruction::Start() {
    if (noti) noti->Open();
}

}  // namespace ts
