#pragma once
// The garage's orbit camera: one finger drags it round the target, two fingers pinch its distance,
// the mouse wheel zooms. Outside the garage it orbits the player's car, found by its tag shortly
// after the scene starts. Nothing is stored: yaw, pitch and radius last as long as the scene.

#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/core/sequence.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace ts {

class CameraMove : public Component {
  public:
    // A physics body on the camera's object; its rotation is frozen so only the orbit turns it.
    class Body {
      public:
        virtual ~Body() = default;
        virtual void FreezeRotation() = 0;
    };

    Ref<GameObject> target;  // the point orbited: the turntable or the car
    float distance = 1.5f;   // orbit radius in scene units
    // How far the camera moves towards its orbit point per frame, clamped to 0..1: the default
    // places it there every frame, 0 freezes it.
    int cameraSpeed = 5;
    float xSpeed = 175.f;
    float ySpeed = 75.f;
    float pinchSpeed = 0.f;
    int yMinLimit = 10;  // pitch limits in degrees; yaw is never limited
    int yMaxLimit = 80;
    float minDistance = 0.5f;
    float maxDistance = 1.5f;
    bool canDrag = false;  // the camera acts only while this is on
    // Off: `target` becomes the object tagged "Player" 0.3 seconds after start.
    bool isGarage = false;
    float newXValue = -15.f;  // yaw taken 0.3 seconds after start
    float yOffset = 0.f;      // height added to the target's position

    static constexpr float kStartDelay = 0.3f;
    // Touch and pointer movement are scaled by this besides the speeds.
    static constexpr float kDragScale = 0.02f;

    void Start() override;
    void Update() override;

    float yaw() const { return x; }
    float pitch() const { return y; }

  private:
    Sequence StartUp();
    void Drag(float dx, float dy);
    void Pinch();

    // Screen pixels between the two touches, in the last and the current pinch frame.
    float lastDist = 0.f;
    float curDist = 0.f;
    float x = 0.f;              // yaw, degrees
    float y = 0.f;              // pitch, degrees
    int64_t pinch_frame_ = -1;  // the last frame in which two or more touches were seen
};

}  // namespace ts
