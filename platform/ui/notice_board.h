#pragma once
// Shows the engine's notices (save problems the player must see) for a few seconds each, as boxes
// along the top of the screen drawn through ImmediateGui. The app makes it at start-up with
// engine.System<NoticeBoard>(), so notices show in every scene, with or without widgets.

#include <vector>

#include "platform/engine/engine_system.h"

namespace ts {

class Engine;
struct Notice;

class NoticeBoard : public EngineSystem {
  public:
    static constexpr double kShowSeconds = 6.0;
    static constexpr double kFadeSeconds = 0.5;  // the last part of kShowSeconds
    static constexpr int kMaxShown = 4;

    explicit NoticeBoard(Engine& engine);

    // The notices to show now, oldest first (at most kMaxShown, the newest ones).
    std::vector<const Notice*> Shown() const;

    // After ImmediateGui has cleared its list for the frame.
    int Order() const override { return 1000; }
    void Render() override;

  private:
    Engine& engine_;
};

}  // namespace ts
