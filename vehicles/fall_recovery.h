#pragma once
// Puts the player's car back on the road when it cannot go on: fallen below the world, out of the
// drivable area for a moment, lying on its roof or side, or stuck with its wheels off the ground
// and not moving, each for a few seconds. The car comes back at rest, facing along the road, at
// the place `placeFor` gives (the last checkpoint on a track, the nearest street in the city) or,
// without one, where it started; a short notice says so.

#include <functional>
#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/ui/text.h"

namespace ts {

class FallRecovery : public Component {
  public:
    struct Place {
        glm::vec3 position{0.f};
        float yaw = 0.f;  // degrees about up, the way the road runs
        std::string what = "start";  // for the scene dump ("Checkpoint2", "street")
    };

    float lowestHeight = -8.f;      // below this the car has fallen off the world
    float upsideDownSeconds = 3.f;  // on its roof (or side) this long
    float stuckSeconds = 4.f;       // fewer than two wheels on the ground and not moving, this long
    float outsideSeconds = 1.5f;    // out of the drivable area this long
    // The drivable area in x and z, a rectangle round `areaCentre`; no half size: no bounds.
    glm::vec2 areaCentre{0.f}, areaHalfSize{0.f};
    // Where a car at `from`, heading `yaw`, goes back to; none (or no answer): its start.
    std::function<std::optional<Place>(glm::vec3 from, float yaw)> placeFor;
    Ref<Text> notice;  // shown for noticeSeconds after a recovery
    std::string noticeText = "Back on the road";
    float noticeSeconds = 2.5f;
    int recoveries = 0;
    std::string lastPlace;  // `what` of the place of the last recovery

    // Where the car goes back to without a placeFor; taken from the car when first seen unless set.
    void SetStart(glm::vec3 position, float yaw);
    // Puts the car back now (also what the automatic checks do).
    void Recover();

    void Update() override;
    std::string Describe() const override;

  private:
    GameObject* Car() const;
    bool Outside(glm::vec3 at) const;

    bool has_start_ = false;
    Place start_;
    float upside_down_for_ = 0.f, stuck_for_ = 0.f, outside_for_ = 0.f, notice_left_ = 0.f;
};

}  // namespace ts
