#include "vehicles/fall_recovery.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

namespace ts {

namespace {
constexpr float kStillSpeed = 1.f;  // m/s
constexpr float kLift = 0.4f;       // m above the road, so the wheels settle onto it
}  // namespace

void FallRecovery::SetStart(glm::vec3 position, float yaw) {
    start_ = {position, yaw, "start"};
    has_start_ = true;
}

GameObject* FallRecovery::Car() const {
    return gameObject().scene().FindWithTag("Player");
}

bool FallRecovery::Outside(glm::vec3 at) const {
    if (areaHalfSize.x <= 0.f || areaHalfSize.y <= 0.f) return false;
    return std::abs(at.x - areaCentre.x) > areaHalfSize.x || std::abs(at.z - areaCentre.y) > areaHalfSize.y;
}

void FallRecovery::Update() {
    const float dt = engine().time().deltaTime;
    if (notice_left_ > 0.f) {
        notice_left_ -= dt;
        if (notice_left_ <= 0.f && notice) notice->gameObject().SetActive(false);
    }
    GameObject* car = Car();
    if (!car) return;
    Transform& t = car->transform();
    if (!has_start_) SetStart(t.position(), t.eulerAngles().y);
    const Rigidbody* body = car->GetComponent<Rigidbody>();
    const float speed = body ? glm::length(body->velocity()) : 0.f;
    int grounded = 0;
    for (const WheelCollider* wheel : car->GetComponentsInChildren<WheelCollider>()) grounded += wheel->isGrounded();

    auto count = [dt](float& seconds, bool happening) { seconds = happening ? seconds + dt : 0.f; };
    count(upside_down_for_, glm::dot(t.up(), glm::vec3(0.f, 1.f, 0.f)) < 0.2f);
    count(stuck_for_, grounded < 2 && speed < kStillSpeed);
    count(outside_for_, Outside(t.position()));
    if (t.position().y < lowestHeight || upside_down_for_ >= upsideDownSeconds || stuck_for_ >= stuckSeconds ||
        outside_for_ >= outsideSeconds)
        Recover();
}

void FallRecovery::Recover() {
    GameObject* car = Car();
    if (!car) return;
    Transform& t = car->transform();
    Place place = has_start_ ? start_ : Place{t.position(), t.eulerAngles().y, "where it was"};
    if (placeFor)
        if (std::optional<Place> found = placeFor(t.position(), t.eulerAngles().y)) place = *found;
    t.SetPosition(place.position + glm::vec3(0.f, kLift, 0.f));
    t.SetEulerAngles({0.f, place.yaw, 0.f});
    if (Rigidbody* body = car->GetComponent<Rigidbody>()) {
        body->SetVelocity(glm::vec3(0.f));
        body->SetAngularVelocity(glm::vec3(0.f));
    }
    upside_down_for_ = stuck_for_ = outside_for_ = 0.f;
    ++recoveries;
    lastPlace = place.what;
    if (notice) {
        notice->text = noticeText;
        notice->gameObject().SetActive(true);
        notice_left_ = noticeSeconds;
    }
    Log::Info("the player's car was put back on the road");
}

std::string FallRecovery::Describe() const {
    return Str("FallRecovery recoveries=", recoveries, " lastPlace=", lastPlace.empty() ? "none" : lastPlace);
}

}  // namespace ts
