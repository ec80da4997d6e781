#pragma once
// The end of a race, on the track's UI: when the last checkpoint is passed the clock stops, a
// faster time than the stored best becomes the new best, and the finish panel shows both times.
// With a par time the race also scores (1000 at par, more when faster) and keeps the best score
// under "<track>TrackScore"; finishing pays `prize` into the stored money, and a new best time
// `bestBonus` on top.
//
// It listens from its Awake, so it must sit on an object that is active when the scene starts (the
// canvas, say), not on the hidden panel itself, whose components only wake once it is shown.

#include <vector>

#include "activities/checkpoint_manager.h"
#include "activities/ghost_recorder.h"
#include "activities/race_timer.h"
#include "activities/split_times.h"
#include "core/loading_screen.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/ui/text.h"

namespace ts {

class RaceFinish : public Component {
  public:
    Ref<CheckpointManager> manager;
    Ref<Timer> timer;
    Ref<GameObject> panel;  // hidden until the finish
    Ref<Text> TimeText, BestTimeText, NewBestText;
    Ref<Text> ScoreText, RewardText;
    Ref<SplitTimes> splits;  // none: the race keeps no splits
    Ref<Text> SplitsText;    // the run's splits against the best run's
    Ref<GhostRecorder> ghost;  // none: the race keeps no ghost; else a new best time keeps the run's
    int trackIndex = 0;
    float parSeconds = 0.f;                     // 0: the race keeps no score
    int prize = 0;                              // money for finishing
    int bestBonus = 0;                          // money on top for a new best time
    std::vector<Ref<GameObject>> hideOnFinish;  // the driving controls, the pause menu
    Ref<LoadingScreen> loading;                 // none: scenes load at once

    // What the finish found: the race's time and whether it beat the stored best.
    float finishTime() const { return finish_time_; }
    bool newBest() const { return new_best_; }
    int score() const { return score_; }
    int reward() const { return reward_; }
    // 1000 × par / time, rounded, at most kMaxScore; 0 without a par or a time.
    static int ScoreFor(float time, float par);
    static constexpr int kMaxScore = 99999;
    bool shown() const { return shown_; }

    void Restart();
    void BackToGarage();
    // Runs the finish now; the manager's onFinished calls it.
    void Finish();

    void Awake() override;

  private:
    void Go(std::string scene_name);

    bool shown_ = false;
    bool new_best_ = false;
    float finish_time_ = 0.f;
    int score_ = 0;
    int reward_ = 0;
};

}  // namespace ts
