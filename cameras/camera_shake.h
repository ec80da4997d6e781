#pragma once
// Shakes the chase camera: every RefreshAmount seconds it picks a new point within ShakeIntensity
// of its rest position and glides towards it at SmoothAmount per second. SmoothAmount follows the
// car's speed (Speed / 1000, read once a second), so the faster the car the livelier the camera;
// a crash shakes it hard for a moment (DoCollisionAnimation).

#include <cstdint>

#include <glm/vec3.hpp>

#include "cameras/smart_camera_controller.h"
#include "platform/engine/component.h"
#include "vehicles/crash_sound.h"
#include "vehicles/smart_car_controller.h"

namespace ts {

class CameraShake : public Component {
  public:
    float SmoothAmount = 0;          // share of the way to ShakePosition per second
    float ShakeIntensity = 2;        // m, radius of the shake
    float RefreshAmount = 0.2f;      // s between new shake points
    glm::vec3 InitialPosition{0.f};  // local rest position, taken at start
    glm::vec3 ShakePosition{0.f};
    Ref<SmartCameraController> CameraController;  // found among the parents when unset
    Ref<SmartCarController> Controller;           // the followed car's, found shortly after start when unset
    float Speed = 0;                              // km/h, as last read

    static constexpr float kRestIntensity = 2.f;

    void Start() override;
    void Update() override;

    void GetCarSpeed();
    void UpdateShakePosition();
    // A crash at the current speed.
    void CollisionAnimation();
    // Shakes with `intensity` radius and `smooth` glide for `intensity` seconds, then settles back.
    void DoCollisionAnimation(float intensity, float smooth);

  private:
    Sequence FindController();
    Sequence Collision(float intensity, float smooth);

    uint64_t collision_ = 0;  // the running crash shake, 0 when none
};

// Makes every crash of `crash` shake the scene's camera shake (found at the first crash, so the
// camera may be built after the car) as hard as the car was going.
void ShakeOnCrash(CrashSound& crash);

}  // namespace ts
