#include "activities/checkpoint.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/physics/collider.h"

namespace ts {

void Checkpoint::Awake() {
    man = gameObject().GetComponentInParent<CheckpointManager>();
}

void Checkpoint::Start() {
    if (!trans) trans = &transform();
    sizeTemp = trans->localScale().y;
    StepHeight();
    StartSequence(Pulse());
}

void Checkpoint::OnEnable() {
    // Hiding ends the pulse for good; a checkpoint shown again pulses again.
    if (started()) StartSequence(Pulse());
}

void Checkpoint::Update() {
    StepHeight();
}

Sequence Checkpoint::Pulse() {
    co_await Seconds(delayTime);
    for (;;) {
        sizeTemp = state ? minSize : maxSize;
        state = !state;
        co_await Seconds(delayTime);
    }
}

void Checkpoint::StepHeight() {
    if (!trans) return;
    glm::vec3 scale = trans->localScale();
    scale.y += (sizeTemp - scale.y) * std::min(1.f, engine().time().deltaTime * speed);
    trans->SetLocalScale(scale);
}

void Checkpoint::OnTriggerEnter(Collider& other) {
    // Several colliders of one car may enter in the same step: only the first passes it.
    if (!man || !gameObject().activeInHierarchy() || !other.BelongsToTag("Player")) return;
    man->NextCheckpoint();
    gameObject().SetActive(false);
}

}  // namespace ts
