/*
 * Pins down how money is formatted, added and paid, and how a list index is stepped. The balance
 * tests run against an in-memory store: a payment reads the balance from it, writes back what is
 * left and reports the result through its out parameter. Many expected values sit at the int
 * limits, where plain arithmetic would overflow.
 */
#include "core/money.h"

#include <gtest/gtest.h>

#include <climits>

#include "core/store_keys.h"
#include "core/wrap_step.h"
#include "platform/store/persistent_store.h"

namespace ts {
namespace {

TEST(Money, LabelIsTheDecimalFollowedByTheSign) {
    EXPECT_EQ(money::Label(5000), "5000 $");
    EXPECT_EQ(money::Label(0), "0 $");
    EXPECT_EQ(money::Label(-20), "-20 $");
}

TEST(Money, BalancesSaturateInsteadOfWrapping) {
    EXPECT_EQ(money::Add(INT_MAX - 5, 500000), INT_MAX);
    EXPECT_EQ(money::Subtract(INT_MIN + 1, 10), INT_MIN);
    // 10 minus INT_MIN is 2147483658, past INT_MAX, and negating INT_MIN on its own already
    // overflows an int.
    EXPECT_EQ(money::Subtract(10, INT_MIN), INT_MAX);
    EXPECT_EQ(money::Subtract(300, 120), 180);
}

TEST(Money, TryPayReadsTheStoredBalanceAndStoresWhatIsLeft) {
    auto store = PersistentStore::InMemory();
    int balance = -1;
    EXPECT_TRUE(money::TryPay(*store, balance, 50000)) << "a fresh save holds the starting money";
    EXPECT_EQ(balance, 0);
    EXPECT_EQ(store->ReadInt(keys::kMoney, -1), 0);
    store->WriteInt(keys::kMoney, 99);
    EXPECT_FALSE(money::TryPay(*store, balance, 100));
    // A refusal still refreshes the out parameter: it held 0 from the first payment and now shows
    // the stored 99.
    EXPECT_EQ(balance, 99);
    EXPECT_EQ(store->ReadInt(keys::kMoney, -1), 99);
}

TEST(Money, EarningStartsFromTheStartingMoneyAndSaturates) {
    auto store = PersistentStore::InMemory();
    EXPECT_EQ(money::Balance(*store), 50000);
    EXPECT_EQ(store->ReadInt(keys::kMoney, -1), -1) << "reading stores nothing";
    EXPECT_EQ(money::Earn(*store, 5000), 55000);
    EXPECT_EQ(store->ReadInt(keys::kMoney, -1), 55000);
    EXPECT_EQ(money::Earn(*store, INT_MAX), INT_MAX);
    store->WriteInt(keys::kMoney, INT_MIN + 3);
    // A negative amount lowers the balance, so the lower limit has to hold here too.
    EXPECT_EQ(money::Earn(*store, -10), INT_MIN);
}

TEST(WrapStep, StepsRoundBothEndsAndKeepsStoredIndicesInTheList) {
    struct Case {
        int index, delta, count, expected;
    };
    // An index outside the list is wrapped as well: 9 + 1 = 10, and 10 mod 4 is 2. A count of 0
    // yields 0, with no division by zero.
    for (Case c : {Case{0, -1, 4, 3}, Case{3, +1, 4, 0}, Case{1, +1, 4, 2}, Case{0, -1, 1, 0},
                   Case{0, +1, 1, 0}, Case{0, +1, 0, 0}, Case{0, -1, 0, 0}, Case{9, +1, 4, 2}})
        EXPECT_EQ(WrapStep(c.index, c.delta, c.count), c.expected)
            << c.index << " " << c.delta << " " << c.count;
    EXPECT_EQ(IndexOrFirst(3, 4), 3);
    EXPECT_EQ(IndexOrFirst(4, 4), 0);
    EXPECT_EQ(IndexOrFirst(-1, 4), 0);
    EXPECT_EQ(IndexOrFirst(0, 0), 0);
}

}  // namespace
}  // namespace ts
