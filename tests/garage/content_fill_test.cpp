/*
 * Fills the garage components from the loaded content tables and compares the result with those
 * same tables, so most expected values follow the data. Boot registers a scene built by Build,
 * which creates the components and then runs the four fill functions on them. Row i stands for the
 * same car in the catalogue, body kit, performance and repair rows. The buying test goes on from
 * there, stepping through the components and reading the store after the purchases.
 */
#include "garage/content_fill.h"

#include <gtest/gtest.h>

#include <map>

#include "content/content_loader.h"
#include "garage/car_selector.h"
#include "scenes/driving/game_content.h"
#include "platform/engine/engine.h"
#include "garage/performance_tuning.h"
#include "garage/tuning_controller.h"
#include "garage/car_repair_system.h"

namespace ts {
namespace {

// The garage object filled from the built-in tables: catalogue, body kit, performance and repair,
// with a model per car and an object per part.
struct FilledGarage : ::testing::Test {
    Engine engine{EngineConfig{9}};
    GarageContent content = LoadGarageContent(BuiltCarModels());
    CarSelector* cat = nullptr;
    TuningController* kit = nullptr;
    PerformanceTuning* perf = nullptr;
    CarRepairSystem* shop = nullptr;
    // Both lists are pushed in the order of content.cars, so index i holds the objects of car i.
    std::vector<GameObject*> models, dents;
    // Keeps what the body kit callback handed out, by car, part and entry, so a test can compare
    // pointers afterwards.
    std::map<std::tuple<int, keys::BodyPart, int>, std::vector<GameObject*>> part_objects;

    void SetUp() override { CarSelector::ResetStatics(); }
    void TearDown() override { CarSelector::ResetStatics(); }

    void Build(Scene& s) {
        GameObject& root = s.CreateObject("Garage");
        root.AddComponent<AudioSource>().playOnAwake = false;
        cat = &root.AddComponent<CarSelector>();
        kit = &root.AddComponent<TuningController>();
        perf = &root.AddComponent<PerformanceTuning>();
        shop = &root.AddComponent<CarRepairSystem>();
        cat->BodyScript = kit;
        cat->PerformanceScript = perf;
        // The models must exist before the fills: FillCatalogue takes the list, and the callback
        // below uses models[car] as the parent of each part.
        for (const CarContent& car : content.cars) {
            models.push_back(&s.CreateObject(car.name));
            dents.push_back(&s.CreateObject(car.name + "Dents"));
        }
        FillCatalogue(*cat, content, models);
        FillBodyKits(*kit, content, [&](int car, keys::BodyPart part, int entry) {
            // A wheel entry needs one object per corner, any other part a single one.
            const int count = part == keys::BodyPart::Wheels ? 4 : 1;
            auto& objects = part_objects[{car, part, entry}];
            for (int i = 0; i < count; ++i)
                objects.push_back(&s.CreateObject("part", &models[car]->transform()));
            return objects;
        });
        FillPerformance(*perf, content);
        FillRepair(*shop, content, dents);
        kit->CategoryImage.resize(keys::kBodyPartCount);
        perf->CategoryImage.resize(keys::kStageCount);
    }
    // A failed ASSERT here leaves only Boot, not the test that called it.
    void Boot() {
        engine.scenes().Register({"Garage", [this](Scene& s) { Build(s); }});
        ASSERT_TRUE(engine.Boot("Garage"));
        engine.Frame(1.f / 60);
    }
};

TEST_F(FilledGarage, EveryComponentGetsOneRowPerCarFromTheTables) {
    Boot();
    ASSERT_EQ(cat->car.size(), content.cars.size());
    for (size_t i = 0; i < content.cars.size(); ++i) {
        SCOPED_TRACE(content.cars[i].name);
        EXPECT_EQ(cat->car[i].name, content.cars[i].name);
        EXPECT_EQ(cat->car[i].carObj.get(), models[i]);
        EXPECT_EQ(cat->car[i].price, content.cars[i].price);
        EXPECT_EQ(kit->TuningCar[i].CarName, content.cars[i].name);
        // Index 3 of prices is the hood list, the same number the buying test steps to with
        // CategorySelected.
        EXPECT_EQ(kit->TuningCar[i].Hoods.size(), content.body_kits[i].prices[3].size());
        EXPECT_EQ(kit->TuningCar[i].Hoods[1].Price, content.body_kits[i].prices[3][1]);
        const auto& wheels = part_objects[{int(i), keys::BodyPart::Wheels, 1}];
        // The callback's object order matters: the first goes to the front right wheel and the
        // fourth to the rear left.
        EXPECT_EQ(kit->TuningCar[i].Wheels[1].WheelFR.get(), wheels[0]);
        EXPECT_EQ(kit->TuningCar[i].Wheels[1].WheelRL.get(), wheels[3]);
        EXPECT_EQ(perf->car[i].CarName, content.cars[i].name);
        EXPECT_FLOAT_EQ(perf->car[i].Torque, content.cars[i].Torque);
        // Stage list 3 feeds the clutch and list 4 the N2O; the buying test uses list 0 for the
        // engine.
        EXPECT_FLOAT_EQ(perf->car[i].CarClutch[2].NM, content.performance[i].stages[3][2].bonus);
        EXPECT_FLOAT_EQ(perf->car[i].CarN2O[2].NM, content.performance[i].stages[4][2].bonus);
        EXPECT_EQ(shop->Car[i].DamagePrice[2], content.repair[i].DamagePrice[2]);
        EXPECT_EQ(shop->Car[i].Damage.get(), dents[i]);
    }
}

// Buy car 3, confirm it, buy and fit hood 2 and engine stage 1: the keys the driving scenes read.
TEST_F(FilledGarage, ATypicalRoadThroughTheGarageStoresTheKeysTheDrivingScenesRead) {
    // Written before Boot so the money is already in the store when the components start.
    engine.store().WriteInt(keys::kMoney, 200000);
    Boot();
    cat->SetCarFromList(3);
    cat->BuyFunc();
    const std::string& name = content.cars[3].name;
    int money = 200000 - content.cars[3].price;
    EXPECT_EQ(engine.store().ReadInt(keys::kMoney), money);
    EXPECT_EQ(engine.store().ReadInt("3CarUnlocked"), 1);
    EXPECT_EQ(engine.store().ReadInt("CarSelected"), 3);
    while (kit->CategorySelected != 3) kit->NextTuningCategory();
    // Two steps lead from the stock entry 0 to hood 2, whose price is taken off below.
    kit->NextTuningPart();
    kit->NextTuningPart();
    kit->BuyPart();
    money -= content.body_kits[3].prices[3][2];
    // Ownership is stored under the car's name and the entry, while the fitted choice on the next
    // line goes under the car's index.
    EXPECT_EQ(engine.store().ReadInt(name + "_Hood_2"), 1);
    EXPECT_EQ(engine.store().ReadInt("3HoodSelected"), 2);
    perf->NextLevel();
    perf->BuyPerformance();
    money -= content.performance[3].stages[0][1].price;
    EXPECT_EQ(engine.store().ReadInt("3_EngineLevelSelected_"), 1);
    // The stored figure is the full power, the car's own value plus the stage bonus, not the bonus
    // alone.
    EXPECT_FLOAT_EQ(engine.store().ReadFloat(name + "_EngineStats"),
                    content.cars[3].HorsePower + content.performance[3].stages[0][1].bonus);
    EXPECT_EQ(engine.store().ReadInt(keys::kMoney), money);
}

TEST_F(FilledGarage, MissingModelsLeaveRowsWithoutObjects) {
    GarageContent partial = content;
    CarSelector selector;
    // With an empty model list each car still gets its row; only the object reference stays unset.
    FillCatalogue(selector, partial, {});
    ASSERT_EQ(selector.car.size(), partial.cars.size());
    EXPECT_FALSE(selector.car[0].carObj);
    TuningController screen;
    // A null callback likewise leaves the wheel references unset, yet the entries still follow the
    // price list, here list 6 for wheels.
    FillBodyKits(screen, partial, nullptr);
    EXPECT_FALSE(screen.TuningCar[0].Wheels[0].WheelFL);
    EXPECT_EQ(screen.TuningCar[0].Wheels.size(), partial.body_kits[0].prices[6].size());
}

}  // namespace
}  // namespace ts
