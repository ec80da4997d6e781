#include "activities/open_gate_traning.h"

#include "platform/core/log.h"

namespace ts {

void OpenGateTraning::Start() {
    anim = AnimatorOf(OpenDoorAnimator.get());
}

void OpenGateTraning::Kutta() {
    Log::Info("Mew");
    // The button may be pressed in the frame the scene appears, before Start.
    if (!anim) anim = AnimatorOf(OpenDoorAnimator.get());
    if (anim) anim->SetTrigger("Open");
}

}  // namespace ts
