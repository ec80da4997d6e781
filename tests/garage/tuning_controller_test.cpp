/*
 * Drives the body-kit screen by its buttons and follows a part from preview through purchase to
 * fitting. A preview changes the selected index and the visible model, a purchase is stored under
 * the car's name, and fitting stores the entry under the car's number. Going back or changing car
 * reloads what was stored and so drops previews. Saved values must be written before Boot. Reads
 * that default to -1 tell a key that was never written from a stored 0, the stock part.
 */
#include "garage/tuning_controller.h"

#include <gtest/gtest.h>

#include "tests/garage/garage_fixture.h"

namespace ts {
namespace {

using testing_garage::Garage;
using P = keys::BodyPart;

struct BodyKit : Garage {
    // The when text is added to each failure message, since this helper is called once per
    // category in a loop.
    void ExpectStock(const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(kit_locked->text, "Unlocked");
        EXPECT_EQ(kit_price->text, "");
        EXPECT_TRUE(kit_fit->activeSelf());
        EXPECT_FALSE(kit_buy->activeSelf());
    }
    // Steps to the category by its arrow button.
    void ToCategory(int category) {
        while (kit->CategorySelected != category) next_category->Press();
    }
};

TEST_F(BodyKit, AFreshSaveShowsTheStockPartOfEveryCategory) {
    Boot();
    EXPECT_EQ(kit_money->text, "50000 $");
    for (int category = 0; category < keys::kBodyPartCount; ++category) {
        // Comparing the whole list also catches a second entry left visible beside the stock one.
        EXPECT_EQ(ShownEntries(0, P(category)), std::vector<int>{0}) << category;
        ExpectStock(("category " + std::to_string(category)).c_str());
        EXPECT_EQ(kit_category->sprite, kit->CategoryImage[category]);
        next_category->Press();
    }
    EXPECT_EQ(kit->CategorySelected, 0) << "the categories wrap round";
}

TEST_F(BodyKit, PreviewingAPricedPartShowsItLockedAndStoresNothing) {
    Boot();
    // Category 3 is the hood.
    ToCategory(3);
    ASSERT_TRUE(next_part->Press());
    EXPECT_EQ(kit->HoodSelected, 1);
    EXPECT_EQ(ShownEntries(0, P::Hood), std::vector<int>{1});
    EXPECT_EQ(kit_locked->text, "Locked");
    EXPECT_EQ(kit_price->text, "1000 $");
    EXPECT_TRUE(kit_buy->activeSelf());
    EXPECT_FALSE(kit_fit->activeSelf());
    EXPECT_EQ(audio->clip, button_clip);
    EXPECT_EQ(store().ReadInt(keys::PartSelected(0, P::Hood), -1), -1);
    // The false result shows that the press was not carried out, unlike a refused purchase, where
    // Press returns true.
    EXPECT_FALSE(fit_part->Press()) << "a part that is not bought cannot be fitted";
}

TEST_F(BodyKit, PartsAndCategoriesWrapAtBothEnds) {
    Boot();
    previous_category->Press();
    // Seven categories, so stepping back from 0 gives 6, the wheels. They have four entries (0 to
    // 3), while the front bumper below has three (0 to 2); each list wraps at its own length.
    EXPECT_EQ(kit->CategorySelected, 6);
    previous_part->Press();
    EXPECT_EQ(kit->WheelSelected, 3);
    EXPECT_EQ(ShownEntries(0, P::Wheels), std::vector<int>{3});
    next_part->Press();
    EXPECT_EQ(kit->WheelSelected, 0);
    next_category->Press();
    EXPECT_EQ(kit->CategorySelected, 0);
    previous_part->Press();
    EXPECT_EQ(kit->FrontBumperSelected, 2);
    next_part->Press();
    EXPECT_EQ(kit->FrontBumperSelected, 0);
}

struct BodyKitPurchase : BodyKit, ::testing::WithParamInterface<bool> {};

TEST_P(BodyKitPurchase, TheExactPriceBuysThePartAndFitsItOnlyWithAutoInstall) {
    const bool auto_install = GetParam();
    configure = [&](Scene&) { kit->AutoInstallParts = auto_install; };
    // Hood 2 costs 2500, so the purchase must leave exactly 0. A check that demanded more than the
    // price would refuse it.
    store().WriteInt(keys::kMoney, 2500);
    Boot();
    ToCategory(3);
    next_part->Press();
    next_part->Press();
    ASSERT_TRUE(buy_part->Press());
    EXPECT_EQ(store().ReadInt(keys::kMoney, -1), 0);
    EXPECT_EQ(store().ReadInt("Coupe_Hood_2", -1), 1);
    // The purchase is kept twice: in the store for later sessions and in this flag for the running
    // screen.
    EXPECT_TRUE(kit->TuningCar[0].Hoods[2].unlocked);
    engine.Frame(1.f / 60);
    EXPECT_EQ(kit_money->text, "0 $");
    EXPECT_EQ(kit_locked->text, "Unlocked");
    EXPECT_EQ(kit_price->text, "");
    EXPECT_TRUE(kit_fit->activeSelf());
    EXPECT_FALSE(kit_buy->activeSelf());
    if (auto_install) {
        EXPECT_EQ(store().ReadInt("0HoodSelected", -1), 2);
        // Fitting follows the purchase in the same press, so its clip is the one left on the audio
        // source. Without auto-install the purchase clip stays.
        EXPECT_EQ(audio->clip, fit_clips[0]);
    } else {
        EXPECT_EQ(store().ReadInt("0HoodSelected", -1), -1);
        EXPECT_EQ(audio->clip, buy_clip);
        ASSERT_TRUE(fit_part->Press());
        EXPECT_EQ(store().ReadInt("0HoodSelected", -1), 2);
    }
}
INSTANTIATE_TEST_SUITE_P(BodyKit, BodyKitPurchase, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "AutoInstall" : "ManualFit"; });

TEST_F(BodyKit, OneUnitShortIsRefusedAndFitsNothingEvenWithAutoInstall) {
    // Front bumper 1 costs 1000, so 999 is the largest balance that must be refused.
    store().WriteInt(keys::kMoney, 999);
    Boot();
    next_part->Press();
    // The buy button works and the press counts; the refusal shows in the panel, the sound and the
    // untouched store.
    ASSERT_TRUE(buy_part->Press());
    EXPECT_TRUE(kit_not_money->activeSelf());
    EXPECT_EQ(audio->clip, refuse_clip);
    EXPECT_EQ(store().ReadInt(keys::kMoney, -1), 999);
    EXPECT_EQ(store().ReadInt("Coupe_FrontBumper_1", -1), -1);
    EXPECT_EQ(store().ReadInt("0FrontBumperSelected", -1), -1);
    EXPECT_EQ(kit_locked->text, "Locked");
    kit->NotMoneyBack();
    EXPECT_EQ(audio->clip, button_clip);
}

TEST_F(BodyKit, FittingStoresOnlyTheCurrentCategoryAndBackDropsTheOtherPreviews) {
    // Roof 1 and spoiler 2 are owned, and spoiler 2 is also fitted. The test can then fit one
    // category while another holds an unsaved preview.
    store().WriteInt("Coupe_Roof_1", 1);
    store().WriteInt("Coupe_Spoiler_2", 1);
    store().WriteInt("0SpoilerSelected", 2);
    Boot();
    EXPECT_EQ(ShownEntries(0, P::Spoiler), std::vector<int>{2}) << "the saved kit shows at start";
    ToCategory(5);
    next_part->Press();  // spoiler 2 -> 0, a preview
    ToCategory(4);
    next_part->Press();  // roof 1, owned
    ASSERT_TRUE(fit_part->Press());
    EXPECT_EQ(store().ReadInt("0RoofSelected", -1), 1);
    // The preview had moved the spoiler to 0. A fit that saved all selections at once would have
    // overwritten this 2.
    EXPECT_EQ(store().ReadInt("0SpoilerSelected", -1), 2);
    EXPECT_EQ(ShownEntries(0, P::Spoiler), std::vector<int>{0}) << "the spoiler preview is still on the car";
    ASSERT_TRUE(kit_back->Press());
    // Back reads the stored kit again: the spoiler returns to 2, and roof 1 stays because it was
    // fitted.
    EXPECT_EQ(kit->SpoilerSelected, 2);
    EXPECT_EQ(ShownEntries(0, P::Spoiler), std::vector<int>{2});
    EXPECT_EQ(ShownEntries(0, P::Roof), std::vector<int>{1});
    EXPECT_EQ(kit->CategorySelected, 4);
}

TEST_F(BodyKit, FitClipsPlayInTurnAcrossCategories) {
    Boot();
    std::vector<std::shared_ptr<AudioClip>> played;
    // Four fits for three clips, each in a different category. The fourth must play the first clip
    // again, which shows that one counter serves all categories. Stock parts are fitted, so no
    // purchase is needed.
    for (int fit = 0; fit < 4; ++fit) {
        fit_part->Press();
        played.push_back(audio->clip);
        next_category->Press();
    }
    EXPECT_EQ(played, (std::vector<std::shared_ptr<AudioClip>>{fit_clips[0], fit_clips[1], fit_clips[2],
                                                               fit_clips[0]}));
}

TEST_F(BodyKit, SwitchingCarsLoadsThatCarsKitUnderItsOwnNameAndKeepsTheCategory) {
    // Purchases carry the car's name and the fitted entry its number, so both cars can own
    // different parts in the same category.
    store().WriteInt("Coupe_Hood_1", 1);
    store().WriteInt("Hatch_Hood_2", 1);
    store().WriteInt("1HoodSelected", 2);
    Boot();
    ToCategory(3);
    next_part->Press();  // Coupe's hood 1: owned
    EXPECT_EQ(kit_locked->text, "Unlocked");
    ASSERT_TRUE(next_car->Press());
    EXPECT_EQ(kit->TuningCarSelected, 1);
    EXPECT_EQ(kit->CategorySelected, 3);
    EXPECT_EQ(kit->HoodSelected, 2);
    EXPECT_EQ(ShownEntries(1, P::Hood), std::vector<int>{2});
    EXPECT_EQ(kit_locked->text, "Unlocked");
    // Hood 1 was bought for the Coupe. If ownership were not reloaded with the car, it would show
    // as unlocked here too.
    previous_part->Press();  // Hatch's hood 1: the Coupe's purchase does not own it
    EXPECT_EQ(kit_locked->text, "Locked");
    EXPECT_FALSE(kit->TuningCar[1].Hoods[1].unlocked);
}

TEST_F(BodyKit, StartTakesTheStoredCarAndAStoredEntryOutsideTheListFallsBackToStock) {
    store().WriteInt(keys::kCarSelected, 1);
    // Entry 3 is the last valid wheel and must survive. The hood's 7 lies beyond its list and the
    // roof's -2 below zero, and both fall back to 0.
    store().WriteInt("1WheelSelected", 3);
    store().WriteInt("1HoodSelected", 7);
    store().WriteInt("1RoofSelected", -2);
    Boot();
    EXPECT_EQ(kit->TuningCarSelected, 1);
    EXPECT_EQ(ShownEntries(1, P::Wheels), std::vector<int>{3});
    EXPECT_EQ(kit->HoodSelected, 0);
    EXPECT_EQ(ShownEntries(1, P::Hood), std::vector<int>{0});
    EXPECT_EQ(kit->RoofSelected, 0);
}

TEST_F(BodyKit, ACarWithoutABodyKitRowShowsOnlyTheBalance) {
    // Removes the row of car 1, so the catalogue can select a car for which the screen has no
    // parts.
    configure = [&](Scene&) { kit->TuningCar.pop_back(); };
    Boot();
    next_car->Press();
    next_part->Press();
    buy_part->Press();
    // Calls the handlers directly as well, so that their own check for a missing row is tested
    // even if a hidden button swallowed the press.
    kit->BuyPart();
    kit->SelectTuningPart();
    kit->Back();
    // The 50000 on the label is a starting balance that is shown without being stored, so -1 here
    // means that nothing was spent.
    EXPECT_EQ(store().ReadInt(keys::kMoney, -1), -1);
    EXPECT_EQ(store().ReadInt("1FrontBumperSelected", -1), -1);
    EXPECT_EQ(kit_money->text, "50000 $");
}

}  // namespace
}  // namespace ts
