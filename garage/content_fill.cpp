/*
 * Turns one GarageContent into the row lists of the catalogue, body-kit, performance and repair
 * screens, joining its prices and figures with scene objects handed in separately. Each fill
 * clears its list and appends one row per content entry in order, so a row's position is its car
 * index and a second run replaces rows instead of doubling them. The fills read only their
 * arguments and do not depend on each other's order. A missing model never drops a row, since that
 * would shift the indices after it.
 */
#include "garage/content_fill.h"

#include "garage/car_selector.h"
#include "garage/performance_tuning.h"
#include "garage/tuning_controller.h"
#include "garage/car_repair_system.h"

namespace ts {
namespace {

// Parts and stages are cast to array positions further down, so the build stops if a category
// table and its key count differ in length.
static_assert(kBodyKitCategories.size() == keys::kBodyPartCount);
static_assert(kStageCategories.size() == keys::kStageCount);

// A list shorter than the content gives null for the rest: with 2 models and 3 cars, car 2 still
// gets its row, without a model.
GameObject* ModelAt(const std::vector<GameObject*>& models, size_t index) {
    return index < models.size() ? models[index] : nullptr;
}

// The callable is tested before the call, so an empty one yields entries with prices and no
// objects.
std::vector<GameObject*> PartObjects(const PartModels& models, int car, keys::BodyPart part, int entry) {
    return models ? models(car, part, entry) : std::vector<GameObject*>{};
}

// The member pointer names the field that receives the object, letting one loop serve every part
// type that has a single object. The prices alone decide the entry count: three prices give
// entries 0 to 2, even where no object is found. Objects after the first are ignored.
template <typename Entry>
std::vector<Entry> Entries(const std::vector<int>& prices, const PartModels& models, int car,
                           keys::BodyPart part, Ref<GameObject> Entry::*object) {
    std::vector<Entry> entries;
    for (int i = 0; i < static_cast<int>(prices.size()); ++i) {
        Entry& entry = entries.emplace_back();
        entry.Price = prices[i];
        std::vector<GameObject*> objects = PartObjects(models, car, part, i);
        if (!objects.empty()) entry.*object = objects[0];
    }
    return entries;
}

std::vector<WheelsParts> WheelSets(const std::vector<int>& prices, const PartModels& models, int car) {
    std::vector<WheelsParts> sets;
    for (int i = 0; i < static_cast<int>(prices.size()); ++i) {
        WheelsParts& set = sets.emplace_back();
        set.Price = prices[i];
        std::vector<GameObject*> wheels = PartObjects(models, car, keys::BodyPart::Wheels, i);
        // Makes the four fixed reads below valid for a list of any length. Two wheels fill front
        // right and rear right and leave the left side null; a fifth is dropped.
        wheels.resize(4, nullptr);
        set.WheelFR = wheels[0];
        set.WheelRR = wheels[1];
        set.WheelFL = wheels[2];
        set.WheelRL = wheels[3];
    }
    return sets;
}

// The bonus lands in a different field per stage type, such as HP for the engine and BNM for the
// brakes, so the caller passes which one.
template <typename Stage>
std::vector<Stage> Stages(const std::vector<StageContent>& stages, float Stage::*bonus) {
    std::vector<Stage> out;
    for (const StageContent& s : stages) {
        Stage& stage = out.emplace_back();
        stage.price = s.price;
        stage.*bonus = s.bonus;
    }
    return out;
}

}  // namespace

void FillCatalogue(CarSelector& catalogue, const GarageContent& content,
                   const std::vector<GameObject*>& car_models) {
    catalogue.car.clear();
    for (size_t i = 0; i < content.cars.size(); ++i) {
        const CarContent& source = content.cars[i];
        CarSelector::Cars& row = catalogue.car.emplace_back();
        row.name = source.name;
        row.carObj = ModelAt(car_models, i);
        row.price = source.price;
        row.Torque = source.Torque;
        row.HorsePower = source.HorsePower;
        row.BrakeTorque = source.BrakeTorque;
    }
}

void FillBodyKits(TuningController& screen, const GarageContent& content, const PartModels& models) {
    using P = keys::BodyPart;
    screen.TuningCar.clear();
    for (size_t i = 0; i < content.body_kits.size(); ++i) {
        const BodyKitContent& kit = content.body_kits[i];
        const int car = static_cast<int>(i);
        // The spelled-out return type keeps this a reference into kit; plain auto would copy the
        // price list on each call.
        auto prices = [&kit](P part) -> const std::vector<int>& {
            return kit.prices[static_cast<size_t>(part)];
        };
        TuningCars& row = screen.TuningCar.emplace_back();
        row.CarName = kit.CarName;
        row.FrontBumpers =
            Entries(prices(P::FrontBumper), models, car, P::FrontBumper, &FrontBumperParts::FrontBumper);
        row.RearBumpers =
            Entries(prices(P::RearBumper), models, car, P::RearBumper, &RearBumperParts::RearBumper);
        row.SideSkirts = Entries(prices(P::SideSkirt), models, car, P::SideSkirt, &SideSkirtParts::SideSkirt);
        row.Hoods = Entries(prices(P::Hood), models, car, P::Hood, &HoodsParts::Hood);
        row.Roofs = Entries(prices(P::Roof), models, car, P::Roof, &RoofsParts::Roof);
        row.spoilers = Entries(prices(P::Spoiler), models, car, P::Spoiler, &SpoilersParts::Spoiler);
        row.Wheels = WheelSets(prices(P::Wheels), models, car);
    }
}

void FillPerformance(PerformanceTuning& screen, const GarageContent& content) {
    using PT = PerformanceTuning;
    using S = keys::Stage;
    screen.car.clear();
    for (size_t i = 0; i < content.performance.size(); ++i) {
        const PerformanceContent& perf = content.performance[i];
        auto stages = [&perf](S stage) -> const std::vector<StageContent>& {
            return perf.stages[static_cast<size_t>(stage)];
        };
        PT::Cars& row = screen.car.emplace_back();
        row.CarName = perf.CarName;
        row.CarEngine = Stages(stages(S::Engine), &PT::Engine::HP);
        row.CarTurbo = Stages(stages(S::Turbo), &PT::Turbo::NM);
        row.CarBrake = Stages(stages(S::Brake), &PT::Brake::BNM);
        row.CarN2O = Stages(stages(S::N2O), &PT::N2O::NM);
        row.CarClutch = Stages(stages(S::Clutch), &PT::Clutch::NM);
        // The performance list may be longer than the car list, and such extra rows keep their
        // default figures. The figures come from the content, not from the catalogue rows, which
        // the performance screen overwrites with upgraded values.
        if (i < content.cars.size()) {
            row.Torque = content.cars[i].Torque;
            row.HorsePower = content.cars[i].HorsePower;
            row.BrakeTorque = content.cars[i].BrakeTorque;
        }
    }
}

void FillRepair(CarRepairSystem& shop, const GarageContent& content,
                const std::vector<GameObject*>& damage_models) {
    shop.Car.clear();
    for (size_t i = 0; i < content.repair.size(); ++i) {
        CarRepairSystem::Cars& row = shop.Car.emplace_back();
        row.CarName = content.repair[i].CarName;
        row.DamagePrice.assign(content.repair[i].DamagePrice.begin(), content.repair[i].DamagePrice.end());
        row.Damage = ModelAt(damage_models, i);
    }
}

}  // namespace ts
