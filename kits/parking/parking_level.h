#pragma once
// One parking level's rules, on the level's root object: park the player's car in the target bay
// and hold it still there before the time runs out, without touching anything. The level ends
// once, passed or failed; the result goes into the kit's statistics in the store (parking_progress.h).
//
// Collisions come from the car's ParkingCollisionSensor (Hit). Every hit counts in
// "TotalCollisions"; with failOnCollision the first one also fails the level.

#include <string>

#include "platform/core/event.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace ts {

class ParkingBay;
class ParkingCarController;

enum class ParkingState { Playing, Passed, Failed };

class ParkingLevel : public Component {
  public:
    int level = 0;
    float timeLimit = 60.f;  // seconds
    int reward = 100;        // coins for a pass
    int xp = 25;             // experience for a pass
    bool failOnCollision = true;
    float holdTime = 1.f;     // seconds the car must stand in the bay
    float stillSpeed = 0.8f;  // m/s below which the car counts as standing
    Ref<ParkingBay> bay;
    Ref<ParkingCarController> car;  // found by the player tag at start when unset

    Event<> onPassed;
    Event<std::string> onFailed;  // the reason, for the player

    ParkingState state() const { return state_; }
    float timeLeft() const;
    int collisions() const { return collisions_; }

    // A knock against an obstacle; ignored once the level has ended.
    void Hit();
    // Ends the level now (the pause menu's give-up, the tests).
    void Fail(const std::string& reason);

    void Start() override;
    void Update() override;
    std::string Describe() const override;

  private:
    void Pass();
    void StopCar();

    ParkingState state_ = ParkingState::Playing;
    float elapsed_ = 0.f;
    float held_ = 0.f;
    int collisions_ = 0;
};

// On the player's car: passes its knocks against anything but the ground (objects tagged "Road"
// or "Ground", or the terrain named "Terrain") to the level.
class ParkingCollisionSensor : public Component {
  public:
    Ref<ParkingLevel> level;
    float minImpactSpeed = 0.3f;  // m/s: slower touches (resting against a kerb) do not count

    void OnCollisionEnter(Collision& collision) override;
};

}  // namespace ts
