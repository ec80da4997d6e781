/*
 * Watches the object tagged "Player" and puts it back at a known place when trouble has lasted too
 * long. Update() feeds four timers (overturned, stuck, outside, sunk) and calls Recover() when one
 * reaches its limit or the car is below lowestHeight. Wade() both slows the car and reports
 * whether it is sunk, so it should run once per frame. Recover() clears the timers, so each
 * trouble must last its full time again.
 */
#include "vehicles/fall_recovery.h"

#include <cmath>

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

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
constexpr float kDraft = 0.25f;     // m a floating car's underside sits below the surface
}  // namespace

void FallRecovery::SetStart(glm::vec3 position, float yaw) {
    start_ = {position, yaw, "start", {}};
    has_start_ = true;
}

GameObject* FallRecovery::Car() const {
    return gameObject().scene().FindWithTag("Player");
}

bool FallRecovery::Outside(glm::vec3 at) const {
    if (areaHalfSize.x <= 0.f || areaHalfSize.y <= 0.f) return false;
    // The area is two-dimensional: its y holds the world's z.
    return std::abs(at.x - areaCentre.x) > areaHalfSize.x || std::abs(at.z - areaCentre.y) > areaHalfSize.y;
}

const FallRecovery::Water* FallRecovery::WaterAt(glm::vec3 at) const {
    // The first match wins where rectangles overlap. With a surface at -1 the limit is 1, so a
    // point at 0.5 matches and one at 1.2 does not. A match may still be above the surface, so
    // callers compare heights themselves.
    for (const Water& water : waters)
        if (std::abs(at.x - water.centre.x) <= water.halfSize.x && std::abs(at.z - water.centre.y) <= water.halfSize.y &&
            at.y < water.surface + 2.f)  // not a bridge or a deck over it
            return &water;
    return nullptr;
}

bool FallRecovery::Wade(GameObject& car, float dt) {
    // Cleared first, so a floating car reads as dry.
    waterDepth = 0.f;
    if (waters.empty()) return false;
    if (afloat && afloat(car)) {
        // Held up at its water line rather than rolling along the bed.
        Transform& t = car.transform();
        if (const Water* water = WaterAt(t.position()); water && t.position().y < water->surface - kDraft) {
            t.SetPosition({t.position().x, water->surface - kDraft, t.position().z});
            if (Rigidbody* body = car.GetComponent<Rigidbody>()) {
                const glm::vec3 v = body->velocity();
                // Only sinking speed is removed; the car can still rise and keeps its way forward.
                body->SetVelocity({v.x, std::max(v.y, 0.f), v.z});
            }
        }
        return false;
    }
    bool sunk = false;
    float wheel_height = 0.7f;
    const std::vector<WheelCollider*>& wheels = wheels_.Of(car);
    for (const WheelCollider* wheel : wheels) {
        glm::vec3 hub;
        glm::quat turned;
        wheel->GetWorldPose(hub, turned);
        const Water* water = WaterAt(hub);
        if (!water) continue;
        // For a hub at 0.2, radius 0.35 and surface 0.3, the tyre's bottom is at -0.15 and the
        // depth 0.45. The hub is under water too, and one such wheel is enough to count as sunk.
        waterDepth = std::max(waterDepth, water->surface - (hub.y - wheel->radius));
        sunk = sunk || hub.y < water->surface;
        wheel_height = 2.f * wheel->radius;
    }
    // A car without wheel colliders is judged by its origin: wheel_height is still 0.7, so it is
    // sunk once more than 0.35 m under.
    if (wheels.empty())
        if (const Water* water = WaterAt(car.transform().position())) {
            waterDepth = std::max(0.f, water->surface - car.transform().position().y);
            sunk = waterDepth > 0.5f * wheel_height;
        }
    Rigidbody* body = car.GetComponent<Rigidbody>();
    if (waterDepth > 0.f && body) {
        // Water drags at what it covers: a splash at the shore, a hard stop once over the hubs.
        const float held = std::exp(-waterDrag * std::min(waterDepth / wheel_height, 2.f) * dt);
        const glm::vec3 v = body->velocity();
        body->SetVelocity({v.x * held, v.y, v.z * held});
    }
    return sunk;
}

void FallRecovery::Update() {
    const float dt = engine().time().deltaTime;
    // Counted down before the car is looked up, so the notice goes away even when there is no car.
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
    for (const WheelCollider* wheel : wheels_.Of(*car)) grounded += wheel->isGrounded();

    // A trouble must hold without a break: one frame without it sets its timer back to 0.
    auto count = [dt](float& seconds, bool happening) { seconds = happening ? seconds + dt : 0.f; };
    // The up vector's y is the cosine of the tilt, so below 0.2 means leaning over by more than
    // about 78 degrees.
    count(upside_down_for_, glm::dot(t.up(), glm::vec3(0.f, 1.f, 0.f)) < 0.2f);
    count(stuck_for_, grounded < 2 && speed < kStillSpeed);
    count(outside_for_, Outside(t.position()));
    count(sunk_for_, Wade(*car, dt));
    if (t.position().y < lowestHeight || upside_down_for_ >= upsideDownSeconds || stuck_for_ >= stuckSeconds ||
        outside_for_ >= outsideSeconds || sunk_for_ >= deepWaterSeconds)
        Recover();
}

void FallRecovery::Recover() {
    GameObject* car = Car();
    if (!car) return;
    Transform& t = car->transform();
    // An answer from placeFor replaces this. If Recover() is called before a start is known, the
    // car is set upright where it stands.
    Place place = has_start_ ? start_ : Place{t.position(), t.eulerAngles().y, "where it was", {}};
    if (placeFor)
        if (std::optional<Place> found = placeFor(t.position(), t.eulerAngles().y)) place = *found;
    t.SetPosition(place.position + glm::vec3(0.f, kLift, 0.f));
    t.SetEulerAngles({0.f, place.yaw, 0.f});
    if (Rigidbody* body = car->GetComponent<Rigidbody>()) {
        // Speed left from the fall would otherwise carry the car off its new place.
        body->SetVelocity(glm::vec3(0.f));
        body->SetAngularVelocity(glm::vec3(0.f));
    }
    upside_down_for_ = stuck_for_ = outside_for_ = sunk_for_ = 0.f;
    ++recoveries;
    lastPlace = place.what;
    if (notice) {
        notice->text = place.notice.empty() ? noticeText : place.notice;
        notice->gameObject().SetActive(true);
        notice_left_ = noticeSeconds;
    }
    Log::Info("the player's car was put back on the road");
}

std::string FallRecovery::Describe() const {
    return Str("FallRecovery recoveries=", recoveries, " lastPlace=", lastPlace.empty() ? "none" : lastPlace,
               " waterDepth=", waterDepth);
}

}  // namespace ts
