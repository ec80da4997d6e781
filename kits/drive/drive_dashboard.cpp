#include "kits/drive/drive_dashboard.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"

namespace ts {

std::string DriveDashboard::SpeedText(float kmh) {
    return std::to_string(std::lround(std::abs(kmh))) + " Km/h";
}

std::string DriveDashboard::GearText(int gear) {
    if (gear < 0) return "R";
    if (gear == 0) return "N";
    return std::to_string(gear);
}

void DriveDashboard::Update() {
    if (!car)
        if (GameObject* player = gameObject().scene().FindWithTag("Player"))
            car = player->GetComponent<DriveController>();
    if (!car) return;
    // A car put away (the player aboard a ferry or a boat) has no speed to show, only a stale one.
    if (!car->gameObject().activeInHierarchy()) {
        if (speed) speed->text.clear();
        if (gear) gear->text.clear();
        return;
    }
    if (speed) speed->text = SpeedText(car->speedKmh());
    if (gear) gear->text = GearText(car->gear());
}

}  // namespace ts
