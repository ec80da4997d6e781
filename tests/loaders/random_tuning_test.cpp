/*
 * Checks the random look that RandomTuning gives a built car, by reading back which parts are
 * active in the scene. The part lists are trimmed inside the Boot callback, after
 * SetUpFromBuiltCar has filled them and before the look is drawn. Results are checked twice, on
 * the car's objects and in the component's Selected fields, so the two cannot drift apart.
 */
#include "loaders/random_tuning.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/loaders/built_car_scene.h"

namespace ts {
namespace {

constexpr const char* kCorners[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};

// The wheel set each corner shows.
std::vector<int> ShownWheelSets(GameObject& car) {
    std::vector<int> out;
    for (const char* corner : kCorners) {
        std::vector<GameObject*> sets = BodyKitOptions(car, KitSlot::Wheels, corner);
        int shown = -1;
        // The first active set stores its index and a further one turns the result into -2, where
        // it stays: sets 0 and 2 active give 0, then -2. No active set leaves -1, so both faults
        // fall below zero.
        for (size_t i = 0; i < sets.size(); ++i)
            if (sets[i]->activeSelf()) shown = shown == -1 ? static_cast<int>(i) : -2;
        out.push_back(shown);
    }
    return out;
}

// Over many seeds: a single-part category always shows its part, a category the model lacks stays
// as built, the four corners always show the same one of three wheel sets, and every set comes up.
TEST(RandomTuningTest, ASinglePartAlwaysShowsAndTheFourWheelsMatch) {
    std::set<int> wheel_sets_seen;
    for (uint64_t seed = 1; seed <= 24; ++seed) {
        testing::BuiltCarScene scene(seed);
        RandomTuning* look = nullptr;
        scene.Boot([&](Scene& s) {
            look = &RandomTuning::SetUpFromBuiltCar(scene.Car(s, 1));
            // A list of one leaves 0 as the only possible pick, while the emptied roof list below
            // must leave the built roof 0 showing.
            look->Hoods.resize(1);
            look->Roofs.clear();
            for (PartList* corner : {&look->WheelFR, &look->WheelRR, &look->WheelFL, &look->WheelRL})
                corner->resize(3);
        });
        GameObject& car = *scene.cars.front();
        ASSERT_EQ(SelectedBodyKit(car, KitSlot::Hood), 0) << "seed " << seed;
        EXPECT_EQ(SelectedBodyKit(car, KitSlot::Roof), 0);
        EXPECT_EQ(look->RoofSelected, 0);
        const std::vector<int> shown = ShownWheelSets(car);
        ASSERT_GE(shown[0], 0);
        ASSERT_LT(shown[0], 3);
        // Compares the four corners with the first, so a separate draw per corner would fail on
        // most seeds.
        EXPECT_EQ(shown, std::vector<int>(4, shown[0])) << "seed " << seed;
        EXPECT_EQ(look->WheelSelected, shown[0]);
        for (int s = 0; s < kBodyKitSlotsOnBody; ++s)
            EXPECT_GE(SelectedBodyKit(car, static_cast<KitSlot>(s)), 0) << "slot " << s;
        wheel_sets_seen.insert(shown[0]);
    }
    // The seeds are fixed, so the outcome is repeatable. If the draws are even, 24 of them miss
    // one of three sets with a chance below 1 in 5,000.
    EXPECT_EQ(wheel_sets_seen, (std::set<int>{0, 1, 2}));
}

// Two cars in one scene each draw their own look from the shared random source.
TEST(RandomTuningTest, TwoCarsDrawIndependently) {
    int differing = 0;
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        testing::BuiltCarScene scene(seed);
        RandomTuning *a = nullptr, *b = nullptr;
        scene.Boot([&](Scene& s) {
            a = &RandomTuning::SetUpFromBuiltCar(scene.Car(s, 0));
            b = &RandomTuning::SetUpFromBuiltCar(scene.Car(s, 0));
        });
        const std::vector<int> picks_a = {a->FrontBumperSelected, a->RearBumperSelected, a->SideSkirtSelected,
                                          a->HoodSelected,        a->RoofSelected,       a->SpoilerSelected,
                                          a->WheelSelected};
        const std::vector<int> picks_b = {b->FrontBumperSelected, b->RearBumperSelected, b->SideSkirtSelected,
                                          b->HoodSelected,        b->RoofSelected,       b->SpoilerSelected,
                                          b->WheelSelected};
        // The comparison counts as 1 when at least one of the seven picks differs.
        differing += picks_a != picks_b;
        EXPECT_EQ(SelectedBodyKit(*scene.cars[0], KitSlot::Roof), a->RoofSelected);
        EXPECT_EQ(SelectedBodyKit(*scene.cars[1], KitSlot::Roof), b->RoofSelected);
    }
    // One seed in ten may give both cars the same look by chance; a source restarted for each car
    // would leave the count at 0.
    EXPECT_GE(differing, 9);
}

}  // namespace
}  // namespace ts
