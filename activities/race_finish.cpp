#include "activities/race_finish.h"

#include <cmath>

#include "core/store_keys.h"
#include "platform/engine/engine.h"

namespace ts {
namespace {

constexpr const char* kGarageScene = "Garage";

void Show(const Ref<Text>& label, std::string text) {
    if (label) label->text = std::move(text);
}

void SetShown(const Ref<GameObject>& object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

}  // namespace

void RaceFinish::Awake() {
    if (!manager) return;
    // The manager may outlive this UI, so the listener checks that the finish still exists.
    Ref<RaceFinish> self = this;
    manager->onFinished.AddListener([self] {
        if (self) self->Finish();
    });
}

void RaceFinish::Finish() {
    if (shown_) return;
    shown_ = true;
    if (timer) {
        timer->Stop();
        finish_time_ = timer->timecount;
    }
    PersistentStore& store = engine().store();
    const std::string key = keys::TrackBestTime(trackIndex);
    // Zero or below is no record: a store edited by hand or a run that never timed.
    const float stored = store.ReadFloat(key, 0.f);
    const bool has_best = std::isfinite(stored) && stored > 0.f;
    new_best_ = finish_time_ > 0.f && (!has_best || finish_time_ < stored);
    if (new_best_) store.WriteFloat(key, finish_time_);
    const float best = new_best_ ? finish_time_ : has_best ? stored : 0.f;

    Show(TimeText, Timer::Format(finish_time_));
    Show(BestTimeText, "Best " + (best > 0.f ? Timer::Format(best) : std::string("--")));
    if (NewBestText) SetShown(&NewBestText->gameObject(), new_best_);
    for (const Ref<GameObject>& object : hideOnFinish) SetShown(object, false);
    SetShown(panel, true);
}

void RaceFinish::Restart() {
    Go(engine().scenes().activeSceneName());
}

void RaceFinish::BackToGarage() {
    Go(kGarageScene);
}

void RaceFinish::Go(std::string scene_name) {
    if (loading) {
        StartSequence(loading->LoadScene(std::move(scene_name)));
        return;
    }
    engine().scenes().LoadScene(scene_name);
}

}  // namespace ts
