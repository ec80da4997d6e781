#include "vehicles/drive_kit/drive_stages.h"

#include <gtest/gtest.h>

#include "core/store_keys.h"
#include "kits/drive/drive_controller.h"
#include "tests/kits/drive/drive_fixture.h"

namespace ts::testing {
namespace {

TEST(DriveStagesTest, GarageStagesRaiseTheKitCarsTorqueAndABadStageIsStock) {
    struct Case {
        int engine, turbo, brake;
        float torque_share, brake_share;
    };
    const Case cases[] = {
        {0, 0, 0, 1.f, 1.f},
        {1, 0, 0, 1.12f, 1.f},
        {3, 3, 2, 1.8f, 1.3f},
        {7, -1, 3, 1.f, 1.5f},  // stages past 3 or below 0 come from a bad save: stock
    };
    for (const Case& c : cases) {
        DriveFixture f;
        PersistentStore& store = f.engine.store();
        store.WriteInt(keys::StageSelected(2, keys::Stage::Engine), c.engine);
        store.WriteInt(keys::StageSelected(2, keys::Stage::Turbo), c.turbo);
        store.WriteInt(keys::StageSelected(2, keys::Stage::Brake), c.brake);
        f.BootCar();
        const float torque = f.drive->maxEngineTorque, brakes = f.drive->brakeTorque;
        f.car.root->AddComponent<DriveStages>().CarNumber = 2;
        f.Steps(1);
        EXPECT_NEAR(f.drive->maxEngineTorque, torque * c.torque_share, 1e-3f) << c.engine << "/" << c.turbo;
        EXPECT_NEAR(f.drive->brakeTorque, brakes * c.brake_share, 1e-3f) << c.brake;
    }
}

}  // namespace
}  // namespace ts::testing
