#include "vehicles/city/ferry_issue.h"

#include "platform/core/log.h"

namespace ts {

void FerryIssue::OnTriggerEnter(Collider&) {
    if (Player) Player->transform().SetParent(&transform());
    Log::Info("Meww");
}

void FerryIssue::OnTriggerExit(Collider&) {
    // Only let go of a player this deck carries: it may have been handed to another parent since.
    if (Player && Player->transform().parent() == &transform()) Player->transform().SetParent(nullptr);
}

}  // namespace ts
