#pragma once
// The garage's race selection: one track at a time with its picture, state, price and records. The
// player pages with the arrow buttons or keys, buys a locked track with the garage's money and
// starts an unlocked one, through the loading screen when one is used.

#include <memory>
#include <string>
#include <vector>

#include "core/loading_screen.h"
#include "core/money.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/render/texture.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace ts {

class RaceSelection : public Component {
  public:
    struct Tracks {
        std::string name;
        std::string SceneName;
        int price = 0;
        bool unlocked = false;
        std::shared_ptr<Texture> image;  // shown through the resources under its name
        int BestScore = 0;
        float BestTime = 0;  // seconds of the fastest finish; 0 while never finished
    };

    std::vector<Tracks> track;
    Ref<Text> TrackName, TrackPrice, StateText, BestScoreText;
    Ref<Image> TrackImage;
    Ref<GameObject> Buy, Select, NotMoney;
    int TrackSelected = 0, TotalTrack = 0;
    int Money = money::kStartMoney;  // the wallet's balance, read every frame
    Ref<AudioSource> AuSource;  // the one on this object, taken at start
    std::shared_ptr<AudioClip> ButtonSound, BuySound, NotMoneySound;
    bool ShowLoadingScreen = true;
    Ref<LoadingScreen> LoadingScript;  // the one on this object, taken at start
    Ref<GameObject> Blur;
    Ref<Text> BestTimeText;

    void Previous();
    void Next();
    void BuyFunc();
    void SelectFunc();
    void ActivateBlur();
    void Back();
    // Reads every track's unlocked state and records from the store.
    void Load();

    void Start() override;
    void Update() override;

  private:
    Tracks* Selected();
    void Play(const std::shared_ptr<AudioClip>& clip);
    void ShowImage(const Tracks& row);

    // What the picture shows now, so it is set only when the selection changes.
    const Image* shown_on_ = nullptr;
    const Texture* shown_image_ = nullptr;
};

}  // namespace ts
