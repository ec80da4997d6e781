/*
 * A collision, not a trigger entry, runs the inherited Touched here.
 */
#include "activities/door_garage.h"

namespace ts {

void DoorGarage::OnCollisionEnter(Collision&) {
    Touched();
}

}  // namespace ts
