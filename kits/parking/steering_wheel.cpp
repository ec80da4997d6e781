#include "kits/parking/steering_wheel.h"

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"

namespace ts {

void SteeringWheel::Update() {
    const Input& in = engine().input();
    if (!held_) pointer_grab_ = false;  // let go by other input code
    if (in.GetMouseButtonDown(0) && Grab(in.mousePosition())) pointer_grab_ = true;
    if (pointer_grab_ && held_) {
        if (in.GetMouseButton(0)) {
            DragTo(in.mousePosition());
        } else {
            Release();
            pointer_grab_ = false;
        }
    }
    SpringBackFrame();
    // Only changes are fed: a wheel at rest leaves the axis to the keys.
    if (feedHorizontalAxis && value() != fed_) {
        fed_ = value();
        engine().input().FeedControlAxis("Horizontal", fed_);
    }
}

std::string SteeringWheel::Describe() const {
    return Str("value=", value(), " angle=", angle_, " held=", held_ ? 1 : 0);
}

}  // namespace ts
