/*
 * Runs the car catalogue in a full garage scene, with real buttons and with recording screens in
 * place of the tuning ones. A test sets prices, hooks and store values, calls Boot() and then
 * browses, buys or confirms. Browsing changes the shown car and hands its index to the screens,
 * which append what they hear to one shared list, so order can be checked across them. Buying and
 * confirming go to the store and make no hand-over. Static catalogue state survives an engine, so
 * the fixture resets it around each test.
 */
#include "garage/car_selector.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/money_label.h"
#include "core/store_keys.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"

namespace ts {
namespace {

// Each clip is a separate object, so pointer equality shows which sound was set last.
std::shared_ptr<AudioClip> Clip(const char* name) {
    return AudioClip::CreateSilent(name, 8000, 1, 800);
}

// Stand-ins for the paint, body-kit, performance and livery screens: they write down what they are told.
class RecordingScreen : public Component, public CarEditListener {
  public:
    std::string label;
    // Points at the fixture's list, which all screens share. It has to be set before the first
    // hand-over, because SetCarSelected() uses it without a check.
    std::vector<std::string>* calls = nullptr;
    // Engine time of each hand-over, which the delayed test uses to measure the pauses.
    std::vector<double> told_at;
    void SetCarSelected(int car) override {
        calls->push_back(label + " " + std::to_string(car));
        told_at.push_back(engine().time().time);
    }
};

// Stand-in for the suspension screen.
class RecordingDetails : public Component, public DetailsEditListener {
  public:
    int CarSelected = -1;
    std::vector<std::string>* calls = nullptr;
    void SetEditedCar(int car) override {
        CarSelected = car;
        calls->push_back("details car " + std::to_string(car));
    }
    // Logs the remembered index, not an argument, so a load that ran before SetEditedCar() would
    // show the old car.
    void Load() override { calls->push_back("details load " + std::to_string(CarSelected)); }
    void SetUIelementsValues() override { calls->push_back("details show " + std::to_string(CarSelected)); }
};

// Reads the catalogue's car when it starts, as the tuning screens do.
class StartProbe : public Component {
  public:
    // -1 is no valid index, so it also reveals a Start() that never ran.
    int seen = -1;
    void Start() override { seen = GetComponent<CarSelector>()->CarSelected; }
};

// A garage with the catalogue object (audio source, catalogue, the four recording screens), the car
// models, the labels and the real buttons.
struct Catalogue : ::testing::Test {
    Engine engine{EngineConfig{5}};
    // One car is built per entry, so a test changes the size of the catalogue by changing this
    // before Boot().
    std::vector<int> prices{12000, 18000, 26000, 38000};
    // Runs at the very end of Build(), when everything is wired, so a test can override any
    // setting.
    std::function<void(CarSelector&)> configure = [](CarSelector&) {};
    // Runs before the catalogue component is added, which lets a test place a component ahead of
    // it on the same object.
    std::function<void(GameObject&)> before_catalogue = [](GameObject&) {};

    CarSelector* cat = nullptr;
    AudioSource* audio = nullptr;
    Text *locked = nullptr, *name = nullptr, *price = nullptr, *money = nullptr;
    GameObject *buy = nullptr, *select = nullptr, *not_money = nullptr;
    Button *next = nullptr, *previous = nullptr, *buy_button = nullptr, *select_button = nullptr,
           *back = nullptr;
    std::vector<GameObject*> models;
    std::vector<std::string> calls;
    RecordingScreen *color = nullptr, *body = nullptr, *performance = nullptr, *decals = nullptr;
    RecordingDetails* details = nullptr;
    std::shared_ptr<AudioClip> button_clip = Clip("Button"), buy_clip = Clip("Buy"),
                               refuse_clip = Clip("NotMoney");

    void SetUp() override { CarSelector::ResetStatics(); }
    void TearDown() override { CarSelector::ResetStatics(); }

    template <typename T>
    T& Widget(Scene& s, const char* object_name, GameObject** object = nullptr) {
        GameObject& o = s.CreateObject(object_name);
        if (object) *object = &o;
        return o.AddComponent<T>();
    }
    Button& ButtonFor(Scene& s, const char* object_name, std::function<void()> action,
                      GameObject** object = nullptr) {
        Button& b = Widget<Button>(s, object_name, object);
        // The action is called on the press, not here, so it may use `cat` and look up its current
        // value then.
        b.onClick.AddListener(std::move(action));
        return b;
    }
    RecordingScreen& Screen(GameObject& root, const char* label) {
        RecordingScreen& r = root.AddComponent<RecordingScreen>();
        r.label = label;
        r.calls = &calls;
        return r;
    }

    void Build(Scene& s) {
        GameObject& root = s.CreateObject("Catalogue");
        audio = &root.AddComponent<AudioSource>();
        audio->playOnAwake = false;
        before_catalogue(root);
        cat = &root.AddComponent<CarSelector>();
        for (size_t i = 0; i < prices.size(); ++i) {
            models.push_back(&s.CreateObject("Car" + std::to_string(i)));
            CarSelector::Cars row;
            row.name = "Car" + std::to_string(i);
            row.carObj = models.back();
            row.price = prices[i];
            cat->car.push_back(row);
        }
        cat->Locked = locked = &Widget<Text>(s, "Locked");
        cat->CarName = name = &Widget<Text>(s, "CarName");
        cat->CarPrice = price = &Widget<Text>(s, "CarPrice");
        money = &Widget<Text>(s, "Money");
        // The balance label is a component of its own that reads the store; the catalogue is never
        // given this text.
        money->gameObject().AddComponent<MoneyLabel>();
        buy_button = &ButtonFor(
            s, "Buy", [this] { cat->BuyFunc(); }, &buy);
        select_button = &ButtonFor(
            s, "Select", [this] { cat->SelectFunc(); }, &select);
        not_money = &s.CreateObject("NotMoneyPanel");
        // Hidden at first, so a visible panel means that a purchase was refused.
        not_money->SetActive(false);
        next = &ButtonFor(s, "Next", [this] { cat->Next(); });
        previous = &ButtonFor(s, "Previous", [this] { cat->Previous(); });
        back = &ButtonFor(s, "Back", [this] { cat->BackFunc(); });
        cat->Buy = buy;
        cat->Select = select;
        cat->NotMoney = not_money;
        cat->ButtonSound = button_clip;
        cat->BuySound = buy_clip;
        cat->NotMoneySound = refuse_clip;
        color = &Screen(root, "color");
        body = &Screen(root, "body");
        performance = &Screen(root, "performance");
        decals = &Screen(root, "decals");
        details = &root.AddComponent<RecordingDetails>();
        details->calls = &calls;
        cat->ColorScript = color;
        cat->BodyScript = body;
        cat->PerformanceScript = performance;
        cat->DecalsSystemScript = decals;
        cat->DetailsScript = details;
        configure(*cat);
    }

    void Boot() {
        engine.scenes().Register({"Garage", [this](Scene& s) { Build(s); }});
        ASSERT_TRUE(engine.Boot("Garage"));
        // One frame lets every Start() run before a test looks at the scene.
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.f / 60);
    }
    PersistentStore& store() { return engine.store(); }
    // Returns every visible model, not just the first, so a model left on from the previous car
    // makes the comparison fail.
    std::vector<int> ShownModels() const {
        std::vector<int> shown;
        for (size_t i = 0; i < models.size(); ++i)
            if (models[i]->activeSelf()) shown.push_back(static_cast<int>(i));
        return shown;
    }
    // Index, model and name must agree. They are set separately, so one could lag behind the
    // others.
    void ExpectShowing(int car) {
        EXPECT_EQ(cat->CarSelected, car);
        EXPECT_EQ(ShownModels(), std::vector<int>{car});
        EXPECT_EQ(name->text, "Car" + std::to_string(car));
    }
};

TEST_F(Catalogue, FreshStoreShowsEveryCarLockedAndTheStartingBalance) {
    Boot();
    ExpectShowing(0);
    EXPECT_EQ(locked->text, "Locked");
    EXPECT_EQ(price->text, "12000 $");
    EXPECT_EQ(money->text, "50000 $");
    EXPECT_TRUE(buy->activeSelf());
    EXPECT_FALSE(select->activeSelf());
    EXPECT_EQ(cat->TotalCar, 4);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(cat->car[i].Unlocked);
    // The starting balance shown above is only a fallback for a missing key; the key itself is
    // still absent.
    EXPECT_EQ(store().ReadInt(keys::kMoney, -1), -1) << "nothing is written before the first purchase";
    EXPECT_TRUE(calls.empty()) << "starting makes no hand-over";
}

TEST_F(Catalogue, StartShowsTheStoredSelectionAndOwnership) {
    store().WriteInt(keys::kCarSelected, 2);
    store().WriteInt(keys::CarUnlocked(2), 1);
    store().WriteInt(keys::CarUnlocked(1), 7);  // only 1 means owned
    store().WriteInt(keys::kMoney, 1234);
    Boot();
    ExpectShowing(2);
    EXPECT_EQ(locked->text, "Unlocked");
    EXPECT_EQ(price->text, "");
    EXPECT_TRUE(select->activeSelf());
    EXPECT_FALSE(buy->activeSelf());
    EXPECT_EQ(money->text, "1234 $");
    EXPECT_FALSE(cat->car[1].Unlocked);
    // Goes from car 2 to car 1, whose stored 7 does not count as owned.
    previous->Press();
    EXPECT_EQ(locked->text, "Locked");
}

struct StoredSelectionOutside : Catalogue, ::testing::WithParamInterface<int> {};

TEST_P(StoredSelectionOutside, ShowsTheFirstCar) {
    store().WriteInt(keys::kCarSelected, GetParam());
    Boot();
    // The unusable index is replaced when the scene starts. The lines below repeat the check for a
    // direct call, coming from another car so that showing car 0 again is a real change.
    ExpectShowing(0);
    cat->SetCarFromList(2);
    ExpectShowing(2);
    cat->SetCarFromList(GetParam());
    ExpectShowing(0);
    // The screens are told the corrected index, not the one passed in.
    EXPECT_EQ(calls.back(), "decals 0");
}
// With four cars the valid indices are 0 to 3, so 4 is the first one past the end and -1 the first
// one below.
INSTANTIATE_TEST_SUITE_P(Catalogue, StoredSelectionOutside, ::testing::Values(4, 99, -1));

TEST_F(Catalogue, BrowsingWrapsAtBothEndsAndHandsEachCarOver) {
    Boot();
    previous->Press();
    ExpectShowing(3);
    next->Press();
    ExpectShowing(0);
    next->Press();
    ExpectShowing(1);
    EXPECT_EQ(audio->clip, button_clip);
    const std::vector<std::string> one_hand_over = {"details car 1", "details load 1", "details show 1",
                                                    "color 1",       "body 1",         "performance 1",
                                                    "decals 1"};
    // Three presses at seven calls each make 21. No frame has run since the first press, so
    // without a latency the whole hand-over happens inside the press.
    ASSERT_EQ(calls.size(), 3 * one_hand_over.size());
    // Only the last press is compared. The details screen gets the car before it loads and shows,
    // since both of those use the index it has kept.
    EXPECT_EQ(std::vector<std::string>(calls.end() - 7, calls.end()), one_hand_over);
}

TEST_F(Catalogue, ASingleCarStaysShownWhicheverWayItIsBrowsed) {
    // With one car both neighbours of index 0 are index 0 itself, so wrapping has to lead back to
    // it.
    prices = {500};
    Boot();
    previous->Press();
    ExpectShowing(0);
    next->Press();
    ExpectShowing(0);
}

TEST_F(Catalogue, ToLevelCarFollowsTheShownCarEvenWhenLocked) {
    Boot();
    next->Press();
    next->Press();
    // The static index is looked at after a frame has run, not straight after the press.
    Frames(1);
    EXPECT_FALSE(cat->car[2].Unlocked);
    EXPECT_EQ(CarSelector::ToLevelCar, 2);
    // The chosen car in the store changes only by confirming or by an automatic confirm after
    // buying, so it is still unwritten.
    EXPECT_EQ(store().ReadInt(keys::kCarSelected, -1), -1) << "browsing never confirms";
}

struct Purchase : Catalogue, ::testing::WithParamInterface<bool> {};

TEST_P(Purchase, TheExactPriceBuysTheCarAndLeavesNothing) {
    const bool auto_buy = GetParam();
    configure = [&](CarSelector& c) { c.AutoBuyCar = auto_buy; };
    // The exact price of the third car, so a comparison that demanded more than the price would
    // refuse the purchase.
    store().WriteInt(keys::kMoney, 26000);
    Boot();
    next->Press();
    next->Press();
    // Drops the two hand-overs made by browsing, so that an empty list below speaks for the
    // purchase alone.
    calls.clear();
    ASSERT_TRUE(buy_button->Press());
    EXPECT_EQ(store().ReadInt(keys::kMoney, -1), 0);
    EXPECT_EQ(store().ReadInt(keys::CarUnlocked(2), -1), 1);
    EXPECT_TRUE(cat->car[2].Unlocked);
    // The balance label follows in the next frame, while the store is already up to date right
    // after the press.
    engine.Frame(1.f / 60);
    EXPECT_EQ(money->text, "0 $");
    EXPECT_EQ(locked->text, "Unlocked");
    EXPECT_EQ(price->text, "");
    EXPECT_FALSE(buy->activeSelf());
    EXPECT_TRUE(select->activeSelf());
    EXPECT_FALSE(not_money->activeSelf());
    EXPECT_EQ(audio->clip, buy_clip) << "the purchase sound replaces the click";
    EXPECT_TRUE(calls.empty()) << "a purchase makes no hand-over";
    // With AutoBuyCar the purchase also confirms the car; otherwise the key stays unwritten until
    // Select is pressed.
    EXPECT_EQ(store().ReadInt(keys::kCarSelected, -1), auto_buy ? 2 : -1);
    if (!auto_buy) {
        ASSERT_TRUE(select_button->Press());
        EXPECT_EQ(store().ReadInt(keys::kCarSelected, -1), 2);
        EXPECT_TRUE(calls.empty()) << "confirming makes no hand-over";
    }
}
INSTANTIATE_TEST_SUITE_P(Catalogue, Purchase, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "AutoBuyCar" : "ManualSelect"; });

TEST_F(Catalogue, OneUnitShortShowsThePanelAndChangesNothing) {
    // One below the first car's price of 12000.
    store().WriteInt(keys::kMoney, 11999);
    Boot();
    ASSERT_TRUE(buy_button->Press());
    EXPECT_TRUE(not_money->activeSelf());
    EXPECT_EQ(audio->clip, refuse_clip);
    EXPECT_EQ(store().ReadInt(keys::kMoney, -1), 11999);
    // Still unwritten, so a refusal does not even store a "not owned" value.
    EXPECT_EQ(store().ReadInt(keys::CarUnlocked(0), -1), -1);
    EXPECT_EQ(store().ReadInt(keys::kCarSelected, -1), -1);
    EXPECT_EQ(locked->text, "Locked");
    EXPECT_TRUE(buy->activeSelf());
}

TEST_F(Catalogue, AFreshStorePaysFromTheStartingBalance) {
    Boot();
    ASSERT_TRUE(buy_button->Press());
    EXPECT_EQ(store().ReadInt(keys::kMoney, -1), 50000 - 12000);
    engine.Frame(1.f / 60);
    EXPECT_EQ(money->text, "38000 $");
}

// Money spent on another screen after the catalogue last refreshed is not handed back by a purchase.
TEST_F(Catalogue, APurchasePaysFromTheBalanceStoredNowNotTheOneLastShown) {
    store().WriteInt(keys::kMoney, 30000);
    Boot();
    store().WriteInt(keys::kMoney, 20000);  // a body-kit purchase meanwhile
    ASSERT_TRUE(buy_button->Press());
    // 20000 - 12000 = 8000. Paying from the balance seen at the start would give 30000 - 12000 =
    // 18000 and bring the spent money back.
    EXPECT_EQ(store().ReadInt(keys::kMoney, -1), 8000);
    // The other direction: the balance has dropped to 100 behind the catalogue's back, so the
    // second car at 18000 must be refused.
    store().WriteInt(keys::kMoney, 100);
    next->Press();
    ASSERT_TRUE(buy_button->Press());
    EXPECT_TRUE(not_money->activeSelf());
    EXPECT_EQ(store().ReadInt(keys::kMoney, -1), 100);
}

TEST_F(Catalogue, AnOwnedCarIsNeverChargedAgain) {
    store().WriteInt(keys::CarUnlocked(0), 1);
    store().WriteInt(keys::kMoney, 50000);
    Boot();
    EXPECT_FALSE(buy_button->Press()) << "the buy button is hidden for an owned car";
    // Called directly, because the hidden button rejects the press. The catalogue has to check
    // ownership itself before it takes money.
    cat->BuyFunc();
    EXPECT_EQ(store().ReadInt(keys::kMoney, -1), 50000);
}

TEST_F(Catalogue, BackShowsTheConfirmedCarAgainAndHandsItOver) {
    store().WriteInt(keys::kCarSelected, 1);
    Boot();
    next->Press();
    next->Press();
    ExpectShowing(3);
    // Leaves only the hand-over made by Back in the list.
    calls.clear();
    ASSERT_TRUE(back->Press());
    // Browsing went from 1 to 3 without confirming, so the stored selection is still 1 and Back
    // returns to it.
    ExpectShowing(1);
    EXPECT_EQ(audio->clip, button_clip);
    EXPECT_EQ(calls, (std::vector<std::string>{"details car 1", "details load 1", "details show 1", "color 1",
                                               "body 1", "performance 1", "decals 1"}));
    EXPECT_EQ(details->CarSelected, 1);
}

// Quick browsing starts overlapping delayed hand-overs; every step passes the car shown when it runs.
TEST_F(Catalogue, DelayedHandOverEndsEveryScreenOnTheLatestCar) {
    // A latency above zero spreads the hand-over across frames instead of finishing it inside the
    // press.
    configure = [](CarSelector& c) { c.LatencyTime = 0.5f; };
    Boot();
    const double pressed_at = engine.time().time;
    for (int press = 0; press < 3; ++press) {
        next->Press();
        // Three frames are 0.05 seconds, far less than one pause of 0.5, so all three hand-overs
        // are under way together.
        Frames(3);
    }
    ExpectShowing(3);
    while (engine.time().time < pressed_at + 0.45) Frames(1);
    // Looked at shortly before the first pause ends, counted from the first press.
    EXPECT_TRUE(calls.empty()) << "nothing is told before the first pause has passed";
    // Three seconds, long enough for every overlapping hand-over to finish.
    Frames(3 * 60);
    for (RecordingScreen* screen : {color, body, performance}) {
        // Later presses do not cancel earlier hand-overs, so each screen is told once per press.
        ASSERT_EQ(screen->told_at.size(), 3u) << screen->label;
        EXPECT_GE(screen->told_at.front(), pressed_at + 0.5);
    }
    EXPECT_TRUE(decals->told_at.empty()) << "the livery painter is told only by the immediate hand-over";
    // The hand-over begun while car 1 was shown must report 3 as well. An index saved at the press
    // would show up here as '1' or '2'.
    for (const std::string& call : calls) EXPECT_EQ(call.back(), '3') << call;
    EXPECT_EQ(details->CarSelected, 3);
    // Each sequence tells the screens in order, one pause apart.
    EXPECT_NEAR(body->told_at[0] - color->told_at[0], 0.5, 0.02);
    // A pause can only end on a frame, so the tolerance is a little over one frame of 1/60, about
    // 0.017 seconds.
    EXPECT_NEAR(performance->told_at[0] - body->told_at[0], 0.5, 0.02);
}

TEST_F(Catalogue, AnArrowKeyPressBrowsesOneCarOnlyWhenKeyboardBrowsingIsOn) {
    Boot();
    // The release gets a frame of its own, so pressing the same key twice counts as two separate
    // presses.
    auto press = [&](KeyCode key) {
        engine.input().FeedKey(key, true);
        Frames(1);
        engine.input().FeedKey(key, false);
        Frames(1);
    };
    press(KeyCode::RightArrow);
    // Keyboard browsing is still off here, so the key must do nothing.
    ExpectShowing(0);
    cat->CanKeyboardChange = true;
    press(KeyCode::RightArrow);
    ExpectShowing(1);
    EXPECT_EQ(CarSelector::ToLevelCar, 1);
    press(KeyCode::LeftArrow);
    press(KeyCode::LeftArrow);
    // Two steps left from car 1 go to 0 and then wrap to 3.
    ExpectShowing(3);
    // A key that goes down in a frame in which a button also refreshes still makes one step.
    engine.input().FeedKey(KeyCode::RightArrow, true);
    engine.Frame(1.f / 60);
    // Pressed while the key is still held. From car 3 the key leads to 0 and the button to 1;
    // counting the key twice would end on 2.
    next->Press();
    engine.input().FeedKey(KeyCode::RightArrow, false);
    Frames(1);
    ExpectShowing(1);
}

TEST_F(Catalogue, ScreensStartingBeforeTheCatalogueStillReadTheStoredCar) {
    StartProbe* probe = nullptr;
    // The probe stands ahead of the catalogue on the same object, so it can start first. The
    // stored index therefore has to be in place before the catalogue's own Start().
    before_catalogue = [&](GameObject& root) { probe = &root.AddComponent<StartProbe>(); };
    store().WriteInt(keys::kCarSelected, 3);
    Boot();
    EXPECT_EQ(probe->seen, 3);
}

TEST_F(Catalogue, ADestroyedScreenIsSkipped) {
    Boot();
    // The catalogue still refers to the destroyed screen. The frame below lets the removal take
    // effect before the next hand-over.
    engine.activeScene().Destroy(*body);
    Frames(1);
    next->Press();
    // Only "body 1" is absent. The screens after it are still told, and in the usual order.
    EXPECT_EQ(calls, (std::vector<std::string>{"details car 1", "details load 1", "details show 1", "color 1",
                                               "performance 1", "decals 1"}));
}

TEST_F(Catalogue, AnEmptyCatalogueShowsTheBalanceAndIgnoresEveryButton) {
    prices.clear();
    Boot();
    EXPECT_EQ(money->text, "50000 $");
    next->Press();
    previous->Press();
    // Called directly, since what counts is that each function copes with an empty list, whatever
    // state its button is in.
    cat->BuyFunc();
    cat->SelectFunc();
    cat->BackFunc();
    cat->SetCarFromList(3);
    // No valid index exists, so the shown index stays 0 and must not be used to look up a car.
    EXPECT_EQ(cat->CarSelected, 0);
    EXPECT_EQ(store().ReadInt(keys::kMoney, -1), -1);
}

}  // namespace
}  // namespace ts
