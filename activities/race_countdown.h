#pragma once
// The start of a race: the tips for a few seconds (the clock hidden, so they never cover it), then
// "3", "2", "1" a second apart with a beep each and "GO!" with a higher one. The player's car is
// held from the start to "GO!" (onHold true, then false) and the race clock starts on "GO!".
// All on the game clock, so a paused world pauses the countdown too.

#include <memory>
#include <string>

#include "activities/race_timer.h"
#include "kits/notify/notification.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/event.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/ui/text.h"

namespace ts {

class RaceCountdown : public Component {
  public:
    Ref<Notification> tips;  // opened at the start, closed when the count begins
    float tipsSeconds = 3.f;
    Ref<GameObject> clock;  // hidden while the tips show
    Ref<Timer> timer;       // started on "GO!"
    Ref<Text> label;        // the count, large in the middle of the screen
    Ref<AudioSource> source;
    std::shared_ptr<AudioClip> countClip, goClip;
    int from = 3;
    float stepSeconds = 1.f;
    float goSeconds = 0.8f;  // "GO!" stays this long
    Event<bool> onHold;      // true: the car takes no input; false: it is the player's

    bool counting() const { return phase_ == Phase::Counting; }
    bool gone() const { return phase_ == Phase::Gone; }

    void Start() override;
    std::string Describe() const override;

  private:
    enum class Phase { Tips, Counting, Gone };
    Sequence Run();
    void Beep(const std::shared_ptr<AudioClip>& clip);

    Phase phase_ = Phase::Tips;
};

}  // namespace ts
