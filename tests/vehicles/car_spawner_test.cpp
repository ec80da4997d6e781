/*
 * Checks that the car chosen in the store is created at the spawner's pose, that Escape toggles
 * the pause menu, and that Back changes the scene. Spawn::Boot writes the choice first, then
 * registers the car templates and scenes, and only then boots, because the spawner acts on all of
 * them when the track starts.
 */
#include "vehicles/car_spawner.h"

#include <gtest/gtest.h>

#include <optional>

#include "core/store_keys.h"
#include "platform/engine/engine.h"

namespace ts {
namespace {

// A track with a spawner turned to face south-east and a hidden pause menu.
struct Spawn {
    Engine engine{EngineConfig{5}};
    CarSpawner* spawner = nullptr;
    GameObject* pause = nullptr;

    // Passing nothing leaves the key unwritten, which is a different case from a stored 0.
    void Boot(std::optional<int> stored = std::nullopt) {
        if (stored) engine.store().WriteInt(keys::kCarSelected, *stored);
        for (const char* name : {"Coupe", "Hatch"})
            engine.templates().Register(name, [name](Scene& s, Transform* parent) -> GameObject& {
                // The object is named after its template, which is how the test tells which car
                // was created.
                return s.CreateObject(name, parent);
            });
        engine.scenes().Register({"Track", [this](Scene& s) {
                                      GameObject& go = s.CreateObject("Spawner");
                                      go.transform().SetPosition({4, 1, -7});
                                      go.transform().SetEulerAngles({0, 135, 0});
                                      pause = &s.CreateObject("PauseMenu");
                                      pause->SetActive(false);
                                      spawner = &go.AddComponent<CarSpawner>();
                                      spawner->ObjSelected = {"Coupe", "Hatch"};
                                      spawner->PauseUI = pause;
                                  }});
        engine.scenes().Register({"Garage", [](Scene& s) { s.CreateObject("Shop"); }});
        engine.Boot("Track");
        engine.Frame(0.02f);
    }
};

TEST(CarSpawner, TheStoredCarAppearsAtTheSpawnersPose) {
    struct Case {
        std::optional<int> stored;
        const char* car;
    };
    // Nothing stored, the second car, and indices off the list (they fall back to the first car).
    for (Case c : {Case{std::nullopt, "Coupe"}, Case{1, "Hatch"}, Case{7, "Coupe"}, Case{-1, "Coupe"}}) {
        SCOPED_TRACE(c.car);
        Spawn t;
        t.Boot(c.stored);
        CarSpawner& spawner = *t.spawner;
        ASSERT_NE(spawner.spawned(), nullptr);
        // ObjToSpawn keeps the stored number even when it is off the list: for 7 it stays 7,
        // although the first car is the one created.
        EXPECT_EQ(spawner.ObjToSpawn, c.stored.value_or(0));
        EXPECT_EQ(spawner.spawned()->name(), c.car);
        // The fixture leaves SpawnPoint unset, so the spawner must fall back to its own object.
        EXPECT_EQ(spawner.SpawnPoint.get(), &spawner.gameObject());
        EXPECT_LT(glm::distance(spawner.spawned()->transform().position(), glm::vec3(4, 1, -7)), 1e-5f);
        EXPECT_NEAR(spawner.spawned()->transform().eulerAngles().y, 135.f, 1e-3f);
    }
}

TEST(CarSpawner, EscapeOpensThenClosesThePauseMenuWithoutStoppingTheClock) {
    Spawn t;
    t.Boot();
    Engine& engine = t.engine;
    const double before = engine.time().time;
    for (bool paused : {true, false}) {
        // Each pass needs a frame with the key down and another with it up; without the release,
        // the second pass would not be a new press.
        engine.input().FeedKey(KeyCode::Escape, true);
        engine.Frame(0.02f);
        engine.input().FeedKey(KeyCode::Escape, false);
        engine.Frame(0.02f);
        EXPECT_EQ(t.spawner->IsGamePaused, paused);
        EXPECT_EQ(t.pause->activeSelf(), paused);
    }
    // Time has moved on although the menu was open, so pausing here does not freeze the engine's
    // clock.
    EXPECT_GT(engine.time().time, before);
}

TEST(CarSpawner, BackLoadsTheNamedScene) {
    Spawn t;
    t.Boot();
    t.spawner->Back("Garage");
    // The request is given a frame to take effect before the active scene is read.
    t.engine.Frame(0.02f);
    EXPECT_EQ(t.engine.scenes().activeSceneName(), "Garage");
}

}  // namespace
}  // namespace ts
