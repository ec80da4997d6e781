#pragma once
// The interface of a driving scene: touch pedals and the speed, the pause menu (resume, restart,
// garage, settings) and the loading overlay for leaving; and over it, on a track, the race's clock,
// progress and finish panel.

#include <functional>
#include <string>

#include "activities/control_tips.h"
#include "core/loading_screen.h"
#include "platform/core/ref.h"
#include "platform/engine/game_object.h"
#include "platform/ui/text.h"
#include "presentation/button_sound.h"

namespace ts {

class CarSpawner;
class Notification;
class PauseHold;
class CheckpointManager;
class Scene;

struct DrivingHud {
    Ref<GameObject> canvas;
    Ref<GameObject> controls;  // pedals and speed; hidden when the car is not the player's to drive
    Ref<GameObject> pause;     // the pause menu's backdrop (the spawner shows and hides it)
    Ref<GameObject> pauseBox;  // where more pause-menu buttons go
    Ref<LoadingScreen> loading;
    Ref<ButtonSound> clicks;  // the scene's click sounds (every button is bound to them)
    Ref<Text> notice;         // a short message among the notices ("RecoveryText"), hidden
    // Leaves for `scene_name` through the loading overlay.
    void Go(const std::string& scene_name) const;
};

DrivingHud BuildDrivingHud(Scene& scene, CarSpawner& spawner);

// The pause menu over `canvas` ("PauseMenu": "PAUSED", Resume, Restart, Garage, Settings with the
// Controls page inside; a pause button in the top left corner), the same in every driving scene,
// hidden until opened, with the PauseHold that holds the world while it
// shows. `go` leaves for a scene by name. `toggle` opens and closes it (a car spawner's); without
// one, the hold's own keys (Escape, the gamepad's Start) and buttons do.
struct PauseMenu {
    Ref<GameObject> menu, box;
    Ref<PauseHold> hold;
};
PauseMenu BuildPauseMenu(Scene& scene, GameObject& canvas, std::function<void(const std::string&)> go,
                         std::function<void()> toggle = {});
// A pop-up with the keys as bound ("DrivingTips", kept to the bindings by its ControlTips), shown
// for a few seconds when the scene starts unless `openAtStart` is off (a race start shows it
// before its countdown).
Notification& AddDrivingTips(Scene& scene, std::string title, TipsText tips, bool openAtStart = true);
// The race's clock, progress, finish panel and start: the driving tips (`tips_title`, `tips`; none
// when they are empty) show among the HUD's notices before the 3-2-1 countdown, which holds the car
// and starts the clock on "GO!".
DrivingHud BuildRaceHud(Scene& scene, CarSpawner& spawner, CheckpointManager& checkpoints, int track_index,
                        std::string tips_title = {}, TipsText tips = {});

}  // namespace ts
