/*
 * Drives the garage's track picker: paging, buying, showing records and loading the chosen track.
 * Boot can fill the store first, then builds the garage with three tracks and runs one frame so
 * that the labels hold text. After that the tests either call the button methods or feed keys, and
 * compare the widgets with what the store holds. Changes to the selected track reach the labels on
 * a later frame, so Show sets the index and then runs one.
 */
#include "activities/race_selection.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/money_label.h"
#include "core/store_keys.h"
#include "platform/engine/engine.h"

namespace ts {
namespace {

std::shared_ptr<AudioClip> Clip(const char* name) {
    return AudioClip::CreateSilent(name, 8000, 1, 800);
}

// The garage's race box: three tracks, the selection with its sound source and loading screen on
// one object, and the labels and buttons it drives.
struct Races : ::testing::Test {
    Engine engine{EngineConfig{6}};
    RaceSelection* race = nullptr;
    AudioSource* audio = nullptr;
    LoadingScreen* loading = nullptr;
    Text *name = nullptr, *price = nullptr, *state = nullptr, *score = nullptr, *time = nullptr,
         *money = nullptr;
    Image* picture = nullptr;
    GameObject *buy = nullptr, *select = nullptr, *notMoney = nullptr, *blur = nullptr;
    // Three separate clips: the tests tell which sound was chosen by comparing these pointers with
    // the source's clip.
    std::shared_ptr<AudioClip> button = Clip("Button"), bought = Clip("Buy"), refused = Clip("No");
    std::shared_ptr<Texture> map = std::make_shared<Texture>(4, 4);

    // `fill` runs before the scene exists, so the components find its values when they start.
    // Without it the store is empty, as for a new player.
    void Boot(std::function<void(PersistentStore&)> fill = {}, bool loading_screen = true) {
        if (fill) fill(engine.store());
        map->name = "Track2Map";
        for (const char* track : {"Track1", "Track2", "Track3"})
            engine.scenes().Register({track, [](Scene& s) { s.CreateObject("Road"); }});
        engine.scenes().Register(
            {"Garage", [this, loading_screen](Scene& s) {
                 auto label = [&s](const char* n) { return &s.CreateObject(n).AddComponent<Text>(); };
                 GameObject& box = s.CreateObject("RaceBox");
                 audio = &box.AddComponent<AudioSource>();
                 audio->playOnAwake = false;
                 loading = &box.AddComponent<LoadingScreen>();
                 // The sound source and loading screen are never assigned to the selection. It has
                 // to find them on its own object, which is why all three share the box.
                 race = &box.AddComponent<RaceSelection>();
                 const int prices[] = {5000, 8000, 12000};
                 for (int i = 0; i < 3; ++i) {
                     RaceSelection::Tracks row;
                     row.name = "Track " + std::to_string(i + 1);
                     row.SceneName = "Track" + std::to_string(i + 1);
                     row.price = prices[i];
                     // Only the middle track has a picture, so both the empty and the filled case
                     // can be shown.
                     if (i == 1) row.image = map;
                     race->track.push_back(row);
                 }
                 race->TrackName = name = label("TrackName");
                 race->TrackPrice = price = label("TrackPrice");
                 race->StateText = state = label("StateText");
                 race->BestScoreText = score = label("BestScore");
                 race->BestTimeText = time = label("BestTime");
                 money = label("MoneyText");
                 // The balance is written by this component, not by the selection, so it shows a
                 // purchase only through the store.
                 money->gameObject().AddComponent<MoneyLabel>();
                 race->TrackImage = picture = &s.CreateObject("Map").AddComponent<Image>();
                 race->Buy = buy = &s.CreateObject("Buy");
                 race->Select = select = &s.CreateObject("Select");
                 race->NotMoney = notMoney = &s.CreateObject("NotMoney");
                 notMoney->SetActive(false);
                 race->Blur = blur = &s.CreateObject("Blur");
                 blur->SetActive(false);
                 race->ButtonSound = button;
                 race->BuySound = bought;
                 race->NotMoneySound = refused;
                 race->ShowLoadingScreen = loading_screen;
             }});
        ASSERT_TRUE(engine.Boot("Garage"));
        Frame();
    }
    void Frame() { engine.Frame(1.f / 60); }
    void Show(int index) {
        race->TrackSelected = index;
        Frame();
    }
};

TEST_F(Races, WithNoMoneyStoredTheGaragesStartingMoneyBuysTheFirstTrack) {
    Boot();
    EXPECT_EQ(money->text, "50000 $");
    EXPECT_EQ(state->text, "Locked");
    EXPECT_EQ(price->text, "5000 $");
    EXPECT_TRUE(buy->activeSelf());
    EXPECT_FALSE(select->activeSelf());

    // 50000 - 5000 leaves 45000. The buttons and the unlocked flag change within this call, while
    // the texts are checked after the next frame.
    race->BuyFunc();
    EXPECT_EQ(engine.store().ReadInt(keys::kMoney, -1), 45000);
    EXPECT_EQ(engine.store().ReadInt(keys::TrackUnlocked(0), 0), 1);
    EXPECT_TRUE(race->track[0].unlocked);
    EXPECT_FALSE(buy->activeSelf());
    EXPECT_TRUE(select->activeSelf());
    EXPECT_EQ(audio->clip, bought);
    Frame();
    EXPECT_EQ(money->text, "45000 $");
    EXPECT_EQ(state->text, "Unloked");
    EXPECT_EQ(price->text, "");
}

TEST_F(Races, OnlyAStoredOneUnlocksATrack) {
    Boot([](PersistentStore& store) {
        // A stored 2 is neither missing nor zero, yet the track must still count as locked.
        store.WriteInt(keys::TrackUnlocked(1), 2);
        store.WriteInt(keys::TrackUnlocked(2), 1);
    });
    Show(1);
    EXPECT_EQ(state->text, "Locked");
    EXPECT_EQ(price->text, "8000 $");
    EXPECT_TRUE(buy->activeSelf());
    Show(2);
    EXPECT_EQ(state->text, "Unloked");
    EXPECT_TRUE(select->activeSelf());
    EXPECT_FALSE(buy->activeSelf());
}

TEST_F(Races, PagingWrapsBothWaysWithButtonsAndArrowKeys) {
    Boot();
    // From index 0, going back lands on the last track, and the Next below wraps round to the
    // first again.
    race->Previous();
    EXPECT_EQ(race->TrackSelected, 2);
    EXPECT_EQ(audio->clip, button);
    race->Next();
    EXPECT_EQ(race->TrackSelected, 0);
    engine.input().FeedKey(KeyCode::LeftArrow, true);
    Frame();
    // Released after a single frame, so that one press moves the selection by one track.
    engine.input().FeedKey(KeyCode::LeftArrow, false);
    EXPECT_EQ(race->TrackSelected, 2);
    // The key moved the index in the frame before; the name label gets this one to follow.
    Frame();
    EXPECT_EQ(name->text, "Track 3");
    engine.input().FeedKey(KeyCode::RightArrow, true);
    Frame();
    engine.input().FeedKey(KeyCode::RightArrow, false);
    Frame();
    EXPECT_EQ(race->TrackSelected, 0);
    EXPECT_EQ(name->text, "Track 1");
}

TEST_F(Races, OneUnitShortShowsTheNoticeAndWritesNothing) {
    // One below the second track's price of 8000.
    Boot([](PersistentStore& store) { store.WriteInt(keys::kMoney, 7999); });
    Show(1);
    race->BuyFunc();
    EXPECT_TRUE(notMoney->activeSelf());
    EXPECT_EQ(audio->clip, refused);
    EXPECT_EQ(engine.store().ReadInt(keys::kMoney, -1), 7999);
    // The fallback of -1 shows that no entry was written at all, not even a zero.
    EXPECT_EQ(engine.store().ReadInt(keys::TrackUnlocked(1), -1), -1);
    EXPECT_FALSE(race->track[1].unlocked);
    EXPECT_TRUE(buy->activeSelf());
}

TEST_F(Races, PaysFromTheStoredBalanceNotTheShownOne) {
    Boot([](PersistentStore& store) { store.WriteInt(keys::kMoney, 9000); });
    Show(1);
    EXPECT_EQ(money->text, "9000 $");
    // Spent elsewhere since this frame's refresh.
    engine.store().WriteInt(keys::kMoney, 1000);
    race->BuyFunc();
    EXPECT_EQ(engine.store().ReadInt(keys::kMoney, -1), 1000);
    EXPECT_TRUE(notMoney->activeSelf());
    EXPECT_FALSE(race->track[1].unlocked);
}

TEST_F(Races, ShowsTheRecordsAndThePicture) {
    Boot([](PersistentStore& store) {
        store.WriteInt(keys::TrackScore(1), 340);
        store.WriteFloat(keys::TrackBestTime(1), 75.456f);
        store.WriteFloat(keys::TrackBestTime(2), -4.f);
    });
    // The first track is on show here and has no stored record, so it gives the placeholders.
    EXPECT_EQ(score->text, "0") << "no score stored";
    EXPECT_EQ(time->text, "--");
    EXPECT_EQ(picture->sprite, "") << "a track without a picture";
    Show(1);
    EXPECT_EQ(score->text, "340");
    // 75.456 s is 1 minute, 15 seconds and 45 hundredths, with the rest cut off, not rounded.
    EXPECT_EQ(time->text, "01 : 15 : 45");
    EXPECT_EQ(picture->sprite, "Track2Map");
    // The image holds only a name, so the texture must also be in the resources under that name,
    // as the very same object.
    EXPECT_EQ(engine.resources().Load<Texture>("Track2Map"), map) << "the widget finds it by name";
    Show(2);
    EXPECT_EQ(time->text, "--") << "a time below zero is no record";
}

TEST_F(Races, SelectingAnUnlockedTrackLoadsItsSceneThroughTheLoadingScreen) {
    Boot([](PersistentStore& store) { store.WriteInt(keys::TrackUnlocked(1), 1); });
    EXPECT_EQ(race->LoadingScript.get(), loading);
    EXPECT_EQ(race->AuSource.get(), audio);
    race->SelectFunc();
    // The first track is still locked. Several frames are run so that a load started by mistake
    // would have time to change the scene.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(engine.scenes().activeSceneName(), "Garage") << "a locked track never starts";
    Show(1);
    race->SelectFunc();
    // The load runs as an operation that can be followed, and it has to exist as soon as the track
    // is selected.
    ASSERT_TRUE(loading->operation());
    // Stops on arrival. The limit of 30 frames keeps a load that never finishes from hanging the
    // test.
    for (int i = 0; i < 30 && engine.scenes().activeSceneName() != "Track2"; ++i) Frame();
    EXPECT_EQ(engine.scenes().activeSceneName(), "Track2");
}

TEST_F(Races, WithoutTheLoadingScreenTheTrackLoadsAtOnce) {
    Boot([](PersistentStore& store) { store.WriteInt(keys::TrackUnlocked(0), 1); }, false);
    // The LoadingScreen is still on the box, but with the option off the selection must leave its
    // reference empty.
    EXPECT_FALSE(race->LoadingScript);
    race->SelectFunc();
    // One frame is enough here, unlike the load through the loading screen, which is given up to
    // 30.
    Frame();
    EXPECT_EQ(engine.scenes().activeSceneName(), "Track1");
}

TEST_F(Races, TheBlurComesAndGoesWithAClick) {
    Boot();
    // Activating the blur also plays the button sound, and Back takes the blur away again.
    race->ActivateBlur();
    EXPECT_TRUE(blur->activeSelf());
    EXPECT_EQ(audio->clip, button);
    race->Back();
    EXPECT_FALSE(blur->activeSelf());
}

}  // namespace
}  // namespace ts
