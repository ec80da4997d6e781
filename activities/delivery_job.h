#pragma once
// The job the depot hands out: the player's car (tag "Player") drives into the loading bay, the
// load goes onto its roof, the drop-off marker across town shows and the car's direction
// indicator (with its on-screen arrow) points there; after a moment the depot door opens again
// to let the car out. Driving into the drop-off with the load (JobDropOff) delivers it and pays
// the reward into the money. A later visit to the bay loads the next one.

#include <string>

#include <glm/vec3.hpp>

#include "activities/get_job.h"
#include "kits/notify/notification.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/ui/ui_rect.h"

namespace ts {

class DeliveryJob : public Component {
  public:
    Ref<GetJob> Job;               // its door opens again once the car is loaded
    Ref<GameObject> cargo;         // waits in the bay, then rides on the car
    glm::vec3 cargoOnCar{0.f, 1.6f, -0.4f};  // where the load sits, in the car's space
    Ref<GameObject> destination;   // the drop-off and its marker, shown while a load is on
    Ref<UiRect> arrow;             // the on-screen arrow the car's indicator turns
    Ref<Notification> notice;
    int reward = 2500;
    float reopenDelay = 2.f;  // seconds between the door closing behind the car and opening again

    bool loaded() const { return loaded_; }
    int deliveries() const { return deliveries_; }

    // True when a load was on and is now delivered.
    bool Deliver(GameObject& car);

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    std::string Describe() const override;

  private:
    void Load(GameObject& car);
    void Guide(GameObject& car, bool on);

    bool loaded_ = false;
    int deliveries_ = 0;
    glm::vec3 cargo_home_{0.f};
    Transform* cargo_parent_ = nullptr;
};

}  // namespace ts
