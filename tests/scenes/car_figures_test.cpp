// What the garage's performance bars show is what the track's and the city's cars drive with, for
// every car and every stage, and a new car needs only its row and its model.

#include <gtest/gtest.h>

#include <string>

#include "content/car_figures.h"
#include "garage/content_fill.h"
#include "content/content_loader.h"
#include "scenes/driving/game_content.h"
#include "core/store_keys.h"
#include "kits/drive/drive_controller.h"
#include "platform/engine/engine.h"
#include "platform/ui/slider.h"
#include "scenes/city/drive_car.h"
#include "scenes/driving/drivable_car.h"
#include "garage/performance_tuning.h"
#include "vehicles/smart_car_controller.h"

namespace ts {
namespace {

struct Fitted {
    keys::Stage category;
    int stage;
};

struct Read {
    float garage_torque = 0, garage_hp = 0, garage_brake = 0;
    float track_torque = 0, track_hp = 0;
    float city_torque = 0, city_hp = 0, city_brake = 0;
};

Slider& Bar(Scene& s, const char* name) {
    Slider& bar = s.CreateObject(name).AddComponent<Slider>();
    bar.maxValue = 1e7f;
    return bar;
}

// The garage's performance screen in a scene, and for each case the track's car and the city's car
// of one car built beside it, on a store holding only the stages the case fits. One engine and one
// scene serve every case, so the car models are made once.
struct FiguresRig {
    Engine engine{EngineConfig{3}};
    PerformanceTuning* screen = nullptr;
    int built = 0;

    FiguresRig() {
        engine.scenes().Register({"Figures", [this](Scene& s) {
                                      screen = &s.CreateObject("Garage").AddComponent<PerformanceTuning>();
                                      FillPerformance(*screen, GameContent(s.engine()));
                                      screen->content = &GameContent(s.engine());
                                      screen->CarTorqueUI = &Bar(s, "Torque");
                                      screen->CarHpUI = &Bar(s, "HorsePower");
                                      screen->CarBrakeUI = &Bar(s, "Brake");
                                  }});
        EXPECT_TRUE(engine.Boot("Figures"));
    }

    Read Drive(int car, const std::vector<Fitted>& fitted) {
        engine.store().DeleteAll();
        for (const Fitted& f : fitted) engine.store().WriteInt(keys::StageSelected(car, f.category), f.stage);
        Scene& scene = engine.scenes().activeScene();
        // Each case's cars stand apart from the earlier ones and start in the next frame.
        const float x = 12.f * static_cast<float>(built++);
        GameObject& track = BuildDrivableCar(scene, car, CarRole::Player);
        track.transform().SetPosition({x, 0.f, 0.f});
        GameObject& city = BuildDriveCar(scene, car);
        city.transform().SetPosition({x, 0.f, 20.f});
        engine.Frame(1.f / 60);
        screen->SetCarSelected(car);
        Read r;
        r.garage_torque = screen->CarTorqueUI->value();
        r.garage_hp = screen->CarHpUI->value();
        r.garage_brake = screen->CarBrakeUI->value();
        const CarContent& def = GameContent(engine).cars[static_cast<size_t>(car)];
        const SmartCarController& simple = *track.GetComponent<SmartCarController>();
        r.track_torque = EngineTorqueOfWheel(def, simple.maxMotorTorque);
        r.track_hp = simple.maxPower / Watts(1.f);
        const DriveController& kit = *city.GetComponent<DriveController>();
        r.city_torque = kit.maxEngineTorque;
        r.city_hp = kit.maxPower / Watts(1.f);
        r.city_brake = kit.brakeTorque;
        return r;
    }
};

TEST(CarFigures, TheGaragesBarsAreWhatTheTrackAndTheCityDriveForEveryCarAndStage) {
    FiguresRig rig;
    const GarageContent& content = GameContent(rig.engine);
    ASSERT_EQ(content.cars.size(), 6u);
    for (int car = 0; car < static_cast<int>(content.cars.size()); ++car) {
        const CarContent& stock = content.cars[static_cast<size_t>(car)];
        std::vector<std::vector<Fitted>> cases = {{}};
        for (int category = 0; category < keys::kStageCount; ++category)
            for (int stage = 1; stage < 4; ++stage) cases.push_back({{static_cast<keys::Stage>(category), stage}});
        // Turbo, clutch and nitrous together: their torque adds up on the bar and on the road.
        cases.push_back({{keys::Stage::Turbo, 3}, {keys::Stage::Clutch, 2}, {keys::Stage::N2O, 1}});
        for (const std::vector<Fitted>& fitted : cases) {
            std::string name = stock.name;
            for (const Fitted& f : fitted) name += " " + std::to_string(static_cast<int>(f.category)) + ":" + std::to_string(f.stage);
            SCOPED_TRACE(name);
            const Read r = rig.Drive(car, fitted);
            EXPECT_NEAR(r.track_torque, r.garage_torque, 0.01f);
            EXPECT_NEAR(r.city_torque, r.garage_torque, 0.01f);
            EXPECT_NEAR(r.track_hp, r.garage_hp, 0.01f);
            EXPECT_NEAR(r.city_hp, r.garage_hp, 0.01f);
            EXPECT_NEAR(r.city_brake, r.garage_brake, 0.01f);
            if (fitted.empty()) {
                EXPECT_FLOAT_EQ(r.garage_torque, stock.Torque) << "stock is the definition row";
                EXPECT_FLOAT_EQ(r.garage_hp, stock.HorsePower);
                EXPECT_FLOAT_EQ(r.garage_brake, stock.BrakeTorque);
            }
        }
    }
}

// The steps a new car takes: a row in each table and a model to build. The tables, checked against
// the six built models and a seventh, give the seventh car its figures like any other.
TEST(CarFigures, ASeventhCarComesFromOneRowPerTableAndItsModel) {
    ContentSources sources = GatherContentSources(std::nullopt);
    auto add = [](ContentSource& table, const std::string& row) {
        const size_t end = table.text.rfind(']');
        table.text.insert(end, ",\n" + row + "\n");
    };
    add(sources.cars,
        R"({"name": "Roadster", "model": "Roadster", "price": 70000, "Torque": 400, "HorsePower": 300,
            "BrakeTorque": 2100, "mass": 1100, "topSpeed": 260})");
    std::string stages = R"({"CarName": "Roadster")";
    for (const char* category : {"Engine", "Turbo", "Brake", "Clutch", "N2O"}) {
        const std::string bonus = std::string(category) == "Engine" ? "HP" : std::string(category) == "Brake" ? "BNM" : "NM";
        stages += std::string(", \"") + category + "\": [{\"price\": 0, \"" + bonus + "\": 0}, {\"price\": 900, \"" +
                  bonus + "\": 50}]";
    }
    add(sources.performance, stages + "}");
    std::string kit = R"({"CarName": "Roadster")";
    for (const char* category : {"FrontBumper", "RearBumper", "SideSkirt", "Hood", "Roof", "Spoiler", "Wheels"})
        kit += std::string(", \"") + category + "\": [{\"price\": 0}]";
    add(sources.body_kits, kit + "}");
    add(sources.repair, R"({"CarName": "Roadster", "DamagePrice": [600, 1800, 4500]})");

    std::vector<CarModelFacts> models = BuiltCarModels();
    EXPECT_FALSE(ParseGarageContent(sources, models).ok()) << "a row without its model is an error";
    models.push_back({"Roadster", 0.33f});
    const ContentLoadResult result = ParseGarageContent(sources, models);
    ASSERT_TRUE(result.ok()) << result.errors.front();
    ASSERT_EQ(result.content.cars.size(), 7u);
    const CarContent& roadster = result.content.cars[6];
    EXPECT_FLOAT_EQ(roadster.wheelRadius, 0.33f) << "it rolls on its model's wheels";
    EXPECT_FLOAT_EQ(roadster.mass, 1100.f);
    EXPECT_FLOAT_EQ(roadster.steerAngle, CarContent{}.steerAngle) << "a field the row leaves out keeps its default";
    FittedStages fitted{};
    fitted[static_cast<size_t>(keys::Stage::Turbo)] = 1;
    fitted[static_cast<size_t>(keys::Stage::Brake)] = 1;
    const CarContent tuned = FiguresWith(result.content, 6, fitted).car;
    EXPECT_FLOAT_EQ(tuned.Torque, 450.f);
    EXPECT_FLOAT_EQ(tuned.BrakeTorque, 2150.f);
    EXPECT_FLOAT_EQ(WheelTorqueOf(tuned), 450.f * kSimpleGearRatio / 2.f);
}

}  // namespace
}  // namespace ts
