/*
 * Two timers and Update share the work: one timer reads the car's speed, the other picks the shake
 * point, and Update moves the camera towards the latest point. Start must take the rest position
 * before either timer runs, since each point is an offset from it. A crash only swaps
 * ShakeIntensity and SmoothAmount for a while; the same path does the shaking.
 */
#include "cameras/camera_shake.h"

#include <algorithm>

#include <glm/common.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace ts {

void CameraShake::Start() {
    InitialPosition = transform().localPosition();
    ShakePosition = InitialPosition;
    if (!CameraController)
        if (auto* rig = gameObject().GetComponentInParent<SmartCameraController>()) CameraController = rig;
    if (!Controller && CameraController) StartSequence(FindController());
    InvokeRepeating([this] { GetCarSpeed(); }, 1.f, 1.f);
    InvokeRepeating([this] { UpdateShakePosition(); }, RefreshAmount, RefreshAmount);
}

Sequence CameraShake::FindController() {
    // The rig finds its car in its first frames.
    co_await Seconds(0.2);
    // The rig may have gone during the wait, so it is tested again.
    if (!CameraController) co_return;
    if (CameraController->Car)
        if (auto* car = CameraController->Car->GetComponent<SmartCarController>()) Controller = car;
}

void CameraShake::Update() {
    const float t = std::clamp(engine().time().deltaTime * SmoothAmount, 0.f, 1.f);
    transform().SetLocalPosition(glm::mix(transform().localPosition(), ShakePosition, t));
}

void CameraShake::GetCarSpeed() {
    if (Controller) Speed = Controller->Speed;
    // At 200 km/h this is 0.2 per second; at 0 the camera holds still.
    SmoothAmount = Speed / 1000.f;
}

void CameraShake::UpdateShakePosition() {
    ShakePosition = InitialPosition + engine().random().InsideUnitSphere() * ShakeIntensity;
}

void CameraShake::CollisionAnimation() {
    // At 100 km/h: radius 0.2 m for 0.2 s, with a glide of 2 per second.
    DoCollisionAnimation(Speed / 500.f, Speed / 50.f);
}

void CameraShake::DoCollisionAnimation(float intensity, float smooth) {
    // A second crash during the first restarts the shake rather than letting the first one's end
    // cut the second one short.
    if (collision_) StopSequence(collision_);
    collision_ = StartSequence(Collision(intensity, smooth));
}

Sequence CameraShake::Collision(float intensity, float smooth) {
    ShakeIntensity = intensity;
    SmoothAmount = smooth;
    if (intensity > 0.f) co_await Seconds(intensity);
    ShakeIntensity = kRestIntensity;
    SmoothAmount = Speed / 1000.f;
    // Cleared so that a later crash doesn't stop a sequence that has already ended.
    collision_ = 0;
}

void ShakeOnCrash(CrashSound& crash) {
    crash.onCrash.AddListener([&scene = crash.scene(), shake = Ref<CameraShake>()]() mutable {
        if (!shake)
            if (auto* found = scene.FindObjectOfType<CameraShake>()) shake = found;
        if (shake) shake->CollisionAnimation();
    });
}

}  // namespace ts
