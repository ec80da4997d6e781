/*
 * Refreshes the countdown and coin texts each frame and opens the matching panel when the level
 * ends. A pass advances the stored level first, so the reload behind that panel's button picks up
 * the new one.
 */
#include "scenes/parking/parking_hud.h"

#include <cmath>

#include "core/store_keys.h"
#include "kits/parking/parking_progress.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"

namespace ts {

void ParkingHud::Start() {
    if (!level) return;
    level->onPassed.AddListener([this] { ShowComplete(); });
    level->onFailed.AddListener([this](std::string reason) { ShowFailed(reason); });
}

void ParkingHud::Update() {
    if (timer && level) {
        // Rounded up: 59.2 s left reads 1:00, and 0:00 shows only once no time is left.
        const int left = static_cast<int>(std::ceil(level->timeLeft()));
        timer->text = Str(left / 60, ":", left % 60 < 10 ? "0" : "", left % 60);
    }
    if (coins) coins->text = Str(engine().store().ReadInt(keys::kCoins, 0), " coins");
}

void ParkingHud::ShowComplete() {
    parking::AdvanceLevel(engine().store(), level->level, levelCount);
    if (completeText)
        completeText->text =
            Str("Level ", level->level + 1, " parked!  +", level->reward, " coins  +", level->xp, " XP");
    if (completePanel) completePanel->SetActive(true);
}

void ParkingHud::ShowFailed(const std::string& reason) {
    if (failedText) failedText->text = reason;
    if (failedPanel) failedPanel->SetActive(true);
}

}  // namespace ts
