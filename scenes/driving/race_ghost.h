#pragma once
// The race's ghost: the best run of the track, driven again by a see-through copy of its car from
// the start line, on the race clock.
//
// At the start it reads the switch ("GhostShown", on when absent) and the ghost of this track for
// the player's car, else the fastest ghost of the track with another car. A damaged, truncated,
// foreign or newer file is logged once and the race runs without it. The pause menu's "Ghost: On"
// / "Ghost: Off" button shows and hides it at once and keeps the choice. It also hands the player's
// car to the recorder, whose run becomes the next ghost when it sets a new best time.

#include <string>

#include "activities/ghost_file.h"
#include "activities/ghost_recorder.h"
#include "activities/race_timer.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/ui/text.h"

namespace ts {

class CarSpawner;
class CheckpointManager;
class Scene;
struct DrivingHud;

class RaceGhost : public Component {
  public:
    Ref<CarSpawner> spawner;
    Ref<Timer> timer;
    Ref<GhostRecorder> recorder;
    Ref<Text> switchLabel;  // the pause menu button's caption
    std::string track;      // the track's scene name
    uint32_t course = 0;

    bool shown() const { return shown_; }
    // Shows or hides the ghost now and keeps the choice for the next races.
    void SetShown(bool on);
    void Toggle() { SetShown(!shown_); }
    GameObject* ghostCar() const { return ghost_car_.get(); }
    // The run the ghost drives, when there is one.
    const GhostRun* run() const { return run_ ? &*run_ : nullptr; }

    void Start() override;
    std::string Describe() const override;

  private:
    void ShowSwitch();
    std::optional<GhostRun> FindRun(int car);

    bool shown_ = true;
    std::optional<GhostRun> run_;
    Ref<GameObject> ghost_car_;
};

// The race's recorder, its ghost and the pause menu's switch for it (under the menu's other buttons).
RaceGhost& AddRaceGhost(Scene& scene, const DrivingHud& hud, CarSpawner& spawner, CheckpointManager& checkpoints,
                        int track_index);

}  // namespace ts
