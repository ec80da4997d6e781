#pragma once
// The interface of a driving scene: touch pedals and the speed, the pause menu (resume, restart,
// garage) and the loading overlay for leaving; and over it, on a track, the race's clock,
// progress and finish panel.

#include <string>

#include "core/loading_screen.h"
#include "platform/core/ref.h"
#include "platform/engine/game_object.h"
#include "presentation/button_sound.h"

namespace ts {

class CarSpawner;
class CheckpointManager;
class Scene;

struct DrivingHud {
    Ref<GameObject> canvas;
    Ref<GameObject> controls;  // pedals and speed; hidden when the car is not the player's to drive
    Ref<GameObject> pause;     // the pause menu's backdrop (the spawner shows and hides it)
    Ref<GameObject> pauseBox;  // where more pause-menu buttons go
    Ref<LoadingScreen> loading;
    Ref<ButtonSound> clicks;  // the scene's click sounds (every button is bound to them)
    // Leaves for `scene_name` through the loading overlay.
    void Go(const std::string& scene_name) const;
};

DrivingHud BuildDrivingHud(Scene& scene, CarSpawner& spawner);
// A pop-up with the keys for a few seconds when the scene starts ("DrivingTips").
void AddDrivingTips(Scene& scene, std::string title, std::string text);
void BuildRaceHud(Scene& scene, CarSpawner& spawner, CheckpointManager& checkpoints, int track_index);

}  // namespace ts
