/*
 * Runs MusicPlayer in small engines and checks which song plays, when it fades, and what reaches
 * the store. MusicRun registers the scenes and a test boots one of them; the music each scene adds
 * ends up in a single player in the persistent scene, reached through MusicPlayer::instance().
 * Store values must be written before Boot, because the player takes its start song and volume
 * from them. The player's Started count decides how a song change goes: at zero the change is
 * immediate, later ones fade the old song out first, so tests step enough frames for the fade.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

#include "assets/audio/music_library.h"
#include "core/store_keys.h"
#include "platform/engine/engine.h"
#include "platform/ui/slider.h"
#include "presentation/music_player.h"
#include "presentation/scene_music.h"

namespace ts {
namespace {

// An engine whose scenes each carry the music of their section, as the game's scenes do.
struct MusicRun {
    Engine engine{EngineConfig{3}};
    MusicPlayerChangeVolume* volume = nullptr;

    // prepare fills the store while no scene is loaded yet; the test boots afterwards, so the
    // player starts from those values.
    MusicRun(const std::function<void(PersistentStore&)>& prepare = {}) {
        if (prepare) prepare(engine.store());
        // Two scenes of the same section, so a load between them tests a song change without a
        // change of section.
        for (const char* name : {"Garage", "Menu"})
            engine.scenes().Register({name, [](Scene& s) { AddSceneMusic(s, MusicPlayer::kTuning); }});
        engine.scenes().Register({"Track", [](Scene& s) { AddSceneMusic(s, MusicPlayer::kRace); }});
        engine.scenes().Register({"Lobby", [](Scene& s) { AddSceneMusic(s, "Lobby"); }});
    }
    MusicPlayer& player() {
        MusicPlayer* p = MusicPlayer::instance();
        EXPECT_NE(p, nullptr);
        return *p;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.f / 60);
    }
    void Load(const char* scene) {
        engine.scenes().LoadScene(scene);
        Frames(2);
    }
    // Plays the current song to its end.
    void EndSong() {
        // Moves the playhead to the clip's length instead of stepping through the song; the frames
        // after it let the player notice the end.
        AudioSource& source = *player().Source;
        source.SetTime(source.clip->length());
        Frames(2);
    }
};

// The index is not range checked here, so a caller that counts past the table wraps it first, as
// in Tuning(i % n).
std::string Tuning(size_t i) {
    return std::string(TuningSongs()[i].name);
}
std::string Race(size_t i) {
    return std::string(RaceSongs()[i].name);
}

TEST(MusicPlayer, AFreshRunPlaysTheFirstSongOfItsSectionAtFullVolume) {
    MusicRun run;
    run.engine.Boot("Menu");
    run.Frames(2);
    MusicPlayer& player = run.player();
    EXPECT_EQ(player.currentSong(), Tuning(0));
    EXPECT_TRUE(player.Source->isPlaying());
    EXPECT_FLOAT_EQ(player.Source->volume, 1.f);
}

TEST(MusicPlayer, OnePlayerSurvivesSceneLoadsAndKeepsItsSongPlaying) {
    MusicRun run;
    run.engine.Boot("Menu");
    run.Frames(30);
    MusicPlayer* first = &run.player();
    run.Load("Garage");
    EXPECT_EQ(MusicPlayer::instance(), first);
    EXPECT_EQ(run.engine.activeScene().Find("MusicPlayer"), nullptr)
        << "the player lives in the persistent scene";
    // Garage adds scene music too; one audio source in total shows that its player did not stay
    // beside the first.
    EXPECT_EQ(run.engine.persistentScene().Tracked<AudioSource>().size(), 1u);
    EXPECT_TRUE(first->Source->isPlaying());
    // This shows that the source is running, not that the song is unchanged: loading Garage
    // already moves on to the next song, as the track test below checks.
    EXPECT_GT(first->Source->time(), 0.f);
}

TEST(MusicPlayer, SongsFollowEachOtherAndWrapAfterTheLast) {
    MusicRun run;
    run.engine.Boot("Menu");
    run.Frames(2);
    const size_t n = TuningSongs().size();
    for (size_t i = 1; i <= n; ++i) {
        // The 30 frames that follow are half a second, more than the third of a second a fade from
        // full volume takes.
        run.EndSong();
        // A song end after the first change fades the (already silent) song out first.
        run.Frames(30);
        EXPECT_EQ(run.player().currentSong(), Tuning(i % n)) << i;
        // The default of -1 is no valid index, so a missing write fails here instead of passing as
        // song 0.
        EXPECT_EQ(run.engine.store().ReadInt(keys::kTuningIndex, -1), static_cast<int>(i % n)) << i;
    }
}

TEST(MusicPlayer, EnteringATrackFadesIntoTheNextRaceSongAndStoresItsIndex) {
    // With 1 stored, the step on entering the track leads to index 2, wrapped by the size of the
    // race table.
    MusicRun run([](PersistentStore& store) { store.WriteInt(keys::kRaceIndex, 1); });
    run.engine.Boot("Menu");
    run.Frames(2);
    run.Load("Garage");  // the run's first change: at once
    EXPECT_EQ(run.player().Started, 1);
    EXPECT_EQ(run.player().currentSong(), Tuning(1));
    const std::string garage_song = run.player().currentSong();

    run.engine.scenes().LoadScene("Track");
    // At 3 per second, three frames take at most 0.15 off the volume, so the fade is certainly
    // still under way.
    run.Frames(3);
    MusicPlayer& player = run.player();
    EXPECT_TRUE(player.fading());
    EXPECT_LT(player.Source->volume, 1.f);
    EXPECT_EQ(player.currentSong(), garage_song) << "the garage song fades out first";
    run.Frames(20);  // volume 1 at 3 per second: about a third of a second
    EXPECT_FALSE(player.fading());
    const size_t expected = 2 % RaceSongs().size();
    EXPECT_EQ(player.currentSong(), Race(expected));
    EXPECT_FLOAT_EQ(player.Source->volume, 1.f);
    EXPECT_EQ(run.engine.store().ReadInt(keys::kRaceIndex, -1), static_cast<int>(expected));
}

TEST(MusicPlayer, TheNextRunGoesOnFromTheStoredSongAndABadStoredIndexWraps) {
    for (int stored : {1, -1, 1000}) {
        MusicRun run([stored](PersistentStore& store) { store.WriteInt(keys::kTuningIndex, stored); });
        run.engine.Boot("Menu");
        run.Frames(2);
        const int n = static_cast<int>(TuningSongs().size());
        // The % operator keeps the sign in C++, hence the added n and the second %. With five
        // songs, -1 would give 4 and 1000 would give 0.
        EXPECT_EQ(run.player().currentSong(), Tuning(static_cast<size_t>(((stored % n) + n) % n))) << stored;
    }
}

TEST(MusicPlayer, WithoutSavingPositionsTheStoreIsNeitherReadNorWritten) {
    Engine engine{EngineConfig{3}};
    engine.store().WriteInt(keys::kTuningIndex, 2);
    engine.scenes().Register({"Menu", [](Scene& s) {
                                  // Built by hand instead of through AddSceneMusic, so that saving
                                  // is switched off before the player's first frame.
                                  auto& player = s.CreateObject("MusicPlayer").AddComponent<MusicPlayer>();
                                  for (const SongEntry& song : TuningSongs())
                                      player.TuningMusic.emplace_back(song.name);
                                  player.SaveMusicIndex = false;
                              }});
    engine.Boot("Menu");
    engine.Frame(1.f / 60);
    MusicPlayer& player = *MusicPlayer::instance();
    EXPECT_EQ(player.currentSong(), Tuning(0));
    // The first change needs no fade, so the new song can be checked without another frame.
    player.NextSong();
    EXPECT_EQ(player.currentSong(), Tuning(1));
    // The stored 2 differs from both songs played, 0 and 1, so either a read or a write would
    // show.
    EXPECT_EQ(engine.store().ReadInt(keys::kTuningIndex, -1), 2);
}

TEST(MusicPlayer, AnUnknownSectionPlaysNothingAndMovesNoIndexButCountsAsAChange) {
    MusicRun run;
    run.engine.Boot("Menu");
    run.Frames(2);
    run.Load("Lobby");
    EXPECT_EQ(run.player().Started, 1);
    EXPECT_EQ(run.player().TuningIndex, 0);
    EXPECT_EQ(run.player().RaceIndex, 0);
}

TEST(MusicPlayerChangeVolume, TheSliderChangesTheMusicAtOnceAndEachNewSongStartsAtIt) {
    MusicRun run([](PersistentStore& store) { store.WriteFloat(keys::kMusicVolume, 0.4f); });
    // Captured by reference, because the scene's builder fills them in only when Boot loads the
    // scene.
    Slider* slider = nullptr;
    MusicPlayerChangeVolume* volume = nullptr;
    run.engine.scenes().Register({"Options", [&](Scene& s) {
                                      AddSceneMusic(s, MusicPlayer::kTuning);
                                      GameObject& o = s.CreateObject("Volume");
                                      slider = &o.AddComponent<Slider>();
                                      volume = &o.AddComponent<MusicPlayerChangeVolume>();
                                      volume->VolumeSlider = slider;
                                  }});
    run.engine.Boot("Options");
    run.Frames(2);
    EXPECT_FLOAT_EQ(slider->value(), 0.4f);
    EXPECT_FLOAT_EQ(run.player().Source->volume, 0.4f);
    // Called directly, without moving the slider; the source and the store must both follow within
    // the call.
    volume->ChangeVolume(0.7f);
    EXPECT_FLOAT_EQ(run.player().Source->volume, 0.7f);
    EXPECT_FLOAT_EQ(run.engine.store().ReadFloat(keys::kMusicVolume, 0.f), 0.7f);
    run.player().Started = 0;  // the next change at once, no fade
    run.player().NextSong();
    EXPECT_FLOAT_EQ(run.player().Source->volume, 0.7f);
    volume->ChangeVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(run.engine.store().ReadFloat(keys::kMusicVolume, 0.f), 0.7f) << "not a number is ignored";
}

}  // namespace
}  // namespace ts
