#pragma once
// The car-parking kit's direction indicator, on the player's car: the indicator lamps on the side of
// the car that faces a target blink, so the player can tell which way to turn, and an optional
// on-screen arrow points at the target relative to the car's heading.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/render/light.h"
#include "platform/ui/ui_rect.h"

namespace ts {

class DirectionIndicator : public Component {
  public:
    // The target's object: a Transform carries no life token of its own, so the reference watches
    // its object and a destroyed target reads as none.
    Ref<GameObject> target;
    std::vector<Ref<Light>> leftLights, rightLights;
    std::vector<Ref<GameObject>> leftLamps, rightLamps;  // emissive lamp bodies shown with the light
    float blinkInterval = 0.4f;                          // seconds between switching on and off
    // Shown while on with a target and turned about the screen normal (its object's local Z,
    // counter-clockwise positive as the player sees it) to point at the target; zero points
    // straight up the screen, the car's heading.
    Ref<UiRect> arrow;

    // Targets within this many degrees either side of the car's heading count as straight ahead.
    static constexpr float kStraightAheadDegrees = 10.f;

    void SetTarget(Transform* t);
    void SetOn(bool on);
    bool isOn() const { return on_; }
    // -1 the target lies to the left, +1 to the right, 0 straight ahead or no target.
    int side() const;
    // The target's bearing from the car's heading in degrees, -180..180, positive to the right; 0
    // without a target.
    float bearing() const;

    void Start() override;
    void Update() override;

  private:
    void Apply();

    bool on_ = false;
    bool lit_ = false;
    float phase_ = 0.f;  // seconds into the current blink phase
};

}  // namespace ts
