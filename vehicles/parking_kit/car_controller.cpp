/*
 * Applies each held drive or turn key to the object's transform in turn, so opposite keys held
 * together cancel out.
 */
#include "vehicles/parking_kit/car_controller.h"

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/transform.h"
#include "platform/input/input.h"

namespace ts {

void CarController::Update() {
    const Input& input = engine().input();
    const float step = TuningSpeed + CarMaxSpeed;
    const float turn = TuningBrake + CarBrakeTorque;
    Transform& t = transform();
    // Moving comes before turning, so a step follows the heading the object had before this
    // frame's rotation; with the defaults a step is 0 + 0.1.
    if (input.GetKey(KeyCode::W)) t.SetPosition(t.position() + t.forward() * -step);
    if (input.GetKey(KeyCode::S)) t.SetPosition(t.position() + t.forward() * step);
    if (input.GetKey(KeyCode::A)) t.Rotate({0.f, -turn, 0.f});
    if (input.GetKey(KeyCode::D)) t.Rotate({0.f, turn, 0.f});
}

std::string CarController::Describe() const {
    return Str("CarController CarMaxSpeed=", CarMaxSpeed, " CarBrakeTorque=", CarBrakeTorque,
               " TuningSpeed=", TuningSpeed, " TuningBrake=", TuningBrake);
}

}  // namespace ts
