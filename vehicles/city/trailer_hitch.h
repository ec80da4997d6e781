#pragma once
// The trailer job's coupling: Hitch() joins the trailer's joint to the player's car (tag "Player")
// when the car's tow point (the middle of its rear, at the kingpin's height) is within `reach` of
// the trailer's kingpin: the trailer is drawn up to the tow point and hitched, so it is towed on a
// short coupling, not on a long bar that would lever the car's front wheels off the road.
// Deliver() (the last delivery checkpoint) counts a delivery only while the trailer is hitched,
// then lets it go. The joint on the trailer stays disabled while nothing tows it.

#include <string>

#include "platform/core/event.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/physics/joint.h"
#include "vehicles/city/trailer.h"

namespace ts {

class BoxCollider;

class TrailerHitch : public Component {
  public:
    Ref<Trailer> trailer;
    Ref<Joint> joint;             // on the trailer's object, its anchor at the kingpin
    float reach = 4.f;            // metres between the kingpin and the car's tow point
    Ref<GameObject> hitchButton;  // shown while a player car is in reach and nothing is towed
    Event<> onDelivered;
    int deliveries = 0;

    // False (and nothing changes) without a player car close enough.
    bool Hitch();
    void Unhitch();
    // True when a hitched trailer arrived.
    bool Deliver();
    bool hitched() const { return trailer && trailer->isActive; }

    void Start() override;
    void Update() override;
    std::string Describe() const override;

  private:
    Rigidbody* PlayerInReach() const;
    // Where the car pulls, in the car's own space.
    glm::vec3 TowPoint(const GameObject& car) const;

    mutable ChildComponents<BoxCollider> boxes_;  // the car's boxes, for TowPoint
};

}  // namespace ts
