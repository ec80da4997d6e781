/*
 * Each frame Update turns the wheel's ground contact into one slip figure with Slide, lets Decide
 * choose an action from it, and carries that action out. The state kept between frames is
 * `skiding` with the references to the spawned objects; Slide and Decide are static and depend on
 * their arguments alone. A skid counts as started once there is both a sound and a trail object.
 */
#include "vehicles/skid_marks.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "vehicles/skid_trail.h"

namespace ts {

SkidMarks::Action SkidMarks::Decide(float slip, bool skiding, float on_slip, float off_slip) {
    if (slip > on_slip) return skiding ? Action::Follow : Action::Start;
    if (slip <= off_slip) return Action::End;
    return Action::Nothing;
}

GameObject* SkidMarks::SpawnAtWheel(const std::string& name, Transform& wheel) {
    if (name.empty() || !engine().templates().Has(name)) return nullptr;
    GameObject* made = engine().templates().Instantiate(name, scene());
    if (!made) return nullptr;
    made->transform().SetPositionAndRotation(wheel.position(), wheel.rotation());
    made->transform().SetParent(&wheel);
    return made;
}

// Each direction counts just its excess, and the two are added. With a peak of 0.4 the limit is
// 0.3, so a slip of 0.5 adds 0.2 and one of 0.25 adds nothing.
float SkidMarks::Slide(const WheelCollider& wheel, const WheelHit& hit) {
    constexpr float kGripping = 0.75f;  // of the curve's peak slip
    const float sideways = std::abs(hit.sidewaysSlip) - kGripping * wheel.sidewaysFriction.extremumSlip;
    const float rolling = std::abs(hit.rollingSlip) - kGripping * wheel.forwardFriction.extremumSlip;
    return std::max(0.f, sideways) + std::max(0.f, rolling);
}

void SkidMarks::Update() {
    if (!CorrespondingCollider) return;
    WheelCollider& wheel = *CorrespondingCollider;
    WheelHit hit;
    const bool grounded = wheel.GetGroundHit(hit);
    const bool on_surface = grounded && (surfaceTag.empty() ||
                                         (hit.collider && hit.collider->gameObject().CompareTag(surfaceTag)));
    const float slip = on_surface ? Slide(wheel, hit) : 0.f;
    if (debug) Log::Info(Str(gameObject().name(), " slip ", slip));
    Transform& at = wheel.transform();
    switch (Decide(slip, skiding, onSlip, offSlip)) {
        case Action::Start: {
            if (!skidSound) return;
            if (!skidSound->isPlaying()) skidSound->Play();
            GameObject* trail = SpawnAtWheel(skidTemplate, at);
            // `skiding` is still false here, so the next frame above onSlip tries to start again.
            if (!trail) return;
            trail->SetName("skid");
            if (auto* marks = trail->GetComponent<SkidTrail>()) marks->wheel = CorrespondingCollider;
            skid = trail;
            if (!roadFX.empty() && hit.collider && hit.collider->gameObject().CompareTag("Road"))
                if (GameObject* fx = SpawnAtWheel(roadFX, at)) road = fx;
            skiding = true;
            break;
        }
        case Action::Follow:
            // Free objects from here on: the marks stay on the road where they were laid.
            for (const Ref<GameObject>& mark : {skid, road}) {
                if (!mark) continue;
                mark->transform().SetParent(nullptr);
                mark->transform().SetPosition(at.position());
            }
            break;
        case Action::End:
            // This case runs on every frame at or below offSlip, not once per skid, so each step
            // has to bear repeating.
            skiding = false;
            // The ribbon stops where the skid did; it must not follow the wheel on.
            if (skid)
                if (auto* marks = skid->GetComponent<SkidTrail>()) marks->wheel = nullptr;
            if (skidSound && skidSound->isPlaying()) skidSound->Stop();
            break;
        case Action::Nothing:
            break;
    }
}

}  // namespace ts
