#pragma once
// The drive kit's controls canvas: gas and brake pedals, a handbrake, and for steering either
// left/right arrow buttons (touch-button scheme) or the steering wheel; shift buttons show while
// the gearbox is manual. It follows DriveSettings every frame, so a scheme change shows at once,
// and feeds the "Vertical" / "Horizontal" axes as an on-screen control the car reads.
//
//   DriveControls           the canvas
//     Pedals/Gas, Pedals/Brake, Pedals/Handbrake
//     Arrows/Left, Arrows/Right
//     Wheel                  a DriveSteeringWheel
//     Shift/ShiftUp, Shift/ShiftDown

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "kits/drive/drive_controller.h"
#include "kits/drive/drive_steering_wheel.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace ts {

class Scene;

class DriveControls : public Component {
  public:
    Ref<DriveController> car;
    Ref<GameObject> gas, brake, handbrake, left, right, arrows, shift;
    Ref<DriveSteeringWheel> wheel;
    float tiltDeadZone = 0.1f;  // the tilt scheme's device x below which the car goes straight

    float vertical() const { return vertical_; }
    float horizontal() const { return horizontal_; }

    void Update() override;
    void OnDisable() override;
    std::string Describe() const override;

  private:
    std::vector<glm::vec2> Points() const;
    bool Held(const Ref<GameObject>& pad, const std::vector<glm::vec2>& points) const;
    void Feed(float vertical, float horizontal);

    float vertical_ = 0.f, horizontal_ = 0.f;
};

GameObject& BuildDriveControls(Scene& scene, DriveController& car);

}  // namespace ts
