/*
 * The test is a small state machine: Driving leads to Failed through Fail or to Passed once the
 * licence is active, and Retry leads from Failed back to Driving. FixedUpdate polls the licence
 * and the bus's position, while cones call Fail directly. Start stores the pose that Retry
 * restores.
 */
#include "activities/driving_test.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/engine/transform.h"
#include "platform/physics/rigidbody.h"

namespace ts {

void DrivingTest::Start() {
    if (FailPanel) FailPanel->SetActive(false);
    if (!Bus) return;
    start_position_ = Bus->transform().position();
    start_angles_ = Bus->transform().eulerAngles();
}

void DrivingTest::FixedUpdate() {
    // Tested before the course limits, so a bus that has earned the licence cannot fail by rolling
    // out.
    if (state_ == State::Driving && Licence && Licence->activeSelf()) {
        // The examiner takes over at the line: the bus comes to a halt there.
        state_ = State::Passed;
        if (Bus) Bus->canControl = false;
    }
    if (state_ != State::Driving || !Bus) return;
    const glm::vec3 at = Bus->transform().position();
    // The y of courseMin and courseMax holds world z. A bus exactly on the edge is still inside.
    if (at.x < courseMin.x || at.x > courseMax.x || at.z < courseMin.y || at.z > courseMax.y) Fail(kLeftCourse);
}

void DrivingTest::Fail(std::string_view reason) {
    // Two cones touched together count as one failure, and a passed test stays passed.
    if (state_ != State::Driving) return;
    // The licence may have appeared since the last FixedUpdate; the pass then wins over this
    // failure.
    if (Licence && Licence->activeSelf()) {
        state_ = State::Passed;
        return;
    }
    state_ = State::Failed;
    ++failures_;
    Log::Info(Str("driving test failed: ", reason));
    if (Bus) {
        Bus->SetEngine(false);
        Bus->canControl = false;  // holds its brakes where it stopped
    }
    if (FailReason) FailReason->text = std::string(reason);
    if (FailPanel) FailPanel->SetActive(true);
}

void DrivingTest::Retry() {
    if (state_ != State::Failed) return;
    if (Bus) {
        Transform& t = Bus->transform();
        t.SetPosition(start_position_);
        t.SetEulerAngles(start_angles_);
        if (Rigidbody* body = Bus->GetComponent<Rigidbody>()) {
            // Without this the bus would carry the speed and spin of its failed run away from the
            // start.
            body->SetVelocity(glm::vec3(0.f));
            body->SetAngularVelocity(glm::vec3(0.f));
        }
        Bus->canControl = true;
        Bus->StartEngine();
    }
    if (FailPanel) FailPanel->SetActive(false);
    state_ = State::Driving;
}

std::string DrivingTest::Describe() const {
    // Indexed by the State value, so the names must keep the enum's order.
    const char* names[] = {"driving", "failed", "passed"};
    std::string out = Str("DrivingTest state=", names[static_cast<int>(state_)], " failures=", failures_);
    if (Bus) {
        const glm::vec3 at = Bus->transform().position();
        // Rounds to one decimal: 12.34 becomes 123, then 12.3.
        out += Str(" bus=(", std::lround(at.x * 10.f) / 10.f, ", ", std::lround(at.z * 10.f) / 10.f, ")");
    }
    return out;
}

}  // namespace ts
