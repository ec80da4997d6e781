// A car change in the garage: the catalogue steps to the next car and the body-kit and performance
// screens load it (bought flags, fitted entries, figures, showing and hiding every part object). Its
// baseline is the bare work underneath: composing and reading the same keys from the store. The
// content tables' load is measured against a plain parse of the same texts, without the checks.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "garage/content_fill.h"
#include "content/content_loader.h"
#include "garage/car_selector.h"
#include "scenes/driving/game_content.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "garage/performance_tuning.h"
#include "garage/tuning_controller.h"

namespace {

// Sets up a garage without real car models: a catalogue, a body-kit screen and a performance
// screen on one object, filled from the loaded content. BM_CarChange times stepping that
// catalogue, and its baseline makes the store reads directly on an identically built garage. The
// last two benchmarks need no garage and compare loading the content with merely parsing its JSON.
// Member initialisers load the content before the constructor body boots the scene, which Build
// depends on.
struct Garage {
    ts::Engine engine{ts::EngineConfig{1}};
    ts::GarageContent content = ts::LoadGarageContent(ts::BuiltCarModels());
    ts::CarSelector* cat = nullptr;

    Garage() {
        ts::Log::SetEcho(false);
        // The callback holds this, so the Garage has to stay at the same address for as long as
        // the engine may build the scene.
        engine.scenes().Register({"Garage", [this](ts::Scene& s) { Build(s); }});
        engine.Boot("Garage");
        engine.Frame(1.f / 60);
    }
    void Build(ts::Scene& s) {
        ts::GameObject& root = s.CreateObject("Garage");
        root.AddComponent<ts::AudioSource>().playOnAwake = false;
        cat = &root.AddComponent<ts::CarSelector>();
        auto& kit = root.AddComponent<ts::TuningController>();
        auto& perf = root.AddComponent<ts::PerformanceTuning>();
        cat->BodyScript = &kit;
        cat->PerformanceScript = &perf;
        std::vector<ts::GameObject*> models;
        // One empty object per car, in content order, so that models[car] below matches the car
        // index.
        for (const ts::CarContent& car : content.cars) models.push_back(&s.CreateObject(car.name));
        ts::FillCatalogue(*cat, content, models);
        ts::FillBodyKits(kit, content, [&](int car, ts::keys::BodyPart part, int) {
            std::vector<ts::GameObject*> objects;
            // A wheel entry gets four objects and any other part one, all parented to their car's
            // object.
            for (int i = 0; i < (part == ts::keys::BodyPart::Wheels ? 4 : 1); ++i)
                objects.push_back(&s.CreateObject("part", &models[car]->transform()));
            return objects;
        });
        ts::FillPerformance(perf, content);
        // One slot per body part and per stage, so an index by either enum stays in range.
        kit.CategoryImage.resize(ts::keys::kBodyPartCount);
        perf.CategoryImage.resize(ts::keys::kStageCount);
    }
};

void BM_CarChange(benchmark::State& state) {
    Garage garage;
    for (auto _ : state) {
        garage.cat->Next();
        benchmark::DoNotOptimize(garage.cat->CarSelected);
    }
}
BENCHMARK(BM_CarChange);

// The keys one car change reads, composed and read the same way.
void BM_CarChangeStoreReadsBaseline(benchmark::State& state) {
    Garage garage;
    const ts::GarageContent& content = garage.content;
    ts::PersistentStore& store = garage.engine.store();
    int car = 0;
    for (auto _ : state) {
        // The step comes before the reads, so the first pass uses car 1 if there are several, and
        // the last car wraps to 0. The list must not be empty, since its size is the divisor.
        car = (car + 1) % static_cast<int>(content.cars.size());
        int sum = store.ReadInt(ts::keys::kMoney, 0) * 3;
        const std::string& kit_name = content.body_kits[car].CarName;
        for (int part = 0; part < ts::keys::kBodyPartCount; ++part) {
            const auto p = static_cast<ts::keys::BodyPart>(part);
            // Each part costs one read per price plus one for the selection, so four prices make
            // five reads. Bought flags are keyed by the car's name but the selection by its index,
            // and composing each key is part of the measured work.
            for (int i = 0; i < static_cast<int>(content.body_kits[car].prices[part].size()); ++i)
                sum += store.ReadInt(ts::keys::PartBought(kit_name, p, i), 0);
            sum += store.ReadInt(ts::keys::PartSelected(car, p), 0);
        }
        const std::string& perf_name = content.performance[car].CarName;
        for (int stage = 0; stage < ts::keys::kStageCount; ++stage) {
            const auto s = static_cast<ts::keys::Stage>(stage);
            // Stages follow the same pattern, with the name taken from the performance table
            // rather than the body-kit one.
            for (int i = 0; i < static_cast<int>(content.performance[car].stages[stage].size()); ++i)
                sum += store.ReadInt(ts::keys::StageUnlocked(perf_name, s, i), 0);
            sum += store.ReadInt(ts::keys::StageSelected(car, s), 0);
        }
        float figures = store.ReadFloat(ts::keys::EngineStats(perf_name), 1.f) +
                        store.ReadFloat(ts::keys::TurboStats(perf_name), 1.f) +
                        store.ReadFloat(ts::keys::BrakeStats(perf_name), 1.f);
        // Without these two uses the compiler could discard the sums and some of the work behind
        // them.
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(figures);
    }
}
BENCHMARK(BM_CarChangeStoreReadsBaseline);

void BM_LoadBuiltInContent(benchmark::State& state) {
    for (auto _ : state) {
        // The content is built and freed within each iteration, so the timing covers the release
        // as well, as it does for the parsed document in the baseline.
        ts::GarageContent content = ts::LoadGarageContent(ts::BuiltCarModels());
        benchmark::DoNotOptimize(content.cars.data());
    }
}
BENCHMARK(BM_LoadBuiltInContent);

void BM_ParseBuiltInJsonBaseline(benchmark::State& state) {
    for (auto _ : state) {
        for (std::string_view file :
             {ts::kCarsFile, ts::kBodyKitsFile, ts::kPerformanceFile, ts::kRepairFile}) {
            // The dereference relies on each of the four names having a built-in text, and parse
            // throws if a text is malformed.
            nlohmann::json document = nlohmann::json::parse(*ts::BuiltInContentFile(file));
            benchmark::DoNotOptimize(document.size());
        }
    }
}
BENCHMARK(BM_ParseBuiltInJsonBaseline);

}  // namespace

BENCHMARK_MAIN();
