/*
 * Collects input from several sources in the shared fields motorInput, steerInput and handBrake,
 * and hands them to the car as one DriveIntent per frame. Start applies the stored scheme and then
 * launches the search for the car; while there is no controller, Update returns early and no keys
 * are read. The button handlers change just the shared fields, so a press reaches the car at the
 * next Update.
 */
#include "vehicles/parking_kit/input_system.h"

#include <algorithm>

#include "core/store_keys.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/input/input.h"
#include "platform/store/persistent_store.h"

namespace ts {

void InputSystem::Start() {
    if (autoSwitch) controllType = InputType::Mobile;
    if (ParkingHorn* horn = GetComponent<ParkingHorn>()) hornComponent = horn;
    if (CameraSwitcher* switcher = GetComponent<CameraSwitcher>()) camManager = switcher;
    // With nothing stored the read gives 0, so the steering wheel is the default scheme.
    switch (engine().store().ReadInt(keys::kControlType, 0)) {
        case 0:
            if (sWheel) sWheel->SetActive(true);
            if (arrowKeys) arrowKeys->SetActive(false);
            sWheelControl = true;
            break;
        case 1:
            if (sWheel) sWheel->SetActive(false);
            if (arrowKeys) arrowKeys->SetActive(true);
            break;
        case 3:
            if (sWheel) sWheel->SetActive(false);
            if (arrowKeys) arrowKeys->SetActive(false);
            accelInput = true;
            break;
        default:
            break;
    }
    StartSequence(FindController());
}

Sequence InputSystem::FindController() {
    // The car may be spawned by another component's start: look once the frame is over, once.
    co_await EndOfFrame();
    if (ParkingCarController* car = scene().FindObjectOfType<ParkingCarController>()) controller = car;
}

void InputSystem::Update() {
    if (!controller) return;
    const Input& input = engine().input();
    if (accelInput) {
        const float x = input.acceleration().x;
        if (x > kTiltThreshold || x < -kTiltThreshold) steerInput = x;
    }
    // Later sources overwrite earlier ones: the wheel replaces tilt, and in Keyboard mode
    // KeyboardStep replaces both.
    if (sWheelControl && steeringWheel) steerInput = steeringWheel->value();
    if (controllType == InputType::Keyboard) KeyboardStep();
    DriveIntent intent;
    // The signed motor value is split into two non-negative parts: 1 gives throttle 1 and brake 0,
    // -1 gives throttle 0 and brake 1.
    intent.throttle = std::max(motorInput, 0.f);
    intent.brake = std::max(-motorInput, 0.f);
    intent.steer = steerInput;
    intent.handbrake = handBrake;
    controller->Drive(intent);
}

void InputSystem::KeyboardStep() {
    const Input& input = engine().input();
    const float vertical = input.GetAxis("Vertical");
    // Any forward push counts in full: an axis of 0.3 gives 1, or -1 while reversing.
    motorInput = vertical > 0.f ? (reversing ? -1.f : 1.f) : 0.f;
    steerInput = input.GetAxis("Horizontal");
    // Pulling back brakes; it never drives backwards (reverse is the R toggle).
    handBrake = input.GetAction(Action::Handbrake) || vertical < 0.f;
    // The toggle comes after motorInput was set, so the new direction drives from the next frame.
    if (input.GetKeyDown(KeyCode::R)) {
        reversing = !reversing;
        ShowReverse();
    }
    if (hornComponent) {
        if (input.GetAction(Action::Horn)) hornComponent->On();
        if (input.GetActionUp(Action::Horn) || input.GetActionUp(Action::Handbrake)) hornComponent->Off();
    }
    if (input.GetActionDown(Action::Camera) && camManager) camManager->NextCamera();
}

void InputSystem::ShowReverse() {
    if (reverseImage) reverseImage->sprite = reversing ? reverseOnSprite : reverseOffSprite;
}

// The sign is taken at the moment of the call; a later ToggleReversing does not change motorInput
// itself.
void InputSystem::Throttle() {
    motorInput = reversing ? -1.f : 1.f;
}

void InputSystem::ThrottleRelease() {
    // In Keyboard mode there is nothing to clear, as KeyboardStep sets the value again each frame.
    if (controllType == InputType::Mobile) motorInput = 0.f;
}

void InputSystem::Steer(bool state) {
    steerInput = state ? 1.f : -1.f;
}

void InputSystem::SteerRelease() {
    if (controllType == InputType::Mobile) steerInput = 0.f;
}

void InputSystem::Brake(bool state) {
    handBrake = state;
}

void InputSystem::ToggleReversing() {
    reversing = !reversing;
    ShowReverse();
}

std::string InputSystem::Describe() const {
    return Str("InputSystem controllType=", controllType == InputType::Mobile ? "Mobile" : "Keyboard",
               " motorInput=", motorInput, " steerInput=", steerInput,
               " handBrake=", handBrake ? "true" : "false", " reversing=", reversing ? "true" : "false",
               " sWheelControl=", sWheelControl ? "true" : "false",
               " accelInput=", accelInput ? "true" : "false", " controller=", controller ? "found" : "none");
}

}  // namespace ts
