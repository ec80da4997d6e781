#pragma once
// Catalogue cars as the driving scenes need them: the garage's car model on a rigid body with four
// wheel colliders, driven by the simple car model.
//
//   <car name>                the model's root (BuildCar), tagged "Player" for the player's car
//     BodyCollider            the solid box of the body
//     CrashTrigger            a slightly larger trigger that plays crash sounds (player only)
//     WheelFLCollider ...     the wheel colliders, each holding its wheel model as first child
//     IndicatorFL ...         amber indicator lamps (player only)
//     BrakeLightL, BrakeLightR
//
// The player's car rebuilds the garage's work on it when it starts: body kit and plate, paint and
// livery, neon and its pulse, ride height and the performance stages. Other cars get a random look.

#include <string>

namespace ts {

class Engine;
class GameObject;
class Scene;
class Transform;

enum class CarRole { Player, Parked };

struct DriveTuning {
    float mass = 1250.f;
    // Per driven wheel at full throttle, N·m: about half of what the tyres hold, so the garage's
    // engine and turbo stages make the car quicker until the tyres' grip is all used.
    float motorTorque = 520.f;
    float steerAngle = 32.f;
    float spring = 38000.f;
    float damper = 4200.f;
    float travel = 0.2f;
    bool frontDrive = false;
};
DriveTuning DriveTuningOf(int car_index);

GameObject& BuildDrivableCar(Scene& scene, int car_index, CarRole role, Transform* parent = nullptr);
// A random body kit, paint, livery and neon on a built car model, rolled when the scene starts.
void DressAtRandom(GameObject& car);

// "PlayerCar0" .. one template per catalogue car, for the car spawner.
std::string PlayerCarTemplate(int car_index);
void RegisterPlayerCarTemplates(Engine& engine);

}  // namespace ts
