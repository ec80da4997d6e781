#pragma once
// A parking bay's trigger volume (its object carries a trigger collider): counts how many of the
// player's car's colliders are inside it. The car is "in" the bay only when its whole body is:
// the car's origin lies within the bay's footprint, shrunk by `margin` on each side.

#include <string>

#include <glm/vec2.hpp>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace ts {

class ParkingBay : public Component {
  public:
    std::string playerTag = "Player";
    glm::vec2 size{3.f, 5.5f};  // width (x) and length (z) of the painted bay, m
    float margin = 0.6f;        // how far inside the painted lines the car's centre must be, m

    // The player's car is touching the bay's volume and its centre lies within the footprint.
    bool Holds() const;
    GameObject* car() const { return car_.get(); }

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    std::string Describe() const override;

  private:
    GameObject* PlayerRoot(Collider& other) const;

    Ref<GameObject> car_;
    int inside_ = 0;  // the car's colliders in the volume
};

}  // namespace ts
