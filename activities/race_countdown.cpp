/*
 * Runs the race start as one sequence: Start holds the timer and the car, and Run later releases
 * both together at "GO!". phase_ tells other code how far it has come.
 */
#include "activities/race_countdown.h"

#include "core/scene_refs.h"
#include "platform/core/log.h"
#include "platform/core/sequence.h"

namespace ts {

void RaceCountdown::Start() {
    if (timer) timer->Hold();
    if (label) label->gameObject().SetActive(false);
    onHold.Invoke(true);
    StartSequence(Run());
}

Sequence RaceCountdown::Run() {
    // Without tips, or with tipsSeconds at zero or less, the count begins at once.
    if (tips && tipsSeconds > 0.f) {
        SetShown(clock, false);
        tips->Show(tips->title, tips->text, 0.f);
        co_await Seconds(tipsSeconds);
        tips->Close();
    }
    SetShown(clock, true);
    phase_ = Phase::Counting;
    if (label) label->gameObject().SetActive(true);
    // With from at 3 and stepSeconds at 1, "GO!" follows three seconds after the "3"; from at 0
    // goes straight to it.
    for (int n = from; n > 0; --n) {
        if (label) label->text = std::to_string(n);
        Beep(countClip);
        co_await Seconds(stepSeconds);
    }
    if (label) label->text = "GO!";
    Beep(goClip);
    if (timer) timer->Begin();
    onHold.Invoke(false);
    phase_ = Phase::Gone;
    co_await Seconds(goSeconds);
    if (label) label->gameObject().SetActive(false);
}

void RaceCountdown::Beep(const std::shared_ptr<AudioClip>& clip) {
    if (source && clip) source->PlayOneShot(clip);
}

std::string RaceCountdown::Describe() const {
    const char* phase = phase_ == Phase::Tips ? "tips" : (phase_ == Phase::Counting ? "counting" : "gone");
    return Str("RaceCountdown phase=", phase);
}

}  // namespace ts
