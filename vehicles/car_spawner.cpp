#include "vehicles/car_spawner.h"

#include "core/scene_refs.h"
#include "core/store_keys.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/ui/modal_panel.h"
#include "platform/ui/ui_system.h"

namespace ts {

void CarSpawner::Start() {
    ObjToSpawn = engine().store().ReadInt(keys::kCarSelected, 0);
    SpawnPoint = &gameObject();
    if (ObjSelected.empty()) {
        Log::Error("CarSpawner: no cars to spawn");
        return;
    }
    int index = ObjToSpawn;
    if (index < 0 || index >= static_cast<int>(ObjSelected.size())) {
        // A save from a build with more cars, or an edited one: drive the first car rather than none.
        Log::Warn(Str("CarSpawner: stored car ", ObjToSpawn, " is not one of the ", ObjSelected.size(),
                      " cars; spawning car 0"));
        index = 0;
    }
    GameObject* car = engine().templates().Instantiate(ObjSelected[index], scene());
    if (!car) return;
    car->transform().SetPositionAndRotation(SpawnPoint->transform().position(),
                                            SpawnPoint->transform().rotation());
    spawned_ = car;
    spawned_index_ = index;
}

void CarSpawner::Update() {
    // The gamepad's pause button pauses and resumes as the key does. A panel over the pause menu (its
    // settings) answers first: Escape closes that panel in the interface, and the pause waits.
    const Input& in = engine().input();
    // The player's pause key, also when it was changed on the pause menu's Controls page.
    PauseKeyCode = in.binding(Action::Pause).key;
    if (!in.GetKeyDown(PauseKeyCode) && !in.GetActionDown(Action::Pause)) return;
    if (const UiSystem* ui = engine().FindSystem<UiSystem>())
        if (const ModalPanel* top = ui->TopModal(); top && (!PauseUI || &top->gameObject() != PauseUI.get()))
            return;
    PauseTheGame();
}

void CarSpawner::PauseTheGame() {
    // The menu may have been closed by other means (its Resume button): follow what is shown.
    if (PauseUI) IsGamePaused = PauseUI->activeSelf();
    IsGamePaused = !IsGamePaused;
    SetShown(PauseUI, IsGamePaused);
}

void CarSpawner::Back(std::string lev) {
    engine().scenes().LoadScene(lev);
}

}  // namespace ts
