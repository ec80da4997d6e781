#pragma once
// Split times: the race clock at each checkpoint against the best run's clock at the same one,
// shown for two seconds on the notice label ("−0.42" in green when ahead, "+1.05" in red when
// behind). The best run's splits are kept with the best time, under "<track>BestSplits"; the
// finish keeps this run's splits when it sets a new best time and lists them on its panel.
//
// It listens from its Awake, like the finish, so it must sit on an object active at the start.

#include <string>
#include <string_view>
#include <vector>

#include "activities/checkpoint_manager.h"
#include "activities/race_timer.h"
#include "platform/engine/component.h"
#include "platform/ui/text.h"

namespace ts {

class SplitTimes : public Component {
  public:
    Ref<CheckpointManager> manager;
    Ref<Timer> timer;
    Ref<Text> label;
    Ref<GameObject> notice;  // shown with the split, hidden after it (none: the label's own object)
    int trackIndex = 0;
    float showSeconds = 2.f;
    glm::vec4 aheadColor{0.35f, 0.9f, 0.4f, 1.f};
    glm::vec4 behindColor{0.95f, 0.3f, 0.25f, 1.f};

    // This run's clock at each checkpoint passed so far, and the best run's (empty when there is
    // none, or when the stored one does not fit this track's checkpoints).
    const std::vector<float>& splits() const { return splits_; }
    const std::vector<float>& bestSplits() const { return best_; }

    // The difference to the best run rounded to hundredths: "−0.42", "+1.05", "0.00" for a tie.
    static std::string FormatDelta(float delta);
    // "12.340,25.100" and back; a text that is not such a list (edited, damaged) decodes as empty.
    static std::string Encode(const std::vector<float>& splits);
    static std::vector<float> Decode(std::string_view text);

    // Stores this run's splits as the best run's (the finish calls it on a new best time).
    void KeepAsBest();
    // One line per checkpoint: number, clock, and the difference to the best run when there is one.
    std::string Listing() const;

    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    void Passed(int checkpoint);
    GameObject* Shown() const;

    std::vector<float> splits_;
    std::vector<float> best_;
    float shown_for_ = 0.f;
};

}  // namespace ts
