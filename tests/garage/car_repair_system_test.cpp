/*
 * Runs the repair shop next to the car catalogue in a booted garage scene. A test writes life,
 * money and the selected car to the store, boots, and then pages or presses buttons. The shop
 * turns the shown car's life into a damage level, which picks the price and brings up the notice
 * with that car's damage object. Paying goes through the store, so most results are read back from
 * there. Store values that the start should see have to be written before Boot().
 */
#include "garage/car_repair_system.h"

#include <gtest/gtest.h>

#include <optional>

#include "core/money_label.h"
#include "core/store_keys.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"

namespace ts {
namespace {

// Each call makes a clip of its own, so comparing pointers tells which sound the audio source was
// given last.
std::shared_ptr<AudioClip> Clip(const char* name) {
    return AudioClip::CreateSilent(name, 8000, 1, 800);
}

// The garage object with the catalogue and the repair shop; the notice holds the repair and back
// buttons, so they can only be pressed while it shows.
struct Repair : ::testing::Test {
    Engine engine{EngineConfig{3}};
    // Build() makes one catalogue row, one damage object and one repair row per name, so the three
    // lists share their indices. Change it before Boot().
    std::vector<std::string> names = {"Coupe", "Hatch", "Roadster"};
    CarSelector* cat = nullptr;
    CarRepairSystem* shop = nullptr;
    AudioSource* audio = nullptr;
    GameObject *notice = nullptr, *menu = nullptr;
    std::vector<GameObject*> damage;
    Text *money = nullptr, *price = nullptr;
    Button *repair = nullptr, *back = nullptr;
    std::shared_ptr<AudioClip> button_clip = Clip("Button"), repair_clip = Clip("Repair"),
                               refuse_clip = Clip("No");

    // The catalogue keeps static state that outlives the engine. It is reset on both sides of a
    // test, so nothing leaks in or out.
    void SetUp() override { CarSelector::ResetStatics(); }
    void TearDown() override { CarSelector::ResetStatics(); }

    void Build(Scene& s) {
        GameObject& root = s.CreateObject("Garage");
        audio = &root.AddComponent<AudioSource>();
        audio->playOnAwake = false;
        cat = &root.AddComponent<CarSelector>();
        shop = &root.AddComponent<CarRepairSystem>();
        for (size_t i = 0; i < names.size(); ++i) {
            CarSelector::Cars row;
            row.name = names[i];
            cat->car.push_back(row);
            damage.push_back(&s.CreateObject(names[i] + "Dents"));
            damage.back()->SetActive(false);
            CarRepairSystem::Cars repair_row;
            repair_row.CarName = names[i];
            // Prices grow with the index so that a mix-up between cars shows: car 0 asks 500, 1500
            // and 4000, car 1 asks 1000, 3000 and 8000, car 2 asks 1500, 4500 and 12000.
            const int scale = static_cast<int>(i) + 1;
            repair_row.DamagePrice = {500 * scale, 1500 * scale, 4000 * scale};
            repair_row.Damage = damage.back();
            shop->Car.push_back(repair_row);
        }
        notice = &s.CreateObject("CarDamaged");
        notice->SetActive(false);
        repair = &s.CreateObject("Repair", &notice->transform()).AddComponent<Button>();
        repair->onClick.AddListener([this] { shop->Repair(); });
        back = &s.CreateObject("Back", &notice->transform()).AddComponent<Button>();
        back->onClick.AddListener([this] { shop->Back(); });
        menu = &s.CreateObject("MainMenu");
        shop->CarDamaged = notice;
        shop->MainMenu = menu;
        money = &s.CreateObject("PlayerMoney").AddComponent<Text>();
        money->gameObject().AddComponent<MoneyLabel>();
        shop->RepairPrice = price = &s.CreateObject("RepairPrice").AddComponent<Text>();
        shop->ButtonSound = button_clip;
        shop->RepairSound = repair_clip;
        shop->NotMoneySound = refuse_clip;
    }
    void Boot() {
        engine.scenes().Register({"Garage", [this](Scene& s) { Build(s); }});
        ASSERT_TRUE(engine.Boot("Garage"));
        // One frame lets the components start and settle before a test looks at them.
        engine.Frame(1.f / 60);
    }
    // Pages straight to a car, then runs a frame in which the shop can notice that the shown car
    // has changed.
    void ShowCar(int car) {
        cat->SetCarFromList(car);
        engine.Frame(1.f / 60);
    }
    PersistentStore& store() { return engine.store(); }
    void ExpectNoticeFor(int car) {
        EXPECT_TRUE(notice->activeSelf());
        EXPECT_FALSE(menu->activeSelf());
        // Checks every car's damage object, so one left on from the car shown before is caught as
        // well.
        for (size_t i = 0; i < damage.size(); ++i) EXPECT_EQ(damage[i]->activeSelf(), int(i) == car) << i;
    }
    // Says nothing about the menu, because that depends on how the notice went away: paging brings
    // the menu back, the back button does not.
    void ExpectNoNotice() {
        EXPECT_FALSE(notice->activeSelf());
        for (GameObject* d : damage) EXPECT_FALSE(d->activeSelf());
    }
};

struct LifeCase {
    std::optional<float> life;  // none: never stored
    int level;                  // -1: no notice
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print the parameter
// when a case fails.
void PrintTo(const LifeCase& c, std::ostream* out) {
    *out << "life " << (c.life ? std::to_string(*c.life) : "never stored") << ", level " << c.level;
}

struct RepairLevels : Repair, ::testing::WithParamInterface<LifeCase> {};

TEST_P(RepairLevels, TheLifeDecidesTheNoticeAndThePrice) {
    const LifeCase c = GetParam();
    if (c.life) store().WriteFloat("Coupe_Life", *c.life);
    // An odd amount that is neither the starting money nor a price, so the label must have read it
    // from the store.
    store().WriteInt(keys::kMoney, 777);
    Boot();
    EXPECT_EQ(money->text, "777 $");
    if (c.level < 0) {
        ExpectNoNotice();
        EXPECT_TRUE(menu->activeSelf());
        return;
    }
    ExpectNoticeFor(0);
    EXPECT_EQ(shop->DamageLevel, c.level);
    // The level is the index into the car's price row: for a life of 50 it is 1, and the first car
    // then asks 1500.
    EXPECT_EQ(price->text, std::to_string(shop->Car[0].DamagePrice[c.level]) + " $");
}
// 50 is medium damage: light damage is above 50 and up to 90.
INSTANTIATE_TEST_SUITE_P(Repair, RepairLevels,
                         ::testing::Values(LifeCase{std::nullopt, -1}, LifeCase{100.f, -1},
                                           LifeCase{90.f, -1}, LifeCase{89.9f, 0}, LifeCase{50.5f, 0},
                                           LifeCase{50.f, 1}, LifeCase{49.f, 1}, LifeCase{25.5f, 1},
                                           LifeCase{25.f, 2}, LifeCase{0.f, 2}, LifeCase{-5.f, 2}));

TEST_F(Repair, AnExactBalancePaysTheRepairAndRestoresTheLife) {
    store().WriteFloat("Hatch_Life", 40.f);
    // A life of 40 is level 1, and the second car asks 1500 * 2 = 3000 for it, so the balance
    // matches to the unit.
    store().WriteInt(keys::kMoney, 3000);
    store().WriteInt(keys::kCarSelected, 1);
    Boot();
    EXPECT_EQ(price->text, "3000 $");
    ASSERT_TRUE(repair->Press());
    EXPECT_EQ(store().ReadInt(keys::kMoney, -1), 0);
    EXPECT_FLOAT_EQ(store().ReadFloat("Hatch_Life", -1.f), 100.f);
    // The shop's own copy of the life has to follow the stored one.
    EXPECT_FLOAT_EQ(shop->Car[1].CarLife, 100.f);
    EXPECT_EQ(audio->clip, repair_clip);
    // The label catches up in the next frame, not inside the press.
    engine.Frame(1.f / 60);
    EXPECT_EQ(money->text, "0 $") << "the balance shown is the one after paying";
    EXPECT_TRUE(notice->activeSelf()) << "the player closes the notice";
    ASSERT_TRUE(back->Press());
    EXPECT_EQ(audio->clip, button_clip);
    ExpectNoNotice();
    EXPECT_FALSE(menu->activeSelf()) << "the back button's other bindings decide what shows next";
}

TEST_F(Repair, ARefusedRepairOnlyPlaysTheRefusal) {
    store().WriteFloat("Coupe_Life", 10.f);
    // One unit short: a life of 10 is level 2, which costs 4000 for the first car.
    store().WriteInt(keys::kMoney, 3999);
    Boot();
    ASSERT_TRUE(repair->Press());
    EXPECT_EQ(audio->clip, refuse_clip);
    EXPECT_EQ(store().ReadInt(keys::kMoney, -1), 3999);
    EXPECT_FLOAT_EQ(store().ReadFloat("Coupe_Life", -1.f), 10.f);
    // The refusal leaves the notice up, so the player can still close it or page on.
    ExpectNoticeFor(0);
}

// A fresh save holds the garage's starting money here as on every other screen.
TEST_F(Repair, AFreshStorePaysRepairsFromTheStartingMoney) {
    store().WriteFloat("Coupe_Life", 60.f);
    Boot();
    EXPECT_EQ(money->text, "50000 $");
    repair->Press();
    EXPECT_EQ(audio->clip, repair_clip);
    // A life of 60 is light damage, so 500 is taken from the 50000 that an unwritten balance
    // counts as.
    EXPECT_EQ(store().ReadInt(keys::kMoney, -1), 49500);
}

// The notice follows the shown car: left up for an undamaged car, its button would charge that car
// for the other one's repair and leave the damaged car as it was.
TEST_F(Repair, PagingToAnUndamagedCarClosesTheNoticeAndChargesNothing) {
    store().WriteFloat("Coupe_Life", 20.f);
    store().WriteInt(keys::kMoney, 50000);
    Boot();
    ExpectNoticeFor(0);
    ShowCar(1);
    ExpectNoNotice();
    EXPECT_TRUE(menu->activeSelf()) << "the menu the notice hid is back";
    // The button sits under the hidden notice, so the press is rejected before it reaches the
    // shop.
    EXPECT_FALSE(repair->Press());
    // Called directly, past the button, to show that the shop itself also refuses when no notice
    // is up.
    shop->Repair();
    EXPECT_EQ(store().ReadInt(keys::kMoney, -1), 50000);
    EXPECT_FLOAT_EQ(store().ReadFloat("Coupe_Life", -1.f), 20.f);
    ShowCar(0);
    // Paging back builds the notice again from the stored life: 20 is level 2, hence 4000.
    ExpectNoticeFor(0);
    EXPECT_EQ(price->text, "4000 $");
}

TEST_F(Repair, PagingBetweenDamagedCarsShowsTheShownCarsDamageAndPrice) {
    store().WriteFloat("Coupe_Life", 20.f);
    store().WriteFloat("Roadster_Life", 70.f);
    // Exactly the third car's light repair, 500 * 3 = 1500. The first car's repair at 4000 would
    // be refused, so a stale level or index cannot pass.
    store().WriteInt(keys::kMoney, 1500);
    Boot();
    ShowCar(2);
    ExpectNoticeFor(2);
    EXPECT_EQ(shop->DamageLevel, 0);
    EXPECT_EQ(price->text, "1500 $");
    ASSERT_TRUE(repair->Press());
    EXPECT_FLOAT_EQ(store().ReadFloat("Roadster_Life", -1.f), 100.f);
    // The damaged car that was shown before keeps its life, since only the shown car is repaired.
    EXPECT_FLOAT_EQ(store().ReadFloat("Coupe_Life", -1.f), 20.f);
}

TEST_F(Repair, AfterBackAnUndamagedCarLeavesThePanelsAlone) {
    store().WriteFloat("Coupe_Life", 20.f);
    Boot();
    ASSERT_TRUE(back->Press());
    ShowCar(1);
    ExpectNoNotice();
    // The menu returns only when paging closes a notice that is up. Back has already closed this
    // one, so paging has nothing to undo.
    EXPECT_FALSE(menu->activeSelf());
}

TEST_F(Repair, ACarWithoutARepairRowIsIgnored) {
    names.pop_back();
    Boot();
    // One name and one repair row are removed and one catalogue row is added, which leaves three
    // cars but a single repair row. Index 2 is therefore valid in the catalogue and past the end
    // of the shop's list.
    shop->Car.pop_back();
    cat->car.push_back({});
    ShowCar(2);
    shop->Repair();
    ExpectNoNotice();
}

}  // namespace
}  // namespace ts
