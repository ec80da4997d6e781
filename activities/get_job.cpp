#include "activities/get_job.h"

#include "activities/collider_tags.h"
#include "platform/core/log.h"

namespace ts {

void GetJob::Start() {
    if (GetJobButton) GetJobButton->SetActive(false);
    anim = AnimatorOf(OpenDoorAnimator.get());
}

void GetJob::OnTriggerEnter(Collider& other) {
    // Leaving again does not take the button away: the offer stands until it is taken.
    if (!ColliderHasTag(other, "Player")) return;
    Log::Info("OK");
    if (GetJobButton) GetJobButton->SetActive(true);
}

void GetJob::OpenDoor() {
    Log::Info("Mew");
    if (anim) anim->SetTrigger("Open");
    if (GetJobButton) GetJobButton->SetActive(false);
}

void GetJob::OpenGate() {
    OpenDoor();
}

void GetJob::CloseDoor() {
    if (anim) anim->SetTrigger("Close");
}

std::string GetJob::Describe() const {
    return Str("offered=", GetJobButton && GetJobButton->activeSelf() ? "true" : "false");
}

}  // namespace ts
