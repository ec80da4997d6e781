#include "core/money.h"

#include "core/store_keys.h"
#include "platform/core/saturating.h"
#include "platform/store/persistent_store.h"

namespace ts::money {

std::string Label(int amount) {
    return std::to_string(amount) + " $";
}

int Subtract(int balance, int price) {
    return SaturatingSubtract(balance, price);
}
int Add(int balance, int amount) {
    return SaturatingAdd(balance, amount);
}

bool TryPay(PersistentStore& store, int& balance, int fallback, int price) {
    balance = store.ReadInt(keys::kMoney, fallback);
    if (!CanAfford(balance, price)) return false;
    balance = Subtract(balance, price);
    store.WriteInt(keys::kMoney, balance);
    return true;
}

}  // namespace ts::money
