/*
 * Builds a fresh intent from the input state on each call and keeps nothing between calls, so
 * every caller sees the controls as they are when it asks.
 */
#include "kits/driver/player_driver.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"

namespace ts {

DriveIntent PlayerDriver::Intent() const {
    const Input& input = engine().input();
    const float pedals = std::clamp(input.GetAxis("Vertical"), -1.f, 1.f);
    DriveIntent intent;
    intent.throttle = std::max(pedals, 0.f);
    // One axis serves both pedals, so at most one is pressed: -0.4 gives throttle 0 and brake 0.4.
    intent.brake = std::max(-pedals, 0.f);
    intent.steer = std::clamp(input.GetAxis("Horizontal"), -1.f, 1.f);
    intent.handbrake = input.GetAction(Action::Handbrake);
    intent.gearUp = input.GetActionDown(Action::GearUp);
    intent.gearDown = input.GetActionDown(Action::GearDown);
    return intent;
}

std::string PlayerDriver::Describe() const {
    const DriveIntent i = Intent();
    return Str("PlayerDriver throttle=", i.throttle, " brake=", i.brake, " steer=", i.steer,
               " handbrake=", i.handbrake ? "true" : "false");
}

}  // namespace ts
