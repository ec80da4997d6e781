#pragma once
// The player's catalogue car on the drive kit: the driving scenes' car (BuildDrivableCar, with its
// garage work, crash sound and skid marks) whose simple car model gives way to a DriveController.

namespace ts {

class GameObject;
class Scene;
class Transform;

GameObject& BuildDriveCar(Scene& scene, int car_index, Transform* parent = nullptr);

}  // namespace ts
