#include "core/money.h"

#include <cstdint>
#include <limits>

#include "core/store_keys.h"
#include "platform/store/persistent_store.h"

namespace ts::money {
namespace {
int Saturate(int64_t value) {
    constexpr int64_t kMin = std::numeric_limits<int>::min();
    constexpr int64_t kMax = std::numeric_limits<int>::max();
    return static_cast<int>(value < kMin ? kMin : value > kMax ? kMax : value);
}
}  // namespace

std::string Label(int amount) {
    return std::to_string(amount) + " $";
}

int Subtract(int balance, int price) {
    return Saturate(int64_t{balance} - int64_t{price});
}
int Add(int balance, int amount) {
    return Saturate(int64_t{balance} + int64_t{amount});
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
    balance = Balance(store);
    if (!CanAfford(balance, price)) return false;
    balance = Subtract(balance, price);
    store.WriteInt(keys::kMoney, balance);
    return true;
}

}  // namespace ts::money
