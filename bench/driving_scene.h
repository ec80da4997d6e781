#pragma once
// A driving scene booted headless with every game scene registered (plus any the benchmark adds),
// settled, and the player's car turning at full throttle and full lock for as long as it runs.

#include <functional>
#include <string>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "scenes/game_scenes.h"

namespace ts::bench {

struct DrivingScene {
    Engine engine{EngineConfig{3}};
    bool ok = false;

    explicit DrivingScene(const std::string& scene, const std::function<void(Engine&)>& register_more = {}) {
        Log::SetEcho(false);
        RegisterGameScenes(engine);
        if (register_more) register_more(engine);
        if (!engine.Boot(scene)) return;
        const float dt = engine.time().fixedDeltaTime;
        for (int i = 0; i < 60; ++i) engine.Frame(dt);
        engine.input().FeedKey(KeyCode::W, true);
        engine.input().FeedKey(KeyCode::D, true);
        for (int i = 0; i < 120; ++i) engine.Frame(dt);
        ok = true;
    }
    void Frame() { engine.Frame(engine.time().fixedDeltaTime); }
};

}  // namespace ts::bench
