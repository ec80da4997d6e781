#pragma once
// Puts the player's car back on the road when it cannot go on: fallen below the world, out of the
// drivable area for a moment, lying on its roof or side, or stuck with its wheels off the ground
// and not moving, each for a few seconds, or sunk in deep water (over its wheels' hubs) for a
// moment; shallow water only holds it back. The car comes back at rest, facing along the road, at
// the place `placeFor` gives (the last checkpoint on a track, the nearest street in the city) or,
// without one, where it started; a short notice says so.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/ui/text.h"

namespace ts {

class WheelCollider;

class FallRecovery : public Component {
  public:
    struct Place {
        glm::vec3 position{0.f};
        float yaw = 0.f;  // degrees about up, the way the road runs
        std::string what = "start";  // for the scene dump ("Checkpoint2", "street")
        std::string notice;          // what the notice says there; empty: noticeText
    };

    float lowestHeight = -8.f;      // below this the car has fallen off the world
    float upsideDownSeconds = 3.f;  // on its roof (or side) this long
    float stuckSeconds = 4.f;       // fewer than two wheels on the ground and not moving, this long
    float outsideSeconds = 1.5f;    // out of the drivable area this long
    // The drivable area in x and z, a rectangle round `areaCentre`; no half size: no bounds.
    glm::vec2 areaCentre{0.f}, areaHalfSize{0.f};
    // Water a car cannot drive through: a rectangle in x and z round `centre`, its surface at `surface`.
    struct Water {
        glm::vec2 centre{0.f}, halfSize{0.f};
        float surface = 0.f;
    };
    std::vector<Water> waters;
    float deepWaterSeconds = 1.2f;  // sunk over the hubs this long
    float waterDrag = 2.5f;         // per second, for a car in water up to its hubs; deeper holds harder
    // A car this says floats (the amphibious car as a boat) is never held back or recovered by water.
    std::function<bool(const GameObject& car)> afloat;
    // Where a car at `from`, heading `yaw`, goes back to; none (or no answer): its start.
    std::function<std::optional<Place>(glm::vec3 from, float yaw)> placeFor;
    Ref<Text> notice;  // shown for noticeSeconds after a recovery
    std::string noticeText = "Back on the road";  // unless the place has its own
    float noticeSeconds = 2.5f;
    int recoveries = 0;
    float waterDepth = 0.f;  // how far the car's lowest tyre is under water now, metres (0: dry)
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
    const Water* WaterAt(glm::vec3 at) const;
    // Holds back a car in water; says whether it is sunk over its hubs.
    bool Wade(GameObject& car, float dt);

    ChildComponents<WheelCollider> wheels_;
    bool has_start_ = false;
    Place start_;
    float upside_down_for_ = 0.f, stuck_for_ = 0.f, outside_for_ = 0.f, sunk_for_ = 0.f, notice_left_ = 0.f;
};

}  // namespace ts
