#pragma once
// The lit stand a car is shown on: camera, lights, floor and a turning stand. The menu shows a car
// on it; the garage builds its screens around it.

#include <vector>

namespace ts {

class Camera;
class GameObject;
class Scene;

struct Showroom {
    GameObject* stand = nullptr;    // turns; the car sits on it
    GameObject* car = nullptr;      // the first car built
    std::vector<GameObject*> cars;  // every car built, in the order asked for
    Camera* camera = nullptr;       // tagged "MainCamera"
};

Showroom BuildShowroom(Scene& scene, int car_index);
// Every given car model on the stand, all shown; the garage's catalogue then shows one at a time.
Showroom BuildShowroom(Scene& scene, const std::vector<int>& car_indices);

}  // namespace ts
