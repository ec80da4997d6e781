/*
 * Builds a two-car garage in code and leaves raw pointers into it for tests to use. A test may
 * replace configure first, then calls Boot, which registers the scene, loads it and runs one
 * frame. Build creates the root components before the cars and the screens, because the later
 * steps write straight into cat, kit and perf. The buttons forward clicks to those components, and
 * ShownEntries reports the outcome on the part objects. The scene owns the pointed-to objects, and
 * Build appends to models and parts, so one Boot per test is assumed.
 */
#pragma once
// A garage scene for the tuning screens: one object carrying the audio source, the catalogue, the
// body-kit screen and the performance screen, two car models with their part objects below them, the
// labels, panels, sliders and the real buttons of both screens.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/money_label.h"
#include "garage/car_selector.h"
#include "core/store_keys.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "garage/performance_tuning.h"
#include "garage/tuning_controller.h"

namespace ts::testing_garage {

// Makes a new clip on each call, so two clips can be told apart by pointer as well as by name.
inline std::shared_ptr<AudioClip> Clip(std::string name) {
    return AudioClip::CreateSilent(name, 8000, 1, 800);
}

// Every car has these part prices in every body-kit category (wheels have one set more).
inline const std::vector<int> kPartPrices = {0, 1000, 2500};
// Entry 3 exists for wheels alone, so stepping through parts with another category's count would
// stop one set early.
inline const std::vector<int> kWheelPrices = {0, 1000, 2500, 4000};
// The number of names sets the number of cars. The same string goes to the model object and to the
// catalogue, body-kit and performance rows, so the three tables agree on it.
inline const std::vector<std::string> kCarNames = {"Coupe", "Hatch"};

struct Garage : ::testing::Test {
    Engine engine{EngineConfig{11}};
    // Runs at the very end of Build, when all pointers are set, and before the frame that Boot
    // runs. Replace it before calling Boot; later changes have no effect.
    std::function<void(Scene&)> configure = [](Scene&) {};

    // These stay null until Build has run. They point into the scene and must not be deleted or
    // used after the scene is gone.
    CarSelector* cat = nullptr;
    TuningController* kit = nullptr;
    PerformanceTuning* perf = nullptr;
    AudioSource* audio = nullptr;
    // Indexed like kCarNames, as is the first level of parts.
    std::vector<GameObject*> models;
    // parts[car][category][entry] -> its objects (four for a wheel set: FR, RR, FL, RL)
    std::vector<std::vector<std::vector<std::vector<GameObject*>>>> parts;

    // kit_money is not handed to the controller: the MoneyLabel on the same object is what belongs
    // to it. The other two labels are shared with kit.
    Text *kit_money = nullptr, *kit_locked = nullptr, *kit_price = nullptr;
    Image* kit_category = nullptr;
    GameObject *kit_buy = nullptr, *kit_fit = nullptr, *kit_not_money = nullptr;
    Button *next_category = nullptr, *previous_category = nullptr, *next_part = nullptr,
           *previous_part = nullptr, *buy_part = nullptr, *fit_part = nullptr, *kit_back = nullptr,
           *next_car = nullptr;

    // As on the other screen, perf_money carries its own MoneyLabel, while level and stage_price
    // are also given to perf.
    Text *level = nullptr, *stage_price = nullptr, *perf_money = nullptr;
    GameObject *perf_buy = nullptr, *perf_fit = nullptr, *perf_not_money = nullptr;
    Slider *torque = nullptr, *hp = nullptr, *brake = nullptr;
    Image *category_now = nullptr, *category_next = nullptr, *category_before = nullptr;
    Button *next_stage_category = nullptr, *previous_stage_category = nullptr, *next_level = nullptr,
           *previous_level = nullptr, *buy_stage = nullptr, *fit_stage = nullptr;

    std::shared_ptr<AudioClip> button_clip = Clip("Button"), buy_clip = Clip("Buy"),
                               refuse_clip = Clip("NotMoney");
    std::vector<std::shared_ptr<AudioClip>> fit_clips = {Clip("Fit0"), Clip("Fit1"), Clip("Fit2")};

    // CarSelector keeps static state that outlives a fixture. Resetting before the test drops what
    // an earlier one left behind, and resetting after it leaves nothing for tests that do not use
    // this fixture.
    void SetUp() override { CarSelector::ResetStatics(); }
    void TearDown() override { CarSelector::ResetStatics(); }

    // Creates one object with one component of type T and returns the component. Pass object when
    // the GameObject itself is needed too, for example to hand it over as something to show or
    // hide.
    template <typename T>
    T& Widget(Scene& s, std::string object_name, GameObject** object = nullptr) {
        GameObject& o = s.CreateObject(std::move(object_name));
        if (object) *object = &o;
        return o.AddComponent<T>();
    }
    // The action runs as a click listener. The callers' lambdas capture the fixture and read cat,
    // kit or perf at the click, so the fixture has to outlive the button.
    Button* ButtonFor(Scene& s, std::string object_name, std::function<void()> action,
                      GameObject** object = nullptr) {
        Button& b = Widget<Button>(s, std::move(object_name), object);
        b.onClick.AddListener(std::move(action));
        return &b;
    }

    // The part becomes a child of the car's model, so it belongs to that car in the hierarchy.
    GameObject* Part(Scene& s, GameObject& model, const std::string& name) {
        return &s.CreateObject(name, &model.transform());
    }

    // Fills cat->car, kit->TuningCar, perf->car, models and parts in one loop, so index c means
    // the same car in all five. Needs cat, kit and perf to exist already.
    void BuildCars(Scene& s) {
        using P = keys::BodyPart;
        for (size_t c = 0; c < kCarNames.size(); ++c) {
            GameObject& model = s.CreateObject(kCarNames[c]);
            models.push_back(&model);
            CarSelector::Cars row;
            row.name = kCarNames[c];
            row.carObj = &model;
            row.price = 10000;
            // The base figures differ per car so that a mix-up shows: the Coupe gets torque 300,
            // power 150 and brake 1500, the Hatch 400, 200 and 1700.
            row.Torque = 300.f + 100.f * c;
            row.HorsePower = 150.f + 50.f * c;
            row.BrakeTorque = 1500.f + 200.f * c;
            cat->car.push_back(row);

            // Starts with one empty list per body-part category. The reference lasts for this pass
            // only, since adding the next car may move the outer vector.
            auto& car_parts = parts.emplace_back(keys::kBodyPartCount);
            TuningCars tuning;
            tuning.CarName = kCarNames[c];
            // Fills one category of single-object parts. The entry types differ, so the list type
            // is deduced and a member pointer names the field that takes the object. Entry 1, for
            // example, gets an object whose name ends in "_1" and the price 1000.
            auto single = [&](P part, auto& list, auto member) {
                for (size_t e = 0; e < kPartPrices.size(); ++e) {
                    GameObject* o =
                        Part(s, model, "part" + std::to_string(int(part)) + "_" + std::to_string(e));
                    // Stored as a set of one, so ShownEntries can treat single parts and wheel
                    // sets alike.
                    car_parts[size_t(part)].push_back({o});
                    auto& entry = list.emplace_back();
                    entry.*member = o;
                    entry.Price = kPartPrices[e];
                }
            };
            single(P::FrontBumper, tuning.FrontBumpers, &FrontBumperParts::FrontBumper);
            single(P::RearBumper, tuning.RearBumpers, &RearBumperParts::RearBumper);
            single(P::SideSkirt, tuning.SideSkirts, &SideSkirtParts::SideSkirt);
            single(P::Hood, tuning.Hoods, &HoodsParts::Hood);
            single(P::Roof, tuning.Roofs, &RoofsParts::Roof);
            single(P::Spoiler, tuning.spoilers, &SpoilersParts::Spoiler);
            // Wheels do not fit the helper above: an entry holds four objects, and the price list
            // is longer.
            for (size_t e = 0; e < kWheelPrices.size(); ++e) {
                std::vector<GameObject*> set;
                // This order fixes the indices used below: set[0] is FR, set[1] RR, set[2] FL and
                // set[3] RL. Change both together.
                for (const char* corner : {"FR", "RR", "FL", "RL"})
                    set.push_back(Part(s, model, std::string("wheel") + corner + std::to_string(e)));
                car_parts[size_t(P::Wheels)].push_back(set);
                WheelsParts& wheels = tuning.Wheels.emplace_back();
                wheels.WheelFR = set[0];
                wheels.WheelRR = set[1];
                wheels.WheelFL = set[2];
                wheels.WheelRL = set[3];
                wheels.Price = kWheelPrices[e];
            }
            // Added only now that the lists are complete, because later changes to the local
            // tuning would not reach the stored entry.
            kit->TuningCar.push_back(tuning);

            PerformanceTuning::Cars stages;
            stages.CarName = kCarNames[c];
            // The performance row repeats the catalogue's base figures, so both describe the same
            // unmodified car.
            stages.Torque = row.Torque;
            stages.HorsePower = row.HorsePower;
            stages.BrakeTorque = row.BrakeTorque;
            for (int i = 0; i < 4; ++i) {
                // Stage 0 is free and the next three cost 1000, 2000 and 3000. Stage 2 thus costs
                // 2000 and carries 20 for the engine, 40 turbo, 200 brake, 10 clutch and 80 N2O,
                // so the value tells which category was read.
                const int price = i == 0 ? 0 : 1000 * i;
                stages.CarEngine.push_back({price, 10.f * i});
                stages.CarTurbo.push_back({price, 20.f * i});
                stages.CarBrake.push_back({price, 100.f * i});
                stages.CarClutch.push_back({price, 5.f * i});
                stages.CarN2O.push_back({price, 40.f * i});
            }
            perf->car.push_back(stages);
        }
    }

    // Wires the body-kit screen. The chained assignments give the same widget to the controller
    // and to the fixture, so a test looks at exactly what the controller writes to.
    void BuildBodyKitScreen(Scene& s) {
        // Listed in the order in which BuildCars fills the categories, with wheels last.
        kit->CategoryImage = {"FrontBumperIcon", "RearBumperIcon", "SideSkirtIcon", "HoodIcon",
                              "RoofIcon",        "SpoilerIcon",    "WheelsIcon"};
        kit->CategoryImageUI = kit_category = &Widget<Image>(s, "KitCategory");
        kit_money = &Widget<Text>(s, "KitMoney");
        kit_money->gameObject().AddComponent<MoneyLabel>();
        kit->Locked = kit_locked = &Widget<Text>(s, "KitLocked");
        kit->PartPrice = kit_price = &Widget<Text>(s, "KitPrice");
        kit->ButtonSound = button_clip;
        kit->BuySound = buy_clip;
        kit->NotMoneySound = refuse_clip;
        kit->FitSound = fit_clips;
        // The last argument catches the button's GameObject, which is handed to kit further down
        // so that it can be shown or hidden. These calls must therefore come before those
        // assignments.
        buy_part = ButtonFor(
            s, "KitBuy", [this] { kit->BuyPart(); }, &kit_buy);
        fit_part = ButtonFor(
            s, "KitFit", [this] { kit->SelectTuningPart(); }, &kit_fit);
        kit_not_money = &s.CreateObject("KitNotMoney");
        // Starts hidden, so finding it active later means something switched it on.
        kit_not_money->SetActive(false);
        kit->Buy = kit_buy;
        kit->Fit = kit_fit;
        kit->NotMoney = kit_not_money;
        next_category = ButtonFor(s, "KitNextCategory", [this] { kit->NextTuningCategory(); });
        previous_category = ButtonFor(s, "KitPreviousCategory", [this] { kit->PreviousTuningCategory(); });
        next_part = ButtonFor(s, "KitNextPart", [this] { kit->NextTuningPart(); });
        previous_part = ButtonFor(s, "KitPreviousPart", [this] { kit->PreviousTuningPart(); });
        kit_back = ButtonFor(s, "KitBack", [this] { kit->Back(); });
    }

    // Wires the performance screen in the same way as the body-kit one. It has its own buttons and
    // labels but shares the clips, so a clip alone does not tell which screen played it.
    void BuildPerformanceScreen(Scene& s) {
        // Same order as the stage lists in BuildCars: engine, turbo, brake, clutch, N2O.
        perf->CategoryImage = {"EngineIcon", "TurboIcon", "BrakeIcon", "ClutchIcon", "N2OIcon"};
        perf->CategoryImageUI = category_now = &Widget<Image>(s, "StageCategory");
        perf->NextCategoryImageUI = category_next = &Widget<Image>(s, "StageCategoryNext");
        perf->PreviuosCategoryImageUI = category_before = &Widget<Image>(s, "StageCategoryBefore");
        perf->LevelText = level = &Widget<Text>(s, "Level");
        perf->PerformancePrice = stage_price = &Widget<Text>(s, "StagePrice");
        perf_money = &Widget<Text>(s, "StageMoney");
        perf_money->gameObject().AddComponent<MoneyLabel>();
        // All three objects are named "Slider", so reach them through the pointers and not by
        // name. The maximum lies far above any figure here (the largest base value is 1700, the
        // largest stage value 300), so the range does not limit what is shown.
        for (Slider** slider : {&torque, &hp, &brake}) {
            *slider = &Widget<Slider>(s, "Slider");
            (*slider)->maxValue = 100000.f;
        }
        perf->CarTorqueUI = torque;
        perf->CarHpUI = hp;
        perf->CarBrakeUI = brake;
        perf->ButtonSound = button_clip;
        perf->BuySound = buy_clip;
        perf->NotMoneySound = refuse_clip;
        perf->FitSound = fit_clips;
        buy_stage = ButtonFor(
            s, "StageBuy", [this] { perf->BuyPerformance(); }, &perf_buy);
        fit_stage = ButtonFor(
            s, "StageFit", [this] { perf->FitPerformance(); }, &perf_fit);
        perf_not_money = &s.CreateObject("StageNotMoney");
        perf_not_money->SetActive(false);
        perf->Buy = perf_buy;
        perf->Fit = perf_fit;
        perf->NotMoney = perf_not_money;
        next_stage_category = ButtonFor(s, "StageNextCategory", [this] { perf->NextCategory(); });
        previous_stage_category = ButtonFor(s, "StagePreviousCategory", [this] { perf->PreviousCategory(); });
        next_level = ButtonFor(s, "NextLevel", [this] { perf->NextLevel(); });
        previous_level = ButtonFor(s, "PreviousLevel", [this] { perf->PreviousLevel(); });
    }

    // The order matters: BuildCars and the two screen builders dereference cat, kit and perf, and
    // configure comes last so that it can override anything set up before it.
    void Build(Scene& s) {
        GameObject& root = s.CreateObject("Garage");
        audio = &root.AddComponent<AudioSource>();
        // Keeps the source quiet at start, so any playback comes from a later call.
        audio->playOnAwake = false;
        cat = &root.AddComponent<CarSelector>();
        kit = &root.AddComponent<TuningController>();
        perf = &root.AddComponent<PerformanceTuning>();
        cat->BodyScript = kit;
        cat->PerformanceScript = perf;
        next_car = ButtonFor(s, "NextCar", [this] { cat->Next(); });
        BuildCars(s);
        BuildBodyKitScreen(s);
        BuildPerformanceScreen(s);
        configure(s);
    }

    // The assertion leaves only this function when it fails, so the calling test would carry on.
    // On success one frame has run before the test looks at anything.
    void Boot() {
        engine.scenes().Register({"Garage", [this](Scene& s) { Build(s); }});
        ASSERT_TRUE(engine.Boot("Garage"));
        engine.Frame(1.f / 60);
    }
    PersistentStore& store() { return engine.store(); }

    // The entries of a category whose objects are all shown; the others must be all hidden.
    std::vector<int> ShownEntries(int car, keys::BodyPart part) const {
        // Returns entry indices in ascending order. With all four wheels of set 2 active and the
        // rest hidden the result is {2}; with one of the four hidden, the set is left out and the
        // test is marked as failed. Needs a booted scene, since parts is empty before.
        std::vector<int> shown;
        const auto& entries = parts[car][size_t(part)];
        for (size_t e = 0; e < entries.size(); ++e) {
            // Asks the parts themselves and not the model above them. Entries hold one or four
            // objects, so a count of zero cannot pass for a complete set.
            int active = 0;
            for (GameObject* o : entries[e]) active += o->activeSelf() ? 1 : 0;
            if (active == int(entries[e].size()))
                shown.push_back(int(e));
            else
                EXPECT_EQ(active, 0) << "a wheel set is shown only whole";
        }
        return shown;
    }
};

}  // namespace ts::testing_garage
