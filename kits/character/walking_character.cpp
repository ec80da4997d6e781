/*
 * Moves a capsule character by stick or axes and trails a camera behind it. Update turns input
 * into a world-space wish and a heading, FixedUpdate turns the wish into body velocity, and
 * LateUpdate places the camera once the heading is settled.
 */
#include "kits/character/walking_character.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigidbody.h"

namespace ts {

WalkingCharacter& WalkingCharacter::Create(Scene& scene, const std::string& name, Transform* parent) {
    GameObject& object = scene.CreateObject(name, parent);
    Rigidbody& body = object.AddComponent<Rigidbody>();
    body.mass = 75.f;
    body.constraints = kFreezeRotation;
    body.interpolation = RigidbodyInterpolation::Interpolate;
    CapsuleCollider& capsule = object.AddComponent<CapsuleCollider>();
    capsule.radius = 0.35f;
    capsule.height = 1.8f;
    // Half of the 1.8 height, which puts the capsule's bottom at the object's origin.
    capsule.center = {0.f, 0.9f, 0.f};
    capsule.material.friction = 0.f;  // the walk sets the speed; friction would only make it stick to walls
    return object.AddComponent<WalkingCharacter>();
}

void WalkingCharacter::Start() {
    body_ = GetComponent<Rigidbody>();
}

void WalkingCharacter::Update() {
    const Input& input = engine().input();
    float h = input.GetAxis("Horizontal");
    float v = input.GetAxis("Vertical");
    if (joystick && joystick->held()) {
        h = joystick->Horizontal();
        v = joystick->Vertical();
    }
    // Walking is relative to where the camera looks, so "up" on the stick is always away from it.
    glm::vec3 forward = followCamera ? followCamera->transform().forward() : transform().forward();
    forward.y = 0.f;
    // A camera looking straight down leaves no horizontal part, and normalizing zero would give
    // NaN.
    if (glm::length(forward) < 1e-4f) forward = {0.f, 0.f, 1.f};
    forward = glm::normalize(forward);
    const glm::vec3 right{forward.z, 0.f, -forward.x};
    wish_ = forward * v + right * h;
    const float length = glm::length(wish_);
    // Caps diagonals: both axes at 1 give length 1.41, scaled back to 1. Shorter wishes stay, so a
    // half-pushed stick walks slower.
    if (length > 1.f) wish_ /= length;

    // Near zero the direction means nothing, so the last heading is kept.
    if (length > 0.05f) {
        const float target = glm::degrees(std::atan2(wish_.x, wish_.z));
        const float current = transform().eulerAngles().y;
        // Takes the short way round: from 350 to 10 degrees, -340 becomes +20.
        float delta = std::remainder(target - current, 360.f);
        const float step = turnSpeed * engine().time().deltaTime;
        delta = std::clamp(delta, -step, step);
        transform().SetEulerAngles({0.f, current + delta, 0.f});
    }
}

void WalkingCharacter::FixedUpdate() {
    if (!body_ || body_->isKinematic) return;
    const glm::vec3 velocity = body_->velocity();
    // Vertical velocity is passed through so that gravity keeps working.
    body_->SetVelocity({wish_.x * walkSpeed, velocity.y, wish_.z * walkSpeed});
}

void WalkingCharacter::LateUpdate() {
    if (!followCamera) return;
    Transform& camera = followCamera->transform();
    const glm::vec3 target = transform().position() + transform().rotation() * cameraOffset;
    // Exponential blend, independent of frame rate: at 6 per second, a 1/60 s frame closes about
    // 9.5% of the gap.
    const float blend = 1.f - std::exp(-cameraFollow * engine().time().deltaTime);
    camera.SetPosition(camera.position() + (target - camera.position()) * blend);
    camera.LookAt(transform().position() + glm::vec3{0.f, 1.5f, 0.f});
}

void WalkingCharacter::OnDisable() {
    // Otherwise a physics step after re-enabling could still walk the old way.
    wish_ = {0.f, 0.f, 0.f};
}

std::string WalkingCharacter::Describe() const {
    char line[80];
    std::snprintf(line, sizeof line, "walk (%.2f, %.2f) speed %.1f", wish_.x, wish_.z, walkSpeed);
    return line;
}

}  // namespace ts
