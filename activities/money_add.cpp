/*
 * Pays on the first entry by any collider, then sets IsColided so that later entries return at
 * once.
 */
#include "activities/money_add.h"

#include "core/money.h"
#include "core/store_keys.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"

namespace ts {

void MoneyAdd::OnTriggerEnter(Collider&) {
    if (IsColided) return;
    Log::Info("Ok");
    if (SucessCanvas) SucessCanvas->SetActive(true);
    PersistentStore& store = engine().store();
    // Read before Earn changes the store, so the first label shows the balance without the grant.
    PlayerMoney = money::Balance(store);
    if (currentmoneytext) currentmoneytext->text = money::Label(PlayerMoney);
    moneyToAdd = money::Earn(store, kGrant);
    if (totalmoneytext) totalmoneytext->text = money::Label(moneyToAdd);
    Log::Info("Money");
    IsColided = true;
}

std::string MoneyAdd::Describe() const {
    return Str("IsColided=", IsColided ? "true" : "false", " PlayerMoney=", PlayerMoney,
               " moneyToAdd=", moneyToAdd);
}

}  // namespace ts
