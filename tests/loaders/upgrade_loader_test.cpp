#include "loaders/upgrade_loader.h"

#include <gtest/gtest.h>

#include <string>

#include "core/store_keys.h"
#include "kits/parking/parking_car_controller.h"
#include "platform/engine/engine.h"

namespace ts {
namespace {

struct Set {
    float engine, speed, brake;
    bool operator==(const Set&) const = default;
};

// Boots a scene of the given name holding one upgradable car after `fill` has written the store,
// and reads back what the controller ended up with.
Set Loaded(const std::string& scene_name, const std::function<void(PersistentStore&)>& fill) {
    Engine engine{EngineConfig{5}};
    fill(engine.store());
    ParkingCarController* car = nullptr;
    engine.scenes().Register({scene_name, [&car](Scene& s) {
                                  GameObject& object = s.CreateObject("Car");
                                  car = &object.AddComponent<ParkingCarController>();
                                  car->enginePower = 1.f, car->maxSpeed = 2.f, car->brakePower = 3.f;
                                  UpgradeLoader& loader = object.AddComponent<UpgradeLoader>();
                                  loader.enginePower = {100.f, 200.f, 300.f};
                                  loader.maxSpeed = {30.f, 40.f};
                                  loader.brakeUpgrade = {1000.f, 2000.f, 3000.f, 4000.f};
                              }});
    EXPECT_TRUE(engine.Boot(scene_name));
    engine.Frame(0.02f);
    return {car->enginePower, car->maxSpeed, car->brakePower};
}

TEST(UpgradeLoader, AppliesTheSelectedCarsLevels) {
    auto none = [](PersistentStore&) {};
    EXPECT_EQ(Loaded("Parking", none), (Set{100.f, 30.f, 1000.f}));  // nothing stored: level 0
    EXPECT_EQ(Loaded("Parking",
                     [](PersistentStore& s) {
                         s.WriteInt(keys::kCarId, 2);
                         s.WriteInt("Engine2", 2), s.WriteInt("Speed2", 1), s.WriteInt("Brake2", 3);
                         s.WriteInt("Engine0", 1);  // another car's level plays no part
                     }),
              (Set{300.f, 40.f, 4000.f}));
    // Levels past a table use its last entry; a corrupt negative level entry 0.
    EXPECT_EQ(Loaded("Parking",
                     [](PersistentStore& s) {
                         s.WriteInt("Engine0", 9), s.WriteInt("Speed0", -4), s.WriteInt("Brake0", 4);
                     }),
              (Set{300.f, 30.f, 4000.f}));
}

TEST(UpgradeLoader, ChangesNothingInTheGarageOrAMenu) {
    auto upgraded = [](PersistentStore& s) { s.WriteInt("Engine0", 1), s.WriteInt("Speed0", 1); };
    for (const char* name : {"Garage", "MainMenu", "Menu", "ParkingGarage"})
        EXPECT_EQ(Loaded(name, upgraded), (Set{1.f, 2.f, 3.f})) << name;
    EXPECT_EQ(Loaded("Parking", upgraded), (Set{200.f, 40.f, 1000.f}));
}

}  // namespace
}  // namespace ts
