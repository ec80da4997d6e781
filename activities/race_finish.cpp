/*
 * Turns the end of a race into stored records, money and a filled panel, once per component. The
 * manager's event reaches Finish, which stops the clock, decides against the stored best whether
 * this run is a new one, and from that derives what to store, pay and show. Restart and
 * BackToGarage then leave through Go, which picks the loading screen or a direct load.
 */
#include "activities/race_finish.h"

#include <limits>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/money.h"
#include "core/scene_names.h"
#include "core/store_keys.h"
#include "platform/engine/engine.h"

namespace ts {
namespace {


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
    // A second call would count the race and pay the prize again.
    if (shown_) return;
    shown_ = true;
    if (timer) {
        // Stop moves timecount to the finish moment, so it is read only afterwards. Without a
        // timer the time stays 0, which earns no best, score or money.
        timer->Stop();
        finish_time_ = timer->timecount;
    }
    PersistentStore& store = engine().store();
    const int finished = std::max(store.ReadInt(keys::kRacesFinished, 0), 0);
    store.WriteInt(keys::kRacesFinished, finished == std::numeric_limits<int>::max() ? finished : finished + 1);
    const std::string key = keys::TrackBestTime(trackIndex);
    // Zero or below is no record: a store edited by hand or a run that never timed.
    const float stored = store.ReadFloat(key, 0.f);
    const bool has_best = std::isfinite(stored) && stored > 0.f;
    new_best_ = finish_time_ > 0.f && (!has_best || finish_time_ < stored);
    // Listed against the old best before a new best replaces it.
    if (splits) Show(SplitsText, splits->Listing());
    if (new_best_) store.WriteFloat(key, finish_time_);
    if (new_best_ && splits) splits->KeepAsBest();
    if (new_best_ && ghost) ghost->KeepAsBest(finish_time_);
    const float best = new_best_ ? finish_time_ : has_best ? stored : 0.f;

    score_ = ScoreFor(finish_time_, parSeconds);
    if (score_ > 0) {
        const std::string score_key = keys::TrackScore(trackIndex);
        if (score_ > store.ReadInt(score_key, 0)) store.WriteInt(score_key, score_);
    }
    // A prize of 500 and a bonus of 200 pay 700 on a new best and 500 otherwise; negative settings
    // count as 0.
    reward_ = finish_time_ > 0.f ? money::Add(std::max(prize, 0), new_best_ ? std::max(bestBonus, 0) : 0) : 0;
    if (reward_ > 0) money::Earn(store, reward_);
    Show(ScoreText, score_ > 0 ? "Score " + std::to_string(score_) : std::string());
    Show(RewardText, reward_ > 0 ? "+" + money::Label(reward_) : std::string());

    Show(TimeText, Timer::Format(finish_time_));
    Show(BestTimeText, "Best " + (best > 0.f ? Timer::Format(best) : std::string("--")));
    if (NewBestText) SetShown(&NewBestText->gameObject(), new_best_);
    for (const Ref<GameObject>& object : hideOnFinish) SetShown(object, false);
    SetShown(panel, true);
}

int RaceFinish::ScoreFor(float time, float par) {
    // The negated comparisons also turn away NaN.
    if (!(time > 0.f) || !(par > 0.f) || !std::isfinite(time) || !std::isfinite(par)) return 0;
    const double score = std::round(1000.0 * static_cast<double>(par) / static_cast<double>(time));
    // Capped before the cast, since a tiny time can give a score no int holds. Par 60 gives 1200
    // for 50 s and 800 for 75 s.
    return score >= kMaxScore ? kMaxScore : static_cast<int>(score);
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
