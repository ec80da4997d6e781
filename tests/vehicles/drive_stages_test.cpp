/*
 * Checks that the stage numbers stored for a car raise its torque, brake and power figures by the
 * bonuses listed in the game content. Each case writes the stages, reads the untouched figures,
 * adds DriveStages and compares after one step.
 */
#include "vehicles/drive_kit/drive_stages.h"

#include <gtest/gtest.h>

#include "scenes/driving/game_content.h"
#include "core/store_keys.h"
#include "kits/drive/drive_controller.h"
#include "tests/kits/drive/drive_fixture.h"

namespace ts::testing {
namespace {

TEST(DriveStagesTest, GarageStagesRaiseTheKitCarsFiguresAndABadStageIsStock) {
    struct Case {
        int engine, turbo, brake, clutch;
        bool stock;
    };
    const Case cases[] = {
        {0, 0, 0, 0, true},
        {3, 3, 2, 1, false},
        {7, -1, 4, 9, true},  // stages past the list or below 0 come from a bad save: stock
    };
    for (const Case& c : cases) {
        DriveFixture f;
        PersistentStore& store = f.engine.store();
        store.WriteInt(keys::StageSelected(2, keys::Stage::Engine), c.engine);
        store.WriteInt(keys::StageSelected(2, keys::Stage::Turbo), c.turbo);
        store.WriteInt(keys::StageSelected(2, keys::Stage::Brake), c.brake);
        store.WriteInt(keys::StageSelected(2, keys::Stage::Clutch), c.clutch);
        f.BootCar();
        f.drive->maxPower = 100000.f;
        // Read before DriveStages is added, because that component changes these same fields.
        const float torque = f.drive->maxEngineTorque, brakes = f.drive->brakeTorque, power = f.drive->maxPower;
        DriveStages& loader = f.car.root->AddComponent<DriveStages>();
        loader.CarNumber = 2;
        loader.content = &GameContent(f.engine);
        f.Steps(1);
        const PerformanceContent& stages = GameContent(f.engine).performance[2];
        auto bonus = [&](keys::Stage s, int stage) {
            // Stock cases return before the lookup, so a stage such as 7 or -1 is never used as an
            // index.
            return c.stock ? 0.f : stages.stages[static_cast<size_t>(s)][static_cast<size_t>(stage)].bonus;
        };
        SCOPED_TRACE(c.engine);
        EXPECT_FLOAT_EQ(f.drive->maxEngineTorque,
                        torque + bonus(keys::Stage::Turbo, c.turbo) + bonus(keys::Stage::Clutch, c.clutch));
        EXPECT_FLOAT_EQ(f.drive->brakeTorque, brakes + bonus(keys::Stage::Brake, c.brake));
        // The engine bonus is multiplied by 745.7 before it is added to the power of 100000 set
        // above.
        EXPECT_NEAR(f.drive->maxPower, power + 745.7f * bonus(keys::Stage::Engine, c.engine), 0.5f);
    }
}

}  // namespace
}  // namespace ts::testing
