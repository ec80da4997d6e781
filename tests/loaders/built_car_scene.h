#pragma once
// A headless engine with built cars (BuildCar trees), for the loaders' tests.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/meshes/asset_textures.h"
#include "assets/meshes/car_builder.h"
#include "platform/engine/engine.h"

namespace ts::testing {

struct BuiltCarScene {
    explicit BuiltCarScene(uint64_t seed = 5, std::filesystem::path data_dir = {})
        : engine(Config(seed, std::move(data_dir))) {
        // The livery pictures are large and never changed by the loaders: made once per test run.
        static const std::vector<std::shared_ptr<Texture>> liveries = [] {
            Resources scratch;
            return LiveryTextures(scratch);
        }();
        for (const std::shared_ptr<Texture>& livery : liveries)
            engine.resources().Add<Texture>(livery->name, livery);
    }

    // Builds the scene with `build` (which builds its cars with Car()), then runs `frames` frames.
    void Boot(std::function<void(Scene&)> build, int frames = 2) {
        engine.scenes().Register({"Road", std::move(build)});
        engine.Boot("Road");
        Frames(frames);
    }
    GameObject& Car(Scene& s, int index) {
        // Generating a car's meshes takes seconds in a debug build; every engine of the test run
        // shares one set per model (BuildCar never changes them).
        static std::map<int, std::shared_ptr<CarMeshSet>> made;
        std::shared_ptr<CarMeshSet>& meshes = made[index];
        if (!meshes) meshes = std::make_shared<CarMeshSet>(BuildCarMeshSet(index));
        Resources& resources = s.engine().resources();
        const std::string key = "CarMeshes/" + CarModelAt(index).name;
        if (!resources.Load<CarMeshSet>(key)) resources.Add<CarMeshSet>(key, meshes);
        GameObject& car = BuildCar(s, index);
        cars.push_back(&car);
        return car;
    }
    void Frames(int n, float dt = 1.f / 60) {
        for (int i = 0; i < n; ++i) engine.Frame(dt);
    }

    Engine engine;
    std::vector<GameObject*> cars;

  private:
    static EngineConfig Config(uint64_t seed, std::filesystem::path data_dir) {
        EngineConfig config{seed};
        config.data_dir = std::move(data_dir);
        return config;
    }
};

}  // namespace ts::testing
