#pragma once
// The garage catalogue: shows one car model at a time, browses the cars with wrap-around, buys the
// shown car, confirms an owned car as the selected one, and tells the tuning screens which car they
// now edit whenever the shown car changes.
//
// Saved: "CarSelected" (the confirmed car), one CarUnlocked flag per car index, and "Money".

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/money.h"
#include "garage/car_edit_listener.h"
#include "core/store_keys.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/sequence.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/ui/text.h"

namespace ts {

class CarSelector : public Component {
  public:
    // One catalogue row; its position in `car` is the car index used by every saved key.
    struct Cars {
        std::string name;
        Ref<GameObject> carObj;
        int price = 0;
        bool Unlocked = false;  // rebuilt from the store at start
        // Base figures; the performance screen overwrites them with the car's upgraded ones.
        float Torque = 0.f;
        float HorsePower = 0.f;
        float BrakeTorque = 0.f;
    };

    std::vector<Cars> car;
    bool CanKeyboardChange = false;  // left and right arrow keys browse
    Ref<Text> Locked;                // "Locked" / "Unlocked"
    Ref<Text> CarName;
    Ref<Text> CarPrice;  // empty for an owned car
    Ref<GameObject> Buy;
    Ref<GameObject> Select;
    Ref<GameObject> NotMoney;
    int CarSelected = 0;  // the shown car; replaced by the stored selection when the scene starts
    // The shown car, for the next driving scene's spawner; survives scene changes.
    inline static int ToLevelCar = 0;
    int TotalCar = 0;
    int Money = money::kStartMoney;  // the wallet's balance, reloaded at every refresh
    Ref<AudioSource> AuSource;  // taken from this object at start
    std::shared_ptr<AudioClip> ButtonSound;
    std::shared_ptr<AudioClip> BuySound;
    std::shared_ptr<AudioClip> NotMoneySound;
    ListenerRef<CarEditListener> ColorScript;
    ListenerRef<CarEditListener> BodyScript;
    ListenerRef<CarEditListener> PerformanceScript;
    ListenerRef<DetailsEditListener> DetailsScript;
    ListenerRef<CarEditListener> DecalsSystemScript;
    bool AutoBuyCar = true;   // a purchase also confirms the bought car
    float LatencyTime = 0.f;  // seconds between the hand-over's steps; 0 tells every screen at once

    // The player's confirmed car among `car_count`: the stored selection when the player owns it,
    // else the first car owned, else the selection as the catalogue first shows it (a fresh save
    // owns none).
    static int ConfirmedCar(const PersistentStore& store, int car_count);
    // Puts the process-wide state back as a fresh process has it (tests).
    static void ResetStatics() { ToLevelCar = 0; }

    void Awake() override;
    void Start() override;
    void Update() override;

    void Previous();
    void Next();
    void BuyFunc();
    void SelectFunc();
    void BackFunc();
    // An index outside the catalogue shows car 0.
    void SetCarFromList(int i);
    void genBut();
    void NotMoneyBack();
    // The hand-over as a timed sequence, LatencyTime before each step; the livery painter is not told.
    void SetToTuningCarSelected();
    // The hand-over at once, livery painter included.
    void SetToTuningCarSelectedVOID();

    // A screen or panel that owns the arrow keys while it is up holds them from the catalogue;
    // holds nest, and browsing by keys comes back when the last one lets go.
    void HoldArrowKeys() { ++arrow_key_holds_; }
    void ReleaseArrowKeys() { arrow_key_holds_ = arrow_key_holds_ > 0 ? arrow_key_holds_ - 1 : 0; }
    bool arrowKeysHeld() const { return arrow_key_holds_ > 0; }

  private:
    void StartLoad();
    void UpdateAllValues();
    Cars* ShownRow();
    void Show(int index);
    void ShowOnlyShownModel();
    void PlayButtonSound();
    void Play(const std::shared_ptr<AudioClip>& clip);
    void HandOver();
    Sequence DelayedHandOver();
    void TellDetails();
    void ReadArrowKeys();

    int64_t arrow_keys_frame_ = -1;  // the frame whose arrow presses were already acted on
    int arrow_key_holds_ = 0;
};

}  // namespace ts
