/*
 * Drives the performance screen by its buttons and compares three things: the labels and sliders
 * shown, the values in the store, and the figures in the catalogue. Stepping through stages is a
 * preview; buying or fitting is what writes. The chosen stages are stored under the car's number,
 * while purchases and resulting figures are stored under its name. Tests write saved values before
 * Boot, because the screen loads them when it starts or when the car changes. A default of -1 in a
 * read means that the key was never written.
 */
#include "garage/performance_tuning.h"

#include <gtest/gtest.h>

#include "tests/garage/garage_fixture.h"

namespace ts {
namespace {

using testing_garage::Garage;
using S = keys::Stage;

// Stock figures of the fixture's car 0 (Coupe): torque 300, horse power 150, brake torque 1500.
// Stage i costs 1000 * i; bonuses per stage: engine 10, turbo 20, brake 100, clutch 5, N2O 40.
struct Performance : Garage {
    // Relies on the categories wrapping round, so it reaches 0 to 4 from wherever it starts.
    // Another number would loop for ever. The order is engine, turbo, brake, clutch, N2O.
    void ToCategory(int category) {
        while (perf->CategorySelected != category) next_stage_category->Press();
    }
    void ExpectSliders(float t, float h, float b) {
        EXPECT_FLOAT_EQ(torque->value(), t);
        EXPECT_FLOAT_EQ(hp->value(), h);
        EXPECT_FLOAT_EQ(brake->value(), b);
    }
};

TEST_F(Performance, AFreshSaveShowsStockStagesAndTheCataloguesFigures) {
    Boot();
    ExpectSliders(300.f, 150.f, 1500.f);
    EXPECT_EQ(perf_money->text, "50000 $");
    for (int category = 0; category < keys::kStageCount; ++category) {
        SCOPED_TRACE(category);
        EXPECT_EQ(level->text, "Stage 0");
        // Stage 0 is the stock part: it has no price and can be fitted at once, so the buy panel
        // stays hidden.
        EXPECT_EQ(stage_price->text, "");
        EXPECT_TRUE(perf_fit->activeSelf());
        EXPECT_FALSE(perf_buy->activeSelf());
        next_stage_category->Press();
    }
}

TEST_F(Performance, CategoryArrowsShowTheCurrentNextAndPreviousPictures) {
    Boot();
    // Steps back from 0 to 4 (N2O). Its neighbours are then 3 (clutch) before it and, by wrapping,
    // 0 (engine) after it.
    previous_stage_category->Press();
    EXPECT_EQ(perf->CategorySelected, 4);
    EXPECT_EQ(category_now->sprite, "N2OIcon");
    EXPECT_EQ(category_next->sprite, "EngineIcon");
    EXPECT_EQ(category_before->sprite, "ClutchIcon");
    next_stage_category->Press();
    EXPECT_EQ(category_now->sprite, "EngineIcon");
    EXPECT_EQ(category_before->sprite, "N2OIcon");
    EXPECT_EQ(audio->clip, button_clip);
}

TEST_F(Performance, StagesWrapAndAPreviewShowsItsPriceWithoutChangingAnything) {
    Boot();
    // There are four stages, 0 to 3, so one step back from stock lands on 3, priced 1000 * 3.
    previous_level->Press();
    EXPECT_EQ(perf->EngineLevelSelected, 3);
    EXPECT_EQ(level->text, "Stage 3");
    EXPECT_EQ(stage_price->text, "3000 $");
    EXPECT_TRUE(perf_buy->activeSelf());
    EXPECT_FALSE(perf_fit->activeSelf());
    next_level->Press();
    EXPECT_EQ(level->text, "Stage 0");
    next_level->Press();
    EXPECT_EQ(level->text, "Stage 1");
    // Stage 1 of the engine would give 160 horse power. The slider still says 150 because a
    // preview does not count until it is fitted.
    ExpectSliders(300.f, 150.f, 1500.f);
    EXPECT_EQ(store().ReadInt("0_EngineLevelSelected_", -1), -1);
}

TEST_F(Performance, ChangingCategoryDropsTheStagePreviewOfTheOneLeft) {
    store().WriteInt("0_EngineLevelSelected_", 1);
    Boot();
    EXPECT_EQ(level->text, "Stage 1");
    next_level->Press();
    next_level->Press();
    EXPECT_EQ(perf->EngineLevelSelected, 3);
    // The saved stage is 1 and the preview has reached 3. Leaving the category must put the field
    // back to 1, or the unfitted stage would reappear on return.
    next_stage_category->Press();
    EXPECT_EQ(perf->EngineLevelSelected, 1);
    EXPECT_EQ(level->text, "Stage 0") << "the turbo's stage";
    previous_stage_category->Press();
    EXPECT_EQ(level->text, "Stage 1");
}

// Turbo, clutch and N2O share one torque figure: the last one fitted sets it alone.
TEST_F(Performance, TheLastFittedTorqueStageSetsTheTorque) {
    store().WriteInt(keys::kMoney, 100000);
    Boot();
    ToCategory(1);
    next_level->Press();
    next_level->Press();
    ASSERT_TRUE(buy_stage->Press());  // turbo 2, fitted at once
    // Stock torque plus the bonus: 300 + 2 * 20 = 340.
    EXPECT_FLOAT_EQ(store().ReadFloat("Coupe_TurboStats", -1.f), 340.f);
    ExpectSliders(340.f, 150.f, 1500.f);
    ToCategory(3);
    next_level->Press();
    ASSERT_TRUE(buy_stage->Press());  // clutch 1
    // This spelling is the stored key itself. Changing it would orphan clutch stages that players
    // have already bought.
    EXPECT_EQ(store().ReadInt("Coupe_ClutchUnloked_1", -1), 1);
    EXPECT_EQ(store().ReadInt("0_ClutchLevelSelected_", -1), 1);
    // The turbo stays recorded at stage 2 even though its torque no longer counts.
    EXPECT_EQ(store().ReadInt("0_TurboLevelSelected_", -1), 2);
    // The clutch writes to the turbo's key. The sum starts again from stock, 300 + 1 * 5 = 305,
    // and is not added to the turbo's 340.
    EXPECT_FLOAT_EQ(store().ReadFloat("Coupe_TurboStats", -1.f), 305.f);
    EXPECT_FLOAT_EQ(cat->car[0].Torque, 305.f);
    ExpectSliders(305.f, 150.f, 1500.f);
}

TEST_F(Performance, EngineAndBrakeStagesSetTheirOwnFiguresAndKeys) {
    // Marks both stages as bought, so the test can fit them without touching the balance.
    store().WriteInt("Coupe_EngineUnlocked_2", 1);
    store().WriteInt("Coupe_BrakeUnlocked_3", 1);
    Boot();
    next_level->Press();
    next_level->Press();
    EXPECT_EQ(stage_price->text, "") << "a bought stage shows no price";
    ASSERT_TRUE(fit_stage->Press());
    EXPECT_EQ(store().ReadInt("0_EngineLevelSelected_", -1), 2);
    // 150 + 2 * 10 = 170. The brake below follows the same rule: 1500 + 3 * 100 = 1800.
    EXPECT_FLOAT_EQ(store().ReadFloat("Coupe_EngineStats", -1.f), 170.f);
    ToCategory(2);
    previous_level->Press();
    ASSERT_TRUE(fit_stage->Press());
    EXPECT_EQ(store().ReadInt("0_BrakeLevelSelected_", -1), 3);
    EXPECT_FLOAT_EQ(store().ReadFloat("Coupe_BrakeStats", -1.f), 1800.f);
    ExpectSliders(300.f, 170.f, 1800.f);
    EXPECT_EQ(audio->clip, fit_clips[1]) << "fit clips play in turn";
    next_level->Press();  // back to stock
    // Fitting stock writes the plain figure back over the 1800, so the old bonus does not linger
    // in the store.
    ASSERT_TRUE(fit_stage->Press());
    EXPECT_FLOAT_EQ(store().ReadFloat("Coupe_BrakeStats", -1.f), 1500.f);
}

struct StagePurchase : Performance, ::testing::WithParamInterface<int> {};

// Money equal to the price buys; one unit less is refused and fits nothing, even with auto-install.
TEST_P(StagePurchase, TheExactPriceAndNoLess) {
    const int balance = GetParam();
    store().WriteInt(keys::kMoney, balance);
    Boot();
    ToCategory(4);
    next_level->Press();
    next_level->Press();
    // The press itself succeeds for both balances; the refusal happens in the handler and shows in
    // the checks below.
    ASSERT_TRUE(buy_stage->Press());
    if (balance == 2000) {
        EXPECT_EQ(store().ReadInt(keys::kMoney, -1), 0);
        EXPECT_EQ(store().ReadInt("Coupe_N2OUnlocked_2", -1), 1);
        EXPECT_EQ(store().ReadInt("0_N2OLevelSelected_", -1), 2);
        // The balance label is checked after a frame, since it need not change within the press
        // itself.
        engine.Frame(1.f / 60);
        EXPECT_EQ(perf_money->text, "0 $");
        EXPECT_FALSE(perf_not_money->activeSelf());
    } else {
        EXPECT_TRUE(perf_not_money->activeSelf());
        EXPECT_EQ(audio->clip, refuse_clip);
        EXPECT_EQ(store().ReadInt(keys::kMoney, -1), 1999);
        EXPECT_EQ(store().ReadInt("Coupe_N2OUnlocked_2", -1), -1);
        EXPECT_EQ(store().ReadInt("0_N2OLevelSelected_", -1), -1);
        // N2O shares the torque key with turbo and clutch, so a wrongly fitted stage 2 would have
        // left 300 + 2 * 40 = 380 here.
        EXPECT_EQ(store().ReadFloat("Coupe_TurboStats", -1.f), -1.f);
        EXPECT_TRUE(perf_buy->activeSelf());
    }
}
INSTANTIATE_TEST_SUITE_P(Performance, StagePurchase, ::testing::Values(2000, 1999));

TEST_F(Performance, WithoutAutoInstallABoughtStageWaitsForTheFitButton) {
    // Set during scene set-up, so it is in place before the screen runs its first frame.
    configure = [&](Scene&) { perf->AutoInstallParts = false; };
    store().WriteInt(keys::kMoney, 1000);
    Boot();
    next_level->Press();
    ASSERT_TRUE(buy_stage->Press());
    EXPECT_EQ(audio->clip, buy_clip);
    EXPECT_EQ(store().ReadInt("0_EngineLevelSelected_", -1), -1);
    EXPECT_TRUE(perf_fit->activeSelf());
    ASSERT_TRUE(fit_stage->Press());
    EXPECT_EQ(store().ReadInt("0_EngineLevelSelected_", -1), 1);
}

TEST_F(Performance, SwitchingCarsLoadsThatCarsStagesAndStoredFigures) {
    // Stages use the car's number (1) and figures its name (Hatch). Both must be right for the
    // second car to load.
    store().WriteInt("1_TurboLevelSelected_", 3);
    store().WriteInt("1_EngineLevelSelected_", 9);  // beyond the list: stock
    store().WriteFloat("Hatch_TurboStats", 460.f);
    store().WriteInt("Coupe_TurboUnlocked_3", 1);
    Boot();
    ASSERT_TRUE(next_car->Press());
    EXPECT_EQ(perf->CarSelected, 1);
    EXPECT_EQ(perf->TurboLevelSelected, 3);
    EXPECT_EQ(perf->EngineLevelSelected, 0);
    EXPECT_FLOAT_EQ(cat->car[1].Torque, 460.f);
    // The stored 460 replaces the torque. Horse power and brakes have no stored figure, so the
    // Hatch's own 200 and 1700 show.
    ExpectSliders(460.f, 200.f, 1700.f);
    ToCategory(1);
    EXPECT_EQ(level->text, "Stage 3");
    EXPECT_EQ(stage_price->text, "3000 $") << "the Coupe's purchase does not own the Hatch's stage";
}

}  // namespace
}  // namespace ts
