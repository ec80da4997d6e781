#pragma once
// Catalogue cars as the driving scenes need them: the garage's car model on a rigid body with four
// wheel colliders, sized and sprung by the car's definition row (content/cars.json), driven by the
// simple car model on the race tracks; the city and the parking levels put their own car model on
// the same body (BuildCarBody).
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

#include <array>
#include <string>

#include "content/garage_content.h"

namespace ts {

class AudioSource;
class Engine;
class GameObject;
class Scene;
class Transform;
class WheelCollider;

enum class CarRole { Player, Parked };

// A built car without its car model: what a model needs to drive it.
struct CarBody {
    GameObject* car = nullptr;
    int index = 0;                            // the car index built
    const CarContent* definition = nullptr;   // the car's row (owned by the engine's resources)
    std::array<WheelCollider*, 4> wheels{};   // front left, front right, rear left, rear right
    AudioSource* engineSound = nullptr;       // the player's car only
    std::array<GameObject*, 2> brakeLights{}; // left, right; the player's car only
};

// The body, its wheels and everything round them but the car model (player: tag "Player", the
// garage's work, engine sound, brake lights, indicators, crash sound, skid marks; parked: a random
// look and the handbrake on). The car model that goes on it brings its driver. A car index outside the table (a bad save) builds car 0, logged.
CarBody BuildCarBody(Scene& scene, int car_index, CarRole role, Transform* parent = nullptr);

// True for the wheels the definition's driven axle turns: front left/right are 0 and 1.
bool DrivenWheel(const CarContent& car, size_t wheel);

// BuildCarBody with the simple car model (and the garage's stages) on the player's car.
GameObject& BuildDrivableCar(Scene& scene, int car_index, CarRole role, Transform* parent = nullptr);
// A random body kit, paint, livery and neon on a built car model, rolled when the scene starts.
void DressAtRandom(GameObject& car);
// The garage's work on a built car model of catalogue car `car_index`, put on when the scene starts:
// body kit and plate, paint and livery, neon and its pulse (the player's car on the road, the car
// on the menu's stand).
void ShowStoredLooks(GameObject& car, int car_index);

// "PlayerCar0" .. one template per catalogue car, for the car spawner.
std::string PlayerCarTemplate(int car_index);
void RegisterPlayerCarTemplates(Engine& engine);

}  // namespace ts
