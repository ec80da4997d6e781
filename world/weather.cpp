/*
 * Decides at intervals whether it rains, and drives the emitter and sound to match. Start launches
 * an endless sequence that draws and then waits, while Update separately keeps the object near the
 * main camera. IsRaining holds the latest result for other components to read.
 */
#include "world/weather.h"

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace ts {

void Weather::Start() {
    StartSequence(ChangeWeather());
}

Sequence Weather::ChangeWeather() {
    for (;;) {
        Draw();
        // A zero or negative time would draw every frame; a tenth of a second keeps it sane.
        co_await Seconds(FadeTime > 0.1f ? FadeTime : 0.1f);
    }
}

// Each rainy draw picks a new rate, even if it was raining already. The flag is set whether or not
// an emitter or sound is assigned.
void Weather::Draw() {
    ++draws_;
    IsRaining = engine().random().Range(0, 2) == 1;
    if (IsRaining) {
        if (particles) {
            particles->looping = true;
            particles->rateOverTime =
                static_cast<float>(engine().random().Range(kMinRainRate, kMaxRainRate + 1));
            // Range leaves out its upper bound, hence the + 1 that lets 299 come up.
            particles->Play();
        }
        if (source) {
            source->loop = true;
            source->Play();
        }
    } else {
        if (particles) {
            particles->looping = false;
            particles->rateOverTime = 0.f;
            particles->Stop();
        }
        if (source) {
            source->loop = false;
            source->Stop();
        }
    }
}

void Weather::Update() {
    cam = Camera::Main(scene());
    if (!cam) return;
    // The offset is added along world axes; with no main camera the object stays where it was.
    transform().SetPosition(cam->transform().position() + offset);
}

std::string Weather::Describe() const {
    return Str("IsRaining=", IsRaining ? "true" : "false",
               " rate=", particles ? particles->rateOverTime : 0.f,
               " particles=", particles ? particles->particleCount() : 0, " draws=", draws_,
               " sound=", source && source->isPlaying() ? "true" : "false");
}

}  // namespace ts
