/*
 * Keeps the balance under one store key: earning and paying both read it afresh, compute with
 * saturating arithmetic and write the result back.
 */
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

int Balance(const PersistentStore& store) {
    return store.ReadInt(keys::kMoney, kStartMoney);
}

int Earn(PersistentStore& store, int amount) {
    const int balance = Add(Balance(store), amount);
    store.WriteInt(keys::kMoney, balance);
    return balance;
}

bool TryPay(PersistentStore& store, int& balance, int price) {
    // Set before the check, so a refused payment still refreshes the caller's copy.
    balance = Balance(store);
    if (!CanAfford(balance, price)) return false;
    // With 5000 stored, a price of 5000 leaves 0, while 5001 has already been refused.
    balance = Subtract(balance, price);
    store.WriteInt(keys::kMoney, balance);
    return true;
}

}  // namespace ts::money
