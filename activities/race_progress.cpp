/*
 * Redraws the label from the manager's counter each frame, then turns the arrow, or hides it when
 * no checkpoint is due.
 */
#include "activities/race_progress.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "core/scene_refs.h"

namespace ts {

std::string RaceProgress::Format(int passed, int count) {
    if (count <= 0) return "";
    if (passed >= count) return "Finish";
    return "Checkpoint " + std::to_string(std::max(passed, 0) + 1) + " / " + std::to_string(count);
}

void RaceProgress::LateUpdate() {
    if (!manager) return;
    SetText(label, Format(manager->currentCheckpoint, manager->count()));
    if (!arrow) return;
    const int due = manager->currentCheckpoint;
    GameObject* gate = due >= 0 && due < manager->count() ? manager->checkpoints[static_cast<size_t>(due)].get()
                                                          : nullptr;
    if (manager->finished() || !gate) {
        arrow->SetActive(false);
        return;
    }
    const glm::vec3 to = gate->transform().position() - arrow->transform().position();
    // Straight above or below the gate there is no heading, so the arrow keeps its last one.
    if (to.x * to.x + to.z * to.z < 1e-6f) return;
    // Measured from +z towards +x: a gate due +x gives 90 degrees.
    arrow->transform().SetEulerAngles({0.f, glm::degrees(std::atan2(to.x, to.z)), 0.f});
}

}  // namespace ts
