/*
 * Logs whatever enters, then acts on the "Bus" tag alone; either reference may be unset, and a
 * repeated entry makes the same calls again.
 */
#include "activities/licence_pass.h"

#include "activities/collider_tags.h"
#include "platform/core/log.h"

namespace ts {

void LicencePass::OnTriggerEnter(Collider& other) {
    Log::Info(Str(other.gameObject().name(), " (", other.TypeName(), ")"));
    if (!ColliderHasTag(other, "Bus")) return;
    Log::Info("OKKK");
    if (Bus) Bus->SetEngine(false);
    if (Licence) Licence->SetActive(true);
}

std::string LicencePass::Describe() const {
    return Str("licence=", Licence && Licence->activeSelf() ? "shown" : "hidden");
}

}  // namespace ts
