/*
 * Turns its object towards the target; without one the rotation stays.
 */
#include "cameras/simple_look_at.h"

namespace ts {

void SimpleLookAt::LateUpdate() {
    if (lookAtTarget) transform().LookAt(lookAtTarget->transform().position());
}

}  // namespace ts
