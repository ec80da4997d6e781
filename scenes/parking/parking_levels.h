#pragma once
// The parking levels: where the car starts, the bay it must park in, what stands in the way and
// how long the player has. Positions are metres on the car park (the ground at y = 0), yaws in
// degrees about +Y with 0 facing +Z.

#include <vector>

#include <glm/vec2.hpp>

namespace ts {

class GameObject;
class Scene;

enum class ParkingObstacleKind { Cone, Barrier, ParkedCar };

struct ParkingObstacle {
    ParkingObstacleKind kind;
    glm::vec2 at;
    float yaw = 0.f;
};

struct ParkingLevelLayout {
    glm::vec2 spawn;
    float spawnYaw = 0.f;
    glm::vec2 bay;
    float bayYaw = 0.f;
    float timeLimit = 60.f;  // seconds
    int reward = 100;        // coins
    int xp = 20;
    std::vector<ParkingObstacle> obstacles;
};

const std::vector<ParkingLevelLayout>& ParkingLevelLayouts();

// "Level<i>" with the level's rules, its bay "ParkingBay<i>" (glowing outline and trigger), its
// obstacles and "SpawnPoint<i>"; built inactive, the level loader shows the stored one.
GameObject& BuildParkingLevel(Scene& scene, const ParkingLevelLayout& layout, int index);

}  // namespace ts
