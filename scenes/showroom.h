#pragma once
// The lit stand a car is shown on: camera, lights, floor and a turning stand. The menu shows a car
// on it; the garage builds its screens around it.

namespace ts {

class Camera;
class GameObject;
class Scene;

struct Showroom {
    GameObject* stand = nullptr;   // turns; the car sits on it
    GameObject* car = nullptr;
    Camera* camera = nullptr;      // tagged "MainCamera"
};

Showroom BuildShowroom(Scene& scene, int car_index);

}  // namespace ts
