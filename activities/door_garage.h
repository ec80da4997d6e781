#pragma once
// A door that opens when anything collides with it, such as a car nosing into a garage door.

#include "activities/door.h"

namespace ts {

class DoorGarage : public Door {
  public:
    void OnTriggerEnter(Collider&) override {}
    void OnCollisionEnter(Collision& collision) override;
};

}  // namespace ts
