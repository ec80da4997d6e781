#include "loaders/tuning_loader.h"

#include <gtest/gtest.h>

#include "core/store_keys.h"
#include "platform/core/log.h"
#include "tests/loaders/built_car_scene.h"

namespace ts {
namespace {

using keys::BodyPart;

constexpr int kCar = 2;
constexpr const char* kCorners[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};

struct TuningLoaderTest : ::testing::Test, testing::BuiltCarScene {
    TuningLoader* loader = nullptr;

    void BootLoader(std::function<void(TuningLoader&)> adjust = {}) {
        Boot([&](Scene& s) {
            loader = &TuningLoader::SetUpFromBuiltCar(Car(s, kCar), kCar);
            if (adjust) adjust(*loader);
        });
    }
    GameObject& car() { return *cars.front(); }
    void Store(BodyPart part, int index) { engine.store().WriteInt(keys::PartSelected(kCar, part), index); }
    // The wheel set each corner shows, -1 for none and -2 for more than one.
    std::vector<int> ShownWheelSets() {
        std::vector<int> out;
        for (const char* corner : kCorners) {
            int shown = -1;
            std::vector<GameObject*> sets = BodyKitOptions(car(), KitSlot::Wheels, corner);
            for (size_t i = 0; i < sets.size(); ++i)
                if (sets[i]->activeSelf()) shown = shown == -1 ? static_cast<int>(i) : -2;
            out.push_back(shown);
        }
        return out;
    }
    std::vector<std::string> PlateTexts() {
        std::vector<std::string> out;
        for (const Ref<TextMesh>& plate : loader->PlateText) out.push_back(plate->text);
        return out;
    }
};

TEST_F(TuningLoaderTest, ShowsTheFittedPartsAndPlateTextOnTheBuiltCar) {
    Store(BodyPart::FrontBumper, 2);
    Store(BodyPart::RearBumper, 1);
    Store(BodyPart::SideSkirt, 3);
    Store(BodyPart::Hood, 4);
    Store(BodyPart::Spoiler, 2);
    Store(BodyPart::Wheels, 3);
    engine.store().WriteString(keys::PlateText(kCar), "TQ 42");
    // Another car's choices stay on that car.
    engine.store().WriteInt(keys::PartSelected(kCar + 1, BodyPart::Roof), 3);
    BootLoader();

    EXPECT_EQ(SelectedBodyKit(car(), KitSlot::FrontBumper), 2);
    EXPECT_EQ(SelectedBodyKit(car(), KitSlot::RearBumper), 1);
    EXPECT_EQ(SelectedBodyKit(car(), KitSlot::SideSkirt), 3);
    EXPECT_EQ(SelectedBodyKit(car(), KitSlot::Hood), 4);
    EXPECT_EQ(SelectedBodyKit(car(), KitSlot::Roof), 0);
    EXPECT_EQ(SelectedBodyKit(car(), KitSlot::Spoiler), 2);
    EXPECT_EQ(ShownWheelSets(), (std::vector<int>{3, 3, 3, 3}));
    // Both plates, front and rear.
    EXPECT_EQ(PlateTexts(), (std::vector<std::string>{"TQ 42", "TQ 42"}));
    EXPECT_EQ(loader->WheelSelected, 3);
}

TEST_F(TuningLoaderTest, AFreshSaveShowsTheStockCarWithTheDefaultPlate) {
    BootLoader([](TuningLoader&) {});
    for (int s = 0; s < kBodyKitSlotsOnBody; ++s)
        EXPECT_EQ(SelectedBodyKit(car(), static_cast<KitSlot>(s)), 0);
    EXPECT_EQ(ShownWheelSets(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(PlateTexts(), (std::vector<std::string>{"ZNK", "ZNK"}));
}

// A stored index the model cannot show (a bad value, or a model with fewer parts than the garage
// lists) shows part 0 and is logged once per category, however often the look is reapplied.
TEST_F(TuningLoaderTest, AnIndexOutsideTheListShowsPartZeroAndIsLoggedOnce) {
    Store(BodyPart::Hood, 40);
    Store(BodyPart::Wheels, -1);
    Store(BodyPart::Roof, 1);
    LogCapture log;
    BootLoader([](TuningLoader& l) { l.Roofs.resize(1); });  // a model with a single roof
    loader->UpdateTuning(0, 0, 0, 40, 1, 0, -1);

    EXPECT_EQ(SelectedBodyKit(car(), KitSlot::Hood), 0);
    EXPECT_EQ(SelectedBodyKit(car(), KitSlot::Roof), 0);
    EXPECT_EQ(ShownWheelSets(), (std::vector<int>{0, 0, 0, 0}));
    auto count = [&](std::string_view what) {
        int n = 0;
        for (const std::string& line : log.Lines()) n += line.find(what) != std::string::npos;
        return n;
    };
    EXPECT_EQ(count("hood 40"), 1);
    EXPECT_EQ(count("roof 1 is not among the car's 1"), 1);
    EXPECT_EQ(count("WheelFR -1"), 1);
}

// An empty list leaves its category as the scene built it; the wheels go by the front left list.
TEST_F(TuningLoaderTest, EmptyListsSkipTheirCategory) {
    Store(BodyPart::Hood, 2);
    Store(BodyPart::Spoiler, 3);
    Store(BodyPart::Wheels, 2);
    engine.store().WriteString(keys::PlateText(kCar), "SKIP");
    BootLoader([](TuningLoader& l) {
        l.Hoods.clear();
        l.WheelFL.clear();
        l.LoadPlate = false;
    });
    EXPECT_EQ(SelectedBodyKit(car(), KitSlot::Hood), 0);
    EXPECT_EQ(SelectedBodyKit(car(), KitSlot::Spoiler), 3);
    EXPECT_EQ(ShownWheelSets(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(PlateTexts(), (std::vector<std::string>{"ZNK", "ZNK"}));
    EXPECT_EQ(loader->PlateTextLoaded, "null");
}

}  // namespace
}  // namespace ts
