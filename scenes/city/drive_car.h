#pragma once
// The player's catalogue car on the drive kit: the driving scenes' car body (BuildCarBody, with its
// garage work, crash sound and skid marks) driven by a DriveController, its engine, brakes, power
// and top speed from the car's definition row and the garage's stages on top (DriveStages).

namespace ts {

class GameObject;
class Scene;
class Transform;

GameObject& BuildDriveCar(Scene& scene, int car_index, Transform* parent = nullptr);

}  // namespace ts
