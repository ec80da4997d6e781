#pragma once
// The wallet: the one place that reads and writes the player's balance ("Money"). Every spender
// and earner in the game (shops, repair, race prizes, the money code, the pick-up) goes through it,
// so a fresh save reads the same starting money everywhere and no balance ever wraps round.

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

// What a fresh save holds: the catalogue's starting money.
inline constexpr int kStartMoney = 50000;

// The stored balance, or kStartMoney while no "Money" is stored.
int Balance(const PersistentStore& store);

// Adds `amount` (negative takes away) to the stored balance, saturating, and stores the result,
// which it returns.
int Earn(PersistentStore& store, int amount);

// Pays `price` from the stored balance. The balance is read from the store at the moment of paying
// rather than taken from a screen's cached copy: another screen may have spent or earned since that
// copy was read, and paying from a stale copy would undo its change. `balance` receives the balance
// after the attempt. False, with nothing stored, when the balance does not cover the price.
bool TryPay(PersistentStore& store, int& balance, int price);

}  // namespace ts::money
