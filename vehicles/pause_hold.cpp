#include "vehicles/pause_hold.h"

#include "core/scene_refs.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"

namespace ts {

bool PauseHold::WorldHeld(const Engine& engine) {
    return engine.time().timeScale <= 0.f;
}

void PauseHold::Toggle() {
    SetShown(menu, !(menu && menu->activeInHierarchy()));
}

void PauseHold::Update() {
    if (!useKeys) return;
    if (engine().input().GetActionDown(Action::Pause)) Toggle();
}

// After every Update, so a menu opened this frame holds the next physics step already.
void PauseHold::LateUpdate() {
    const bool open = menu && menu->activeInHierarchy();
    if (open != holding_) Hold(open);
}

// A scene left from the pause menu (Restart, Garage) must not take the hold with it.
void PauseHold::OnDisable() {
    if (holding_) Hold(false);
}

void PauseHold::Hold(bool on) {
    Time& time = engine().time();
    if (on) {
        resume_scale_ = time.timeScale > 0.f ? time.timeScale : 1.f;
        time.timeScale = 0.f;
    } else {
        time.timeScale = resume_scale_;
    }
    holding_ = on;
}

std::string PauseHold::Describe() const {
    return Str("PauseHold holding=", holding_ ? "true" : "false");
}

}  // namespace ts
