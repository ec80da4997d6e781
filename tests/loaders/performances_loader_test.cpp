#include "loaders/performances_loader.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/store_keys.h"
#include "platform/engine/engine.h"

namespace ts {
namespace {

using keys::Stage;

constexpr int kCar = 3;
constexpr float kStockTorque = 1000.f;
constexpr float kStockBrake = 800.f;

struct Case {
    const char* name;
    std::vector<std::pair<Stage, int>> fitted;
    float added_torque;
    float multiplier;
    float added_brake = 0.f;
};

TEST(PerformancesLoaderTest, FittedStagesReachTheCarController) {
    const Case cases[] = {
        {"nothing stored", {}, 0.f, 1.f},
        {"engine 1", {{Stage::Engine, 1}}, 200.f, 1.2f},
        {"engine 3", {{Stage::Engine, 3}}, 800.f, 2.f},
        {"engine 2 and turbo 3", {{Stage::Engine, 2}, {Stage::Turbo, 3}}, 1300.f, 1.5f},
        {"engine 4 is no stage", {{Stage::Engine, 4}}, 0.f, 1.f},
        {"brake 1 raises the brakes, not the motor", {{Stage::Brake, 1}}, 0.f, 1.f, 24.f},
        {"brake 3 and turbo 1", {{Stage::Brake, 3}, {Stage::Turbo, 1}}, 300.f, 1.f, 72.f},
        {"clutch and nitrous", {{Stage::Clutch, 3}, {Stage::N2O, 2}}, 0.f, 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine{EngineConfig{1}};
        for (auto [stage, level] : c.fitted) engine.store().WriteInt(keys::StageSelected(kCar, stage), level);
        // Another car's stages stay on that car.
        engine.store().WriteInt(keys::StageSelected(kCar + 1, Stage::Engine), 3);
        SmartCarController* controller = nullptr;
        engine.scenes().Register({"Road", [&](Scene& s) {
                                      GameObject& car = s.CreateObject("Car");
                                      controller = &car.AddComponent<SmartCarController>();
                                      controller->maxMotorTorque = kStockTorque;
                                      controller->brakeTorque = kStockBrake;
                                      car.AddComponent<PerformancesLoader>().CarNumber = kCar;
                                  }});
        ASSERT_TRUE(engine.Boot("Road"));
        engine.Frame(1.f / 60);
        engine.Frame(1.f / 60);  // applied once, not every frame
        EXPECT_FLOAT_EQ(controller->maxMotorTorque, kStockTorque + c.added_torque);
        EXPECT_FLOAT_EQ(controller->PerformanceMultiplier, c.multiplier);
        EXPECT_FLOAT_EQ(controller->brakeTorque, kStockBrake + c.added_brake);
    }
}

}  // namespace
}  // namespace ts
