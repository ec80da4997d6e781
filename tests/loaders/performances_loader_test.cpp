/*
 * Checks that the stage levels stored for a car reach its controller as added torque, added power
 * and a multiplier. TwoCars builds the bonus table; each case then writes levels to a fresh
 * engine's store, boots a scene with driver, controller and loader on one object, and reads the
 * controller after two frames. The levels have to be in the store before Boot, because the test
 * never calls the loader directly and only sees what it did during boot and frames.
 */
#include "loaders/performances_loader.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "content/car_figures.h"
#include "core/store_keys.h"
#include "kits/driver/player_driver.h"
#include "platform/engine/engine.h"

namespace ts {
namespace {

using keys::Stage;

constexpr int kCar = 1;
constexpr float kStockTorque = 1000.f;  // per driven wheel, as the scene set the model up
constexpr float kStockPower = 150000.f;

// Two cars; car 1's stages add 20/40/80 hp, 30/50/90, 10/20/30 and 40/60/80 N·m, 100/200/300 N·m of
// brake torque.
GarageContent TwoCars() {
    GarageContent content;
    content.cars.resize(2);
    content.performance.resize(2);
    PerformanceContent& row = content.performance[kCar];
    const float bonuses[5][4] = {{0, 20, 40, 80}, {0, 30, 50, 90}, {0, 100, 200, 300}, {0, 10, 20, 30}, {0, 40, 60, 80}};
    const float pitch[4] = {1.f, 1.2f, 1.5f, 2.f};
    // Only column 0, the engine, carries a pitch, so engine 2 gives 40 hp and 1.5 while the other
    // columns keep a neutral 1.
    for (size_t c = 0; c < 5; ++c)
        for (size_t s = 0; s < 4; ++s) row.stages[c].push_back({100, bonuses[c][s], c == 0 ? pitch[s] : 1.f});
    return content;
}

struct Case {
    const char* name;
    std::vector<std::pair<Stage, int>> fitted;
    float added_engine_torque;  // N·m at the engine
    float added_hp;
    float multiplier;
};

TEST(PerformancesLoaderTest, FittedStagesReachTheCarControllerThroughTheCarsFigures) {
    const GarageContent content = TwoCars();
    // In the last case turbo 1 gives 30, clutch 3 gives 30 and nitrous 2 gives 60, so 120 N·m in
    // all. Engine 4 lies past the four entries 0 to 3 and is expected to add nothing.
    const Case cases[] = {
        {"nothing stored", {}, 0.f, 0.f, 1.f},
        {"engine 1", {{Stage::Engine, 1}}, 0.f, 20.f, 1.2f},
        {"engine 3", {{Stage::Engine, 3}}, 0.f, 80.f, 2.f},
        {"engine 2 and turbo 3", {{Stage::Engine, 2}, {Stage::Turbo, 3}}, 90.f, 40.f, 1.5f},
        {"engine 4 is no stage", {{Stage::Engine, 4}}, 0.f, 0.f, 1.f},
        {"brakes stop, they do not pull", {{Stage::Brake, 3}}, 0.f, 0.f, 1.f},
        {"turbo, clutch and nitrous add up", {{Stage::Turbo, 1}, {Stage::Clutch, 3}, {Stage::N2O, 2}}, 120.f, 0.f, 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine{EngineConfig{1}};
        for (auto [stage, level] : c.fitted) engine.store().WriteInt(keys::StageSelected(kCar, stage), level);
        // Another car's stages stay on that car.
        engine.store().WriteInt(keys::StageSelected(kCar - 1, Stage::Turbo), 3);
        SmartCarController* controller = nullptr;
        engine.scenes().Register({"Road", [&](Scene& s) {
                                      GameObject& car = s.CreateObject("Car");
                                      car.AddComponent<PlayerDriver>();
                                      controller = &car.AddComponent<SmartCarController>();
                                      controller->maxMotorTorque = kStockTorque;
                                      controller->maxPower = kStockPower;
                                      PerformancesLoader& loader = car.AddComponent<PerformancesLoader>();
                                      loader.CarNumber = kCar;
                                      // The loader is handed a pointer, so content is declared
                                      // outside the loop and outlives each case's engine.
                                      loader.content = &content;
                                  }});
        // A failed boot has to end the test here, because controller may still be null.
        ASSERT_TRUE(engine.Boot("Road"));
        // Two frames expose a bonus that is added again: turbo 3 would then count 180 N·m instead
        // of 90.
        engine.Frame(1.f / 60);
        engine.Frame(1.f / 60);  // applied once, not every frame
        // Rear drive: the engine's torque through the one gear, shared by two wheels.
        EXPECT_FLOAT_EQ(controller->maxMotorTorque, kStockTorque + c.added_engine_torque * kSimpleGearRatio / 2.f);
        EXPECT_FLOAT_EQ(controller->maxPower, kStockPower + Watts(c.added_hp));
        EXPECT_FLOAT_EQ(controller->PerformanceMultiplier, c.multiplier);
    }
}

}  // namespace
}  // namespace ts
