#include "vehicles/ui_dashboard.h"

#include <cmath>

#include "core/scene_refs.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"

namespace ts {

void UIdashboard::Update() {
    // A car spawned after the interface was built is found by its tag.
    if (!controller)
        if (GameObject* player = gameObject().scene().FindWithTag("Player"))
            controller = player->GetComponent<SmartCarController>();
    if (controller) SetText(speed, Format(controller->Speed));
}

std::string UIdashboard::Format(float speed_kmh) {
    return std::to_string(std::lround(speed_kmh)) + " Km/h";
}

}  // namespace ts
