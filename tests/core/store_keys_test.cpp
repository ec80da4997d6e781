/*
 * Compares the composed store keys with literal strings, and maps livery values to painted slots
 * and back. A saved value is found only under the exact text it was written with, so a changed
 * letter in a key would cut existing saves off from their data.
 */
#include <gtest/gtest.h>

#include "core/store_keys.h"

namespace ts::keys {
namespace {

TEST(StoreKeys, EachFamilyComposesTheSavedKeyExactly) {
    struct Case {
        std::string actual, expected;
    };
    // The expected side is written out in full instead of being built from shared pieces, since
    // the families differ in detail: the wheels are "Wheels" in the bought key but "Wheel" in the
    // selected key, and the engine and clutch keys spell their unlock word differently.
    const Case cases[] = {
        {CarUnlocked(12), "12CarUnlocked"},
        {PlateText(3), "Plate_Text3"},
        {StageSelected(0, Stage::Engine), "0_EngineLevelSelected_"},
        {StageUnlocked("Coupe", Stage::Engine, 2), "Coupe_EngineUnlocked_2"},
        {StageUnlocked("Coupe", Stage::Clutch, 1), "Coupe_ClutchUnloked_1"},
        {StageSelected(4, Stage::N2O), "4_N2OLevelSelected_"},
        {PartBought("Coupe", BodyPart::Wheels, 3), "Coupe_Wheels_3"},
        {PartSelected(3, BodyPart::Wheels), "3WheelSelected"},
        {PartSelected(3, BodyPart::Hood), "3HoodSelected"},
        {BodyColor(3, Channel::G), "3GreenMat"},
        {Gloss(3), "3GlossMat"},
        {Glass(5, Channel::A), "5GlassA"},
        {RimColor(1, Channel::B), "1wheel1B"},
        {NeonColor(1, Channel::R), "1neonR"},
        {Plate(3), "Plate3"},
        {WindShieldDecal(3), "WindShield_Decal3"},
        {Life("Coupe"), "Coupe_Life"},
        {Suspension("Coupe", SuspensionDetail::BackHeight), "Coupe_BackHeight"},
        {EngineStats("Coupe"), "Coupe_EngineStats"},
        {TrackUnlocked(2), "2TrackUnlocked"},
        {ParkingUpgradeLevel(ParkingUpgrade::Speed, 2), "Speed2"},
        {ParkingCarColor(2), "CarColor2"},
        {LiveryFileName(3, 0), "Livery_30.png"},
        {LiveryFileName(12, 5), "Livery_125.png"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(StoreKeys, LiveryValuesNinetyNineToOneHundredFourArePaintedSlots) {
    EXPECT_EQ(PaintedLiverySlot(99), 0);
    EXPECT_EQ(PaintedLiverySlot(104), 5);
    // 98 and 105 are the direct neighbours of the painted range, so an off-by-one at either end
    // shows up.
    for (int v : {0, 1, 98, 105, 1000, -1}) EXPECT_EQ(PaintedLiverySlot(v), std::nullopt) << v;
    // Round trip: slot to value and back has to return the same slot for each one the constant
    // allows.
    for (int slot = 0; slot < kPaintedLiverySlots; ++slot) EXPECT_EQ(PaintedLiverySlot(PaintedLiveryValue(slot)), slot);
}

}  // namespace
}  // namespace ts::keys
