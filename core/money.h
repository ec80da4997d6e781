#pragma once
// The garage's money rules, shared by every screen that sells something: how a sum is shown, how a
// balance changes without wrapping, and how a purchase is paid from the one "Money" key.

#include <string>

namespace ts {
class PersistentStore;
}

namespace ts::money {

// "5000 $": prices and balances everywhere in the garage.
std::string Label(int amount);

// A balance pushed past the int range stops at its end instead of wrapping round: a huge cheat
// amount must never turn into a debt, nor a price taken from a debt into a fortune.
int Subtract(int balance, int price);
int Add(int balance, int amount);

// A balance equal to the price is enough.
inline bool CanAfford(int balance, int price) {
    return balance >= price;
}

// Pays `price` from the stored balance. The balance is read from the store at the moment of paying
// (with `fallback` while no "Money" is stored) rather than taken from a screen's cached copy: another
// screen may have spent or earned since that copy was read, and paying from a stale copy would undo
// its change. `balance` receives the balance after the attempt. False, with nothing stored, when the
// balance does not cover the price.
bool TryPay(PersistentStore& store, int& balance, int fallback, int price);

}  // namespace ts::money
