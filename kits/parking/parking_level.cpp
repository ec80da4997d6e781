/*
 * Runs a level's clock and decides once between pass and fail. Update adds up elapsed time and the
 * unbroken time the car has stood in the bay, while the collision sensor feeds knocks in through
 * Hit. Pass and Fail both change the state, record the result, stop the car and then raise their
 * event. Leaving Playing is what shuts off further updates, hits and failures.
 */
#include "kits/parking/parking_level.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "kits/parking/parking_bay.h"
#include "kits/parking/parking_car_controller.h"
#include "kits/parking/parking_progress.h"
#include "platform/core/log.h"
#include "platform/core/setup_check.h"
#include "platform/engine/engine.h"
#include "platform/physics/collision.h"

namespace ts {

float ParkingLevel::timeLeft() const {
    return std::max(timeLimit - elapsed_, 0.f);
}

void ParkingLevel::Start() {
    if (!car)
        if (GameObject* player = scene().FindWithTag("Player"))
            if (ParkingCarController* found = player->GetComponent<ParkingCarController>()) car = found;
    TS_SETUP_CHECK(bay, Str("ParkingLevel ", level, ": no target bay, the level cannot be passed"));
}

void ParkingLevel::Update() {
    if (state_ != ParkingState::Playing) return;
    elapsed_ += engine().time().deltaTime;
    const bool still = !car || std::abs(car->forwardSpeed()) < stillSpeed;
    // Moving too fast or leaving the bay for a single frame resets the hold to 0, so the time must
    // be continuous. No car reference counts as still.
    held_ = bay && bay->Holds() && still ? held_ + engine().time().deltaTime : 0.f;
    // Checked before the time limit, so a hold completed on the very frame time runs out is a
    // pass.
    if (held_ >= holdTime) {
        Pass();
        return;
    }
    if (elapsed_ >= timeLimit) Fail("Time is up");
}

void ParkingLevel::Hit() {
    if (state_ != ParkingState::Playing) return;
    ++collisions_;
    parking::RecordCollision(engine().store());
    if (failOnCollision) Fail("You hit something");
}

void ParkingLevel::Pass() {
    // The state changes before the event fires, so a listener that calls Hit or Fail has no
    // effect.
    state_ = ParkingState::Passed;
    parking::RecordPass(engine().store(), {level, reward, xp});
    StopCar();
    onPassed.Invoke();
}

void ParkingLevel::Fail(const std::string& reason) {
    if (state_ != ParkingState::Playing) return;
    state_ = ParkingState::Failed;
    parking::RecordFail(engine().store());
    StopCar();
    onFailed.Invoke(reason);
}

void ParkingLevel::StopCar() {
    // The controller answers a cleared acceptInput by braking all its wheels.
    if (car) car->acceptInput = false;
}

std::string ParkingLevel::Describe() const {
    static constexpr const char* kStates[] = {"playing", "passed", "failed"};
    return Str("level=", level, " state=", kStates[static_cast<int>(state_)], " timeLeft=", timeLeft(),
               " collisions=", collisions_);
}

void ParkingCollisionSensor::OnCollisionEnter(Collision& collision) {
    if (!level || !collision.gameObject) return;
    // Parents are checked too, so an untagged piece beneath a "Road" object still counts as
    // ground.
    for (Transform* t = &collision.gameObject->transform(); t; t = t->parent()) {
        const GameObject& o = t->gameObject();
        if (o.CompareTag("Road") || o.CompareTag("Ground") || o.name() == "Terrain") return;
    }
    if (glm::length(collision.relativeVelocity) < minImpactSpeed) return;
    level->Hit();
}

}  // namespace ts
