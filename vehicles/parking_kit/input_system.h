#pragma once
// Turns the keyboard, the on-screen buttons, the on-screen steering wheel or device tilt into one
// throttle / steering / handbrake triple a frame for the parking kit's car, and works the horn
// and camera keys. Sits on the object that carries the kit's horn and camera switcher.
//
// The control scheme comes from the store ("ControlType", read once at start): 0 steering wheel,
// 1 arrow buttons, 3 tilt; other values leave the scene's control groups as they are.

#include <string>

#include "kits/parking/camera_switcher.h"
#include "kits/parking/parking_car_controller.h"
#include "kits/parking/parking_horn.h"
#include "kits/parking/steering_wheel.h"
#include "platform/core/sequence.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/ui/image.h"

namespace ts {

enum class InputType { Keyboard = 0, Mobile = 1 };

class InputSystem : public Component {
  public:
    InputType controllType = InputType::Keyboard;
    Ref<ParkingCarController> controller;  // the first one in the scene, found at start
    bool autoSwitch = false;               // true: Mobile at start
    float motorInput = 0.f;
    float steerInput = 0.f;
    bool handBrake = false;
    bool reversing = false;
    Ref<Image> reverseImage;
    std::string reverseOffSprite, reverseOnSprite;
    Ref<SteeringWheel> steeringWheel;
    bool sWheelControl = false;
    Ref<GameObject> sWheel;
    Ref<GameObject> arrowKeys;
    bool accelInput = false;
    Ref<ParkingHorn> hornComponent;
    Ref<CameraSwitcher> camManager;

    static constexpr float kTiltThreshold = 0.2f;

    // The driving screen's buttons.
    void Throttle();
    void ThrottleRelease();
    void Steer(bool state);
    void SteerRelease();
    void Brake(bool state);
    void ToggleReversing();

    void Start() override;
    void Update() override;
    std::string Describe() const override;

  private:
    Sequence FindController();
    void ShowReverse();
    void KeyboardStep();
};

}  // namespace ts
