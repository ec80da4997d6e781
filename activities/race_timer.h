#pragma once
// The race clock: minutes, seconds and hundredths since the race scene started (or since Begin,
// when a race start holds it first), on a label.

#include <string>

#include "platform/engine/component.h"
#include "platform/ui/text.h"

namespace ts {

class Timer : public Component {
  public:
    Ref<Text> timerLabel;
    float timecount = 0.f;  // seconds since the start, frozen by Stop
    float starttime = 0.f;  // game clock at the start
    int fraction = 0;       // hundredths
    int minutes = 0;
    int seconds = 0;
    bool running = true;

    // The reading at this very moment (timecount is the last frame's); the frozen time once stopped.
    float Now() const;
    // Freezes the clock at this moment (the finish).
    void Stop();
    // Shows 00 : 00 : 00 and waits for Begin (a countdown before the race).
    void Hold();
    // Starts counting from zero now.
    void Begin();

    // "01 : 15 : 45" for 75.456 s: minutes, seconds and hundredths, at least two digits each
    // (minutes grow past 99). Negative or not-a-number reads as zero.
    static std::string Format(float seconds);

    void Start() override;
    void Update() override;

  private:
    void Show();

    bool held_ = false;
};

}  // namespace ts
