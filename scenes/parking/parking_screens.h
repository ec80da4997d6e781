#pragma once
// The parking scene's interface on one canvas: the driving screen (time, coins, Back to the
// garage, camera, horn, reverse, the steering wheel or arrow buttons and the pedals), the level
// selection, the level-complete and level-failed panels and the shop (upgrades, car, colour and
// control scheme).
//
// Names automation relies on: BackButton, LevelsButton, ShopButton, CameraButton, HornButton,
// ReverseButton, SteeringWheel, ArrowKeys, LevelSelect (Level1Button ..), LevelComplete
// (NextButton, CompleteText), LevelFailed (RetryButton, FailedText), Shop (BuyEngine, BuySpeed,
// BuyBrake, NextCar, Color0 .., ControlWheel, ControlArrows, ControlTilt, ShopClose), TimerText,
// CoinsText.

namespace ts {

class CameraSwitcher;
class GameObject;
class InputSystem;
class ParkingHorn;
class ParkingLevel;
class Scene;

struct ParkingScreensSetup {
    ParkingLevel* level = nullptr;
    int levelCount = 1;
    InputSystem* input = nullptr;
    ParkingHorn* horn = nullptr;
    CameraSwitcher* cameras = nullptr;
    GameObject* car = nullptr;
};

void BuildParkingScreens(Scene& scene, const ParkingScreensSetup& setup);

}  // namespace ts
