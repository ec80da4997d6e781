#include "cameras/camera_move.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"

namespace ts {
namespace {

// Unlike std::clamp, stays defined when a scene sets the limits the wrong way round.
template <typename T>
T Clamp(T value, T low, T high) {
    return std::min(std::max(value, low), high);
}

}  // namespace

void CameraMove::Start() {
    StartSequence(StartUp());
}

Sequence CameraMove::StartUp() {
    const glm::vec3 angles = transform().eulerAngles();
    x = angles.y;
    y = angles.x;
    if (Body* body = GetComponent<Body>()) body->FreezeRotation();
    co_await Seconds(kStartDelay);
    if (!isGarage) {
        // Without a player object the camera keeps the target it was set up with.
        if (GameObject* player = scene().FindWithTag("Player"))
            target = player;
        else
            Log::Warn("CameraMove: no object tagged Player to orbit");
    }
    x = newXValue;
}

void CameraMove::Update() {
    if (!canDrag || !target || !GetComponent<Camera>()) return;
    const Input& input = engine().input();

    // The step grows with the radius, so the wheel feels the same near and far.
    distance += input.GetAxis("Mouse ScrollWheel") * distance;
    distance = Clamp(distance, minDistance, maxDistance);

    // Touch movement is counted upwards, as the pointer axes are, so dragging up lowers the pitch
    // on both.
    if (input.touchCount() == 1) {
        const Touch& touch = input.GetTouch(0);
        if (touch.phase == TouchPhase::Moved) Drag(touch.deltaPosition.x, -touch.deltaPosition.y);
    }
    if (input.touchCount() >= 2) {
        const Touch& first = input.GetTouch(0);
        const Touch& second = input.GetTouch(1);
        // A new pinch first measures where its fingers stand rather than comparing with where the
        // last pinch ended, which could zoom its first movement the wrong way.
        const int64_t frame = engine().time().frameCount;
        const bool fresh = pinch_frame_ != frame - 1 || first.phase == TouchPhase::Began ||
                           second.phase == TouchPhase::Began;
        if (fresh)
            lastDist = glm::distance(first.position, second.position);
        else if (first.phase == TouchPhase::Moved || second.phase == TouchPhase::Moved)
            Pinch();
        pinch_frame_ = frame;
    }
    if (input.touchCount() == 2) Drag(input.GetAxis("Mouse X"), input.GetAxis("Mouse Y"));

    if (y < -360.f) y += 360.f;
    if (y > 360.f) y -= 360.f;
    y = Clamp(y, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));

    const glm::quat rotation = EulerToQuat({y, x, 0.f});
    const glm::vec3 orbit_point = rotation * glm::vec3(0.f, 0.f, -distance) + target->transform().position() +
                                  glm::vec3(0.f, yOffset, 0.f);
    const float follow = Clamp(static_cast<float>(cameraSpeed), 0.f, 1.f);
    const glm::vec3 from = transform().position();
    transform().SetPositionAndRotation(from + (orbit_point - from) * follow, rotation);
}

void CameraMove::Drag(float dx, float dy) {
    x += dx * xSpeed * kDragScale;
    y -= dy * ySpeed * kDragScale;
}

// Spreading the fingers moves the camera away, pinching brings it nearer. The radius is left
// unclamped here; the next frame's wheel step clamps it.
void CameraMove::Pinch() {
    const Input& input = engine().input();
    const Touch& first = input.GetTouch(0);
    const Touch& second = input.GetTouch(1);
    curDist = glm::distance(first.position, second.position);
    const float movement = glm::distance(first.deltaPosition, second.deltaPosition);
    if (curDist > lastDist)
        distance += movement * pinchSpeed / 10.f;
    else
        distance -= movement * pinchSpeed / 10.f;
    lastDist = curDist;
}

}  // namespace ts
