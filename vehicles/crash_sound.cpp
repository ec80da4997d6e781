/*
 * Answers a trigger contact with a random clip and an optional event, after ruling out colliders
 * on the car's own Rigidbody.
 */
#include "vehicles/crash_sound.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace ts {

namespace {
Rigidbody* BodyOf(const GameObject& object) {
    return object.GetComponentInParent<Rigidbody>();
}
}  // namespace

void CrashSound::Start() {
    if (!source)
        if (auto* own = GetComponent<AudioSource>()) source = own;
}

void CrashSound::OnTriggerEnter(Collider& other) {
    // Without clips the whole crash is skipped, so onCrash is not raised either, even with
    // UseShake on.
    if (crashs.empty()) return;
    Rigidbody* own = BodyOf(gameObject());
    if (own && other.attachedRigidbody() == own) return;
    if (source) {
        source->clip = crashs[engine().random().Range(0, static_cast<int>(crashs.size()))];
        source->Play();
    }
    if (UseShake) onCrash.Invoke();
}

}  // namespace ts
