#pragma once
// The ghost of a best run: a catalogue car as the garage dressed it (body kit, paint, livery),
// see-through, casting no shadow, with no rigid body, no colliders and no lamps, so it touches
// nothing and no trigger counts it. A ReplayDriver drives it on the given clock and its tail lamps
// glow when the run braked.
//
//   GhostCar        the BuildCar tree, not tagged; ReplayDriver and GhostLook on it
//     Body ... WheelFL ...

#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "kits/driver/drive_recording.h"
#include "platform/engine/component.h"
#include "platform/render/material.h"

namespace ts {

class GameObject;
class Scene;

// Makes every material under its object a see-through copy, once the car's loaders have dressed it,
// and lights the tail lamps for the brake.
class GhostLook : public Component {
  public:
    float opacity = 0.42f;
    // Every colour leans this far towards a pale blue and glows faintly, so a ghost reads as one
    // whatever its paint: a black car at 42 % is only a darker patch of road.
    Color pale{0.72f, 0.84f, 1.f, 1.f};
    float paleShare = 0.55f;
    Color glow{0.10f, 0.14f, 0.20f, 1.f};
    // Near the camera it fades away: a ghost the player has left behind passes between the chase
    // camera and the car, and must not hide the car. Gone within `fadeNear` m, whole from `fadeFar`.
    float fadeNear = 4.f, fadeFar = 10.f;
    // Over the player's car it fades too: two copies of one body in one place flicker where their
    // surfaces meet (at the start line, or a run driven the same way). Gone within `overlapNear` m.
    float overlapNear = 1.5f, overlapFar = 5.f;
    Color brakeGlow{2.4f, 0.12f, 0.06f, 1.f};  // the tail lamps' emission while braking

    void SetBrakeLights(bool on);
    // The share of `opacity` shown now (1 away from the camera).
    float fade() const { return fade_; }
    bool brakeLights() const { return brake_; }
    // Materials turned so far: the car's parts, lenses and rims.
    int turned() const { return static_cast<int>(ghosts_.size()); }
    const std::vector<std::shared_ptr<Material>>& tailLamps() const { return tail_lamps_; }

    void LateUpdate() override;

  private:
    void Apply();
    void Fade();

    std::vector<std::shared_ptr<Material>> ghosts_;  // the see-through copies made (kept alive, so
    std::unordered_set<const Material*> made_;        // no other material takes one's address)
    // The copy made of each material: parts that share a material share its copy, so the merge
    // still draws them together.
    std::unordered_map<const Material*, std::shared_ptr<Material>> copy_of_;
    std::vector<std::shared_ptr<Material>> originals_;  // kept alive for the same reason
    std::vector<float> own_alpha_;  // each copy's alpha before the ghost's opacity
    std::vector<std::shared_ptr<Material>> tail_lamps_;
    Ref<GameObject> camera_, player_;
    float fade_ = 1.f;
    Color tail_glow_{0.f};
    bool brake_ = false;
};

// Builds the ghost of car `car_index` (a bad index builds car 0) driving `recording` on `clock`.
GameObject& BuildGhostCar(Scene& scene, int car_index, std::shared_ptr<const DriveRecording> recording,
                          std::function<float()> clock);

}  // namespace ts
