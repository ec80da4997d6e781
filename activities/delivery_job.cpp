/*
 * A load goes through two states held in loaded_: OnTriggerEnter starts it through Load, and
 * Deliver ends it. Load moves the cargo onto the car, shows the destination and turns the guide
 * on; Deliver reverses this and pays. Start must run first, because it records the cargo's place
 * in the bay.
 */
#include "activities/delivery_job.h"

#include "activities/collider_tags.h"
#include "core/money.h"
#include "kits/parking/direction_indicator.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/physics/rigidbody.h"

namespace ts {
void DeliveryJob::Start() {
    if (destination) destination->SetActive(false);
    if (arrow) arrow->gameObject().SetActive(false);
    if (cargo) {
        cargo_home_ = cargo->transform().localPosition();
        cargo_parent_ = cargo->transform().parent();
    }
}

void DeliveryJob::OnTriggerEnter(Collider& other) {
    if (loaded_ || !ColliderHasTag(other, "Player")) return;
    // The collider may be a child part, so the load is attached to the body's object when there is
    // one.
    Rigidbody* body = other.attachedRigidbody();
    Load(body ? body->gameObject() : other.gameObject());
}

void DeliveryJob::Load(GameObject& car) {
    // Set first, so further colliders of the same car cannot load it again.
    loaded_ = true;
    if (cargo) {
        cargo->transform().SetParent(&car.transform(), false);
        cargo->transform().SetLocalPosition(cargoOnCar);
        cargo->transform().SetLocalEulerAngles({0.f, 0.f, 0.f});
        cargo->SetActive(true);
    }
    if (destination) destination->SetActive(true);
    Guide(car, true);
    // The door opens later from a callback with its own copy of Job, which is tested when it runs.
    Invoke(
        [job = Job] {
            if (job) job->OpenDoor();
        },
        reopenDelay);
}

bool DeliveryJob::Deliver(GameObject& car) {
    if (!loaded_) return false;
    // Cleared before the payment, so each load pays once; a second call returns false.
    loaded_ = false;
    ++deliveries_;
    money::Earn(engine().store(), reward);
    Log::Info(Str("delivery made: ", reward, " paid"));
    if (cargo) {
        // Back in the bay for the next job.
        cargo->transform().SetParent(cargo_parent_, false);
        // cargo_home_ is relative to the bay's parent, so it is applied after the cargo is back
        // under it.
        cargo->transform().SetLocalPosition(cargo_home_);
    }
    if (destination) destination->SetActive(false);
    Guide(car, false);
    if (notice) notice->Show("Delivered", "The load is in. You earned " + money::Label(reward), 5.f);
    return true;
}

// Looks only on the car's own object; without an indicator there the job runs unguided.
void DeliveryJob::Guide(GameObject& car, bool on) {
    DirectionIndicator* indicator = car.GetComponent<DirectionIndicator>();
    if (!indicator) return;
    if (on) {
        indicator->target = destination;
        if (arrow) indicator->arrow = arrow;
    }
    indicator->SetOn(on);
}

std::string DeliveryJob::Describe() const {
    return Str("DeliveryJob loaded=", loaded_ ? "true" : "false", " deliveries=", deliveries_);
}

}  // namespace ts
