/*
 * Drives the cheat console and the money pick-up inside a small engine. Each fixture registers a
 * scene whose builder fills the fixture's pointers, boots it and runs one frame before the test
 * body. The Console tests send keys and field text through frames, while the Pickup tests call the
 * trigger handler directly. Both then compare the stored money, read with -1 as the default so
 * that a missing key cannot pass for a balance.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "activities/cheat_controller.h"
#include "activities/money_add.h"
#include "core/store_keys.h"
#include "platform/engine/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/ui/input_field.h"

namespace ts {
namespace {

// The console on an always-active object, its hidden panel with the input field, and the hidden
// menu panel it can reveal; "Other" is a scene the erase code can reload.
struct Console : ::testing::Test {
    Engine engine{EngineConfig{6}};
    CheatController* cheats = nullptr;
    GameObject *panel = nullptr, *menu = nullptr;
    InputField* field = nullptr;

    void SetUp() override {
        engine.scenes().Register(
            {"Test", [this](Scene& s) {
                 GameObject& canvas = s.CreateObject("CheatCanvas");
                 panel = &s.CreateObject("CheatConsole", &canvas.transform());
                 field = &s.CreateObject("CheatField", &panel->transform()).AddComponent<InputField>();
                 panel->SetActive(false);
                 menu = &s.CreateObject("CheatMenu", &canvas.transform());
                 menu->SetActive(false);
                 cheats = &canvas.AddComponent<CheatController>();
                 cheats->CheatUI = panel;
                 cheats->CheatField = field;
                 cheats->MenuCanvas = menu;
                 cheats->SceneToReload = "";
             }});
        engine.scenes().Register({"Other", [](Scene& s) { s.CreateObject("Elsewhere"); }});
        ASSERT_TRUE(engine.Boot("Test"));
        engine.Frame(1.f / 60);
    }
    void Frame() { engine.Frame(1.f / 60); }
    // Holds Left Ctrl and the toggle key through one frame and releases both in a second. The
    // frame after the release lets the next Chord count as a new press, so two calls in a row open
    // the console and close it again.
    void Chord() {
        engine.input().FeedKey(KeyCode::LeftControl, true);
        engine.input().FeedKey(cheats->ToggleKey, true);
        Frame();
        engine.input().FeedKey(cheats->ToggleKey, false);
        engine.input().FeedKey(KeyCode::LeftControl, false);
        Frame();
    }
    // Writes the text straight into the field, without a change notification, then presses Return
    // for one frame and releases it in the next. Nothing here checks that the console is open, so
    // a test can also try a code against a closed one.
    void Enter(const std::string& code) {
        field->SetTextWithoutNotify(code);
        engine.input().FeedKey(KeyCode::Return, true);
        Frame();
        engine.input().FeedKey(KeyCode::Return, false);
        Frame();
    }
};

TEST_F(Console, TheChordOpensTheConsoleAndFirstRevealsTheMenuAndClosingEmptiesTheField) {
    EXPECT_FALSE(panel->activeSelf());
    // The toggle key alone, without Left Ctrl, does nothing.
    engine.input().FeedKey(cheats->ToggleKey, true);
    Frame();
    // The key goes up again here so that the Chord below starts with it released.
    engine.input().FeedKey(cheats->ToggleKey, false);
    Frame();
    EXPECT_FALSE(cheats->Enabled);

    Chord();
    EXPECT_TRUE(cheats->Enabled);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(menu->activeSelf()) << "the first opening reveals the menu";
    // Leftover text gives the closing something to clear; a field that was empty anyway would
    // prove nothing.
    field->SetTextWithoutNotify("half typed");
    Chord();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(menu->activeSelf()) << "the menu is independent of the console";
}

TEST_F(Console, TheMoneyCodeTurnsAStored1000Into6000AndClosesTheConsole) {
    engine.store().WriteInt(keys::kMoney, 1000);
    Chord();
    Enter("CashWantMore");
    EXPECT_EQ(engine.store().ReadInt(keys::kMoney, -1), 6000);
    // PlayerMoney keeps the balance read before the payment: 1000 here, while the store already
    // holds 1000 + 5000 = 6000.
    EXPECT_EQ(cheats->PlayerMoney, 1000);
    EXPECT_FALSE(cheats->Enabled);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(field->text(), "");
}

// A fresh save holds the garage's starting money, so the code adds to it instead of replacing it.
TEST_F(Console, OnAFreshSaveTheMoneyCodeAddsToTheStartingMoney) {
    Chord();
    Enter("CashWantMore");
    // No money was written beforehand, so the 50000 comes from the starting balance and 50000 +
    // 5000 is stored. A result of -1 would mean that the sum never reached the store.
    EXPECT_EQ(engine.store().ReadInt(keys::kMoney, -1), 55000);
    EXPECT_EQ(cheats->PlayerMoney, 50000);
}

// Adding 5000 to INT_MAX - 10 would overflow a signed int, which C++ leaves undefined. The balance
// is held at INT_MAX instead, so just 10 of the 5000 arrive.
TEST_F(Console, MoneyAddedToANearFullBalanceStopsAtTheLargestInteger) {
    engine.store().WriteInt(keys::kMoney, INT_MAX - 10);
    Chord();
    Enter("CashWantMore");
    EXPECT_EQ(engine.store().ReadInt(keys::kMoney, -1), INT_MAX);
}

// The same text and key press that pay out in an open console leave the 1000 as it was, because no
// Chord came first.
TEST_F(Console, ReturnWithTheConsoleClosedChecksNothing) {
    engine.store().WriteInt(keys::kMoney, 1000);
    Enter("CashWantMore");
    EXPECT_EQ(engine.store().ReadInt(keys::kMoney, -1), 1000);
}

TEST_F(Console, TheEraseCodeEmptiesTheStoreAndStaysWhenNoSceneIsNamed) {
    engine.store().WriteInt(keys::kMoney, 1000);
    engine.store().WriteInt("3CarUnlocked", 1);
    engine.store().WriteString("Plate_Text3", "ZNK");
    Chord();
    Enter("ClearAllMyProgress");
    // Each read uses a default that differs from the value written above, so getting the default
    // back shows that the key is gone. The three keys cover money, a car unlock and a string, so
    // erasing the money alone would fail.
    EXPECT_EQ(engine.store().ReadInt(keys::kMoney, -1), -1);
    EXPECT_EQ(engine.store().ReadInt("3CarUnlocked", -1), -1);
    EXPECT_EQ(engine.store().ReadString("Plate_Text3", "none"), "none");
    EXPECT_FALSE(cheats->Enabled);
    EXPECT_EQ(engine.activeScene().name(), "Test");
}

TEST_F(Console, TheEraseCodeLoadsTheNamedScene) {
    // The name is set after the scene was built, so the controller has to read it when the code is
    // entered and not keep a copy from its start.
    cheats->SceneToReload = "Other";
    Chord();
    Enter("ClearAllMyProgress");
    // The builder of "Other" refills none of the fixture's pointers, so after the load the test
    // looks at the engine alone and no longer at cheats, panel or field.
    EXPECT_EQ(engine.activeScene().name(), "Other");
}

// Codes match exactly; anything else, however close or odd, changes nothing but the field's text.
TEST_F(Console, TextThatIsNoCodeAnswersNotLuckyAndChangesNothing) {
    engine.store().WriteInt(keys::kMoney, 1000);
    Chord();
    // One Chord serves the whole loop because a miss leaves the console open. Enter overwrites the
    // previous answer with the new text, so finding kNoMatch afterwards shows that this round was
    // answered too.
    for (const std::string text : {"cashwantmore", "CashWantMore ", " ClearAllMyProgress", "",
                                   "CashWantMore; ClearAllMyProgress", "$(rm -rf /)", "\xff\xfe broken"}) {
        Enter(text);
        EXPECT_EQ(field->text(), CheatController::kNoMatch) << text;
        EXPECT_TRUE(cheats->Enabled) << text;
    }
    // Pressing Return again on the answer itself is one more miss, not a code.
    Enter(CheatController::kNoMatch);
    EXPECT_EQ(field->text(), CheatController::kNoMatch);
    EXPECT_EQ(engine.store().ReadInt(keys::kMoney, -1), 1000);
    EXPECT_TRUE(menu->activeSelf());
}

TEST_F(Console, TheProbeAnswersAndTheMenuCodeTogglesTheMenu) {
    Chord();
    Enter("ProbeInput :P");
    EXPECT_EQ(field->text(), CheatController::kProbeAnswer);
    EXPECT_TRUE(cheats->Enabled);
    // The first opening revealed the menu, so the flag starts true; the first ShowMainPage hides
    // the menu and the second shows it. Unlike the money and erase codes, this one leaves the
    // console open, which is why the second Enter needs no new Chord.
    ASSERT_TRUE(cheats->CanvasEnabled);
    Enter("ShowMainPage");
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_FALSE(cheats->CanvasEnabled);
    Enter("ShowMainPage");
    EXPECT_TRUE(menu->activeSelf());
    EXPECT_TRUE(cheats->Enabled);
}

// The pick-up with its hidden success panel and balance labels; "Test" can be loaded again.
struct Pickup : ::testing::Test {
    Engine engine{EngineConfig{7}};
    MoneyAdd* pay = nullptr;
    GameObject* panel = nullptr;
    Text *before = nullptr, *after = nullptr;
    BoxCollider* visitor = nullptr;

    void SetUp() override {
        // The builder runs again on every load of "Test", so panel, pay, visitor and the labels
        // then point at the new scene's objects.
        engine.scenes().Register({"Test", [this](Scene& s) {
                                      panel = &s.CreateObject("MoneySuccess");
                                      before =
                                          &s.CreateObject("Before", &panel->transform()).AddComponent<Text>();
                                      after =
                                          &s.CreateObject("After", &panel->transform()).AddComponent<Text>();
                                      panel->SetActive(false);
                                      pay = &s.CreateObject("Pickup").AddComponent<MoneyAdd>();
                                      pay->SucessCanvas = panel;
                                      pay->currentmoneytext = before;
                                      pay->totalmoneytext = after;
                                      // The visitor has neither a tag nor a rigidbody and is still
                                      // paid for: the pick-up does not ask who touched it.
                                      visitor = &s.CreateObject("Anything").AddComponent<BoxCollider>();
                                  }});
        ASSERT_TRUE(engine.Boot("Test"));
        engine.Frame(1.f / 60);
    }
    int Money() { return engine.store().ReadInt(keys::kMoney, -1); }
};

TEST_F(Pickup, AnEmptyBalanceGets500000OnceAndShowsBothBalances) {
    engine.store().WriteInt(keys::kMoney, 0);
    pay->OnTriggerEnter(*visitor);
    // The second contact pays nothing, so the balance is 500000 and not 1000000, and the labels
    // still show the first payment.
    pay->OnTriggerEnter(*visitor);
    EXPECT_EQ(Money(), 500000);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(before->text, "0 $");
    EXPECT_EQ(after->text, "500000 $");
}

TEST_F(Pickup, ItPaysAgainAfterTheSceneIsLoadedAgain) {
    engine.store().WriteInt(keys::kMoney, 1000);
    pay->OnTriggerEnter(*visitor);
    ASSERT_TRUE(engine.scenes().LoadScene("Test"));
    engine.Frame(1.f / 60);
    EXPECT_FALSE(panel->activeSelf()) << "the new scene's panel";
    pay->OnTriggerEnter(*visitor);
    pay->OnTriggerEnter(*visitor);
    // One payment per load: 1000 + 500000 = 501000 before the reload, then 501000 + 500000 =
    // 1001000. That a payment was made is remembered by the component and not in the store, so a
    // new scene pays again.
    EXPECT_EQ(Money(), 1001000);
}

TEST_F(Pickup, ANearFullBalanceStopsAtTheLargestIntegerInsteadOfTurningNegative) {
    engine.store().WriteInt(keys::kMoney, INT_MAX - 1);
    pay->OnTriggerEnter(*visitor);
    EXPECT_EQ(Money(), INT_MAX);
    // After a payment moneyToAdd holds the new total, here the capped INT_MAX, and not the amount
    // that was added.
    EXPECT_EQ(pay->moneyToAdd, INT_MAX);
}

}  // namespace
}  // namespace ts
